#pragma once
// A laid-out report: pages of drawing operations in twips from the page's
// top left corner. It holds every value it prints, so it outlives the rows
// it was made from; the preview, the printer and the PDF paint the same pages.

#include "report/Template.h"

#include <QLine>
#include <QList>
#include <QRect>
#include <QString>

#include <vector>

namespace plat::report {

struct DrawOp {
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    QRect rect;          // Text: its box, framed when width > 0; Box
    QLine line;          // Line
    QString text;        // Text: as printed, already fitted to its box: its lines, separated by '\n'
    QList<bool> rightToLeft;  // Text: of each line, whether it reads right to left; empty when none does
    int font = 0;        // index into Document::fonts
    Align align = Align::Left;
    qreal shrink = 1.0;  // Text: the share of the font's size it prints at
    qreal textTop = 0;   // Text: the top of its first line
    qreal lineHeight = 0;  // Text: from the top of one line to the next
    int width = 0;       // Line, Box: line width; Text: frame width (0 none)
    int clipBottom = 0;  // Text: nothing of it is drawn below this height (0: no limit), where a
                         // line taller than a page's body is cut at the body's foot
};

struct Page {
    std::vector<DrawOp> ops;
};

struct Document {
    QString title;
    bool landscape = false;
    int width = 0, height = 0;  // page size in twips, as printed
    std::vector<FontSpec> fonts;
    std::vector<Page> pages;
};

} // namespace plat::report
