/*
 * Shows a list of rows in a QTableWidget, numbered as callers see them: row 0 is the horizontal
 * header and data row r is table row r - 1. Cells are never edited, and a whole row is selected at
 * a time. Column widths are kept in twips by m_widths, both when set from code and when the user
 * drags them. rowColChange is emitted when row() or col() changes, and mouseUp on each button
 * release over the cells. Any row or column out of range throws std::out_of_range.
 */
#include "grid/ListGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace plat::grid {

namespace {
// The width in twips given to each column that setCols adds.
constexpr int DefaultWidthTwips = 960;

QTableWidgetItem* makeItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Leaving out ItemIsEditable keeps the cells read-only even if the edit triggers change.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}
} // namespace

ListGrid::ListGrid(QWidget* parent) : QWidget(parent), m_table(new QTableWidget(this)), m_widths(*this, *m_table)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    setFocusProxy(m_table);

    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(false);
    m_table->setCornerButtonEnabled(false);
    m_table->verticalHeader()->hide();
    // Rows are the font's height plus 4 pixels of room.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Lets a section shrink to 0 pixels, so a width of 0 can be applied to a column.
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    m_table->viewport()->installEventFilter(this);

    connect(m_table, &QTableWidget::currentCellChanged, this, [this] {
        // Compares the 1-based values that row() and col() report, not the table's. For example, a
        // current column moving from -1 to 0 leaves col() at 0, so nothing is emitted.
        if (row() == m_lastRow && col() == m_lastCol)
            return;
        m_lastRow = row();
        m_lastCol = col();
        emit rowColChange();
    });
    // A width the user drags stays the column's width in twips.
    connect(header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { m_widths.dragged(logical, newSize); });
    // Every grid starts with its heading row and two columns.
    setRows(1);
    setCols(2);
}

ListGrid::~ListGrid() = default;

int ListGrid::rows() const { return m_table->rowCount() + 1; }

void ListGrid::setRows(int rows)
{
    if (rows < 1)
        throw std::out_of_range("ListGrid: the heading row cannot be removed");
    // Data rows only: setRows(3) leaves the heading and two data rows.
    m_table->setRowCount(rows - 1);
}

int ListGrid::cols() const { return m_table->columnCount(); }

void ListGrid::setCols(int cols)
{
    if (cols < 1)
        throw std::out_of_range("ListGrid: a list has at least one column");
    const int before = m_table->columnCount();
    m_table->setColumnCount(cols);
    // Shrinking drops columns from the end. Only the columns added get a header item, which
    // setTextMatrix on row 0 dereferences without checking, and get their width applied.
    m_widths.resize(cols, DefaultWidthTwips);
    for (int c = before; c < cols; ++c) {
        if (!m_table->horizontalHeaderItem(c))
            m_table->setHorizontalHeaderItem(c, new QTableWidgetItem);
        m_widths.apply(c);
    }
}

QString ListGrid::textMatrix(int row, int col) const
{
    checkRow(row, true);
    checkCol(col);
    const QTableWidgetItem* item = row == 0 ? m_table->horizontalHeaderItem(col) : m_table->item(row - 1, col);
    return item ? item->text() : QString();
}

void ListGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row, true);
    checkCol(col);
    if (row == 0) {
        m_table->horizontalHeaderItem(col)->setText(text);
        return;
    }
    // Cells of rows added by setRows have no item until their text is first set.
    if (QTableWidgetItem* item = m_table->item(row - 1, col))
        item->setText(text);
    else
        m_table->setItem(row - 1, col, makeItem(text));
}

void ListGrid::addItem(const QString& text)
{
    // Fields are split on tabs and go to the columns in order: "a\tb" in a three-column grid fills
    // a and b and leaves the third cell empty. Fields beyond cols() are dropped.
    const QStringList fields = text.split(QLatin1Char('\t'));
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    for (int c = 0; c < cols(); ++c)
        m_table->setItem(r, c, makeItem(c < fields.size() ? fields[c] : QString()));
}

void ListGrid::removeItem(int row)
{
    checkRow(row, false);
    m_table->removeRow(row - 1);
}

QVariant ListGrid::rowData(int row) const
{
    checkRow(row, true);
    if (row == 0)
        return {};
    // Row data lives on the column 0 item under Qt::UserRole, so a row without that item has none.
    const QTableWidgetItem* item = m_table->item(row - 1, 0);
    return item ? item->data(Qt::UserRole) : QVariant();
}

void ListGrid::setRowData(int row, const QVariant& data)
{
    checkRow(row, false);
    QTableWidgetItem* item = m_table->item(row - 1, 0);
    if (!item) {
        item = makeItem({});
        m_table->setItem(row - 1, 0, item);
    }
    item->setData(Qt::UserRole, data);
}

int ListGrid::fittingWidth(int col) const
{
    checkCol(col);
    // The sizes the heading and the cells ask for already hold their
    // margins; a little room more keeps neighbouring texts apart.
    constexpr int SpacingPixels = 6;
    const QAbstractItemView& view = *m_table;
    // Takes the wider of the heading and the cells. For example, hints of 80 and 100 pixels give
    // 106 pixels, which are then converted to twips.
    const int pixels = std::max(m_table->horizontalHeader()->sectionSizeHint(col), view.sizeHintForColumn(col));
    return pixelsToTwips(*this, pixels + SpacingPixels);
}

int ListGrid::colWidth(int col) const
{
    checkCol(col);
    return m_widths.width(col);
}

void ListGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    m_widths.set(col, twips);
}

// With no current row, the heading row 0 is reported.
int ListGrid::row() const { return m_table->currentRow() < 0 ? 0 : m_table->currentRow() + 1; }

void ListGrid::setRow(int row)
{
    checkRow(row, true);
    if (row == 0) {
        // Row 0 means no current row: the current index and the selection are both cleared.
        m_table->setCurrentIndex(QModelIndex());
        m_table->clearSelection();
        return;
    }
    // Keeps the current column, or column 0 when there is none.
    m_table->setCurrentCell(row - 1, std::max(0, m_table->currentColumn()));
}

int ListGrid::col() const { return std::max(0, m_table->currentColumn()); }

void ListGrid::setCol(int col)
{
    checkCol(col);
    // Without a current row the column is not changed.
    if (m_table->currentRow() >= 0)
        m_table->setCurrentCell(m_table->currentRow(), col);
}

void ListGrid::setHighlight(Highlight highlight)
{
    m_highlight = highlight;
    // Built from the grid's own palette each time, so setting another highlight mode after Never
    // gives the usual colours back.
    QPalette palette = QWidget::palette();
    if (highlight == Highlight::Never) {
        // The selected row draws like any other.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Highlight, palette.color(group, QPalette::Base));
            palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
        }
    }
    m_table->setPalette(palette);
}

void ListGrid::setRedraw(bool redraw)
{
    m_table->setUpdatesEnabled(redraw);
    // Changes made while drawing was off are painted only once the viewport is repainted.
    if (redraw)
        m_table->viewport()->update();
}

bool ListGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release is only reported; returning the base filter's result lets the table handle
        // it as usual.
        emit mouseUp(mouse->button(), mouse->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void ListGrid::checkRow(int row, bool headingAllowed) const
{
    // With rows() equal to 3, the rows accepted are 0 to 2, or 1 to 2 when the heading is refused.
    if (row < (headingAllowed ? 0 : 1) || row >= rows())
        throw std::out_of_range("ListGrid: row out of range");
}

void ListGrid::checkCol(int col) const
{
    if (col < 0 || col >= cols())
        throw std::out_of_range("ListGrid: column out of range");
}

} // namespace plat::grid
