#include "grid/GradeGrid.h"

#include "grid/ListChoice.h"
#include "grid/ToolTipText.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <stdexcept>

namespace plat::grid {

namespace {
constexpr int RowHeightTwips = 330;
} // namespace

// The cells behind the grid. Row 0 of the grid is the view's heading, so
// model row r is grid row r + 1.
class GradeGridModel : public QAbstractTableModel {
public:
    struct Cell {
        QString text;
        bool readOnly = false;
    };

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_cells.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_headings.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return cell(index.row(), index.column()).text;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return m_headings[std::size_t(section)];
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

    // Fixed cells are neither current nor edited; read-only cells are
    // current but not edited.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid() || index.column() < m_fixedCols)
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!cell(index.row(), index.column()).readOnly)
            f |= Qt::ItemIsEditable;
        return f;
    }

    const Cell& cell(int row, int col) const { return m_cells[std::size_t(row)][std::size_t(col)]; }
    int fixedCols() const { return m_fixedCols; }

    // Row and column changes go through inserts and removals, never a reset,
    // so the view keeps its column widths and hidden columns.
    void clear()
    {
        setDataRows(0);
        for (QString& h : m_headings)
            h.clear();
        if (!m_headings.empty())
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    void setDataRows(int count)
    {
        const int now = rowCount();
        if (count > now) {
            beginInsertRows({}, now, count - 1);
            m_cells.resize(std::size_t(count), std::vector<Cell>(m_headings.size()));
            endInsertRows();
        } else if (count < now) {
            beginRemoveRows({}, count, now - 1);
            m_cells.resize(std::size_t(count));
            endRemoveRows();
        }
    }

    void setColumns(int count)
    {
        const int now = columnCount();
        if (count > now)
            beginInsertColumns({}, now, count - 1);
        else if (count < now)
            beginRemoveColumns({}, count, now - 1);
        else
            return;
        m_headings.resize(std::size_t(count));
        for (auto& row : m_cells)
            row.resize(std::size_t(count));
        if (count > now)
            endInsertColumns();
        else
            endRemoveColumns();
    }

    void appendRow(const QString& text)
    {
        const int r = rowCount();
        beginInsertRows({}, r, r);
        m_cells.emplace_back(m_headings.size());
        if (!m_cells.back().empty())
            m_cells.back()[0].text = text;
        endInsertRows();
    }

    void setText(int row, int col, const QString& text)
    {
        m_cells[std::size_t(row)][std::size_t(col)].text = text;
        emit dataChanged(index(row, col), index(row, col));
    }

    void setHeading(int col, const QString& text)
    {
        m_headings[std::size_t(col)] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }

    void setReadOnly(int row, int col, bool readOnly)
    {
        m_cells[std::size_t(row)][std::size_t(col)].readOnly = readOnly;
        emit dataChanged(index(row, col), index(row, col));
    }

    void setFixedCols(int fixedCols)
    {
        m_fixedCols = fixedCols;
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    std::vector<QString> m_headings;
    std::vector<std::vector<Cell>> m_cells;
    int m_fixedCols = 1;
};

namespace {

// The drop-down editor of a cell. It opens on the cell's value; when the
// cell is left, what the box shows is committed if it is another entry or
// if the teacher chose it (Enter, or an entry taken from the open list).
// Arrows and letters on the closed box move the entry shown; an entry taken
// from the open list (a click, Enter) is committed at once. The open list
// is a ListChoice: only keys move its highlight, and the entry last
// highlighted with a key is what the box shows once the list closes,
// however it closes, but by Esc. Tab and Shift+Tab there close the list and
// leave the cell. The wheel never moves the entry shown: over the box it
// goes on to the grid, which scrolls.
class ListEditor : public QComboBox {
public:
    explicit ListEditor(QWidget* parent) : QComboBox(parent)
    {
        // An entry taken from the list is reported right after it closes.
        new ListChoice(this, [this](int) { QTimer::singleShot(0, this, [this] { m_fromList = false; }); });
    }
    // Shows the entry of the cell's value (-1 for none).
    void openOn(int index)
    {
        setCurrentIndex(index);
        m_opened = index;
    }
    bool toCommit() const { return m_chosen || currentIndex() != m_opened; }
    void choose() { m_chosen = true; }
    bool fromList() const { return m_fromList; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_chosen = true;
        QComboBox::keyPressEvent(event);
    }
    void showPopup() override
    {
        m_fromList = true;
        QComboBox::showPopup();
    }

private:
    int m_opened = -1;
    bool m_fromList = false;
    bool m_chosen = false;
};

} // namespace

class GradeGridDelegate : public QStyledItemDelegate {
public:
    GradeGridDelegate(GradeGrid* grid, GradeGridModel* model) : QStyledItemDelegate(grid), m_grid(grid), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const auto& entries = m_grid->list(index.column());
        if (entries.empty())
            return nullptr;
        auto* editor = new ListEditor(parent);
        for (const auto& e : entries)
            editor->addItem(e.text);
        connect(editor, &QComboBox::activated, this, [this, editor] {
            if (!editor->fromList())
                return;
            editor->choose();
            auto* self = const_cast<GradeGridDelegate*>(this);
            emit self->commitData(editor);
            emit self->closeEditor(editor);
        });
        // A press outside the dropped-down list goes to the list's window.
        editor->view()->window()->installEventFilter(m_grid);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* list = static_cast<ListEditor*>(editor);
        list->openOn(list->findText(index.data().toString()));
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* list = static_cast<ListEditor*>(editor);
        if (list->toCommit())
            m_grid->commitChoice(index.row() + 1, index.column(), list->currentIndex());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

    // Fixed cells look like the headings. A text longer than its cell ends
    // in an ellipsis, in every cell. The current cell shows the selection
    // highlight only while keys reach the grid, a frame otherwise: styles
    // that draw an inactive selection as an active one would show the cell
    // waiting for keys that go elsewhere.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() >= m_model->fixedCols()) {
            if (!(option.state & QStyle::State_Selected) || m_grid->hasKeyboard()) {
                QStyledItemDelegate::paint(painter, option, index);
                return;
            }
            // Styles that highlight the row under a selected cell have
            // filled the cell already.
            painter->fillRect(option.rect, option.palette.brush(QPalette::Active, QPalette::Base));
            QStyleOptionViewItem unselected(option);
            unselected.state &= ~QStyle::State_Selected;
            QStyledItemDelegate::paint(painter, unselected, index);
            painter->save();
            QPen frame(option.palette.color(QPalette::Active, QPalette::Highlight));
            frame.setWidth(FrameWidth);
            frame.setJoinStyle(Qt::MiterJoin);
            painter->setPen(frame);
            painter->setBrush(Qt::NoBrush);
            const qreal inset = FrameWidth / 2.0;
            painter->drawRect(QRectF(option.rect).adjusted(inset, inset, -inset, -inset));
            painter->restore();
            return;
        }
        const QRect textRect = option.rect.adjusted(Margin, 0, -Margin, 0);
        painter->save();
        // Fixed cells are never enabled: draw them with the active colours.
        painter->fillRect(option.rect, option.palette.brush(QPalette::Active, QPalette::Button));
        painter->setPen(option.palette.color(QPalette::Active, QPalette::ButtonText));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
        painter->restore();
    }

    // The tooltip of a cell whose text is cut short holds the whole text;
    // a text that fits has none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data().toString();
        if (option.fontMetrics.horizontalAdvance(text) > option.rect.width() - 2 * Margin)
            QToolTip::showText(event->globalPos(), toolTipText(text), view, option.rect);
        else
            QToolTip::hideText();
        return true;
    }

private:
    static constexpr int Margin = 4;     // pixels each side of a fixed cell's text
    static constexpr int FrameWidth = 2; // pixels of the current cell's frame

    GradeGrid* m_grid;
    GradeGridModel* m_model;
};

class GradeGridTable : public QTableView {
public:
    GradeGridTable(GradeGrid* grid) : QTableView(grid), m_grid(grid) {}
    bool editing() const { return state() == QAbstractItemView::EditingState; }
    void layOut() { updateGeometries(); }
    // Ends an edit as the focus leaving the editor ends it.
    void finishEdit(QWidget* editor)
    {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    // No type-ahead: a key that opens no editor on the current cell (a
    // read-only one) would move the current cell to the next row whose
    // text starts with it, and the next key would open that row's editor.
    void keyboardSearch(const QString&) override {}

protected:
    // Enter on a cell that takes no edit stays in the grid: it must not
    // press the window's default button. Every other key goes as usual, so
    // the keys that move go on moving and typing on an editable cell opens
    // its list.
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !editing()
            && !m_grid->editable(currentIndex())) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        m_grid->editorClosing();
        QTableView::closeEditor(editor, hint);
    }

private:
    GradeGrid* m_grid;
};

// Every move of the current cell, by a key, a click or code, comes here
// first: the cell being edited is left before the move, so that afterEdit
// still names it.
class GradeGridSelection : public QItemSelectionModel {
public:
    GradeGridSelection(QAbstractItemModel* model, GradeGrid* grid) : QItemSelectionModel(model, grid), m_grid(grid) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index != currentIndex())
            m_grid->commitEdit();
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    GradeGrid* m_grid;
};

GradeGrid::GradeGrid(QWidget* parent)
    : QWidget(parent), m_model(new GradeGridModel), m_table(new GradeGridTable(this)), m_widths(*this, *m_table)
{
    m_model->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    setFocusProxy(m_table);

    m_table->setModel(m_model);
    QItemSelectionModel* own = m_table->selectionModel();
    m_table->setSelectionModel(new GradeGridSelection(m_model, this));
    delete own;
    m_table->setItemDelegate(new GradeGridDelegate(this, m_model));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(twipsToPixels(*this, RowHeightTwips));
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    m_table->viewport()->installEventFilter(this);

    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int pixels) { m_widths.dragged(col, pixels); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, &GradeGrid::onCurrentChanged);
    connect(qApp, &QApplication::focusChanged, this, &GradeGrid::onFocusChanged);

    setCols(2);
}

// The table and its editor go after this object is gone: the focus they
// give up must not reach it.
GradeGrid::~GradeGrid() { disconnect(qApp, nullptr, this, nullptr); }

QTableView* GradeGrid::view() const { return m_table; }

void GradeGrid::clear()
{
    commitEdit();
    m_model->clear();
    for (auto& l : m_lists)
        l.clear();
    m_editRow = m_editCol = -1;
}

void GradeGrid::addItem(const QString& text) { m_model->appendRow(text); }

int GradeGrid::rows() const { return m_model->rowCount() + 1; }

void GradeGrid::setRows(int rows)
{
    if (rows < this->rows())
        commitEdit();
    m_model->setDataRows(std::max(rows, 1) - 1);
}

int GradeGrid::cols() const { return m_model->columnCount(); }

void GradeGrid::setCols(int cols)
{
    if (cols < 1)
        throw std::out_of_range("GradeGrid: a grid has at least one column");
    m_model->setColumns(cols);
    m_widths.resize(cols, pixelsToTwips(*this, m_table->horizontalHeader()->defaultSectionSize()));
    m_lists.resize(std::size_t(cols));
}

void GradeGrid::setFixedCols(int fixedCols)
{
    if (fixedCols < 0 || fixedCols > cols())
        throw std::out_of_range("GradeGrid: fixed columns out of range");
    m_model->setFixedCols(fixedCols);
}

int GradeGrid::fixedCols() const { return m_model->fixedCols(); }

QString GradeGrid::textMatrix(int row, int col) const
{
    checkRow(row, true);
    checkCol(col);
    if (row == 0)
        return m_model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    return m_model->cell(row - 1, col).text;
}

void GradeGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row, true);
    checkCol(col);
    if (row == 0)
        m_model->setHeading(col, text);
    else
        m_model->setText(row - 1, col, text);
}

int GradeGrid::colWidth(int col) const
{
    checkCol(col);
    return m_widths.width(col);
}

void GradeGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    m_widths.set(col, twips);
}

int GradeGrid::row() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int GradeGrid::col() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? current.column() : 0;
}

void GradeGrid::setCurrentCell(int row, int col)
{
    checkRow(row, false);
    checkCol(col);
    const QModelIndex index = m_model->index(row - 1, col);
    if (!(m_model->flags(index) & Qt::ItemIsEnabled))
        throw std::out_of_range("GradeGrid: a fixed cell cannot be current");
    if (m_table->currentIndex() == index) {
        commitEdit();
        m_editRow = m_editCol = -1;
        emit enterCell();
        return;
    }
    m_table->setCurrentIndex(index);
}

int GradeGrid::topRow() const { return m_table->verticalScrollBar()->value() + 1; }

void GradeGrid::setTopRow(int row)
{
    checkRow(row, false);
    // Rows just added reach the scroll bar only when the view lays itself out.
    m_table->layOut();
    m_table->verticalScrollBar()->setValue(row - 1);
}

void GradeGrid::setRedraw(bool redraw)
{
    m_table->setUpdatesEnabled(redraw);
    if (redraw)
        m_table->viewport()->update();
}

bool GradeGrid::cellReadOnly(int row, int col) const
{
    checkRow(row, false);
    checkCol(col);
    return m_model->cell(row - 1, col).readOnly;
}

void GradeGrid::setCellReadOnly(int row, int col, bool readOnly)
{
    checkRow(row, false);
    checkCol(col);
    m_model->setReadOnly(row - 1, col, readOnly);
}

void GradeGrid::comboClear(int col)
{
    checkCol(col);
    m_lists[std::size_t(col)].clear();
}

void GradeGrid::comboAddItem(int col, const QString& text, int32_t itemData)
{
    checkCol(col);
    m_lists[std::size_t(col)].push_back({text, itemData});
}

int GradeGrid::comboListIndex() const
{
    return row() == m_editRow && col() == m_editCol ? m_listIndex : -1;
}

int32_t GradeGrid::comboItemData(int index) const
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return 0;
    const auto& entries = list(current.column());
    return index >= 0 && std::size_t(index) < entries.size() ? entries[std::size_t(index)].itemData : 0;
}

void GradeGrid::commitChoice(int row, int col, int listIndex)
{
    // Every move commits the edit before the current cell changes; an edit
    // that would still reach here afterwards is not reported, as afterEdit
    // would name the new cell.
    if (row != this->row() || col != this->col())
        return;
    const auto& entries = list(col);
    const bool chosen = listIndex >= 0 && std::size_t(listIndex) < entries.size();
    m_model->setText(row - 1, col, chosen ? entries[std::size_t(listIndex)].text : QString());
    m_editRow = row;
    m_editCol = col;
    m_listIndex = chosen ? listIndex : -1;
    m_afterEditPending = true;
}

QWidget* GradeGrid::openEditor() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() && m_table->editing() ? m_table->indexWidget(current) : nullptr;
}

void GradeGrid::commitEdit()
{
    QWidget* editor = openEditor();
    if (!editor)
        return;
    if (auto* list = qobject_cast<QComboBox*>(editor); list && list->view()->isVisible())
        list->hidePopup();
    m_table->finishEdit(editor);
}

void GradeGrid::editorClosing()
{
    if (!m_afterEditPending)
        return;
    m_afterEditPending = false;
    emit afterEdit();
}

void GradeGrid::onCurrentChanged()
{
    m_editRow = m_editCol = -1;
    if (m_table->currentIndex().isValid())
        emit enterCell();
}

// A click on the current cell opens its list, so one click on a cell makes
// it current (its list is built then) and drops the list down. A click on a
// row's name, which is never current, makes the row current. A press made
// while a cell's list is dropped down goes to the list, which would only
// close: on another cell it acts as a click there does.
bool GradeGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = m_table->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && isName(m_pressed)) {
            m_table->setFocus(Qt::MouseFocusReason);
            m_table->setCurrentIndex(rowEntry(m_pressed.row()));
            m_pressed = QModelIndex();
            return true;
        }
    } else if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The cell pressed is the cell clicked, even when entering it widened
        // a column and moved the cells under the mouse.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex current = m_table->currentIndex();
        const bool clicked = current == m_pressed || current == m_table->indexAt(mouse->position().toPoint());
        m_pressed = QModelIndex();
        if (mouse->button() == Qt::LeftButton && clicked && editable(current) && !m_table->editing()) {
            m_table->edit(current);
            if (auto* editor = qobject_cast<QComboBox*>(m_table->indexWidget(current)))
                editor->showPopup();
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* list = qobject_cast<QComboBox*>(openEditor());
        if (list && watched == list->view()->window() && list->view()->isVisible())
            return pressOutsideList(list->view()->window(), *static_cast<QMouseEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool GradeGrid::pressOutsideList(QWidget* list, const QMouseEvent& press)
{
    const QPoint global = press.globalPosition().toPoint();
    QWidget* viewport = m_table->viewport();
    // Elsewhere (the list itself, the cell's own box, another control) the
    // list behaves as any list does.
    if (list->rect().contains(list->mapFromGlobal(global)) || QApplication::widgetAt(global) != viewport)
        return false;
    const QPersistentModelIndex index = m_table->indexAt(viewport->mapFromGlobal(global));
    // The press acts here: the list closing must not hand it on again.
    list->setAttribute(Qt::WA_NoMouseReplay);
    commitEdit();
    // A window system may answer the list closing by moving the keyboard
    // between windows; that is taken now, so that it does not close the
    // list this click drops down.
    const QPointer<GradeGrid> self(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return true;
    m_table->setFocus(Qt::MouseFocusReason);
    if (isName(index)) {
        m_table->setCurrentIndex(rowEntry(index.row()));
    } else if (index.isValid() && (m_model->flags(index) & Qt::ItemIsEnabled)) {
        m_table->setCurrentIndex(index);
        dropListOnPress(index, press);
    }
    return true;
}

// The list drops down as a press on a list box drops it, so that the
// release ending this click, which goes to the list, neither closes it nor
// chooses the entry under the mouse.
void GradeGrid::dropListOnPress(const QModelIndex& index, const QMouseEvent& press)
{
    if (!editable(index) || index != m_table->currentIndex())
        return;
    m_table->edit(index);
    auto* box = qobject_cast<QComboBox*>(m_table->indexWidget(index));
    if (!box)
        return;
    const QPointF at = QRectF(box->rect()).center();
    QMouseEvent onBox(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      press.modifiers());
    QApplication::sendEvent(box, &onBox);
}

bool GradeGrid::isName(const QModelIndex& index) const
{
    return index.isValid() && index.column() < m_model->fixedCols();
}

QModelIndex GradeGrid::rowEntry(int modelRow) const
{
    QModelIndex shown;
    for (int c = m_model->fixedCols(); c < m_model->columnCount(); ++c) {
        if (m_table->isColumnHidden(c))
            continue;
        const QModelIndex cell = m_model->index(modelRow, c);
        if (!m_model->cell(modelRow, c).readOnly)
            return cell;
        if (!shown.isValid())
            shown = cell;
    }
    if (shown.isValid())
        return shown;
    const QModelIndex current = m_table->currentIndex();
    return m_model->index(modelRow, current.isValid() ? current.column() : m_model->fixedCols());
}

bool GradeGrid::editable(const QModelIndex& index) const
{
    return index.isValid() && (m_model->flags(index) & Qt::ItemIsEditable) && !list(index.column()).empty();
}

bool GradeGrid::contains(QWidget* widget) const
{
    // The list of an open editor is a window of its own: walk past windows.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

bool GradeGrid::hasKeyboard() const { return contains(QApplication::focusWidget()) && isActiveWindow(); }

void GradeGrid::changeEvent(QEvent* event)
{
    // The current cell is drawn by whether the keyboard reaches the grid.
    if (event->type() == QEvent::ActivationChange)
        m_table->viewport()->update();
    QWidget::changeEvent(event);
}

void GradeGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    const bool before = contains(old);
    const bool after = contains(now);
    if (before != after)
        m_table->viewport()->update();
    if (!before && after)
        emit gotFocus();
    else if (before && !after)
        emit lostFocus();
}

void GradeGrid::checkRow(int row, bool headingAllowed) const
{
    if (row < (headingAllowed ? 0 : 1) || row >= rows())
        throw std::out_of_range("GradeGrid: row out of range");
}

void GradeGrid::checkCol(int col) const
{
    if (col < 0 || col >= cols())
        throw std::out_of_range("GradeGrid: column out of range");
}

} // namespace plat::grid
