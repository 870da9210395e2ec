#pragma once
// The pointer moved, with no button held, as the window system moves it:
// to the window under the pointer (or the list dropped down over it), from
// which Qt passes it on to the widget under the pointer.

#include <QPoint>

class QWidget;

// The pointer to a point of the widget.
void movePointer(QWidget& widget, QPoint at);
