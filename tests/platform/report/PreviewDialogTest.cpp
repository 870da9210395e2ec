#include "ReportTestSupport.h"

#include "PdfText.h"

#include "report/Output.h"
#include "system/Messages.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace plat::report::test {
namespace {

class PreviewDialogTest : public ReportTest {};

TEST_F(PreviewDialogTest, ShowsThePagesAtTheZoomAskedAndSavesThemAsPdf)
{
    fillSummary();
    ReportEngine engine;
    engine.setReportFileName(templatePath(QStringLiteral("Resumen prueba.rpt")));
    engine.setWindowTitle(QStringLiteral("VOREL CENTRAL"));
    ASSERT_TRUE(engine.render(db)) << engine.lastErrorString().toStdString();
    writePdf(engine.document(), path("directo.pdf"));
    // The rows are gone before the window opens: its pages do not need them.
    db.execute("DELETE FROM [104 ResumenEvaluacion Alumnos]");

    QPrinter printer;
    PreviewDialog dialog(engine.document(), 90, &printer);
    dialog.findChild<QPrintPreviewWidget*>()->updatePreview();
    EXPECT_EQ(dialog.windowTitle(), "VOREL CENTRAL");
    EXPECT_DOUBLE_EQ(dialog.zoomFactor(), 0.9);
    EXPECT_EQ(dialog.pageCount(), 2);
    ASSERT_NE(dialog.saveAsPdfAction(), nullptr);
    EXPECT_EQ(dialog.saveAsPdfAction()->text(), "Guardar como PDF");

    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guard(&script);
    script.answerFile(path("guardado"));
    dialog.saveAsPdfAction()->trigger();
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_EQ(script.files[0].kind, plat::sys::FileDialogRecord::Save);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(testsupport::pdfText(path("guardado.pdf")), testsupport::pdfText(path("directo.pdf")))
        << "the extension is added, and the same pages are written";

    // A folder that cannot be written: a message, and the window stays.
    script.answerFile(path("no/existe/informe.pdf"));
    dialog.saveAsPdfAction()->trigger();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("No se ha podido guardar el PDF: "));
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
}

} // namespace
} // namespace plat::report::test
