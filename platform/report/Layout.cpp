#include "report/Layout.h"
#include "report/BandMeasure.h"
#include "report/Pager.h"
#include "report/ReportError.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <memory>

namespace plat::report {

namespace {

// Goes through the report's rows in order, group by group, and hands the
// pager each band as it prints for them, with what it keeps company with
// and what a page it runs onto starts with.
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
    }

    Document run()
    {
        BandMeasure measure(m_t, m_main, m_linked, m_in.parameters, m_doc.fonts, m_fontIndex);
        Pager pager(m_doc, m_t, measure);
        m_measure = &measure;
        m_pager = &pager;

        const std::vector<const Row*> rows = sortedRows();
        const int groups = int(m_t.groups.size());
        m_groupFirst.assign(size_t(groups), nullptr);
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
            // A group that starts a page of its own starts it above the
            // headers of the groups that open with it; the first groups
            // start on the first page, under the report's header.
            const bool pageBreak = std::any_of(m_t.groups.begin() + level, m_t.groups.end(),
                                               [](const Group& group) { return group.pageBreak; });
            if (pageBreak && previous) {
                flush();
                m_newPage = true;
            }
            for (int g = level; g < groups; ++g) {
                const Group& group = m_t.groups[size_t(g)];
                m_groupFirst[size_t(g)] = row;
                // A header that runs onto a new page is not repeated above itself.
                addBands(group.header, row, Item::Kind::Leader, g);
            }
            addBands(m_t.detail, row, Item::Kind::Body, groups);
            previous = row;
        }
        if (previous)
            closeGroups(0, previous);
        addBands(m_t.reportFooter, previous, Item::Kind::Trailer, 0);
        flush();
        pager.finish();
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
        for (int g = int(m_t.groups.size()) - 1; g >= level; --g)
            addBands(m_t.groups[size_t(g)].footer, last, Item::Kind::Trailer, g + 1);
    }

    // The headers of the first `open` groups that print again on every page
    // they run onto, with their groups' first rows.
    std::shared_ptr<const std::vector<std::pair<const Band*, const Row*>>> repeatedHeaders(int open)
    {
        auto headers = std::make_shared<std::vector<std::pair<const Band*, const Row*>>>();
        for (int g = 0; g < open; ++g) {
            const Group& group = m_t.groups[size_t(g)];
            if (group.repeatHeader)
                for (const Band& b : group.header)
                    headers->emplace_back(&b, m_groupFirst[size_t(g)]);
        }
        if (m_headers && *m_headers == *headers)
            return m_headers;
        return m_headers = std::move(headers);
    }

    // The bands of a list for a main row, under the headers of the first
    // `open` groups. A header's bands are leaders; of a footer, the first
    // band keeps with the group's last line and the others are body bands;
    // a band kept with the previous one is a trailer wherever it is.
    void addBands(const std::vector<Band>& bands, const Row* row, Item::Kind kind, int open)
    {
        if (bands.empty())
            return;
        const auto headers = repeatedHeaders(open);
        for (size_t k = 0; k < bands.size(); ++k) {
            const Band& b = bands[k];
            Item::Kind own = kind;
            if (kind == Item::Kind::Trailer && k > 0)
                own = Item::Kind::Body;
            if (b.keepWithPrevious)
                own = Item::Kind::Trailer;
            addBand(b, row, own, headers);
        }
    }

    // A band with its heading above it: the band, or each row of its
    // source, with the rows kept together with it.
    void addBand(const Band& b, const Row* row, Item::Kind kind,
                 const std::shared_ptr<const std::vector<std::pair<const Band*, const Row*>>>& headers)
    {
        const auto add = [&](PlacedBand band, Item::Kind k) {
            Item item;
            item.band = std::move(band);
            item.kind = k;
            item.row = row;
            item.newPage = std::exchange(m_newPage, false);
            item.headers = headers;
            m_items.push_back(std::move(item));
            return &m_items.back();
        };
        for (const Band& h : b.heading)
            add(m_measure->measure(h, row, nullptr, nullptr, Measure::Fixed), Item::Kind::Leader);
        const std::vector<Band>* heading = b.heading.empty() ? nullptr : &b.heading;
        if (b.source.isEmpty()) {
            add(m_measure->measure(b, row, nullptr, nullptr, Measure::Body), kind)->heading = heading;
            return;
        }
        const LinkedRows& linked = m_linked.at(b.source.toLower());
        const Table& table = linked.table();
        const std::vector<const Row*> rows = linked.of(row);
        size_t first = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i == 0 || !sameBlock(b, table, *rows[first], *rows[i])) {
                first = i;
                ++m_blocks;
            }
            Item* item = add(m_measure->measure(b, row, rows[i], &table, Measure::Body), kind);
            item->heading = heading;
            item->first = Repeat{&b, row, rows[first], &table};
            if (i != first)
                item->own = Repeat{&b, row, rows[i], &table};
            item->block = m_blocks;
        }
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

    // Hands the pager the bands so far: a page ends after them anyway.
    void flush()
    {
        if (m_items.empty())
            return;
        m_pager->place(m_items);
        m_items.clear();
    }

    const LayoutInput& m_in;
    const Template& m_t;
    const Table& m_main;
    std::map<QString, LinkedRows> m_linked;
    std::map<QString, int> m_fontIndex;
    Document m_doc;
    BandMeasure* m_measure = nullptr;
    Pager* m_pager = nullptr;
    std::vector<Item> m_items;
    std::vector<const Row*> m_groupFirst;
    std::shared_ptr<const std::vector<std::pair<const Band*, const Row*>>> m_headers;
    bool m_newPage = false;
    int m_blocks = 0;
};

} // namespace

Document layOut(const LayoutInput& input)
{
    return Layout(input).run();
}

} // namespace plat::report
