/*
 * Reads and writes a connection string kept as one line in a .cfg file beside the description
 * file, and fills the object's property fields from it. GetUdlInit prefers the .cfg file; when it
 * is absent it takes the third item of the description file and writes it out through SaveUdl, so
 * later reads find the .cfg. Each of these entry points sets a default path first. OpenUdl and
 * CreateUdl hand the string to the data-link form, and OpenUdl saves and re-reads what comes back.
 */
#include "clsEditUdl.h"
#include "frmEnlaceDatos.h"

#include "ListaActualizacion.h"

#include "db/Database.h"
#include "system/Modal.h"
#include "system/files/FileOps.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace actualizador {

namespace {

// The keys by number; there is no key 10.
const char* const Claves[] = {
    nullptr,          "Provider=",         "Integrated Security=", "User ID=",          "Initial Catalog=",
    "Data Source=",   "Persist Security Info=", "Mode=",           "Connect Timeout=",  "Initial File Name=",
    nullptr,          "Extended Properties=", "Current Language=", "Network Address=",  "Network Library=",
    "Application Name=",
};

// Where the value after clave begins in texto (case ignored); -1 when the key is absent.
qsizetype InicioDeValor(const QString& texto, const QString& clave)
{
    // First match anywhere in the text: "Data Source=" in "Provider=x;data source=c.mdb" gives the
    // index just past the "=".
    const qsizetype i = texto.indexOf(clave, 0, Qt::CaseInsensitive);
    return i < 0 ? -1 : i + clave.size();
}

QString LeerHastaPuntoYComa(const QString& texto, qsizetype inicio)
{
    const qsizetype fin = texto.indexOf(QLatin1Char(';'), inicio);
    // The last key runs to the end of the text when no semicolon follows it.
    return fin < 0 ? texto.mid(inicio) : texto.mid(inicio, fin - inicio);
}

// A text file as the system writes it: UTF-16 with its mark, else UTF-8 or Latin-1.
QString textoDeArchivo(const QString& ruta, bool* ok)
{
    QFile archivo(ruta);
    *ok = archivo.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    const QByteArray bytes = archivo.readAll();   // closed with the object: only this file
    // A UTF-16 little-endian mark is skipped, and an odd last byte is dropped by the halving.
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return DecodificarTexto(bytes);
}

// The items of a text written line by line: an item ends at a comma or at
// the end of its line; one in double quotes keeps its commas.
QStringList elementos(const QString& texto)
{
    QStringList lista;
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        // The line a,"b,c",d gives a, b,c and d; an empty line still gives one empty item, and a
        // trailing comma adds an empty item.
        qsizetype i = 0;
        do {
            QString item;
            // A quote counts only right at the start of an item; the item then runs to the closing
            // quote and the scan jumps to the next comma, so any text between the quote and that
            // comma is dropped.
            if (i < linea.size() && linea.at(i) == QLatin1Char('"')) {
                const qsizetype cierre = linea.indexOf(QLatin1Char('"'), i + 1);
                item = linea.mid(i + 1, cierre < 0 ? -1 : cierre - i - 1);
                i = cierre < 0 ? linea.size() : linea.indexOf(QLatin1Char(','), cierre);
            } else {
                const qsizetype coma = linea.indexOf(QLatin1Char(','), i);
                item = linea.mid(i, coma < 0 ? -1 : coma - i);
                i = coma;
            }
            lista << item.trimmed();
            // i is -1 after the last item of the line, which ends the loop; otherwise it moves
            // past the comma.
            if (i >= 0)
                ++i;
        } while (i > 0 && i <= linea.size());
    }
    return lista;
}

} // namespace

QString clsEditUdl::ValorDeClave(const QString& cadena, int numeroClave)
{
    // Numbers 0, 10 and anything past 15 give an empty result.
    if (numeroClave < 1 || numeroClave >= int(std::size(Claves)) || !Claves[numeroClave])
        return {};
    const qsizetype inicio = InicioDeValor(cadena, QString::fromLatin1(Claves[numeroClave]));
    return inicio < 0 ? QString() : LeerHastaPuntoYComa(cadena, inicio);
}

void clsEditUdl::RutaPorDefecto()
{
    // With no path set, uses the program file itself: "/opt/app/upd.exe" leads to the connection
    // file "/opt/app/upd.cfg".
    if (m_udlFilePath.isEmpty())
        m_udlFilePath = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                        QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString clsEditUdl::GetUdlName() const
{
    // Takes the part after the last '/', so "/opt/datos.udl" gives "datos.udl", then drops a
    // four-character extension, leaving "datos".
    QString nombre = m_udlFilePath.section(QLatin1Char('/'), -1);
    // A name without an extension keeps every letter.
    if (nombre.size() > 4 && nombre.at(nombre.size() - 4) == QLatin1Char('.'))
        nombre.chop(4);
    return nombre;
}

QString clsEditUdl::GetUdlDir() const
{
    const qsizetype corte = m_udlFilePath.lastIndexOf(QLatin1Char('/'));
    // Keeps the trailing '/', so RutaConexion can append the name directly; a path without '/'
    // gives an empty folder.
    return corte < 0 ? QString() : m_udlFilePath.left(corte + 1);
}

void clsEditUdl::rellenar(const QString& cadena)
{
    m_provider = ValorDeClave(cadena, 1);
    m_integratedSecurity = ValorDeClave(cadena, 2);
    m_userId = ValorDeClave(cadena, 3);
    m_initialCatalog = ValorDeClave(cadena, 4);
    m_dataSource = ValorDeClave(cadena, 5);
    m_persistSecurityInfo = ValorDeClave(cadena, 6);
    m_mode = ValorDeClave(cadena, 7);
    m_connectTimeout = ValorDeClave(cadena, 8);
    m_initialFileName = ValorDeClave(cadena, 9);
    m_extendedProperties = ValorDeClave(cadena, 11);
    m_currentLanguage = ValorDeClave(cadena, 12);
    m_netWorkAddress = ValorDeClave(cadena, 13);
    m_networkLibrary = ValorDeClave(cadena, 14);
    m_applicationName = ValorDeClave(cadena, 15);
    m_initString = cadena;
}

bool clsEditUdl::GetUdlInit()
{
    RutaPorDefecto();
    QString cadena;
    bool ok = true;
    // The .cfg file wins, and only its first item is used, so a string holding a comma keeps only
    // the part before it unless it is quoted.
    if (QFileInfo(RutaConexion()).isFile()) {
        const QStringList items = elementos(textoDeArchivo(RutaConexion(), &ok));
        if (!ok)
            return false;
        cadena = items.value(0);
    } else {
        if (UdlExists()) {
            const QStringList items = elementos(textoDeArchivo(m_udlFilePath, &ok));
            if (!ok)
                return false;
            // The third item counted across all lines of the description file; a missing item
            // gives an empty string.
            cadena = items.value(2);
        }
        // Writes the .cfg even when there is no description file, and then it holds an empty line.
        if (!SaveUdl(cadena))
            return false;
    }
    rellenar(cadena);
    return true;
}

bool clsEditUdl::SaveUdl(const QString& cadena)
{
    RutaPorDefecto();
    // The string may carry a password: only its owner reads the file.
    plat::sys::FileError error;
    // The line ends with CR LF and is written as UTF-8.
    return plat::sys::writeFileDurably(RutaConexion(), (cadena + QStringLiteral("\r\n")).toUtf8(), &error, 0600);
}

bool clsEditUdl::UdlExists() const
{
    return !m_udlFilePath.isEmpty() && QFileInfo(m_udlFilePath).isFile();
}

QString clsEditUdl::Properties(const QString& nombre, const QString& cadena) const
{
    const qsizetype inicio = InicioDeValor(cadena, nombre + QLatin1Char('='));
    return inicio < 0 ? QString() : LeerHastaPuntoYComa(cadena, inicio);
}

bool clsEditUdl::OpenUdl(QWidget* ventana)
{
    RutaPorDefecto();
    // Reads first so the form starts from the saved string.
    if (!GetUdlInit())
        return false;
    frmEnlaceDatos dialogo(ventana);
    dialogo.setCadena(m_initString);
    plat::sys::showModal(&dialogo);
    // Cancelled, the form gives back the string it was given.
    const QString cadena = dialogo.result() == QDialog::Accepted ? dialogo.cadena() : m_initString;
    // Saves even after a cancel, then reads the file again so the fields match what was written.
    return SaveUdl(cadena) && GetUdlInit();
}

QString clsEditUdl::CreateUdl(QWidget* ventana)
{
    frmEnlaceDatos dialogo(ventana);
    // The form starts with the Jet provider filled in; cancelling returns an empty string.
    dialogo.setCadena(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0"));
    if (plat::sys::showModal(&dialogo) != QDialog::Accepted)
        return {};
    QString cadena = dialogo.cadena();
    try {
        // Opening a connection lets the data layer complete the string; on failure the form's
        // string is returned as typed and m_initString stays unchanged. Nothing is saved to a file
        // here.
        plat::db::Connection conexion(cadena);
        conexion.open();
        cadena = conexion.connectionString();
        m_initString = cadena;
        conexion.close();
    } catch (const plat::db::DbError&) {
    }
    return cadena;
}

} // namespace actualizador
