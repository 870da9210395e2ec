/*
 * Turns a read-only statement's result into an in-memory Table of column names and value rows, and
 * formats single values for printing. readTable takes the column names first and then copies each
 * record in field order, so every row has as many values as there are columns. Any database error
 * becomes a ReportError DataFailed that names the source.
 */
#include "report/ReportData.h"
#include "report/ReportError.h"

#include "db/Database.h"

namespace plat::report {

int Table::column(const QString& name) const
{
    // The first match wins, so of two names that differ only in case, the earlier column is the
    // one returned.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Table readTable(plat::db::Connection& connection, const QString& sql, const QString& sourceName)
{
    Table table;
    try {
        plat::db::Recordset rs = connection.executeReadOnly(sql);
        if (!rs.isOpen())
            throw ReportError(ReportError::DataFailed,
                              QStringLiteral("la fuente «%1» no devuelve filas").arg(sourceName));
        for (int c = 0; c < rs.fieldCount(); ++c)
            table.columns << rs.fieldName(c);
        table.rows.reserve(size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext()) {
            QVariantList row;
            row.reserve(rs.fieldCount());
            for (int c = 0; c < rs.fieldCount(); ++c)
                row << rs.value(c);
            table.rows.push_back(std::move(row));
        }
    } catch (const plat::db::DbError& e) {
        throw ReportError(ReportError::DataFailed,
                          QStringLiteral("la fuente «%1» no se puede leer: %2").arg(sourceName, e.description()));
    }
    return table;
}

QString displayText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Fifteen significant digits in 'g' form drop trailing zeros, so 3.0 prints "3" and
        // 0.1+0.2 prints "0.3".
        return QString::number(d, 'g', 15);
    }
    return value.toString();
}

} // namespace plat::report
