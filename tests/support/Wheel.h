#pragma once
// A turn of the mouse wheel as the window system delivers it: to the
// window under the pointer (or the list dropped down over it), from which
// Qt passes it on to the widget under the pointer and, while that widget
// ignores it, to its parents.

#include <QPoint>

class QWidget;

// Notches away from the user (negative: towards him, scrolling down) with
// the pointer at a point of the widget.
void turnWheel(QWidget& widget, QPoint at, int notches);
