/*
 * Reads the name of the tutor's observation grade kind and fills a combo box with the observations
 * a course offers in an evaluation. One lookup takes the grade kinds of every subject kind whose
 * CodEspecificarTipoMateria is 5; the other narrows them to the grading systems of one teaching
 * type. Both hand the result and the Nombre column to PrimerTexto.
 */
#include "ObservacionesTutor.h"

#include "BdPublicacion.h"

#include "db/Database.h"

#include <QComboBox>

namespace brumel {

namespace {

// Chooses the first entry whose data is the value; no entry when none has it.
void SeleccionarPorItemData(QComboBox& lista, int valor) { lista.setCurrentIndex(lista.findData(valor)); }

} // namespace

std::optional<QString> NombreObservacionTutor(plat::db::Connection& conexion)
{
    return PrimerTexto(conexion.execute(QStringLiteral(
                           "SELECT TipoNota.Nombre FROM TipoNota INNER JOIN TipoMateria ON "
                           "TipoNota.CodTipoMateria=TipoMateria.IDTipoMateria WHERE TipoMateria.CodEspecificarTipoMateria=5")),
                       QStringLiteral("Nombre"));
}

std::optional<QString> NombreObservacionTutor(plat::db::Connection& conexion, int idTipoEnsenanza)
{
    // The nested subqueries keep only subject kinds of grading systems whose CodTipoEnsenanza is
    // the given teaching type.
    return PrimerTexto(
        conexion.execute(
            QStringLiteral("SELECT Nombre FROM TipoNota WHERE codtipomateria IN (SELECT idtipomateria FROM Tipomateria "
                           "WHERE CodEspecificarTipoMateria=5 AND CodSistemaCalificacion IN (SELECT "
                           "IDSistemaCalificacion FROM SistemaCalificacion WHERE CodTipoEnsenanza=?))"),
            {idTipoEnsenanza}),
        QStringLiteral("Nombre"));
}

bool LlenarObservacionesTutor(plat::db::Connection& conexion, const EleccionNotas& eleccion, QComboBox& lista,
                              int observacion)
{
    // The table has no key: a code that is no number is named by its rowid.
    plat::db::Recordset rs = conexion.execute(
        QStringLiteral("SELECT rowid, CodNota,DescripcionNota FROM ObsTutor WHERE CodCurso=? AND CodNumEvaluacion=? "
                       "ORDER BY Descripcionnota"),
        {eleccion.IDCurso, eleccion.IDEvaluacion});
    // An empty result returns before the blank entry is added, so the list stays as the caller
    // left it.
    if (rs.recordCount() == 0)
        return false;
    // The blank entry carries data 0, so an observation code of 0 selects it.
    lista.addItem(QStringLiteral(" "), 0);
    for (; !rs.eof(); rs.moveNext())
        lista.addItem(rs.value(QStringLiteral("Descripcionnota")).toString(),
                      rs.int32(QStringLiteral("codNota")));
    // A code the list lacks gives findData -1, and setCurrentIndex(-1) leaves no entry current.
    SeleccionarPorItemData(lista, observacion);
    return true;
}

} // namespace brumel
