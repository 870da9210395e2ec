// Layouts and rows made at random from a seed, laid out, and every page
// checked against the rules of the printed page: nothing below the body or
// off the sheet; every word of the body once and in order; no page of
// headings, footers, signatures or repeated lines only; totals with a line
// of what they close and together; a row that runs onto a page named there
// by its identifying line (and its block's first line) under its heading.
//
// Every text is made of words that say what they are: a letter (X a text
// that goes on and is printed once, I an identifying cell, G a short cell,
// H a heading or header, T a trailer: a footer, a signature, a total), the
// number of the band as it prints (in the order the report prints them),
// the cell and the word's number in its text: "X000121" "0003".

#include "ReportTestSupport.h"

#include "report/Layout.h"
#include "report/Template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <unordered_set>

namespace plat::report::test {
namespace {

// What a printed band is, as the checks need it.
struct Unit {
    enum Kind { Leader, Body, Trailer } kind = Body;
    int main = 0;             // the main row it prints for
    int blockFirst = -1;      // a row of a band with a source: its block's first row
    int heading = -1;         // under a heading: the heading's band
    int closesFrom = -1;      // a group's footer: the main rows it closes
    int closesTo = -1;
    int totals = -1;          // the rows of one band of totals share it
};

// A report made from a seed: its template, its rows, and what each of its
// bands is.
struct Generated {
    Template report;
    Table main;
    std::map<QString, Table> linked;
    std::vector<Unit> units;
    std::set<int> ownPage;    // main rows that start a page of their own
    int bodyBottom = 0;
    int footerOps = 0;        // the page footer's ops, the last of each page
    QString json;             // the template, to look at when a seed fails
};

class Generator {
public:
    explicit Generator(unsigned seed) : m_rnd(seed) {}

    Generated make()
    {
        Generated g;
        makeTemplate(g);
        makeRows(g);
        return g;
    }

private:
    int pick(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rnd); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rnd); }

    static QString word(char kind, int unit, int cell, int i)
    {
        return QStringLiteral("%1%2%3%4").arg(QLatin1Char(kind)).arg(unit, 5, 10, QLatin1Char('0')).arg(cell)
            .arg(i, 4, 10, QLatin1Char('0'));
    }
    // `count` words, now and then broken into paragraphs, and, with blanks,
    // among runs of empty lines.
    QString words(char kind, int unit, int cell, int count, bool blanks = false)
    {
        QString text;
        if (blanks && chance(0.5))
            text += QString(pick(20, 250), u'\n');
        for (int i = 1; i <= count; ++i) {
            if (i > 1)
                text += chance(0.04) ? QStringLiteral("\n") : chance(0.01) ? QStringLiteral("\n\n\n") : QStringLiteral(" ");
            if (blanks && i > 1 && chance(0.01))
                text += QString(pick(20, 250), u'\n');
            text += word(kind, unit, cell, i);
        }
        if (blanks && chance(0.5))
            text += QString(pick(1, 250), u'\n');
        return text;
    }
    // A text that goes on, of any length: empty, a few words, a paragraph,
    // pages, or blank lines round it.
    QString longText(int unit, int cell)
    {
        const int kind = pick(0, 99);
        if (kind < 15)
            return {};
        if (kind < 45)
            return words('X', unit, cell, pick(1, 6));
        if (kind < 70)
            return words('X', unit, cell, pick(15, 80));
        if (kind < 88)
            return words('X', unit, cell, pick(120, 500));
        return words('X', unit, cell, pick(1, 40), true);
    }

    QJsonObject font(double points) { return {{"family", "DejaVu Sans"}, {"points", points}, {"bold", chance(0.3)}}; }
    QJsonObject cell(const char* type, const QString& what, int x, int y, int w, int h, int font)
    {
        QJsonObject e{{"type", type}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"font", QStringLiteral("f%1").arg(font)}};
        e[type == QLatin1String("text") ? "text" : "field"] = what;
        if (chance(0.3))
            e["border"] = 5;
        return e;
    }
    // The room a line of a font needs, with a little to spare.
    int lineRoom(int font) const { return qCeil(m_points[size_t(font)] * 20 * 1.3); }
    // A band of fixed cells: one word each.
    QJsonObject fixedBand(const QStringList& fields)
    {
        const int f = pick(0, 2);
        const int h = lineRoom(f) + pick(0, 200);
        QJsonArray elements;
        int x = 0;
        for (const QString& field : fields) {
            elements.append(cell("field", field, x, 0, 2400, h, f));
            x += 2400;
        }
        if (chance(0.4))
            elements.append(QJsonObject{{"type", "line"}, {"x", 0}, {"y", h - 10}, {"x2", x}, {"y2", h - 10}, {"width", 10}});
        return {{"height", h + pick(0, 100)}, {"elements", elements}};
    }
    // A band whose growing cells (fields) stand side by side, with a frame
    // round it and a rule under it; grows: the cells that grow, repeats: of
    // those, the ones printed again where the row runs on.
    QJsonObject rowBand(const std::vector<std::pair<QString, int>>& cells)
    {
        const int f = pick(0, 2);
        const int room = lineRoom(f);
        const int top = pick(0, 60), h = room + pick(0, 250);
        const int height = top + h + pick(0, 80);
        QJsonArray elements;
        int x = 0;
        for (const auto& [field, kind] : cells) {
            const int w = pick(2200, 3200);
            QJsonObject e = cell("field", field, x, top, w, h, f);
            if (kind != 0)
                e["grow"] = true;
            if (kind == 2)
                e["repeat"] = false;
            elements.append(e);
            x += w;
        }
        if (chance(0.5))
            elements.append(QJsonObject{{"type", "box"}, {"x", 0}, {"y", 0}, {"w", x}, {"h", height}, {"width", 5}});
        if (chance(0.5))
            elements.append(QJsonObject{{"type", "line"}, {"x", 0}, {"y", height - 5}, {"x2", x}, {"y2", height - 5}, {"width", 5}});
        return {{"height", height}, {"elements", elements}};
    }

    // A signature: its caption over the name, two fixed texts in one band.
    QJsonObject signatureBand(int b)
    {
        QJsonObject band = fixedBand({QStringLiteral("s%1").arg(b)});
        QJsonArray elements = band["elements"].toArray();
        QJsonObject name = elements[0].toObject();
        const int h = name["h"].toInt();
        name["y"] = band["height"].toInt();
        name["field"] = QStringLiteral("sn%1").arg(b);
        elements.append(name);
        band["elements"] = elements;
        band["height"] = band["height"].toInt() + h;
        return band;
    }

    enum class Detail { Rows, Text, Signature, Totals };

    void makeTemplate(Generated& g)
    {
        QJsonObject t;
        const bool landscape = chance(0.5);
        t["page"] = QJsonObject{{"size", "A4"}, {"orientation", landscape ? "landscape" : "portrait"},
                                {"left", pick(300, 900)}, {"right", pick(300, 900)}, {"top", pick(300, 900)},
                                {"bottom", pick(300, 900)}};
        QJsonObject fonts;
        for (int f = 0; f < 3; ++f) {
            m_points.push_back(pick(12, 22) / 2.0);
            fonts[QStringLiteral("f%1").arg(f)] = font(m_points.back());
        }
        t["fonts"] = fonts;
        t["sources"] = QJsonObject{
            {"main", QJsonObject{{"sql", "SELECT 1"}}},
            {"lineas", QJsonObject{{"sql", "SELECT 1"}, {"link", QJsonArray{"k"}}}},
            {"totales", QJsonObject{{"sql", "SELECT 1"}, {"link", QJsonArray{"k"}}}},
            {"pie0", QJsonObject{{"sql", "SELECT 1"}, {"link", QJsonArray{"k"}}}},
            {"pie1", QJsonObject{{"sql", "SELECT 1"}, {"link", QJsonArray{"k"}}}},
        };
        t["pageHeader"] = QJsonObject{{"height", pick(300, 900)}, {"elements", QJsonArray{cell("text", "Cabecera", 0, 0, 3000, 280, 0)}}};
        const int footer = pick(300, 700);
        t["pageFooter"] = QJsonObject{{"height", footer}, {"elements", QJsonArray{
            cell("text", "Pie", 0, 20, 2000, 260, 0),
            QJsonObject{{"type", "page"}, {"format", "{page}"}, {"x", 3000}, {"y", 20}, {"w", 1500}, {"h", 260}, {"font", "f0"}}}}};
        g.footerOps = 2;
        // The room left on the first page when the rows start.
        if (chance(0.7))
            t["reportHeader"] = QJsonObject{{"height", pick(1, 9000)}, {"elements", QJsonArray()}};

        m_groups = pick(0, 2);
        QJsonArray groups;
        for (int gr = 0; gr < m_groups; ++gr) {
            QJsonObject group{{"keys", QJsonArray{QStringLiteral("g%1").arg(gr)}}, {"pageBreak", chance(0.3)},
                              {"repeatHeader", chance(0.6)}};
            m_pageBreak.push_back(group["pageBreak"].toBool());
            QJsonArray header;
            m_headerBands.push_back(pick(1, 2));
            for (int b = 0; b < m_headerBands.back(); ++b)
                header.append(fixedBand({QStringLiteral("h%1%2").arg(gr).arg(b)}));
            group["header"] = header;
            // The footer: a total, a line of totals or none; and text.
            QJsonArray footerBands;
            m_footerTotals.push_back(pick(0, 2));
            if (m_footerTotals.back() == 1)
                footerBands.append(fixedBand({QStringLiteral("f%1").arg(gr)}));
            if (m_footerTotals.back() == 2) {
                QJsonObject totals = fixedBand({"t"});
                totals["source"] = QStringLiteral("pie%1").arg(gr);
                footerBands.append(totals);
            }
            m_footerText.push_back(!footerBands.isEmpty() && chance(0.4));
            if (m_footerText.back())
                footerBands.append(rowBand({{QStringLiteral("fx%1").arg(gr), 1}}));
            group["footer"] = footerBands;
            groups.append(group);
        }
        t["groups"] = groups;

        QJsonArray detail;
        const int bands = pick(1, 4);
        for (int b = 0; b < bands; ++b) {
            // One band of each source: rows of a source print under each band of it.
            Detail kind = b == 0 ? (chance(0.7) ? Detail::Rows : Detail::Text) : Detail(pick(0, 3));
            if (std::count(m_detail.begin(), m_detail.end(), kind) && (kind == Detail::Rows || kind == Detail::Totals))
                kind = Detail::Text;
            m_detail.push_back(kind);
            QJsonObject band;
            switch (kind) {
            case Detail::Rows: {
                std::vector<std::pair<QString, int>> cells{{"id", 1}, {"x1", 2}};
                m_secondText = chance(0.4);
                if (m_secondText)
                    cells.emplace_back("x2", 2);
                band = rowBand(cells);
                QJsonArray elements = band["elements"].toArray();
                elements.append(cell("field", "g", 0, 0, 2200, lineRoom(0), 0));   // a short cell over the name
                band["elements"] = elements;
                band["source"] = "lineas";
                m_keepTogether = chance(0.6);
                if (m_keepTogether)
                    band["keepTogether"] = QJsonArray{"bloque"};
                break;
            }
            case Detail::Text:
                band = rowBand({{QStringLiteral("bx%1").arg(b), 1}});
                break;
            case Detail::Signature:
                band = signatureBand(b);
                band["keepWithPrevious"] = true;
                break;
            case Detail::Totals:
                band = fixedBand({"t"});
                band["source"] = "totales";
                band["keepWithPrevious"] = true;
                break;
            }
            m_heading.push_back((kind == Detail::Rows || kind == Detail::Text) && chance(0.5));
            if (m_heading.back())
                band["heading"] = fixedBand({QStringLiteral("hd%1").arg(b)});
            detail.append(band);
        }
        t["detail"] = detail;

        g.json = QString::fromUtf8(QJsonDocument(t).toJson(QJsonDocument::Compact));
        g.report = parseTemplate(QJsonDocument(t).toJson(), QStringLiteral("Generada.rpt"));
        g.bodyBottom = g.report.pageHeight - g.report.marginBottom - footer;
    }

    int unit(Generated& g, Unit::Kind kind, int main)
    {
        Unit u;
        u.kind = kind;
        u.main = main;
        g.units.push_back(u);
        return int(g.units.size()) - 1;
    }

    void makeRows(Generated& g)
    {
        QStringList columns{"g0", "g1", "k"};
        for (int gr = 0; gr < 2; ++gr)
            columns << QStringLiteral("f%1").arg(gr) << QStringLiteral("fx%1").arg(gr) << QStringLiteral("h%1%2").arg(gr).arg(0)
                    << QStringLiteral("h%1%2").arg(gr).arg(1);
        for (int b = 0; b < 4; ++b)
            columns << QStringLiteral("bx%1").arg(b) << QStringLiteral("s%1").arg(b) << QStringLiteral("sn%1").arg(b)
                    << QStringLiteral("hd%1").arg(b);
        g.main.columns = columns;
        Table& lineas = g.linked["lineas"];
        lineas.columns = QStringList{"k", "bloque", "id", "g", "x1", "x2"};
        Table& totales = g.linked["totales"];
        totales.columns = QStringList{"k", "t"};
        for (const char* pie : {"pie0", "pie1"})
            g.linked[pie].columns = QStringList{"k", "t"};

        const int rows = pick(1, 7);
        // Group keys in order, each run of rows a group.
        std::vector<std::array<int, 2>> keys(static_cast<size_t>(rows));
        int g0 = 0, g1 = 0;
        for (int m = 0; m < rows; ++m) {
            if (m > 0 && chance(0.4)) {
                ++g0;
                g1 = 0;
            } else if (m > 0 && chance(0.4)) {
                ++g1;
            }
            keys[size_t(m)] = {g0, g1};
        }
        auto changed = [&](int m) {   // the first group level that starts at row m
            if (m == 0)
                return 0;
            for (int gr = 0; gr < m_groups; ++gr)
                if (keys[size_t(m)][size_t(gr)] != keys[size_t(m - 1)][size_t(gr)])
                    return gr;
            return m_groups;
        };
        std::vector<int> groupStart(size_t(m_groups), 0);

        for (int m = 0; m < rows; ++m) {
            QVariantList row(columns.size());
            row[0] = QStringLiteral("%1").arg(keys[size_t(m)][0], 3, 10, QLatin1Char('0'));
            row[1] = QStringLiteral("%1").arg(keys[size_t(m)][1], 3, 10, QLatin1Char('0'));
            row[2] = m;
            g.main.rows.push_back(row);
        }
        auto set = [&](int m, const QString& column, const QString& text) {
            g.main.rows[size_t(m)][g.main.columns.indexOf(column)] = text;
        };
        // The bands of the groups that close after row last, innermost first.
        auto close = [&](int last, int level) {
            for (int gr = m_groups - 1; gr >= level; --gr) {
                if (m_footerTotals[size_t(gr)] == 1) {
                    const int u = unit(g, Unit::Trailer, last);
                    g.units[size_t(u)].closesFrom = groupStart[size_t(gr)];
                    g.units[size_t(u)].closesTo = last;
                    set(last, QStringLiteral("f%1").arg(gr), word('T', u, 0, 1));
                }
                if (m_footerTotals[size_t(gr)] == 2) {
                    const int lines = pick(1, 4);
                    int first = -1;
                    for (int i = 0; i < lines; ++i) {
                        const int u = unit(g, Unit::Trailer, last);
                        first = first < 0 ? u : first;
                        g.units[size_t(u)].closesFrom = groupStart[size_t(gr)];
                        g.units[size_t(u)].closesTo = last;
                        g.units[size_t(u)].totals = first;
                        g.linked[QStringLiteral("pie%1").arg(gr)].rows.push_back({last, word('T', u, 0, 1)});
                    }
                }
                if (m_footerText[size_t(gr)]) {
                    const int u = unit(g, Unit::Body, last);
                    set(last, QStringLiteral("fx%1").arg(gr), longText(u, 0));
                }
            }
        };

        for (int m = 0; m < rows; ++m) {
            const int level = changed(m);
            if (m > 0)
                close(m - 1, level);
            for (int gr = level; gr < m_groups; ++gr) {
                groupStart[size_t(gr)] = m;
                if (m > 0 && m_pageBreak[size_t(gr)])
                    g.ownPage.insert(m);
                for (int b = 0; b < m_headerBands[size_t(gr)]; ++b)
                    set(m, QStringLiteral("h%1%2").arg(gr).arg(b), word('H', unit(g, Unit::Leader, m), 0, 1));
            }
            bool content = false;
            for (int b = 0; b < int(m_detail.size()); ++b) {
                int heading = -1;
                if (m_heading[size_t(b)]) {
                    heading = unit(g, Unit::Leader, m);
                    set(m, QStringLiteral("hd%1").arg(b), word('H', heading, 0, 1));
                }
                switch (m_detail[size_t(b)]) {
                case Detail::Rows: {
                    const int lines = chance(0.1) ? pick(8, 14) : pick(content ? 0 : 1, 5);
                    int blockFirst = -1, block = 0, left = 0;
                    for (int i = 0; i < lines; ++i) {
                        const int u = unit(g, Unit::Body, m);
                        if (left == 0 || !m_keepTogether) {
                            left = pick(1, 4);
                            ++block;
                            blockFirst = u;
                        }
                        --left;
                        g.units[size_t(u)].blockFirst = blockFirst;
                        g.units[size_t(u)].heading = heading;
                        // A name, now and then one longer than a page; the
                        // first line of a row always has one.
                        const QString name = words('I', u, 0, chance(0.08) ? pick(60, 400) : pick(content ? 0 : 1, 3));
                        content = content || !name.isEmpty();
                        lineas.rows.push_back({m, block, name, word('G', u, 1, 1), longText(u, 2),
                                               m_secondText ? longText(u, 3) : QString()});
                    }
                    break;
                }
                case Detail::Text: {
                    const int u = unit(g, Unit::Body, m);
                    g.units[size_t(u)].heading = heading;
                    QString text = longText(u, 0);
                    if (!content && text.isEmpty())
                        text = words('X', u, 0, pick(1, 5));
                    content = true;
                    set(m, QStringLiteral("bx%1").arg(b), text);
                    break;
                }
                case Detail::Signature: {
                    const int u = unit(g, Unit::Trailer, m);
                    set(m, QStringLiteral("s%1").arg(b), word('T', u, 0, 1));
                    set(m, QStringLiteral("sn%1").arg(b), word('T', u, 1, 1));
                    break;
                }
                case Detail::Totals: {
                    const int lines = pick(1, 4);
                    int first = -1;
                    for (int i = 0; i < lines; ++i) {
                        const int u = unit(g, Unit::Trailer, m);
                        first = first < 0 ? u : first;
                        g.units[size_t(u)].totals = first;
                        totales.rows.push_back({m, word('T', u, 0, 1)});
                    }
                    break;
                }
                }
            }
        }
        close(rows - 1, 0);
    }

    std::mt19937 m_rnd;
    std::vector<double> m_points;
    int m_groups = 0;
    std::vector<bool> m_pageBreak, m_footerText, m_heading;
    bool m_secondText = false, m_keepTogether = false;
    std::vector<int> m_headerBands, m_footerTotals;
    std::vector<Detail> m_detail;
};

// A word as the page prints it.
struct Printed {
    int page;
    int top;       // of its line, in twips
    int left;      // of its text's box
    int order;     // its place in the line
    char kind;
    int unit;
    int cell;
    int index;
};

// A word as the generator writes it, read back: its letter, band, cell and
// number; false for any other word (a page's header, a number).
bool parse(QStringView w, char& kind, int& unit, int& cell, int& index)
{
    if (w.endsWith(u'…'))
        w.chop(1);
    if (w.size() != 11 || !QStringView(u"XIGHT").contains(w[0]))
        return false;
    for (qsizetype i = 1; i < 11; ++i)
        if (!w[i].isDigit())
            return false;
    kind = char(w[0].toLatin1());
    unit = w.mid(1, 5).toInt();
    cell = w.mid(6, 1).toInt();
    index = w.mid(7, 4).toInt();
    return true;
}

// Where the ink of an op ends at the foot.
int inkBottom(const DrawOp& op)
{
    if (op.kind == DrawOp::Kind::Line)
        return qMax(op.line.y1(), op.line.y2());
    int bottom = op.rect.top() + op.rect.height();
    if (op.kind == DrawOp::Kind::Text && !op.text.isEmpty()) {
        const int lines = int(op.text.count(u'\n')) + 1;
        bottom = qMax(bottom, qCeil(op.textTop + lines * op.lineHeight) - 1);
        if (op.clipBottom > 0)
            bottom = qMin(bottom, op.clipBottom);
    }
    return bottom;
}

// The faults of a laid-out report against the rules of the printed page;
// empty when there is none.
QStringList faults(const Generated& g, const Document& d)
{
    QStringList out;
    std::vector<Printed> words;
    for (int p = 0; p < int(d.pages.size()); ++p) {
        const std::vector<DrawOp>& ops = d.pages[size_t(p)].ops;
        if (int(ops.size()) < g.footerOps) {
            out << QStringLiteral("page %1 has no footer").arg(p + 1);
            continue;
        }
        for (int i = 0; i < int(ops.size()); ++i) {
            const DrawOp& op = ops[size_t(i)];
            const bool footer = i >= int(ops.size()) - g.footerOps;
            const int top = op.kind == DrawOp::Kind::Line ? qMin(op.line.y1(), op.line.y2()) : op.rect.top();
            if (top < 0 || inkBottom(op) > d.height)
                out << QStringLiteral("page %1: «%2» off the sheet").arg(p + 1).arg(op.text.left(20));
            if (footer ? top < g.bodyBottom : inkBottom(op) > g.bodyBottom)
                out << QStringLiteral("page %1: «%2» below the body (%3 > %4)")
                           .arg(p + 1).arg(op.text.left(20)).arg(inkBottom(op)).arg(g.bodyBottom);
            if (footer || op.kind != DrawOp::Kind::Text || op.text.isEmpty())
                continue;
            int l = 0, order = 0;
            for (const QStringView line : QStringView(op.text).split(u'\n')) {
                for (const QStringView w : line.split(u' ', Qt::SkipEmptyParts)) {
                    Printed printed{p, qFloor(op.textTop + l * op.lineHeight), op.rect.left(), order++, 0, 0, 0, 0};
                    if (parse(w, printed.kind, printed.unit, printed.cell, printed.index))
                        words.push_back(printed);
                }
                ++l;
            }
        }
    }
    std::stable_sort(words.begin(), words.end(), [](const Printed& a, const Printed& b) {
        return std::tie(a.page, a.top, a.left, a.order) < std::tie(b.page, b.top, b.left, b.order);
    });

    // Every word of a text that goes on once, in order; a row's words after
    // those of the rows before it. A word printed for the first time that is
    // not a heading or a trailer is one of the body's.
    std::map<std::tuple<int, int>, int> lastIndex;   // by unit and cell
    // The words printed, each once.
    struct Seen {
        std::unordered_set<qint64> keys;
        static qint64 key(char kind, int unit, int cell, int index)
        {
            return (qint64(kind) << 48) | (qint64(unit) << 20) | (qint64(cell) << 16) | qint64(index);
        }
        bool insert(std::tuple<char, int, int, int> w)
        {
            return keys.insert(key(std::get<0>(w), std::get<1>(w), std::get<2>(w), std::get<3>(w))).second;
        }
        bool count(std::tuple<char, int, int, int> w) const
        {
            return keys.count(key(std::get<0>(w), std::get<1>(w), std::get<2>(w), std::get<3>(w))) > 0;
        }
    } seen;
    std::map<int, std::set<int>> pagesOf;            // of each unit, the pages its words of the body are on
    std::map<int, int> firstBodyOn;                  // of each page, its first word of the body: unit
    std::map<int, int> lastWordOn;                   // of each page, the index of its last word
    std::map<int, std::set<int>> bodyMainsOn;        // of each page, the main rows its words of the body print
    std::map<int, std::set<int>> unitsOn;            // of each page, the units with a word on it
    int lastUnit = -1;
    for (size_t i = 0; i < words.size(); ++i) {
        const Printed& w = words[i];
        lastWordOn[w.page] = int(i);
        unitsOn[w.page].insert(w.unit);
        const bool first = seen.insert({w.kind, w.unit, w.cell, w.index});
        if (!first && (w.kind == 'X' || w.kind == 'T'))
            out << QStringLiteral("%1%2/%3/%4 printed again, page %5").arg(QLatin1Char(w.kind)).arg(w.unit).arg(w.cell)
                       .arg(w.index).arg(w.page + 1);
        if (w.kind == 'X') {
            int& last = lastIndex[{w.unit, w.cell}];
            if (w.index != last + 1)
                out << QStringLiteral("X%1/%2: word %3 after %4, page %5").arg(w.unit).arg(w.cell).arg(w.index).arg(last)
                           .arg(w.page + 1);
            last = w.index;
        }
        const bool body = first && (w.kind == 'X' || w.kind == 'I' || w.kind == 'G');
        if (body) {
            if (w.unit < lastUnit)
                out << QStringLiteral("band %1 printed after band %2, page %3").arg(w.unit).arg(lastUnit).arg(w.page + 1);
            lastUnit = qMax(lastUnit, w.unit);
            firstBodyOn.emplace(w.page, w.unit);
            bodyMainsOn[w.page].insert(g.units[size_t(w.unit)].main);
        }
        if (w.kind == 'X' || body)
            pagesOf[w.unit].insert(w.page);
    }
    // Every word of every text printed.
    const auto allWords = [&](const QString& text) {
        for (const QStringView line : QStringView(text).split(u'\n'))
            for (const QStringView w : line.split(u' ', Qt::SkipEmptyParts)) {
                char kind;
                int unit, cell, index;
                if (parse(w, kind, unit, cell, index) && !seen.count({kind, unit, cell, index}))
                    out << QStringLiteral("%1 not printed").arg(w);
            }
    };
    for (const QVariantList& r : g.main.rows)
        for (const QVariant& v : r)
            allWords(v.toString());
    for (const auto& [name, table] : g.linked)
        for (const QVariantList& r : table.rows)
            for (const QVariant& v : r)
                allWords(v.toString());

    for (int p = 0; p < int(d.pages.size()); ++p) {
        // A page holds a word of the body, printed there for the first time;
        // only the report's header may stand alone on the first.
        if (p == 0 && !lastWordOn.count(p) && !g.report.reportHeader.empty())
            continue;
        if (!firstBodyOn.count(p)) {
            out << QStringLiteral("page %1 holds no word of the body").arg(p + 1);
            continue;
        }
        // A heading or a header does not end a page, unless the next one
        // starts a group of its own.
        const Printed& last = words[size_t(lastWordOn[p])];
        if (last.kind == 'H' && p + 1 < int(d.pages.size()) && firstBodyOn.count(p + 1)) {
            const int next = g.units[size_t(firstBodyOn[p + 1])].main;
            bool forced = false;
            for (int m = g.units[size_t(last.unit)].main + 1; m <= next; ++m)
                forced = forced || g.ownPage.count(m);
            if (!forced)
                out << QStringLiteral("page %1 ends with the heading H%2").arg(p + 1).arg(last.unit);
        }
    }
    std::map<int, int> trailerPage;   // of each trailer, the page of its first word
    for (const Printed& w : words) {
        const Unit& u = g.units[size_t(w.unit)];
        // A trailer stands whole with a line of what it closes.
        if (w.kind == 'T') {
            if (trailerPage.emplace(w.unit, w.page).first->second != w.page)
                out << QStringLiteral("T%1 parted between pages %2 and %3").arg(w.unit).arg(trailerPage[w.unit] + 1)
                           .arg(w.page + 1);
            const int from = u.closesFrom >= 0 ? u.closesFrom : u.main, to = u.closesTo >= 0 ? u.closesTo : u.main;
            const std::set<int>& mains = bodyMainsOn[w.page];
            if (std::none_of(mains.begin(), mains.end(), [&](int m) { return m >= from && m <= to; }))
                out << QStringLiteral("page %1: T%2 without a line of what it closes").arg(w.page + 1).arg(w.unit);
            if (u.totals >= 0 && u.totals != w.unit && !unitsOn[w.page].count(u.totals))
                out << QStringLiteral("page %1: T%2 apart from the first of its totals").arg(w.page + 1).arg(w.unit);
        }
    }
    // A row that runs onto a page is named there: its block's first line and
    // its own identifying word above its words, under its heading.
    std::map<int, std::vector<const Printed*>> wordsOn;
    for (const Printed& w : words)
        wordsOn[w.page].push_back(&w);
    const auto above = [&](char kind, int unit, int page, int top) {
        const std::vector<const Printed*>& on = wordsOn[page];
        return std::any_of(on.begin(), on.end(), [&](const Printed* w) {
            return w->kind == kind && w->unit == unit && w->cell == 0 && w->index == 1 && w->top < top;
        });
    };
    const auto named = [&](int unit) { return seen.count({'I', unit, 0, 1}) > 0; };
    for (const auto& [unit, pages] : pagesOf) {
        const Unit& u = g.units[size_t(unit)];
        if (u.kind != Unit::Body || pages.size() < 2)
            continue;
        for (auto it = std::next(pages.begin()); it != pages.end(); ++it) {
            int top = INT_MAX;   // of the row's first word there of its text that goes on
            for (const Printed* w : wordsOn[*it])
                if (w->unit == unit && w->kind == 'X')
                    top = qMin(top, w->top + 1);
            if (named(unit) && !above('I', unit, *it, top))
                out << QStringLiteral("page %1: band %2 goes on without its name").arg(*it + 1).arg(unit);
            if (u.blockFirst >= 0 && u.blockFirst != unit && named(u.blockFirst) && !above('I', u.blockFirst, *it, top))
                out << QStringLiteral("page %1: band %2 goes on without its block's first line").arg(*it + 1).arg(unit);
            if (u.heading >= 0 && !above('H', u.heading, *it, top))
                out << QStringLiteral("page %1: band %2 goes on without its heading").arg(*it + 1).arg(unit);
        }
    }
    return out;
}

Document layOutGenerated(const Generated& g)
{
    LayoutInput input;
    input.report = &g.report;
    input.main = &g.main;
    input.linked = &g.linked;
    return layOut(input);
}

// A field across the width of an A4 page's body, in the font "f"; one that
// grows holds its text at any length.
QJsonObject textField(const char* name, int y, int h, bool grow)
{
    QJsonObject e{{"type", "field"}, {"field", name}, {"x", 0}, {"y", y}, {"w", 9000}, {"h", h}, {"font", "f"}};
    if (grow)
        e["grow"] = true;
    return e;
}

// Seeds that once broke a rule, kept as cases of their own: a text that
// starts with more blank lines than a page holds (1001), or with blank lines
// that keep the totals under it from the page (3584, 4838); a report's
// header that leaves the first rows no room (1012); a group that starts a
// page of its own inside one that does not (1033); a name that runs on over
// pages (1376).
const unsigned fixedSeeds[] = {1001u, 1012u, 1033u, 1376u, 3584u, 4838u};

TEST(PaginationTest, EveryPageOfLayoutsMadeAtRandomKeepsThePageRules)
{
    std::vector<unsigned> seeds(std::begin(fixedSeeds), std::end(fixedSeeds));
    for (unsigned s = 2000; s < 2300; ++s)
        seeds.push_back(s);
    int failed = 0;
    for (unsigned seed : seeds) {
        const Generated g = Generator(seed).make();
        const Document d = layOutGenerated(g);
        const QStringList f = faults(g, d);
        if (!f.isEmpty() && ++failed <= 5)
            ADD_FAILURE() << "seed " << seed << " (" << d.pages.size() << " pages):\n"
                          << f.mid(0, 12).join(u'\n').toStdString() << "\ntemplate: " << g.json.toStdString();
    }
    EXPECT_EQ(failed, 0) << "seeds that break the page rules";
}

// A card's end: a subject's observation, the tutor's label over an empty
// frame, and the signature, its caption over the name, kept with them. The
// page's foot is moved in small steps over the trailers' height and a line
// more, so that it falls at every height of the observation's last lines:
// the signature never parts from its caption, whether the name is a fixed
// text or one that grows over lines, and every page holds a line of the
// observation under the page's header.
TEST(PaginationTest, ASignatureUnderAnEmptyObservationGoesWholeWithTheLastLine)
{
    const auto field = textField;
    const QJsonObject band{{"height", 300}, {"elements", QJsonArray{field("obs", 20, 260, true)}}};
    QJsonObject tutor{{"height", 620}, {"elements", QJsonArray{
        QJsonObject{{"type", "box"}, {"x", 0}, {"y", 0}, {"w", 9000}, {"h", 580}, {"width", 10}},
        field("obsTutor", 20, 540, true)}}};
    tutor["heading"] = QJsonObject{{"height", 380}, {"elements", QJsonArray{field("etiqueta", 100, 280, false)}}};

    const struct {
        const char* what;
        int words;
        bool grows;   // the name
    } casos[] = {{"most of a page", 740, false}, {"two pages", 1660, false}, {"three pages", 2580, false},
                 {"most of a page, a name over lines", 740, true}, {"two pages, a name over lines", 1660, true}};
    for (const auto& c : casos) {
        QString observacion;
        for (int i = 1; i <= c.words; ++i)
            observacion += QStringLiteral("w%1 ").arg(i, 4, 10, QLatin1Char('0'));
        Table main;
        main.columns = QStringList{"cabecera", "obs", "etiqueta", "obsTutor", "cargo", "nombre"};
        main.rows.push_back({"Cabecera", observacion.trimmed(), "Observaciones", QString(), "Firma",
                             c.grows ? "Nombre\nNombre\nNombre" : "Nombre"});
        const QJsonObject firma{{"height", 760}, {"keepWithPrevious", true},
                                {"elements", QJsonArray{field("cargo", 120, 280, false), field("nombre", 460, 280, c.grows)}}};
        for (int bottom = 700; bottom <= 700 + 2200; bottom += 20) {
            SCOPED_TRACE(testing::Message() << c.what << ", bottom margin " << bottom);
            const QJsonObject t{
                {"page", QJsonObject{{"size", "A4"}, {"left", 800}, {"right", 800}, {"top", 700}, {"bottom", bottom}}},
                {"fonts", QJsonObject{{"f", QJsonObject{{"family", "DejaVu Sans"}, {"points", 9}}}}},
                {"sources", QJsonObject{{"main", QJsonObject{{"sql", "SELECT 1"}}}}},
                {"pageHeader", QJsonObject{{"height", 400}, {"elements", QJsonArray{field("cabecera", 0, 280, false)}}}},
                {"detail", QJsonArray{band, tutor, firma}},
            };
            const Template report = parseTemplate(QJsonDocument(t).toJson(), QStringLiteral("Firma.rpt"));
            LayoutInput input;
            input.report = &report;
            input.main = &main;
            const Document d = layOut(input);

            const int bodyBottom = report.pageHeight - bottom;
            int firmaPage = -1, printed = 0;
            std::set<int> nombrePages;
            for (int p = 0; p < int(d.pages.size()); ++p) {
                bool body = false;
                for (const DrawOp& op : d.pages[size_t(p)].ops) {
                    if (op.kind != DrawOp::Kind::Text || op.text.isEmpty())
                        continue;
                    EXPECT_LE(inkBottom(op), bodyBottom) << "page " << p + 1 << ": " << op.text.left(20).toStdString();
                    const int words = int(op.text.count(u'w'));
                    body = body || words > 0;
                    printed += words;
                    firmaPage = op.text == QLatin1String("Firma") ? p : firmaPage;
                    if (op.text.contains(QLatin1String("Nombre")))
                        nombrePages.insert(p);
                }
                EXPECT_TRUE(body) << "page " << p + 1 << " of " << d.pages.size() << " holds no line of the observation";
            }
            EXPECT_EQ(printed, c.words);
            EXPECT_GE(firmaPage, 0);
            EXPECT_EQ(nombrePages, std::set<int>{firmaPage});
        }
    }
}

// A card whose tutor's observation starts with blank lines, nearly a page
// of them, then words: the card's header (a group's header printed again on
// every page it runs onto: the title and the pupil's box) heads every page
// of the card, above the observation, and the blank lines that would keep
// the observation's first words from a page under that header are left
// out. The blank lines are swept over the heights at which the first words
// fall below a page that holds the header but not below one that does not,
// for several feet of the page; every word prints once, in order, and
// nothing below the page's body.
TEST(PaginationTest, ACardWhoseObservationStartsWithBlankLinesRepeatsItsHeaderOnEveryPage)
{
    const QJsonArray cabecera{
        QJsonObject{{"height", 800}, {"elements", QJsonArray{textField("titulo", 0, 360, false)}}},
        QJsonObject{{"height", 1380}, {"elements", QJsonArray{
            QJsonObject{{"type", "box"}, {"x", 0}, {"y", 40}, {"w", 9000}, {"h", 1260}, {"width", 10}},
            textField("alumno", 120, 280, false), textField("curso", 400, 280, false)}}},
        QJsonObject{{"height", 320}, {"elements", QJsonArray{textField("sistema", 20, 280, false)}}},
    };
    QJsonObject tutor{{"height", 620}, {"elements", QJsonArray{
        QJsonObject{{"type", "box"}, {"x", 0}, {"y", 0}, {"w", 9000}, {"h", 580}, {"width", 10}},
        textField("obsTutor", 20, 540, true)}}};
    tutor["heading"] = QJsonObject{{"height", 380}, {"elements", QJsonArray{textField("etiqueta", 100, 280, false)}}};
    QJsonObject firma{{"height", 760}, {"elements", QJsonArray{textField("cargo", 120, 280, false),
                                                                 textField("tutor", 460, 280, false)}}};
    firma["keepWithPrevious"] = true;
    const QJsonArray pie{QJsonObject{{"height", 420}, {"elements", QJsonArray{textField("faltas", 100, 280, false)}}},
                         tutor, firma};
    const QJsonObject materias{{"height", 300}, {"elements", QJsonArray{textField("materias", 20, 260, true)}}};

    const struct {
        const char* what;
        int words;
    } casos[] = {{"a line of words", 8}, {"words over a page", 900}};
    for (const auto& c : casos) {
        QString palabras;
        for (int i = 1; i <= c.words; ++i)
            palabras += QStringLiteral("w%1 ").arg(i, 4, 10, QLatin1Char('0'));
        for (int blancas = 40; blancas <= 90; ++blancas) {
            Table main;
            main.columns = QStringList{"id", "titulo", "alumno", "curso", "sistema", "materias", "faltas", "etiqueta",
                                       "obsTutor", "cargo", "tutor"};
            main.rows.push_back({1, "INFORME", "Alumno/a: Lucía", "Curso: Infantil", "Sistema", "Lengua\nInglés\nArte",
                                 "Faltas: 2", "Observaciones", QString(blancas, u'\n') + palabras.trimmed(), "Firma",
                                 "Ibáñez"});
            for (const int bottom : {700, 1100, 1700, 2500}) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << blancas << " blank lines, bottom margin " << bottom);
                const QJsonObject t{
                    {"page", QJsonObject{{"size", "A4"}, {"left", 800}, {"right", 800}, {"top", 700}, {"bottom", bottom}}},
                    {"fonts", QJsonObject{{"f", QJsonObject{{"family", "DejaVu Sans"}, {"points", 9}}}}},
                    {"sources", QJsonObject{{"main", QJsonObject{{"sql", "SELECT 1"}}}}},
                    {"groups", QJsonArray{QJsonObject{{"keys", QJsonArray{"id"}}, {"pageBreak", true}, {"repeatHeader", true},
                                                      {"header", cabecera}, {"footer", pie}}}},
                    {"detail", materias},
                };
                const Template report = parseTemplate(QJsonDocument(t).toJson(), QStringLiteral("Boletin.rpt"));
                LayoutInput input;
                input.report = &report;
                input.main = &main;
                const Document d = layOut(input);

                const int bodyBottom = report.pageHeight - bottom;
                QStringList printed;
                for (int p = 0; p < int(d.pages.size()); ++p) {
                    int header = INT_MAX, observation = INT_MAX;   // the tops of the pupil's box and the words
                    for (const DrawOp& op : d.pages[size_t(p)].ops) {
                        if (op.kind != DrawOp::Kind::Text || op.text.isEmpty())
                            continue;
                        EXPECT_LE(inkBottom(op), bodyBottom) << "page " << p + 1 << ": " << op.text.left(20).toStdString();
                        if (op.text.startsWith(QLatin1String("Alumno/a:")))
                            header = qMin(header, op.rect.top());
                        const QStringList words = op.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                                                      .filter(QRegularExpression(QStringLiteral("^w\\d{4}$")));
                        if (!words.isEmpty())
                            observation = qMin(observation, qFloor(op.textTop));
                        printed << words;
                    }
                    if (header == INT_MAX) {
                        ADD_FAILURE() << "page " << p + 1 << " of " << d.pages.size() << " without the card's header";
                    } else if (observation != INT_MAX) {
                        EXPECT_LT(header, observation) << "page " << p + 1 << ": the observation above the card's header";
                    }
                }
                EXPECT_EQ(printed, palabras.trimmed().split(u' '));
            }
        }
    }
}

} // namespace
} // namespace plat::report::test
