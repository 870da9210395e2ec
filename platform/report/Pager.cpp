#include "report/Pager.h"

#include <QtMath>

#include <algorithm>
#include <climits>

namespace plat::report {

namespace {

// The room a band's part on a page after its first keeps above its lines,
// so that its first line does not touch the rule above it.
constexpr int ContinuedLead = 60;

int leadAt(int from) { return from > 0 ? ContinuedLead : 0; }

// What a page starts with, from the most to the least: the repeated group
// headers, the band's heading, the first line of the rows kept together and
// the line of the row that runs on, whole; the same with those lines cut to
// their first line of text; without the block's first line; without either;
// without the heading; nothing.
constexpr int Levels = 6;

} // namespace

Pager::Pager(Document& document, const Template& report, BandMeasure& measure)
    : m_doc(document), m_t(report), m_measure(measure)
{
    int footer = 0;
    for (const Band& b : m_t.pageFooter)
        footer += b.height;
    m_bodyBottom = m_t.pageHeight - m_t.marginBottom - footer;
    m_bodyTop = m_t.marginTop;
    for (const Band& b : m_t.pageHeader)
        m_bodyTop += b.height;
}

void Pager::place(std::vector<Item>& items)
{
    m_items = &items;
    link();
    Pos p;
    if (m_doc.pages.empty())
        startPage(p);
    while (p.item < items.size()) {
        if (p.at == 0 && items[p.item].newPage && m_used)
            startPage(p);
        if (p.at == 0 && keepBlockWhole(p))
            startPage(p);
        placeRun(p);
    }
    m_items = nullptr;
}

void Pager::finish()
{
    if (m_doc.pages.empty())
        startPage({});
    endPage();
    for (const PageNumber& n : m_pageNumbers) {
        DrawOp& op = m_doc.pages[size_t(n.page)].ops[size_t(n.op)];
        QString text = n.format;
        text.replace(QStringLiteral("{page}"), QString::number(n.page + 1));
        text.replace(QStringLiteral("{pages}"), QString::number(m_doc.pages.size()));
        m_measure.setPageNumber(op, text);
    }
}

// Which items keep company: no page ends just after a leader or just before
// a trailer, nor before a run of leaders and trailers that prints no word of
// the report's body (a heading over an empty observation and the signature
// under it go with the line before them). A run of items so glued is placed
// as one band; rows kept together are a run of such runs.
void Pager::link()
{
    const std::vector<Item>& items = *m_items;
    const size_t n = items.size();
    const auto leader = [&](size_t i) {
        return items[i].kind == Item::Kind::Leader || (items[i].kind == Item::Kind::Body && !items[i].band.hasText());
    };
    const auto trailer = [&](size_t i) { return items[i].kind == Item::Kind::Trailer; };
    // Whether a page that starts at an item holds a word of the body.
    std::vector<bool> reaches(n, false);
    for (size_t i = n; i-- > 0;) {
        const bool body = items[i].kind == Item::Kind::Body && items[i].band.hasText();
        reaches[i] = body || (i + 1 < n && (leader(i) || trailer(i + 1)) && reaches[i + 1]);
    }
    m_gluedBefore.assign(n, false);
    for (size_t i = 1; i < n; ++i)
        m_gluedBefore[i] = leader(i - 1) || trailer(i) || !reaches[i];
    m_chainEnd.assign(n, 0);
    for (size_t i = n; i-- > 0;)
        m_chainEnd[i] = i + 1 < n && m_gluedBefore[i + 1] ? m_chainEnd[i + 1] : i;

    // A block of rows kept together is measured from the run that holds its
    // first row to the run that holds its last.
    m_blockEnd.assign(n, 0);
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && items[i].block >= 0 && items[j].block == items[i].block)
            ++j;
        if (j - i > 1) {
            size_t start = i;
            while (start > 0 && m_gluedBefore[start])
                --start;
            m_blockEnd[start] = qMax(m_blockEnd[start], m_chainEnd[j - 1]);
        }
        i = j;
    }
}

// Rows kept together go to the next page together when this one cannot hold
// them and an empty one can.
bool Pager::keepBlockWhole(const Pos& p)
{
    const size_t last = m_blockEnd[p.item];
    if (!m_used || last <= p.item)
        return false;
    const int height = bottomOf(p, {last + 1, 0});
    return height > m_bodyBottom - m_y && height <= freshRoom(p);
}

// The run of glued items from p: on this page when it fits; on the next,
// whole, when it does not and an empty page can hold it; otherwise parted
// where each page it stands on keeps a line of its words. Only where no
// such place fits an empty page is it parted between any of its lines, and
// only a single line taller than the room of an empty page is cut through.
void Pager::placeRun(Pos& p)
{
    const size_t last = m_chainEnd[p.item];
    const Pos end{last + 1, 0};
    for (;;) {
        const int room = m_bodyBottom - m_y;
        const int whole = bottomOf(p, end);
        if (whole <= room) {
            emitPart(p, end);
            p = end;
            return;
        }
        if (m_used && p.at == 0 && whole <= freshRoom(p)) {
            startPage(p);
            continue;
        }
        std::optional<Pos> cut = bestCut(p, last, room, Cuts::Kept);
        if (!cut && m_used) {
            startPage(p);
            continue;
        }
        if (!cut) {
            // Blank lines that keep the first line that prints from an empty
            // page are left out, as at a break.
            if (const std::optional<Pos> words = skipBlanks(p, last)) {
                emitPart(p, {words->item, 0});
                p = *words;
                continue;
            }
            cut = bestCut(p, last, room, Cuts::Any);
        }
        if (!cut)
            cut = Pos{p.item, p.at + qMax(1, room - leadAt(p.at))};
        emitPart(p, *cut);
        p = resume(*cut);
        if (p == end)
            return;
        startPage(p);
    }
}

// A band of fixed texts goes to a page whole: parted, a signature's name
// would stand alone under the page's headers. Only one taller than a page's
// body must be parted all the same. Keeping company, only the body is
// parted: a part of a leader would end a page, a part of a trailer (a
// signature whose name runs over lines) would start one.
bool Pager::partable(const Item& item, Cuts cuts) const
{
    if (cuts == Cuts::Kept && item.kind != Item::Kind::Body)
        return false;
    return item.band.grows || item.band.reach > m_bodyBottom - m_bodyTop;
}

// How far below its start the part from p to q reaches.
int Pager::bottomOf(const Pos& p, const Pos& q) const
{
    int y = 0, bottom = 0;
    for (size_t k = p.item;; ++k) {
        if (k == q.item && q.at == 0)
            return bottom;
        const PlacedBand& band = (*m_items)[k].band;
        const int from = k == p.item ? p.at : 0;
        const int lead = leadAt(from);
        if (k == q.item)
            return qMax(bottom, y + lead + q.at - from);
        bottom = qMax(bottom, y + lead + band.reach - from);
        y += lead + band.height - from;
    }
}

// How far below its start the least part from p that a page may hold
// reaches: up to the first place where it may end, or the whole run.
int Pager::leastFrom(const Pos& p, size_t last, Cuts cuts) const
{
    const std::optional<Pos> least = firstCut(p, last, cuts);
    return bottomOf(p, least ? *least : Pos{last + 1, 0});
}

// How far below its start the items from p end before the item k: the
// height the page goes down by when they are placed.
int Pager::heightOf(const Pos& p, size_t k) const
{
    int y = 0;
    for (size_t i = p.item; i < k; ++i) {
        const int from = i == p.item ? p.at : 0;
        y += leadAt(from) + (*m_items)[i].band.height - from;
    }
    return y;
}

// Where a part of the item k that starts at from may end, at limit or above
// it, as near to it as can be: between lines, after a line of its words,
// and, keeping company, no later than the top of its last one. None when
// there is no such place.
std::optional<int> Pager::cutIn(size_t k, int from, int limit, Cuts cuts) const
{
    const PlacedBand& band = (*m_items)[k].band;
    if (!partable((*m_items)[k], cuts))
        return std::nullopt;
    const int first = band.printedFrom(from);
    if (cuts == Cuts::Any) {
        // A part that could print a word prints one: otherwise the page ends
        // better before the item.
        const int cut = band.cutBefore(from, qMin(limit, band.height - 1));
        return cut > qMax(from, first) ? std::optional(cut) : std::nullopt;
    }
    if (first < 0)
        return std::nullopt;
    const int cut = band.cutBefore(from, qMin(limit, band.lastPrinted()));
    return cut > first ? std::optional(cut) : std::nullopt;
}

// The lowest place after p, in the items up to last, where a page may end
// below room (measured from p): keeping company, or anywhere between lines
// and items.
std::optional<Pager::Pos> Pager::bestCut(const Pos& p, size_t last, int room, Cuts cuts) const
{
    std::optional<Pos> best;
    int y = 0, bottom = 0;
    for (size_t k = p.item; k <= last; ++k) {
        const PlacedBand& band = (*m_items)[k].band;
        const int from = k == p.item ? p.at : 0;
        const int lead = leadAt(from);
        if (cuts == Cuts::Any && k > p.item && bottom <= room)
            best = Pos{k, 0};
        if (const std::optional<int> cut = cutIn(k, from, from + room - y - lead, cuts))
            best = Pos{k, *cut};
        bottom = qMax(bottom, y + lead + band.reach - from);
        y += lead + band.height - from;
        if (bottom > room)
            break;
    }
    return best;
}

// The highest place after p, in the items up to last, where a page may end;
// none when the run holds none.
std::optional<Pager::Pos> Pager::firstCut(const Pos& p, size_t last, Cuts cuts) const
{
    for (size_t k = p.item; k <= last; ++k) {
        const PlacedBand& band = (*m_items)[k].band;
        const int from = k == p.item ? p.at : 0;
        if (cuts == Cuts::Any && k > p.item)
            return Pos{k, 0};
        if (!partable((*m_items)[k], cuts))
            continue;
        if (cuts == Cuts::Any) {
            const int cut = band.cutAfter(from + 1);
            if (cut < band.height)
                return Pos{k, cut};
            continue;
        }
        const int first = band.printedFrom(from);
        if (first < 0)
            continue;
        const auto line = std::lower_bound(band.printed.begin(), band.printed.end(), std::pair{first, INT_MIN});
        const int cut = band.cutAfter(line->second);
        if (cut <= band.lastPrinted())
            return Pos{k, cut};
    }
    return std::nullopt;
}

// Where the run from p goes on when the first band of its body starts with
// blank lines: at its first line that prints, with the leaders before it.
// None when it does not.
std::optional<Pager::Pos> Pager::skipBlanks(const Pos& p, size_t last) const
{
    for (size_t k = p.item; k <= last; ++k) {
        const Item& item = (*m_items)[k];
        const int from = k == p.item ? p.at : 0;
        if (item.kind != Item::Kind::Body || !item.band.hasText())
            continue;
        const int first = item.band.printedFrom(from);
        return first > from ? std::optional(Pos{k, first}) : std::nullopt;
    }
    return std::nullopt;
}

// Where the next page goes on after a page that ended at cut: blank lines at
// the break are left out, so that the page holds a line that prints.
Pager::Pos Pager::resume(const Pos& cut) const
{
    if (cut.at == 0)
        return cut;
    const int next = (*m_items)[cut.item].band.printedFrom(cut.at);
    return next >= 0 ? Pos{cut.item, next} : Pos{cut.item + 1, 0};
}

void Pager::emitPart(const Pos& p, const Pos& q)
{
    for (size_t k = p.item;; ++k) {
        if (k == q.item && q.at == 0)
            return;
        const Item& item = (*m_items)[k];
        const int from = k == p.item ? p.at : 0;
        const int to = k == q.item ? q.at : item.band.height;
        const int lead = leadAt(from);
        emitSlice(item.band, from, to, lead, m_bodyBottom);
        m_y += lead + to - from;
        m_used = true;
        m_lastRow = item.row;
        if (k == q.item)
            return;
    }
}

// The page's header, then what the page starts with at p: as much of it as
// leaves room for the least that must go on this page from p (a line of
// words, with what keeps company with it). The band's text goes before its
// repeated lines and headings: they are cut to their first line, then left
// out, as that room needs.
void Pager::startPage(const Pos& p)
{
    if (!m_doc.pages.empty())
        endPage();
    m_doc.pages.emplace_back();
    m_y = m_t.marginTop;
    const bool atItem = m_items && p.item < m_items->size();
    const Row* row = atItem ? (*m_items)[p.item].row : m_lastRow;
    // The report's header heads the first page, above the page's header: a
    // run that does not fit below it goes to the next page when it fits there.
    const bool first = m_doc.pages.size() == 1;
    if (first)
        for (const Band& b : m_t.reportHeader)
            emitFixed(b, row, m_bodyBottom);
    const int header = m_y - m_t.marginTop;
    for (const Band& b : m_t.pageHeader)
        emitFixed(b, row, m_bodyBottom);
    m_y = m_bodyTop + header;
    m_lastRow = row;
    m_used = first && !m_t.reportHeader.empty();
    if (!atItem)
        return;

    const size_t last = m_chainEnd[p.item];
    const int body = m_bodyBottom - m_y;
    // Blank lines before the run's first words give way before anything the
    // page starts with: placeRun leaves them out when they keep those words
    // from the page.
    const std::optional<Pos> words = skipBlanks(p, last);
    std::optional<Prefix> chosen;
    for (const Cuts cuts : {Cuts::Kept, Cuts::Any}) {
        const int need = leastFrom(p, last, cuts);
        const int needWithout = words ? qMax(bottomOf(p, {words->item, 0}),
                                             heightOf(p, words->item) + leastFrom(*words, last, cuts))
                                      : need;
        for (int level = 0; level < Levels && !chosen; ++level) {
            Prefix prefix = prefixAt(p, level);
            if (prefix.reach <= body && prefix.height + qMin(need, needWithout) <= body)
                chosen = std::move(prefix);
        }
        if (chosen)
            break;
    }
    if (!chosen)
        return;
    for (const PlacedBand& band : chosen->bands) {
        emitSlice(band, 0, band.height, 0, m_bodyBottom);
        m_y += band.height;
    }
}

Pager::Prefix Pager::prefixAt(const Pos& p, int level)
{
    Prefix prefix;
    const Item& item = (*m_items)[p.item];
    const auto add = [&](PlacedBand band) {
        prefix.reach = qMax(prefix.reach, prefix.height + band.reach);
        prefix.height += band.height;
        prefix.bands.push_back(std::move(band));
    };
    if (level <= 4 && item.headers)
        for (const auto& [band, first] : *item.headers)
            add(m_measure.measure(*band, first, nullptr, nullptr, Measure::Fixed));
    if (level <= 3 && item.heading)
        for (const Band& h : *item.heading)
            add(m_measure.measure(h, item.row, nullptr, nullptr, Measure::Fixed));
    const bool within = p.at > 0;
    // A row whose own name runs on is named by its first line: printed
    // whole, it would print what is still to come.
    const bool nameGoesOn = within && item.band.repeatedCellGoesOn(p.at);
    const auto repeat = [&](const Repeat& r) {
        const bool runsOn = nameGoesOn && r.own == (item.own ? item.own->own : item.first->own);
        add(m_measure.measure(*r.band, r.row, r.own, r.table,
                              level == 0 && !runsOn ? Measure::Repeat : Measure::RepeatLine));
    };
    // The block's first line where the page starts after it, and the row's
    // own where it runs on within a row below that first.
    if (level <= 1 && item.first && (within || item.own))
        repeat(*item.first);
    if (level <= 2 && item.own && within)
        repeat(*item.own);
    return prefix;
}

int Pager::freshRoom(const Pos& p) { return m_bodyBottom - m_bodyTop - prefixAt(p, 0).height; }

void Pager::endPage()
{
    int y = m_bodyBottom;
    const int foot = m_t.pageHeight - m_t.marginBottom;
    for (const Band& b : m_t.pageFooter) {
        m_y = y;
        emitFixed(b, m_lastRow, foot);
        y += b.height;
    }
}

void Pager::emitFixed(const Band& b, const Row* row, int limit)
{
    const PlacedBand band = m_measure.measure(b, row, nullptr, nullptr, Measure::Fixed);
    emitSlice(band, 0, band.height, 0, limit);
    m_y += band.height;
}

// The part [from, to) of a placed band, `lead` twips below the page's current
// height; the part up to the band's foot takes whatever reaches below `from`.
// Frames and lines that come from the part before start at the current
// height. Nothing of it is drawn below limit.
void Pager::emitSlice(const PlacedBand& band, int from, int to, int lead, int limit)
{
    const int dy = m_y + lead - from;
    // The first part takes what reaches above the band's top too.
    const int start = from > 0 ? from : INT_MIN / 2;
    const int end = qMin(to >= band.height ? INT_MAX / 2 : to, limit - dy);
    const auto within = [&](int y) { return y >= start && y < end; };
    // The part of a frame in this one, in the page's twips; empty when it
    // lies outside.
    const auto clip = [&](const QRect& r) {
        const int top = qMax(r.top(), start), bottom = qMin(r.top() + r.height(), end);
        const int up = r.top() < from && bottom > top ? lead : 0;
        return QRect(r.left(), top + dy - up, r.width(), bottom - top + up);
    };
    std::vector<DrawOp>& ops = m_doc.pages.back().ops;
    for (const PlacedBand::Piece& piece : band.pieces) {
        DrawOp op = piece.op;
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            // A growing text prints the lines that start in this part, any
            // other text prints whole in the part where it starts.
            if (op.text.isEmpty() && op.width <= 0)
                continue;
            QStringList lines;
            int first = -1;
            const QStringList all = op.text.isEmpty() ? QStringList() : op.text.split(u'\n');
            for (int i = 0; i < int(all.size()); ++i) {
                const int top = lineTop(op, piece.grows ? i : 0);
                if (!within(top))
                    continue;
                first = first < 0 ? i : first;
                lines << all[i];
                // A line taller than a page's body is cut at its foot.
                if (lineTop(op, i + 1) + dy > limit)
                    op.clipBottom = limit;
            }
            const bool starts = within(piece.op.rect.top());
            op.rect = clip(op.rect);
            if (piece.pageNumber ? !starts : lines.isEmpty() && (op.width <= 0 || op.rect.height() <= 0))
                continue;
            op.rect.setHeight(qMax(0, op.rect.height()));
            op.text = lines.join(u'\n');
            if (!op.rightToLeft.isEmpty())
                op.rightToLeft = op.rightToLeft.mid(qMax(first, 0), lines.size());
            op.textTop += qMax(first, 0) * op.lineHeight + dy;
            if (piece.pageNumber)
                m_pageNumbers.push_back({int(m_doc.pages.size()) - 1, int(ops.size()), piece.op.text});
            break;
        }
        case DrawOp::Kind::Box:
            // A box across the cut is closed on each page.
            if (op.rect.height() > 0 ? clip(op.rect).height() <= 0 : !within(op.rect.top()))
                continue;
            op.rect = clip(op.rect);
            break;
        case DrawOp::Kind::Line: {
            QLine& l = op.line;
            if (l.y1() == l.y2()) {
                if (!within(l.y1()))
                    continue;
                l.translate(0, dy);
                break;
            }
            // A line across the cut keeps its part on each page.
            const int a = qMax(qMin(l.y1(), l.y2()), start), b = qMin(qMax(l.y1(), l.y2()), end);
            if (b < a)
                continue;
            auto xAt = [&](int y) { return l.x1() + (l.x2() - l.x1()) * (y - l.y1()) / (l.y2() - l.y1()); };
            l = QLine(xAt(a), a + dy - (a == from && a > qMin(l.y1(), l.y2()) ? lead : 0), xAt(b), b + dy);
            break;
        }
        }
        ops.push_back(op);
    }
}

} // namespace plat::report
