/*
 * Folder, copy and database helpers for the updater, built over the platform's file, dialog and
 * data layers. Path work uses '/' only: trailing separators are trimmed before tests, network
 * prefixes "//server" and "//server/share" are recognised by counting separators, and folders are
 * made one component at a time. The copy checks free space on the target's root, makes its folder
 * and asks before overwriting, then copies durably. The database helpers open a connection with
 * one password retry, test tables by counting rows, and compact by writing a copy beside the real
 * file and renaming it over. Failures end in a message box and a flag or a false result.
 */
#include "cBasesDeDatos.h"

#include "db/Database.h"
#include "system/files/FileOps.h"
#include "system/files/RegularFile.h"
#include "system/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace actualizador {

using namespace plat::sys;

namespace {

// Only '/' is treated as a separator here; a backslash is an ordinary character.
const QString Separador = QStringLiteral("/");

// The number the data layer gives when a database refuses its password.
constexpr int ErrorContrasena = -2147217843;   // 80040E4D

// Drops one trailing separator but keeps a lone "/", so the root stays a path: "a//" becomes "a/".
QString sinSeparadorFinal(QString ruta)
{
    if (ruta.size() > 1 && ruta.endsWith(Separador))
        ruta.chop(1);
    return ruta;
}

// Drops every trailing separator, again keeping a lone "/": "a///" becomes "a".
QString quitarSeparadoresFinales(QString ruta)
{
    while (ruta.size() > 1 && ruta.endsWith(Separador))
        ruta.chop(1);
    return ruta;
}

// "//server" or "//server/share": parts of a network path that cannot be made.
bool esPrefijoDeRed(const QString& ruta)
{
    if (!ruta.startsWith(QStringLiteral("//")))
        return false;
    const int separadores = int(ruta.count(QLatin1Char('/')));
    // Counts every slash: "//srv" has 2 and "//srv/share" 3, so both are skipped when making
    // folders, while "//srv/share/x" (4) is made.
    return separadores == 2 || separadores == 3;
}

} // namespace

void cBasesDeDatos::MostrarErrorBD(int numero, const QString& descripcion, const QString& procedimiento,
                                   const QString& modulo, const QString& complemento)
{
    beep();
    // The format adds its own full stop after the description, and the complement goes on a line
    // of its own.
    msgBox(QStringLiteral("Se ha producido el error %1: %2.\n\nProcedimiento: %3\nMódulo: %4\nComplemento: %5")
               .arg(numero)
               .arg(descripcion, procedimiento, modulo, complemento),
           Exclamation);
}

bool cBasesDeDatos::ExisteCarpeta(const QString& ruta)
{
    // Trimmed and with one trailing separator dropped; an empty or blank path is never a folder.
    const QString limpia = sinSeparadorFinal(ruta.trimmed());
    return !limpia.isEmpty() && QFileInfo(limpia).isDir();
}

bool cBasesDeDatos::CrearCarpeta(const QString& ruta)
{
    if (ExisteCarpeta(ruta))
        return true;
    // Makes only the last component; the parent must already exist, which CrearDirectorio ensures
    // by walking down from the top.
    return QDir().mkdir(sinSeparadorFinal(ruta));
}

int cBasesDeDatos::ContarApariciones(const QString& texto, const QString& patron)
{
    if (patron.isEmpty())
        return 0;
    int cuenta = 0;
    // Each search resumes after the previous match, so matches do not overlap: "aa" occurs twice
    // in "aaaa", not three times.
    for (qsizetype desde = texto.indexOf(patron); desde >= 0; desde = texto.indexOf(patron, desde + patron.size()))
        ++cuenta;
    return cuenta;
}

QString cBasesDeDatos::CortarEnNulo(const QString& texto)
{
    const QString limpio = texto.trimmed();
    // Trims first, then keeps only the text before the first NUL character: "abc\0def" gives
    // "abc".
    const qsizetype nulo = limpio.indexOf(QChar(0));
    return nulo < 0 ? limpio : limpio.left(nulo);
}

QString cBasesDeDatos::RaizDeRuta(QString& ruta)
{
    if (!ruta.startsWith(QStringLiteral("//"))) {
        // The nearest folder that exists tells the file system.
        QString existente = ruta;
        // Walks up with QFileInfo::path until something exists, so a target whose folders are not
        // made yet still finds its mount point; a walk that ends empty asks about "/".
        while (!existente.isEmpty() && !QFileInfo::exists(existente))
            existente = QFileInfo(existente).path();
        return QStorageInfo(existente.isEmpty() ? Separador : existente).rootPath();
    }
    // For network paths: "//srv" and "//srv/" give empty, "//srv/sh" becomes "//srv/sh/" in the
    // caller's string too, and "//srv/sh/x" gives "//srv/sh/".
    const qsizetype servidor = ruta.indexOf(QLatin1Char('/'), 2);
    if (servidor < 0)
        return {};
    const qsizetype recurso = ruta.indexOf(QLatin1Char('/'), servidor + 1);
    if (recurso < 0) {
        if (servidor + 1 >= ruta.size())
            return {};   // "//server/" names no share
        ruta += Separador;
        return ruta;
    }
    return ruta.left(recurso + 1);
}

bool cBasesDeDatos::HayEspacioLibre(qint64 libres, const QString& bytes, const QString& titulo)
{
    // Strictly more than the size must be free; a size text that is not a number reads as 0, so
    // any positive free space passes.
    if (libres > bytes.toLongLong())
        return true;
    beep();
    msgBox(QStringLiteral("¡No hay espacio suficiente en la unidad de destino!\n\nNo se realizará la copia."),
           Exclamation, titulo);
    return false;
}

bool cBasesDeDatos::HayEspacioLibre(const QString& carpeta, const QString& bytes, const QString& titulo)
{
    // Asks the storage that holds the folder for the bytes available to this user.
    return HayEspacioLibre(QStorageInfo(carpeta).bytesAvailable(), bytes, titulo);
}

QString cBasesDeDatos::PedirContrasena()
{
    return inputBox(QStringLiteral("Introduzca la contraseña de la base de datos:"), QStringLiteral("Contraseña"),
                    {}, true)
        .value_or(QString());
}

bool cBasesDeDatos::CrearDirectorio(const QString& strPath)
{
    QString ruta = strPath.trimmed();
    QString descripcion;
    // A lone "/" or an existing folder needs nothing and shows no message.
    if (ruta == Separador || ExisteCarpeta(ruta))
        return true;
    ruta = quitarSeparadoresFinales(ruta);

    // Component by component from the left; leading separators stay with
    // the first one, so a network path keeps its server and share.
    bool hecho = true;
    qsizetype inicio = 0;
    // The first search starts past the leading slashes, so "/a/b/c" tries "/a", "/a/b", then
    // "/a/b/c", and "//srv/share/x" skips "//srv" and "//srv/share" as network prefixes and makes
    // only "//srv/share/x".
    while (inicio < ruta.size() && ruta.at(inicio) == QLatin1Char('/'))
        ++inicio;
    qsizetype fin = inicio;
    while (hecho && fin < ruta.size()) {
        fin = ruta.indexOf(QLatin1Char('/'), fin + 1);
        if (fin < 0)
            fin = ruta.size();
        const QString acumulada = quitarSeparadoresFinales(ruta.left(fin).trimmed());
        // The loop stops at the first component that cannot be made; the components made before it
        // stay.
        if (!esPrefijoDeRed(acumulada) && !ExisteCarpeta(acumulada) && !CrearCarpeta(acumulada)) {
            hecho = false;
            descripcion = QStringLiteral("No se puede crear %1").arg(acumulada);
        }
    }
    // The final check also catches a path that ends up as something other than a folder; then the
    // message carries no description.
    if (hecho && ExisteCarpeta(ruta))
        return true;
    beep();
    msgBox(QStringLiteral("No se ha podido crear el directorio '") + strPath.trimmed() + QStringLiteral("'.\n") +
               descripcion,
           Exclamation, QStringLiteral("Crear directorio"));
    return false;
}

QString cBasesDeDatos::ObtenerRutaFichero(const QString& strDialogTitle, const QString& strAppPath,
                                          const QString& strAppTitle, bool& blnError)
{
    Q_UNUSED(strAppTitle);
    blnError = false;
    const QString elegido =
        openFileDialog(strDialogTitle, strAppPath, QStringLiteral("Bases de datos (*.mdb)|*.mdb|")).value_or(QString());
    const QString resultado = elegido.trimmed();
    if (resultado.isEmpty())
        blnError = true;
    return resultado;
}

QString cBasesDeDatos::ObtenerRutaCarpeta(const QString& strDescripcion)
{
    // Starts in the user's home folder; a cancelled dialog gives empty.
    return folderDialog(strDescripcion, QDir::homePath()).value_or(QString()).trimmed();
}

void cBasesDeDatos::CopiarFichero(QString& strRutaMDBOrigen, QString& strRutaMDBDestino, const QString& strAppTitle,
                                  bool& blnError)
{
    blnError = false;
    strRutaMDBOrigen = strRutaMDBOrigen.trimmed();
    strRutaMDBDestino = strRutaMDBDestino.trimmed();
    QString destino = strRutaMDBDestino;
    // RaizDeRuta may append a separator, so it gets a copy and the caller's destination keeps its
    // form.
    const QString raiz = RaizDeRuta(destino);
    // A missing source reads as size 0.
    const QString tamano = QString::number(QFileInfo(strRutaMDBOrigen).size());
    // Space is checked before any folder is made, so a refused copy leaves no new folders behind.
    if (!HayEspacioLibre(raiz, tamano, strAppTitle)) {
        blnError = true;
        return;
    }
    if (!CrearDirectorio(QFileInfo(strRutaMDBDestino).path())) {
        blnError = true;
        return;
    }
    if (QFileInfo::exists(strRutaMDBDestino)) {
        beep();
        const int respuesta = msgBox(QStringLiteral("¡El archivo '") + strRutaMDBDestino +
                                         QStringLiteral("' ya existe! \n\n¿Desea reemplazar el archivo existente?"),
                                     Question + YesNo, strAppTitle);
        // Anything but Yes leaves the existing file in place and reports an error.
        if (respuesta != ResYes) {
            blnError = true;
            return;
        }
    }
    // The target is replaced only once the whole copy is on disk.
    plat::sys::FileError error;
    if (!copyFileDurably(strRutaMDBOrigen, strRutaMDBDestino, &error)) {
        // The box ends the description with its own full stop.
        QString descripcion = error.message;
        if (descripcion.endsWith(QLatin1Char('.')))
            descripcion.chop(1);
        MostrarErrorBD(error.code, descripcion, QStringLiteral("CopiarFichero"), QStringLiteral("cBasesDeDatos"),
                       strAppTitle);
        blnError = true;
    }
}

void cBasesDeDatos::AbrirBD(const QString& strRutaMDB, plat::db::Connection*& conConexion, bool& blnError)
{
    blnError = false;
    // Each attempt deletes whatever conConexion held, so the caller must pass null or a connection
    // it gives up; after a failure conConexion holds the unopened connection.
    auto intento = [&](const QString& contrasena) {
        delete conConexion;
        plat::db::ConnectionString cadena(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Mode=16"));
        cadena.setValue(QStringLiteral("Data Source"), strRutaMDB);
        cadena.setValue(QStringLiteral("Jet OLEDB:Database Password"), contrasena);
        conConexion = new plat::db::Connection(cadena.toString());
        conConexion->open();
    };
    try {
        try {
            intento({});
        } catch (const plat::db::DbError& e) {
            // Only a password refusal leads to the prompt; any other error, or a second failure
            // with the typed password (empty if the prompt was cancelled), ends in the message
            // box.
            if (e.number() != ErrorContrasena)
                throw;
            intento(PedirContrasena());
        }
    } catch (const plat::db::DbError&) {
        blnError = true;
        beep();
        msgBox(QStringLiteral("¡No se ha podido abrir la conexión con la base de datos!"), Exclamation,
               QStringLiteral("Abrir base de datos"));
    }
}

bool cBasesDeDatos::ExisteTabla(plat::db::Connection& conConexion, const QString& strTabla)
{
    // The name is quoted as a name, so it can never change the statement.
    const QString nombre = QStringLiteral("\"") + QString(strTabla).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                           QLatin1Char('"');
    try {
        // Any data error, not only a missing table, counts as the table being absent.
        conConexion.execute(QStringLiteral("SELECT COUNT (*) FROM ") + nombre);
        return true;
    } catch (const plat::db::DbError&) {
        return false;
    }
}

void cBasesDeDatos::FinalizarTransacciones(plat::db::Connection& conConexion)
{
    try {
        // Commits until no transaction remains, so nested ones are all committed; a failing commit
        // ends the loop quietly and leaves the rest open.
        while (conConexion.isOpen() && conConexion.inTransaction())
            conConexion.commit();
    } catch (const plat::db::DbError&) {
    }
}

void cBasesDeDatos::SepararRutaEnPartes(const QString& strRuta, QString& O_strDirectorio, QString& O_strFileName,
                                        bool& o_blnRutaValida)
{
    const QString ruta = strRuta.trimmed();
    // A blank path leaves all three outputs as they were.
    if (ruta.isEmpty())
        return;
    const QFileInfo info(sinSeparadorFinal(ruta));
    // A link counts as existing even when its target is missing.
    const bool existe = info.exists() || info.isSymLink();
    QString carpeta;
    QString nombre;
    const qsizetype corte = ruta.lastIndexOf(QLatin1Char('/'));
    // An existing folder is all folder and no name; otherwise the text is cut at the last
    // separator: "/x/y.mdb" gives "/x" and "y.mdb", and "y.mdb" gives only the name.
    if (existe && info.isDir()) {
        carpeta = ruta;
    } else if (corte < 0) {
        nombre = ruta;
    } else {
        carpeta = ruta.left(corte);
        nombre = ruta.mid(corte + 1);
    }
    O_strDirectorio = carpeta.trimmed();
    O_strFileName = nombre.trimmed();
    o_blnRutaValida = existe;
}

void cBasesDeDatos::CompactarBD(plat::db::Connection& conBaseDatos, bool& o_blnError, QString& strAppPath)
{
    // strAppPath is changed in place: filled with the program's folder when blank and stripped of
    // one trailing separator.
    if (strAppPath.trimmed().isEmpty())
        strAppPath = QCoreApplication::applicationDirPath();
    strAppPath = sinSeparadorFinal(strAppPath);
    o_blnError = false;
    plat::db::ConnectionString origen(conBaseDatos.connectionString());

    QString carpeta, nombre;
    bool existe = false;
    QString ruta = conBaseDatos.dataSource();
    SepararRutaEnPartes(ruta, carpeta, nombre, existe);
    // A file name that is not found is looked for in strAppPath; an existing bare name gets the
    // current folder in front.
    if (!nombre.isEmpty() && !existe) {
        ruta = strAppPath + Separador + nombre;
        SepararRutaEnPartes(ruta, carpeta, nombre, existe);
    } else if (existe && carpeta.isEmpty()) {
        ruta = QDir::currentPath() + Separador + ruta;
        SepararRutaEnPartes(ruta, carpeta, nombre, existe);
    }

    if (!existe) {
        beep();
        msgBox(QStringLiteral("¡No se ha podido encontrar la ruta de la base de datos!\n('") + ruta +
                   QStringLiteral("')"),
               Exclamation, QStringLiteral("Compactar base de datos"));
        o_blnError = true;
    } else {
        // Only the connection string saved for the final reopen gets the resolved path.
        origen.setValue(QStringLiteral("Data Source"), ruta);
        // The compacted copy is made beside the file the database's name
        // leads to, if it is a link: it takes that file's place in one
        // rename, on that file's disk. Links that go round are named by
        // the replacement.
        const QString real = plat::sys::followLinks(ruta, nullptr);
        const QString compactada =
            QDir(real.isEmpty() ? carpeta : QFileInfo(real).absolutePath()).filePath(QStringLiteral("Compact.mdb"));
        QString error;
        try {
            // Transactions are committed first, and a closed connection is opened on the resolved
            // path, so that vacuumInto runs on an open connection with no pending work.
            FinalizarTransacciones(conBaseDatos);
            if (!conBaseDatos.isOpen()) {
                conBaseDatos.setDataSource(ruta);
                conBaseDatos.open();
            }
            // A Compact.mdb left from before is removed first; if it cannot be, the compaction
            // stops.
            if (QFileInfo::exists(compactada) && !QFile::remove(compactada))
                throw plat::db::DbError(0, QStringLiteral("No se puede borrar %1").arg(compactada));
            conBaseDatos.vacuumInto(compactada);
            // Closed before the rename, which then replaces the file the connection had open.
            conBaseDatos.close();
            // One rename replaces the database: it is never missing.
            if (!replaceFile(compactada, ruta, &error))
                throw plat::db::DbError(0, error);
        } catch (const plat::db::DbError&) {
            beep();
            msgBox(QStringLiteral("¡No se ha podido compactar la base de datos!"), Exclamation,
                   QStringLiteral("Compactar base de datos"));
            o_blnError = true;
            // On any failure the partial copy is removed.
            QFile::remove(compactada);
        }
    }
    // Whatever happened, a closed connection is opened again with the original settings (and the
    // resolved path when one was found); a failure here is ignored and does not set o_blnError.
    try {
        if (!conBaseDatos.isOpen()) {
            conBaseDatos.setConnectionString(origen.toString());
            conBaseDatos.open();
        }
    } catch (const plat::db::DbError&) {
    }
}

} // namespace actualizador
