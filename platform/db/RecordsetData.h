#pragma once
// The rows of a recordset, shared read-only by its copies.

#include "db/Database.h"

#include <QStringView>

struct sqlite3_stmt;

namespace plat::db {

struct Recordset::Data {
    int columnCount = 0;
    int rowCount = 0;
    QStringList names;   // plain column names, in column order
    // Names a field answers to: the plain names first, so a plain name that
    // several columns share finds the first of them; then "Table.Column" for
    // each of those columns.
    std::vector<std::pair<QString, int>> lookup;
    std::vector<QVariant> cells;   // row after row, columnCount cells each

    // Column names of a statement that has been stepped at least once.
    void describeColumns(sqlite3_stmt* statement);
    void appendRow(sqlite3_stmt* statement);

    const QVariant& cell(int row, int column) const
    {
        return cells[size_t(row) * size_t(columnCount) + size_t(column)];
    }
    int find(QStringView name) const;   // -1 when absent
};

} // namespace plat::db
