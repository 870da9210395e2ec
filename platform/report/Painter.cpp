#include "report/Painter.h"
#include "report/Fonts.h"
#include "report/Layout.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace plat::report {

namespace {

int alignmentOf(const DrawOp& op)
{
    int flags = op.wrap ? (Qt::AlignTop | Qt::TextWordWrap) : (Qt::AlignVCenter | Qt::TextSingleLine);
    switch (op.align) {
    case Align::Left:
        flags |= Qt::AlignLeft;
        break;
    case Align::Center:
        flags |= Qt::AlignHCenter;
        break;
    case Align::Right:
        flags |= Qt::AlignRight;
        break;
    }
    return flags;
}

void drawText(QPainter& painter, const std::vector<QFont>& fonts, const DrawOp& op, const QString& text)
{
    if (op.width > 0) {
        painter.setPen(QPen(Qt::black, op.width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(op.rect);
    }
    if (text.isEmpty())
        return;
    painter.setFont(fonts.at(size_t(op.font)));
    painter.setPen(Qt::black);
    const QRect inner = op.rect.adjusted(TextPadding, 0, -TextPadding, 0);
    painter.save();
    painter.setClipRect(op.rect, Qt::IntersectClip);
    painter.drawText(inner, alignmentOf(op), text);
    painter.restore();
}

} // namespace

void paintPage(QPainter& painter, const Document& document, int pageIndex)
{
    const QPaintDevice* device = painter.device();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(device->logicalDpiX() / 1440.0, device->logicalDpiY() / 1440.0);
    std::vector<QFont> fonts;
    for (const FontSpec& spec : document.fonts)
        fonts.push_back(makeFont(spec));
    for (const DrawOp& op : document.pages.at(size_t(pageIndex)).ops) {
        switch (op.kind) {
        case DrawOp::Kind::Text:
            drawText(painter, fonts, op, op.text);
            break;
        case DrawOp::Kind::PageNumber:
            drawText(painter, fonts, op, document.pageNumberText(op, pageIndex));
            break;
        case DrawOp::Kind::Line:
            painter.setPen(QPen(Qt::black, op.width));
            painter.drawLine(op.line);
            break;
        case DrawOp::Kind::Box:
            painter.setPen(QPen(Qt::black, op.width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(op.rect);
            break;
        }
    }
    painter.restore();
}

void paintDocument(QPainter& painter, QPagedPaintDevice& device, const Document& document)
{
    for (int i = 0; i < int(document.pages.size()); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(painter, document, i);
    }
}

QPageLayout pageLayoutOf(const Document& document)
{
    return QPageLayout(QPageSize(QPageSize::A4), document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace plat::report
