#pragma once
// A band as it prints for one row, measured before it is placed: its
// elements where they land once its growing texts have taken the room they
// need, and where it may be parted between pages.

#include "report/Document.h"

#include <QtMath>

#include <utility>
#include <vector>

namespace plat::report {

struct PlacedBand {
    struct Piece {
        DrawOp op;
        bool grows = false;        // a text whose lines may go to different pages
        bool pageNumber = false;   // a text made when the pages are counted
        bool repeats = true;       // printed again where its row is repeated (an identifying cell)
    };
    std::vector<Piece> pieces;
    int height = 0;   // where the next band starts, in twips from its top
    int reach = 0;    // the lowest point anything of it reaches (at least its height)
    // The lines that print a word, [top, bottom) from its top, by top: each
    // line of a growing text, every other text as a whole.
    std::vector<std::pair<int, int>> printed;
    // Whether a growing text of it prints a word. Only such a band may be
    // parted between its lines: one of fixed texts (a signature's caption
    // over the name, a legend, a label row) reads as one piece.
    bool grows = false;

    // Sets reach and printed once the pieces are placed.
    void finish();

    bool hasText() const { return !printed.empty(); }
    // The top of the first line printing a word at or below y; -1 when none.
    int printedFrom(int y) const;
    // The top of its last such line; -1 when it has none.
    int lastPrinted() const { return printed.empty() ? -1 : printed.back().first; }
    // The lowest place at or above limit, and not above from, where it may
    // be parted without cutting through a line of its texts (blank lines
    // count) or a text that does not grow.
    int cutBefore(int from, int limit) const;
    // The highest such place at or below y.
    int cutAfter(int y) const;
    // Whether a growing cell that is printed again where the row repeats
    // (a name) still has lines to print from y on.
    bool repeatedCellGoesOn(int y) const;
};

// Where a text's line starts, in whole twips; it ends where the next starts.
inline int lineTop(const DrawOp& op, int i) { return qFloor(op.textTop + i * op.lineHeight); }

// How many lines a text piece prints: a text that grows each of its lines,
// any other one as a whole.
inline int printedLines(const DrawOp& op, bool grows) { return grows ? int(op.text.count(u'\n')) + 1 : 1; }

// `below` stacked under `above`, as one band.
PlacedBand stacked(PlacedBand above, const PlacedBand& below);

} // namespace plat::report
