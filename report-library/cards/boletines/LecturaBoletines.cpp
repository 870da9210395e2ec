#include "LecturaBoletines.h"

#include "db/Database.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace informes::boletines {

namespace {

// Runs a statement for slices of the pupils' ids: its "%1" takes the
// slice's marks, its values the ids after those before them.
constexpr qsizetype Trozo = 400;

void PorTrozos(const QList<qint32>& ids, const QVariantList& antes, const QVariantList& despues,
               const std::function<void(const QString&, const QVariantList&)>& ejecutar)
{
    for (qsizetype inicio = 0; inicio < ids.size(); inicio += Trozo) {
        QStringList marcas;
        QVariantList valores = antes;
        for (qsizetype i = inicio; i < qMin(ids.size(), inicio + Trozo); ++i) {
            marcas << QStringLiteral("?");
            valores << ids[i];
        }
        valores << despues;
        ejecutar(marcas.join(u','), valores);
    }
}

QString Marcas(qsizetype n)
{
    QStringList marcas;
    for (qsizetype i = 0; i < n; ++i)
        marcas << QStringLiteral("?");
    return marcas.join(u',');
}

QVariantList Valores(const QList<qint32>& ids)
{
    QVariantList valores;
    for (qint32 id : ids)
        valores << id;
    return valores;
}

} // namespace

LecturaBoletines::LecturaBoletines(plat::db::Connection& con, const QList<qint32>& alumnos,
                                   const QList<qint32>& evaluaciones, bool final, bool soloSuspensos)
{
    if (alumnos.isEmpty() || evaluaciones.isEmpty())
        return;
    const QString enEvaluaciones = Marcas(evaluaciones.size());
    const QVariantList idsEvaluaciones = Valores(evaluaciones);

    // Each pupil's subject rows of the evaluations, and the names under
    // which the pupils take those subjects (Alumno_Materia, one entry per
    // different name). The lists are joined here: a subject of a kind other
    // than 2 under its own id, one of kind 2 (an objective) under the id of
    // the subject it hangs under, once per name; as a UNION of the two
    // halves would give them, without joining every pupil's name rows in SQL.
    struct FilaMateria {
        qint32 alumno, evaluacion;
        QVariant orden, tipo;
        qint64 idAlumnoMateria, materia;
    };
    std::vector<FilaMateria> filas;
    QHash<qint64, std::vector<std::pair<QVariant, QString>>> nombres;   // subject -> (associated, name)
    PorTrozos(alumnos, {}, idsEvaluaciones, [&](const QString& enAlumnos, const QVariantList& valores) {
        plat::db::Recordset rs = con.execute(
            QStringLiteral("SELECT Alumno_MateriaDetalles.codAlumno, Alumno_MateriaDetalles.codNumEvaluacion, "
                           "Alumno_MateriaDetalles.Orden, TipoMateria.codEspecificarTipoMateria, "
                           "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles, MateriaDetalles.IDMateriaDetalles FROM "
                           "TipoMateria INNER JOIN (MateriaDetalles INNER JOIN Alumno_MateriaDetalles ON "
                           "MateriaDetalles.IDMateriaDetalles=Alumno_MateriaDetalles.codMateriaDetalles) ON "
                           "TipoMateria.IDTipoMateria=MateriaDetalles.codTipoMateria WHERE "
                           "Alumno_MateriaDetalles.codAlumno IN (%1) AND (Alumno_MateriaDetalles.codNumEvaluacion IN (%2) "
                           "OR Alumno_MateriaDetalles.codNumEvaluacion=0)")
                .arg(enAlumnos, enEvaluaciones),
            valores);
        for (; !rs.eof(); rs.moveNext())
            filas.push_back({qint32(rs.value(0).toLongLong()), qint32(rs.value(1).toLongLong()), rs.value(2),
                             rs.value(3), rs.value(4).toLongLong(), rs.value(5).toLongLong()});
    });
    PorTrozos(alumnos, {}, {}, [&](const QString& enAlumnos, const QVariantList& valores) {
        plat::db::Recordset rs = con.execute(
            QStringLiteral("SELECT DISTINCT codMateriaDetalles, codMateriaDetallesAsociada, NombreMateria FROM "
                           "Alumno_Materia WHERE codMateriaDetalles IN (SELECT codMateriaDetalles FROM "
                           "Alumno_MateriaDetalles WHERE codAlumno IN (%1))")
                .arg(enAlumnos),
            valores);
        for (; !rs.eof(); rs.moveNext()) {
            std::vector<std::pair<QVariant, QString>>& deMateria = nombres[rs.value(0).toLongLong()];
            const std::pair<QVariant, QString> nombre(rs.value(1), rs.value(2).toString());
            // Names compare as the database compares them, without regard to case.
            const auto igual = [&](const std::pair<QVariant, QString>& otro) {
                return otro.first == nombre.first && otro.second.compare(nombre.second, Qt::CaseInsensitive) == 0;
            };
            if (std::none_of(deMateria.begin(), deMateria.end(), igual))
                deMateria.push_back(nombre);
        }
    });
    for (const FilaMateria& f : filas) {
        for (const auto& [asociada, nombre] : nombres.value(f.materia)) {
            Fila fila;
            fila.evaluacion = f.evaluacion;
            MateriaAlumno& m = fila.materia;
            m.orden = f.orden.toLongLong();
            m.tipo = f.tipo;
            m.nombre = nombre;
            m.idMateria = f.tipo.toLongLong() == 2 ? asociada : QVariant(f.materia);
            m.asociada = asociada;
            m.idAlumnoMateria = f.idAlumnoMateria;
            m.propia = f.materia;
            m_materias[f.alumno].push_back(std::move(fila));
        }
    }
    // In the order of the list: by the id it is listed under, its kind and
    // its order (Null first, as the database sorts them).
    const auto clave = [](const Fila& f) {
        const auto numero = [](const QVariant& v) {
            return std::pair<bool, qlonglong>(!v.isNull(), v.toLongLong());
        };
        return std::tuple(numero(f.materia.idMateria), numero(f.materia.tipo), f.materia.orden,
                          f.materia.idAlumnoMateria);
    };
    for (std::vector<Fila>& lista : m_materias)
        std::stable_sort(lista.begin(), lista.end(),
                         [&](const Fila& a, const Fila& b) { return clave(a) < clave(b); });

    // The grade rows of the pupils' subjects in the evaluations.
    const QString notas = final
        ? QStringLiteral("SELECT EvaluacionActa.codAlumno_MateriaDetalles, EvaluacionActa.codNumEvaluacion, "
                         "EvaluacionActa.codNota, EvaluacionActa.codNotaObservacion, EvaluacionActa.RE_AC_DIV FROM "
                         "EvaluacionActa INNER JOIN Alumno_MateriaDetalles ON "
                         "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=EvaluacionActa.codAlumno_MateriaDetalles "
                         "WHERE Alumno_MateriaDetalles.codAlumno IN (%1) AND EvaluacionActa.codNumEvaluacion IN (%2) "
                         "ORDER BY EvaluacionActa.rowid")
        : QStringLiteral("SELECT Evaluacion.codAlumno_MateriaDetalles, Evaluacion.codNumEvaluacion, Evaluacion.codNota, "
                         "Evaluacion.codNotaActitud, Evaluacion.codNotaObservacion, Evaluacion.codNotaConcepto, "
                         "Evaluacion.codNotaProcedimiento, Evaluacion.codNotaR FROM Evaluacion INNER JOIN "
                         "Alumno_MateriaDetalles ON Alumno_MateriaDetalles.IDAlumno_MateriaDetalles="
                         "Evaluacion.codAlumno_MateriaDetalles WHERE Alumno_MateriaDetalles.codAlumno IN (%1) AND "
                         "Evaluacion.codNumEvaluacion IN (%2) ORDER BY Evaluacion.rowid");
    PorTrozos(alumnos, {}, idsEvaluaciones, [&](const QString& enAlumnos, const QVariantList& valores) {
        plat::db::Recordset rs = con.execute(notas.arg(enAlumnos, enEvaluaciones), valores);
        for (; !rs.eof(); rs.moveNext()) {
            FilaNotas fila;
            if (final) {
                fila.codigos[0] = rs.value(2).toLongLong();
                fila.codigos[2] = rs.value(3).toLongLong();
                fila.medida = rs.value(4);
            } else {
                for (int h = 0; h < 5; ++h)
                    fila.codigos[size_t(h)] = rs.value(2 + h).toLongLong();
                fila.recuperacion = rs.value(7).toLongLong();
            }
            m_notas[Clave(rs.value(0).toLongLong(), rs.value(1).toLongLong())].push_back(fila);
        }
    });

    // The subjects each pupil failed with his ordinary grade in the evaluation.
    if (soloSuspensos)
        PorTrozos(alumnos, {}, idsEvaluaciones, [&](const QString& enAlumnos, const QVariantList& valores) {
            plat::db::Recordset rs = con.execute(
                QStringLiteral("SELECT DISTINCT Alumno_MateriaDetalles.codAlumno, Evaluacion.codNumEvaluacion, "
                               "Alumno_MateriaDetalles.codMateriaDetalles FROM Alumno_MateriaDetalles INNER JOIN "
                               "(Evaluacion LEFT JOIN Nota ON Evaluacion.codNota=Nota.IDNota) ON "
                               "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles "
                               "WHERE Alumno_MateriaDetalles.codAlumno IN (%1) AND Nota.Aprobado=0 AND "
                               "Evaluacion.codNumEvaluacion IN (%2)")
                    .arg(enAlumnos, enEvaluaciones),
                valores);
            for (; !rs.eof(); rs.moveNext())
                m_materiasSuspensas[Clave(rs.value(0).toLongLong(), rs.value(1).toLongLong())].insert(
                    rs.value(2).toLongLong());
        });

    // The pupils evaluated in a final evaluation.
    if (final)
        PorTrozos(alumnos, {}, idsEvaluaciones, [&](const QString& enAlumnos, const QVariantList& valores) {
            plat::db::Recordset rs = con.execute(
                QStringLiteral("SELECT DISTINCT Alumno_MateriaDetalles.codAlumno, EvaluacionActa.codNumEvaluacion FROM "
                               "EvaluacionActa INNER JOIN (Alumno_MateriaDetalles INNER JOIN (MateriaDetalles INNER "
                               "JOIN TipoMateria ON MateriaDetalles.codTipoMateria=TipoMateria.IDTipoMateria) ON "
                               "MateriaDetalles.IDMateriaDetalles=Alumno_MateriaDetalles.codMateriaDetalles) ON "
                               "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=EvaluacionActa.codAlumno_MateriaDetalles "
                               "WHERE Alumno_MateriaDetalles.codAlumno IN (%1) AND TipoMateria.codEspecificarTipoMateria<>2 "
                               "AND EvaluacionActa.Evaluado=-1 AND EvaluacionActa.codNumEvaluacion IN (%2) AND "
                               "(Alumno_MateriaDetalles.codNumEvaluacion=EvaluacionActa.codNumEvaluacion OR "
                               "Alumno_MateriaDetalles.codNumEvaluacion=0)")
                    .arg(enAlumnos, enEvaluaciones),
                valores);
            for (; !rs.eof(); rs.moveNext())
                m_evaluados.insert(Clave(rs.value(0).toLongLong(), rs.value(1).toLongLong()));
        });
}

std::vector<MateriaAlumno> LecturaBoletines::Materias(qint32 alumno, qint32 evaluacion) const
{
    const QSet<qint64> suspensas = m_materiasSuspensas.value(Clave(alumno, evaluacion));
    std::vector<MateriaAlumno> lista;
    const auto it = m_materias.constFind(alumno);
    if (it == m_materias.constEnd())
        return lista;
    for (const Fila& f : *it)
        if ((f.evaluacion == evaluacion || f.evaluacion == 0)
            && (suspensas.isEmpty() || suspensas.contains(f.materia.propia)))
            lista.push_back(f.materia);
    return lista;
}

std::vector<FilaNotas> LecturaBoletines::Notas(qint64 idAlumnoMateria, qint32 evaluacion) const
{
    return m_notas.value(Clave(idAlumnoMateria, evaluacion));
}

bool LecturaBoletines::Evaluado(qint32 alumno, qint32 evaluacion) const
{
    return m_evaluados.contains(Clave(alumno, evaluacion));
}

} // namespace informes::boletines
