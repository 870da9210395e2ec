#pragma once
// How rows are matched on their values, and the rows of a linked source
// found by the values of its link columns.

#include "report/ReportData.h"
#include "report/Template.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <vector>

namespace plat::report {

using Row = QVariantList;

bool isNumber(const QVariant& v);

// The form a value takes when rows are matched on it: numbers by value,
// texts without regard to case, as the report database compares them.
QString matchKey(const QVariant& v);

[[noreturn]] void unknownColumn(const QString& column, const QString& source);

class LinkedRows {
public:
    LinkedRows() = default;
    // Throws ReportError UnknownColumn when a link column is missing.
    LinkedRows(const LinkedSource& source, const Table& table, const Table& main);

    // The rows that belong to a main row, in the source's order.
    std::vector<const Row*> of(const Row* mainRow) const;
    const Table& table() const { return *m_table; }

private:
    static QString key(const Row& row, const QList<int>& columns);
    const Table* m_table = nullptr;
    QList<int> m_own, m_main;
    QHash<QString, std::vector<int>> m_index;
};

} // namespace plat::report
