#pragma once
// The export of a publication: marks it as exported inside its database,
// compacts and compresses it, and copies the publication file to a folder the
// teacher chooses; then keeps it (marked exported) or deletes it.

#include "AvisosSinConfirmar.h"

#include <QString>
#include <functional>

namespace plat::db {
class Connection;
}

namespace brumel {

class ExportarPublicacion {
public:
    // What the publications window does for the export.
    struct Ventana {
        std::function<void()> eliminarPublicacion;   // removes the exported publication
        std::function<void()> marcarExportada;       // its rows show "Si", its items are exported
        std::function<void(bool)> setModificado;
    };

    ExportarPublicacion(plat::db::Connection& programa, Ventana ventana);

    // Runs the whole command for the publication at rutaLocal. What the disk
    // did not confirm of the commits it made (the mark, the register) is
    // said once, before the closing message.
    void Ejecutar(int idPublicacion, const QString& rutaLocal);

    // The connection strings of the program database with the data source
    // set to each path; every other setting is kept. Shows the error box
    // and returns false on failure.
    bool ObtenerCadenasConexion(const plat::db::Connection& conexion, const QString& origen, const QString& destino,
                                QString& cadenaOrigen, QString& cadenaDestino);
    // Sets Exportar in every row of Centro_Usuario. Shows the error box and
    // returns false on failure.
    bool MarcarExportar(const QString& cadena, bool valor);
    // Writes a compacted copy of the source database to the destination's
    // data source, which must not exist.
    bool CompactarPublicacion(const QString& cadenaOrigen, const QString& cadenaDestino);

private:
    class Ejecucion;

    plat::db::Connection& m_programa;
    Ventana m_ventana;
    AvisosSinConfirmar m_avisos;
};

} // namespace brumel
