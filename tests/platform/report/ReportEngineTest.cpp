/*
 * Checks the report engine end to end against the test database. The fixture's render resets one
 * shared engine, loads a template, connects subreports, sets the sort field and numbered formulas,
 * and renders. Each test then inspects the resulting document: page count, the texts each page
 * prints, the PDF written from it and its paper size. Failing templates or settings must leave an
 * error number and a reason, with no pages and nothing to output. Where a rendered report goes is
 * observed through a ReportOutput recorder.
 */
#include "ReportTestSupport.h"

#include "FilaContinuada.h"
#include "PdfText.h"

#include "report/Output.h"
#include "report/ReportError.h"

#include <QJsonArray>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace plat::report::test {
namespace {

// Every test shares one engine, and several call render many times in a loop.
class ReportEngineTest : public ReportTest {
protected:
    // Renders a template over the rows there are, as the runner does.
    bool render(const QString& file, const QString& sortField = {}, const QStringList& formulas = {},
                const QStringList& subreports = {})
    {
        // A loop reuses this engine across cases, so it is reset first; the settings of one case
        // must not reach the next render.
        engine.reset();
        engine.setReportFileName(file);
        for (const QString& s : subreports)
            engine.connectSubreport(s);
        engine.setSortField(sortField);
        // Formulas are numbered from 1, so the first string in the list becomes formula 1.
        for (int i = 0; i < formulas.size(); ++i)
            engine.setFormula(i + 1, formulas[i]);
        engine.setWindowTitle(QStringLiteral("VOREL CENTRAL"));
        return engine.render(db);
    }
    QString golden() const { return templatePath(QStringLiteral("Resumen prueba.rpt")); }

    ReportEngine engine;
};

// The example template over two sections: the second starts a page of its
// own, the subject headings come from the Materias row of each section,
// the failures follow each evaluation, the pupils go by roll number.
TEST_F(ReportEngineTest, TheExampleReportPrintsToPdfAsExpected)
{
    fillSummary();
    // The sort string starts with + or -, and the sort cases below show the two give reversed
    // orders.
    ASSERT_TRUE(render(golden(), QStringLiteral("+{@OrdenSeccion}"))) << engine.lastErrorString().toStdString();
    writePdf(engine.document(), path("resumen.pdf"));
    // The same check against the golden template is repeated on the PDF in the ligature test
    // below.
    EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosBajoElCuerpo(path("resumen.pdf"), golden())));

    EXPECT_TRUE(testsupport::matchesExpected(testsupport::pdfText(path("resumen.pdf")),
                                             templatePath(QStringLiteral("Resumen prueba.txt"))));
    const testsupport::PdfPages pages = testsupport::pdfPages(path("resumen.pdf"));
    EXPECT_EQ(pages.count, 2);
    EXPECT_EQ(pages.paper, "A4");
    // 841.9 by 595.3 points is A4 with its long side across, which is why the height check is
    // labelled landscape.
    EXPECT_NEAR(pages.width, 841.9, 1);
    EXPECT_NEAR(pages.height, 595.3, 1) << "landscape";
}

TEST_F(ReportEngineTest, RowsFollowTheSortKeyInsideTheirGroups)
{
    fillSummary();
    const QString marta = "Sánchez Ortega, Marta", sean = "O'Donnell Ruiz, Sean";
    // Each case pairs a sort string with the order in which the three pupils should first appear
    // on page 0.
    const struct {
        const char* sort;
        QStringList order;   // first page, first evaluation
    } cases[] = {
        {"", {marta, sean, "Fernández de la Vega"}},
        {"+{@OrdenSeccion}", {sean, "Fernández de la Vega", marta}},
        {"-{@OrdenSeccion}", {marta, "Fernández de la Vega", sean}},
        {"+{@Alumno}", {"Fernández de la Vega", sean, marta}},
        {"+{@alumno}", {"Fernández de la Vega", sean, marta}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(render(golden(), c.sort)) << c.sort << ": " << engine.lastErrorString().toStdString();
        QStringList names;
        // Collects each expected name once, at the first page-0 text that begins with it, so the
        // list holds the order of first appearance.
        for (const QString& t : texts(engine.document(), 0))
            for (const QString& n : c.order)
                if (t.startsWith(n) && !names.contains(n))
                    names << n;
        EXPECT_EQ(names, c.order) << c.sort;
        // Groups stay whole: the second section is still on its own page.
        EXPECT_TRUE(texts(engine.document(), 1).contains("2º ESO B")) << c.sort;
    }
}

TEST_F(ReportEngineTest, ABadTemplateOrSettingIsReportedWithItsReason)
{
    fillSummary();
    // Each case builds its template inside a lambda at loop time, since some of them write a file
    // into the test folder first.
    const struct {
        const char* what;
        std::function<QString()> file;
        const char* sort;
        QStringList formulas;
        QStringList subreports;
        int code;
        const char* reason;
    } cases[] = {
        {"missing file", [] { return templatePath("Falta.rpt"); }, "", {}, {},
         ReportError::TemplateUnreadable, "Falta.rpt"},
        {"malformed file",
         [this] {
             // The file is closed when f goes out of scope on return, so the truncated JSON is on
             // disk before render reads it.
             QFile f(path("roto.rpt"));
             f.open(QIODevice::WriteOnly);
             f.write("{\"page\": ");
             return path("roto.rpt");
         },
         "", {}, {}, ReportError::TemplateInvalid, "no es JSON válido"},
        {"unknown column",
         [this] {
             // Qt JSON values are copies, so each changed level has to be written back up to j;
             // otherwise the change would be lost.
             return variant([](QJsonObject& j) {
                 QJsonObject detail = j["detail"].toObject();
                 QJsonArray elements = detail["elements"].toArray();
                 QJsonObject e = elements[1].toObject();
                 e["field"] = "alumnos";
                 elements[1] = e;
                 detail["elements"] = elements;
                 j["detail"] = detail;
             });
         },
         "", {}, {}, ReportError::UnknownColumn, "la columna «alumnos» no está en la fuente «main»"},
        {"column array past the table",
         [this] {
             return variant([](QJsonObject& j) {
                 QJsonObject detail = j["detail"].toObject();
                 QJsonArray elements = detail["elements"].toArray();
                 QJsonObject e = elements[2].toObject();
                 // Asking for 16 columns reaches past the table, and the expected reason names
                 // «nota16», the column that would be read.
                 e["count"] = 16;
                 elements[2] = e;
                 detail["elements"] = elements;
                 j["detail"] = detail;
             });
         },
         "", {}, {}, ReportError::UnknownColumn, "«nota16»"},
        {"missing subreport", [this] { return golden(); }, "", {}, {"54 Sub.rpt"},
         ReportError::MissingSubreport, "no tiene el subinforme «54 Sub.rpt»"},
        {"unknown sort key", [this] { return golden(); }, "+{@NombreAlumno}", {}, {},
         ReportError::UnknownSortKey, "{@NombreAlumno}"},
        {"formula not name='text'", [this] { return golden(); }, "", {"Titulo=INFORME"}, {},
         ReportError::BadFormula, "Titulo=INFORME"},
        {"formula of no parameter", [this] { return golden(); }, "", {"Titulo1='INFORME'"}, {},
         ReportError::BadFormula, "«Titulo1»"},
        {"a statement that writes",
         [this] {
             return variant([](QJsonObject& j) {
                 QJsonObject sources = j["sources"].toObject();
                 // A statement that deletes rows must be refused as unreadable data, and the row
                 // count after the loop shows it changed nothing.
                 sources["main"] = QJsonObject{{"sql", "DELETE FROM [104 ResumenEvaluacion Alumnos]"}};
                 j["sources"] = sources;
             });
         },
         "", {}, {}, ReportError::DataFailed, "la fuente «main» no se puede leer"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(render(c.file(), c.sort, c.formulas, c.subreports)) << c.what;
        EXPECT_EQ(engine.lastErrorNumber(), c.code) << c.what;
        EXPECT_TRUE(engine.lastErrorString().contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << engine.lastErrorString().toStdString();
        // A failed render leaves no pages, and output then has nothing to show and returns false.
        EXPECT_TRUE(engine.document().pages.empty()) << c.what;
        EXPECT_FALSE(engine.output()) << c.what << ": nothing to show";
    }
    // The example fill puts 8 rows in this table, and every failing case must leave all of them
    // there.
    EXPECT_EQ(db.execute("SELECT COUNT(*) FROM [104 ResumenEvaluacion Alumnos]").value(0).toInt(), 8)
        << "a template never changes the database";
}

TEST_F(ReportEngineTest, FormulasSetTheParametersTheTemplatePrints)
{
    fillSummary();
    // With no formula the template's own title prints. A doubled quote inside the quotes stands
    // for one quote, so ''1º'' prints as '1º'. Spaces around the name and the = sign are ignored,
    // and so is the case of the name.
    const struct {
        QStringList formulas;
        QString title;
    } cases[] = {
        {{}, "RESUMEN DE EVALUACIÓN"},
        {{"Titulo='INFORME DE EVALUACIÓN DE ''1º'''"}, "INFORME DE EVALUACIÓN DE '1º'"},
        {{" titulo = 'Otro'"}, "Otro"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(render(golden(), {}, c.formulas)) << engine.lastErrorString().toStdString();
        EXPECT_EQ(texts(engine.document(), 0).value(0), c.title);
        // The title is also the first text on the second page, so parameters print in the page
        // header of every page.
        EXPECT_EQ(texts(engine.document(), 1).value(0), c.title) << "on every page";
    }
}

TEST_F(ReportEngineTest, AGroupThatRunsOntoAnotherPageRepeatsItsHeader)
{
    rows.section(1, "2º ESO A");
    rows.subjects(1, {"LCL", "MAT"});
    // A single section and evaluation with 70 pupils, named with two digits (Alumno 01 to Alumno
    // 70), is long enough to run over three pages.
    for (int i = 1; i <= 70; ++i)
        rows.pupil(1, 1, "1ª Evaluación", QString::number(i), QStringLiteral("Alumno %1").arg(i, 2, 10, QChar('0')), {"BI"});
    rows.failures(1, 1, {"3", "4"});
    ASSERT_TRUE(render(golden())) << engine.lastErrorString().toStdString();

    const Document& d = engine.document();
    ASSERT_EQ(d.pages.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        const QStringList t = texts(d, p);
        EXPECT_EQ(t.value(0), "RESUMEN DE EVALUACIÓN") << "page header on page " << p + 1;
        EXPECT_TRUE(t.contains("2º ESO A")) << "section header on page " << p + 1;
        EXPECT_TRUE(t.contains("MAT")) << "subject headings on page " << p + 1;
        EXPECT_EQ(t.last(), QStringLiteral("Página %1 de 3").arg(p + 1));
    }
    // Every pupil once, in order, and the failures after the last one.
    QStringList all = texts(d);
    // Keeps only the pupil names and the Suspensos heading: 70 plus 1 gives 71. Index 69 is the
    // last pupil, and the heading comes after it.
    all = all.filter(QRegularExpression("^Alumno \\d\\d$|^Suspensos$"));
    ASSERT_EQ(all.size(), 71);
    EXPECT_EQ(all.first(), "Alumno 01");
    EXPECT_EQ(all[69], "Alumno 70");
    EXPECT_EQ(all.last(), "Suspensos");
    // No body band crosses the page footer.
    const int pie = d.height - 567 - 300;
    // Only texts whose top is above pie are checked, so the footer texts below it are left out;
    // each text checked must end at or above pie.
    for (const Page& page : d.pages)
        for (const DrawOp& op : page.ops)
            if (op.kind == DrawOp::Kind::Text && op.rect.top() < pie) {
                EXPECT_LE(op.rect.top() + op.rect.height(), pie);
            }
}

// Letters that fonts join into ligatures ("fi", "fl") are written one by
// one, so a saved report is searched and copied with the words as typed.
TEST_F(ReportEngineTest, ThePdfHoldsPlainLettersWithoutLigatures)
{
    fillSummary();
    // The title holds "fi" and "fl", which fonts can join into ligatures; the PDF text must still
    // contain the words as typed.
    ASSERT_TRUE(render(golden(), {}, {"Titulo='Suficiente: calificación final, flor'"}))
        << engine.lastErrorString().toStdString();
    writePdf(engine.document(), path("letras.pdf"));
    EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosBajoElCuerpo(path("letras.pdf"), golden())));
    const QString texto = testsupport::pdfText(path("letras.pdf"));
    EXPECT_TRUE(texto.contains("Suficiente: calificación final, flor")) << texto.toStdString();
}

TEST_F(ReportEngineTest, AReportWithoutRowsIsOnePageOfHeadings)
{
    // No fill here, so the tables are empty.
    ASSERT_TRUE(render(golden())) << engine.lastErrorString().toStdString();
    ASSERT_EQ(engine.document().pages.size(), 1u);
    // With no rows, only the page header title and the page footer print.
    EXPECT_EQ(texts(engine.document()), (QStringList{"RESUMEN DE EVALUACIÓN", "Página 1 de 1"}));
}

// Records where the engine sends a report instead of showing or printing it.
class Recorder : public ReportOutput {
public:
    // Records the zoom and the page count it was given, so the test can tell which call the engine
    // made.
    void preview(const Document& d, int zoom) override { calls << QStringLiteral("preview %1 %2").arg(zoom).arg(d.pages.size()); }
    void print(const Document& d) override { calls << QStringLiteral("print %1").arg(d.pages.size()); }
    QStringList calls;
};

TEST_F(ReportEngineTest, TheDestinationChoosesPreviewOrPrinter)
{
    fillSummary();
    Recorder recorder;
    // While guard lives, the engine's output reaches recorder, not a window or a printer.
    OutputGuard guard(&recorder);
    for (auto destination : {ReportEngine::Destination::Window, ReportEngine::Destination::Printer}) {
        ASSERT_TRUE(render(golden()));
        engine.setDestination(destination);
        engine.setPageZoom(90);
        EXPECT_TRUE(engine.output());
    }
    // The window destination calls preview with zoom 90 over the 2 pages; the printer destination
    // calls print.
    EXPECT_EQ(recorder.calls, (QStringList{"preview 90 2", "print 2"}));
}

TEST_F(ReportEngineTest, PrintingWithoutADefaultPrinterSaysSo)
{
    // Skipped when a default printer exists, since output would then go to it and not fail.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    fillSummary();
    ASSERT_TRUE(render(golden()));
    engine.setDestination(ReportEngine::Destination::Printer);
    EXPECT_FALSE(engine.output());
    EXPECT_EQ(engine.lastErrorNumber(), ReportError::NoPrinter);
    EXPECT_EQ(engine.lastErrorString(), "no hay ninguna impresora predeterminada");
}

} // namespace
} // namespace plat::report::test
