/*
 * Tests clsEditUdl, which reads a connection description file, keeps its init string in a .cfg
 * file beside it and edits that string through frmEnlaceDatos. The first read takes the string
 * from the description and writes the .cfg; later reads and SaveUdl work on the .cfg. Dialog tests
 * replace the modal run with a handler that fills in and closes the form.
 */
#include "clsEditUdl.h"
#include "frmEnlaceDatos.h"
#include "ui_frmEnlaceDatos.h"

#include "db/Database.h"
#include "system/Modal.h"
#include "system/files/FileFaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

using namespace actualizador;

namespace {

class clsEditUdlTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    clsEditUdl udl;

    void escribir(const QString& ruta, const QByteArray& contenido)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray leer(const QString& ruta)
    {
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(clsEditUdlTest, TheConnectionFileSitsBesideTheDescription)
{
    udl.setUDLFilePath(dir.filePath("conexion.udl"));
    // The name drops the extension, and the folder keeps its trailing slash.
    EXPECT_EQ(udl.GetUdlName(), "conexion");
    EXPECT_EQ(udl.GetUdlDir(), dir.path() + "/");
    EXPECT_EQ(udl.RutaConexion(), dir.filePath("conexion.cfg"));
    // A name without an extension keeps all its letters.
    udl.setUDLFilePath(dir.filePath("duruzevodevu"));
    EXPECT_EQ(udl.RutaConexion(), dir.filePath("duruzevodevu.cfg"));
    udl.setUDLFilePath("suelto.udl");
    // A bare file name has an empty folder.
    EXPECT_EQ(udl.GetUdlDir(), "");
}

TEST_F(clsEditUdlTest, KeysAreFoundInAnyCase)
{
    // Keys are written in mixed case, PROVIDER and data source, and must still be found.
    const QString cadena = "PROVIDER=Microsoft.Jet.OLEDB.4.0;data source=C:\\datos\\Brumel.mdb;Mode=Share Deny None";
    EXPECT_EQ(clsEditUdl::ValorDeClave(cadena, 1), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(clsEditUdl::ValorDeClave(cadena, 5), "C:\\datos\\Brumel.mdb");
    EXPECT_EQ(clsEditUdl::ValorDeClave(cadena, 7), "Share Deny None");   // the last value, to the end
    EXPECT_EQ(clsEditUdl::ValorDeClave(cadena, 3), "");
    EXPECT_EQ(clsEditUdl::ValorDeClave(cadena, 10), "");
    EXPECT_EQ(udl.Properties("Data Source", cadena), "C:\\datos\\Brumel.mdb");
    udl.setApplicationName("Actualizador");
    EXPECT_EQ(udl.ApplicationName(), "Actualizador");
}

TEST_F(clsEditUdlTest, TheFirstReadTakesTheDescriptionsThirdItem)
{
    udl.setUDLFilePath(dir.filePath("conexion.udl"));
    // Header, comment line, then the init string as the third line.
    escribir(dir.filePath("conexion.udl"), "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/datos/Brumel.mdb;"
                                           "Jet OLEDB:Database Password=clave\r\n");
    ASSERT_TRUE(udl.GetUdlInit());
    EXPECT_EQ(udl.Provider(), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(udl.DataSource(), "/datos/Brumel.mdb");
    // The first read copies the init string into the .cfg, ending it with CRLF.
    EXPECT_EQ(leer(udl.RutaConexion()),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/datos/Brumel.mdb;Jet OLEDB:Database Password=clave\r\n");
    // It may carry a password: its owner alone reads it.
    EXPECT_EQ(QFile::permissions(udl.RutaConexion()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // Later reads take the connection file.
    ASSERT_TRUE(udl.SaveUdl("Provider=Otro;Data Source=/otra.mdb"));
    ASSERT_TRUE(udl.GetUdlInit());
    EXPECT_EQ(udl.InitString(), "Provider=Otro;Data Source=/otra.mdb");
    EXPECT_EQ(udl.Provider(), "Otro");
}

TEST_F(clsEditUdlTest, WithoutAnyFileAnEmptyConnectionFileIsMade)
{
    udl.setUDLFilePath(dir.filePath("nueva.udl"));
    ASSERT_TRUE(udl.GetUdlInit());
    EXPECT_EQ(udl.InitString(), "");
    // With neither file present, the .cfg is made holding only CRLF.
    EXPECT_EQ(leer(dir.filePath("nueva.cfg")), "\r\n");
}

// The connection file is replaced whole or not at all, and only its owner reads it.
TEST_F(clsEditUdlTest, TheConnectionFileIsWrittenWholeOrNotAtAll)
{
    udl.setUDLFilePath(dir.filePath("conexion.udl"));
    ASSERT_TRUE(udl.SaveUdl("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/datos/Brumel.mdb"));
    EXPECT_EQ(QFile::permissions(udl.RutaConexion()) & (QFile::ReadGroup | QFile::ReadOther), 0);
    const QByteArray antes = leer(udl.RutaConexion());
    {
        plat::sys::FileFaultGuard lleno(
            [](plat::sys::FileStep paso, const QString&) { return paso == plat::sys::FileStep::Write ? ENOSPC : 0; });
        EXPECT_FALSE(udl.SaveUdl("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/otros/Brumel.mdb"));
    }
    EXPECT_EQ(leer(udl.RutaConexion()), antes);
    // Hidden files are listed too, so a temporary file left behind would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"conexion.cfg"});
}

TEST_F(clsEditUdlTest, EditingInTheDataLinkForm)
{
    udl.setUDLFilePath(dir.filePath("conexion.udl"));
    ASSERT_TRUE(udl.SaveUdl("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/vieja.mdb;Mode=16"));
    const struct {
        const char* nombre;
        bool acepta;
        const char* origen;
    } casos[] = {{"cancelled", false, "/vieja.mdb"}, {"accepted", true, "/nueva.mdb"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The handler stands in for showing the form: it checks that the password field is masked,
        // changes the origin, then accepts or rejects it and returns the result.
        plat::sys::ModalHandlerGuard modal([&](QWidget* ventana) {
            auto* dialogo = qobject_cast<frmEnlaceDatos*>(ventana);
            EXPECT_EQ(dialogo->ui()->txtContrasena->echoMode(), QLineEdit::Password);
            dialogo->ui()->txtOrigen->setText("/nueva.mdb");
            c.acepta ? dialogo->accept() : dialogo->reject();
            return dialogo->result();
        });
        ASSERT_TRUE(udl.OpenUdl(nullptr));
        EXPECT_EQ(udl.DataSource(), c.origen);
        // Mode is kept in both cases, since the form only changes the origin.
        EXPECT_EQ(udl.Mode(), "16");
    }
}

TEST_F(clsEditUdlTest, CreateUdlGivesTheStringTheDataLayerCompletes)
{
    const QString base = dir.filePath("datos.mdb");
    plat::db::Connection::createDatabase(base);
    plat::sys::ModalHandlerGuard modal([&](QWidget* ventana) {
        auto* dialogo = qobject_cast<frmEnlaceDatos*>(ventana);
        dialogo->ui()->txtOrigen->setText(base);
        dialogo->accept();
        return int(QDialog::Accepted);
    });
    // Only the origin is typed; the provider in the result is filled in outside the form, and the
    // result also becomes the init string.
    const QString cadena = udl.CreateUdl(nullptr);
    EXPECT_EQ(clsEditUdl::ValorDeClave(cadena, 5), base);
    EXPECT_EQ(clsEditUdl::ValorDeClave(cadena, 1), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(udl.InitString(), cadena);
}

} // namespace
