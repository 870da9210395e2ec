#pragma once
// The rows of a template's sources, read whole through the connection the
// report is run on.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace plat::db {
class Connection;
}

namespace plat::report {

struct Table {
    QStringList columns;
    std::vector<QVariantList> rows;

    // Index of a column, without regard to case; -1 when there is none.
    int column(const QString& name) const;
};

// Runs a statement that only reads (anything else is refused) and keeps its
// rows. Throws ReportError DataFailed with the database's reason.
Table readTable(plat::db::Connection& connection, const QString& sql, const QString& sourceName);

// The text a value prints as: nothing for Null, whole numbers without decimals.
QString displayText(const QVariant& value);

} // namespace plat::report
