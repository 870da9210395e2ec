/*
 * Keeps grid column widths in twips and converts them at the control's logical horizontal dpi. set
 * stores a width and applies it, and apply sizes or hides the column; dragged keeps the user's new
 * width unless apply's own resizing caused it.
 */
#include "grid/ColumnWidths.h"

#include <QTableView>
#include <algorithm>

namespace plat::grid {

namespace {
constexpr int TwipsPerInch = 1440;
} // namespace

int twipsToPixels(const QWidget& widget, int twips)
{
    // Rounds to nearest: 1000 twips at 96 dpi gives (96000 + 720) / 1440 = 67 pixels.
    return (twips * widget.logicalDpiX() + TwipsPerInch / 2) / TwipsPerInch;
}

// Truncates, so 67 pixels at 96 dpi comes back as 1005 twips, not 1000.
int pixelsToTwips(const QWidget& widget, int pixels) { return pixels * TwipsPerInch / widget.logicalDpiX(); }

void ColumnWidths::resize(int cols, int twips) { m_twips.resize(std::size_t(cols), twips); }

void ColumnWidths::set(int col, int twips)
{
    m_twips[std::size_t(col)] = std::max(twips, 0);
    apply(col);
}

void ColumnWidths::apply(int col)
{
    const int twips = m_twips[std::size_t(col)];
    // Resizing the column reports back through dragged, which skips it while this flag is set.
    m_applying = true;
    m_table.setColumnHidden(col, twips == 0);
    if (twips > 0)
        m_table.setColumnWidth(col, twipsToPixels(m_control, twips));
    m_applying = false;
}

void ColumnWidths::dragged(int col, int pixels)
{
    if (!m_applying && col >= 0 && col < count())
        m_twips[std::size_t(col)] = pixelsToTwips(m_control, pixels);
}

} // namespace plat::grid
