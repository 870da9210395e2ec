/*
 * Reads a report template from JSON into a Template and refuses anything it does not understand.
 * Each JSON object is wrapped in a Node, which records the keys taken, fails on any left over and
 * puts its dotted path in front of every message. parseTemplate reads the page, fonts, parameters,
 * sources and sort keys before groups and bands, because readElement checks font and parameter
 * names against what the Template already holds. The checks of band sources and page room run
 * last, and each failure is a ReportError that parseTemplate rewraps with the template's name.
 */
#include "report/ReportError.h"
#include "report/Template.h"

#include "system/files/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QSet>
#include <QSizeF>

#include <cmath>

namespace plat::report {

namespace {

// One JSON object of the template, read with the path that names it in
// messages; every key it has must be one the reader asks for.
class Node {
public:
    // The path is empty only for the root. Children extend it through child(), which gives
    // messages such as "detail[2].elements[0]: ..." or, for a single object, "detail.elements[0]:
    // ...".
    Node(QJsonObject object, QString path) : m_object(std::move(object)), m_path(std::move(path)) {}

    [[noreturn]] void fail(const QString& what) const
    {
        // fail() never returns, so callers can rely on a check having thrown and need no return
        // after it.
        throw ReportError(ReportError::TemplateInvalid,
                          QStringLiteral("%1: %2").arg(m_path.isEmpty() ? QStringLiteral("plantilla") : m_path, what));
    }

    // Unlike the readers, this does not mark the key as read, so a key that is only tested here
    // still fails done().
    bool has(const QString& key) const { return m_object.contains(key); }

    QString text(const QString& key, bool required = false)
    {
        const QJsonValue v = take(key, required);
        // A missing optional key gives an empty string, the same as an explicit "", so callers
        // cannot tell the two apart.
        if (v.isUndefined())
            return {};
        if (!v.isString())
            fail(QStringLiteral("«%1» debe ser un texto").arg(key));
        return v.toString();
    }

    int twips(const QString& key, bool required = false, int fallback = 0)
    {
        const QJsonValue v = take(key, required);
        if (v.isUndefined())
            return fallback;
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || std::abs(d) > 1e7)
            fail(QStringLiteral("«%1» debe ser un número entero").arg(key));
        return int(d);
    }

    double number(const QString& key, bool required, double fallback)
    {
        const QJsonValue v = take(key, required);
        if (v.isUndefined())
            return fallback;
        // Zero and negative values are refused along with non-numbers.
        if (!v.isDouble() || v.toDouble() <= 0)
            fail(QStringLiteral("«%1» debe ser un número mayor que 0").arg(key));
        return v.toDouble();
    }

    bool flag(const QString& key, bool fallback = false)
    {
        const QJsonValue v = take(key, false);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(QStringLiteral("«%1» debe ser true o false").arg(key));
        return v.toBool();
    }

    QStringList texts(const QString& key, bool required = false)
    {
        const QJsonValue v = take(key, required);
        QStringList list;
        if (v.isUndefined())
            return list;
        if (!v.isArray())
            fail(QStringLiteral("«%1» debe ser una lista de textos").arg(key));
        // Each item must be a non-empty string. An empty array gives an empty list, and callers
        // that need at least one name reject that themselves.
        for (const QJsonValue& item : v.toArray()) {
            if (!item.isString() || item.toString().isEmpty())
                fail(QStringLiteral("«%1» debe ser una lista de textos").arg(key));
            list << item.toString();
        }
        return list;
    }

    Node object(const QString& key)
    {
        // This key is required, so a missing value fails here and a present one must be an object.
        // The child's own keys are checked only when the caller calls done() on the returned Node.
        const QJsonValue v = take(key, true);
        if (!v.isObject())
            fail(QStringLiteral("«%1» debe ser un objeto").arg(key));
        return Node(v.toObject(), child(key));
    }

    // The members of an object-valued key, in the file's order is not kept
    // by JSON objects: callers that need an order use lists.
    std::vector<std::pair<QString, QJsonValue>> members(const QString& key)
    {
        const QJsonValue v = take(key, false);
        std::vector<std::pair<QString, QJsonValue>> list;
        if (v.isUndefined())
            return list;
        if (!v.isObject())
            fail(QStringLiteral("«%1» debe ser un objeto").arg(key));
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            list.emplace_back(it.key(), it.value());
        return list;
    }

    // A key whose value is one object or a list of objects.
    std::vector<Node> objects(const QString& key)
    {
        const QJsonValue v = take(key, false);
        std::vector<Node> list;
        // A single object counts as a list of one, and a missing key gives an empty list. null or
        // any other value fails. Items in an array get their index in the path, as in groups[1].
        if (v.isObject()) {
            list.emplace_back(v.toObject(), child(key));
        } else if (v.isArray()) {
            const QJsonArray a = v.toArray();
            for (qsizetype i = 0; i < a.size(); ++i) {
                if (!a[i].isObject())
                    fail(QStringLiteral("«%1» debe ser un objeto o una lista de objetos").arg(key));
                list.emplace_back(a[i].toObject(), QStringLiteral("%1[%2]").arg(child(key)).arg(i));
            }
        } else if (!v.isUndefined()) {
            fail(QStringLiteral("«%1» debe ser un objeto o una lista de objetos").arg(key));
        }
        return list;
    }

    Node member(const QString& key, const QJsonValue& value) const
    {
        // The value has already been taken through members(), so the key only names the child's
        // path. Callers pass "fonts.name" and the like, which reads that way from the root.
        if (!value.isObject())
            fail(QStringLiteral("«%1» debe ser un objeto").arg(key));
        return Node(value.toObject(), child(key));
    }

    // Every key must have been read: an unknown one is most likely a typing
    // error that would otherwise be silently ignored.
    void done() const
    {
        // Only this object's own keys are checked here; each child Node is checked by its own
        // done().
        for (auto it = m_object.begin(); it != m_object.end(); ++it)
            if (!m_read.contains(it.key()))
                fail(QStringLiteral("clave desconocida «%1»").arg(it.key()));
    }

private:
    QJsonValue take(const QString& key, bool required)
    {
        // Every reader goes through this method, and the mark set here is what lets done() accept
        // the key.
        m_read.insert(key);
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() && required)
            fail(QStringLiteral("falta «%1»").arg(key));
        return v;
    }
    QString child(const QString& key) const { return m_path.isEmpty() ? key : m_path + u'.' + key; }

    QJsonObject m_object;
    QString m_path;
    QSet<QString> m_read;
};

// A missing or empty align means left, and any other word fails. Because fail() does not return,
// the function needs no final return.
Align readAlign(Node& n)
{
    const QString a = n.text(QStringLiteral("align"));
    if (a.isEmpty() || a == u"left")
        return Align::Left;
    if (a == u"center")
        return Align::Center;
    if (a == u"right")
        return Align::Right;
    n.fail(QStringLiteral("«align» debe ser left, center o right"));
}

// The Node is taken by value, so its set of read keys belongs to this element alone. t must
// already hold the fonts and parameters that are looked up by name here.
Element readElement(Node n, const Template& t)
{
    Element e;
    const QString type = n.text(QStringLiteral("type"), true);
    static const std::map<QString, Element::Type> types{
        {QStringLiteral("field"), Element::Type::Field},       {QStringLiteral("text"), Element::Type::Text},
        {QStringLiteral("parameter"), Element::Type::Parameter}, {QStringLiteral("page"), Element::Type::PageNumber},
        {QStringLiteral("line"), Element::Type::Line},         {QStringLiteral("box"), Element::Type::Box},
        {QStringLiteral("columns"), Element::Type::Columns},
    };
    const auto found = types.find(type);
    if (found == types.end())
        n.fail(QStringLiteral("tipo de elemento desconocido «%1»").arg(type));
    e.type = found->second;

    e.x = n.twips(QStringLiteral("x"));
    e.y = n.twips(QStringLiteral("y"));
    // Lines and boxes return right after their geometry, so font, align, border or source on them
    // stays unread and fails done(). Their line width comes from "width" and is 15 twips by
    // default.
    if (e.type == Element::Type::Line) {
        e.x2 = n.twips(QStringLiteral("x2"), true);
        e.y2 = n.twips(QStringLiteral("y2"), true);
        e.border = n.twips(QStringLiteral("width"), false, 15);
        n.done();
        return e;
    }
    e.w = n.twips(QStringLiteral("w"), true);
    e.h = n.twips(QStringLiteral("h"), true);
    // Only boxed elements need a positive size; a line's end may lie anywhere, even left of or
    // above its start.
    if (e.w <= 0 || e.h <= 0)
        n.fail(QStringLiteral("«w» y «h» deben ser mayores que 0"));
    if (e.type == Element::Type::Box) {
        e.border = n.twips(QStringLiteral("width"), false, 15);
        n.done();
        return e;
    }

    switch (e.type) {
    case Element::Type::Field:
        e.field = n.text(QStringLiteral("field"), true);
        break;
    case Element::Type::Text:
        e.text = n.text(QStringLiteral("text"), true);
        break;
    case Element::Type::Parameter:
        e.parameter = n.text(QStringLiteral("name"), true);
        // Parameter names match in any case, because hasParameter lowers the name against keys
        // that were lowered when read.
        if (!t.hasParameter(e.parameter))
            n.fail(QStringLiteral("el parámetro «%1» no está en «parameters»").arg(e.parameter));
        break;
    case Element::Type::PageNumber:
        e.text = n.text(QStringLiteral("format"));
        // A page element without a format prints the page number alone.
        if (e.text.isEmpty())
            e.text = QStringLiteral("{page}");
        break;
    case Element::Type::Columns:
        e.field = n.text(QStringLiteral("field"), true);
        if (!e.field.contains(u'#'))
            n.fail(QStringLiteral("«field» de unas columnas lleva '#' en lugar del número"));
        e.first = n.twips(QStringLiteral("first"), false, 1);
        e.count = n.twips(QStringLiteral("count"), true);
        // step defaults to the element's width, so the columns sit side by side: with w 400 and
        // count 3, they start at x, x+400 and x+800.
        e.step = n.twips(QStringLiteral("step"), false, e.w);
        if (e.count <= 0 || e.count > 200 || e.first < 0)
            n.fail(QStringLiteral("«count» debe estar entre 1 y 200"));
        break;
    default:
        break;
    }
    // Only fields and columns may read a linked source; "source" on any other type is left unread
    // and fails done().
    if (e.type == Element::Type::Field || e.type == Element::Type::Columns)
        e.source = n.text(QStringLiteral("source"));
    // Every text element must name a font already read from "fonts". Font names are compared
    // exactly, unlike the names of sources and parameters.
    e.font = n.text(QStringLiteral("font"), true);
    if (!t.fonts.count(e.font))
        n.fail(QStringLiteral("la fuente «%1» no está en «fonts»").arg(e.font));
    e.align = readAlign(n);
    e.grow = n.flag(QStringLiteral("grow"));
    e.repeat = n.flag(QStringLiteral("repeat"), true);
    // For text elements "border" is the frame width and defaults to 0, unlike the 15-twip default
    // of lines and boxes.
    e.border = n.twips(QStringLiteral("border"));
    n.done();
    return e;
}

// Declared ahead because readBand reads its heading through readBands, which in turn calls
// readBand.
std::vector<Band> readBands(Node& parent, const QString& key, const Template& t);

Band readBand(Node n, const Template& t)
{
    Band b;
    b.height = n.twips(QStringLiteral("height"), true);
    if (b.height <= 0)
        n.fail(QStringLiteral("«height» debe ser mayor que 0"));
    b.source = n.text(QStringLiteral("source"));
    b.keepTogether = n.texts(QStringLiteral("keepTogether"));
    // keepTogether compares rows of a linked source, so it is refused on a band without one. Its
    // column names are not checked against the data here.
    if (!b.keepTogether.isEmpty() && b.source.isEmpty())
        n.fail(QStringLiteral("«keepTogether» solo vale en una banda con «source»"));
    for (Node& e : n.objects(QStringLiteral("elements")))
        b.elements.push_back(readElement(std::move(e), t));
    // Headings are read with the same reader and then limited to plain bands without source,
    // heading or keepWithPrevious, so nesting stops at one level.
    b.heading = readBands(n, QStringLiteral("heading"), t);
    for (const Band& h : b.heading)
        if (!h.source.isEmpty() || !h.heading.empty() || h.keepWithPrevious)
            n.fail(QStringLiteral("una banda de «heading» no lleva «source», «heading» ni «keepWithPrevious»"));
    b.keepWithPrevious = n.flag(QStringLiteral("keepWithPrevious"));
    // A band with a heading cannot also keep with the band before it.
    if (b.keepWithPrevious && !b.heading.empty())
        n.fail(QStringLiteral("«keepWithPrevious» solo vale en una banda sin «heading»"));
    n.done();
    return b;
}

std::vector<Band> readBands(Node& parent, const QString& key, const Template& t)
{
    std::vector<Band> bands;
    // A missing key gives no bands, and a single object gives one.
    for (Node& n : parent.objects(key))
        bands.push_back(readBand(std::move(n), t));
    return bands;
}

void readPage(Node n, Template& t)
{
    const QString size = n.text(QStringLiteral("size"));
    if (!size.isEmpty() && size != u"A4")
        n.fail(QStringLiteral("«size» solo puede ser A4"));
    const QString orientation = n.text(QStringLiteral("orientation"));
    if (!orientation.isEmpty() && orientation != u"portrait" && orientation != u"landscape")
        n.fail(QStringLiteral("«orientation» debe ser portrait o landscape"));
    t.landscape = orientation == u"landscape";
    // A4 is measured in millimetres and converted to twips: 210 mm gives 11906 and 297 mm gives
    // 16838. These are the width and height in portrait and swap in landscape.
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const int shortSide = qRound(mm.width() * 1440 / 25.4);
    const int longSide = qRound(mm.height() * 1440 / 25.4);
    t.pageWidth = t.landscape ? longSide : shortSide;
    t.pageHeight = t.landscape ? shortSide : longSide;
    // Each margin defaults to 567 twips; with all four at that value, a portrait page leaves 11906
    // − 1134 = 10772 twips across.
    t.marginLeft = n.twips(QStringLiteral("left"), false, 567);
    t.marginTop = n.twips(QStringLiteral("top"), false, 567);
    t.marginRight = n.twips(QStringLiteral("right"), false, 567);
    t.marginBottom = n.twips(QStringLiteral("bottom"), false, 567);
    // Margins must not be negative, and they must leave room: left plus right must stay under the
    // page width, and top plus bottom under its height.
    if (t.marginLeft < 0 || t.marginTop < 0 || t.marginRight < 0 || t.marginBottom < 0
        || t.marginLeft + t.marginRight >= t.pageWidth || t.marginTop + t.marginBottom >= t.pageHeight)
        n.fail(QStringLiteral("los márgenes no dejan sitio en la página"));
    n.done();
}

// The whole file: a JSON object.
QJsonObject readDocument(const QByteArray& json, const QString& name)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Syntax errors carry the parser's character offset. These messages name the file themselves,
    // because they are thrown outside parseTemplate's try block and are not rewrapped.
    if (error.error != QJsonParseError::NoError)
        throw ReportError(ReportError::TemplateInvalid,
                          QStringLiteral("%1 no es JSON válido (carácter %2: %3)")
                              .arg(name)
                              .arg(error.offset)
                              .arg(error.errorString()));
    // A valid JSON array or scalar is refused here as well.
    if (!document.isObject())
        throw ReportError(ReportError::TemplateInvalid, QStringLiteral("%1 no es una plantilla de informe").arg(name));
    return document.object();
}

// "fonts": each font by the name the elements give it.
void readFonts(Node& root, Template& t)
{
    // Each font is its own Node, so unknown keys inside it fail. Font names keep their case, since
    // elements look them up exactly.
    for (const auto& [key, value] : root.members(QStringLiteral("fonts"))) {
        Node f = root.member(QStringLiteral("fonts.") + key, value);
        FontSpec spec;
        spec.family = f.text(QStringLiteral("family"), true);
        spec.points = f.number(QStringLiteral("points"), true, 10);
        spec.bold = f.flag(QStringLiteral("bold"));
        f.done();
        t.fonts[key] = spec;
    }
}

// "parameters": each parameter's default text.
void readParameters(Node& root, Template& t)
{
    for (const auto& [key, value] : root.members(QStringLiteral("parameters"))) {
        // Parameter values are plain strings. Keys are lowered, so "Curso" and "curso" name the
        // same parameter, and formulas and elements find it in any case.
        if (!value.isString())
            root.fail(QStringLiteral("el parámetro «%1» debe tener un texto").arg(key));
        t.parameters[key.toLower()] = value.toString();
    }
}

// "sources": the statement of the main rows, which every template has, and
// the linked sources with the columns that link them.
void readSources(Node& root, Template& t)
{
    for (const auto& [key, value] : root.members(QStringLiteral("sources"))) {
        Node s = root.member(QStringLiteral("sources.") + key, value);
        const QString sql = s.text(QStringLiteral("sql"), true);
        // Only the exact key "main" is the main statement. Any other key, in any case, becomes a
        // linked source that must list its link columns.
        if (key == u"main") {
            t.mainSql = sql;
            s.done();
            continue;
        }
        LinkedSource linked{key, sql, s.texts(QStringLiteral("link"), true)};
        if (linked.link.isEmpty())
            s.fail(QStringLiteral("«link» nombra al menos una columna"));
        s.done();
        // The source is stored by its lowered name but keeps the key's own spelling in name, which
        // render passes to readTable for its messages.
        t.linked[key.toLower()] = linked;
    }
    // This also fails when "main" has an empty sql, since only the resulting text is checked.
    if (t.mainSql.isEmpty())
        root.fail(QStringLiteral("falta la fuente «main» en «sources»"));
}

// "sortKeys": the orders the runner may ask for, by name.
void readSortKeys(Node& root, Template& t)
{
    for (const auto& [key, value] : root.members(QStringLiteral("sortKeys"))) {
        Node k = root.member(QStringLiteral("sortKeys.") + key, value);
        // The field is required; numeric defaults to false, which gives a text comparison.
        SortKey sort{k.text(QStringLiteral("field"), true), k.flag(QStringLiteral("numeric"))};
        k.done();
        t.sortKeys[key.toLower()] = sort;
    }
}

// One of "groups": its keys, its page options and its bands.
Group readGroup(Node g, const Template& t)
{
    Group group;
    // keys must name at least one column; pageBreak and repeatHeader default to false.
    group.keys = g.texts(QStringLiteral("keys"), true);
    if (group.keys.isEmpty())
        g.fail(QStringLiteral("«keys» nombra al menos una columna"));
    group.pageBreak = g.flag(QStringLiteral("pageBreak"));
    group.repeatHeader = g.flag(QStringLiteral("repeatHeader"));
    group.header = readBands(g, QStringLiteral("header"), t);
    group.footer = readBands(g, QStringLiteral("footer"), t);
    g.done();
    return group;
}

// Bands that print a linked source, and fields that read one, name a
// source there is.
void checkBandSources(const Node& root, const Template& t)
{
    // Element sources are checked in every band and in each band's heading. Heading bands carry no
    // source of their own, as readBand makes sure.
    const auto elements = [&](const Band& b, const QString& where) {
        for (const Element& e : b.elements)
            if (!e.source.isEmpty() && !t.linkedSource(e.source))
                root.fail(QStringLiteral("%1: la fuente «%2» no está en «sources»").arg(where, e.source));
    };
    const auto check = [&](const std::vector<Band>& bands, const QString& where) {
        for (const Band& b : bands) {
            if (!b.source.isEmpty() && !t.linkedSource(b.source))
                root.fail(QStringLiteral("%1: la fuente «%2» no está en «sources»").arg(where, b.source));
            elements(b, where);
            for (const Band& h : b.heading)
                elements(h, where + QStringLiteral(".heading"));
        }
    };
    check(t.reportHeader, QStringLiteral("reportHeader"));
    check(t.pageHeader, QStringLiteral("pageHeader"));
    check(t.detail, QStringLiteral("detail"));
    check(t.pageFooter, QStringLiteral("pageFooter"));
    check(t.reportFooter, QStringLiteral("reportFooter"));
    // Group messages say groups.header or groups.footer without telling which group.
    for (const Group& g : t.groups) {
        check(g.header, QStringLiteral("groups.header"));
        check(g.footer, QStringLiteral("groups.footer"));
    }
}

// The page header and footer leave room between the margins for the rest.
void checkPageRoom(const Node& root, const Template& t)
{
    // The margins plus every page-header and page-footer band must stay under the page height. For
    // example, a portrait page is 16838 twips; margins of 567, a 600 header and a 400 footer use
    // 2134 of it, so the check passes.
    int fixed = t.marginTop + t.marginBottom;
    for (const Band& b : t.pageHeader)
        fixed += b.height;
    for (const Band& b : t.pageFooter)
        fixed += b.height;
    if (fixed >= t.pageHeight)
        root.fail(QStringLiteral("la cabecera y el pie de página no dejan sitio en la página"));
}

} // namespace

QStringList Element::fields() const
{
    // A Field reads one column, and every type other than Columns reads none.
    if (type == Type::Field)
        return {field};
    if (type != Type::Columns)
        return {};
    // The run of '#' that starts at the first '#' sets the digit width, and each number is padded
    // with zeros to it: "Nota##" with first 1 and count 3 gives Nota01, Nota02 and Nota03. A wider
    // number is not cut, so "#" from 9 gives 9, 10 and 11.
    const qsizetype start = field.indexOf(u'#');
    qsizetype digits = 0;
    while (start + digits < field.size() && field[start + digits] == u'#')
        ++digits;
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << field.left(start) + QStringLiteral("%1").arg(first + i, int(digits), 10, QLatin1Char('0'))
                     + field.mid(start + digits);
    return names;
}

const LinkedSource* Template::linkedSource(const QString& n) const
{
    // The name is lowered to match the lowered map keys. The pointer stays valid only as long as
    // the Template does.
    const auto it = linked.find(n.toLower());
    return it == linked.end() ? nullptr : &it->second;
}

const SortKey* Template::sortKey(const QString& n) const
{
    const auto it = sortKeys.find(n.toLower());
    return it == sortKeys.end() ? nullptr : &it->second;
}

bool Template::hasParameter(const QString& n) const { return parameters.count(n.toLower()) > 0; }

Template parseTemplate(const QByteArray& json, const QString& name)
{
    const QJsonObject document = readDocument(json, name);
    Template t;
    t.name = name;
    // The reading order matters, because fonts, parameters and sources must already be in t when
    // the elements of groups and bands are checked against them. root.done() runs after every
    // top-level key has been taken, so an unknown top-level key is found only after all bands have
    // been read.
    try {
        Node root(document, QString());
        readPage(root.object(QStringLiteral("page")), t);
        readFonts(root, t);
        readParameters(root, t);
        readSources(root, t);
        readSortKeys(root, t);
        for (Node& g : root.objects(QStringLiteral("groups")))
            t.groups.push_back(readGroup(std::move(g), t));
        t.reportHeader = readBands(root, QStringLiteral("reportHeader"), t);
        t.pageHeader = readBands(root, QStringLiteral("pageHeader"), t);
        t.detail = readBands(root, QStringLiteral("detail"), t);
        t.pageFooter = readBands(root, QStringLiteral("pageFooter"), t);
        t.reportFooter = readBands(root, QStringLiteral("reportFooter"), t);
        root.done();
        checkBandSources(root, t);
        checkPageRoom(root, t);
    } catch (const ReportError& e) {
        // The code is kept and the reason gets the template's name in front, as in "notas.json no
        // es válida: page: ...".
        throw ReportError(e.code(), QStringLiteral("%1 no es válida: %2").arg(name, e.reason()));
    }
    return t;
}

Template readTemplate(const QString& path)
{
    // Messages show only the file name, not its directory.
    const QString name = QFileInfo(path).fileName();
    // Read only as a regular file of its own: a pipe in its place would hold the report up.
    QByteArray bytes;
    // A read failure is reported as TemplateUnreadable with the file error's own message, which
    // keeps it apart from invalid content.
    if (const plat::sys::FileError error = plat::sys::readRegularFile(path, bytes, plat::sys::Links::Refuse))
        throw ReportError(ReportError::TemplateUnreadable,
                          QStringLiteral("no se puede leer la plantilla %1: %2").arg(name, error.message));
    return parseTemplate(bytes, name);
}

} // namespace plat::report
