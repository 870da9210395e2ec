// The program's connections and the database password they carry.

#include "ProgramaPrueba.h"

#include "ExportarPublicacion.h"
#include "denBrumel.h"

#include "db/Database.h"

#include <QSettings>

using brumel::denBrumel;
using plat::db::Connection;
using plat::db::ConnectionString;

// Uses only the base fixture's test folder and message script; each case rewrites the ini that
// denBrumel reads.
class denBrumelTest : public ProgramaPrueba {};

TEST_F(denBrumelTest, TheDatabasePasswordReachesEveryConnectionWhole)
{
    // Passwords with semicolons, equals signs, outer blanks and quotes would cut or add settings
    // if they were written into the connection string unquoted.
    const QString claves[] = {"zq7315kep", "a;b=c", "=;=", " blancos ", "\"entre comillas\"", "it's;\"x\"=y"};
    for (const QString& clave : claves) {
        SCOPED_TRACE(clave.toStdString());
        {
            QSettings ini(ruta("brumel.ini"), QSettings::IniFormat);
            ini.setValue("Seguridad/ContrasenaBaseDatos", clave);
        }
        // liberar drops the current instance, so instancia builds a new one that reads this case's
        // password.
        denBrumel::liberar();
        const denBrumel& den = denBrumel::instancia();
        const Connection& programa = den.conPublicacion();
        EXPECT_EQ(programa.fields().password(), clave);
        EXPECT_EQ(programa.fields().keys(),
                  QStringList({"Provider", "Data Source", "Persist Security Info", "Jet OLEDB:Database Password"}))
            << "the password adds no setting of its own";
        EXPECT_EQ(programa.dataSource(), "Brumel.mdb");
        EXPECT_EQ(den.conNotas().fields().password(), clave);
        EXPECT_EQ(den.conNotas().dataSource(), "Publicacion.mdb");

        // A publication's connection copies the program's string.
        const Connection copia(programa.connectionString());
        EXPECT_EQ(copia.fields().password(), clave);
        EXPECT_EQ(copia.fields().keys(), programa.fields().keys());

        // And so do the export's strings for the mark and the compaction.
        QString origen;
        QString destino;
        brumel::ExportarPublicacion exportar(den.conPublicacion(), {});
        // The source path holds a semicolon, yet it must still come back as the data source, with
        // the password whole in both strings.
        ASSERT_TRUE(exportar.ObtenerCadenasConexion(programa, ruta("a;b.mdb"), ruta("c.mdb"), origen, destino));
        EXPECT_EQ(ConnectionString(origen).password(), clave);
        EXPECT_EQ(ConnectionString(origen).dataSource(), ruta("a;b.mdb"));
        EXPECT_EQ(ConnectionString(destino).password(), clave);
    }
    EXPECT_TRUE(script.messages.empty());
}
