// The index of sections and evaluations (Aux) that an import adds to the
// program database.

#include "ProgramaPrueba.h"

#include "Textos.h"
#include "cIFunciones.h"

#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/Ids.h"
#include "fixtures/Publication.h"

using brumel::cIFunciones;
using brumel::Texto;
using plat::db::Connection;
using namespace fixtures::ids;

namespace {
// The exact text sqlite_master must hold for Aux. It is compared character for character, so
// spacing such as the missing blank before Final matters.
const QString CreacionExacta = QStringLiteral(
    "CREATE TABLE [Aux] (codPublicacionUsuario INTEGER, IDTipoEnsenanza BYTE, IDCurso BYTE, IDSeccion SHORT, "
    "IDNumEvaluacion SHORT, TipoEnsenanza NVARCHAR(50), Curso NVARCHAR(50), Seccion NVARCHAR(30), "
    "Evaluacion NVARCHAR(50),Final BIT,OrdenTipoEnsenanza BYTE,OrdenCurso BYTE,OrdenEvaluacion BYTE)");
}

// Each test starts with a fresh Brumel.mdb and PUB1.mdb, both open, and with empty scripted
// messages.
class AuxTest : public ProgramaPrueba {
public:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        nuevasBases();
    }

    // A program database without the index and the demo publication, both open.
    void nuevasBases()
    {
        // Closes both connections before the files are removed and made again. A case may already
        // have closed programa.
        programa.close();
        publicacion.close();
        QFile::remove(ruta("Brumel.mdb"));
        QFile::remove(ruta("PUB1.mdb"));
        fixtures::createBrumelDb(ruta("Brumel.mdb"));
        fixtures::createPublication(ruta("PUB1.mdb"));
        programa.setDataSource(ruta("Brumel.mdb"));
        programa.open();
        publicacion.setDataSource(ruta("PUB1.mdb"));
        publicacion.open();
        // Clears the recorded messages and beeps so that each case in a loop counts only its own.
        script.messages.clear();
        script.beeps = 0;
    }

    // The condition is joined straight into the SQL, so callers pass SQL text. The default 1=1
    // counts every row.
    int filas(const QString& donde = "1=1")
    {
        return programa.execute("SELECT COUNT(*) FROM Aux WHERE " + donde).value(0).toInt();
    }

    Connection programa;
    Connection publicacion;
    cIFunciones f;
};

TEST_F(AuxTest, TheFirstCallCreatesTheIndexAndFillsOneRowPerSectionAndEvaluation)
{
    // The third argument is stored as codPublicacionUsuario in every row added.
    ASSERT_TRUE(f.ProcesarAuxiliar(programa, publicacion, 5));
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(programa.execute("SELECT sql FROM sqlite_master WHERE name='Aux'").value(0).toString(), CreacionExacta);
    // 2º ESO A takes part in four evaluations, 2º ESO B in three.
    EXPECT_EQ(filas(), 7);
    EXPECT_EQ(filas("codPublicacionUsuario=5"), 7);

    plat::db::Recordset rs =
        programa.execute("SELECT * FROM Aux WHERE IDSeccion=? AND IDNumEvaluacion=?", {seccion2EsoA, evaluacionFinal});
    ASSERT_EQ(rs.recordCount(), 1);
    // The values follow the column order of CreacionExacta. Each is compared as text, so a true
    // Final reads as -1.
    const QVariantList esperado{5, eso, curso2Eso, seccion2EsoA, evaluacionFinal,
                                "Educación Secundaria Obligatoria", "2º ESO", "2º ESO A", "Final", -1, 1, 2, 1};
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_EQ(rs.value(i).toString(), esperado[i].toString()) << rs.fieldName(i).toStdString();
    // An evaluation that is not the final one gets Final 0.
    EXPECT_EQ(programa.execute("SELECT Final FROM Aux WHERE IDNumEvaluacion=?", {evaluacion2}).value(0).toInt(), 0);
}

TEST_F(AuxTest, TwoSectionsWithThreeEvaluationsEachGiveSixRowsAndLaterCallsOnlyAdd)
{
    // Dropping one evaluation of 2º ESO A leaves three per section: 3 + 3 = 6 rows.
    publicacion.execute("DELETE FROM Seccion_NumEvaluacion WHERE CodSeccion=? AND CodNumEvaluacion=?",
                        {seccion2EsoA, evaluacionExtraordinaria});
    ASSERT_TRUE(f.ProcesarAuxiliar(programa, publicacion, 1));
    EXPECT_EQ(filas("codPublicacionUsuario=1"), 6);
    EXPECT_EQ(filas("IDSeccion=1"), 3);
    EXPECT_EQ(filas("IDSeccion=2"), 3);

    ASSERT_TRUE(f.ProcesarAuxiliar(programa, publicacion, 2));
    EXPECT_EQ(filas("codPublicacionUsuario=2"), 6);
    ASSERT_TRUE(f.ProcesarAuxiliar(programa, publicacion, 2));
    EXPECT_EQ(filas("codPublicacionUsuario=2"), 12) << "nothing is deleted: the same id twice leaves every row twice";
    // Aux exists once after three calls, so later calls add rows without creating the table again.
    EXPECT_EQ(programa.execute("SELECT COUNT(*) FROM sqlite_master WHERE name='Aux'").value(0).toInt(), 1);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(AuxTest, NamesAreStoredAsTheyAreAndAMissingNameAsEmptyText)
{
    // The doubled quote is the SQL escape, so the stored name holds a single apostrophe.
    publicacion.execute("UPDATE Seccion SET Descripcion='2º ESO A''s' WHERE IDSeccion=?", {seccion2EsoA});
    publicacion.execute("UPDATE TipoEnsenanza SET Nombre=NULL WHERE IDTipoEnsenanza=?", {eso});
    ASSERT_TRUE(f.ProcesarAuxiliar(programa, publicacion, 1));
    EXPECT_EQ(filas("Seccion='2º ESO A''s'"), 4);
    // A NULL Nombre becomes empty text in all 7 rows.
    EXPECT_EQ(filas("TipoEnsenanza=''"), 7);
}

TEST_F(AuxTest, AFailureShowsTheErrorBoxAndGivesFalse)
{
    struct Caso {
        const char* nombre;
        std::function<void(AuxTest&)> preparar;
        const char* enElMensaje;
    } casos[] = {
        {"the publication lacks a table",
         [](AuxTest& t) { t.publicacion.execute("DROP TABLE Seccion_NumEvaluacion"); }, "Seccion_NumEvaluacion"},
        // Values of the publication reach the program database as numbers only.
        {"an order that is no number",
         [](AuxTest& t) { t.publicacion.execute("UPDATE Curso SET Orden='1); DROP TABLE Centro; --'"); },
         "No coinciden los tipos"},
        {"the program database is closed", [](AuxTest& t) { t.programa.close(); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case rebuilds both databases, so damage from the previous case does not carry over.
        nuevasBases();
        c.preparar(*this);
        EXPECT_FALSE(f.ProcesarAuxiliar(programa, publicacion, 1));
        ASSERT_EQ(script.messages.size(), 1u);
        // The text must start with Texto(500) and a blank. An empty enElMensaje is contained in
        // any text, so the closed-database case checks only this prefix.
        EXPECT_TRUE(script.messages[0].text.startsWith(Texto(500) + " ")) << script.messages[0].text.toStdString();
        EXPECT_TRUE(script.messages[0].text.contains(c.enElMensaje)) << script.messages[0].text.toStdString();
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        EXPECT_EQ(script.messages[0].title, Texto(100));
        EXPECT_EQ(script.beeps, 1);
        // Skipped when programa was closed. Otherwise Centro must still be readable and have no
        // rows.
        if (programa.isOpen()) {
            EXPECT_EQ(programa.execute("SELECT COUNT(*) FROM Centro").value(0).toInt(), 0) << "Centro is intact";
        }
    }
}
