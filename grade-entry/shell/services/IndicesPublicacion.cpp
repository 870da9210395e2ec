#include "IndicesPublicacion.h"

#include "db/Database.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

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

// Named after the program, and told from the file's own indexes by name and
// statement together (EsIndiceConsulta), never by name alone. The pending
// tables may be missing. Each one is in the plan of a reader of the copy:
// the sheets' loads and saves, the carrying of objectives, the report
// cards' builders, the summary matrix.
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

// Forms an earlier version of the program made under the same names: a copy
// imported then may still hold them, and they are the program's all the same.
const Indice Anteriores[] = {
    {"IX_Brumel_Evaluacion", "Evaluacion", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion", "Recuperacion", "CodNotaR"}},
};

// Where the file already holds an object of an index's name, the index takes
// the first of these other names that is free; when none is, the copy goes
// without it.
constexpr int OtrosNombres = 9;

QString Sentencia(const Indice& indice, const QString& nombre)
{
    QString sentencia = QStringLiteral("CREATE INDEX [%1] ON [%2] (%3)")
                            .arg(nombre, QLatin1String(indice.tabla), indice.columnas.join(QLatin1Char(',')));
    if (indice.donde)
        sentencia += QStringLiteral(" WHERE ") + QLatin1String(indice.donde);
    return sentencia;
}

// The names an index may be made under, as the program spells them.
QStringList Nombres(const Indice& indice)
{
    QStringList nombres{QLatin1String(indice.nombre)};
    for (int n = 2; n <= OtrosNombres; ++n)
        nombres << QStringLiteral("%1_%2").arg(QLatin1String(indice.nombre)).arg(n);
    return nombres;
}

// Whether the index is that one as the program makes it: under one of its
// names and with the very statement the program writes for it (SQLite keeps
// a statement as it was written).
bool EsEste(const Indice& indice, const QString& nombre, const QString& sentencia)
{
    return Nombres(indice).contains(nombre) && sentencia == Sentencia(indice, nombre);
}

// The objects of the schema: every name in lower case (tables and indexes
// share one name space, without regard to case), and each index with its
// statement.
struct Esquema {
    QSet<QString> nombres;
    QList<std::pair<QString, QString>> indices;
};
Esquema LeerEsquema(plat::db::Connection& conexion)
{
    Esquema esquema;
    plat::db::Recordset rs = conexion.execute(QStringLiteral("SELECT type, name, sql FROM sqlite_schema"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString nombre = rs.value(1).toString();
        esquema.nombres.insert(nombre.toLower());
        if (rs.value(0).toString() == QLatin1String("index"))
            esquema.indices.append({nombre, rs.value(2).toString()});
    }
    return esquema;
}

// The name to make the index under: none when the file already holds it as
// the program makes it, or holds objects under every name it may take.
std::optional<QString> NombreParaCrear(const Esquema& esquema, const Indice& indice)
{
    for (const auto& [nombre, sentencia] : esquema.indices)
        if (EsEste(indice, nombre, sentencia))
            return std::nullopt;
    for (const QString& nombre : Nombres(indice))
        if (!esquema.nombres.contains(nombre.toLower()))
            return nombre;
    return std::nullopt;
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

} // namespace

QStringList SentenciasIndicesConsulta()
{
    QStringList sentencias;
    for (const Indice& indice : Indices)
        sentencias << Sentencia(indice, QLatin1String(indice.nombre));
    return sentencias;
}

bool EsIndiceConsulta(const QString& nombre, const QString& sentencia)
{
    const auto este = [&](const Indice& indice) { return EsEste(indice, nombre, sentencia); };
    return std::any_of(std::begin(Indices), std::end(Indices), este)
        || std::any_of(std::begin(Anteriores), std::end(Anteriores), este);
}

void CrearIndicesConsulta(plat::db::Connection& publicacion)
{
    Esquema esquema = LeerEsquema(publicacion);
    std::vector<QString> sentencias;
    for (const Indice& indice : Indices) {
        if (!AdmiteIndice(publicacion, indice))
            continue;
        if (const std::optional<QString> nombre = NombreParaCrear(esquema, indice)) {
            esquema.nombres.insert(nombre->toLower());
            sentencias.push_back(Sentencia(indice, *nombre));
        }
    }
    if (sentencias.empty())
        return;

    const CacheDeOrdenacion cache(publicacion);
    // All of them or none; within a caller's transaction, as part of it.
    const bool propia = !publicacion.inTransaction();
    if (propia)
        publicacion.begin();
    try {
        for (const QString& sentencia : sentencias)
            publicacion.execute(sentencia);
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
    // Nor is a commit of theirs the disk did not confirm the teacher's to
    // hear of: what the teacher saves next tells of its own.
    publicacion.takeUnconfirmedCommit();
}

plat::sys::FileError QuitarIndicesConsulta(const QString& cadenaConexion)
{
    plat::db::Connection copia(cadenaConexion);
    copia.open();
    QStringList quitar;
    for (const auto& [nombre, sentencia] : LeerEsquema(copia).indices)
        if (EsIndiceConsulta(nombre, sentencia))
            quitar << nombre;
    if (quitar.empty())
        return {};
    copia.begin();
    for (const QString& nombre : quitar)
        copia.execute(QStringLiteral("DROP INDEX [%1]").arg(nombre));
    copia.commit();
    copia.close();
    return copia.takeUnconfirmedCommit();
}

} // namespace brumel
