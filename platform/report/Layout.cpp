#include "report/Layout.h"
#include "report/Fonts.h"
#include "report/ReportError.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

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

class Layout {
public:
    explicit Layout(const LayoutInput& in) : m_in(in), m_t(*in.report), m_main(*in.main)
    {
        for (const auto& [name, spec] : m_t.fonts) {
            m_fontIndex[name] = int(m_doc.fonts.size());
            m_doc.fonts.push_back(spec);
            m_metrics.emplace_back(makeFont(spec));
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
        auto check = [&](const std::vector<Band>& bands) {
            for (const Band& b : bands)
                for (const Element& e : b.elements) {
                    const QString source = !e.source.isEmpty() ? e.source : b.source;
                    const Table& table = source.isEmpty() ? m_main : m_linked.at(source.toLower()).table();
                    for (const QString& f : e.fields())
                        if (table.column(f) < 0)
                            unknownColumn(f, source.isEmpty() ? QStringLiteral("main") : source);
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
    // the first, the page header, and the headers of the groups below
    // `repeatUpTo` that repeat on every page they run onto.
    void startPage(const Row* row, int repeatUpTo)
    {
        if (!m_doc.pages.empty())
            finishPage();
        m_doc.pages.emplace_back();
        m_y = m_t.marginTop;
        if (m_doc.pages.size() == 1)
            for (const Band& b : m_t.reportHeader)
                emitBand(b, row, nullptr, nullptr);
        for (const Band& b : m_t.pageHeader)
            emitBand(b, row, nullptr, nullptr);
        m_lastRow = row;
        m_bodyUsed = false;
        for (int g = 0; g < repeatUpTo; ++g) {
            const Group& group = m_t.groups[size_t(g)];
            if (group.repeatHeader)
                for (const Band& b : group.header)
                    emitBand(b, m_groupFirst[size_t(g)], nullptr, nullptr);
        }
    }

    void finishPage()
    {
        int y = m_t.pageHeight - m_t.marginBottom - m_footerHeight;
        for (const Band& b : m_t.pageFooter) {
            const int saved = m_y;
            m_y = y;
            emitBand(b, m_lastRow, nullptr, nullptr);
            m_y = saved;
            y += b.height;
        }
    }

    void placeBands(const std::vector<Band>& bands, const Row* row)
    {
        for (const Band& b : bands) {
            if (b.source.isEmpty()) {
                placeBand(b, row, nullptr, nullptr);
                continue;
            }
            const LinkedRows& linked = m_linked.at(b.source.toLower());
            for (const Row* own : linked.of(row))
                placeBand(b, row, own, &linked.table());
        }
    }

    void placeBand(const Band& b, const Row* row, const Row* own, const Table* ownTable)
    {
        // A band that does not fit goes to the next page, unless it would
        // not fit there either.
        if (m_y + b.height > m_bodyBottom && m_bodyUsed)
            startPage(row, m_openGroups);
        emitBand(b, row, own, ownTable);
        m_bodyUsed = true;
        m_lastRow = row;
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

    // A text as printed: cut to its box unless it wraps, after shrinking
    // when it may (one that also wraps breaks into lines only when it does
    // not fit on one line at the smallest size); a page number is kept as
    // its format, filled in when the page count is known. Most texts fit as
    // they are, which the font's own metrics tell at once.
    void addText(const Element& e, const QRect& rect, const QString& text,
                 DrawOp::Kind kind = DrawOp::Kind::Text)
    {
        DrawOp op;
        op.kind = kind;
        op.rect = rect;
        op.font = m_fontIndex.at(e.font);
        op.align = e.align;
        op.wrap = e.wrap;
        op.width = e.border;
        if (kind == DrawOp::Kind::PageNumber || (e.wrap && !e.shrink)) {
            op.text = text;
        } else {
            const int width = rect.width() - 2 * TextPadding;
            const Fit& fit = fitted({op.font, width, e.wrap ? rect.height() : 0, e.shrink, e.wrap, text});
            op.shrink = fit.shrink;
            op.text = fit.text;
        }
        m_doc.pages.back().ops.push_back(op);
    }

    // A text fitted to its box as addText says. Measuring a text costs more
    // than placing it, and reports print the same grades and names in the
    // same columns again and again: each is measured once.
    struct FitKey {
        int font;
        int width;
        int height;   // of a box whose text may wrap; 0 otherwise
        bool shrink;
        bool wrap;
        QString text;
        bool operator==(const FitKey&) const = default;
        friend size_t qHash(const FitKey& k, size_t seed)
        {
            return qHashMulti(seed, k.font, k.width, k.height, k.shrink, k.wrap, k.text);
        }
    };
    struct Fit {
        qreal shrink = 1.0;
        QString text;
    };
    const Fit& fitted(const FitKey& key)
    {
        auto it = m_fits.constFind(key);
        if (it != m_fits.constEnd())
            return *it;
        Fit fit;
        const FontSpec& spec = m_doc.fonts[size_t(key.font)];
        const QFontMetricsF& metrics = m_metrics[size_t(key.font)];
        if (metrics.horizontalAdvance(key.text) <= key.width) {
            fit.text = key.text;
        } else if (key.wrap) {
            const FittedText wrapped = wrapToFit(key.text, spec, key.width, key.height);
            fit.text = wrapped.text;
            fit.shrink = wrapped.shrink;
        } else if (key.shrink) {
            fit.shrink = shrinkToFit(key.text, spec, key.width);
            fit.text = fitText(key.text, QFontMetricsF(makeFont(spec, fit.shrink)), key.width);
        } else {
            fit.text = fitText(key.text, metrics, key.width);
        }
        return *m_fits.insert(key, fit);
    }

    void addShape(DrawOp::Kind kind, const QRect& rect, const QLine& line, int width)
    {
        DrawOp op;
        op.kind = kind;
        op.rect = rect;
        op.line = line;
        op.width = width;
        m_doc.pages.back().ops.push_back(op);
    }

    void emitBand(const Band& b, const Row* row, const Row* own, const Table* ownTable)
    {
        const int ox = m_t.marginLeft;
        const int oy = m_y;
        for (const Element& e : b.elements) {
            const QRect box(ox + e.x, oy + e.y, e.w, e.h);
            switch (e.type) {
            case Element::Type::Field:
                addText(e, box, displayText(valueOf(e, e.field, row, own, ownTable)));
                break;
            case Element::Type::Columns: {
                const QStringList fields = e.fields();
                for (qsizetype i = 0; i < fields.size(); ++i)
                    addText(e, box.translated(int(i) * e.step, 0),
                            displayText(valueOf(e, fields[i], row, own, ownTable)));
                break;
            }
            case Element::Type::Text:
                addText(e, box, e.text);
                break;
            case Element::Type::Parameter: {
                const auto it = m_in.parameters.find(e.parameter.toLower());
                addText(e, box, it == m_in.parameters.end() ? QString() : it->second);
                break;
            }
            case Element::Type::PageNumber:
                addText(e, box, e.text, DrawOp::Kind::PageNumber);
                break;
            case Element::Type::Line:
                addShape(DrawOp::Kind::Line, {}, QLine(ox + e.x, oy + e.y, ox + e.x2, oy + e.y2), e.border);
                break;
            case Element::Type::Box:
                addShape(DrawOp::Kind::Box, box, {}, e.border);
                break;
            }
        }
        m_y += b.height;
    }

    const LayoutInput& m_in;
    const Template& m_t;
    const Table& m_main;
    std::map<QString, LinkedRows> m_linked;
    std::map<QString, int> m_fontIndex;
    std::vector<QFontMetricsF> m_metrics;   // by font index
    QHash<FitKey, Fit> m_fits;
    Document m_doc;
    int m_y = 0;
    int m_footerHeight = 0;
    int m_bodyBottom = 0;
    bool m_bodyUsed = false;
    int m_openGroups = 0;
    const Row* m_lastRow = nullptr;
    std::vector<const Row*> m_groupFirst;
};

} // namespace

QString Document::pageNumberText(const DrawOp& op, int pageIndex) const
{
    QString text = op.text;
    text.replace(QStringLiteral("{page}"), QString::number(pageIndex + 1));
    text.replace(QStringLiteral("{pages}"), QString::number(pages.size()));
    return text;
}

Document layOut(const LayoutInput& input)
{
    return Layout(input).run();
}

} // namespace plat::report
