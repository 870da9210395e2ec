#pragma once
// Fonts of a report in the units the report is laid out in: a logical unit
// is one twip, so a font of p points is 20 p units high on every device.

#include "report/Template.h"

#include <QFont>
#include <QFontMetricsF>

namespace plat::report {

// shrink: the share of its size the font is printed at (1: as specified).
QFont makeFont(const FontSpec& spec, qreal shrink = 1.0);

// The smallest share of its size a text that shrinks to fit is printed at;
// below it, the text is cut instead, so that it stays readable.
inline constexpr qreal MinimumShrink = 0.6;

// The share of the font's size at which text fits in width twips, a whole
// pixel size, not below MinimumShrink; 1 when it fits as it is.
qreal shrinkToFit(const QString& text, const FontSpec& spec, int width);

// A text that both wraps and shrinks, as it prints in a box of width ×
// height twips: on one line at the largest size that fits, down to
// MinimumShrink; a text too long for one line even then breaks into lines,
// at the largest size down to MinimumShrink at which every line and all of
// them fit the box. Where no size fits, it breaks inside its words too at
// MinimumShrink, so that nothing is cut at the sides; the lines are then
// given in text, one a line.
struct FittedText {
    QString text;
    qreal shrink = 1.0;
};
FittedText wrapToFit(const QString& text, const FontSpec& spec, int width, int height);

// The longest start of text that fits in width twips in the font of those
// metrics; whole characters only, so nothing prints half cut.
QString fitText(const QString& text, const QFontMetricsF& metrics, int width);

} // namespace plat::report
