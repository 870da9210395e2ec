#include "report/Output.h"
#include "report/Painter.h"
#include "report/ReportError.h"

#include "system/Messages.h"
#include "system/files/AtomicFile.h"
#include "system/Modal.h"

#include <QAction>
#include <QDir>
#include <QGraphicsView>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QtMath>

#include <algorithm>

namespace plat::report {

namespace {

ReportOutput*& overrideOutput()
{
    static ReportOutput* output = nullptr;
    return output;
}

// The resolution of the PDF: fine enough for text and thin lines.
constexpr int PdfResolution = 1200;

class DesktopOutput : public ReportOutput {
public:
    void preview(const Document& document, int zoomPercent) override
    {
        QPrinter printer(QPrinter::HighResolution);
        PreviewDialog dialog(document, zoomPercent, &printer);
        plat::sys::showModal(&dialog);
    }

    void print(const Document& document) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw ReportError(ReportError::NoPrinter, QStringLiteral("no hay ninguna impresora predeterminada"));
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(document.title);
        printer.setFullPage(true);
        printer.setPageLayout(pageLayoutOf(document));
        QPainter painter;
        if (!painter.begin(&printer))
            throw ReportError(ReportError::OutputFailed,
                              QStringLiteral("no se puede imprimir en %1").arg(info.printerName()));
        paintDocument(painter, printer, document);
        if (!painter.end())
            throw ReportError(ReportError::OutputFailed,
                              QStringLiteral("no se ha podido terminar la impresión en %1").arg(info.printerName()));
    }
};

} // namespace

ReportOutput& desktopOutput()
{
    static DesktopOutput output;
    return output;
}

ReportOutput& currentOutput() { return overrideOutput() ? *overrideOutput() : desktopOutput(); }

OutputGuard::OutputGuard(ReportOutput* output) : m_previous(overrideOutput()) { overrideOutput() = output; }
OutputGuard::~OutputGuard() { overrideOutput() = m_previous; }

void writePdf(const Document& document, const QString& path)
{
    // Through the file service: a PDF that could not be written whole leaves
    // any earlier file of that name as it was.
    plat::sys::AtomicFileDevice file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(ReportError::OutputFailed, file.error().message);
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Brumel"));
        writer.setPageLayout(pageLayoutOf(document));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(ReportError::OutputFailed,
                              QStringLiteral("no se puede escribir %1").arg(QDir::toNativeSeparators(path)));
        paintDocument(painter, writer, document);
        painter.end();
    }
    if (!file.commit()) {
        const plat::sys::FileError& error = file.error();
        if (error.inPlace)
            throw ReportError(ReportError::OutputUnconfirmed,
                              QStringLiteral("El PDF se ha guardado en '%1', pero el disco no ha confirmado que quede "
                                             "guardado: %2. Vuelva a guardarlo antes de retirar el disco.")
                                  .arg(QDir::toNativeSeparators(path), plat::sys::systemErrorText(error.code)));
        throw ReportError(ReportError::OutputFailed, error.message);
    }
}

namespace {
// The printer is set before the window reads it, so that the window's
// orientation buttons show the document's.
QPrinter* preparedPrinter(QPrinter* printer, const Document& document)
{
    printer->setDocName(document.title);
    printer->setFullPage(true);
    printer->setPageLayout(pageLayoutOf(document));
    return printer;
}
} // namespace

PreviewDialog::PreviewDialog(const Document& document, int zoomPercent, QPrinter* printer, QWidget* parent)
    : QPrintPreviewDialog(preparedPrinter(printer, document), parent), m_document(document)
{
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(document.title);
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QPainter painter(target);
        paintDocument(painter, *target, m_document);
    });

    // Qt's own print dialog offers to print into a file, whose name it opens
    // as typed: a pipe there would hold the program for ever, and a failed
    // write would leave half a file. The print button asks through a print
    // dialog of ours, which offers printers only.
    for (QAction* action : findChildren<QAction*>())
        if (disconnect(action, SIGNAL(triggered(bool)), this, SLOT(_q_print())))
            connect(action, &QAction::triggered, this, &PreviewDialog::printOnPrinter);

    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        m_saveAsPdf = bar->addAction(QStringLiteral("Guardar como PDF"));
        m_saveAsPdf->setToolTip(QStringLiteral("Guardar el informe en un archivo PDF"));
        connect(m_saveAsPdf, &QAction::triggered, this, &PreviewDialog::saveAsPdf);
    }
    if (auto* view = findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(zoomPercent / 100.0);
        // Neither "fit" button is on at a zoom of its own.
        for (const char* fit : {"fitWidthAction", "fitPageAction"})
            if (auto* action = findChild<QAction*>(QLatin1String(fit)))
                action->setChecked(false);
    }
    resize(1000, 720);
}

PreviewDialog::~PreviewDialog() = default;

// The pages are laid out by the time the window first shows: it widens to
// show a page's whole width at the zoom asked (a landscape page at 90 % is
// wider than its first size) as far as the screen allows, keeps within the
// screen, and stands in its middle.
void PreviewDialog::showEvent(QShowEvent* event)
{
    QPrintPreviewDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    const auto* view = findChild<QGraphicsView*>();
    const QScreen* screen = this->screen();
    if (!view || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const int missing = qCeil(view->transform().mapRect(view->sceneRect()).width()) - view->viewport()->width();
    resize(std::min(width() + std::max(missing, 0), area.width() - frame.width()),
           std::min(height(), area.height() - frame.height()));
    const QSize outer = size() + frame;
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void PreviewDialog::saveAsPdf()
{
    const std::optional<QString> path = plat::sys::saveFileDialog(
        QStringLiteral("Guardar como PDF"), QDir::homePath(), QStringLiteral("Documentos PDF (*.pdf)|*.pdf"),
        m_document.title.isEmpty() ? QStringLiteral("informe.pdf") : m_document.title + QStringLiteral(".pdf"));
    // The dialog gives the name with ".pdf", and has asked about that file
    // (after refusing what is no file to replace, as the writer refuses it).
    if (!path || path->isEmpty())
        return;
    try {
        writePdf(m_document, *path);
    } catch (const ReportError& e) {
        plat::sys::beep();
        // A file in place, but unconfirmed, is no failure to save it.
        if (e.code() == ReportError::OutputUnconfirmed)
            plat::sys::msgBox(e.reason(), plat::sys::Exclamation);
        else
            plat::sys::msgBox(QStringLiteral("No se ha podido guardar el PDF: %1").arg(e.reason()),
                              plat::sys::Critical);
    }
}

void PreviewDialog::printOnPrinter()
{
    QPrinter* target = printer();
    QPrintDialog dialog(target, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (plat::sys::showModal(&dialog) != QDialog::Accepted)
        return;
    // Only a printer of the system is printed on, never a file: without a
    // printer to choose, Qt's printer falls back to writing a PDF.
    if (target->outputFormat() != QPrinter::NativeFormat || target->printerName().isEmpty()
        || !target->outputFileName().isEmpty()) {
        plat::sys::beep();
        plat::sys::msgBox(QStringLiteral("No se puede imprimir: no hay ninguna impresora. "
                                         "Use «Guardar como PDF» para guardar el informe en un archivo."),
                          plat::sys::Critical);
        return;
    }
    if (auto* view = findChild<QPrintPreviewWidget*>())
        view->print();
    accept();
}

int PreviewDialog::pageCount() const
{
    const auto* view = findChild<QPrintPreviewWidget*>();
    return view ? view->pageCount() : 0;
}

double PreviewDialog::zoomFactor() const
{
    const auto* view = findChild<QPrintPreviewWidget*>();
    return view ? view->zoomFactor() : 0;
}

} // namespace plat::report
