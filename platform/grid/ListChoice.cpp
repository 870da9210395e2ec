#include "grid/ListChoice.h"

#include "grid/HoverFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTimer>

namespace plat::grid {

ListChoice::ListChoice(QComboBox* box, std::function<void(int kept)> closed)
    : QObject(box), m_box(box), m_closed(std::move(closed))
{
    // The box's and the list's own handling see the events after this filter.
    box->installEventFilter(this);
    QAbstractItemView* list = box->view();
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    list->window()->installEventFilter(this);
    m_hover = new HoverFrame(list);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_byKey)
            m_keyed = current.row();
    });
}

bool ListChoice::eventFilter(QObject* watched, QEvent* event)
{
    // The box's own events are looked at for the wheel only: the box may be
    // partly destroyed when it sends the others.
    if (watched == m_box) {
        if (event->type() != QEvent::Wheel)
            return false;
        event->ignore();   // handled here, so the box does not step; ignored, so it goes on to the parents
        return true;
    }
    QAbstractItemView* list = m_box->view();
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (watched == list && listKey(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseMove: {
        m_byKey = false;
        // The list would move its highlight to the entry under a pointer
        // that merely moves: it only points, and the entry under it is
        // framed. With a button held, the pointer drags a click, whose
        // release chooses the entry under it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == list->viewport() && mouse->buttons() == Qt::NoButton) {
            m_hover->point(list->indexAt(mouse->position().toPoint()));
            return true;
        }
        break;
    }
    case QEvent::Leave:
        if (watched == list->viewport())
            m_hover->point({});
        break;
    case QEvent::MouseButtonPress:
        m_byKey = false;
        break;
    case QEvent::MouseButtonRelease:
        // A press that made no choice (dragged off the list, or a release
        // the list does not take) leaves no highlight of its own.
        if (watched == list->viewport())
            QTimer::singleShot(0, this, [this] {
                if (m_box->view()->isVisible())
                    highlightKept();
            });
        break;
    case QEvent::Show:
        if (watched == list->window()) {
            m_byKey = false;
            m_keyed = -1;
            m_opened = m_box->currentIndex();
        }
        break;
    case QEvent::Hide:
        if (watched == list->window()) {
            m_hover->point({});
            listClosed();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ListChoice::listKey(QKeyEvent& key)
{
    if (key.matches(QKeySequence::Cancel)) {
        m_byKey = false;
        m_keyed = -1;
        return false;
    }
    switch (key.key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // The list's own handling takes the entry its view highlights,
        // which only keys and a click move. With none highlighted (a cell
        // without a value, no key pressed), the list only closes.
        m_byKey = false;
        if (m_box->view()->currentIndex().isValid())
            return false;
        m_box->hidePopup();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // A list ignores them: the list closes on the entry kept, and the
        // key goes on to the box, which moves the keyboard on.
        if (key.type() != QEvent::KeyPress)
            return false;
        m_box->hidePopup();
        QKeyEvent leave(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
        QApplication::sendEvent(m_box, &leave);
        return true;
    }
    default:
        m_byKey = true;
        return false;
    }
}

void ListChoice::highlightKept()
{
    const int row = m_keyed >= 0 && m_keyed < m_box->count() ? m_keyed : m_opened;
    QAbstractItemView* list = m_box->view();
    const QModelIndex entry = list->model()->index(row, m_box->modelColumn(), m_box->rootModelIndex());
    if (entry == list->currentIndex())
        return;
    m_byKey = false;
    list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
}

void ListChoice::listClosed()
{
    const int kept = m_keyed >= 0 && m_keyed < m_box->count() ? m_keyed : -1;
    if (kept >= 0)
        m_box->setCurrentIndex(kept);
    m_keyed = -1;
    m_byKey = false;
    if (m_closed)
        m_closed(kept);
}

void keepHighlightAsChoice(QComboBox* box)
{
    new ListChoice(box, [box](int kept) {
        if (kept >= 0)
            emit box->activated(kept);
    });
}

} // namespace plat::grid
