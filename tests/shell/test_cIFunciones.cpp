/*
 * Exercises cIFunctions against a fresh database file holding a Centro and an Evaluacion table,
 * with the test program's message script recording every box and beep. The tests cover new and
 * maximum ids, the error path of NuevoId, changing a connection's data source, cutting a file name
 * out of a path, loading captions from the string table by each widget's tag, and compressing and
 * decompressing files.
 */
#include "ProgramaPrueba.h"

#include "Errores.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "db/Database.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>
#include <zlib.h>

using brumel::cIFunciones;
using plat::db::Connection;

class cIFuncionesTest : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        // The file is created before the connection opens it; both tables start empty, so the
        // first ids tested come from the empty case.
        Connection::createDatabase(ruta("prueba.mdb"));
        con = std::make_unique<Connection>("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta("prueba.mdb") + ";");
        con->open();
        con->execute("CREATE TABLE Centro (IdCentro INTEGER, NombreCentro TEXT COLLATE NOCASE)");
        con->execute("CREATE TABLE Evaluacion (IDEvaluacion INTEGER)");
    }
    void TearDown() override
    {
        // The connection is released here, before the base class tears down the test folder that
        // holds its file.
        con.reset();
        ProgramaPrueba::TearDown();
    }
    std::unique_ptr<Connection> con;
    cIFunciones f;
};

TEST_F(cIFuncionesTest, NewIdsCountFromTheHighestOrStartAtOne)
{
    // The start value -5 shows that NuevoId overwrites the id with the new value, 1, when the
    // table is empty.
    int id = -5;
    EXPECT_TRUE(f.NuevoId(*con, "Centro", "IdCentro", id));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(f.IDMax(*con, "Evaluacion", "IDEvaluacion"), 1);

    // A single Null row still has no maximum, so IDMax keeps answering 1, as it would for an empty
    // table.
    con->execute("INSERT INTO Evaluacion VALUES (NULL)");
    EXPECT_EQ(f.IDMax(*con, "Evaluacion", "IDEvaluacion"), 1) << "a column of Nulls counts as empty";

    con->execute("INSERT INTO Centro VALUES (41, 'IES')");
    con->execute("INSERT INTO Evaluacion VALUES (41)");
    // The highest stored id is 41, so the next is 41 + 1 = 42, and IDMax gives that same 42 for
    // Evaluacion.
    EXPECT_TRUE(f.NuevoId(*con, "Centro", "IdCentro", id));
    EXPECT_EQ(id, 42);
    EXPECT_EQ(f.IDMax(*con, "Evaluacion", "IDEvaluacion"), 42);
    EXPECT_TRUE(script.messages.empty());

    // Ids past the 16-bit range are held whole.
    con->execute("INSERT INTO Centro VALUES (40000, 'IES')");
    // 40000 is beyond 32767, so a 16-bit id would overflow; the expected 40001 shows the value is
    // carried whole.
    EXPECT_TRUE(f.NuevoId(*con, "Centro", "IdCentro", id));
    EXPECT_EQ(id, 40001);
}

TEST_F(cIFuncionesTest, NewIdOnAMissingTableShowsTheErrorBoxAndKeepsTheId)
{
    // On failure the id keeps its earlier 7. One critical box appears, its text starting "Error "
    // and its title being Texto(100), and one beep sounds.
    int id = 7;
    EXPECT_FALSE(f.NuevoId(*con, "NoExiste", "IdCentro", id));
    EXPECT_EQ(id, 7);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error "));
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    EXPECT_EQ(script.messages[0].title, brumel::Texto(100));
    EXPECT_EQ(script.beeps, 1);
}

TEST_F(cIFuncionesTest, IdMaxOpensAClosedConnectionAndClosesItAgain)
{
    con->execute("INSERT INTO Evaluacion VALUES (9)");
    // On a closed connection IDMax opens it for the query and leaves it closed afterwards. On an
    // open one it leaves it open. With a missing table it throws, where NuevoId shows a box
    // instead.
    con->close();
    EXPECT_EQ(f.IDMax(*con, "Evaluacion", "IDEvaluacion"), 10);
    EXPECT_FALSE(con->isOpen());
    con->open();
    EXPECT_EQ(f.IDMax(*con, "Evaluacion", "IDEvaluacion"), 10);
    EXPECT_TRUE(con->isOpen());
    EXPECT_ANY_THROW(f.IDMax(*con, "NoExiste", "IDEvaluacion"));
}

TEST_F(cIFuncionesTest, ConnectionPathChangesOnlyTheDataSource)
{
    // Only the data source may change: the password and provider must survive, and the apostrophe
    // in the new path must come back as written.
    Connection c("Provider=Microsoft.Jet.OLEDB.4.0;Password=zq7315kep;Data Source=C:\\a.mdb;Persist Security Info=True;");
    f.EstablecerRutaConexion(c, "/tmp/O'Brien/pub.mdb");
    EXPECT_EQ(c.dataSource(), QString("/tmp/O'Brien/pub.mdb"));
    EXPECT_EQ(c.fields().password(), QString("zq7315kep"));
    EXPECT_EQ(c.fields().provider(), QString("Microsoft.Jet.OLEDB.4.0"));
}

TEST_F(cIFuncionesTest, FileNameOfAPath)
{
    EXPECT_EQ(f.NombreArchivoMDB("C:\\Notas\\BdImport\\PUB1.mdb"), QString("PUB1.mdb"));
    EXPECT_EQ(f.NombreArchivoMDB("/home/ana/Brumel/BdImport/PUB1.mdb"), QString("PUB1.mdb"));
    // A path ending in a separator gives an empty name; a bare name with no separator at all
    // throws ErrorPrograma.
    EXPECT_EQ(f.NombreArchivoMDB("C:\\Notas\\"), QString(""));
    EXPECT_THROW(f.NombreArchivoMDB("PUB1.mdb"), brumel::ErrorPrograma);
}

TEST_F(cIFuncionesTest, CaptionsComeFromTheStringTableOrStayAsDesigned)
{
    // Each widget tests one rule. A label's tag must be a whole id. A button uses the number its
    // tag begins with. An unknown id keeps the designed text. A check box takes its id from its
    // tooltip. A line edit is left alone. Menus and actions use their own text as the id. A
    // separator stays blank.
    QWidget form;
    auto* label = new QLabel("diseño", &form);
    label->setProperty("Tag", "334a");   // a label needs the whole tag to be an id
    auto* boton = new QPushButton("diseño", &form);
    boton->setProperty("Tag", "334a");   // a button takes the number its tag begins with
    auto* desconocido = new QPushButton("sin texto", &form);
    desconocido->setProperty("Tag", "999999");
    auto* casilla = new QCheckBox("casilla", &form);
    casilla->setToolTip("1903");
    auto* caja = new QLineEdit("texto", &form);
    caja->setProperty("Tag", "334");     // a text box has no caption to change
    auto* etiqueta = new QLabel("x", &form);
    etiqueta->setProperty("Tag", "1905");
    QMenuBar barra(&form);
    QMenu* menu = barra.addMenu("1900");
    QAction* salir = menu->addAction("1903");
    QAction* separador = menu->addSeparator();

    f.CargarTextos(&form);   // the form's own tag is empty: its title stays

    EXPECT_EQ(form.windowTitle(), QString());
    EXPECT_EQ(label->text(), QString("diseño"));
    EXPECT_EQ(boton->text(), brumel::Texto(334));
    EXPECT_EQ(desconocido->text(), QString("sin texto"));
    EXPECT_EQ(casilla->toolTip(), QString("Salir"));
    EXPECT_EQ(caja->text(), QString("texto"));
    EXPECT_EQ(etiqueta->text(), QString("Preparado"));
    EXPECT_EQ(menu->title(), QString("&Archivo"));
    EXPECT_EQ(salir->text(), QString("Salir"));
    EXPECT_TRUE(separador->text().isEmpty());

    // Once the form has a tag, its window title is loaded from that id as well.
    form.setProperty("Tag", "1001");
    f.CargarTextos(&form);
    EXPECT_EQ(form.windowTitle(), QString("Aplicación Brumel para la Introducción de Notas"));
}

TEST_F(cIFuncionesTest, CompressionRoundTripAndWrongFormat)
{
    QFile orig(ruta("pub.mdb"));
    ASSERT_TRUE(orig.open(QIODevice::WriteOnly));
    // 50000 repeated bytes plus a tail compress well and show that the round trip keeps the end of
    // the data.
    orig.write(QByteArray(50000, 'x') + "fin");
    orig.close();
    QFile viejo(ruta("pub.z"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // An older file already sits at the target, so the compressed output must replace it.
    viejo.write("old target");
    viejo.close();

    ASSERT_TRUE(f.Comprimir(ruta("pub.mdb"), ruta("pub.z"), cIFunciones::Comprimir_));
    ASSERT_TRUE(f.Comprimir(ruta("pub.z"), ruta("vuelta.mdb"), cIFunciones::Descomprimir));
    QFile vuelta(ruta("vuelta.mdb"));
    ASSERT_TRUE(vuelta.open(QIODevice::ReadOnly));
    EXPECT_EQ(vuelta.readAll(), QByteArray(50000, 'x') + "fin");
    EXPECT_TRUE(script.messages.empty());

    // Not compressed at all, and a stream of nothing: both are the wrong format.
    QByteArray nada(64, 0);
    // compress2 with zero input bytes writes a complete zlib stream that holds nothing; largo is
    // cut down to the stream's real length before it is written.
    uLongf largo = nada.size();
    compress2(reinterpret_cast<Bytef*>(nada.data()), &largo, reinterpret_cast<const Bytef*>(""), 0, 9);
    QFile vacio(ruta("vacio.z"));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.write(nada.left(int(largo)));
    vacio.close();
    // Both the raw file and the empty stream must fail with exactly one critical "wrong format"
    // box and leave no output file behind.
    for (const char* origen : {"pub.mdb", "vacio.z"}) {
        script.messages.clear();
        EXPECT_FALSE(f.Comprimir(ruta(origen), ruta("salida.mdb"), cIFunciones::Descomprimir)) << origen;
        EXPECT_FALSE(QFile::exists(ruta("salida.mdb"))) << origen;
        ASSERT_EQ(script.messages.size(), 1u) << origen;
        EXPECT_EQ(script.messages[0].text, QString("Formato de archivo incorrecto"));
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    }
}
