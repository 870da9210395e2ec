#pragma once
// The rows of a recordset by the values of some of its columns, so that a
// filter of equalities finds its rows without testing every row. A value
// and a literal meet in the lookup exactly when RecordFilter::test says the
// value equals the literal: numbers by value, text without regard to case,
// a Null never.

#include "RecordFilter.h"

#include <QByteArray>
#include <QHash>

#include <optional>
#include <vector>

namespace plat::db {

class RowLookup {
public:
    // How the values of a column compare with the literal of its condition;
    // the literal decides.
    enum class Compare : quint8 {
        Text,     // not a number: every value compares as text
        Typed,    // digits in quotes: values stored as numbers compare as numbers, the rest as text
        Number,   // a number: values that read as numbers compare as numbers, the rest as text
    };
    static Compare compareFor(const RecordFilter::Literal& literal);

    // Reads every row of cells (row after row, columnCount cells each) on
    // the given columns, compared as compares says, one for each column.
    RowLookup(const std::vector<QVariant>& cells, int columnCount, const std::vector<int>& columns,
              const std::vector<Compare>& compares);

    // The rows, in order, whose columns equal the literals (one for each
    // column, in the constructor's order, each of its column's Compare).
    // None when keys cannot tell equal numbers apart (whole numbers beyond
    // 2^53 met by fractions): the rows must be tested one by one then.
    std::optional<std::vector<int>> rows(const std::vector<const RecordFilter::Literal*>& literals) const;

    // The kinds of number keyed: a whole number beyond 2^53 and a double
    // can be equal with different keys, and NaN equals every number.
    struct Kinds {
        bool large = false;   // a whole number that a double cannot hold exactly
        bool real = false;    // a number kept as a double
        bool nan = false;
    };

private:
    std::vector<Compare> m_compares;
    // Whether each column has values keyed as numbers, and as text: a
    // literal needs no key of a kind its column never holds.
    std::vector<bool> m_numbers, m_texts;
    Kinds m_kinds;
    QHash<QByteArray, std::vector<int>> m_rows;
};

} // namespace plat::db
