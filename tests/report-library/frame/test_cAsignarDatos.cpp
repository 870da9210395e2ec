/*
 * Tests for informes::cAsignarDatos, which copies a session object's fields into the shared
 * configuration that objConfiguracion returns and then opens the report catalogue. Each test
 * starts from the session that entregarSesion hands over, with application path carpeta and ids
 * 301, 1 and 11. A later ObtenerDatos must either replace every stored field or, when any one
 * field fails, leave all of them as they were. The last test checks that ActivarFormulario raises
 * an error and shows no window when there is no session or no report database, and that it never
 * closes Brumel's connection.
 */
#include "PruebaInformes.h"

#include "com/ComError.h"
#include "system/Modal.h"

#include <QWidget>

namespace {

using informes::objConfiguracion;

class cAsignarDatosTest : public PruebaInformes {};

TEST_F(cAsignarDatosTest, TheSessionIsStoredWholeAndASecondOneReplacesIt)
{
    entregarSesion();
    const informes::cConfiguracion& c = objConfiguracion();
    EXPECT_EQ(c.RutaAplicacion(), carpeta.path());
    EXPECT_EQ(c.IDUsuario(), 301);
    EXPECT_EQ(c.IDUsuarioBrumel(), 1);
    EXPECT_EQ(c.IDPersonal(), 11);
    EXPECT_EQ(c.conBrumel(), &conBrumel);
    // The help folder follows the application path, here the folder "ayuda" under carpeta.
    EXPECT_EQ(plat::sys::Help::helpFolder(), ruta("ayuda"));

    plat::db::Connection otra;
    SesionPrueba segunda;
    segunda.RutaAplicacion = "/otra/carpeta";
    segunda.IDUsuario = 2147483647;   // ids are 32-bit
    // IDUsuarioBrumel arrives as text and IDPersonal as a double, and both are stored as whole
    // numbers: "70000" becomes 70000 and 40011.0 becomes 40011.
    segunda.IDUsuarioBrumel = "70000";
    segunda.IDPersonal = 40011.0;
    segunda.conBrumel = &otra;
    informes::cAsignarDatos().ObtenerDatos(&segunda);
    EXPECT_EQ(c.RutaAplicacion(), "/otra/carpeta");
    EXPECT_EQ(c.IDUsuario(), 2147483647);
    EXPECT_EQ(c.IDUsuarioBrumel(), 70000);
    EXPECT_EQ(c.IDPersonal(), 40011);
    EXPECT_EQ(c.conBrumel(), &otra);

    // Fields that the session does not carry keep their defaults, which are false and empty text.
    EXPECT_FALSE(c.SQLServer());
    EXPECT_TRUE(c.strNombreCentro().isEmpty());
    EXPECT_TRUE(c.strNombreCursoEscolar().isEmpty());
}

TEST_F(cAsignarDatosTest, ASessionThatFailsHalfWayStoresNothing)
{
    entregarSesion();
    plat::db::Connection otra;
    const struct {
        const char* what;
        std::function<void(SesionPrueba&)> cambio;
        int error;
    } casos[] = {
        {"a text for an id", [](SesionPrueba& s) { s.IDPersonal = "once"; }, plat::com::ErrTypeMismatch},
        {"an id beyond 32 bits", [](SesionPrueba& s) { s.IDPersonal = qint64(1) << 40; }, plat::com::ErrOverflow},
        {"an object that is not a connection", [](SesionPrueba& s) { s.conBrumel = &s; }, plat::com::ErrTypeMismatch},
    };
    // Each case starts from a complete, valid session and spoils one field. The error number must
    // match, and the five stored values must still be those of the first session.
    for (const auto& c : casos) {
        SesionPrueba otraSesion;
        otraSesion.RutaAplicacion = "/otra";
        otraSesion.IDUsuario = 5;
        otraSesion.IDUsuarioBrumel = 6;
        otraSesion.IDPersonal = 7;
        otraSesion.conBrumel = &otra;
        c.cambio(otraSesion);
        EXPECT_EQ(numeroDeError([&] { informes::cAsignarDatos().ObtenerDatos(&otraSesion); }), c.error) << c.what;
        EXPECT_EQ(objConfiguracion().RutaAplicacion(), carpeta.path()) << c.what;
        EXPECT_EQ(objConfiguracion().IDUsuario(), 301) << c.what;
        EXPECT_EQ(objConfiguracion().IDUsuarioBrumel(), 1) << c.what;
        EXPECT_EQ(objConfiguracion().IDPersonal(), 11) << c.what;
        EXPECT_EQ(objConfiguracion().conBrumel(), &conBrumel) << c.what;
    }

    // This session lacks the IDPersonal property altogether, so the lookup fails with
    // ErrMemberNotFound rather than a type error.
    SesionSinPersonal sinPersonal;
    sinPersonal.RutaAplicacion = "/otra";
    sinPersonal.IDUsuario = 5;
    sinPersonal.conBrumel = &otra;
    EXPECT_EQ(numeroDeError([&] { informes::cAsignarDatos().ObtenerDatos(&sinPersonal); }),
              plat::com::ErrMemberNotFound);
    EXPECT_EQ(objConfiguracion().RutaAplicacion(), carpeta.path()) << "a missing property stores nothing";
    EXPECT_EQ(objConfiguracion().IDUsuario(), 301);
    EXPECT_EQ(objConfiguracion().conBrumel(), &conBrumel);
}

TEST_F(cAsignarDatosTest, WithoutASessionOrAReportDatabaseTheCatalogueDoesNotOpen)
{
    int mostradas = 0;
    // Every modal window is counted and closed at once, so a window shown by mistake cannot block
    // the test.
    plat::sys::ModalHandlerGuard guardia([&](QWidget* w) {
        ++mostradas;
        w->close();
        return 0;
    });
    // No ObtenerDatos: there is no connection to copy.
    EXPECT_EQ(numeroDeError([] { informes::cAsignarDatos().ActivarFormulario(); }), plat::com::ErrObjectNotSet);

    entregarSesion();
    // With the session stored, removing Report.mdb makes opening the report database fail before
    // the catalogue appears.
    QFile::remove(ruta("Informes/Report.mdb"));
    EXPECT_EQ(numeroDeError([] { informes::cAsignarDatos().ActivarFormulario(); }), plat::db::ErrFileNotFound);
    EXPECT_EQ(mostradas, 0) << "nothing is shown";
    EXPECT_FALSE(informes::denInformes::instancia().conInformes().isOpen());
    EXPECT_TRUE(conBrumel.isOpen()) << "Brumel's connection is never closed by the library";
}

} // namespace
