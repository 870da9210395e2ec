#pragma once
// What the import accepts of a publication's schema, read before any other
// query runs on the copy. A publication is data: tables, and indexes on
// plain columns. Anything that would run SQL of its own (a trigger, a view,
// a virtual table, an index on an expression or with a condition) refuses
// it, and so do a generated column in a table the program writes (its
// value is not the program's to write) and a table that grade entry writes
// by position whose columns are not in the order it writes them. Its
// data is checked where the program finds rows by numbers: every key and
// reference stored as an integer, and no row that a sheet reads one of
// held twice under its key. Planner statistics the file brings are
// emptied: no outside file steers the program's queries.

#include <QString>
#include <QStringList>

#include <optional>

namespace plat::db {
class Connection;
}

namespace brumel {

struct ObjetoNoAdmitido {
    enum class Clase { Disparador, Vista, TablaVirtual, IndiceExpresion, IndiceParcial };
    Clase clase;
    QString nombre;
};

// The first object of the schema, in the schema's order, that is not plain
// data; none when there is none.
std::optional<ObjetoNoAdmitido> ObjetoNoAdmitidoEn(plat::db::Connection& publicacion);

// The first table written by position (Alumno_NumEvaluacion,
// Alumno_MateriaDetalles, Evaluacion) whose columns differ in count or
// order from the rows the carrying of objectives inserts; none when every
// one present is as written. A table that is missing is not checked here:
// it fails when it is read.
std::optional<QString> TablaConOtraDisposicion(plat::db::Connection& publicacion);

// A column of a table, as a refusal names it.
struct ColumnaTabla {
    QString tabla;
    QString columna;
};

// The first generated column (stored or virtual) of a table that the
// program updates or inserts into; none when there is none.
std::optional<ColumnaTabla> ColumnaGeneradaEn(plat::db::Connection& publicacion);

// The first key or reference column, of the tables the program reads by
// numbers it binds, that holds in some row a value not stored as an integer
// (a text, a real, a blob, whatever the column's declared type), or, for
// the column that is its rows' own id, nothing. The loads, which compare
// such a column with another table's, and the statements that compare it
// with a number would find different rows, or none. None when there is none.
std::optional<ColumnaTabla> ClaveNoEnteraEn(plat::db::Connection& publicacion);

// Rows a grade sheet reads one of by their key and writes by it, held twice
// under one key: the first such key and its values.
struct FilasRepetidas {
    QString tabla;
    QStringList columnas;
    QStringList valores;
};
std::optional<FilasRepetidas> FilasRepetidasEn(plat::db::Connection& publicacion);

// The message that refuses a publication (file name as the teacher chose it)
// whose keys break either rule above; none when they keep both.
std::optional<QString> TextoClavesNoAdmitidas(plat::db::Connection& publicacion, const QString& archivo);

// Empties the planner statistics (sqlite_stat1 to sqlite_stat4) the file
// holds, and has the connection's planner forget them.
void VaciarEstadisticas(plat::db::Connection& publicacion);

// The message that refuses a publication (file name as the teacher chose it).
QString TextoObjetoNoAdmitido(const QString& archivo, const ObjetoNoAdmitido& objeto);
QString TextoOtraDisposicion(const QString& archivo, const QString& tabla);
QString TextoColumnaGenerada(const QString& archivo, const ColumnaTabla& columna);

} // namespace brumel
