#include "grid/ToolTipText.h"

#include <QStringList>
#include <QTextDocument>

namespace plat::grid {

QString toolTipText(const QString& text)
{
    QStringList lines;
    QStringView rest(text);
    while (rest.size() > ToolTipLineLength && lines.size() < ToolTipMaxLines) {
        // The last space that ends a line no longer than the limit; a word
        // longer than a line is cut where the line ends.
        qsizetype cut = rest.left(ToolTipLineLength + 1).lastIndexOf(QLatin1Char(' '));
        if (cut <= 0) {
            lines << rest.left(ToolTipLineLength).toString();
            rest = rest.mid(ToolTipLineLength);
        } else {
            lines << rest.left(cut).toString();
            rest = rest.mid(cut + 1);
        }
    }
    if (lines.size() < ToolTipMaxLines)
        lines << rest.toString();
    else
        lines.last() = lines.last().left(ToolTipLineLength - 1) + QChar(0x2026);
    const QString wrapped = lines.join(QLatin1Char('\n'));
    // A tooltip shows a text that starts like markup as rich text.
    return Qt::mightBeRichText(wrapped) ? Qt::convertFromPlainText(wrapped, Qt::WhiteSpaceNormal) : wrapped;
}

} // namespace plat::grid
