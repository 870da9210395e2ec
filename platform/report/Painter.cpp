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

struct DocumentFonts {
    struct Sized {
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<FontSpec> specs;
    std::map<std::pair<int, qreal>, Sized> sized;   // by font index and share of its size

    const Sized& of(const DrawOp& op)
    {
        auto it = sized.find({op.font, op.shrink});
        if (it == sized.end()) {
            const QFont font = makeFont(specs.at(size_t(op.font)), op.shrink);
            it = sized.emplace(std::pair{op.font, op.shrink}, Sized{font, QFontMetricsF(font)}).first;
        }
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

// The layout has fitted every text to its box and placed its lines: each
// line is drawn at its place, so nothing needs a clip but a line taller than
// a page's body, cut at the body's foot.
void drawText(QPainter& painter, DocumentFonts& fonts, const DrawOp& op)
{
    if (op.clipBottom > 0) {
        painter.save();
        painter.setClipRect(QRect(op.rect.left() - op.rect.width(), 0, 3 * op.rect.width(), op.clipBottom));
        DrawOp unclipped = op;
        unclipped.clipBottom = 0;
        drawText(painter, fonts, unclipped);
        painter.restore();
        return;
    }
    if (op.width > 0) {
        setPenWidth(painter, op.width);
        painter.drawRect(op.rect);
    }
    if (op.text.isEmpty())
        return;
    const DocumentFonts::Sized& sized = fonts.of(op);
    painter.setFont(sized.font);
    const qreal left = op.rect.left() + TextPadding;
    const qreal right = op.rect.left() + op.rect.width() - TextPadding;
    qreal baseline = op.textTop + sized.metrics.ascent();
    const QStringList lines = op.text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Each line reads in its paragraph's direction, not in that of
        // its own first word.
        painter.setLayoutDirection(op.rightToLeft.value(i) ? Qt::RightToLeft : Qt::LeftToRight);
        qreal x = left;
        if (op.align != Align::Left) {
            const qreal width = sized.metrics.horizontalAdvance(line);
            x = op.align == Align::Right ? right - width : (left + right - width) / 2;
        }
        painter.drawText(QPointF(x, baseline), line);
        baseline += op.lineHeight;
    }
}

DocumentFonts fontsOf(const Document& document)
{
    DocumentFonts fonts;
    fonts.specs = document.fonts;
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
            drawText(painter, fonts, op);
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
