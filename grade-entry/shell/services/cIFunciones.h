#pragma once
// Small services shared by the program's windows. Holds no state: callers
// create an instance, call a member or two and drop it.

#include <QString>
#include <cstdint>

class QWidget;

namespace plat::db {
class Connection;
}

namespace brumel {

class cIFunciones {
public:
    enum ModoCompresion : int { Comprimir_ = -1, Descomprimir = 0 };

    // Gives a window and its controls their texts from the string table;
    // anything that does not name a known id keeps its designed text.
    void CargarTextos(QWidget* form);

    // Compresses (mode -1) or decompresses (mode 0) a whole file. Shows its
    // own message on failure ("wrong format" for input that is not a
    // publication file) and returns false; no partial target is left.
    bool Comprimir(const QString& origen, const QString& destino, int modo);

    // Points a closed connection at a database file.
    void EstablecerRutaConexion(plat::db::Connection& conexion, const QString& ruta);

    // The next id of a publication table: one more than the highest, 1 when
    // there is none. Opens and closes the connection when it was closed.
    // Errors reach the caller.
    int IDMax(plat::db::Connection& conexion, const QString& tabla, const QString& campo);

    // The next id of a program-database table; shows the error box and
    // returns false on failure, leaving id unchanged.
    bool NuevoId(plat::db::Connection& conexion, const QString& tabla, const QString& campo, int& id);

    // The file name of a full path ("" when the path ends in a separator).
    // A text without any separator raises an invalid-argument error.
    QString NombreArchivoMDB(const QString& ruta);

    // Makes sure the program database has its index of sections and
    // evaluations (table Aux) and adds one row for every section and
    // evaluation of the publication, under the publication's register id.
    // Shows its own error box and returns false on failure.
    bool ProcesarAuxiliar(plat::db::Connection& conBrumel, plat::db::Connection& conPublicacion, int idPublicacion);

private:
    // 0 the index is absent, 1 it exists, 2 the look-up failed (error box shown).
    uint8_t ExisteTablaAux(plat::db::Connection& conBrumel);
    bool CrearTablaAux(plat::db::Connection& conBrumel);
    bool RellenarTablaAux(plat::db::Connection& conBrumel, plat::db::Connection& conPublicacion, int idPublicacion);
};

} // namespace brumel
