// informe_interrumpido <Report.mdb>: opens a report run on the database,
// writes rows into two staging tables and kills itself before the run ends,
// as a crash or a kill in the middle of a build would.

#include "EjecucionInforme.h"

#include "db/Database.h"

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    plat::db::Connection conexion;
    conexion.setDataSource(QString::fromLocal8Bit(argv[1]));
    conexion.open();
    informes::EjecucionInforme ejecucion(conexion);
    conexion.execute(QStringLiteral("INSERT INTO [104 ResumenEvaluacion] (codorden, seccion) VALUES (1, 'A')"));
    conexion.execute(QStringLiteral("INSERT INTO [Datos para Boletines] (IDBoletin, Nombre) VALUES (1, 'B')"));
    std::puts("escrito");
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 0;
}
