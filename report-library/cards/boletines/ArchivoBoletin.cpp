/*
 * Chooses the report file and title formula for report cards, and queries the publication for the
 * facts that choice depends on. ElegirArchivoBoletin maps the teaching type and three flags to a
 * file name and to whether a Titulo1 formula goes with it. HayEvaluacion4o5 and
 * HayMateriasAsociadas supply two of those flags from the publication database.
 * SistemaCalificacion and FormulasTitulo build the title that conTitulo asks for.
 */
#include "ArchivoBoletin.h"

#include "db/Database.h"

namespace informes::boletines {

ArchivoBoletin ElegirArchivoBoletin(qint32 tipoEnsenanza, bool normales, bool hayEvaluacion4o5, bool materiasAsociadas)
{
    // par picks the ordinary file when normales is set and the final file otherwise.
    auto par = [normales](const char* ordinaria, const char* final) {
        return QString::fromUtf8(normales ? ordinaria : final);
    };
    // For type 3, ordinary, with an evaluation 4 or 5 and no hanging subjects, the result is "63
    // Boletin de evaluacion secundariaMOD.rpt" with no title. Types 4, 6 and 7 share the
    // Bachillerato files, but only 6 and 7 take the title. Types 5 and 9 share their files, and
    // only 9 takes it. An unknown type gives an empty name and no title.
    switch (tipoEnsenanza) {
    case 1:
        return {QStringLiteral("48 Boletin de evaluacion infantil.rpt"), false};
    case 2:
        return {par("54 Boletin de evaluacion primaria.rpt", "55-56 Boletin final de ciclo primaria.rpt"), false};
    case 3:
        // For type 3 the final file ignores the other two flags.
        if (!normales)
            return {QStringLiteral("64-65 Boletin final curso-ciclo ESO.rpt"), false};
        if (hayEvaluacion4o5)
            return {materiasAsociadas ? QStringLiteral("63 Boletin secundaria con objetivos 5ev.rpt")
                                      : QStringLiteral("63 Boletin de evaluacion secundariaMOD.rpt"),
                    false};
        return {materiasAsociadas ? QStringLiteral("63 Boletin secundaria con objetivos 3ev.rpt")
                                  : QStringLiteral("63 Boletin de evaluación secundaria 3ev.rpt"),
                false};
    case 4:
    case 6:
    case 7:
        return {par("70-84 Boletin de Bachillerato y COU.rpt", "71-85 Boletin final de Bachillerato y COU.rpt"),
                tipoEnsenanza != 4};
    case 8:
        return {par("78 Boletin Formacion Profesional.rpt", "79 Boletin final formacion profesional.rpt"), true};
    case 5:
    case 9:
        return {par("91-97 Boletin ciclos formativos y grado superior.rpt",
                    "92-98 Boletin final ciclos formativos y grado superior.rpt"),
                tipoEnsenanza == 9};
    default:
        return {};
    }
}

bool HayEvaluacion4o5(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza, std::optional<qint32> curso,
                      std::optional<qint32> seccion)
{
    // The matching sections form a subquery inside the IN below. Each optional filter appends its
    // placeholder and its value in the same order, since the values bind by position.
    QString secciones = QStringLiteral(
        "SELECT IDSeccion FROM Seccion INNER JOIN (Curso INNER JOIN TipoEnsenanza ON "
        "Curso.codTipoEnsenanza=TipoEnsenanza.IDTipoEnsenanza) ON Seccion.codCurso=Curso.IDCurso WHERE "
        "TipoEnsenanza.IDTipoEnsenanza=?");
    QVariantList valores{tipoEnsenanza};
    if (curso) {
        secciones += QStringLiteral(" AND Curso.IDCurso=?");
        valores << *curso;
    }
    if (seccion) {
        secciones += QStringLiteral(" AND Seccion.IDSeccion=?");
        valores << *seccion;
    }
    // LIMIT 1 is enough because only whether one such row exists matters.
    plat::db::Recordset rs = conPublicacion.execute(
        QStringLiteral("SELECT DISTINCT IDNumEvaluacion FROM NumEvaluacion INNER JOIN Seccion_NumEvaluacion ON "
                       "Seccion_NumEvaluacion.codNumEvaluacion=NumEvaluacion.IDNumEvaluacion WHERE "
                       "Seccion_NumEvaluacion.codSeccion IN (%1) AND (IDNumEvaluacion=5 OR IDNumEvaluacion=4) LIMIT 1")
            .arg(secciones),
        valores);
    return !rs.eof();
}

bool HayMateriasAsociadas(plat::db::Connection& conPublicacion)
{
    // The teaching type is fixed at 3 here, whatever type the caller has chosen.
    return !conPublicacion
                .execute(QStringLiteral(
                    "SELECT codMateriaDetallesAsociada FROM Alumno_MateriaDetalles INNER JOIN (Alumno INNER JOIN Curso "
                    "ON Curso.IDCurso=Alumno.CodCurso) ON Alumno.IDAlumno=Alumno_MateriaDetalles.codAlumno WHERE "
                    "Curso.codTipoEnsenanza=3 AND codMateriaDetallesAsociada>0 LIMIT 1"))
                .eof();
}

std::optional<QString> SistemaCalificacion(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza)
{
    plat::db::Recordset rs = conPublicacion.execute(
        QStringLiteral("SELECT SISTEMACALIFICACION.NOMBRE AS SISTEMACALIFICACION FROM TIPOENSENANZA, SISTEMACALIFICACION "
                       "WHERE TIPOENSENANZA.IDTIPOENSENANZA = SISTEMACALIFICACION.CODTIPOENSENANZA AND "
                       "TIPOENSENANZA.IDTIPOENSENANZA = ? ORDER BY SISTEMACALIFICACION.IDSISTEMACALIFICACION LIMIT 1"),
        {tipoEnsenanza});
    // The system with the lowest id is taken. A type with no grading system gives nullopt rather
    // than an empty name.
    if (rs.eof())
        return std::nullopt;
    return rs.value(0).toString();
}

QStringList FormulasTitulo(bool final, const std::optional<QString>& sistema)
{
    QString titulo = final ? QStringLiteral("INFORME DE EVALUACIÓN FINAL DE ") : QStringLiteral("INFORME DE EVALUACIÓN DE ");
    if (sistema)
        titulo += *sistema;
    // The title sits between single quotes in the formula, so each apostrophe is doubled: a system
    // named d'ESO gives "Titulo1='INFORME DE EVALUACIÓN DE d''ESO'".
    titulo.replace(u'\'', QStringLiteral("''"));
    return {QStringLiteral("Titulo1='") + titulo + u'\''};
}

} // namespace informes::boletines
