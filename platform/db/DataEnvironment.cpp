/*
 * Holds the checks that sort SQLite failures into moved-file and duplicate-row cases, the
 * reopening of a connection after its file was replaced, and the named connections of a
 * DataEnvironment, which are kept as the environment's own QObject children and found by name.
 */
#include "db/Database.h"

#include <sqlite3.h>

namespace plat::db {

// Each check compares the extended result code as a whole, so a plain SQLITE_READONLY or
// SQLITE_CONSTRAINT without its extension matches none of them.
bool DbError::fileMoved() const { return m_number == SQLITE_READONLY_DBMOVED; }
bool DbError::keyTaken() const { return m_number == SQLITE_CONSTRAINT_PRIMARYKEY; }
bool DbError::valueTaken() const { return m_number == SQLITE_CONSTRAINT_UNIQUE; }

void reopen(Connection& connection)
{
    // The file in place is opened first, so that a failure leaves the
    // connection as it was.
    Connection probe;
    // The probe takes the fields as they are, so it opens the very data source the connection will
    // reopen.
    probe.setFields(connection.fields());
    probe.open();
    probe.close();
    connection.close();
    connection.open();
}

DataEnvironment::DataEnvironment(QObject* parent) : QObject(parent) {}

QList<Connection*> DataEnvironment::connections() const
{
    return findChildren<Connection*>(QString(), Qt::FindDirectChildrenOnly);
}

Connection* DataEnvironment::addConnection(const QString& name, const QString& connectionString)
{
    // The look-up ignores case, so adding "Main" when "main" exists throws.
    if (connection(name))
        throw std::invalid_argument("connection '" + name.toStdString() + "' already exists");
    // With the environment as parent, Qt deletes the connection along with it.
    auto* added = new Connection(connectionString, this);
    added->setObjectName(name);
    return added;
}

Connection* DataEnvironment::connection(const QString& name) const
{
    for (Connection* c : connections())
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

QStringList DataEnvironment::connectionNames() const
{
    QStringList names;
    for (const Connection* c : connections())
        names << c->objectName();
    return names;
}

void DataEnvironment::closeAll()
{
    for (Connection* c : connections())
        c->close();
}

} // namespace plat::db
