/*
 * Moves the pointer over a point of a widget by handing a button-less move event to its top-level
 * window and delivering it at once.
 */
#include "Pointer.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

void movePointer(QWidget& widget, QPoint at)
{
    QWindow* window = widget.window()->windowHandle();
    const QPoint global = widget.mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent(window, window->mapFromGlobal(global), global, Qt::NoButton,
                                             Qt::NoButton, QEvent::MouseMove);
    QWindowSystemInterface::flushWindowSystemEvents();
}
