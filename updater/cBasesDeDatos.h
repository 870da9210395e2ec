#pragma once
// The updater's toolbox for folders, file copies and databases. The run uses
// only the folder picker; the rest is complete and callable for tools built
// on the updater. Each operation reports its failures itself (a message box
// and an error flag or a false result); none throws.

#include <QString>

namespace plat::db {
class Connection;
}

namespace actualizador {

class cBasesDeDatos {
public:
    // True when the folder path exists at the end; missing folders are made
    // from the top down. On failure says so ("Crear directorio").
    bool CrearDirectorio(const QString& strPath);
    // The database file the user chooses in an Open dialog; blnError when
    // nothing was chosen or the dialog failed.
    QString ObtenerRutaFichero(const QString& strDialogTitle, const QString& strAppPath, const QString& strAppTitle,
                               bool& blnError);
    // The folder the user chooses; empty when cancelled.
    QString ObtenerRutaCarpeta(const QString& strDescripcion);
    // Copies a file after checking the free space and making the target's
    // folder; an existing target is replaced only when the user agrees. Both
    // paths are trimmed in place.
    void CopiarFichero(QString& strRutaMDBOrigen, QString& strRutaMDBDestino, const QString& strAppTitle,
                       bool& blnError);
    // Opens the database on a new connection held in conConexion, asking for
    // the password once when the first attempt is refused for it.
    void AbrirBD(const QString& strRutaMDB, plat::db::Connection*& conConexion, bool& blnError);
    bool ExisteTabla(plat::db::Connection& conConexion, const QString& strTabla);
    // Compacts the connection's database in place (one rename replaces the
    // file) and opens the connection again.
    void CompactarBD(plat::db::Connection& conBaseDatos, bool& o_blnError, QString& strAppPath);
    // Commits every open transaction of the connection.
    void FinalizarTransacciones(plat::db::Connection& conConexion);
    // Splits a path into its folder and file name; o_blnRutaValida when it exists.
    void SepararRutaEnPartes(const QString& strRuta, QString& O_strDirectorio, QString& O_strFileName,
                             bool& o_blnRutaValida);

    // Helpers of the operations above.
    static void MostrarErrorBD(int numero, const QString& descripcion, const QString& procedimiento,
                               const QString& modulo, const QString& complemento);
    static bool ExisteCarpeta(const QString& ruta);
    static bool CrearCarpeta(const QString& ruta);
    static int ContarApariciones(const QString& texto, const QString& patron);
    static QString CortarEnNulo(const QString& texto);
    // The mount point that holds a path, or for a network path
    // "//server/share/" (a path that ends with the share gets its separator).
    static QString RaizDeRuta(QString& ruta);
    // True when more than bytes are free in folder; otherwise says so.
    static bool HayEspacioLibre(const QString& carpeta, const QString& bytes, const QString& titulo);
    static bool HayEspacioLibre(qint64 libres, const QString& bytes, const QString& titulo);
    // Asks for the database password, masked.
    static QString PedirContrasena();
};

} // namespace actualizador
