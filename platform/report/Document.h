#pragma once
// A laid-out report: pages of drawing operations in twips from the page's
// top left corner. It holds every value it prints, so it outlives the rows
// it was made from; the preview, the printer and the PDF paint the same pages.

#include "report/Template.h"

#include <QLine>
#include <QRect>
#include <QString>

#include <vector>

namespace plat::report {

struct DrawOp {
    enum class Kind { Text, PageNumber, Line, Box };
    Kind kind = Kind::Text;
    QRect rect;          // Text, PageNumber, Box
    QLine line;          // Line
    QString text;        // Text: as printed; PageNumber: the format with {page} and {pages}
    int font = 0;        // index into Document::fonts
    Align align = Align::Left;
    bool wrap = false;
    qreal shrink = 1.0;  // Text: the share of the font's size it prints at
    int width = 0;       // Line, Box: line width; Text: frame width (0 none)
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

    // What a PageNumber operation prints on the page of that index (from 0).
    QString pageNumberText(const DrawOp& op, int pageIndex) const;
};

} // namespace plat::report
