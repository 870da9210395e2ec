/*
 * Builds the pupils a section sheet works on and the list that shows them. LeerAlumnosSeccion
 * chooses one query from the teacher's role and stores only ids. LeerTextosAlumnos then reads
 * every pupil's roll number and name in a single query. LlenarListaAlumnos turns those texts into
 * list entries in the collection's order.
 */
#include "AlumnosSeccion.h"

#include "modPrincipal.h"

#include "db/Database.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace brumel {

namespace {
// Surnames joined and trimmed, then the name. A missing part (a pupil
// without a second surname) counts as empty: joined as it is, it would
// leave the pupil with no name at all.
const QString NombreAlumno = QStringLiteral(
    "Ltrim(Rtrim(IFNULL(Apellido_1, '') || ' ' || IFNULL(Apellido_2, ''))) || ', ' || IFNULL(Nombre, '') AS Nombre");
} // namespace

// The branches are tried in order: the tutor gets the whole section whatever his staff id, and the
// pending-subject query runs only for a teacher with a staff id above 0.
void LeerAlumnosSeccion(plat::db::Connection& conexion, const EleccionNotas& eleccion, bool esTutor,
                        Coleccion<cAlumno>& alumnos, const TablasFilas* pendientes)
{
    plat::db::Recordset rs;
    if (esTutor) {
        rs = conexion.execute(QStringLiteral("SELECT IDAlumno, ") + NombreAlumno
                                  + QStringLiteral(" FROM Alumno WHERE codSeccion=? ORDER BY OrdenSeccion"),
                              {eleccion.IDSeccion});
    } else if (eleccion.IDPersonalUsuario > 0 && pendientes) {
        // The table and column names from pendientes are written into the SQL text with arg. The
        // pupil must have a row in the rows table joined to the grades table whose evaluation is
        // the chosen one.
        rs = conexion.execute(
            QStringLiteral("SELECT IDAlumno, ") + NombreAlumno
                + QStringLiteral(" FROM Alumno WHERE codSeccion=? AND IDAlumno IN (SELECT CodAlumno FROM %1 INNER JOIN "
                                 "%2 ON %1.%3=%2.%4 WHERE %2.CodNumEvaluacion=?) ORDER BY OrdenSeccion")
                      .arg(QLatin1String(pendientes->filas), QLatin1String(pendientes->notas),
                           QLatin1String(pendientes->clave), QLatin1String(pendientes->claveNotas)),
            {eleccion.IDSeccion, eleccion.IDEvaluacion});
    } else if (eleccion.IDPersonalUsuario > 0) {
        // A subject detail counts if the teacher is its CodPersonal or its CodPersonalAsociado, so
        // his staff id is bound twice. Rows of evaluation 0 or of the chosen evaluation qualify.
        rs = conexion.execute(
            QStringLiteral("SELECT IDAlumno, ") + NombreAlumno
                + QStringLiteral(" FROM Alumno WHERE codSeccion=? AND IDAlumno IN (SELECT CodAlumno FROM "
                                 "Alumno_MateriaDetalles WHERE (CodNumEvaluacion=0 OR codNumEvaluacion=?) AND "
                                 "CodMateriaDetalles IN (SELECT IDMateriaDetalles FROM MateriaDetalles WHERE "
                                 "CodPersonal=? OR CodPersonalAsociado=?)) ORDER BY OrdenSeccion"),
            {eleccion.IDSeccion, eleccion.IDEvaluacion, eleccion.IDPersonalUsuario, eleccion.IDPersonalUsuario});
    } else {
        // With no staff id (0 or less), nothing is added and the collection is left as the caller
        // passed it.
        return;
    }
    // Rows arrive in OrdenSeccion order, so the collection, and later the list, keeps roll order.
    for (; !rs.eof(); rs.moveNext()) {
        auto alumno = std::make_unique<cAlumno>();
        alumno->IDAlumno = rs.int32(QStringLiteral("IDAlumno"));
        alumno->Estado = cConstCol::NoModificado;
        const int id = alumno->IDAlumno;
        alumnos.agregar(id, std::move(alumno));
    }
}

QString TextoAlumno(const QString& ordenSeccion, const QString& nombre)
{
    // Example: roll "7" gives "7   Pérez, Ana" and roll "12" gives "12 Pérez, Ana". An empty roll
    // number takes a single blank.
    return ordenSeccion + (ordenSeccion.size() == 1 ? QStringLiteral("   ") : QStringLiteral(" ")) + nombre;
}

QHash<int, QString> LeerTextosAlumnos(plat::db::Connection& conexion, const Coleccion<cAlumno>& alumnos)
{
    // The ids go as one parameter, a JSON array text such as "[3,8,15]", which json_each expands.
    // An empty collection gives "[]" and no rows.
    QStringList ids;
    for (const cAlumno& alumno : alumnos)
        ids << QString::number(alumno.IDAlumno);
    plat::db::Recordset rs = conexion.execute(
        QStringLiteral("SELECT IDAlumno, ") + NombreAlumno
            + QStringLiteral(", OrdenSeccion FROM Alumno WHERE IDAlumno IN (SELECT value FROM json_each(?))"),
        {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')});
    QHash<int, QString> textos;
    for (; !rs.eof(); rs.moveNext()) {
        const int id = rs.int32(QStringLiteral("IDAlumno"));
        // Only the first row read for an id is kept.
        if (!textos.contains(id))
            textos.insert(id, TextoAlumno(rs.value(QStringLiteral("OrdenSeccion")).toString(),
                                          rs.value(QStringLiteral("Nombre")).toString()));
    }
    return textos;
}

void LlenarListaAlumnos(plat::db::Connection& conexion, QComboBox& lista, const Coleccion<cAlumno>& alumnos)
{
    const QHash<int, QString> textos = LeerTextosAlumnos(conexion, alumnos);
    // Blocking the signals keeps the clearing and the additions from running the sheet's change
    // handler once for each entry.
    const QSignalBlocker bloqueo(&lista);
    lista.clear();
    for (const cAlumno& alumno : alumnos)
        lista.addItem(textos.value(alumno.IDAlumno, TextoAlumno(QString(), QString())), alumno.IDAlumno);
    AjustarAnchoLista(lista);
}

} // namespace brumel
