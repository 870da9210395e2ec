// brumel_crear_report <schema.sql> <Report.mdb>: makes the report database
// as it ships, from its schema and catalogue rows.

#include "db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly two arguments must follow the program's name. A wrong count exits with 2, and the
    // other failures exit with 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "Uso: brumel_crear_report <report.sql> <Report.mdb>\n");
        return 2;
    }
    QFile esquema(args[1]);
    if (!esquema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "No se puede leer %s\n", qPrintable(args[1]));
        return 1;
    }
    // The target's folder is made first so that the database can be created there. The result of
    // mkpath is not checked.
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    try {
        // A DbError raised anywhere from creating the file to the commit lands in the catch below.
        plat::db::Connection::createDatabase(args[2]);
        plat::db::Connection db;
        db.setDataSource(args[2]);
        db.open();
        db.begin();
        db.executeScript(QString::fromUtf8(esquema.readAll()));
        db.commit();
    } catch (const plat::db::DbError& e) {
        // The half-made database file is removed so that no partial database stays at the target
        // path.
        QFile::remove(args[2]);
        std::fprintf(stderr, "Error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
