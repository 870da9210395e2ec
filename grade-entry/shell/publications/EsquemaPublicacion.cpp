#include "EsquemaPublicacion.h"
#include "IndicesPublicacion.h"
#include "Textos.h"

#include "db/Database.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace brumel {

namespace {

// A table that the carrying of objectives inserts rows into by position:
// so many columns, the first ones named as it writes them, and the columns
// that grade entry reads or updates by name lying where the insert puts a
// value of their kind (0 in the grades and counts, the flags' -1 never in
// a grade). Columns the program never names may be called anything.
struct Disposicion {
    const char* tabla;
    int columnas;
    QStringList primeras;
    QStringList nombradas;   // each within columns desde..hasta (1-based)
    int desde, hasta;
};

const Disposicion Disposiciones[] = {
    // INSERT INTO Alumno_NumEvaluacion VALUES (id, pupil, evaluation, 0, 0, 0, 0, -1)
    {"Alumno_NumEvaluacion", 8, {"IDAlumno_NumEvaluacion", "CodAlumno", "CodNumEvaluacion"},
     {"Ausencias", "Retrasos", "CodNotaObservacion", "Promocion"}, 4, 7},
    // INSERT INTO Alumno_MateriaDetalles VALUES (id, pupil, objective, subject,
    // evaluation, order, -1, -1, 0): the last three are the central system's
    // yes/no columns, the exceptional grade's flag among them wherever it
    // stands. The rows inserted are objectives', whose flag is never read.
    {"Alumno_MateriaDetalles", 9,
     {"IDAlumno_MateriaDetalles", "CodAlumno", "CodMateriaDetalles", "CodMateriaDetallesAsociada",
      "CodNumEvaluacion", "Orden"},
     {"NotaExcepcional"}, 7, 9},
    // INSERT INTO Evaluacion VALUES (id, pupil-subject row, evaluation, twelve 0s, -1)
    {"Evaluacion", 16, {"IDEvaluacion", "CodAlumno_MateriaDetalles", "CodNumEvaluacion"},
     {"Evaluado", "CodNota", "CodNotaActitud", "CodNotaObservacion", "CodNotaConcepto", "CodNotaProcedimiento",
      "CodNotaR", "CodNotaActitudR", "CodNotaObservacionR", "CodNotaConceptoR", "CodNotaProcedimientoR",
      "Recuperacion"},
     4, 15},
};

// The tables whose rows the programs update or insert: the grade sheets of
// every kind, the carrying of objectives and the export's mark.
const char* const TablasEscritas[] = {"Alumno_NumEvaluacion", "Alumno_MateriaDetalles", "Evaluacion",
                                      "EvaluacionActa",       "EvaluacionPte",          "EvaluacionActaPte",
                                      "Centro_Usuario"};

// The key and reference columns of every table that a statement of the
// program reads or writes by a number it binds (or writes into the
// statement itself): the sheets' loads, the saves, the carrying of
// objectives, the publications list, the selection windows and the
// reports.
struct ClavesDeTabla {
    const char* tabla;
    const char* id;   // the rows' own id, or null
    std::vector<const char*> referencias;
};
const ClavesDeTabla ClavesBuscadas[] = {
    {"Personal", "IDPersonal", {"CodUsuario"}},
    {"TipoEnsenanza", "IDTipoEnsenanza", {}},
    {"Curso", "IDCurso", {"CodTipoEnsenanza"}},
    {"Seccion", "IDSeccion", {"CodCurso", "CodTutor", "CodModelo"}},
    {"NumEvaluacion", "IDNumEvaluacion", {}},
    {"Seccion_NumEvaluacion", nullptr, {"CodSeccion", "CodNumEvaluacion"}},
    {"Alumno", "IDAlumno", {"CodSeccion", "CodCurso"}},
    {"Seccion_Alumno", nullptr, {"CodSeccion", "CodAlumno"}},
    {"SistemaCalificacion", "IDSistemaCalificacion", {"CodTipoEnsenanza"}},
    {"TipoMateria", "IDTipoMateria", {"CodSistemaCalificacion", "CodEspecificarTipoMateria"}},
    // Orden is the grid column whose grades the grade lists look up.
    {"TipoNota", "IDTipoNota", {"CodTipoMateria", "Orden"}},
    {"Nota", "IDNota",
     {"CodSistemaCalificacion", "CodTipoNota", "CodModelo", "CodCurso", "CodNumEvaluacion", "CodMateria",
      "CodPersonal"}},
    {"ObsTutor", nullptr, {"CodCurso", "CodNumEvaluacion", "CodNota"}},
    {"MateriaDetalles", "IDMateriaDetalles",
     {"CodMateria", "CodSeccion", "CodPersonal", "CodPersonalAsociado", "CodTipoMateria"}},
    {"Alumno_Materia", nullptr,
     {"CodAlumno", "CodMateriaDetalles", "CodMateriaDetallesAsociada", "CodNumEvaluacion", "CodEspecificarTipoMateria"}},
    {"Alumno_MateriaDetalles", "IDAlumno_MateriaDetalles",
     {"CodAlumno", "CodMateriaDetalles", "CodMateriaDetallesAsociada", "CodNumEvaluacion"}},
    {"Alumno_NumEvaluacion", "IDAlumno_NumEvaluacion", {"CodAlumno", "CodNumEvaluacion"}},
    {"Evaluacion", "IDEvaluacion", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion"}},
    {"EvaluacionActa", "IDEvaluacionActa", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion"}},
    {"AlumnoPte_MatDet", "IDAlumnoPte_MatDet", {"CodAlumno", "CodMatDet"}},
    {"EvaluacionPte", "IDEvaluacionPte", {"CodAlumnoPte_MatDet", "CodNumEvaluacion"}},
    {"EvaluacionActaPte", "IDEvaluacionActaPte", {"CodAlumnoPte_MatDet", "CodNumEvaluacion"}},
};

// The rows a grade sheet reads one of by their key, and then writes by that
// key: a pupil's row of an evaluation, a grade row of a subject row in an
// evaluation, and the subject rows the grade rows name.
struct ClaveUnica {
    const char* tabla;
    QStringList columnas;
};
const ClaveUnica ClavesUnicas[] = {
    {"Alumno_NumEvaluacion", {"CodAlumno", "CodNumEvaluacion"}},
    {"Alumno_MateriaDetalles", {"IDAlumno_MateriaDetalles"}},
    {"Evaluacion", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion"}},
    {"EvaluacionActa", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion"}},
    {"AlumnoPte_MatDet", {"IDAlumnoPte_MatDet"}},
    {"EvaluacionPte", {"CodAlumnoPte_MatDet", "CodNumEvaluacion"}},
    {"EvaluacionActaPte", {"CodAlumnoPte_MatDet", "CodNumEvaluacion"}},
};

// The columns of a table, spelled as the file spells them, by their names
// in lower case; empty when the publication lacks the table.
QHash<QString, QString> ColumnasDe(plat::db::Connection& publicacion, const QString& tabla)
{
    QHash<QString, QString> columnas;
    for (plat::db::Recordset rs =
             publicacion.execute(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla});
         !rs.eof(); rs.moveNext())
        columnas.insert(rs.value(0).toString().toLower(), rs.value(0).toString());
    return columnas;
}

// The planner's statistics, by the names SQLite has given them over time.
const char* const Estadisticas[] = {"sqlite_stat1", "sqlite_stat2", "sqlite_stat3", "sqlite_stat4"};

bool EnDisposicion(const QStringList& columnas, const Disposicion& d)
{
    if (columnas.size() != d.columnas)
        return false;
    for (int i = 0; i < d.primeras.size(); ++i)
        if (columnas[i].compare(d.primeras[i], Qt::CaseInsensitive) != 0)
            return false;
    for (int i = 0; i < columnas.size(); ++i)
        if (d.nombradas.contains(columnas[i], Qt::CaseInsensitive) && (i + 1 < d.desde || i + 1 > d.hasta))
            return false;
    return true;
}

// An index is plain data when each of its keys is a column and it holds
// every row of its table, or when it is one of the program's own lookup
// indexes exactly as the program makes it (a copy taken from an import
// folder carries them, one of them partial).
std::optional<ObjetoNoAdmitido::Clase> ClaseDeIndice(plat::db::Connection& publicacion, const QString& tabla,
                                                     const QString& indice, const QString& sentencia)
{
    if (EsIndiceConsulta(indice, sentencia))
        return std::nullopt;
    plat::db::Recordset parcial = publicacion.execute(
        QStringLiteral("SELECT partial FROM pragma_index_list(?) WHERE name=?"), {tabla, indice});
    if (!parcial.eof() && parcial.value(0).toInt() != 0)
        return ObjetoNoAdmitido::Clase::IndiceParcial;
    // A key on an expression has the column number -2.
    plat::db::Recordset expresiones =
        publicacion.execute(QStringLiteral("SELECT COUNT(*) FROM pragma_index_xinfo(?) WHERE cid=-2"), {indice});
    if (expresiones.value(0).toInt() > 0)
        return ObjetoNoAdmitido::Clase::IndiceExpresion;
    return std::nullopt;
}

} // namespace

std::optional<ObjetoNoAdmitido> ObjetoNoAdmitidoEn(plat::db::Connection& publicacion)
{
    using Clase = ObjetoNoAdmitido::Clase;
    plat::db::Recordset objetos = publicacion.execute(
        QStringLiteral("SELECT type, name, tbl_name, sql LIKE 'CREATE VIRTUAL TABLE%', sql FROM sqlite_schema ORDER BY rowid"));
    for (; !objetos.eof(); objetos.moveNext()) {
        const QString tipo = objetos.value(0).toString();
        const QString nombre = objetos.value(1).toString();
        if (tipo == QLatin1String("trigger"))
            return ObjetoNoAdmitido{Clase::Disparador, nombre};
        if (tipo == QLatin1String("view"))
            return ObjetoNoAdmitido{Clase::Vista, nombre};
        if (tipo == QLatin1String("table") && objetos.value(3).toInt() != 0)
            return ObjetoNoAdmitido{Clase::TablaVirtual, nombre};
        if (tipo == QLatin1String("index"))
            if (const auto clase = ClaseDeIndice(publicacion, objetos.value(2).toString(), nombre,
                                                    objetos.value(4).toString()))
                return ObjetoNoAdmitido{*clase, nombre};
    }
    return std::nullopt;
}

std::optional<QString> TablaConOtraDisposicion(plat::db::Connection& publicacion)
{
    for (const Disposicion& d : Disposiciones) {
        const QString tabla = QLatin1String(d.tabla);
        // Columns that INSERT ... VALUES fills, in order (generated ones are not).
        plat::db::Recordset rs = publicacion.execute(
            QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabla});
        if (rs.eof())
            continue;
        QStringList columnas;
        for (; !rs.eof(); rs.moveNext())
            columnas << rs.value(0).toString();
        if (!EnDisposicion(columnas, d))
            return tabla;
    }
    return std::nullopt;
}

std::optional<ColumnaTabla> ColumnaGeneradaEn(plat::db::Connection& publicacion)
{
    // table_xinfo lists the generated columns that table_info hides:
    // hidden is 2 for a virtual one, 3 for a stored one.
    for (const char* tabla : TablasEscritas) {
        plat::db::Recordset rs = publicacion.execute(
            QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden IN (2, 3) ORDER BY cid"),
            {QLatin1String(tabla)});
        if (!rs.eof())
            return ColumnaTabla{QLatin1String(tabla), rs.value(0).toString()};
    }
    return std::nullopt;
}

std::optional<ColumnaTabla> ClaveNoEnteraEn(plat::db::Connection& publicacion)
{
    for (const ClavesDeTabla& claves : ClavesBuscadas) {
        const QString tabla = QLatin1String(claves.tabla);
        const QHash<QString, QString> columnas = ColumnasDe(publicacion, tabla);
        // Each column present with what it may not hold, whatever its
        // declared type says: a STRICT table's ANY column, or one without a
        // type, keeps a text as a text. An id is never empty; an empty
        // reference finds no row, neither in a load nor in a save.
        QStringList nombres;
        QStringList condiciones;
        const auto agregar = [&](const char* nombre, bool id) {
            const auto columna = columnas.constFind(QString::fromLatin1(nombre).toLower());
            if (columna == columnas.constEnd())
                return;   // a missing table or column fails where it is read
            nombres << *columna;
            condiciones << (id ? QStringLiteral("typeof([%1])<>'integer'")
                               : QStringLiteral("typeof([%1]) NOT IN ('integer','null')"))
                               .arg(*columna);
        };
        if (claves.id)
            agregar(claves.id, true);
        for (const char* referencia : claves.referencias)
            agregar(referencia, false);
        if (nombres.isEmpty())
            continue;
        // One pass over the table, naming the first such column of the first such row.
        QString cual = QStringLiteral("CASE");
        for (int i = 0; i < condiciones.size(); ++i)
            cual += QStringLiteral(" WHEN %1 THEN %2").arg(condiciones[i]).arg(i);
        cual += QStringLiteral(" END");
        plat::db::Recordset hallada = publicacion.execute(QStringLiteral("SELECT %1 FROM [%2] WHERE %3 LIMIT 1")
                                                              .arg(cual, tabla, condiciones.join(QStringLiteral(" OR "))));
        if (!hallada.eof())
            return ColumnaTabla{tabla, nombres.value(hallada.value(0).toInt())};
    }
    return std::nullopt;
}

std::optional<FilasRepetidas> FilasRepetidasEn(plat::db::Connection& publicacion)
{
    for (const ClaveUnica& clave : ClavesUnicas) {
        const QString tabla = QLatin1String(clave.tabla);
        const QHash<QString, QString> columnas = ColumnasDe(publicacion, tabla);
        QStringList nombres;
        for (const QString& columna : clave.columnas)
            if (columnas.contains(columna.toLower()))
                nombres << QStringLiteral("[%1]").arg(columnas.value(columna.toLower()));
        if (nombres.size() != clave.columnas.size())
            continue;   // a missing table or column fails where it is read
        // The keys hold whole numbers by now (ClaveNoEnteraEn); a row with
        // an empty one is never read.
        plat::db::Recordset rs = publicacion.execute(
            QStringLiteral("SELECT %1 FROM [%2] WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 LIMIT 1")
                .arg(nombres.join(QLatin1Char(',')), tabla,
                     nombres.join(QStringLiteral(" IS NOT NULL AND ")) + QStringLiteral(" IS NOT NULL")));
        if (rs.eof())
            continue;
        FilasRepetidas repetidas{tabla, clave.columnas, {}};
        for (int i = 0; i < rs.fieldCount(); ++i)
            repetidas.valores << rs.value(i).toString();
        return repetidas;
    }
    return std::nullopt;
}

std::optional<QString> TextoClavesNoAdmitidas(plat::db::Connection& publicacion, const QString& archivo)
{
    if (const auto columna = ClaveNoEnteraEn(publicacion))
        return Texto(4961).arg(archivo, columna->tabla, columna->columna);
    if (const auto repetidas = FilasRepetidasEn(publicacion))
        return Texto(4962).arg(archivo, repetidas->tabla, repetidas->columnas.join(QStringLiteral(", ")),
                               repetidas->valores.join(QStringLiteral(", ")));
    return std::nullopt;
}

void VaciarEstadisticas(plat::db::Connection& publicacion)
{
    bool habia = false;
    for (const char* tabla : Estadisticas) {
        plat::db::Recordset rs = publicacion.execute(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type='table' AND name=? COLLATE NOCASE"),
            {QLatin1String(tabla)});
        if (rs.value(0).toLongLong() == 0)
            continue;
        publicacion.execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        habia = true;
    }
    // The planner read them when the file was opened; this reads them again.
    if (habia)
        publicacion.execute(QStringLiteral("ANALYZE sqlite_schema"));
}

QString TextoObjetoNoAdmitido(const QString& archivo, const ObjetoNoAdmitido& objeto)
{
    static const int Textos[] = {4941, 4942, 4943, 4944, 4945};
    return Texto(4940).arg(archivo, Texto(Textos[int(objeto.clase)]).arg(objeto.nombre));
}

QString TextoOtraDisposicion(const QString& archivo, const QString& tabla)
{
    return Texto(4946).arg(archivo, tabla);
}

QString TextoColumnaGenerada(const QString& archivo, const ColumnaTabla& columna)
{
    return Texto(4960).arg(archivo, columna.tabla, columna.columna);
}

} // namespace brumel
