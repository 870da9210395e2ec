/*
 * Tests how ConectarPublicacion reuses or reopens the publication connection held by denInformes,
 * and how EvaluacionesSeccion and MapaEvaluaciones settle on one publication file per evaluation.
 * Before each test the fixture hands over the session and calls AbrirBDInformes. Publications are
 * registered by fixtures inside the temporary program folder. A temporary table created on the
 * connection works as a marker that vanishes only when the connection is opened again.
 */
#include "PruebaInformes.h"

#include "ConectarPublicacion.h"

#include "com/ComError.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/Ids.h"
#include "fixtures/ProgramFolder.h"

namespace {

namespace ids = fixtures::ids;
using informes::ConectarPublicacion;
using informes::denInformes;

class ConectarPublicacionTest : public PruebaInformes {
protected:
    // The base setup runs first, so the program folder and Brumel's connection exist before the
    // session is handed over and AbrirBDInformes runs.
    void SetUp() override
    {
        PruebaInformes::SetUp();
        entregarSesion();
        informes::AbrirBDInformes();
    }
    // Returns a reference, so each check reads the library's own connection and not a copy of it.
    plat::db::Connection& conPublicacion() { return denInformes::instancia().conPublicacion(); }
    // A temporary table lives as long as the connection that made it: it
    // tells whether the connection was opened again.
    void marcar() { conPublicacion().execute("CREATE TEMP TABLE Marca (x INTEGER)"); }
    // The query looks in SQLite's temp schema, so it finds Marca only on the same open connection
    // that ran marcar.
    bool marcada() { return conPublicacion().execute("SELECT name FROM temp.sqlite_schema WHERE name='Marca'").recordCount() == 1; }
};

TEST_F(ConectarPublicacionTest, OpensTheFileOnceAndAnotherFileAnew)
{
    // Two registrations under different teachers give two distinct publication paths to switch
    // between.
    const QString primera = fixtures::registerImportedPublication(carpeta.path(), fixtures::Teacher::Tutora, "PUB1.mdb");
    const QString segunda = fixtures::registerImportedPublication(carpeta.path(), fixtures::Teacher::Profesor, "PUB2.mdb");

    ConectarPublicacion(primera);
    ASSERT_TRUE(conPublicacion().isOpen());
    EXPECT_EQ(conPublicacion().dataSource(), primera);
    EXPECT_EQ(conPublicacion().fields().password(), "zq7315kep") << "the publications' password of the settings";
    EXPECT_EQ(conPublicacion().fields().provider(), "Microsoft.Jet.OLEDB.4.0");
    // The marker is set after the first open, so if it survives the next call, the connection was
    // left as it was.
    marcar();

    ConectarPublicacion(primera);
    EXPECT_TRUE(marcada()) << "the same file is not opened again";

    // A different path makes the connection reopen, and the temporary marker table goes with the
    // old connection.
    ConectarPublicacion(segunda);
    EXPECT_EQ(conPublicacion().dataSource(), segunda);
    EXPECT_FALSE(marcada()) << "another file is";
    // The PUB2 fixture holds six rows in Alumno, which shows the second file is the one being
    // read.
    EXPECT_EQ(conPublicacion().execute("SELECT COUNT(*) FROM Alumno").value(0).toInt(), 6);
}

TEST_F(ConectarPublicacionTest, AFileThatFailsToOpenIsTriedAgainNextTime)
{
    const QString ruta = fixtures::registerImportedPublication(carpeta.path(), fixtures::Teacher::Tutora, "PUB1.mdb");
    // Renaming the file away makes the open fail with ErrFileNotFound and leaves the connection
    // closed.
    QFile::rename(ruta, ruta + ".aparte");
    EXPECT_EQ(numeroDeError([&] { ConectarPublicacion(ruta); }), plat::db::ErrFileNotFound);
    EXPECT_FALSE(conPublicacion().isOpen());

    QFile::rename(ruta + ".aparte", ruta);   // the teacher puts the file back
    // The path is the same as before but the connection is closed, so reuse depends on the
    // connection being open and not on the path alone.
    ConectarPublicacion(ruta);
    EXPECT_TRUE(conPublicacion().isOpen()) << "a closed connection on the same path opens again";
}

// One evaluation of one section in two registered publications (an older
// import left registered beside a newer one): one entry, the newest file.
TEST_F(ConectarPublicacionTest, EachEvaluationOfASectionHasOneFileTheLatestRegistered)
{
    const QString vieja = fixtures::registerImportedPublication(carpeta.path(), fixtures::Teacher::Tutora, "VIEJA.mdb");
    const QString nueva = fixtures::registerImportedPublication(carpeta.path(), fixtures::Teacher::Tutora, "NUEVA.mdb");
    // The local user of the newer registration; moving every registration to this user puts both
    // files under one user.
    const int usuario = conBrumel.execute("SELECT CodUsuario FROM Publicacion_Usuario WHERE BD=?", {nueva}).value(0).toInt();
    // Both registrations belong to the same local user.
    conBrumel.execute("UPDATE Publicacion_Usuario SET CodUsuario=?", {usuario});

    informes::FiltroEvaluaciones filtro;
    filtro.idUsuarioBrumel = usuario;
    filtro.idTipoEnsenanza = ids::eso;
    filtro.idCurso = ids::curso2Eso;
    filtro.idSeccion = ids::seccion2EsoA;
    plat::db::Recordset rs = informes::EvaluacionesSeccion(conBrumel, filtro);
    QList<int> evaluaciones;
    for (; !rs.eof(); rs.moveNext()) {
        evaluaciones << rs.value("IDNumEvaluacion").toInt();
        EXPECT_EQ(rs.value("BD").toString(), nueva);
    }
    // A list as long as its set of distinct ids holds no evaluation twice.
    EXPECT_EQ(evaluaciones.size(), QSet<int>(evaluaciones.begin(), evaluaciones.end()).size()) << "one row each";
    EXPECT_EQ(evaluaciones.size(), 4) << "2º ESO A takes part in four evaluations";

    informes::MapaEvaluaciones mapa;
    // Cargar walks the rows and then puts the recordset back at its first row, as the following
    // checks expect.
    mapa.Cargar(rs);
    EXPECT_EQ(mapa.Cantidad(), 4);
    EXPECT_EQ(mapa.Ruta(ids::evaluacionFinal), nueva);
    EXPECT_EQ(rs.absolutePosition(), 1) << "the rows are left at the first";
    // 99 is not among the loaded evaluations, so Ruta raises ErrInvalidCall.
    EXPECT_EQ(numeroDeError([&] { mapa.Ruta(99); }), plat::com::ErrInvalidCall);

    // The map keeps the latest file even when the rows hold both and the older comes last.
    rs = conBrumel.execute("SELECT Aux.IDNumEvaluacion, Publicacion_Usuario.BD, Publicacion_Usuario.IDPublicacion_Usuario "
                           "FROM Aux INNER JOIN Publicacion_Usuario ON Aux.codPublicacionUsuario=IDPublicacion_Usuario "
                           "WHERE Aux.IDSeccion=? ORDER BY IDPublicacion_Usuario DESC", {ids::seccion2EsoA});
    // Eight rows means four evaluations times two registrations; the descending id order puts the
    // older registration's rows after the newer's.
    ASSERT_EQ(rs.recordCount(), 8);
    mapa.Cargar(rs);
    EXPECT_EQ(mapa.Cantidad(), 4);
    EXPECT_EQ(mapa.Ruta(ids::evaluacion1), nueva);
    EXPECT_NE(vieja, nueva);

    // With these two flags the result holds only the final evaluations, the ordinary final before
    // the extraordinary one.
    filtro.final = true;
    filtro.ordinariasPrimero = true;
    plat::db::Recordset finales = informes::EvaluacionesSeccion(conBrumel, filtro);
    QList<int> soloFinales;
    for (; !finales.eof(); finales.moveNext())
        soloFinales << finales.value("IDNumEvaluacion").toInt();
    EXPECT_EQ(soloFinales, (QList<int>{ids::evaluacionFinal, ids::evaluacionExtraordinaria}));
}

} // namespace
