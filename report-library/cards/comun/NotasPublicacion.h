#pragma once
// The grades of a publication (its Nota table) by id, read once by a report
// builder instead of one look-up per grade.

#include <QHash>
#include <QString>

namespace plat::db {
class Connection;
}

namespace informes {

struct NotaPublicacion {
    QString descripcion;        // the long text; empty also for Null
    QString descripcionCorta;   // the short text
    bool aprobado = false;      // a passing grade
};

class NotasPublicacion {
public:
    // Every row of Nota, through the publication's connection.
    static NotasPublicacion Leer(plat::db::Connection& conPublicacion);

    // The grade of an id; none for an id that Nota does not hold (0 included).
    const NotaPublicacion* Buscar(qint64 idNota) const;

private:
    QHash<qint64, NotaPublicacion> m_notas;
};

} // namespace informes
