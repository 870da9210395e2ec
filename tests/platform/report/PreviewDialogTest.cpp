#include "ReportTestSupport.h"

#include "PdfText.h"

#include "report/Output.h"
#include "report/Painter.h"
#include "system/Messages.h"
#include "system/files/FileFaults.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtMath>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cerrno>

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
    EXPECT_TRUE(script.files[0].askToReplace) << "a PDF that exists is asked about in the dialog";
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
    EXPECT_EQ(testsupport::pdfText(path("guardado.pdf")), testsupport::pdfText(path("directo.pdf")))
        << "the extension is added, and the same pages are written";

    // A folder that cannot be written: a message, and the window stays.
    script.answerFile(path("no/existe/informe.pdf"));
    dialog.saveAsPdfAction()->trigger();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("No se ha podido guardar el PDF: "));
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));

    // A full disk: the earlier file of that name stays whole, and the message says why.
    QFile guardado(path("guardado.pdf"));
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    const QByteArray antes = guardado.readAll();
    guardado.close();
    {
        plat::sys::FileFaultGuard lleno(
            [](plat::sys::FileStep paso, const QString&) { return paso == plat::sys::FileStep::Write ? ENOSPC : 0; });
        script.answerFile(path("guardado.pdf"));
        dialog.saveAsPdfAction()->trigger();
    }
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[1].text,
              "No se ha podido guardar el PDF: No se puede escribir '" + path("guardado.pdf") + "': el disco está lleno.");
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    EXPECT_EQ(guardado.readAll(), antes);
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

// The preview shows a page by replaying a recording of its painting. A text
// clipped to its box must not clip what follows it: every
// frame and rule of the page shows, as in the PDF.
TEST_F(PreviewDialogTest, EveryRuleShowsAfterATextClippedToItsBox)
{
    Document document;
    document.title = QStringLiteral("reglas");
    document.landscape = true;
    FontSpec font;
    font.family = QStringLiteral("DejaVu Sans");
    font.points = 8;
    document.fonts.push_back(font);
    Page& page = document.pages.emplace_back();
    for (int fila = 0; fila < 6; ++fila) {
        const int y = 600 + fila * 500;
        DrawOp nombre;
        nombre.rect = QRect(600, y, 3000, 400);
        nombre.text = QStringLiteral("Fernández de Castro Villavicencio");
        page.ops.push_back(nombre);
        DrawOp marco;
        marco.kind = DrawOp::Kind::Box;
        marco.rect = QRect(4000, y, 2000, 400);
        marco.width = 10;
        page.ops.push_back(marco);
        DrawOp regla;
        regla.kind = DrawOp::Kind::Line;
        regla.line = QLine(7000, y + 300, 12000, y + 300);
        regla.width = 10;
        page.ops.push_back(regla);
    }

    QPicture grabacion;
    {
        QPainter painter(&grabacion);
        paintPage(painter, document, 0);
    }
    const qreal escala = grabacion.logicalDpiX() / 1440.0;
    QImage imagen(qCeil(16838 * escala), qCeil(11906 * escala), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    {
        QPainter painter(&imagen);
        painter.drawPicture(0, 0, grabacion);
    }
    // Near a point of the row's frame (its left side) and of its rule, a
    // pixel is drawn.
    auto oscuro = [&](int x, int y) {
        int gris = 255;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                gris = qMin(gris, qGray(imagen.pixel(qRound(x * escala) + dx, qRound(y * escala) + dy)));
        return gris < 220;
    };
    for (int fila = 0; fila < 6; ++fila) {
        SCOPED_TRACE(fila);
        const int y = 600 + fila * 500;
        EXPECT_TRUE(oscuro(4000, y + 200)) << "frame";
        EXPECT_TRUE(oscuro(9500, y + 300)) << "rule";
    }
}

} // namespace
} // namespace plat::report::test
