/*
 * Draws a one-pixel frame in the active highlight colour around one entry of a list view. It is a
 * child of the list's viewport that lets every mouse event pass through. point places it over an
 * entry's rectangle, and it hides when the list scrolls.
 */
#include "grid/HoverFrame.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>

namespace plat::grid {

HoverFrame::HoverFrame(QAbstractItemView* list) : QWidget(list->viewport()), m_list(list)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    // The geometry fits one scroll position only, so after a scroll the frame would sit over
    // another entry; it stays hidden until point is called again.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &QWidget::hide);
}

void HoverFrame::point(const QModelIndex& entry)
{
    const QRect r = entry.isValid() ? m_list->visualRect(entry) : QRect();
    // An invalid index gives an empty rectangle, which hides the frame instead of placing it.
    if (r.isEmpty()) {
        hide();
        return;
    }
    setGeometry(r);
    raise();
    show();
    update();
}

void HoverFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Active, QPalette::Highlight));
    painter.setBrush(Qt::NoBrush);
    // The right and bottom edges are pulled in by one pixel so the pen's last line falls inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace plat::grid
