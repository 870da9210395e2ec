#pragma once
// Fonts of a report in the units the report is laid out in: a logical unit
// is one twip, so a font of p points is 20 p units high on every device.

#include "report/Template.h"

#include <QFont>

namespace plat::report {

QFont makeFont(const FontSpec& spec);

// The longest start of text that fits in width twips in that font; whole
// characters only, so nothing prints half cut.
QString fitText(const QString& text, const FontSpec& spec, int width);

} // namespace plat::report
