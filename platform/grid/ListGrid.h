#pragma once
// A read-only list in rows and columns for the windows that list records.
//
// Row 0 is the heading row; data rows are 1 to rows() - 1. Rows are appended
// as tab-separated text, each row may carry a value of its own (row data),
// column widths are in twips (15 twips are one pixel at 96 dpi) and a width
// of 0 hides a column. A click selects the whole row; the highlight of the
// selected row can be switched off.

#include "grid/ColumnWidths.h"

#include <QVariant>
#include <QWidget>
#include <vector>

class QTableWidget;

namespace plat::grid {

class ListGrid : public QWidget {
    Q_OBJECT
public:
    enum class Highlight { Never, Always };

    explicit ListGrid(QWidget* parent = nullptr);
    ~ListGrid() override;

    // Rows, the heading row included (at least 1). Rows added are empty;
    // rows dropped go from the end.
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);

    // Text of a cell; row 0 holds the headings.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // Appends a data row whose cells are the tab-separated fields of text.
    void addItem(const QString& text);
    // Removes a data row; the heading row cannot be removed.
    void removeItem(int row);

    // The row's own value; a null value for the heading row and for a row
    // that was given none.
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& data);

    int colWidth(int col) const;   // twips
    void setColWidth(int col, int twips);
    // The width, in twips, at which the column shows its heading and the
    // widest text of its rows whole, in the fonts the list draws with.
    int fittingWidth(int col) const;

    // The current cell; row 0 means no data row is current.
    int row() const;
    void setRow(int row);
    int col() const;
    void setCol(int col);

    Highlight highlight() const { return m_highlight; }
    void setHighlight(Highlight highlight);

    // Switches drawing off while the list is refilled, and on again.
    void setRedraw(bool redraw);

    // The table that draws the list, for events sent to it.
    QTableWidget* view() const { return m_table; }

signals:
    // The current row or column changed, by the mouse, the keyboard or code.
    void rowColChange();
    // A mouse button was released over the list.
    void mouseUp(Qt::MouseButton button, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkRow(int row, bool headingAllowed) const;
    void checkCol(int col) const;

    QTableWidget* m_table;
    ColumnWidths m_widths;       // as set or as the user dragged them
    Highlight m_highlight = Highlight::Always;
    int m_lastRow = 0;
    int m_lastCol = 0;
};

} // namespace plat::grid
