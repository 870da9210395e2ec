#pragma once
// The column widths of a grid control. Widths are kept in twips, as they
// were set or as the user dragged them, and size the columns of the table
// that draws the grid; a width of 0 hides its column. Twips convert at the
// logical dpi of the control (1440 twips to the logical inch).

#include <vector>

class QTableView;
class QWidget;

namespace plat::grid {

int twipsToPixels(const QWidget& widget, int twips);
int pixelsToTwips(const QWidget& widget, int pixels);

class ColumnWidths {
public:
    // The control gives the dpi; the table is the one it draws with.
    ColumnWidths(const QWidget& control, QTableView& table) : m_control(control), m_table(table) {}

    int count() const { return int(m_twips.size()); }
    // Columns added get the width given, not yet applied; columns dropped
    // go from the end.
    void resize(int cols, int twips);

    int width(int col) const { return m_twips[std::size_t(col)]; }
    // Stores a width (never below 0) and sizes the column to it.
    void set(int col, int twips);
    // Sizes the column to its stored width, or hides it for 0.
    void apply(int col);
    // Keeps the width the user dragged a column to, in pixels; the sizing
    // done by apply is not the user's and is not kept.
    void dragged(int col, int pixels);

private:
    const QWidget& m_control;
    QTableView& m_table;
    std::vector<int> m_twips;
    bool m_applying = false;
};

} // namespace plat::grid
