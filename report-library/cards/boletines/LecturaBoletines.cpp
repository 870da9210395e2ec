/*
 * Reads a build's pupil data in a few statements, each run once per slice of pupil ids. The
 * constructor runs the steps in a fixed order: subject rows and names, the sort, the grades, and
 * then only on request the failed subjects and the evaluated pupils. PorAlumnos builds the
 * placeholder lists and binds the pupils' ids before the evaluations' ids, which fixes where "%1"
 * and "%2" may appear in each statement. Results go into hashes keyed by pupil or by a pair packed
 * with Clave. Materias, Notas and Evaluado afterwards only look these up.
 */
#include "LecturaBoletines.h"

#include "db/Database.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace informes::boletines {

// The statements of a build run for slices of the pupils' ids, so that no
// statement binds more values than the database takes.
class PorAlumnos {
public:
    using Fila = std::function<void(const plat::db::Recordset&)>;

    // The evaluation placeholders and values are built once and reused for every slice. m_alumnos
    // keeps only a reference, so the caller's list must outlive this object.
    PorAlumnos(plat::db::Connection& con, const QList<qint32>& alumnos, const QList<qint32>& evaluaciones)
        : m_con(con), m_alumnos(alumnos)
    {
        QStringList marcas;
        for (qint32 id : evaluaciones) {
            marcas << QStringLiteral("?");
            m_evaluaciones << id;
        }
        // For example, evaluations {1, 2} give "?,?" and the values [1, 2].
        m_enEvaluaciones = marcas.join(u',');
    }

    // Each row of sql, whose "%1" takes the slice's pupils and "%2" the
    // evaluations.
    void Filas(const QString& sql, const Fila& fila) const
    {
        // The two-argument arg substitutes both at once, so "%1" stays literally for Recorrer to
        // fill, while "%2" becomes the evaluation marks. The bound values are pupils first, then
        // evaluations, so every statement must place %1 before %2 in its text.
        Recorrer(sql.arg(QStringLiteral("%1"), m_enEvaluaciones), m_evaluaciones, fila);
    }
    // Each row of sql, whose "%1" takes the slice's pupils.
    void FilasDeAlumnos(const QString& sql, const Fila& fila) const { Recorrer(sql, {}, fila); }

private:
    // At most 400 pupil placeholders per statement, plus one per evaluation.
    static constexpr qsizetype Trozo = 400;

    void Recorrer(const QString& sql, const QVariantList& despues, const Fila& fila) const
    {
        // For example, 950 pupils run as slices 0–399, 400–799 and 800–949. A statement's ORDER BY
        // only orders rows within one slice. That is enough here, because each pupil's rows all
        // fall in the same slice.
        for (qsizetype inicio = 0; inicio < m_alumnos.size(); inicio += Trozo) {
            QStringList marcas;
            QVariantList valores;
            for (qsizetype i = inicio; i < qMin(m_alumnos.size(), inicio + Trozo); ++i) {
                marcas << QStringLiteral("?");
                valores << m_alumnos[i];
            }
            valores << despues;
            for (plat::db::Recordset rs = m_con.execute(sql.arg(marcas.join(u',')), valores); !rs.eof(); rs.moveNext())
                fila(rs);
        }
    }

    plat::db::Connection& m_con;
    const QList<qint32>& m_alumnos;
    QVariantList m_evaluaciones;
    QString m_enEvaluaciones;
};

namespace {

// A pupil's subject row in an evaluation (0: in all of them).
struct FilaMateria {
    qint32 alumno, evaluacion;
    std::optional<qint32> orden, tipo;
    qint32 idAlumnoMateria, materia;
};

std::vector<FilaMateria> LeerFilasMaterias(const PorAlumnos& consulta)
{
    std::vector<FilaMateria> filas;
    consulta.Filas(
        QStringLiteral("SELECT Alumno_MateriaDetalles.codAlumno, Alumno_MateriaDetalles.codNumEvaluacion, "
                       "Alumno_MateriaDetalles.Orden, TipoMateria.codEspecificarTipoMateria, "
                       "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles, MateriaDetalles.IDMateriaDetalles, "
                       "TipoMateria.IDTipoMateria FROM "
                       "TipoMateria INNER JOIN (MateriaDetalles INNER JOIN Alumno_MateriaDetalles ON "
                       "MateriaDetalles.IDMateriaDetalles=Alumno_MateriaDetalles.codMateriaDetalles) ON "
                       "TipoMateria.IDTipoMateria=MateriaDetalles.codTipoMateria WHERE "
                       "Alumno_MateriaDetalles.codAlumno IN (%1) AND (Alumno_MateriaDetalles.codNumEvaluacion IN (%2) "
                       "OR Alumno_MateriaDetalles.codNumEvaluacion=0)"),
        [&](const plat::db::Recordset& rs) {
            // Columns 0 to 5 in order. A Null Orden or subject kind is kept as none rather than
            // read as a number.
            filas.push_back({rs.int32(0), rs.int32(1), rs.int32OrNull(2), rs.int32OrNull(3), rs.int32(4), rs.int32(5)});
        });
    return filas;
}

// The names under which the pupils take each subject (Alumno_Materia), with
// the subject each hangs under: one entry per different pair.
using NombresMateria = QHash<qint32, std::vector<std::pair<std::optional<qint32>, QString>>>;

NombresMateria LeerNombresMaterias(const PorAlumnos& consulta)
{
    NombresMateria nombres;
    // Each row with its rowid (the table has no key), so that a value that
    // is no number names its row; equal pairs are told apart here.
    consulta.FilasDeAlumnos(
        QStringLiteral("SELECT codMateriaDetalles, codMateriaDetallesAsociada, NombreMateria, rowid FROM "
                       "Alumno_Materia WHERE codMateriaDetalles IN (SELECT codMateriaDetalles FROM "
                       "Alumno_MateriaDetalles WHERE codAlumno IN (%1))"),
        [&](const plat::db::Recordset& rs) {
            // The entry for the subject is created on its first row. Its name list then grows only
            // with pairs not yet present.
            auto& deMateria = nombres[rs.int32(0)];
            const std::pair<std::optional<qint32>, QString> nombre(rs.int32OrNull(1), rs.value(2).toString());
            // Names compare as the database compares them, without regard to case.
            const auto igual = [&](const std::pair<std::optional<qint32>, QString>& otro) {
                return otro.first == nombre.first && otro.second.compare(nombre.second, Qt::CaseInsensitive) == 0;
            };
            // A linear scan per row. For example, (5, "Lengua") and (5, "LENGUA") count once, and
            // the spelling read first is kept.
            if (std::none_of(deMateria.begin(), deMateria.end(), igual))
                deMateria.push_back(nombre);
        });
    return nombres;
}

} // namespace

LecturaBoletines::LecturaBoletines(plat::db::Connection& con, const QList<qint32>& alumnos,
                                   const QList<qint32>& evaluaciones, bool final, bool soloSuspensos)
{
    // With no pupils or no evaluations nothing is read, and no "IN ()" is ever built. Materias and
    // Notas then return empty lists and Evaluado returns false.
    if (alumnos.isEmpty() || evaluaciones.isEmpty())
        return;
    const PorAlumnos consulta(con, alumnos, evaluaciones);
    // The sort must follow LeerMaterias. The failed subjects are read only for soloSuspensos and
    // the evaluated pupils only for final cards, so otherwise those sets stay empty.
    LeerMaterias(consulta);
    OrdenarMaterias();
    LeerNotas(consulta, final);
    if (soloSuspensos)
        LeerSuspensas(consulta);
    if (final)
        LeerEvaluados(consulta);
}

void LecturaBoletines::LeerMaterias(const PorAlumnos& consulta)
{
    // The subject rows and the names are joined here: a subject of a kind
    // other than 2 under its own id, one of kind 2 (an objective) under the
    // id of the subject it hangs under, once per name; as a UNION of the two
    // halves would give them, without joining every pupil's name rows in SQL.
    const std::vector<FilaMateria> filas = LeerFilasMaterias(consulta);
    const NombresMateria nombres = LeerNombresMaterias(consulta);
    // A subject row with no name entry yields no line. One with two different names yields two
    // lines.
    for (const FilaMateria& f : filas) {
        for (const auto& [asociada, nombre] : nombres.value(f.materia)) {
            Fila fila;
            fila.evaluacion = f.evaluacion;
            MateriaAlumno& m = fila.materia;
            m.orden = f.orden.value_or(0);
            m.tipo = f.tipo;
            m.nombre = nombre;
            // A kind-2 row takes the id of the subject it hangs under, which may be none; any
            // other kind, including none, keeps its own id.
            m.idMateria = f.tipo == 2 ? asociada : std::optional<qint32>(f.materia);
            m.asociada = asociada;
            m.idAlumnoMateria = f.idAlumnoMateria;
            m.propia = f.materia;
            m_materias[f.alumno].push_back(std::move(fila));
        }
    }
}

void LecturaBoletines::OrdenarMaterias()
{
    // By the id it is listed under, its kind and its order (Null first, as
    // the database sorts them).
    const auto clave = [](const Fila& f) {
        // The bool comes first, so none sorts before every number. For example, the ids none, 7, 3
        // sort as none, 3, 7.
        const auto numero = [](std::optional<qint32> v) {
            return std::pair<bool, qint32>(v.has_value(), v.value_or(0));
        };
        // idAlumnoMateria breaks ties. stable_sort keeps the read order of rows whose keys are
        // still equal, such as two names of one subject row.
        return std::tuple(numero(f.materia.idMateria), numero(f.materia.tipo), f.materia.orden,
                          f.materia.idAlumnoMateria);
    };
    for (std::vector<Fila>& lista : m_materias)
        std::stable_sort(lista.begin(), lista.end(),
                         [&](const Fila& a, const Fila& b) { return clave(a) < clave(b); });
}

void LecturaBoletines::LeerNotas(const PorAlumnos& consulta, bool final)
{
    const QString notas = final
        ? QStringLiteral("SELECT EvaluacionActa.codAlumno_MateriaDetalles, EvaluacionActa.codNumEvaluacion, "
                         "EvaluacionActa.codNota, EvaluacionActa.codNotaObservacion, EvaluacionActa.RE_AC_DIV, "
                         "EvaluacionActa.IDEvaluacionActa FROM "
                         "EvaluacionActa INNER JOIN Alumno_MateriaDetalles ON "
                         "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=EvaluacionActa.codAlumno_MateriaDetalles "
                         "WHERE Alumno_MateriaDetalles.codAlumno IN (%1) AND EvaluacionActa.codNumEvaluacion IN (%2) "
                         "ORDER BY EvaluacionActa.rowid")
        : QStringLiteral("SELECT Evaluacion.codAlumno_MateriaDetalles, Evaluacion.codNumEvaluacion, Evaluacion.codNota, "
                         "Evaluacion.codNotaActitud, Evaluacion.codNotaObservacion, Evaluacion.codNotaConcepto, "
                         "Evaluacion.codNotaProcedimiento, Evaluacion.codNotaR, Evaluacion.IDEvaluacion FROM "
                         "Evaluacion INNER JOIN "
                         "Alumno_MateriaDetalles ON Alumno_MateriaDetalles.IDAlumno_MateriaDetalles="
                         "Evaluacion.codAlumno_MateriaDetalles WHERE Alumno_MateriaDetalles.codAlumno IN (%1) AND "
                         "Evaluacion.codNumEvaluacion IN (%2) ORDER BY Evaluacion.rowid");
    consulta.Filas(notas, [&](const plat::db::Recordset& rs) {
        FilaNotas fila;
        if (final) {
            // A final row fills only slots 0 (grade) and 2 (observation) and the measure; the
            // other slots stay 0.
            fila.codigos[0] = rs.int32(2);
            fila.codigos[2] = rs.int32(3);
            fila.medida = rs.int32OrNull(4);
        } else {
            // Columns 2 to 6 fill slots 0 to 4, and column 7 is the recovery grade.
            for (int h = 0; h < 5; ++h)
                fila.codigos[size_t(h)] = rs.int32(2 + h);
            fila.recuperacion = rs.int32(7);
        }
        // Rows are appended in the statement's rowid order under the key (Alumno_MateriaDetalles
        // id, evaluation). This is the order Notas returns.
        m_notas[Clave(rs.int32(0), rs.int32(1))].push_back(fila);
    });
}

void LecturaBoletines::LeerSuspensas(const PorAlumnos& consulta)
{
    consulta.Filas(
        QStringLiteral("SELECT Alumno_MateriaDetalles.codAlumno, Evaluacion.codNumEvaluacion, "
                       "Alumno_MateriaDetalles.codMateriaDetalles, Alumno_MateriaDetalles.IDAlumno_MateriaDetalles, "
                       "Evaluacion.IDEvaluacion FROM Alumno_MateriaDetalles INNER JOIN "
                       "(Evaluacion LEFT JOIN Nota ON Evaluacion.codNota=Nota.IDNota) ON "
                       "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=Evaluacion.codAlumno_MateriaDetalles "
                       "WHERE Alumno_MateriaDetalles.codAlumno IN (%1) AND Nota.Aprobado=0 AND "
                       "Evaluacion.codNumEvaluacion IN (%2)"),
        [&](const plat::db::Recordset& rs) {
            // The stored id is the MateriaDetalles id, which Materias compares with
            // MateriaAlumno::propia. Repeated rows collapse in the set.
            m_materiasSuspensas[Clave(rs.int32(0), rs.int32(1))].insert(rs.int32(2));
        });
}

void LecturaBoletines::LeerEvaluados(const PorAlumnos& consulta)
{
    consulta.Filas(
        QStringLiteral("SELECT Alumno_MateriaDetalles.codAlumno, EvaluacionActa.codNumEvaluacion, "
                       "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles, EvaluacionActa.IDEvaluacionActa FROM "
                       "EvaluacionActa INNER JOIN (Alumno_MateriaDetalles INNER JOIN (MateriaDetalles INNER "
                       "JOIN TipoMateria ON MateriaDetalles.codTipoMateria=TipoMateria.IDTipoMateria) ON "
                       "MateriaDetalles.IDMateriaDetalles=Alumno_MateriaDetalles.codMateriaDetalles) ON "
                       "Alumno_MateriaDetalles.IDAlumno_MateriaDetalles=EvaluacionActa.codAlumno_MateriaDetalles "
                       "WHERE Alumno_MateriaDetalles.codAlumno IN (%1) AND TipoMateria.codEspecificarTipoMateria<>2 "
                       "AND EvaluacionActa.Evaluado=-1 AND EvaluacionActa.codNumEvaluacion IN (%2) AND "
                       "(Alumno_MateriaDetalles.codNumEvaluacion=EvaluacionActa.codNumEvaluacion OR "
                       "Alumno_MateriaDetalles.codNumEvaluacion=0)"),
        [&](const plat::db::Recordset& rs) {
            m_evaluados.insert(Clave(rs.int32(0), rs.int32(1)));
        });
}

std::vector<MateriaAlumno> LecturaBoletines::Materias(qint32 alumno, qint32 evaluacion) const
{
    // value() gives an empty set when the key is missing. Because the map is filled only for
    // soloSuspensos, every subject passes the filter in any other build.
    const QSet<qint32> suspensas = m_materiasSuspensas.value(Clave(alumno, evaluacion));
    std::vector<MateriaAlumno> lista;
    const auto it = m_materias.constFind(alumno);
    if (it == m_materias.constEnd())
        return lista;
    // Rows of evaluation 0 belong to every evaluation, and the sorted order is kept.
    for (const Fila& f : *it)
        if ((f.evaluacion == evaluacion || f.evaluacion == 0)
            && (suspensas.isEmpty() || suspensas.contains(f.materia.propia)))
            lista.push_back(f.materia);
    return lista;
}

std::vector<FilaNotas> LecturaBoletines::Notas(qint32 idAlumnoMateria, qint32 evaluacion) const
{
    // A copy of the rows, or an empty list when the subject has none in that evaluation.
    return m_notas.value(Clave(idAlumnoMateria, evaluacion));
}

bool LecturaBoletines::Evaluado(qint32 alumno, qint32 evaluacion) const
{
    return m_evaluados.contains(Clave(alumno, evaluacion));
}

} // namespace informes::boletines
