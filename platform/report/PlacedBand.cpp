/*
 * Works out where a placed band's texts print words and where the band may be parted between pages
 * without cutting through a line of them. finish must run again whenever pieces change, since
 * printed, reach and grows are derived from them. cutBefore and cutAfter walk each piece's lines
 * through forEachLine, which treats a text that does not grow as one block. stacked joins two
 * bands into one and refinishes it.
 */
#include "report/PlacedBand.h"

#include <algorithm>
#include <climits>

namespace plat::report {

namespace {

// Whether the characters [from, to) of a text hold anything but blanks.
bool holdsWord(const QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (!text[i].isSpace())
            return true;
    return false;
}

// The lines of a text piece that a part may not be cut through: each line of
// a growing text, any other text whole. `each(top, bottom, printsAWord)`.
template <typename Each>
void forEachLine(const PlacedBand::Piece& piece, const Each& each)
{
    const DrawOp& op = piece.op;
    if (op.kind != DrawOp::Kind::Text || op.text.isEmpty() || piece.pageNumber)
        return;
    const QString& text = op.text;
    if (!piece.grows) {
        // A fixed text is one block, from its first line's top to where a line after its last
        // would start.
        each(lineTop(op, 0), lineTop(op, int(text.count(u'\n')) + 1), holdsWord(text, 0, text.size()));
        return;
    }
    qsizetype start = 0;
    for (int i = 0;; ++i) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        // Line i spans the characters between newlines; its bounds come from lineTop, so a blank
        // line still counts as a line with no word.
        each(lineTop(op, i), lineTop(op, i + 1), holdsWord(text, start, end));
        if (end == text.size())
            break;
        start = end + 1;
    }
}

} // namespace

void PlacedBand::finish()
{
    reach = height;
    printed.clear();
    grows = false;
    for (const Piece& piece : pieces) {
        const DrawOp& op = piece.op;
        if (op.kind == DrawOp::Kind::Line)
            reach = qMax(reach, qMax(op.line.y1(), op.line.y2()));
        else
            reach = qMax(reach, op.rect.top() + op.rect.height());
        forEachLine(piece, [&](int top, int bottom, bool word) {
            reach = qMax(reach, bottom);
            if (word)
                printed.emplace_back(top, bottom);
            grows = grows || (word && piece.grows);
        });
    }
    // Sorted by top so that printedFrom can search it by halves.
    std::sort(printed.begin(), printed.end());
}

int PlacedBand::printedFrom(int y) const
{
    // Pairing y with INT_MIN sorts before any line whose top is y, so this finds the first line
    // whose top is at or above y.
    const auto it = std::lower_bound(printed.begin(), printed.end(), std::pair{y, INT_MIN});
    return it == printed.end() ? -1 : it->first;
}

int PlacedBand::cutBefore(int from, int limit) const
{
    int cut = limit;
    // Loop until nothing moves: pulling the cut up to one line's top can land it inside another
    // piece's line, e.g. 500 goes to 450 for [450,520), then to 400 for [400,460).
    for (bool moved = true; moved && cut > from;) {
        moved = false;
        for (const Piece& piece : pieces)
            forEachLine(piece, [&](int top, int bottom, bool) {
                if (top >= from && top < cut && cut < bottom) {
                    cut = top;
                    moved = true;
                }
            });
    }
    // A line starting above from never moves the cut, and the cut never goes above from.
    return qMax(cut, from);
}

int PlacedBand::cutAfter(int y) const
{
    int cut = y;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Piece& piece : pieces)
            forEachLine(piece, [&](int top, int bottom, bool) {
                // The cut moves down to a line's bottom, repeated until no line straddles it.
                if (top < cut && cut < bottom) {
                    cut = bottom;
                    moved = true;
                }
            });
    }
    return cut;
}

bool PlacedBand::repeatedCellGoesOn(int y) const
{
    return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
        return piece.grows && piece.repeats && !piece.op.text.isEmpty()
            && lineTop(piece.op, printedLines(piece.op, true) - 1) >= y;
    });
}

PlacedBand stacked(PlacedBand above, const PlacedBand& below)
{
    for (PlacedBand::Piece piece : below.pieces) {
        // Each piece of below is shifted down by above's height before being added.
        piece.op.rect.translate(0, above.height);
        piece.op.line.translate(0, above.height);
        piece.op.textTop += above.height;
        above.pieces.push_back(std::move(piece));
    }
    above.height += below.height;
    above.finish();
    return above;
}

} // namespace plat::report
