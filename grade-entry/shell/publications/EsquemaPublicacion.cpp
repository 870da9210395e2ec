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

// The columns the saves and the carrying of objectives find their rows by,
// comparing them with the numbers the sheet read.
struct ClavesDeTabla {
    const char* tabla;
    std::vector<const char*> columnas;
};
const ClavesDeTabla ClavesBuscadas[] = {
    {"Evaluacion", {"CodNumEvaluacion", "CodAlumno_MateriaDetalles"}},
    {"Alumno_NumEvaluacion", {"CodAlumno", "CodNumEvaluacion"}},
    {"Alumno_MateriaDetalles", {"CodAlumno", "CodNumEvaluacion", "CodMateriaDetalles"}},
    {"EvaluacionActa", {"CodNumEvaluacion", "CodAlumno_MateriaDetalles"}},
    {"EvaluacionPte", {"CodNumEvaluacion", "CodAlumnoPte_MatDet"}},
    {"EvaluacionActaPte", {"CodNumEvaluacion", "CodAlumnoPte_MatDet"}},
};

// How SQLite compares a column of that declared type: a numeric column
// converts what it is compared with, a text one turns a number into its
// text, and one without a type compares values as stored.
enum class Afinidad { Numero, Texto, Ninguna };
Afinidad AfinidadDe(const QString& tipoDeclarado)
{
    const QString tipo = tipoDeclarado.toUpper();
    if (tipo.contains(QLatin1String("INT")))
        return Afinidad::Numero;
    if (tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("CLOB")) || tipo.contains(QLatin1String("TEXT")))
        return Afinidad::Texto;
    if (tipo.isEmpty() || tipo.contains(QLatin1String("BLOB")))
        return Afinidad::Ninguna;
    return Afinidad::Numero;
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
    static const QStringList propios = SentenciasIndicesConsulta();
    if (propios.contains(sentencia))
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

std::optional<ColumnaTabla> ClaveNoComparableEn(plat::db::Connection& publicacion)
{
    for (const ClavesDeTabla& claves : ClavesBuscadas) {
        const QString tabla = QLatin1String(claves.tabla);
        QHash<QString, QString> tipos;   // declared types, by the column's name in lower case
        for (plat::db::Recordset rs =
                 publicacion.execute(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabla});
             !rs.eof(); rs.moveNext())
            tipos.insert(rs.value(0).toString().toLower(), rs.value(1).toString());
        for (const char* nombre : claves.columnas) {
            const QString columna = QLatin1String(nombre);
            const auto tipo = tipos.constFind(columna.toLower());
            if (tipo == tipos.constEnd())
                continue;   // a missing table or column fails where it is read
            // A number held as text is found by the loads, which compare it
            // with the number of another table's column, but not by a
            // statement that compares it with the number itself: in a column
            // without a type, never; in a text column, only when it is the
            // number's own text.
            QString condicion;
            switch (AfinidadDe(*tipo)) {
            case Afinidad::Numero:
                continue;
            case Afinidad::Ninguna:
                condicion = QStringLiteral("typeof(c) IN ('text', 'blob')");
                break;
            case Afinidad::Texto:
                condicion =
                    QStringLiteral("typeof(c)='blob' OR (typeof(c)='text' AND c<>CAST(CAST(c AS INTEGER) AS TEXT))");
                break;
            }
            plat::db::Recordset hallada = publicacion.execute(
                QStringLiteral("SELECT 1 FROM (SELECT [%1] AS c FROM [%2]) WHERE %3 LIMIT 1").arg(columna, tabla, condicion));
            if (!hallada.eof())
                return ColumnaTabla{tabla, columna};
        }
    }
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

QString TextoClaveNoComparable(const QString& archivo, const ColumnaTabla& columna)
{
    return Texto(4961).arg(archivo, columna.tabla, columna.columna);
}

} // namespace brumel
