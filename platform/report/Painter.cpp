#include "report/Painter.h"
#include "report/Fonts.h"
#include "report/Layout.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <map>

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

struct DocumentFonts {
    std::vector<FontSpec> specs;
    std::vector<QFont> fonts;
    std::vector<qreal> heights;   // of a line, in the units of the layout
    std::map<std::pair<int, qreal>, QFont> shrunk;   // by font index and share of its size

    const QFont& font(const DrawOp& op)
    {
        if (op.shrink >= 1.0)
            return fonts.at(size_t(op.font));
        auto it = shrunk.find({op.font, op.shrink});
        if (it == shrunk.end())
            it = shrunk.emplace(std::pair{op.font, op.shrink}, makeFont(specs.at(size_t(op.font)), op.shrink)).first;
        return it->second;
    }
};

// Everything is drawn in black with no fill; a line or frame takes its own
// width. Text takes only the pen's colour, so it keeps whatever pen is set:
// each change of pen is written into a PDF.
void setPenWidth(QPainter& painter, int width)
{
    if (painter.pen().widthF() != width)
        painter.setPen(QPen(Qt::black, width));
}

// A single line that the layout has cut to its box (fitted) stays inside
// it when the box is as high as the line: it is drawn without a clip, which
// in a PDF costs more than the text itself.
void drawText(QPainter& painter, DocumentFonts& fonts, const DrawOp& op, const QString& text, bool fitted)
{
    if (op.width > 0) {
        setPenWidth(painter, op.width);
        painter.drawRect(op.rect);
    }
    if (text.isEmpty())
        return;
    painter.setFont(fonts.font(op));
    const QRect inner = op.rect.adjusted(TextPadding, 0, -TextPadding, 0);
    if (fitted && !op.wrap && fonts.heights.at(size_t(op.font)) <= op.rect.height()) {
        painter.drawText(inner, alignmentOf(op), text);
        return;
    }
    // The clip is switched off again rather than restored with the painter's
    // state: a preview replays the page from a recording, which does not
    // bring back the earlier clip on a restore, and every later line would be
    // cut to this box.
    painter.setClipRect(op.rect);
    painter.drawText(inner, alignmentOf(op), text);
    painter.setClipping(false);
}

DocumentFonts fontsOf(const Document& document)
{
    DocumentFonts fonts;
    for (const FontSpec& spec : document.fonts) {
        fonts.specs.push_back(spec);
        fonts.fonts.push_back(makeFont(spec));
        fonts.heights.push_back(QFontMetricsF(fonts.fonts.back()).height());
    }
    return fonts;
}

void paintPageWith(QPainter& painter, DocumentFonts& fonts, const Document& document, int pageIndex)
{
    const QPaintDevice* device = painter.device();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(device->logicalDpiX() / 1440.0, device->logicalDpiY() / 1440.0);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    for (const DrawOp& op : document.pages.at(size_t(pageIndex)).ops) {
        switch (op.kind) {
        case DrawOp::Kind::Text:
            drawText(painter, fonts, op, op.text, true);
            break;
        case DrawOp::Kind::PageNumber:
            drawText(painter, fonts, op, document.pageNumberText(op, pageIndex), false);
            break;
        case DrawOp::Kind::Line:
            setPenWidth(painter, op.width);
            painter.drawLine(op.line);
            break;
        case DrawOp::Kind::Box:
            setPenWidth(painter, op.width);
            painter.drawRect(op.rect);
            break;
        }
    }
    painter.restore();
}

} // namespace

void paintPage(QPainter& painter, const Document& document, int pageIndex)
{
    DocumentFonts fonts = fontsOf(document);
    paintPageWith(painter, fonts, document, pageIndex);
}

void paintDocument(QPainter& painter, QPagedPaintDevice& device, const Document& document)
{
    // The fonts are made once for every page.
    DocumentFonts fonts = fontsOf(document);
    for (int i = 0; i < int(document.pages.size()); ++i) {
        if (i > 0)
            device.newPage();
        paintPageWith(painter, fonts, document, i);
    }
}

QPageLayout pageLayoutOf(const Document& document)
{
    return QPageLayout(QPageSize(QPageSize::A4), document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace plat::report
