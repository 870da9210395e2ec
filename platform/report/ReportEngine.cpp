/*
 * Keeps one run's settings, builds them into a laid-out Document, and sends that document to a
 * window or a printer. render must succeed before output has anything to show. render checks
 * subreports, the sort field and formulas against the template, reads every source and lays the
 * report out. Any ReportError from either step is caught and kept as the last error number and
 * text.
 */
#include "report/ReportEngine.h"
#include "report/Layout.h"
#include "report/Output.h"
#include "report/ReportData.h"
#include "report/ReportError.h"
#include "report/Template.h"

#include <QRegularExpression>

namespace plat::report {

bool parseFormula(const QString& formula, QString& name, QString& text)
{
    // The name is an identifier and the text sits in single quotes, with '' standing for one
    // quote: "Titulo = 'Notas de ''junio'''" gives the name Titulo and the text Notas de 'junio'.
    static const QRegularExpression form(QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*=\s*'((?:[^']|'')*)'\s*$)"));
    const QRegularExpressionMatch m = form.match(formula);
    if (!m.hasMatch())
        return false;
    name = m.captured(1);
    text = m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return true;
}

// The whole object is replaced, so destination, zoom, the last error and the document also go back
// to their defaults.
void ReportEngine::reset()
{
    *this = ReportEngine();
}

void ReportEngine::setFormula(int index, const QString& formula)
{
    // An empty formula removes its index instead of being stored, so render never sees it.
    if (formula.isEmpty())
        m_formulas.remove(index);
    else
        m_formulas.insert(index, formula);
}

void ReportEngine::failWith(int number, const QString& text)
{
    m_errorNumber = number;
    m_errorString = text;
}

bool ReportEngine::render(plat::db::Connection& connection)
{
    // These are cleared first, so a failed render leaves no document and output refuses to run.
    m_document = Document();
    m_rendered = false;
    m_errorNumber = 0;
    m_errorString.clear();
    try {
        const Template report = readTemplate(m_file);
        for (const QString& name : m_subreports)
            if (!report.linkedSource(name))
                throw ReportError(ReportError::MissingSubreport,
                                  QStringLiteral("la plantilla %1 no tiene el subinforme «%2»").arg(report.name, name));

        LayoutInput input;
        input.report = &report;
        input.title = m_title;
        if (!m_sortField.isEmpty()) {
            // The trimmed field must be a sign followed by {@Name}: "-{@Alumno}" looks up Alumno
            // in any case and sorts descending. Any other form fails as an unknown sort key.
            static const QRegularExpression form(QStringLiteral(R"(^([+-])\{@([^}]+)\}$)"));
            const QRegularExpressionMatch m = form.match(m_sortField.trimmed());
            input.sort = m.hasMatch() ? report.sortKey(m.captured(2)) : nullptr;
            if (!input.sort)
                throw ReportError(ReportError::UnknownSortKey,
                                  QStringLiteral("la plantilla %1 no tiene el orden «%2»").arg(report.name, m_sortField));
            input.descending = m.captured(1) == u"-";
        }
        input.parameters = report.parameters;
        // Formulas apply in index order over the template's defaults, so a later one for the same
        // parameter overwrites an earlier one.
        for (const QString& f : std::as_const(m_formulas)) {
            QString name, text;
            if (!parseFormula(f, name, text))
                throw ReportError(ReportError::BadFormula, QStringLiteral("la fórmula «%1» no es nombre='texto'").arg(f));
            if (!report.hasParameter(name))
                throw ReportError(ReportError::BadFormula,
                                  QStringLiteral("la plantilla %1 no tiene el parámetro «%2»").arg(report.name, name));
            input.parameters[name.toLower()] = text;
        }

        // Every check above runs before any statement does. Each linked source is read whole, even
        // when no band prints it.
        const Table main = readTable(connection, report.mainSql, QStringLiteral("main"));
        std::map<QString, Table> linked;
        for (const auto& [key, source] : report.linked)
            linked.emplace(key, readTable(connection, source.sql, source.name));
        input.main = &main;
        input.linked = &linked;
        m_document = layOut(input);
        m_rendered = true;
        return true;
    } catch (const ReportError& e) {
        failWith(e.code(), e.reason());
    }
    return false;
}

bool ReportEngine::output()
{
    if (!m_rendered) {
        // When render failed, its own error is kept; DataFailed is set only when no render was
        // tried.
        if (m_errorNumber == 0)
            failWith(ReportError::DataFailed, QStringLiteral("el informe no se ha preparado"));
        return false;
    }
    try {
        if (m_destination == Destination::Window)
            currentOutput().preview(m_document, m_zoom);
        else
            currentOutput().print(m_document);
        return true;
    } catch (const ReportError& e) {
        failWith(e.code(), e.reason());
    }
    return false;
}

} // namespace plat::report
