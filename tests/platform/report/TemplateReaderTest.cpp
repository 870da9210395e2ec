/*
 * Checks the template reader. readTemplate loads a file, and parseTemplate parses bytes under a
 * given name. A template that reads correctly yields page size, orientation, groups, linked
 * sources, sort keys and expanded column fields. Every refusal throws ReportError with
 * TemplateInvalid, with a reason that begins with the file name and tells what is wrong. A file
 * that does not exist is TemplateUnreadable.
 */
#include "ReportTestSupport.h"

#include "report/ReportError.h"
#include "report/Template.h"

namespace plat::report::test {
namespace {

// The smallest template there is, with one change made to it.
QByteArray smallest(const char* extra = "", const char* detail = R"({"height": 200, "elements": [
    {"type": "field", "field": "alumno", "x": 0, "y": 0, "w": 2000, "h": 200, "font": "normal"}]})")
{
    // %1 is the detail band and %2 is extra text placed after it inside the same object, so an
    // extra key has to start with a comma.
    return QStringLiteral(R"({"page": {"orientation": "portrait"},
        "fonts": {"normal": {"family": "DejaVu Sans", "points": 9}},
        "sources": {"main": {"sql": "SELECT * FROM [104 ResumenEvaluacion Alumnos]"}},
        "detail": %1 %2})")
        .arg(QString::fromUtf8(detail), QString::fromUtf8(extra))
        .toUtf8();
}

TEST(TemplateReaderTest, ReadsTheExampleTemplate)
{
    const Template t = readTemplate(templatePath(QStringLiteral("Resumen prueba.rpt")));
    EXPECT_TRUE(t.landscape);
    EXPECT_GT(t.pageWidth, t.pageHeight);
    EXPECT_EQ(t.pageWidth, 16838) << "A4 is 297 mm";
    ASSERT_EQ(t.groups.size(), 2u);
    // The first group breaks on codorden, and the report starts each of its groups on a new page.
    EXPECT_EQ(t.groups[0].keys, QStringList{"codorden"});
    EXPECT_TRUE(t.groups[0].pageBreak);
    ASSERT_EQ(t.groups[0].header.size(), 2u);
    // Linked sources are found by name regardless of case, and each carries the key fields that
    // tie it to the main rows.
    ASSERT_NE(t.linkedSource("Suspensos"), nullptr) << "source names compare without regard to case";
    EXPECT_EQ(t.linkedSource("suspensos")->link, (QStringList{"codorden", "idnumevaluacion"}));
    // Sort keys are looked up regardless of case too, and this key sorts as a number.
    ASSERT_NE(t.sortKey("ordenseccion"), nullptr);
    EXPECT_TRUE(t.sortKey("OrdenSeccion")->numeric);
    // A columns element expands into one field per column, numbered with two digits from 01; here
    // there are six.
    EXPECT_EQ(t.groups[0].header[1].elements[2].fields(),
              (QStringList{"materia01", "materia02", "materia03", "materia04", "materia05", "materia06"}));
}

TEST(TemplateReaderTest, ABadTemplateIsRefusedWithItsReason)
{
    // Each case holds a template that must be refused and a piece of text its reason must contain.
    // Most are the smallest template with one fault added.
    const struct {
        const char* what;
        QByteArray json;
        const char* reason;
    } cases[] = {
        {"not JSON", "{\"page\": {", "no es JSON válido"},
        {"not an object", "[1, 2]", "no es una plantilla"},
        {"no main source", R"({"page": {}, "sources": {}})", "falta la fuente «main»"},
        {"a misspelt key", smallest(R"(, "pageheader": {"height": 100})"), "clave desconocida «pageheader»"},
        {"an unknown element", smallest("", R"({"height": 200, "elements": [{"type": "picture", "x": 0}]})"),
         "tipo de elemento desconocido «picture»"},
        {"a font not declared",
         smallest("", R"({"height": 200, "elements": [
             {"type": "text", "text": "x", "w": 10, "h": 10, "font": "grande"}]})"),
         "la fuente «grande» no está en «fonts»"},
        {"a parameter not declared",
         smallest("", R"({"height": 200, "elements": [
             {"type": "parameter", "name": "Titulo1", "w": 10, "h": 10, "font": "normal"}]})"),
         "el parámetro «Titulo1» no está en «parameters»"},
        {"columns without a number",
         smallest("", R"({"height": 200, "elements": [
             {"type": "columns", "field": "nota", "count": 3, "w": 10, "h": 10, "font": "normal"}]})"),
         "lleva '#'"},
        {"a band of an unknown source", smallest(R"(, "reportFooter": {"height": 100, "source": "suspensos"})"),
         "la fuente «suspensos» no está en «sources»"},
        {"a size in text", smallest("", R"({"height": "200"})"), "«height» debe ser un número entero"},
        {"lines kept together without a source", smallest("", R"({"height": 200, "keepTogether": ["alumno"]})"),
         "«keepTogether» solo vale en una banda con «source»"},
        {"a heading with a source",
         smallest("", R"({"height": 200, "heading": {"height": 100, "source": "suspensos"}})"),
         "una banda de «heading» no lleva «source», «heading» ni «keepWithPrevious»"},
        {"a band kept with the previous one under a heading of its own",
         smallest(R"(, "reportFooter": {"height": 100, "keepWithPrevious": true, "heading": {"height": 100}})"),
         "«keepWithPrevious» solo vale en una banda sin «heading»"},
        {"a repeat that is not true or false",
         smallest("", R"({"height": 200, "elements": [
             {"type": "field", "field": "alumno", "w": 10, "h": 10, "font": "normal", "repeat": "no"}]})"),
         "«repeat» debe ser true o false"},
        {"a page other than A4", R"({"page": {"size": "Letter"}, "sources": {"main": {"sql": "SELECT 1"}}})",
         "«size» solo puede ser A4"},
        {"margins wider than the page",
         R"({"page": {"left": 9000, "right": 9000}, "sources": {"main": {"sql": "SELECT 1"}}})", "márgenes"},
    };
    // Parsing must throw for every case; a parse that returns counts as a failure, because the
    // template was accepted.
    for (const auto& c : cases) {
        try {
            parseTemplate(c.json, QStringLiteral("Prueba.rpt"));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.code(), ReportError::TemplateInvalid) << c.what;
            EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.reason))) << c.what << ": " << e.reason().toStdString();
            // The name passed to parseTemplate begins every reason, so the message tells which
            // template is at fault.
            EXPECT_TRUE(e.reason().startsWith(QStringLiteral("Prueba.rpt"))) << c.what;
        }
    }
}

TEST(TemplateReaderTest, AMissingFileIsUnreadable)
{
    // Reading a file that does not exist must throw, and the reason must name the file.
    try {
        readTemplate(templatePath(QStringLiteral("No existe.rpt")));
        ADD_FAILURE() << "read";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.code(), ReportError::TemplateUnreadable);
        EXPECT_TRUE(e.reason().contains(QStringLiteral("No existe.rpt")));
    }
}

} // namespace
} // namespace plat::report::test
