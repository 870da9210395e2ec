#include "IndicesPublicacion.h"

#include "db/Database.h"

#include <QSet>

namespace brumel {

namespace {

struct Indice {
    const char* nombre;
    const char* tabla;
    QStringList columnas;
    // The rows it holds, when not all: a statement uses it only when it
    // names this same condition.
    const char* donde = nullptr;
};

// Named so that no index of the central system's can be taken for one of
// ours. The pending tables may be missing. Each one is in the plan of a
// reader of the copy: the sheets' loads and saves, the carrying of
// objectives, the report cards' builders, the summary matrix.
const Indice Indices[] = {
    // On the keys alone: a save sets the recovery state of many rows, and
    // an index that held it would be rewritten with each of them.
    {"IX_Brumel_Evaluacion", "Evaluacion", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion"}},
    {"IX_Brumel_EvaluacionActa", "EvaluacionActa", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion"}},
    // A pupil's subject rows, or his objective rows, as a sheet loads them.
    {"IX_Brumel_Alumno_MateriaDetalles", "Alumno_MateriaDetalles", {"CodAlumno", "CodMateriaDetallesAsociada"}},
    // An objective carried into the next evaluation is looked for there.
    {"IX_Brumel_Alumno_MateriaDetalles_Fila", "Alumno_MateriaDetalles",
     {"CodAlumno", "CodMateriaDetalles", "CodNumEvaluacion"}},
    // Whether a pupil takes, under an area in an evaluation, a subject
    // other than some known ones, as the summary matrix asks it of the
    // pupils beyond its columns. It holds the associated rows only, so only
    // a statement that names that condition uses it: every read of a
    // pupil's rows keeps its index by pupil. An export drops it with the
    // others, so no file handed back carries it.
    {"IX_Brumel_Alumno_MateriaDetalles_Asociada", "Alumno_MateriaDetalles",
     {"CodMateriaDetallesAsociada", "CodNumEvaluacion", "CodMateriaDetalles"}, "CodMateriaDetallesAsociada<>0"},
    // The names of subjects and objectives the report cards print.
    {"IX_Brumel_Alumno_Materia", "Alumno_Materia", {"CodMateriaDetalles"}},
    {"IX_Brumel_Alumno_Materia_Asociada", "Alumno_Materia", {"CodMateriaDetallesAsociada"}},
    {"IX_Brumel_MateriaDetalles", "MateriaDetalles", {"CodMateria"}},
    {"IX_Brumel_Alumno_NumEvaluacion", "Alumno_NumEvaluacion", {"CodAlumno", "CodNumEvaluacion"}},
    {"IX_Brumel_Alumno", "Alumno", {"CodSeccion"}},
    {"IX_Brumel_AlumnoPte_MatDet", "AlumnoPte_MatDet", {"CodAlumno"}},
    {"IX_Brumel_EvaluacionPte", "EvaluacionPte", {"CodAlumnoPte_MatDet", "CodNumEvaluacion"}},
    {"IX_Brumel_EvaluacionActaPte", "EvaluacionActaPte", {"CodAlumnoPte_MatDet", "CodNumEvaluacion"}},
};

QSet<QString> IndicesExistentes(plat::db::Connection& conexion)
{
    QSet<QString> nombres;
    plat::db::Recordset rs = conexion.execute(QStringLiteral("SELECT name FROM sqlite_schema WHERE type='index'"));
    for (; !rs.eof(); rs.moveNext())
        nombres.insert(rs.value(0).toString().toLower());
    return nombres;
}

// Whether the table exists with every column of the index.
bool AdmiteIndice(plat::db::Connection& conexion, const Indice& indice)
{
    plat::db::Recordset rs =
        conexion.execute(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {QLatin1String(indice.tabla)});
    QSet<QString> columnas;
    for (; !rs.eof(); rs.moveNext())
        columnas.insert(rs.value(0).toString().toLower());
    for (const QString& columna : indice.columnas)
        if (!columnas.contains(columna.toLower()))
            return false;
    return true;
}

// SQLite sorts the keys of a new index in memory up to the size of the
// connection's page cache, and through temporary files beyond it: while the
// indexes are made, the cache is large enough to sort those of a big
// publication in memory, and then it is as it was.
class CacheDeOrdenacion {
public:
    explicit CacheDeOrdenacion(plat::db::Connection& conexion)
        : m_conexion(conexion), m_anterior(conexion.execute(QStringLiteral("PRAGMA cache_size")).value(0).toInt())
    {
        m_conexion.execute(QStringLiteral("PRAGMA cache_size=-65536")); // in KiB
    }
    ~CacheDeOrdenacion()
    {
        try {
            m_conexion.execute(QStringLiteral("PRAGMA cache_size=%1").arg(m_anterior));
        } catch (const plat::db::DbError&) {
            // A larger cache only holds more of the file in memory.
        }
    }
    CacheDeOrdenacion(const CacheDeOrdenacion&) = delete;
    CacheDeOrdenacion& operator=(const CacheDeOrdenacion&) = delete;

private:
    plat::db::Connection& m_conexion;
    int m_anterior;
};

QString Sentencia(const Indice& indice)
{
    QString sentencia = QStringLiteral("CREATE INDEX [%1] ON [%2] (%3)")
                            .arg(QLatin1String(indice.nombre), QLatin1String(indice.tabla),
                                 indice.columnas.join(QLatin1Char(',')));
    if (indice.donde)
        sentencia += QStringLiteral(" WHERE ") + QLatin1String(indice.donde);
    return sentencia;
}

} // namespace

QStringList SentenciasIndicesConsulta()
{
    QStringList sentencias;
    for (const Indice& indice : Indices)
        sentencias << Sentencia(indice);
    return sentencias;
}

void CrearIndicesConsulta(plat::db::Connection& publicacion)
{
    const QSet<QString> existentes = IndicesExistentes(publicacion);
    std::vector<const Indice*> faltan;
    for (const Indice& indice : Indices)
        if (!existentes.contains(QString::fromLatin1(indice.nombre).toLower()) && AdmiteIndice(publicacion, indice))
            faltan.push_back(&indice);
    if (faltan.empty())
        return;

    const CacheDeOrdenacion cache(publicacion);
    // All of them or none; within a caller's transaction, as part of it.
    const bool propia = !publicacion.inTransaction();
    if (propia)
        publicacion.begin();
    try {
        for (const Indice* indice : faltan)
            publicacion.execute(Sentencia(*indice));
        if (propia)
            publicacion.commit();
    } catch (...) {
        if (propia && publicacion.inTransaction())
            publicacion.rollback();
        throw;
    }
}

void CrearIndicesAlAbrir(plat::db::Connection& publicacion)
{
    try {
        CrearIndicesConsulta(publicacion);
    } catch (const plat::db::DbError&) {
        // Without them the sheets read the same rows, only more slowly.
    }
}

void QuitarIndicesConsulta(const QString& cadenaConexion)
{
    plat::db::Connection copia(cadenaConexion);
    copia.open();
    const QSet<QString> existentes = IndicesExistentes(copia);
    std::vector<const Indice*> quitar;
    for (const Indice& indice : Indices)
        if (existentes.contains(QString::fromLatin1(indice.nombre).toLower()))
            quitar.push_back(&indice);
    if (quitar.empty())
        return;
    copia.begin();
    for (const Indice* indice : quitar)
        copia.execute(QStringLiteral("DROP INDEX [%1]").arg(QLatin1String(indice->nombre)));
    copia.commit();
    copia.close();
}

} // namespace brumel
