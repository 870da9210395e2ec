#pragma once
// The text of a tooltip that shows a whole name or cell text. A long text
// breaks into lines of about 60 characters, at a space where there is one
// near the end of the line, so that it can be read on any screen. The text
// is shown as written: one that a tooltip would take for markup is escaped.

#include <QString>

namespace plat::grid {

inline constexpr int ToolTipLineLength = 60;

QString toolTipText(const QString& text);

} // namespace plat::grid
