#pragma once
// Fonts of a report in the units the report is laid out in: a logical unit
// is one twip, so a font of p points is 20 p units high on every device.
// Every text of a report is fitted to its box by one rule, here.

#include "report/Template.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace plat::report {

// shrink: the share of its size the font is printed at (1: as specified).
QFont makeFont(const FontSpec& spec, qreal shrink = 1.0);

// The smallest share of its size a text is printed at, so that it stays
// readable.
inline constexpr qreal MinimumShrink = 0.6;

// What ends a text that its box cannot hold whole.
inline constexpr QChar Ellipsis = QChar(0x2026);

// A text as it prints in a box: its lines, the share of the font's size
// they print at, and whether the box cut it (its last line then ends
// with "…" and nothing after it prints).
struct FittedText {
    QStringList lines;
    // Of each line, whether the paragraph it comes from reads right to
    // left; empty when none does.
    QList<bool> rightToLeft;
    qreal shrink = 1.0;
    bool cut = false;
    qreal lineHeight = 0;   // of one line at that size, in twips

    qreal height() const { return lines.size() * lineHeight; }
};

// The one rule every text of a report follows in a box width twips wide and
// height twips high (0: a box that grows to hold its lines): the largest
// size, from the font's own down to MinimumShrink, at which the text,
// broken into lines between its words (and at its own line breaks), fits
// the box. A word wider than the box even at the smallest size is broken
// inside itself there. A text that still does not fit a box of fixed
// height keeps the lines that fit, the last ending with "…". Each line
// reads in the direction of its paragraph, which its first letter of a
// known direction gives.
FittedText fitText(const QString& text, const FontSpec& spec, int width, int height);

// The first `count` lines of a text fitted to a box `width` twips wide, at
// the size it was fitted at; when lines are left out, the last one kept
// ends with "…".
FittedText firstLines(FittedText fit, const FontSpec& spec, int width, qsizetype count);

} // namespace plat::report
