/*
 * Builds the grade lists offered by grid cells. LeerNotasPermitidas assembles one SQL statement
 * from a FiltroNotas, appending each clause together with its bound values so every ? meets its
 * value in order. The Filtro helpers fill the filter for each grid kind; FiltroObjetivo and
 * FiltroFinal start from FiltroMateria and change only what differs. TextoNota reads one grade's
 * short text, and AnchoTexto and AnchoCompletoNotas turn font widths in pixels into twips.
 */
#include "NotasPermitidas.h"

#include "db/Database.h"

#include <QFontMetrics>
#include <QWidget>
#include <cmath>

namespace brumel {

namespace {
// Twips per inch, used to turn a pixel width into twips with the window's logical DPI.
constexpr int TwipsPorPulgada = 1440;
} // namespace

std::vector<OpcionNota> LeerNotasPermitidas(plat::db::Connection& conexion, const EleccionNotas& eleccion,
                                            const FiltroNotas& filtro)
{
    QString sql = QStringLiteral(
        "SELECT IDNota, DescripcionCorta FROM Nota WHERE NotaExcepcional=0 AND (CodModelo=0 OR CodModelo IN "
        "(SELECT CodModelo FROM Seccion WHERE IDSeccion=?)) AND (CodCurso=0 OR CodCurso=?) AND (CodNumevaluacion=0 "
        "OR CodNumEvaluacion=?)");
    // Bound in the order of the three placeholders above: section, course, evaluation.
    QVariantList valores{eleccion.IDSeccion, eleccion.IDCurso, eleccion.IDEvaluacion};
    if (filtro.idMateria) {
        sql += QStringLiteral(" AND (CodMateria=0 OR CodMateria=?)");
        valores << *filtro.idMateria;
    }
    if (filtro.profesores) {
        sql += QStringLiteral(" AND (CodPersonal=0 OR CodPersonal=? OR CodPersonal=?)");
        // Two placeholders, two values; both ids may be the same teacher.
        valores << filtro.profesores->first << filtro.profesores->second;
    } else {
        // Without teachers only grades defined for any teacher are offered.
        sql += QStringLiteral(" AND (CodPersonal=0)");
    }

    // This parenthesis stays open until the ORDER BY line, so the flag and teaching-type tests
    // below land inside the TipoNota subquery.
    sql += QStringLiteral(" AND CodTipoNota IN (SELECT IDTipoNota FROM TipoNota WHERE Orden=?");
    valores << filtro.columna;
    switch (filtro.banderas) {
    case BanderasTipoNota::Ninguna: break;
    case BanderasTipoNota::Materia: sql += QStringLiteral(" AND Materia=-1 AND Observacion=0 AND Evaluacion=-1"); break;
    case BanderasTipoNota::Objetivo: sql += QStringLiteral(" AND Materia=0 AND Observacion=-1 AND Evaluacion=-1"); break;
    case BanderasTipoNota::Final: sql += QStringLiteral(" AND Materia=-1 AND Observacion=0"); break;
    }
    if (filtro.delTipoEnsenanza) {
        sql += QStringLiteral(" AND CodTipoMateria IN (SELECT IDTipoMateria FROM TipoMateria WHERE");
        if (filtro.especie) {
            // Ends with AND so it joins the grading-system test that always follows.
            sql += QStringLiteral(" CodEspecificarTipoMateria=? AND");
            valores << int(*filtro.especie);
        }
        sql += QStringLiteral(" CodSistemaCalificacion IN (SELECT IDSistemaCalificacion FROM SistemaCalificacion "
                              "WHERE CodTipoEnsenanza=?))");
        valores << eleccion.IDTipoEnsenanza;
    }
    sql += QStringLiteral(") ORDER BY DescripcionCorta COLLATE NOCASE_UNICODE");

    plat::db::Recordset rs = conexion.execute(sql, valores);
    std::vector<OpcionNota> opciones;
    // Example: with blancoSiempre and no matching rows the result is just (" ", 0); with
    // blancoSiempre false and no rows it is empty.
    if (filtro.blancoSiempre || rs.recordCount() > 0)
        opciones.push_back({QStringLiteral(" "), 0});
    for (; !rs.eof(); rs.moveNext())
        opciones.push_back({rs.value(QStringLiteral("DescripcionCorta")).toString(),
                            rs.int32(QStringLiteral("IDNota"))});
    return opciones;
}

// Leaves delTipoEnsenanza true and especie unset, so any subject-row kind of the teaching type's
// grading system qualifies.
FiltroNotas FiltroMateria(int columna, int idMateria, int idProfesor, int idProfesorAsociado)
{
    FiltroNotas f;
    f.columna = columna;
    f.idMateria = idMateria;
    f.profesores = std::make_pair(idProfesor, idProfesorAsociado);
    f.banderas = BanderasTipoNota::Materia;
    return f;
}

FiltroNotas FiltroObjetivo(int columna, int idObjetivo, int idProfesor, int idProfesorAsociado)
{
    FiltroNotas f = FiltroMateria(columna, idObjetivo, idProfesor, idProfesorAsociado);
    f.banderas = BanderasTipoNota::Objetivo;
    return f;
}

// No teachers and no flags: only grades for any teacher, of the value kind; idMateria holds the
// value's id.
FiltroNotas FiltroValor(int columna, int idValor)
{
    FiltroNotas f;
    f.columna = columna;
    f.idMateria = idValor;
    f.especie = EspecieMateria::Valor;
    return f;
}

// blancoSiempre is cleared, so a cell with no grades gets no blank entry either.
FiltroNotas FiltroFinal(int columna, int idMateria, int idProfesor, int idProfesorAsociado, bool otraEspecie)
{
    FiltroNotas f = FiltroMateria(columna, idMateria, idProfesor, idProfesorAsociado);
    f.banderas = BanderasTipoNota::Final;
    f.especie = otraEspecie ? EspecieMateria::NotaFinal : EspecieMateria::Materia;
    f.blancoSiempre = false;
    return f;
}

QString TextoNota(plat::db::Connection& conexion, int32_t idNota)
{
    plat::db::Recordset rs =
        conexion.execute(QStringLiteral("SELECT DescripcionCorta FROM Nota WHERE IDNota=?"), {idNota});
    // No row gives an empty string, which also covers idNota 0.
    return rs.recordCount() > 0 ? rs.value(QStringLiteral("DescripcionCorta")).toString() : QString();
}

int AnchoTexto(const QWidget& ventana, const QString& texto)
{
    const QFontMetricsF medidas(ventana.font(), &ventana);
    // Example: 48 px at 96 logical DPI gives 48 × 1440 / 96 = 720 twips, rounded to the nearest
    // whole twip.
    return int(std::lround(medidas.horizontalAdvance(texto) * TwipsPorPulgada / ventana.logicalDpiX()));
}

int AnchoCompletoNotas(const QWidget& ventana, const std::vector<OpcionNota>& opciones)
{
    // Each entry is measured with twelve spaces appended and the widest wins; an empty vector
    // yields 0.
    const QString blancos(12, QLatin1Char(' '));
    int ancho = 0;
    for (const OpcionNota& o : opciones)
        ancho = std::max(ancho, AnchoTexto(ventana, o.texto + blancos));
    return ancho;
}

} // namespace brumel
