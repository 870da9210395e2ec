#include "report/Fonts.h"


namespace plat::report {

QFont makeFont(const FontSpec& spec)
{
    QFont font(spec.family);
    font.setPixelSize(qMax(1, qRound(spec.points * 20)));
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

} // namespace plat::report
