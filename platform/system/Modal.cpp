/*
 * Runs every modal window through one entry point. A test handler installed by ModalHandlerGuard
 * gets the shown window and supplies the result. Otherwise a QDialog runs its own exec, and any
 * other widget blocks in a local event loop that CloseWatcher ends when the window hides, closes
 * or is destroyed. The handler is one shared slot that each guard saves and restores, so nested
 * guards must end in reverse order.
 */
#include "system/Modal.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace plat::sys {

namespace {
ModalHandler& handler()
{
    static ModalHandler h;
    return h;
}

// Ends a local event loop when the watched window is hidden or destroyed.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QEventLoop* loop) : m_loop(loop) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Hide || ev->type() == QEvent::Close)
            m_loop->quit();
        return QObject::eventFilter(obj, ev);
    }

private:
    QEventLoop* m_loop;
};
} // namespace

int showModal(QWidget* window)
{
    if (!window)
        return 0;
    if (handler()) {
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        return handler()(window);
    }
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return dialog->exec();
    // The window may delete itself while the loop runs; the QPointer is then null, so the filter
    // is removed only from a window that still exists.
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    CloseWatcher watcher(&loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&watcher);
    return 0;
}

ModalHandlerGuard::ModalHandlerGuard(ModalHandler h) : m_previous(handler())
{
    handler() = std::move(h);
}

ModalHandlerGuard::~ModalHandlerGuard() { handler() = std::move(m_previous); }

} // namespace plat::sys
