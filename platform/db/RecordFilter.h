#pragma once
// The filter of a recordset: "COL op value AND COL op value ...", where op is
// =, <>, <, >, <= or >=, and value is a number or 'text' (a quote inside the
// text is doubled). A column is a name, "Table.Column" or [a bracketed name].

#include <QString>
#include <QVariant>
#include <vector>

namespace plat::db {

class RecordFilter {
public:
    enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

    // A value read as a number, when it reads as one.
    struct Number {
        bool valid = false;
        bool integral = false;
        qint64 integer = 0;
        double real = 0;
        static Number of(const QVariant& value);
        static Number of(const QString& text);
    };

    struct Literal {
        QString text;          // as written, quotes removed
        bool isNumber = false; // written as a number, without quotes
        Number number;         // the text read as a number, quoted or not
    };

    struct Condition {
        QString column;
        Op op = Op::Equal;
        Literal value;
    };

    // Throws DbError(ErrBadFilter) when the text does not follow the form above.
    explicit RecordFilter(const QString& text);

    const std::vector<Condition>& conditions() const { return m_conditions; }

    // Whether a field value satisfies "field op literal". A Null field never
    // does. Numbers compare as numbers when either side is numeric and both
    // read as numbers; anything else compares as text without regard to case.
    static bool test(const QVariant& field, Op op, const Literal& literal);
    // Whether a field holds a number (rather than text that may read as one).
    static bool storedAsNumber(const QVariant& field);

private:
    std::vector<Condition> m_conditions;
};

} // namespace plat::db
