#include "report/Fonts.h"

#include <QTextLayout>
#include <QtMath>


namespace plat::report {

QFont makeFont(const FontSpec& spec, qreal shrink)
{
    QFont font(spec.family);
    font.setPixelSize(qMax(1, qRound(spec.points * 20 * shrink)));
    font.setBold(spec.bold);
    // Unhinted glyphs keep their widths on every device, so what fits on
    // the screen fits on paper and in the PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // Latin text needs no shaping; without it no ligatures are printed, so
    // the words of a saved PDF read and search as they were written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QString fitText(const QString& text, const QFontMetricsF& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // A surrogate pair is one character.
    if (low > 0 && text[low - 1].isHighSurrogate())
        --low;
    return text.left(low);
}

qreal shrinkToFit(const QString& text, const FontSpec& spec, int width)
{
    const qreal full = spec.points * 20;
    const qreal advance = QFontMetricsF(makeFont(spec)).horizontalAdvance(text);
    if (advance <= width || full < 1)
        return 1.0;
    // Glyph widths grow with the pixel size, so the size that fits is found
    // from the full one and checked, one pixel down at a time.
    const int smallest = qMax(1, qCeil(full * MinimumShrink));
    int pixels = qMax(smallest, qFloor(full * width / advance));
    while (pixels > smallest && QFontMetricsF(makeFont(spec, pixels / full)).horizontalAdvance(text) > width)
        --pixels;
    return pixels / full;
}

namespace {

// The flags of a text that wraps: those the painter draws it with.
constexpr int WrapFlags = Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap;

bool fitsWrapped(const QString& text, const QFont& font, int width, int height)
{
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e9), WrapFlags, text);
    return bounds.width() <= width && bounds.height() <= height;
}

// The lines of text in width twips, broken between words where a word fits
// and inside it where it does not.
QString breakAnywhere(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

FittedText wrapToFit(const QString& text, const FontSpec& spec, int width, int height)
{
    const qreal oneLine = shrinkToFit(text, spec, width);
    if (QFontMetricsF(makeFont(spec, oneLine)).horizontalAdvance(text) <= width)
        return {text, oneLine};
    const qreal full = spec.points * 20;
    const int smallest = qMax(1, qCeil(full * MinimumShrink));
    for (int pixels = qMax(smallest, qRound(full)); pixels >= smallest; --pixels)
        if (fitsWrapped(text, makeFont(spec, pixels / full), width, height))
            return {text, pixels / full};
    return {breakAnywhere(text, makeFont(spec, smallest / full), width), smallest / full};
}

} // namespace plat::report
