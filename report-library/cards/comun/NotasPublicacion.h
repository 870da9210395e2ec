#pragma once
// The grades of a publication (its Nota table) by id, read once by a report
// builder instead of one look-up per grade.

#include <QHash>
#include <QString>

namespace plat::db {
class Connection;
class Recordset;
} // namespace plat::db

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
    // The grades of a teaching type's grading systems, of the grade types
    // of its subjects, objectives and final grades (kinds 1, 2 and 4): a
    // grade of another system is not among them.
    static NotasPublicacion LeerTipoEnsenanza(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza);

    // The grade of an id; none for an id that Nota does not hold (0 included).
    const NotaPublicacion* Buscar(qint32 idNota) const;

private:
    static NotasPublicacion LeerFilas(plat::db::Recordset rs);
    QHash<qint32, NotaPublicacion> m_notas;
};

} // namespace informes
