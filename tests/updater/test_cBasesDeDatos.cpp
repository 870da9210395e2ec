/*
 * Tests cBasesDeDatos: creating folders, path helpers, free-space checks, copying with a prompt
 * before replacing, opening databases, asking for a password and compacting in place. Each test
 * works in its own temporary folder, and a ResponderGuard sends every message box and input prompt
 * into respuestas, where it is checked. baseDeDatos() builds a real database file, so the
 * compaction tests can compare file sizes before and after.
 */
#include "cBasesDeDatos.h"

#include "db/Database.h"
#include "system/Messages.h"
#include "system/files/FileFaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

using namespace actualizador;

namespace {

class cBasesDeDatosTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    plat::sys::ScriptedResponder respuestas;
    // Declared after respuestas so the guard can point at it for the lifetime of the test.
    plat::sys::ResponderGuard guarda{&respuestas};
    cBasesDeDatos bd;

    void escribir(const QString& ruta, const QByteArray& contenido)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    // A database of n rows.
    QString baseDeDatos(int filas)
    {
        // Every call writes the same file name, so a test builds only one database.
        const QString ruta = dir.filePath("datos.mdb");
        plat::db::Connection::createDatabase(ruta);
        plat::db::Connection con("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta);
        con.open();
        con.execute("CREATE TABLE Nota (IdNota INTEGER PRIMARY KEY, Texto TEXT)");
        // The inserts run in one transaction. For example, 2000 rows of 200 letters each (the
        // letters cycle a to z) give a file large enough to shrink when compacted.
        con.begin();
        for (int i = 0; i < filas; ++i)
            con.execute("INSERT INTO Nota (Texto) VALUES (?)", {QString(200, QChar('a' + i % 26))});
        con.commit();
        return ruta;
    }
};

TEST_F(cBasesDeDatosTest, CrearDirectorio)
{
    // The root already exists, so success here means no folder had to be made.
    EXPECT_TRUE(bd.CrearDirectorio("/"));
    const QString profunda = dir.filePath("a/b/c/");
    // Surrounding spaces and the trailing slash are accepted, and every missing level is created.
    EXPECT_TRUE(bd.CrearDirectorio("  " + profunda + "  "));
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b/c")).isDir());
    EXPECT_TRUE(respuestas.messages.empty());

    // Neither the server nor the share of a network path is ever made.
    EXPECT_FALSE(bd.CrearDirectorio("//servidorquenoexiste/recurso/carpeta"));
    // Nothing is created from the server part of the path at the local root either.
    EXPECT_FALSE(QFileInfo::exists("/servidorquenoexiste"));
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_TRUE(respuestas.messages[0].text.startsWith(
        "No se ha podido crear el directorio '//servidorquenoexiste/recurso/carpeta'."));
    EXPECT_EQ(respuestas.messages[0].title, "Crear directorio");
}

TEST_F(cBasesDeDatosTest, PathHelpers)
{
    EXPECT_EQ(cBasesDeDatos::ContarApariciones("a/b/c", "/"), 2);
    // Matches do not overlap: "aaaa" holds "aa" twice, not three times; an empty pattern counts as
    // zero.
    EXPECT_EQ(cBasesDeDatos::ContarApariciones("aaaa", "aa"), 2);
    EXPECT_EQ(cBasesDeDatos::ContarApariciones("abc", ""), 0);
    // Leading spaces are trimmed and the text stops at the first NUL.
    EXPECT_EQ(cBasesDeDatos::CortarEnNulo(QString("  texto") + QChar(0) + "resto"), "texto");

    const struct {
        QString ruta;
        QString raiz;
        QString rutaDespues;
    } redes[] = {
        {"//servidor/recurso/carpeta/x", "//servidor/recurso/", "//servidor/recurso/carpeta/x"},
        {"//servidor/recurso", "//servidor/recurso/", "//servidor/recurso/"},
        {"//servidor", "", "//servidor"},
    };
    // c is taken by copy because RaizDeRuta may rewrite its argument: "//servidor/recurso" comes
    // back as "//servidor/recurso/", while a bare server gives an empty root and stays unchanged.
    for (auto c : redes) {
        EXPECT_EQ(cBasesDeDatos::RaizDeRuta(c.ruta), c.raiz);
        EXPECT_EQ(c.ruta, c.rutaDespues);
    }
    QString local = dir.filePath("no/existe/aun.mdb");
    // A local path still has a root even when none of its folders exist yet.
    EXPECT_FALSE(cBasesDeDatos::RaizDeRuta(local).isEmpty());
}

TEST_F(cBasesDeDatosTest, SepararRutaEnPartes)
{
    escribir(dir.filePath("f.mdb"), "x");
    const struct {
        QString ruta;
        QString carpeta, nombre;
        bool valida;
    } casos[] = {
        {dir.path() + "/", dir.path() + "/", "", true},
        {dir.filePath("f.mdb"), dir.path(), "f.mdb", true},
        {dir.filePath("falta.mdb"), dir.path(), "falta.mdb", false},
        {"suelto.mdb", "", "suelto.mdb", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        // The outputs start as "?" and with the wrong validity, so every case must write all
        // three.
        QString carpeta = "?", nombre = "?";
        bool valida = !c.valida;
        bd.SepararRutaEnPartes(c.ruta, carpeta, nombre, valida);
        EXPECT_EQ(carpeta, c.carpeta);
        EXPECT_EQ(nombre, c.nombre);
        EXPECT_EQ(valida, c.valida);
    }
}

TEST_F(cBasesDeDatosTest, FreeSpaceMustExceedTheSize)
{
    // The free space must be strictly greater: 1001 against "1000" passes, while 1000 against
    // "1000" fails and shows a box titled with the third argument.
    EXPECT_TRUE(cBasesDeDatos::HayEspacioLibre(1001, "1000", "Copia"));
    EXPECT_TRUE(respuestas.messages.empty());
    EXPECT_FALSE(cBasesDeDatos::HayEspacioLibre(1000, "1000", "Copia"));
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_EQ(respuestas.messages[0].text, "¡No hay espacio suficiente en la unidad de destino!\n\nNo se realizará la copia.");
    EXPECT_EQ(respuestas.messages[0].title, "Copia");
}

TEST_F(cBasesDeDatosTest, CopiarFicheroAsksBeforeReplacing)
{
    escribir(dir.filePath("origen.mdb"), "nuevo");
    escribir(dir.filePath("destino.mdb"), "viejo");
    const struct {
        int respuesta;
        QByteArray contenido;
        bool error;
    } casos[] = {{plat::sys::ResNo, "viejo", true}, {plat::sys::ResYes, "nuevo", false}};
    for (const auto& c : casos) {
        respuestas = {};
        respuestas.answerMessage(c.respuesta);
        QString origen = " " + dir.filePath("origen.mdb") + " ";
        QString destino = dir.filePath("destino.mdb") + " ";
        bool error = !c.error;
        bd.CopiarFichero(origen, destino, "Copia", error);
        EXPECT_EQ(error, c.error);
        // The source string is trimmed in place, so the caller's variable changes.
        EXPECT_EQ(origen, dir.filePath("origen.mdb"));
        ASSERT_EQ(respuestas.messages.size(), 1u);
        EXPECT_EQ(respuestas.messages[0].text,
                  "¡El archivo '" + dir.filePath("destino.mdb") + "' ya existe! \n\n¿Desea reemplazar el archivo existente?");
        QFile f(dir.filePath("destino.mdb"));
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), c.contenido);
    }
    // A new target is made with its folders, without asking.
    respuestas = {};
    QString origen = dir.filePath("origen.mdb");
    QString destino = dir.filePath("x/y/copia.mdb");
    bool error = true;
    bd.CopiarFichero(origen, destino, "Copia", error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(QFile::exists(destino));
    EXPECT_TRUE(respuestas.messages.empty());

    // A copy that fails keeps the old file, and the box gives the system's
    // error number with its description.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("tuberia")).constData(), 0600), 0);
    destino = dir.filePath("destino.mdb");
    const struct {
        const char* nombre;
        QString origen;
        int lleno;   // the error number the writing fails with, or 0
        QString mensaje;
    } fallos[] = {
        {"a full disk", dir.filePath("origen.mdb"), ENOSPC,
         QString("Se ha producido el error %1: No se puede escribir '%2': el disco está lleno.").arg(ENOSPC).arg(destino)},
        {"a pipe for a source", dir.filePath("tuberia"), 0,
         QString("Se ha producido el error %1: No se puede leer '%2': no es un archivo normal, sino una tubería.")
             .arg(EINVAL)
             .arg(dir.filePath("tuberia"))},
    };
    for (const auto& f : fallos) {
        SCOPED_TRACE(f.nombre);
        respuestas = {};
        respuestas.answerMessage(plat::sys::ResYes);
        origen = f.origen;
        {
            plat::sys::FileFaultGuard lleno([&](plat::sys::FileStep paso, const QString&) {
                // Every write step fails with the case's error number; for the pipe case it is 0,
                // so that failure comes from reading.
                return paso == plat::sys::FileStep::Write ? f.lleno : 0;
            });
            // The source gets new content, so a copy that went through would change the
            // destination.
            escribir(dir.filePath("origen.mdb"), "otro");
            bd.CopiarFichero(origen, destino, "Copia", error);
        }
        EXPECT_TRUE(error);
        // The first box is the replace question, answered Yes; the second is the error.
        ASSERT_EQ(respuestas.messages.size(), 2u);
        EXPECT_EQ(respuestas.messages[1].text.toStdString(),
                  (f.mensaje + "\n\nProcedimiento: CopiarFichero\nMódulo: cBasesDeDatos\nComplemento: Copia").toStdString());
        QFile anterior(destino);
        anterior.open(QIODevice::ReadOnly);
        // The destination still holds "nuevo", its content from the first loop, so a failed copy
        // keeps it.
        EXPECT_EQ(anterior.readAll(), "nuevo");
    }
}

TEST_F(cBasesDeDatosTest, AbrirBDAndTables)
{
    const QString ruta = baseDeDatos(3);
    plat::db::Connection* con = nullptr;
    bool error = true;
    // AbrirBD sets con and gives ownership to the caller, which deletes it at the end; no password
    // is asked for an unprotected file.
    bd.AbrirBD(ruta, con, error);
    ASSERT_NE(con, nullptr);
    EXPECT_FALSE(error);
    EXPECT_TRUE(con->isOpen());
    EXPECT_TRUE(respuestas.inputs.empty());
    EXPECT_TRUE(bd.ExisteTabla(*con, "Nota"));
    EXPECT_FALSE(bd.ExisteTabla(*con, "Falta"));
    // A name holding quotes and a second statement is not found, and Nota still exists afterwards,
    // so the name was not run as SQL.
    EXPECT_FALSE(bd.ExisteTabla(*con, "Nota\" ; DROP TABLE Nota; --"));
    EXPECT_TRUE(bd.ExisteTabla(*con, "Nota"));

    bd.AbrirBD(dir.filePath("falta.mdb"), con, error);
    EXPECT_TRUE(error);
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_EQ(respuestas.messages[0].text, "¡No se ha podido abrir la conexión con la base de datos!");
    EXPECT_EQ(respuestas.messages[0].title, "Abrir base de datos");
    delete con;
}

TEST_F(cBasesDeDatosTest, ThePasswordIsAskedMasked)
{
    respuestas.answerInput(QString("secreta"));
    EXPECT_EQ(cBasesDeDatos::PedirContrasena(), "secreta");
    ASSERT_EQ(respuestas.inputs.size(), 1u);
    EXPECT_TRUE(respuestas.inputs[0].masked);
    EXPECT_EQ(respuestas.inputs[0].prompt, "Introduzca la contraseña de la base de datos:");
    EXPECT_EQ(respuestas.inputs[0].title, "Contraseña");
}

TEST_F(cBasesDeDatosTest, CompactarBDReplacesTheDatabaseInPlace)
{
    const QString ruta = baseDeDatos(2000);
    plat::db::Connection con("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta);
    con.open();
    // Only 10 of the 2000 rows remain, which leaves free space for compaction to reclaim.
    con.execute("DELETE FROM Nota WHERE IdNota > 10");
    // The update sits in an open transaction when CompactarBD is called; the checks below show it
    // is kept.
    con.begin();
    con.execute("UPDATE Nota SET Texto='guardado' WHERE IdNota=1");
    const qint64 antes = QFileInfo(ruta).size();

    bool error = true;
    QString carpeta;
    bd.CompactarBD(con, error, carpeta);
    EXPECT_FALSE(error);
    EXPECT_TRUE(respuestas.messages.empty());
    EXPECT_LT(QFileInfo(ruta).size(), antes);
    // The temporary compacted file is not left beside the database.
    EXPECT_FALSE(QFile::exists(dir.filePath("Compact.mdb")));
    // The connection is open again on the compacted file, with the committed change.
    ASSERT_TRUE(con.isOpen());
    auto rs = con.execute("SELECT COUNT(*), MAX(CASE WHEN IdNota=1 THEN Texto END) FROM Nota");
    EXPECT_EQ(rs.value(0).toInt(), 10);
    EXPECT_EQ(rs.value(1).toString(), "guardado");
}

// A database whose name is a link to another disk is compacted there: the
// compacted copy is made beside the file the link leads to and takes its
// place; the link stays, and no copy is left on either disk.
TEST_F(cBasesDeDatosTest, CompactarBDThroughALinkToAnotherDiskReplacesTheFileItLeadsTo)
{
    struct stat aqui {}, alli {};
    // Disks are compared by st_dev; the test runs only when /dev/shm is a different device from
    // the temporary folder.
    if (::stat("/dev/shm", &alli) != 0 || ::stat(QFile::encodeName(dir.path()).constData(), &aqui) != 0
        || aqui.st_dev == alli.st_dev)
        GTEST_SKIP() << "/dev/shm is not another disk here";
    QTemporaryDir otroDisco(QStringLiteral("/dev/shm/brumel-prueba-XXXXXX"));
    ASSERT_TRUE(otroDisco.isValid());
    const QString real = otroDisco.filePath("local.mdb");
    const QString hecha = baseDeDatos(2000);
    // The database is built in the test folder and then moved, so the real file lives on the other
    // disk.
    ASSERT_TRUE(QFile::copy(hecha, real));
    ASSERT_TRUE(QFile::remove(hecha));
    const QString enlace = dir.filePath("local.mdb");
    ASSERT_TRUE(QFile::link(real, enlace));
    {
        plat::db::Connection con("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + real);
        con.open();
        con.execute("DELETE FROM Nota WHERE IdNota > 10");
    }
    const qint64 antes = QFileInfo(real).size();

    plat::db::Connection con("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + enlace);
    con.open();
    bool error = true;
    QString carpeta;
    bd.CompactarBD(con, error, carpeta);
    EXPECT_FALSE(error);
    EXPECT_TRUE(respuestas.messages.empty()) << respuestas.texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), real);
    EXPECT_LT(QFileInfo(real).size(), antes);
    // QDir::System also lists special files and broken links, so any leftover of any kind would
    // appear.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"local.mdb"});
    EXPECT_EQ(QDir(otroDisco.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"local.mdb"});
    ASSERT_TRUE(con.isOpen());
    EXPECT_EQ(con.execute("SELECT COUNT(*) FROM Nota").value(0).toInt(), 10);
}

TEST_F(cBasesDeDatosTest, CompactarBDOfAMissingDatabaseSaysSo)
{
    plat::db::Connection con("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir.filePath("falta.mdb"));
    bool error = false;
    // A folder is given in advance, but the missing file still ends the call with an error.
    QString carpeta = dir.path();
    bd.CompactarBD(con, error, carpeta);
    EXPECT_TRUE(error);
    ASSERT_EQ(respuestas.messages.size(), 1u);
    EXPECT_TRUE(respuestas.messages[0].text.startsWith("¡No se ha podido encontrar la ruta de la base de datos!"));
    EXPECT_EQ(respuestas.messages[0].title, "Compactar base de datos");
}

} // namespace
