#pragma once
// What a report file gets from its name: the subreports it needs and the
// sort field of its listing.

#include <QString>
#include <QStringList>

namespace informes {

struct ReglasInforme {
    QStringList subinformes;   // in the order they are connected
    QString campoOrden;        // sort field 0, e.g. "+{@Alumno}"; empty for none
};

// The rules are matched on the file name of strInforme (the folders do not
// count), case-sensitively: a pattern that begins with a backslash matches a
// name that begins with the rest of it, any other a name that contains it.
// blnOrdenar: the teacher chose alphabetical order.
ReglasInforme ReglasDe(const QString& strInforme, bool blnOrdenar);

} // namespace informes
