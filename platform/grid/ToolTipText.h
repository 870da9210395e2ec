#pragma once
// The text of a tooltip that shows a whole name or cell text. A long text
// breaks into lines of about 60 characters, at a space where there is one
// near the end of the line, so that it can be read on any screen. A text
// of more lines than a screen shows from its start (a tooltip taller than
// the screen would hide it) ends its last line with "…". The text is shown
// as written: one that a tooltip would take for markup is escaped.

#include <QString>

namespace plat::grid {

inline constexpr int ToolTipLineLength = 60;
inline constexpr int ToolTipMaxLines = 30;

QString toolTipText(const QString& text);

} // namespace plat::grid
