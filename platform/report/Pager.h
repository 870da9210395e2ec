#pragma once
// Places a report's measured bands onto pages. Nothing is ever drawn below
// a page's body: a band that does not fit is parted between lines of its
// texts, and every page starts again with what tells the reader whose text
// goes on there.

#include "report/BandMeasure.h"

#include <memory>
#include <optional>
#include <vector>

namespace plat::report {

// A row of a band with a source, as it prints again at the top of a page it
// runs onto: its identifying cells, without those that do not repeat.
struct Repeat {
    const Band* band = nullptr;
    const Row* row = nullptr;     // the main row
    const Row* own = nullptr;     // the row of the band's source
    const Table* table = nullptr; // that source's rows
};

// A band as the report prints it, in the order it prints.
struct Item {
    // What a band keeps company with. A leader (a heading, a group's or the
    // report's header) never ends a page: it goes with at least the first
    // line of what follows it. A trailer (a band kept with the previous
    // one, a group's or the report's footer) never starts one: it goes with
    // at least the last line before it. A body band that prints no word
    // (an empty observation) is a leader too.
    enum class Kind { Body, Leader, Trailer };

    PlacedBand band;
    Kind kind = Kind::Body;
    const Row* row = nullptr;   // the main row; the page's header and footer read it
    bool newPage = false;       // starts a page of its own (a group with pageBreak)
    // The headers of the open groups that print again on every page they
    // run onto, each with its group's first row.
    std::shared_ptr<const std::vector<std::pair<const Band*, const Row*>>> headers;
    // The heading of the band this is a row of, printed again above a page
    // that starts at or within it.
    const std::vector<Band>* heading = nullptr;
    // The first row of the rows kept together that this one belongs to,
    // and, when it is not that first row, the row itself.
    std::optional<Repeat> first, own;
    int block = -1;   // the rows kept together share it
};

class Pager {
public:
    Pager(Document& document, const Template& report, BandMeasure& measure);

    // Places the items, the pages they need and the page headers and
    // footers. Items are given in runs that end where a page must end
    // anyway (before a group that starts a page of its own, at the end).
    void place(std::vector<Item>& items);
    // Ends the last page and numbers the pages.
    void finish();

private:
    // A place in the items: the item, and the height within it where a part
    // of it starts (0: its top).
    struct Pos {
        size_t item = 0;
        int at = 0;
        bool operator==(const Pos&) const = default;
    };
    // What a page starts with below its header.
    struct Prefix {
        std::vector<PlacedBand> bands;
        int height = 0;
        int reach = 0;
    };
    enum class Cuts { Kept, Any };

    void link();
    void placeRun(Pos& p);
    bool keepBlockWhole(const Pos& p);

    bool partable(const Item& item, Cuts cuts) const;
    int bottomOf(const Pos& p, const Pos& q) const;
    int heightOf(const Pos& p, size_t k) const;
    int leastFrom(const Pos& p, size_t last, Cuts cuts) const;
    std::optional<Pos> bestCut(const Pos& p, size_t last, int room, Cuts cuts) const;
    std::optional<Pos> firstCut(const Pos& p, size_t last, Cuts cuts) const;
    std::optional<int> cutIn(size_t k, int from, int limit, Cuts cuts) const;
    Pos resume(const Pos& cut) const;
    std::optional<Pos> skipBlanks(const Pos& p, size_t last) const;
    void emitPart(const Pos& p, const Pos& q);

    void startPage(const Pos& p);
    Prefix prefixAt(const Pos& p, int level);
    int roomBelow(const Prefix& prefix) const { return m_bodyBottom - m_bodyTop - prefix.height; }
    int freshRoom(const Pos& p);
    void endPage();
    void emitFixed(const Band& b, const Row* row, int limit);
    void emitSlice(const PlacedBand& band, int from, int to, int lead, int limit);

    Document& m_doc;
    const Template& m_t;
    BandMeasure& m_measure;
    int m_bodyTop = 0;      // below the page header
    int m_bodyBottom = 0;   // where the page footer starts
    int m_y = 0;
    bool m_used = false;    // the page holds a band (not only what it starts with)
    const Row* m_lastRow = nullptr;

    std::vector<Item>* m_items = nullptr;
    std::vector<bool> m_gluedBefore;   // of each item: no page may end just before it
    std::vector<size_t> m_chainEnd;    // of each item: the last one glued after it
    std::vector<size_t> m_blockEnd;    // of an item that starts its block's run: the run's last item

    struct PageNumber {
        int page;
        int op;
        QString format;
    };
    std::vector<PageNumber> m_pageNumbers;
};

} // namespace plat::report
