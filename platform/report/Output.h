#pragma once
// Where a laid-out report goes: a preview window, the default printer, a PDF.

#include "report/Document.h"

#include <QPrintPreviewDialog>
#include <QString>

namespace plat::report {

// The two destinations the engine sends a report to. Failures throw
// ReportError (NoPrinter, OutputFailed).
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual void preview(const Document& document, int zoomPercent) = 0;
    virtual void print(const Document& document) = 0;
};

// The real one: a modal preview window, and the system's default printer.
ReportOutput& desktopOutput();

// The output in use: the desktop's unless a guard (tests) has put another.
ReportOutput& currentOutput();
class OutputGuard {
public:
    explicit OutputGuard(ReportOutput* output);
    ~OutputGuard();
    OutputGuard(const OutputGuard&) = delete;
    OutputGuard& operator=(const OutputGuard&) = delete;

private:
    ReportOutput* m_previous;
};

// Writes the document as a PDF file; the file appears whole or not at all.
// A file in its place whose folder's sync failed is OutputUnconfirmed, with
// the whole message for the teacher as its reason.
void writePdf(const Document& document, const QString& path);

// The preview window: the document's pages at the zoom asked for, the
// print button of the preview, and "Guardar como PDF". It prints on
// printer, which it sets to the document's page and which must outlive it.
// Its print button prints on a printer only: a file is written through
// "Guardar como PDF", never by the print dialog.
class PreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    PreviewDialog(const Document& document, int zoomPercent, QPrinter* printer, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    // Asks for a file name and writes the document there as a PDF.
    void saveAsPdf();
    QAction* saveAsPdfAction() const { return m_saveAsPdf; }
    int pageCount() const;
    double zoomFactor() const;

    // The print button: asks for the printer, then prints and closes.
    void printOnPrinter();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Document m_document;
    QAction* m_saveAsPdf = nullptr;
    bool m_shown = false;
};

} // namespace plat::report
