#include "report/Layout.h"
#include "report/Fonts.h"
#include "report/ReportError.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <unordered_map>

namespace plat::report {

namespace {

using Row = QVariantList;

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The form a value takes when rows are matched on it: numbers by value,
// texts without regard to case, as the report database compares them.
QString matchKey(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("\x01");
    if (isNumber(v))
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString().toCaseFolded();
}

[[noreturn]] void unknownColumn(const QString& column, const QString& source)
{
    throw ReportError(ReportError::UnknownColumn,
                      QStringLiteral("la columna «%1» no está en la fuente «%2»").arg(column, source));
}

// The rows of a linked source, found by the values of its link columns.
class LinkedRows {
public:
    LinkedRows() = default;
    LinkedRows(const LinkedSource& source, const Table& table, const Table& main) : m_table(&table)
    {
        for (const QString& column : source.link) {
            const int own = table.column(column);
            const int other = main.column(column);
            if (own < 0)
                unknownColumn(column, source.name);
            if (other < 0)
                unknownColumn(column, QStringLiteral("main"));
            m_own << own;
            m_main << other;
        }
        for (size_t i = 0; i < table.rows.size(); ++i)
            m_index[key(table.rows[i], m_own)].push_back(int(i));
    }

    std::vector<const Row*> of(const Row* mainRow) const
    {
        std::vector<const Row*> rows;
        if (!mainRow)
            return rows;
        const auto it = m_index.constFind(key(*mainRow, m_main));
        if (it == m_index.constEnd())
            return rows;
        for (int i : *it)
            rows.push_back(&m_table->rows[size_t(i)]);
        return rows;
    }
    const Table& table() const { return *m_table; }

private:
    static QString key(const Row& row, const QList<int>& columns)
    {
        QString k;
        for (int c : columns)
            k += matchKey(row[c]) + QChar(0x1f);
        return k;
    }
    const Table* m_table = nullptr;
    QList<int> m_own, m_main;
    QHash<QString, std::vector<int>> m_index;
};

// A band as it prints for one row: its elements where they land once the
// texts that grow have taken the room they need, in twips from the band's
// top (across, from the page's left edge), and its height then.
struct PlacedBand {
    struct Piece {
        DrawOp op;
        bool grows = false;        // a text whose lines may go to different pages
        bool pageNumber = false;   // a text made when the pages are counted
    };
    std::vector<Piece> pieces;
    int height = 0;
    // The tops of the first and the last line of its own texts (not of a
    // heading above them or of a band kept below them); -1 when it has none.
    int ownFirst = -1, ownLast = -1;
};

// How a band is measured: as a body band, whose texts that may grow take
// the room they need; as a header or footer, whose texts keep their boxes;
// or as the first line of a row repeated at the top of a page it runs
// onto: grown as it was printed, its cells that do not repeat left empty.
enum class Measure { Body, Fixed, Repeat };

// What each page a band's rows run onto starts with, below the page's
// headers: the band's heading and the first line of the rows kept together
// that are being placed.
struct Run {
    const std::vector<Band>* heading = nullptr;
    const Row* row = nullptr;
    const PlacedBand* line = nullptr;
};

// `below` stacked under `above`, placed as one band.
PlacedBand stacked(PlacedBand above, const PlacedBand& below)
{
    for (PlacedBand::Piece piece : below.pieces) {
        piece.op.rect.translate(0, above.height);
        piece.op.line.translate(0, above.height);
        piece.op.textTop += above.height;
        above.pieces.push_back(std::move(piece));
    }
    above.height += below.height;
    return above;
}

// A band with its heading above it and the band that keeps with it below
// it: a page holds at least one line of the band's own with either.
PlacedBand withCompany(const PlacedBand* heading, const PlacedBand& band, const PlacedBand* tail)
{
    PlacedBand whole = heading ? stacked(*heading, band) : band;
    const int shift = heading ? heading->height : 0;
    whole.ownFirst = band.ownFirst < 0 ? -1 : band.ownFirst + shift;
    whole.ownLast = band.ownLast < 0 ? -1 : band.ownLast + shift;
    if (tail) {
        const int ownFirst = whole.ownFirst, ownLast = whole.ownLast;
        whole = stacked(std::move(whole), *tail);
        whole.ownFirst = ownFirst;
        whole.ownLast = ownLast;
    }
    return whole;
}

// The room a band's part on a page after its first keeps above its lines.
constexpr int ContinuedLead = 60;

// Where a text's line starts, in whole twips; it ends where the next starts.
int lineTop(const DrawOp& op, int i) { return qFloor(op.textTop + i * op.lineHeight); }

// How many lines a text piece prints: a text that grows each of its lines,
// any other one as a whole.
int printedLines(const DrawOp& op, bool grows) { return grows ? int(op.text.count(u'\n')) + 1 : 1; }

class Layout {
public:
    explicit Layout(const LayoutInput& in) : m_in(in), m_t(*in.report), m_main(*in.main)
    {
        for (const auto& [name, spec] : m_t.fonts) {
            m_fontIndex[name] = int(m_doc.fonts.size());
            m_doc.fonts.push_back(spec);
        }
        for (const auto& [key, source] : m_t.linked) {
            const auto table = in.linked->find(key);
            if (table == in.linked->end())
                throw ReportError(ReportError::DataFailed,
                                  QStringLiteral("la fuente «%1» no se ha leído").arg(source.name));
            m_linked.emplace(key, LinkedRows(source, table->second, m_main));
        }
        checkColumns();
        m_doc.title = in.title;
        m_doc.landscape = m_t.landscape;
        m_doc.width = m_t.pageWidth;
        m_doc.height = m_t.pageHeight;
        for (const Band& b : m_t.pageFooter)
            m_footerHeight += b.height;
        m_bodyBottom = m_t.pageHeight - m_t.marginBottom - m_footerHeight;
    }

    Document run()
    {
        const std::vector<const Row*> rows = sortedRows();
        const int groups = int(m_t.groups.size());
        m_groupFirst.assign(size_t(groups), nullptr);

        startPage(rows.empty() ? nullptr : rows.front(), 0);
        const Row* previous = nullptr;
        for (const Row* row : rows) {
            int level = 0;
            if (previous) {
                level = groups;
                for (int g = 0; g < groups; ++g)
                    if (!sameGroup(g, *previous, *row)) {
                        level = g;
                        break;
                    }
                closeGroups(level, previous);
            }
            for (int g = level; g < groups; ++g) {
                const Group& group = m_t.groups[size_t(g)];
                if (group.pageBreak && m_bodyUsed)
                    startPage(row, g);
                m_groupFirst[size_t(g)] = row;
                m_openGroups = g;   // a header that runs onto a new page is not repeated above itself
                placeBands(group.header, row);
                m_openGroups = g + 1;
            }
            placeBands(m_t.detail, row);
            previous = row;
        }
        if (previous)
            closeGroups(0, previous);
        placeBands(m_t.reportFooter, previous);
        finishPage();
        numberPages();
        return std::move(m_doc);
    }

private:
    // Every column the template reads must be in the source it reads it from.
    void checkColumns() const
    {
        for (const Group& g : m_t.groups)
            for (const QString& key : g.keys)
                if (m_main.column(key) < 0)
                    unknownColumn(key, QStringLiteral("main"));
        if (m_in.sort && m_main.column(m_in.sort->field) < 0)
            unknownColumn(m_in.sort->field, QStringLiteral("main"));
        std::function<void(const std::vector<Band>&)> check = [&](const std::vector<Band>& bands) {
            for (const Band& b : bands) {
                check(b.heading);
                for (const QString& key : b.keepTogether)
                    if (m_linked.at(b.source.toLower()).table().column(key) < 0)
                        unknownColumn(key, b.source);
                for (const Element& e : b.elements) {
                    const QString source = !e.source.isEmpty() ? e.source : b.source;
                    const Table& table = source.isEmpty() ? m_main : m_linked.at(source.toLower()).table();
                    for (const QString& f : e.fields())
                        if (table.column(f) < 0)
                            unknownColumn(f, source.isEmpty() ? QStringLiteral("main") : source);
                }
            }
        };
        check(m_t.reportHeader);
        check(m_t.pageHeader);
        check(m_t.detail);
        check(m_t.pageFooter);
        check(m_t.reportFooter);
        for (const Group& g : m_t.groups) {
            check(g.header);
            check(g.footer);
        }
    }

    // The main rows in the order they print: by the group keys, then the
    // sort key asked for, then as the statement gave them.
    std::vector<const Row*> sortedRows() const
    {
        std::vector<const Row*> rows;
        rows.reserve(m_main.rows.size());
        for (const Row& r : m_main.rows)
            rows.push_back(&r);

        struct Key {
            int column;
            bool numeric;
            bool descending;
        };
        std::vector<Key> keys;
        for (const Group& g : m_t.groups)
            for (const QString& k : g.keys)
                keys.push_back({m_main.column(k), false, false});
        if (m_in.sort)
            keys.push_back({m_main.column(m_in.sort->field), m_in.sort->numeric, m_in.descending});
        if (keys.empty())
            return rows;

        QCollator collator{QLocale(QLocale::Spanish, QLocale::Spain)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        auto compare = [&](const QVariant& a, const QVariant& b, bool numeric) {
            if (a.isNull() || b.isNull())
                return int(b.isNull()) - int(a.isNull());   // Null first
            if (numeric || (isNumber(a) && isNumber(b))) {
                const double x = a.toDouble(), y = b.toDouble();
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            return collator.compare(a.toString(), b.toString());
        };
        std::stable_sort(rows.begin(), rows.end(), [&](const Row* a, const Row* b) {
            for (const Key& k : keys) {
                int c = compare((*a)[k.column], (*b)[k.column], k.numeric);
                if (k.descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        return rows;
    }

    bool sameGroup(int g, const Row& a, const Row& b) const
    {
        for (const QString& k : m_t.groups[size_t(g)].keys) {
            const int c = m_main.column(k);
            if (matchKey(a[c]) != matchKey(b[c]))
                return false;
        }
        return true;
    }

    void closeGroups(int level, const Row* last)
    {
        for (int g = int(m_t.groups.size()) - 1; g >= level; --g) {
            m_openGroups = g + 1;
            placeBands(m_t.groups[size_t(g)].footer, last);
            m_openGroups = g;
        }
    }

    // Ends the page there is and starts a new one, with the report header on
    // the first, the page header, the headers of the groups below
    // `repeatUpTo` that repeat on every page they run onto, and the heading
    // and first line of the rows that run onto it.
    void startPage(const Row* row, int repeatUpTo)
    {
        if (!m_doc.pages.empty())
            finishPage();
        m_doc.pages.emplace_back();
        m_y = m_t.marginTop;
        if (m_doc.pages.size() == 1)
            for (const Band& b : m_t.reportHeader)
                emitFixed(b, row, nullptr, nullptr);
        for (const Band& b : m_t.pageHeader)
            emitFixed(b, row, nullptr, nullptr);
        m_lastRow = row;
        m_bodyUsed = false;
        for (int g = 0; g < repeatUpTo; ++g) {
            const Group& group = m_t.groups[size_t(g)];
            if (group.repeatHeader)
                for (const Band& b : group.header)
                    emitFixed(b, m_groupFirst[size_t(g)], nullptr, nullptr);
        }
        if (m_run.heading)
            for (const Band& b : *m_run.heading)
                emitFixed(b, m_run.row, nullptr, nullptr);
        if (m_run.line) {
            emitSlice(*m_run.line, 0, m_run.line->height, 0);
            m_y += m_run.line->height;
        }
    }

    // The room a new page leaves below its headers (and the heading and
    // first line of the rows being placed), as startPage lays them out.
    int freshRoom() const
    {
        int top = m_t.marginTop;
        for (const Band& b : m_t.pageHeader)
            top += b.height;
        for (int g = 0; g < m_openGroups; ++g)
            if (m_t.groups[size_t(g)].repeatHeader)
                for (const Band& b : m_t.groups[size_t(g)].header)
                    top += b.height;
        if (m_run.heading)
            for (const Band& b : *m_run.heading)
                top += b.height;
        if (m_run.line)
            top += m_run.line->height;
        return m_bodyBottom - top;
    }

    void finishPage()
    {
        int y = m_t.pageHeight - m_t.marginBottom - m_footerHeight;
        for (const Band& b : m_t.pageFooter) {
            const int saved = m_y;
            m_y = y;
            emitFixed(b, m_lastRow, nullptr, nullptr);
            m_y = saved;
            y += b.height;
        }
    }

    void placeBands(const std::vector<Band>& bands, const Row* row)
    {
        for (size_t k = 0; k < bands.size(); ++k) {
            const Band* tail = k + 1 < bands.size() && bands[k + 1].keepWithPrevious ? &bands[k + 1] : nullptr;
            placeBand(bands[k], row, tail);
            k += tail ? 1 : 0;
        }
    }

    // A band (the rows of its source) with its heading above it, and with
    // `tail`, the band that keeps with it, below its last line.
    void placeBand(const Band& b, const Row* row, const Band* tail)
    {
        std::optional<PlacedBand> heading, end;
        if (!b.heading.empty()) {
            heading.emplace();
            for (const Band& h : b.heading)
                heading = stacked(std::move(*heading), measure(h, row, nullptr, nullptr, Measure::Fixed));
        }
        if (tail)
            end = measure(*tail, row, nullptr, nullptr, Measure::Body);
        const Run run{heading ? &b.heading : nullptr, row, nullptr};
        const auto company = [&](const PlacedBand& band, bool first, bool last) {
            return withCompany(first && heading ? &*heading : nullptr, band, last && end ? &*end : nullptr);
        };
        if (b.source.isEmpty()) {
            place(company(measure(b, row, nullptr, nullptr, Measure::Body), true, true), row, &run);
            m_run = {};
            return;
        }
        const LinkedRows& linked = m_linked.at(b.source.toLower());
        const std::vector<const Row*> rows = linked.of(row);
        if (rows.empty()) {
            // A heading over no rows, and what keeps with them, print as they are.
            if (heading)
                place(withCompany(nullptr, *heading, nullptr), row);
            if (end)
                place(*end, row);
            return;
        }
        for (size_t i = 0; i < rows.size();) {
            size_t next = i + 1;
            while (next < rows.size() && sameBlock(b, linked.table(), *rows[i], *rows[next]))
                ++next;
            placeBlock(b, row, rows, i, next, linked.table(), run, [&](const PlacedBand& line, size_t at) {
                return company(line, at == 0, at + 1 == rows.size());
            });
            i = next;
        }
        m_run = {};
    }

    // Rows of a band's source that follow one another with the same values
    // of its keepTogether columns are kept together; without such columns,
    // each row stands alone.
    static bool sameBlock(const Band& b, const Table& table, const Row& first, const Row& other)
    {
        if (b.keepTogether.isEmpty())
            return false;
        for (const QString& key : b.keepTogether) {
            const int c = table.column(key);
            if (matchKey(first[c]) != matchKey(other[c]))
                return false;
        }
        return true;
    }

    // The lines [begin, end) of a band's source kept together (a line that
    // stands alone is a block of its own), each with what `company` puts
    // round it: measured first, on the next page when this one cannot hold
    // them and an empty one can; otherwise they run on from here, and each
    // page they run onto, also within their first line, starts with `run`
    // and their first line again.
    template <typename Company>
    void placeBlock(const Band& b, const Row* row, const std::vector<const Row*>& rows, size_t begin, size_t end,
                    const Table& table, Run run, const Company& company)
    {
        std::vector<PlacedBand> lines;
        int total = 0;
        for (size_t i = begin; i < end; ++i) {
            lines.push_back(company(measure(b, row, rows[i], &table, Measure::Body), i));
            total += lines.back().height;
        }
        if (end - begin > 1 && m_y + total > m_bodyBottom && m_bodyUsed && total <= freshRoom())
            startPage(row, m_openGroups);
        const PlacedBand first = measure(b, row, rows[begin], &table, Measure::Repeat);
        const Run heading = run;
        run.line = &first;
        for (const PlacedBand& line : lines) {
            place(line, row, &run);
            m_run = run;
        }
        m_run = heading;   // the next block's first line is its own
    }

    // A body band: on this page when it fits, on the next when it does not
    // and an empty page can hold it; one taller than that runs on over as
    // many pages as it needs, parted between lines of its texts so that
    // each page it stands on holds at least one line of its own text
    // (cutAt): it starts on the next page when this one cannot hold one.
    // Once it has started, the pages it runs onto start with `then`.
    void place(const PlacedBand& band, const Row* row, const Run* then = nullptr)
    {
        if (m_y + band.height > m_bodyBottom && m_bodyUsed && band.height <= freshRoom())
            startPage(row, m_openGroups);
        for (int from = 0;;) {
            // A part after the first starts a little below its frames' top,
            // so that its first line does not touch the rule above it.
            const int lead = from > 0 ? ContinuedLead : 0;
            const int room = m_bodyBottom - m_y - lead;
            if (band.height - from <= room) {
                emitSlice(band, from, band.height, lead);
                m_y += lead + band.height - from;
                break;
            }
            int cut = cutAt(band, from, room);
            if (cut <= from) {
                if (m_bodyUsed) {
                    startPage(row, m_openGroups);
                    continue;
                }
                if (room <= 0) {
                    // The page's headers leave it no room at all.
                    emitSlice(band, from, band.height, lead);
                    m_y += lead + band.height - from;
                    break;
                }
                // Not even one line of its own fits an empty page: it is
                // parted where the page ends.
                cut = cutBetweenLines(band, from, from + room);
                if (cut <= from)
                    cut = from + room;
            }
            emitSlice(band, from, cut, lead);
            m_lastRow = row;
            if (then)
                m_run = *then;
            startPage(row, m_openGroups);
            from = cut;
        }
        m_bodyUsed = true;
        m_lastRow = row;
    }

    // Where the part of a band from `from` ends on a page that has `room`
    // twips left: between lines of its texts, after at least one line of its
    // own and no later than the top of its last one, so that every page it
    // stands on holds a line of its own text (a heading above it and a band
    // kept below it go with one). `from` when there is no such place.
    static int cutAt(const PlacedBand& band, int from, int room)
    {
        if (band.ownFirst < 0)
            return from;
        const int cut = cutBetweenLines(band, from, qMin(from + room, band.ownLast));
        const int low = qMax(from, band.ownFirst);
        for (const PlacedBand::Piece& piece : band.pieces) {
            const DrawOp& op = piece.op;
            if (op.kind != DrawOp::Kind::Text || op.text.isEmpty() || piece.pageNumber)
                continue;
            for (int i = 0; i < printedLines(op, piece.grows); ++i)
                if (lineTop(op, i) >= low && lineTop(op, i) < cut)
                    return cut;
        }
        return from;
    }

    // Where a band that runs on from `from` ends on a page whose room ends
    // at `limit`: no line of text is cut through, and a text that does not
    // grow stays whole. `from` when nothing fits.
    static int cutBetweenLines(const PlacedBand& band, int from, int limit)
    {
        int cut = limit;
        for (bool moved = true; moved && cut > from;) {
            moved = false;
            for (const PlacedBand::Piece& piece : band.pieces) {
                const DrawOp& op = piece.op;
                if (op.kind != DrawOp::Kind::Text || op.text.isEmpty())
                    continue;
                const int count = int(op.text.count(u'\n')) + 1;
                for (int i = 0; i < (piece.grows ? count : 1); ++i) {
                    const int top = lineTop(op, i);
                    const int bottom = lineTop(op, piece.grows ? i + 1 : count);
                    if (top >= from && top < cut && cut < bottom) {
                        cut = top;
                        moved = true;
                    }
                }
            }
        }
        return qMax(cut, from);
    }

    // The part [from, to) of a placed band, `lead` twips below the page's
    // current height; the part up to the band's foot takes whatever reaches
    // below `from`. Frames and lines that come from the part before start
    // at the current height.
    void emitSlice(const PlacedBand& band, int from, int to, int lead)
    {
        const int dy = m_y + lead - from;
        const int end = to >= band.height ? INT_MAX : to;
        const auto within = [&](int y) { return y >= from && y < end; };
        // The part of a frame in this one, in the page's twips; empty when it
        // lies outside.
        const auto clip = [&](const QRect& r) {
            const int top = qMax(r.top(), from), bottom = qMin(r.top() + r.height(), end);
            const int up = r.top() < from && bottom > top ? lead : 0;
            return QRect(r.left(), top + dy - up, r.width(), bottom - top + up);
        };
        std::vector<DrawOp>& ops = m_doc.pages.back().ops;
        for (const PlacedBand::Piece& piece : band.pieces) {
            DrawOp op = piece.op;
            if (from == 0 && end == INT_MAX) {
                // The whole band, as most are: everything moves down together.
                if (op.kind == DrawOp::Kind::Text && op.text.isEmpty() && op.width <= 0)
                    continue;
                op.rect.translate(0, dy);
                op.line.translate(0, dy);
                op.textTop += dy;
                if (piece.pageNumber)
                    m_pageNumbers.push_back({int(m_doc.pages.size()) - 1, int(ops.size()), piece.op.text});
                ops.push_back(op);
                continue;
            }
            switch (op.kind) {
            case DrawOp::Kind::Text: {
                // A growing text prints the lines that start in this part,
                // any other text prints whole in the part where it starts.
                QStringList lines;
                int first = -1;
                const QStringList all = op.text.isEmpty() ? QStringList() : op.text.split(u'\n');
                for (int i = 0; i < int(all.size()); ++i)
                    if (within(lineTop(op, piece.grows ? i : 0))) {
                        first = first < 0 ? i : first;
                        lines << all[i];
                    }
                op.rect = clip(op.rect);
                if (piece.pageNumber ? !within(piece.op.rect.top())
                                     : lines.isEmpty() && (op.width <= 0 || op.rect.height() <= 0))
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
                const int a = qMax(qMin(l.y1(), l.y2()), from), b = qMin(qMax(l.y1(), l.y2()), end);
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

    // A band that keeps its height: headers, footers and lines repeated at
    // the top of a page.
    void emitFixed(const Band& b, const Row* row, const Row* own, const Table* ownTable)
    {
        const PlacedBand band = measure(b, row, own, ownTable, Measure::Fixed);
        emitSlice(band, 0, band.height, 0);
        m_y += band.height;
    }

    QVariant valueOf(const Element& e, const QString& field, const Row* row, const Row* own, const Table* ownTable) const
    {
        if (!e.source.isEmpty()) {
            const LinkedRows& linked = m_linked.at(e.source.toLower());
            const std::vector<const Row*> rows = linked.of(row);
            return rows.empty() ? QVariant() : (*rows.front())[linked.table().column(field)];
        }
        if (own)
            return (*own)[ownTable->column(field)];
        return row ? (*row)[m_main.column(field)] : QVariant();
    }

    // A text fitted to its box by the one rule (Fonts.h). Reports print the
    // same grades and names in the same columns again and again: each is
    // fitted once. The fits stay where they are as more are added, so a
    // band holds on to those of its texts while it is measured.
    struct FitKey {
        int font;
        int width;
        int height;   // 0: a box that grows
        QString text;
        bool operator==(const FitKey&) const = default;
    };
    struct FitKeyHash {
        size_t operator()(const FitKey& k) const { return qHashMulti(0, k.font, k.width, k.height, k.text); }
    };
    // A fit as it is kept: its lines are joined once, as a DrawOp holds
    // them, and copied into every op that prints it.
    struct Fit : FittedText {
        QString text;
    };
    const Fit& fitted(const FitKey& key)
    {
        auto it = m_fits.find(key);
        if (it == m_fits.end()) {
            FittedText fit = fitText(key.text, m_doc.fonts[size_t(key.font)], key.width, key.height);
            QString text = fit.lines.join(u'\n');
            it = m_fits.emplace(key, Fit{std::move(fit), std::move(text)}).first;
        }
        return it->second;
    }

    // Prints a fitted text in the op, its lines centred in the height from top.
    static void setFitted(DrawOp& op, const Fit& fit, int top, int height)
    {
        op.text = fit.text;
        op.rightToLeft = fit.rightToLeft;
        op.shrink = fit.shrink;
        op.lineHeight = fit.lineHeight;
        op.textTop = top + (height - fit.height()) / 2;
    }

    // The band as it prints for a row. A text that may grow (unless the band
    // is measured as fixed) takes the height its lines need; every point of
    // the band below the foot of such a text moves down by its growth (after the move of
    // its own top), so the elements below it move down, and boxes, lines and
    // frames that reach below it stretch. Every other text keeps its place
    // and height; its lines are centred in that height.
    PlacedBand measure(const Band& b, const Row* row, const Row* own, const Table* ownTable, Measure mode)
    {
        struct Cell {
            const Element* e;
            QRect box;
            QString text;
            const Fit* fit = nullptr;
            int font = 0;   // index into the document's fonts
            int height = 0;
        };
        std::vector<Cell> cells;
        const int ox = m_t.marginLeft;
        for (const Element& e : b.elements) {
            const QRect box(ox + e.x, e.y, e.w, e.h);
            switch (e.type) {
            case Element::Type::Field:
                cells.push_back({&e, box, displayText(valueOf(e, e.field, row, own, ownTable))});
                break;
            case Element::Type::Columns: {
                const QStringList fields = e.fields();
                for (qsizetype i = 0; i < fields.size(); ++i)
                    cells.push_back({&e, box.translated(int(i) * e.step, 0),
                                     displayText(valueOf(e, fields[i], row, own, ownTable))});
                break;
            }
            case Element::Type::Text:
            case Element::Type::PageNumber:
                cells.push_back({&e, box, e.text});
                break;
            case Element::Type::Parameter: {
                const auto it = m_in.parameters.find(e.parameter.toLower());
                cells.push_back({&e, box, it == m_in.parameters.end() ? QString() : it->second});
                break;
            }
            case Element::Type::Line:
            case Element::Type::Box:
                break;
            }
            if (mode == Measure::Repeat && !e.repeat)
                for (size_t i = cells.size(); i > 0 && cells[i - 1].e == &e; --i)
                    cells[i - 1].text.clear();
        }

        // How far down each point of the band moves: steps at the feet of
        // the texts that grow, sorted by foot.
        struct Step {
            int foot;
            int shift;
        };
        std::vector<Step> steps;
        auto shift = [&](int y) {
            int d = 0;
            for (const Step& s : steps)
                if (s.foot <= y)
                    d = qMax(d, s.shift);
            return d;
        };
        std::vector<const Cell*> growing;
        for (Cell& c : cells) {
            c.height = c.box.height();
            c.font = m_fontIndex.at(c.e->font);
            if (c.e->type == Element::Type::PageNumber)
                continue;
            const bool grows = c.e->grow && mode != Measure::Fixed;
            c.fit = &fitted({c.font, c.box.width() - 2 * TextPadding, grows ? 0 : c.box.height(), c.text});
            if (grows && c.fit->height() > c.box.height()) {
                c.height = qCeil(c.fit->height());
                growing.push_back(&c);
            }
        }
        std::sort(growing.begin(), growing.end(), [](const Cell* a, const Cell* b) {
            return a->box.top() + a->box.height() < b->box.top() + b->box.height();
        });
        for (const Cell* c : growing)
            steps.push_back({c->box.top() + c->box.height(), shift(c->box.top()) + c->height - c->box.height()});

        PlacedBand placed;
        placed.height = b.height + shift(b.height);
        size_t next = 0;
        for (const Element& e : b.elements) {
            if (e.type == Element::Type::Line) {
                PlacedBand::Piece piece;
                piece.op.kind = DrawOp::Kind::Line;
                piece.op.line = QLine(ox + e.x, e.y + shift(e.y), ox + e.x2, e.y2 + shift(e.y2));
                piece.op.width = e.border;
                placed.pieces.push_back(piece);
                continue;
            }
            if (e.type == Element::Type::Box) {
                PlacedBand::Piece piece;
                piece.op.kind = DrawOp::Kind::Box;
                const int top = e.y + shift(e.y), bottom = e.y + e.h + shift(e.y + e.h);
                piece.op.rect = QRect(ox + e.x, top, e.w, bottom - top);
                piece.op.width = e.border;
                placed.pieces.push_back(piece);
                continue;
            }
            for (; next < cells.size() && cells[next].e == &e; ++next) {
                const Cell& c = cells[next];
                PlacedBand::Piece piece;
                DrawOp& op = piece.op;
                op.kind = DrawOp::Kind::Text;
                const int top = c.box.top() + shift(c.box.top());
                const int bottom = qMax(top + c.height, c.box.top() + c.box.height() + shift(c.box.top() + c.box.height()));
                op.rect = QRect(c.box.left(), top, c.box.width(), bottom - top);
                op.font = c.font;
                op.align = e.align;
                op.width = e.border;
                if (c.fit) {
                    setFitted(op, *c.fit, top, c.height);
                    piece.grows = c.height > c.box.height();
                } else {
                    op.text = c.text;   // the page number's format
                    piece.pageNumber = true;
                }
                if (!piece.pageNumber && !op.text.isEmpty()) {
                    const int first = lineTop(op, 0), last = lineTop(op, printedLines(op, piece.grows) - 1);
                    placed.ownFirst = placed.ownFirst < 0 ? first : qMin(placed.ownFirst, first);
                    placed.ownLast = qMax(placed.ownLast, last);
                }
                placed.pieces.push_back(piece);
            }
        }
        return placed;
    }

    // The page numbers, once the pages are counted, fitted to their boxes.
    void numberPages()
    {
        for (const PageNumber& n : m_pageNumbers) {
            DrawOp& op = m_doc.pages[size_t(n.page)].ops[size_t(n.op)];
            QString text = n.format;
            text.replace(QStringLiteral("{page}"), QString::number(n.page + 1));
            text.replace(QStringLiteral("{pages}"), QString::number(m_doc.pages.size()));
            setFitted(op, fitted({op.font, op.rect.width() - 2 * TextPadding, op.rect.height(), text}), op.rect.top(),
                      op.rect.height());
        }
    }

    struct PageNumber {
        int page;
        int op;
        QString format;
    };
    const LayoutInput& m_in;
    const Template& m_t;
    const Table& m_main;
    std::map<QString, LinkedRows> m_linked;
    std::map<QString, int> m_fontIndex;
    std::unordered_map<FitKey, Fit, FitKeyHash> m_fits;
    Document m_doc;
    std::vector<PageNumber> m_pageNumbers;
    Run m_run;
    int m_y = 0;
    int m_footerHeight = 0;
    int m_bodyBottom = 0;
    bool m_bodyUsed = false;
    int m_openGroups = 0;
    const Row* m_lastRow = nullptr;
    std::vector<const Row*> m_groupFirst;
};

} // namespace

Document layOut(const LayoutInput& input)
{
    return Layout(input).run();
}

} // namespace plat::report
