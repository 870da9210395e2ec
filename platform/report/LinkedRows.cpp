/*
 * Lets a main row find its rows in a linked source by comparing values. The constructor looks up
 * each link column in both tables, throwing if either lacks it, then indexes the source's rows by
 * the joined match keys of those columns. of() builds the same key from the main row and looks it
 * up.
 */
#include "report/LinkedRows.h"
#include "report/ReportError.h"

namespace plat::report {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Numbers compare by value: an Int 3 and a Double 3.0 give the same key, and 17 significant digits
// keep distinct doubles apart.
QString matchKey(const QVariant& v)
{
    // Every null gets the same key, so nulls match each other.
    if (v.isNull())
        return QStringLiteral("\x01");
    if (isNumber(v))
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString().toCaseFolded();
}

void unknownColumn(const QString& column, const QString& source)
{
    throw ReportError(ReportError::UnknownColumn,
                      QStringLiteral("la columna «%1» no está en la fuente «%2»").arg(column, source));
}

LinkedRows::LinkedRows(const LinkedSource& source, const Table& table, const Table& main) : m_table(&table)
{
    for (const QString& column : source.link) {
        const int own = table.column(column);
        const int other = main.column(column);
        if (own < 0)
            unknownColumn(column, source.name);
        if (other < 0)
            unknownColumn(column, QStringLiteral("main"));
        m_own << own;
        m_main << other;
    }
    // Rows sharing a key are appended in table order, so of() returns them in the source's order.
    for (size_t i = 0; i < table.rows.size(); ++i)
        m_index[key(table.rows[i], m_own)].push_back(int(i));
}

std::vector<const Row*> LinkedRows::of(const Row* mainRow) const
{
    std::vector<const Row*> rows;
    // A null main row yields no rows.
    if (!mainRow)
        return rows;
    const auto it = m_index.constFind(key(*mainRow, m_main));
    if (it == m_index.constEnd())
        return rows;
    for (int i : *it)
        rows.push_back(&m_table->rows[size_t(i)]);
    return rows;
}

QString LinkedRows::key(const Row& row, const QList<int>& columns)
{
    QString k;
    // A separator ends each column's key, so values from neighbouring columns cannot run together
    // into the same key.
    for (int c : columns)
        k += matchKey(row[c]) + QChar(0x1f);
    return k;
}

} // namespace plat::report
