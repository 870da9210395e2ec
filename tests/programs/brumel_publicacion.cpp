// brumel_publicacion <program folder> importar <publication file>
// brumel_publicacion <program folder> exportar <folder>
//
// Imports a publication file, or exports the folder's publication PUB2.mdb
// (keeping it), with the program's own import and export, as the import
// dialog and the publications window run them, the teacher's answers given
// beforehand: the import goes to the folder's first centre, the export keeps
// the publication and replaces a file of its name. Prints every message the
// program shows; exit code 0 when the import or export went through.

#include "ExportarPublicacion.h"
#include "ImportacionPublicacion.h"
#include "RegistroPublicaciones.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"

#include "db/Database.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"

#include <QApplication>
#include <cstdio>

namespace {

bool importar(plat::db::Connection& programa, const QString& archivo)
{
    plat::db::Recordset centro = programa.execute(QStringLiteral("SELECT IdCentro, NombreCentro FROM Centro"));
    brumel::ImportacionPublicacion importacion(programa);
    const auto informe =
        importacion.ImportarEnCentro(archivo, centro.value(0).toInt(), centro.value(1).toString());
    return informe.resultado == brumel::ImportacionPublicacion::Resultado::Importada;
}

bool exportar(plat::db::Connection& programa, plat::sys::ScriptedResponder& respuestas, const QString& carpeta)
{
    plat::db::Recordset publicacion = programa.execute(
        QStringLiteral("SELECT IDPublicacion_Usuario, BD FROM Publicacion_Usuario WHERE BD LIKE '%PUB2.mdb'"));
    const QString local = brumel::RutaPublicacion(publicacion.value(1).toString());
    // Keep the publication; the file goes to the folder under its own name.
    respuestas.answerMessage(plat::sys::ResNo);
    respuestas.answerFile(carpeta + QStringLiteral("/PUB2.mdb"));
    brumel::ExportarPublicacion(programa, {[] {}, [] {}, [](bool) {}}).Ejecutar(publicacion.value(0).toInt(), local);
    return !respuestas.messages.empty() && respuestas.messages.back().text == brumel::Texto(4914);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[2] != QLatin1String("importar") && args[2] != QLatin1String("exportar"))) {
        std::fprintf(stderr, "Uso: brumel_publicacion <carpeta> importar <archivo> | exportar <carpeta>\n");
        return 2;
    }
    plat::sys::setProgramFolder(args[1]);
    plat::sys::ScriptedResponder respuestas;
    respuestas.onMessage = [](const plat::sys::MessageRecord& m) {
        std::printf("%s\n", qPrintable(m.text));
        std::fflush(stdout);
    };
    const plat::sys::ResponderGuard guarda(&respuestas);

    bool hecho = false;
    {
        plat::db::Connection& programa = brumel::denBrumel::instancia().conPublicacion();
        brumel::cIFunciones().EstablecerRutaConexion(programa, plat::sys::inProgramFolder(QStringLiteral("Brumel.mdb")));
        try {
            programa.open();
            hecho = args[2] == QLatin1String("importar") ? importar(programa, args[3])
                                                         : exportar(programa, respuestas, args[3]);
        } catch (const plat::db::DbError& e) {
            std::printf("Error %d: %s\n", e.number(), qPrintable(e.description()));
        }
    }
    brumel::denBrumel::liberar();
    return hecho ? 0 : 1;
}
