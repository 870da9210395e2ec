#pragma once
// A temporary folder with helpers to make databases in it.

#include "db/Database.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace plat::db::test {

inline const QString JetString = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\x.mdb;Persist Security Info=False;"
    "Jet OLEDB:Database Password=zq7315kep;");

// Runs body and returns the DbError number it threw, or 0 when it threw none.
template <typename Body>
int errorNumberOf(Body&& body)
{
    try {
        body();
    } catch (const DbError& e) {
        return e.number();
    }
    return 0;
}

class TempFolderTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A new database file at name, opened, with the statements run on it.
    std::unique_ptr<Connection> makeDatabase(const QString& name, const QStringList& statements = {})
    {
        Connection::createDatabase(path(name));
        auto connection = std::make_unique<Connection>(JetString);
        connection->setDataSource(path(name));
        connection->open();
        for (const QString& sql : statements)
            connection->execute(sql);
        return connection;
    }

    std::unique_ptr<Connection> openExisting(const QString& name)
    {
        auto connection = std::make_unique<Connection>(JetString);
        connection->setDataSource(path(name));
        connection->open();
        return connection;
    }

    static int count(Connection& connection, const QString& table)
    {
        return connection.execute("SELECT COUNT(*) FROM " + table).value(0).toInt();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace plat::db::test
