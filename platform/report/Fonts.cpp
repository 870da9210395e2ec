#include "report/Fonts.h"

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

} // namespace plat::report
