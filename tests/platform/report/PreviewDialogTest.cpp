#include "ReportTestSupport.h"

#include "PdfText.h"

#include "report/Output.h"
#include "system/Messages.h"

#include <QAction>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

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

// A landscape page at 90 % is wider than the window's first size: on this
// 1280 × 800 screen the window opens wide enough to show the page's whole
// width; at a zoom whose page no screen width holds, it takes the screen's
// width and no more. The zoom stays as asked.
TEST_F(PreviewDialogTest, OpensWideEnoughForThePagesWidthAsTheScreenAllows)
{
    fillSummary();
    ReportEngine engine;
    engine.setReportFileName(templatePath(QStringLiteral("Resumen prueba.rpt")));
    ASSERT_TRUE(engine.render(db)) << engine.lastErrorString().toStdString();
    for (int zoom : {90, 150}) {
        SCOPED_TRACE(zoom);
        QPrinter printer;
        PreviewDialog dialog(engine.document(), zoom, &printer);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect pantalla = dialog.screen()->availableGeometry();
        ASSERT_EQ(pantalla.width(), 1280);
        const QScrollBar* barra = dialog.findChild<QGraphicsView*>()->horizontalScrollBar();
        if (zoom == 90) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return barra->maximum() == 0; })) << "scrolls by " << barra->maximum();
            EXPECT_GT(dialog.width(), 1000) << "wider than its first size";
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().width() == pantalla.width(); }))
                << dialog.frameGeometry().width();
            EXPECT_GT(barra->maximum(), 0);
        }
        EXPECT_TRUE(pantalla.contains(dialog.frameGeometry())) << "within the screen";
        EXPECT_DOUBLE_EQ(dialog.zoomFactor(), zoom / 100.0);
    }
}

} // namespace
} // namespace plat::report::test
