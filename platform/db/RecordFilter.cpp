/*
 * Parses a recordset filter text into a list of conditions, and decides whether one field value
 * meets a condition. The Parser walks the text with a single position, reading a column, an
 * operator and a literal for each condition, with AND between conditions. Any other input throws
 * through badFilter, and the whole text goes into the message. Each literal is read as a Number
 * once, at parse time, so test only has to read the field side. test compares as numbers when the
 * field is stored as a number or the literal is unquoted, and compares as text otherwise.
 */
#include "RecordFilter.h"

#include "db/Database.h"

#include <cmath>

namespace plat::db {

namespace {

[[noreturn]] void badFilter(const QString& text, const QString& why)
{
    throw DbError(ErrBadFilter, QStringLiteral("El filtro \"%1\" no es válido: %2.").arg(text, why));
}

// Two whole numbers compare as qint64, so 2^53+1 and 2^53 stay distinct. Otherwise both sides
// become doubles. The two comparisons give -1, 0 or 1.
int compareNumbers(const RecordFilter::Number& a, const RecordFilter::Number& b)
{
    if (a.integral && b.integral)
        return (a.integer > b.integer) - (a.integer < b.integer);
    const double x = a.integral ? double(a.integer) : a.real;
    const double y = b.integral ? double(b.integer) : b.real;
    return (x > y) - (x < y);
}

// Turns a three-way result into the truth of op. For example, -1 with LessOrEqual gives true.
bool holds(int comparison, RecordFilter::Op op)
{
    switch (op) {
    case RecordFilter::Op::Equal: return comparison == 0;
    case RecordFilter::Op::NotEqual: return comparison != 0;
    case RecordFilter::Op::Less: return comparison < 0;
    case RecordFilter::Op::Greater: return comparison > 0;
    case RecordFilter::Op::LessOrEqual: return comparison <= 0;
    case RecordFilter::Op::GreaterOrEqual: return comparison >= 0;
    }
    return false;
}

// Reads the filter text left to right; every method throws on bad input.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    // Reads at least one condition, so empty text throws from column(). After each condition only
    // the end of the text or AND may follow. For example, "A=1 AND B<'x'" gives two conditions.
    std::vector<RecordFilter::Condition> conditions()
    {
        std::vector<RecordFilter::Condition> list;
        for (;;) {
            list.push_back(condition());
            skipSpaces();
            if (atEnd())
                return list;
            expectAnd();
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }
    void skipSpaces()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    [[noreturn]] void fail(const QString& why) const { badFilter(m_text, why); }

    RecordFilter::Condition condition()
    {
        RecordFilter::Condition c;
        skipSpaces();
        c.column = column();
        skipSpaces();
        c.op = op();
        skipSpaces();
        c.value = literal();
        return c;
    }

    QString column()
    {
        // A bracketed name runs to the first ']' and is trimmed, so "[ Fecha alta ]" gives "Fecha
        // alta". It may hold spaces or operator characters, but never a ']'.
        if (peek() == u'[') {
            const qsizetype close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0)
                fail(QStringLiteral("falta cerrar '['"));
            const QString name = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed();
            m_pos = close + 1;
            if (name.isEmpty())
                fail(QStringLiteral("falta el nombre de una columna"));
            return name;
        }
        const qsizetype start = m_pos;
        // An unbracketed name stops at a space, an operator character, a quote or a bracket, so
        // "A=1" splits into "A" and "=". A dot does not stop it, so "Table.Column" stays one name.
        while (!atEnd() && !peek().isSpace() && !QStringLiteral("=<>'[]").contains(peek()))
            ++m_pos;
        if (m_pos == start)
            fail(QStringLiteral("se esperaba el nombre de una columna"));
        return m_text.mid(start, m_pos - start);
    }

    RecordFilter::Op op()
    {
        using Op = RecordFilter::Op;
        const QChar first = peek();
        const QChar second = peek(1);
        if (first == u'=') {
            ++m_pos;
            return Op::Equal;
        }
        // The second character is checked first, so "<=" is not read as "<" followed by a stray
        // "=".
        if (first == u'<') {
            if (second == u'>') { m_pos += 2; return Op::NotEqual; }
            if (second == u'=') { m_pos += 2; return Op::LessOrEqual; }
            ++m_pos;
            return Op::Less;
        }
        if (first == u'>') {
            if (second == u'=') { m_pos += 2; return Op::GreaterOrEqual; }
            ++m_pos;
            return Op::Greater;
        }
        fail(QStringLiteral("se esperaba un operador de comparación"));
    }

    RecordFilter::Literal literal()
    {
        RecordFilter::Literal value;
        if (peek() == u'\'') {
            ++m_pos;
            for (;;) {
                if (atEnd())
                    fail(QStringLiteral("falta cerrar una comilla"));
                // Inside quotes, a single quote ends the text, and two in a row add one quote. For
                // example, 'O''Neil' gives O'Neil.
                const QChar c = m_text[m_pos++];
                if (c == u'\'') {
                    if (peek() != u'\'')
                        break;
                    ++m_pos;   // a doubled quote stands for one
                }
                value.text += c;
            }
        } else {
            const qsizetype start = m_pos;
            if (peek() == u'-' || peek() == u'+')
                ++m_pos;
            qsizetype digits = 0;
            // The sign is optional, and digits and dots are collected together. "-.5" passes, but
            // "+" alone or "1.2.3" fails. Exponents are not accepted.
            while (!atEnd() && (peek().isDigit() || peek() == u'.')) {
                digits += peek().isDigit();
                ++m_pos;
            }
            value.text = m_text.mid(start, m_pos - start);
            value.isNumber = true;
            if (digits == 0 || value.text.count(u'.') > 1)
                fail(QStringLiteral("se esperaba un número o un texto entre comillas"));
        }
        // A value must end at a space or at the end of the text, so "A='x'y" and "A=1AND B=2" are
        // rejected.
        if (!atEnd() && !peek().isSpace())
            fail(QStringLiteral("sobra texto tras un valor"));
        // Quoted text is read as a number too. A literal '5' gets a valid number with isNumber
        // false, and test uses that number only when the field is stored as a number.
        value.number = RecordFilter::Number::of(value.text);
        return value;
    }

    void expectAnd()
    {
        // AND matches in any case and needs a space after it. A trailing "A=1 AND" fails, because
        // peek(3) returns a null QChar, which is not a space.
        if (m_text.mid(m_pos, 3).compare(QStringLiteral("AND"), Qt::CaseInsensitive) != 0
            || !peek(3).isSpace())
            fail(QStringLiteral("se esperaba AND"));
        m_pos += 3;
    }

    // Holds a reference to the caller's text. The Parser lives only inside the constructor call,
    // while that text exists.
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

RecordFilter::RecordFilter(const QString& text)
    : m_conditions(Parser(text).conditions())
{
}

// Whole numbers are tried first, so "12" stays exact as a qint64. A double counts only when it is
// finite.
RecordFilter::Number RecordFilter::Number::of(const QString& text)
{
    Number n;
    bool ok = false;
    n.integer = text.toLongLong(&ok);
    if (ok) {
        n.valid = n.integral = true;
        return n;
    }
    n.real = text.toDouble(&ok);
    n.valid = ok && std::isfinite(n.real);
    return n;
}

RecordFilter::Number RecordFilter::Number::of(const QVariant& value)
{
    Number n;
    // Only integer, double and string variants can read as numbers. Anything else, such as a byte
    // array, stays invalid and is compared as text.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        n.valid = n.integral = true;
        n.integer = value.toLongLong();
        return n;
    case QMetaType::Double:
        n.valid = true;
        n.real = value.toDouble();
        return n;
    case QMetaType::QString:
        return of(value.toString());
    default:
        return n;
    }
}

bool RecordFilter::storedAsNumber(const QVariant& field)
{
    return field.typeId() == QMetaType::LongLong || field.typeId() == QMetaType::Int
        || field.typeId() == QMetaType::Double;
}

bool RecordFilter::test(const QVariant& field, Op op, const Literal& literal)
{
    // A Null field fails every operator, NotEqual included.
    if (field.isNull())
        return false;
    // For example, a text field "10" against the literal 9 compares numerically, and 10 > 9.
    // Against '9' it compares as text, so "10" < "9". A field that fails to read as a number falls
    // through to text.
    if ((storedAsNumber(field) || literal.isNumber) && literal.number.valid) {
        const Number number = Number::of(field);
        if (number.valid)
            return holds(compareNumbers(number, literal.number), op);
    }
    return holds(field.toString().compare(literal.text, Qt::CaseInsensitive), op);
}

} // namespace plat::db
