#pragma once
// What goes wrong while a report is read, laid out or put out, with the
// reason the teacher is shown after "Error al imprimir el informe:".

#include <QString>

#include <stdexcept>

namespace plat::report {

class ReportError : public std::runtime_error {
public:
    // Numbered as the engine reports them (lastErrorNumber); 0 is no error.
    enum Code : int {
        TemplateUnreadable = 1, // the file is missing or cannot be read
        TemplateInvalid,        // not a template: bad JSON, a wrong or missing setting
        UnknownColumn,          // a field, key or link names a column its data lacks
        MissingSubreport,       // a subreport the report needs is not a linked source
        UnknownSortKey,         // a sort field names no sort key of the template
        BadFormula,             // a formula is not name='text', or names no parameter
        DataFailed,             // a source's statement failed
        NoPrinter,              // printing with no default printer
        OutputFailed,           // the printer or the PDF file could not be written
        OutputUnconfirmed,      // the PDF file is in its place, but its disk has not confirmed it
    };

    ReportError(Code code, const QString& reason) : std::runtime_error(reason.toStdString()), m_code(code), m_reason(reason) {}
    Code code() const { return m_code; }
    QString reason() const { return m_reason; }

private:
    Code m_code;
    QString m_reason;
};

} // namespace plat::report
