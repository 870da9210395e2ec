/*
 * Throws away user input aimed at the windows that were visible when the block began. Filter
 * records those top-level widgets and their native window handles, then filters events for the
 * whole application; the filter is removed when InputBlock destroys it. QPointer entries become
 * null when a window is deleted, so they no longer match anything.
 */
#include "system/InputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace plat::sys {

namespace {
// Only these event types are dropped; paint, timer and other events still pass.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}
} // namespace

class InputBlock::Filter : public QObject {
public:
    Filter()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            m_windows.emplace_back(w);
            if (QWindow* handle = w->windowHandle())
                m_handles.emplace_back(handle);
        }
        qApp->installEventFilter(this);
    }
    ~Filter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true consumes the event, so nothing receives it.
        return isUserInput(event->type()) && blocked(watched);
    }

private:
    bool blocked(QObject* target) const
    {
        // Events sent to a QWindow itself are matched against the recorded handles.
        if (auto* window = qobject_cast<QWindow*>(target)) {
            for (const QPointer<QWindow>& h : m_handles)
                if (h == window)
                    return true;
            return false;
        }
        // Actions and other helpers answer for the widget that owns them.
        QObject* o = target;
        // Walks up the parents until a widget, or gives up at the top.
        while (o && !o->isWidgetType())
            o = o->parent();
        if (!o)
            return false;
        // window() gives the top-level widget, so a dialog opened later, being its own window, is
        // not blocked.
        const QWidget* window = static_cast<QWidget*>(o)->window();
        for (const QPointer<QWidget>& w : m_windows)
            if (w == window)
                return true;
        return false;
    }

    std::vector<QPointer<QWidget>> m_windows;
    std::vector<QPointer<QWindow>> m_handles;
};

InputBlock::InputBlock() : m_filter(std::make_unique<Filter>()) {}

InputBlock::~InputBlock() = default;

} // namespace plat::sys
