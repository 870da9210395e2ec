#pragma once
// Fonts of a report in the units the report is laid out in: a logical unit
// is one twip, so a font of p points is 20 p units high on every device.

#include "report/Template.h"

#include <QFont>
#include <QFontMetricsF>

namespace plat::report {

QFont makeFont(const FontSpec& spec);

// The longest start of text that fits in width twips in the font of those
// metrics; whole characters only, so nothing prints half cut.
QString fitText(const QString& text, const QFontMetricsF& metrics, int width);

} // namespace plat::report
