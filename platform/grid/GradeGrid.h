#pragma once
// The editable grid of the grade sheets: rows and columns of text whose
// cells are edited through their column's drop-down list.
//
// Row 0 is the heading row and stays in view; data rows are 1 to rows() - 1.
// Columns 0 to fixedCols() - 1 are fixed: drawn like headings, never the
// current cell, never edited; they name the row, and a click on them makes
// the row current (its first cell shown that is not read-only, else its
// first cell shown) without opening a list. Column widths are in twips (15 twips are one
// pixel at 96 dpi); a width of 0 hides a column, and the user may drag the
// widths. Each column has one drop-down list of entries (text, item data),
// kept in the order they were added, which is the editor of every cell of
// that column until the list is rebuilt; a cell marked read-only is never
// edited, whatever its column's list holds. A click on a cell (the press
// decides which) makes it current and opens its list; so do F2 and typing on
// the current cell. What the cell's box shows when the cell is left is its
// value: choosing an entry, Enter, Tab, Shift+Tab, a click elsewhere (also
// while the list is dropped down: on another cell the click then acts
// there as it does with no list open, and drops that cell's list down),
// the focus moving on or a move from code commit the entry the box
// shows, and only Esc leaves the cell as it was. In the dropped-down list
// only keys move the highlight, never the pointer resting on or crossing an
// entry: the entry highlighted last with a key, or the cell's value when no
// key was pressed since the list dropped down, is what the box shows once
// the list closes, however it closes but by Esc, and what Tab, Shift+Tab and
// Enter there store; a click on an entry chooses that one. A click on
// another control while the list is dropped down only closes it.
// The wheel never changes a cell: over the grid and over a cell's box it
// scrolls the grid, over a dropped-down list the list. There is no
// type-ahead: a key typed on a cell that opens no list changes nothing and
// moves the current cell only if it is a key that moves, and Enter there
// never reaches the window. The current cell shows the selection highlight
// while the grid has the keyboard, and a frame only otherwise. A text longer
// than its cell shows cut short, whole in the cell's tooltip.

#include "grid/ColumnWidths.h"

#include <QPersistentModelIndex>
#include <QWidget>
#include <cstdint>
#include <vector>

class QMouseEvent;
class QTableView;

namespace plat::grid {

class GradeGridModel;
class GradeGridTable;

class GradeGrid : public QWidget {
    Q_OBJECT
public:
    explicit GradeGrid(QWidget* parent = nullptr);
    ~GradeGrid() override;

    // Empties the grid: the heading row alone stays, with empty headings,
    // and every column's list is emptied. Columns and widths are kept. A
    // cell being edited is left first, as commitEdit leaves it.
    void clear();
    // Appends a data row with text in column 0.
    void addItem(const QString& text);

    // Counts, the heading row included (at least 1). Rows and columns
    // added are empty; those dropped go from the end.
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedCols() const;
    void setFixedCols(int fixedCols);

    // Text of a cell; row 0 holds the headings.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    int colWidth(int col) const; // twips; 0 = hidden
    void setColWidth(int col, int twips);

    // The current cell: already the new one while enterCell and afterEdit
    // are raised. 0, 0 while there is none.
    int row() const;
    int col() const;
    // The row of the current cell (one cell at a time is selected).
    int rowSel() const { return row(); }
    // Makes a data cell current from code, as a click would but without
    // opening its list: the cell being edited is left as any move leaves it,
    // then enterCell is raised, also when the cell already was current. A
    // cell that cannot be current (a fixed column) is refused with
    // std::out_of_range.
    void setCurrentCell(int row, int col);
    // Ends the edit of the current cell as leaving it does: the entry its
    // box shows, when it is not the cell's value, is committed and
    // afterEdit raised. Nothing happens when no cell is being edited.
    void commitEdit();
    // The first data row in view.
    int topRow() const;
    void setTopRow(int row);
    // Switches drawing off while the grid is refilled, and on again.
    void setRedraw(bool redraw);

    // A read-only cell refuses every edit.
    bool cellReadOnly(int row, int col) const;
    void setCellReadOnly(int row, int col, bool readOnly);

    // The drop-down list of a column.
    void comboClear(int col);
    void comboAddItem(int col, const QString& text, int32_t itemData);
    // The entry chosen in the last edit of the current cell; -1 when none was
    // chosen or the current cell has not been edited since it became current.
    int comboListIndex() const;
    // Item data of an entry of the current column's list; 0 for an index
    // outside the list.
    int32_t comboItemData(int index) const;

    // The table that draws the grid, for events sent to it.
    QTableView* view() const;

signals:
    // A cell became the current cell.
    void enterCell();
    // The user committed an entry in a cell, which already shows its text;
    // row() and col() still name that cell.
    void afterEdit();
    // The focus came into the grid (or its cell editor), or left it.
    void gotFocus();
    void lostFocus();

private:
    friend class GradeGridDelegate;
    friend class GradeGridTable;
    friend class GradeGridSelection;
    struct Entry {
        QString text;
        int32_t itemData;
    };
    const std::vector<Entry>& list(int col) const { return m_lists[std::size_t(col)]; }
    // Called by the editor when the user commits an entry (-1 for none).
    void commitChoice(int row, int col, int listIndex);
    void checkRow(int row, bool headingAllowed) const;
    void checkCol(int col) const;
    // A cell that opens a list: not fixed, not read-only, its column's list not empty.
    bool editable(const QModelIndex& index) const;
    // Raises afterEdit when the editor being closed committed a choice.
    void editorClosing();
    void onCurrentChanged();
    void onFocusChanged(QWidget* old, QWidget* now);
    bool contains(QWidget* widget) const;
    // The keyboard goes to the grid: the focus is in it, in its active window.
    bool hasKeyboard() const;
    // The editor open on the current cell, if any.
    QWidget* openEditor() const;
    // A press outside the dropped-down list of the cell being edited: on
    // another cell it ends that edit and acts as a click there.
    bool pressOutsideList(QWidget* list, const QMouseEvent& press);
    // Drops the list of the current cell clicked by that press.
    void dropListOnPress(const QModelIndex& index, const QMouseEvent& press);
    // A cell of a fixed column: the name of its row.
    bool isName(const QModelIndex& index) const;
    // The cell a click on a row's name makes current: the row's first cell
    // shown that is not read-only, else its first cell shown, else its cell
    // in the current column (or the first one that is not fixed).
    QModelIndex rowEntry(int modelRow) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    GradeGridModel* m_model;
    GradeGridTable* m_table;
    ColumnWidths m_widths; // as set or as the user dragged them
    std::vector<std::vector<Entry>> m_lists;
    // The cell of the last committed edit and the entry chosen there.
    int m_editRow = -1;
    int m_editCol = -1;
    int m_listIndex = -1;
    bool m_afterEditPending = false;
    QPersistentModelIndex m_pressed; // the cell under the last press on the cells
};

} // namespace plat::grid
