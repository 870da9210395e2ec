/*
 * Computes the place of an evaluation in the year and the values of one pupil's summary row.
 * Valores walks 15 subject slots, and Columna fills each one from the caller's grade recordset
 * after narrowing it with a filter. Columna counts failures into the row and into the shared
 * failure records. It reads pass flags and previous-final results through two per-instance caches,
 * so one FilaAlumnoResumen can serve many pupils of a build with fewer queries.
 */
#include "FilaAlumnoResumen.h"
#include "ConsultasResumen.h"

#include "db/Database.h"

namespace informes {

namespace {

// The first column of the first row as a whole number, read as every
// number is; none when there is no row or the value is Null.
std::optional<qint32> Escalar(plat::db::Connection& con, const QString& sql, const QVariantList& valores)
{
    plat::db::Recordset rs = con.execute(sql, valores);
    return rs.eof() ? std::nullopt : rs.int32OrNull(0);
}

qint32 Maximo(plat::db::Connection& con, const QString& sql)
{
    return Escalar(con, sql, {}).value_or(0);   // no such evaluation: 0
}

const QString Marca = QStringLiteral("***");
const QString SinNotaNecesaria = QStringLiteral("---");
const QString Aprueba = QStringLiteral("SI");

} // namespace

qint32 NumeroOrdenEvaluacion(plat::db::Connection& con, qint32 idEvaluacion)
{
    plat::db::Recordset rs = con.execute(
        QStringLiteral("SELECT Orden, Final, Extraordinaria FROM NumEvaluacion WHERE IDNumEvaluacion=?"), {idEvaluacion});
    if (rs.eof())
        throw plat::db::DbError(plat::db::ErrNoCurrentRecord,
                                QStringLiteral("La evaluación %1 no está en NumEvaluacion.").arg(idEvaluacion));
    const qint32 orden = Id(rs, QStringLiteral("Orden"));
    const qint32 final = Id(rs, QStringLiteral("Final"));
    const QString maxOrdinaria = QStringLiteral("SELECT MAX(Orden) AS Maxi FROM NumEvaluacion WHERE Final=0");
    if (final == 0)
        return orden;
    // For example, Final -1 with Orden 1 after three ordinary evaluations gives 4.
    if (final == -1)
        return orden + Maximo(con, maxOrdinaria);
    // For example, with ordinary Orden up to 3 and non-extraordinary finals up to 1, an evaluation
    // whose Final is neither 0 nor -1 and whose Orden is 51 gets 51-50+3+1=5.
    return orden - 50 + Maximo(con, maxOrdinaria)
        + Maximo(con, QStringLiteral("SELECT MAX(Orden) AS Maxi FROM NumEvaluacion WHERE Extraordinaria=0 AND Final=-1"));
}

QVariantList FilaAlumnoResumen::Valores(qint32 bloque, const AlumnoFila& alumno, plat::db::Recordset& notas,
                                        const ListaIds& materias, const EvaluacionFila& evaluacion)
{
    // Five leading values, 15 pairs and four trailing values make the 39 columns; subjects past
    // the fifteenth get no column.
    QVariantList fila{bloque, evaluacion.id, evaluacion.nombre, alumno.orden, alumno.nombre};
    int suspensas = 0;
    for (int k = 0; k < 15; ++k) {
        if (k >= materias.size())
            fila << QString() << QString();
        else
            Columna(fila, suspensas, bloque, alumno.id, materias[k], notas, evaluacion);
    }
    fila << evaluacion.numeroOrden << QString::number(suspensas) << Faltas(alumno.id, evaluacion) << alumno.id;
    return fila;
}

void FilaAlumnoResumen::Columna(QVariantList& fila, int& suspensas, qint32 bloque, qint32 alumno, qint32 materia,
                                plat::db::Recordset& notas, const EvaluacionFila& evaluacion)
{
    const auto par = [&fila](const QString& nota, const QString& actitud) { fila << nota << actitud; };
    // Each call replaces the filter on the shared recordset; the ids are numbers, so they go in
    // unquoted.
    notas.setFilter(QStringLiteral("CODALUMNO=%1 AND CODMATERIADETALLES=%2 AND CODNUMEVALUACION=%3")
                        .arg(alumno)
                        .arg(materia)
                        .arg(evaluacion.id));

    // No grade row read: the pupil does not take the subject, or its row
    // was left out (a grade of -1).
    if (notas.recordCount() == 0) {
        // With marking off, a subject the pupil does not take looks the same as an empty one.
        if (m_eleccion.marcar && !TomaMateria(m_con, alumno, materia, evaluacion.id))
            par(Marca, Marca);
        else
            par({}, {});
        return;
    }

    // A row without grade: in a final evaluation, nothing is needed of a
    // subject passed in the final evaluation before.
    const qint32 nota = Id(notas, QStringLiteral("codNota"));
    if (nota == 0) {
        if (m_eleccion.marcar && evaluacion.final && AproboFinalAnterior(alumno, materia, evaluacion.id))
            par(SinNotaNecesaria, SinNotaNecesaria);
        else
            par({}, {});
        return;
    }

    const DescripcionNota* descripcion = Descripcion(nota);
    if (!descripcion) {
        par({}, {});
        return;
    }
    const std::optional<qint32> recuperacion =
        evaluacion.final ? std::nullopt : std::optional<qint32>(Id(notas, QStringLiteral("codNotaR")));
    try {
        if (Suspende(nota, recuperacion)) {
            ++suspensas;
            // Buscar may give none, and then only the row's count grows.
            if (cMatSusp* registro = m_registros.Buscar(bloque, materia, evaluacion.id))
                ++registro->bytSusp;
        }
    } catch (const std::exception&) {
        // A grade whose pass cannot be read is not counted; the column still prints.
    }

    QString actitud;
    if (!evaluacion.final)
        if (const DescripcionNota* d = Descripcion(Id(notas, QStringLiteral("codNotaActitud"))))
            actitud = d->texto;
    const QString& texto = descripcion->texto;
    // A pass in recovery mode shows nothing to recover: "---" when marking is on, blank otherwise.
    if (descripcion->aprueba == Aprueba) {
        if (!m_eleccion.recuperacion)
            par(texto, actitud);
        else if (m_eleccion.marcar)
            par(SinNotaNecesaria, SinNotaNecesaria);
        else
            par({}, {});
    } else if (evaluacion.final) {
        par(texto, actitud);
    } else {
        const DescripcionNota* r = Descripcion(*recuperacion);
        // A failed grade whose recovery grade passes prints with a plus, so a text "4" becomes
        // "4+"; a recovery id with no description prints the text alone.
        par(r && r->aprueba == Aprueba ? texto + u'+' : texto, actitud);
    }
}

const DescripcionNota* FilaAlumnoResumen::Descripcion(qint32 nota) const
{
    const auto it = m_descripciones.constFind(nota);
    // The pointer points into the caller's hash and lasts while that hash is unchanged.
    return it == m_descripciones.constEnd() ? nullptr : &*it;
}

bool FilaAlumnoResumen::AproboFinalAnterior(qint32 alumno, qint32 materia, qint32 evaluacion)
{
    auto it = m_finalAnterior.find(evaluacion);
    if (it == m_finalAnterior.end()) {
        // The previous final is the one whose Orden is one less; a missing one is cached as none,
        // so the query runs once per evaluation.
        it = m_finalAnterior.insert(
            evaluacion, Escalar(m_con,
                                QStringLiteral("SELECT IDNumEvaluacion FROM NumEvaluacion WHERE final=-1 AND "
                                               "Orden=(SELECT orden - 1 FROM NumEvaluacion WHERE IDNumEvaluacion=?)"),
                                {evaluacion}));
    }
    if (!*it)
        return false;
    // A missing or Null codnota looks up grade 0; any result other than a non-zero Aprobado counts
    // as not passed.
    const std::optional<qint32> aprobado = Escalar(
        m_con,
        QStringLiteral("SELECT Aprobado, IDNota FROM Nota WHERE IDnota=(SELECT IFNULL(codnota, 0) FROM Evaluacionacta "
                       "INNER JOIN Alumno_MateriaDetalles ON "
                       "Evaluacionacta.CodAlumno_MateriaDetalles=Alumno_MateriaDetalles.idAlumno_MateriaDetalles "
                       "WHERE Alumno_MateriaDetalles.CODALUMNO=? AND Alumno_MateriaDetalles.CODMATERIADETALLES=? "
                       "AND evaluacionacta.CODNUMEVALUACION=?)"),
        {alumno, materia, **it});
    return aprobado.value_or(0) != 0;
}

bool FilaAlumnoResumen::Suspende(qint32 nota, std::optional<qint32> recuperacion)
{
    const std::optional<qint32> aprobado = Aprobado(nota);
    // A grade with a Null or unknown Aprobado never counts as failed; with Aprobado 0, a recovery
    // grade rescues it only when its own Aprobado is non-zero.
    if (!aprobado || *aprobado != 0)
        return false;
    if (!recuperacion)
        return true;
    return Aprobado(*recuperacion).value_or(0) == 0;
}

std::optional<qint32> FilaAlumnoResumen::Aprobado(qint32 nota)
{
    auto it = m_aprobado.find(nota);
    // Null results are cached too, so each grade is queried at most once per instance.
    if (it == m_aprobado.end())
        it = m_aprobado.insert(
            nota, Escalar(m_con, QStringLiteral("SELECT Aprobado, IDNota FROM Nota WHERE IDnota=?"), {nota}));
    return *it;
}

QString FilaAlumnoResumen::Faltas(qint32 alumno, const EvaluacionFila& evaluacion)
{
    if (evaluacion.final || m_eleccion.recuperacion)
        return {};
    plat::db::Recordset rs = m_con.execute(
        QStringLiteral("SELECT Ausencias,retrasos FROM Alumno_NumEvaluacion WHERE codalumno=? AND codnumevaluacion=?"),
        {alumno, evaluacion.id});
    if (rs.eof())
        return {};
    // For example, 3 absences and 1 delay give "3/1"; no row gives an empty column.
    return rs.value(QStringLiteral("Ausencias")).toString() + u'/' + rs.value(QStringLiteral("retrasos")).toString();
}

} // namespace informes
