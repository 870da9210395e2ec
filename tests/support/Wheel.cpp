/*
 * Turns the wheel over a point of a widget by queuing one window-system wheel event per notch for
 * its top-level window, then delivering them all.
 */
#include "Wheel.h"

#include <cstdlib>

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

void turnWheel(QWidget& widget, QPoint at, int notches)
{
    QWindow* window = widget.window()->windowHandle();
    const QPoint global = widget.mapToGlobal(at);
    const QPointF local = window->mapFromGlobal(global);
    constexpr int Notch = 120; // eighths of a degree
    // One event per notch, signed by direction: -3 sends three events of -120, and 0 sends none
    // but still flushes.
    for (int i = 0; i < std::abs(notches); ++i)
        QWindowSystemInterface::handleWheelEvent(window, local, global, QPoint(),
                                                 QPoint(0, notches > 0 ? Notch : -Notch));
    QWindowSystemInterface::flushWindowSystemEvents();
}
