#include "ReportTestSupport.h"

#include "FilaContinuada.h"
#include "PdfText.h"

#include "report/Output.h"
#include "report/Painter.h"
#include "system/Messages.h"
#include "system/files/FileFaults.h"
#include "system/Modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_TRUE(testsupport::sinFallos(
        testsupport::fallosBajoElCuerpo(path("guardado.pdf"), templatePath(QStringLiteral("Resumen prueba.rpt")))));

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

// A page with one line of text: enough to save.
Document unaPagina()
{
    Document document;
    document.title = QStringLiteral("informe");
    FontSpec font;
    font.family = QStringLiteral("DejaVu Sans");
    font.points = 10;
    document.fonts.push_back(font);
    DrawOp texto;
    texto.rect = QRect(600, 600, 6000, 400);
    texto.text = QStringLiteral("Resumen de evaluación");
    document.pages.emplace_back().ops.push_back(texto);
    return document;
}

// "Guardar como PDF" on a name that is a link to a pipe refuses it, naming
// the link and the pipe: the pipe stays a pipe, nothing is written into it,
// and nothing is left beside it.
TEST_F(PreviewDialogTest, APdfNameThatLeadsToAPipeIsRefusedAndThePipeStays)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("fuera"));
    const QString tuberia = path("fuera/tuberia");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tuberia).constData(), 0600), 0);
    const int lector = ::open(QFile::encodeName(tuberia).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    ASSERT_TRUE(QFile::link(tuberia, path("informe.pdf")));

    QPrinter printer;
    PreviewDialog dialog(unaPagina(), 90, &printer);
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guard(&script);
    script.answerFile(path("informe.pdf"));
    dialog.saveAsPdfAction()->trigger();

    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "No se ha podido guardar el PDF: No se puede escribir '" + path("informe.pdf")
                                           + "': es un enlace simbólico a '" + QFileInfo(tuberia).canonicalFilePath()
                                           + "', que no es un archivo normal, sino una tubería.");
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(tuberia).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is not replaced";
    EXPECT_TRUE(QFileInfo(path("informe.pdf")).isSymLink());
    char byte;
    EXPECT_LE(::read(lector, &byte, 1), 0) << "nothing is written into the pipe";
    ::close(lector);
    EXPECT_EQ(QDir(path("fuera")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"tuberia"});
}

// A PDF in its place whose folder the disk did not confirm is told as it
// is: saved there, unconfirmed, with the cause; never as a PDF that could
// not be saved.
TEST_F(PreviewDialogTest, APdfInPlaceButUnconfirmedIsSaidToBeThere)
{
    QPrinter printer;
    PreviewDialog dialog(unaPagina(), 90, &printer);
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guard(&script);
    {
        plat::sys::FileFaultGuard sinConfirmar(
            [](plat::sys::FileStep paso, const QString&) { return paso == plat::sys::FileStep::SyncFolder ? EIO : 0; });
        script.answerFile(path("informe.pdf"));
        dialog.saveAsPdfAction()->trigger();
    }
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "El PDF se ha guardado en '" + path("informe.pdf")
                                           + "', pero el disco no ha confirmado que quede guardado: error de lectura "
                                             "o escritura en el disco. Vuelva a guardarlo antes de retirar el disco.");
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Exclamation));
    QFile guardado(path("informe.pdf"));
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    EXPECT_TRUE(guardado.readAll().startsWith("%PDF"));
}

// The print button asks for a printer only: its dialog offers no printing
// into a file, whose name Qt's own dialog opens as typed (a pipe there held
// the program for ever). A printer whose file name is a pipe, as printing
// into a file would leave it, writes nothing into it; without a printer to
// choose, nothing is printed and the window stays.
TEST_F(PreviewDialogTest, ThePrintButtonPrintsOnAPrinterNeverIntoAFile)
{
    fillSummary();
    ReportEngine engine;
    engine.setReportFileName(templatePath(QStringLiteral("Resumen prueba.rpt")));
    ASSERT_TRUE(engine.render(db)) << engine.lastErrorString().toStdString();

    const QString tuberia = path("informe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tuberia).constData(), 0600), 0);
    // A reader that never waits: a write into the pipe would not block, and shows.
    const int lector = ::open(QFile::encodeName(tuberia).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);

    QPrinter printer;
    printer.setOutputFileName(tuberia);
    PreviewDialog dialog(engine.document(), 90, &printer);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guard(&script);

    const bool hayImpresora = !QPrinterInfo::availablePrinterNames().isEmpty();
    struct Visto {
        bool alArchivo = true;
        QStringList destinos;
        bool nombreVisible = true;
    };
    std::vector<Visto> vistos;
    plat::sys::ModalHandlerGuard modal([&](QWidget* ventana) {
        auto* impresion = qobject_cast<QPrintDialog*>(ventana);
        if (!impresion)
            return 0;
        Visto visto;
        visto.alArchivo = impresion->testOption(QAbstractPrintDialog::PrintToFile);
        if (auto* destinos = impresion->findChild<QComboBox*>(QStringLiteral("printers")))
            for (int i = 0; i < destinos->count(); ++i)
                visto.destinos << destinos->itemText(i);
        if (auto* nombre = impresion->findChild<QLineEdit*>(QStringLiteral("filename")))
            visto.nombreVisible = nombre->isVisible();
        vistos.push_back(visto);
        // The print button of the dialog, as the teacher presses it; never
        // onto a real printer of the machine the tests run on.
        if (hayImpresora)
            impresion->reject();
        else
            impresion->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return impresion->result();
    });
    // Qt's own dialog, which does not go through the program's modal
    // windows, is closed unanswered rather than left waiting.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [] {
        for (QWidget* ventana : QApplication::topLevelWidgets())
            if (auto* impresion = qobject_cast<QPrintDialog*>(ventana); impresion && impresion->isVisible())
                impresion->reject();
    });
    vigia.start(200);

    QAction* imprimir = nullptr;
    for (QAction* action : dialog.findChildren<QAction*>())
        if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
            imprimir = action;
    ASSERT_NE(imprimir, nullptr);
    imprimir->trigger();

    ASSERT_EQ(vistos.size(), 1u) << "the print dialog is the program's own";
    EXPECT_FALSE(vistos[0].alArchivo);
    EXPECT_FALSE(vistos[0].destinos.contains(QPrintDialog::tr("Print to File (PDF)")))
        << vistos[0].destinos.join('|').toStdString();
    EXPECT_FALSE(vistos[0].nombreVisible) << "no file name is asked";
    char byte;
    EXPECT_LE(::read(lector, &byte, 1), 0) << "nothing is written into the pipe";
    ::close(lector);
    if (!hayImpresora) {
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(script.messages[0].text.startsWith("No se puede imprimir: no hay ninguna impresora."))
            << script.messages[0].text.toStdString();
        EXPECT_TRUE(dialog.isVisible()) << "the preview stays open";
    }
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
