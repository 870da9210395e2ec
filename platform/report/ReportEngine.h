#pragma once
// The report engine a report window holds: it keeps the settings of the
// next run (report file, subreports, sort field, formulas, destination),
// reads a template and all of its rows, lays the report out, and shows or
// prints it. Like a report control, it keeps its settings between runs and
// reports a failure through lastErrorNumber/lastErrorString.

#include "report/Document.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace plat::db {
class Connection;
}

namespace plat::report {

class ReportEngine {
public:
    enum class Destination { Window = 0, Printer = 1 };

    // Forgets the settings of the last run and its document.
    void reset();

    void setReportFileName(const QString& path) { m_file = path; }
    QString reportFileName() const { return m_file; }

    // A subreport the report needs: the template must have a linked source of that name.
    void connectSubreport(const QString& name) { m_subreports << name; }
    QStringList subreports() const { return m_subreports; }

    // "+{@Name}" or "-{@Name}": the rows follow the template's sort key Name,
    // ascending or descending, inside their groups; empty for none.
    void setSortField(const QString& field) { m_sortField = field; }
    QString sortField() const { return m_sortField; }

    // Formula i, "name='text'": the template's parameter name prints text.
    // An empty text clears it.
    void setFormula(int index, const QString& formula);
    QString formula(int index) const { return m_formulas.value(index); }
    QMap<int, QString> formulas() const { return m_formulas; }

    void setDestination(Destination destination) { m_destination = destination; }
    Destination destination() const { return m_destination; }
    void setWindowTitle(const QString& title) { m_title = title; }
    QString windowTitle() const { return m_title; }
    void setPageZoom(int percent) { m_zoom = percent; }
    int pageZoom() const { return m_zoom; }

    // Reads the template and every row of its sources through connection and
    // lays the report out. False, with the error kept, when it cannot.
    bool render(plat::db::Connection& connection);
    // Shows or prints the document of the last render. False, with the error kept, when it cannot.
    bool output();

    const Document& document() const { return m_document; }
    int lastErrorNumber() const { return m_errorNumber; }
    QString lastErrorString() const { return m_errorString; }

private:
    void failWith(int number, const QString& text);
    QString m_file;
    QStringList m_subreports;
    QString m_sortField;
    QMap<int, QString> m_formulas;
    Destination m_destination = Destination::Window;
    QString m_title;
    int m_zoom = 100;
    Document m_document;
    bool m_rendered = false;
    int m_errorNumber = 0;
    QString m_errorString;
};

// A formula "name='text'" read into its name and text (quotes doubled
// inside the text stand for one); false when it is not of that form.
bool parseFormula(const QString& formula, QString& name, QString& text);

} // namespace plat::report
