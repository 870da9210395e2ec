#pragma once
// The rows of a recordset, shared read-only by its copies.

#include "RowLookup.h"

#include "db/Database.h"

#include <QStringView>

#include <map>
#include <memory>
#include <mutex>

struct sqlite3_stmt;

namespace plat::db {

struct Recordset::Data {
    int columnCount = 0;
    int rowCount = 0;
    QStringList names;   // plain column names, in column order
    QStringList tables;  // the table and column of the file each column comes
    QStringList origins; // from; empty for a value the statement computes
    std::vector<bool> keys;   // whether each column is in its table's primary key
    // Names a field answers to: the plain names first, so a plain name that
    // several columns share finds the first of them; then "Table.Column" for
    // each of those columns.
    std::vector<std::pair<QString, int>> lookup;
    std::vector<QVariant> cells;   // row after row, columnCount cells each
    QString source;                // the database file the rows were read from

    // Column names of a statement that has been stepped at least once.
    void describeColumns(sqlite3_stmt* statement);
    void appendRow(sqlite3_stmt* statement);

    const QVariant& cell(int row, int column) const
    {
        return cells[size_t(row) * size_t(columnCount) + size_t(column)];
    }
    int find(QStringView name) const;   // -1 when absent
    // "IDEvaluacion=5": the primary key of column's table in row, as far as
    // the result holds it; empty when it holds none of it.
    QString rowKey(int row, int column) const;

    // The rows that pass a filter whose columns are resolved (one for each
    // condition), in order. Its equalities are answered by a lookup on
    // their columns, made at the second filter on the same columns (so a
    // recordset filtered once is only scanned) and kept for the rest.
    std::vector<int> filterRows(const RecordFilter& filter, const std::vector<int>& columns) const;

private:
    using LookupKey = std::pair<std::vector<int>, std::vector<RowLookup::Compare>>;
    struct LookupUse {
        int filters = 0;
        std::unique_ptr<RowLookup> lookup;
    };
    // The rows stay as they were read; only the lookups are added, under a
    // lock, so copies of a recordset may still be read on any thread.
    mutable std::mutex m_lookupsLock;
    mutable std::map<LookupKey, LookupUse> m_lookups;
};

} // namespace plat::db
