#include "grid/ListChoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>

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
        if (watched == list) {
            m_byKey = !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
            if (!m_byKey)
                m_keyed = -1;
        }
        break;
    case QEvent::MouseMove:
        m_byKey = false;
        break;
    case QEvent::Show:
        if (watched == list->window()) {
            m_byKey = false;
            m_keyed = -1;
        }
        break;
    case QEvent::Hide:
        if (watched == list->window())
            listClosed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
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
