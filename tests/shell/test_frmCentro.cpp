// The import dialog: centres of this computer and the import of publication
// files into them, without a login.

#include "VentanaPublicacionesPrueba.h"

#include "DiscoQueFalla.h"
#include "IndicesPublicacion.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmCentro.h"
#include "frmPrincipal.h"
#include "ui_frmCentro.h"
#include "ui_frmPrincipal.h"

#include "compression/Compression.h"
#include "db/Database.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/Ids.h"
#include "fixtures/ProgramFolder.h"
#include "fixtures/TransportFiles.h"
#include "system/Modal.h"
#include "system/files/FileFaults.h"
#include "system/files/SystemError.h"

#include <QDate>
#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using brumel::denBrumel;
using brumel::frmCentro;
using brumel::Texto;
using plat::db::Connection;
using namespace fixtures::ids;

namespace {
// Reads a whole file so two states of it can be compared byte for byte; a file that is missing or
// cannot be opened gives an empty array, so two missing files compare equal.
QByteArray bytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class frmCentroTest : public ProgramaConBd {
public:
    // Returns the first column of the first row of the query, for checks that read a single stored
    // value such as a name or a code.
    QVariant valor(const QString& sql, const QVariantList& valores = {})
    {
        return programa().execute(sql, valores).value(0);
    }
    // Where the import is expected to put its copy of a publication: BdImport in the program
    // folder. Tests compare this path with the BD column of Publicacion_Usuario and check the file
    // exists there.
    QString importada(const QString& nombre) const { return ruta("BdImport/" + nombre); }

    // A publication file to import, in the folder the teacher picks it from.
    QString archivo(const QString& nombre, fixtures::Teacher profesor = fixtures::Teacher::Tutora,
                    const QStringList& cambios = {})
    {
        // The teacher chooses whose publication is built, and each statement in cambios is applied
        // to it before it is packed. Tests can therefore shape the file they import: rename a
        // centre, change a password, add a trigger. The path returned is under Importar.
        fixtures::PublicationOptions opciones;
        opciones.teacher = profesor;
        opciones.encipher = {}; // the password as typed, so tests can read it back
        return fixtures::createChangedPublicationFile(ruta("Importar"), nombre, opciones, cambios);
    }

    // Writes a centre straight into Centro without going through the dialog. A code of 0 is a
    // centre not yet bound to a publication's centre, as the test of a typed centre asserts.
    void agregarCentro(int id, const QString& nombre, int codigo)
    {
        programa().execute("INSERT INTO Centro (IdCentro, NombreCentro, CodCentroOriginal) VALUES(?, ?, ?)",
                           {id, nombre, codigo});
    }

    // The dialog as the main window opens it.
    std::unique_ptr<frmCentro> abrir()
    {
        // Cargar must succeed before the dialog is shown. Tests that change Centro directly open a
        // new dialog afterwards, instead of reusing one already open.
        auto dialogo = std::make_unique<frmCentro>();
        EXPECT_TRUE(dialogo->Cargar());
        dialogo->show();
        return dialogo;
    }

    void elegir(frmCentro& d, const QString& nombreCentro)
    {
        // findText gives -1 for a name the combo does not hold, and setting that index leaves no
        // centre chosen.
        d.ui()->cboCentro->setCurrentIndex(d.ui()->cboCentro->findText(nombreCentro));
    }

    void importar(frmCentro& d, const QString& ruta)
    {
        // The file answer is queued before the click, because the Aceptar handler opens the file
        // dialog itself and takes that answer from the script.
        script.answerFile(ruta);
        QTest::mouseClick(d.ui()->cmdCentro_0, Qt::LeftButton);
    }

    // The texts of the message boxes recorded since script.messages was last cleared, in the order
    // they were shown.
    QStringList mensajes() const { return script.texts(); }
    QStringList textos(std::initializer_list<int> ids) const
    {
        // Builds the expected texts through the same Texto lookup the dialog uses, so the tests do
        // not depend on the literal wording.
        QStringList t;
        for (int id : ids)
            t << Texto(id);
        return t;
    }

    // Nothing of an import is left: no register, user or index row, no file.
    void nadaImportado(const char* archivoImportado)
    {
        // These counts cover whole tables, so callers must start with Usuario and
        // Publicacion_Usuario empty.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 0);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Usuario"), 0);
        EXPECT_FALSE(programa().tableNames().contains("Aux", Qt::CaseInsensitive))
            << "the index is created in the import's transaction, so it goes too";
        EXPECT_FALSE(QFile::exists(importada(archivoImportado)));
    }
};

// With no centre there is nothing to import into, so Aceptar starts disabled. Once two centres
// exist they are listed with their IdCentro as item data.
TEST_F(frmCentroTest, TheDialogListsTheCentresOrRefusesToImportWithoutOne)
{
    {
        auto d = abrir();
        EXPECT_EQ(d->windowTitle(), "Abrir Publicación");
        EXPECT_EQ(d->ui()->lblCentro->text(), "Centro:");
        EXPECT_EQ(d->ui()->cmdCentro_0->text(), "&Aceptar");
        EXPECT_EQ(d->ui()->cmdCentro_1->text(), "&Cancelar");
        EXPECT_EQ(d->ui()->cboCentro->count(), 0);
        EXPECT_FALSE(d->ui()->cmdCentro_0->isEnabled());
    }
    // The first centre is bound to the fixture publication's centre code. The second has code 0,
    // unbound, and an apostrophe that must survive listing.
    agregarCentro(7, "IES Río Ebro", centro);
    agregarCentro(9, "CEIP O'Higgins", 0);
    auto d = abrir();
    ASSERT_EQ(d->ui()->cboCentro->count(), 2);
    EXPECT_EQ(d->ui()->cboCentro->itemText(1), "CEIP O'Higgins");
    // The combo carries the IdCentro of each row, 9 here, which is what later steps use to know
    // the chosen centre.
    EXPECT_EQ(d->ui()->cboCentro->itemData(1).toInt(), 9);
    // The first centre is chosen as soon as the dialog opens, and having a choice is what enables
    // Aceptar.
    EXPECT_EQ(d->ui()->cboCentro->currentIndex(), 0);
    EXPECT_TRUE(d->ui()->cmdCentro_0->isEnabled());

    QTest::mouseClick(d->ui()->cmdCentro_1, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible()) << "Cancelar closes the dialog";
}

TEST_F(frmCentroTest, ANewCentreIsStoredAsTypedAndChosen)
{
    // The phrase is 56 characters, so leftJustified pads it with four 'x' to 60. Only 50 are
    // stored: the phrase up to "de la", without " Villa" and the padding.
    const QString largo = QString("Instituto de Educación Secundaria Número Uno de la Villa").leftJustified(60, 'x');
    struct Caso {
        const char* nombre;
        std::optional<QString> respuesta;
        QString guardado;   // empty: nothing is added
    } casos[] = {
        {"an apostrophe", QString("IES O'Donnell"), "IES O'Donnell"},
        {"60 characters", largo, largo.left(50)},
        {"blanks only", QString("   "), ""},
        {"cancelled", std::nullopt, ""},
    };
    auto d = abrir();
    // Counts the centres expected so far. The test also expects each stored centre's IdCentro to
    // equal this count, so the two stored names get ids 1 and 2.
    int centros = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // An empty optional answers the input box as cancelled. The blank answer is given as text
        // but must add nothing either.
        script.answerInput(c.respuesta);
        QTest::mouseClick(d->ui()->cmdNuevo, Qt::LeftButton);
        // The prompt and title are checked for every case, including the blank and cancelled
        // answers.
        ASSERT_FALSE(script.inputs.empty());
        EXPECT_EQ(script.inputs.back().prompt, Texto(2904));
        EXPECT_EQ(script.inputs.back().title, Texto(2905));
        if (!c.guardado.isEmpty())
            ++centros;
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Centro"), centros);
        EXPECT_EQ(d->ui()->cboCentro->count(), centros);
        if (c.guardado.isEmpty())
            continue;
        EXPECT_EQ(valor("SELECT NombreCentro FROM Centro WHERE IdCentro=?", {centros}).toString(), c.guardado);
        // Reads the code by the id the count predicts, so it also checks that the ids run 1, 2.
        EXPECT_EQ(valor("SELECT CodCentroOriginal FROM Centro WHERE IdCentro=?", {centros}).toInt(), 0)
            << "a typed centre is not bound yet";
        EXPECT_EQ(d->ui()->cboCentro->currentText(), c.guardado);
        EXPECT_EQ(d->ui()->cboCentro->currentData().toInt(), centros);
        EXPECT_TRUE(d->ui()->cmdCentro_0->isEnabled());
        // Storing a centre also leaves the BdImport folder in place, ready for a later import.
        EXPECT_TRUE(QDir(ruta("BdImport")).exists());
    }
    // No case raises a message box: a blank or cancelled answer is dropped silently, and the long
    // name is cut without warning.
    EXPECT_TRUE(script.messages.empty());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(frmCentroTest, TheFirstImportBindsTheNewCentreCreatesTheTeacherRegistersAndIndexes)
{
    auto d = abrir();
    // The typed name is meant to be replaced: the publication's own centre name wins when the
    // centre is bound.
    script.answerInput(QString("IES d'Aragón"));
    QTest::mouseClick(d->ui()->cmdNuevo, Qt::LeftButton);
    // The change renames the centre inside the publication, so the stored name can only have come
    // from the file and not from what was typed.
    importar(*d, archivo("PUB1.mdb", fixtures::Teacher::Tutora,
                         {"UPDATE CursoEscolar SET NombreCentro='IES L''Ebre'"}));

    // Exactly one file dialog opens, with title 2900, filter 2901 and no file name filled in.
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_EQ(script.files[0].title, Texto(2900));
    EXPECT_EQ(script.files[0].filter, Texto(2901));
    EXPECT_EQ(script.files[0].fileName, "");
    // The import of a new centre shows 2907 first and then 4915, which every import that goes on
    // ends with.
    EXPECT_EQ(mensajes(), textos({2907, 4915}));
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Information));
    EXPECT_EQ(script.messages[0].title, Texto(100));
    EXPECT_FALSE(d->isVisible()) << "an import that went on closes the dialog";

    plat::db::Recordset c = programa().execute("SELECT * FROM Centro");
    ASSERT_EQ(c.recordCount(), 1);
    // Binding gives the typed centre (code 0) the publication's centre code, its name and its
    // school year, all in the same row.
    EXPECT_EQ(c.value("CodCentroOriginal").toInt(), centro);
    EXPECT_EQ(c.value("NombreCentro").toString(), "IES L'Ebre");
    EXPECT_EQ(c.value("CursoEscolar").toString(), "2026/2027");
    EXPECT_EQ(d->ui()->cboCentro->currentText(), "IES L'Ebre");
    EXPECT_EQ(d->ui()->cboCentro->count(), 1);

    plat::db::Recordset u = programa().execute("SELECT * FROM Usuario");
    ASSERT_EQ(u.recordCount(), 1);
    // Usuario is checked by position: id 1, the teacher's id, centre 1, the login and the
    // password. The password reads back as typed because archivo leaves it unenciphered.
    const QVariantList usuario{1, usuarioTutora, 1, "tutora", "clave1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(u.value(i).toString(), usuario[i].toString());

    plat::db::Recordset p = programa().execute("SELECT * FROM Publicacion_Usuario");
    ASSERT_EQ(p.recordCount(), 1);
    // Publicacion_Usuario by position: id, user, centre, publication, today's date as yyyy/MM/dd,
    // Exportada 0, the path of the copy, and the evaluation's name.
    const QVariantList registro{1, 1, 1, publicacionTutora, QDate::currentDate().toString("yyyy/MM/dd"), 0,
                                importada("PUB1.mdb"), "1ª Evaluación"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p.value(i).toString(), registro[i].toString()) << p.fieldName(i).toStdString();
    EXPECT_TRUE(QFile::exists(importada("PUB1.mdb")));
    // The fixture publication yields seven index rows, all tied to registration 1.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=1"), 7);
}

TEST_F(frmCentroTest, TheChosenCentreIsReconciledWithThePublicationsCentre)
{
    // Four ways the chosen centre can meet the publication's. The same binding goes on with no
    // extra message. A renamed centre gets the publication's name back after 2908. A centre bound
    // to code 777 is refused with 2903 alone. A new centre, while centre 3 already holds the
    // publication's code, is dropped after 2906 and the import goes to 3.
    struct Caso {
        const char* nombre;
        QString elegido;
        std::function<void(frmCentroTest&)> centros;
        std::vector<int> mensajes;
        int registradoEn;   // 0: nothing is registered
        QStringList lista;  // the dialog's centres afterwards
    } casos[] = {
        {"bound to the centre, same name", "IES Río Ebro", [](frmCentroTest& t) { t.agregarCentro(3, "IES Río Ebro", centro); },
         {4915}, 3, {"IES Río Ebro"}},
        {"bound to the centre, renamed since", "IES Ebro", [](frmCentroTest& t) { t.agregarCentro(3, "IES Ebro", centro); },
         {2908, 4915}, 3, {"IES Río Ebro"}},
        {"bound to another centre", "CEIP Otro",
         [](frmCentroTest& t) { t.agregarCentro(3, "CEIP Otro", 777); }, {2903}, 0, {"CEIP Otro"}},
        {"new, while another centre is bound to the publication's", "Nuevo",
         [](frmCentroTest& t) {
             t.agregarCentro(3, "IES Río Ebro", centro);
             t.agregarCentro(4, "Nuevo", 0);
         },
         {2906, 4915}, 3, {"IES Río Ebro"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from empty tables and no BdImport, so the ids, copies and messages of
        // one case cannot leak into the next.
        programa().execute("DELETE FROM Centro");
        programa().execute("DELETE FROM Usuario");
        programa().execute("DELETE FROM Publicacion_Usuario");
        QDir(ruta("BdImport")).removeRecursively();
        script.messages.clear();
        c.centros(*this);

        auto d = abrir();
        // Chooses the case's centre by its name before Aceptar; the first case's name is already
        // the first item.
        elegir(*d, c.elegido);
        importar(*d, archivo("PUB1.mdb"));

        QStringList esperados;
        for (int id : c.mensajes)
            esperados << Texto(id);
        EXPECT_EQ(mensajes(), esperados);
        // The dialog closes in every case, including the refused one.
        EXPECT_FALSE(d->isVisible());
        QStringList lista;
        for (int i = 0; i < d->ui()->cboCentro->count(); ++i)
            lista << d->ui()->cboCentro->itemText(i);
        // The combo afterwards shows the centre that holds the publication's code, under the
        // publication's name; the dropped "Nuevo" is gone from both the list and the table.
        EXPECT_EQ(lista, c.lista);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Centro"), c.lista.size());
        if (c.registradoEn == 0) {
            EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Information));
            EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 0);
            EXPECT_EQ(contar("SELECT COUNT(*) FROM Usuario"), 0);
            // The refusal leaves centre 777's code as it was, registers no one and puts no copy in
            // BdImport.
            EXPECT_EQ(valor("SELECT CodCentroOriginal FROM Centro").toInt(), 777) << "the centre is not touched";
            EXPECT_FALSE(QFile::exists(importada("PUB1.mdb")));
            continue;
        }
        // The teacher and the registration both land in the centre that holds the publication's
        // code, 3 in every registering case.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE CodCentro=?", {c.registradoEn}), 1);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Usuario WHERE CodCentro=?", {c.registradoEn}), 1);
        EXPECT_EQ(valor("SELECT NombreCentro FROM Centro WHERE IdCentro=?", {c.registradoEn}).toString(),
                  "IES Río Ebro");
        // The combo ends on that centre, so a second import would go to it without choosing again.
        EXPECT_EQ(d->ui()->cboCentro->currentData().toInt(), c.registradoEn);
    }
}

TEST_F(frmCentroTest, AFileNameAlreadyRegisteredIsRefusedAndItsFileKept)
{
    // The centre is added already bound, so neither import stops to bind or rename it.
    agregarCentro(1, "IES Río Ebro", centro);
    // The first import is another teacher's, under the same file name.
    {
        auto d = abrir();
        // Another teacher's publication is imported first under the same file name. The dialog is
        // destroyed when its scope ends.
        importar(*d, archivo("PUB1.mdb", fixtures::Teacher::Profesor));
    }
    ASSERT_EQ(mensajes(), textos({4915}));
    QFile registrado(importada("PUB1.mdb"));
    ASSERT_TRUE(registrado.open(QIODevice::ReadOnly));
    // Keeps the registered copy's bytes to show that the refused import does not overwrite it.
    const QByteArray antes = registrado.readAll();
    registrado.close();

    script.messages.clear();
    auto d = abrir();
    importar(*d, archivo("PUB1.mdb", fixtures::Teacher::Tutora));
    // The second file with the same name is refused with 2902 and a Critical icon, and nothing is
    // added.
    EXPECT_EQ(mensajes(), textos({2902}));
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open for another file";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Usuario"), 1);
    // Still seven index rows: the refused import indexes nothing.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux"), 7);
    ASSERT_TRUE(registrado.open(QIODevice::ReadOnly));
    EXPECT_EQ(registrado.readAll(), antes) << "the registered publication's file is never replaced";

    // Names differ when their letters do: pub1.mdb is another file.
    script.messages.clear();
    // The same open dialog takes another file. File names are compared letter by letter, so the
    // lower-case name is new and imports with 4915 alone.
    importar(*d, archivo("pub1.mdb", fixtures::Teacher::Tutora));
    EXPECT_EQ(mensajes(), textos({4915}));
}

TEST_F(frmCentroTest, TheSameTeacherKeepsOneUserRow)
{
    agregarCentro(1, "IES Río Ebro", centro);
    struct Caso {
        const char* nombre;
        QString usuarioPrevio;   // the teacher's row before the import, by login
    } casos[] = {
        {"a second publication of the same teacher", "tutora"},
        {"a login stored in other letters", "TUTORA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        programa().execute("DELETE FROM Usuario");
        programa().execute("DELETE FROM Publicacion_Usuario");
        // Row 5 is the same teacher by id, with the login in the case's letters and the password
        // 'vieja'. The import must reuse this row rather than add one.
        programa().execute("INSERT INTO Usuario VALUES(5, ?, 1, ?, 'vieja')", {usuarioTutora, c.usuarioPrevio});
        // An earlier registration of publication 9100 for user 5, so the new import is that
        // teacher's second one.
        programa().execute("INSERT INTO Publicacion_Usuario VALUES(1, 5, 1, 9100, '2026/10/01', 0, ?, '1ª')",
                           {importada("ANTERIOR.mdb")});
        QDir(ruta("BdImport")).removeRecursively();

        auto d = abrir();
        importar(*d, archivo("PUB2.mdb", fixtures::Teacher::Tutora,
                             {"UPDATE Usuario SET Contrasena='nueva'"}));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Usuario"), 1) << "no second row for the same teacher";
        plat::db::Recordset u = programa().execute("SELECT Nombre, Contrasena FROM Usuario WHERE IdUsuario=5");
        EXPECT_EQ(u.value(0).toString(), "tutora") << "the login as published";
        EXPECT_EQ(u.value(1).toString(), "nueva") << "the password as published";
        // Both registrations point at user 5: the new one reused the row instead of adding a user.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario WHERE CodUsuario=5"), 2);
    }
}

TEST_F(frmCentroTest, ANewCopyOfTheSamePublicationReplacesItsRegistrationAfterAskingForUnexportedGrades)
{
    agregarCentro(1, "IES Río Ebro", centro);
    struct Caso {
        const char* nombre;
        bool exportada;   // the earlier copy was handed back
        int respuesta;    // to the question, when it is asked
        bool pregunta;
        bool reemplaza;
    } casos[] = {
        {"earlier copy exported: no question", true, plat::sys::ResNo, false, true},
        {"not exported, the teacher goes on", false, plat::sys::ResYes, true, true},
        {"not exported, the teacher keeps it", false, plat::sys::ResNo, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        programa().execute("DELETE FROM Publicacion_Usuario");
        programa().execute("DELETE FROM Usuario");
        // Aux exists only after an import has run, so it is emptied only when present.
        if (programa().tableNames().contains("Aux", Qt::CaseInsensitive))
            programa().execute("DELETE FROM Aux");
        QDir(ruta("BdImport")).removeRecursively();
        auto d = abrir();
        importar(*d, archivo("PUB1.mdb"));
        // Marks the first copy as exported or not; -1 is written for exported and 0 for not.
        programa().execute("UPDATE Publicacion_Usuario SET Exportada=?", {c.exportada ? -1 : 0});
        script.messages.clear();
        // Drops any unused queued answer, so only this case's answer meets the question.
        script.messageAnswers.clear();

        // Assigning a new dialog destroys the one from the first import.
        d = abrir();
        script.answerMessage(c.respuesta);
        // PUB1bis.mdb holds the same publication as PUB1.mdb under another file name, so it counts
        // as a new copy of it.
        importar(*d, archivo("PUB1bis.mdb"));

        QStringList esperados;
        // The question, 4926, is asked only for an unexported copy and names the earlier file.
        if (c.pregunta)
            esperados << Texto(4926).arg("PUB1.mdb");
        if (c.reemplaza)
            esperados << Texto(4915);
        EXPECT_EQ(mensajes(), esperados);
        if (c.pregunta) {
            // A Yes/No question with the second button as default, so accepting the default keeps
            // the earlier copy.
            EXPECT_EQ(script.messages[0].style, plat::sys::YesNo | plat::sys::Question | plat::sys::DefaultButton2);
        }
        plat::db::Recordset p = programa().execute("SELECT IDPublicacion_Usuario, BD FROM Publicacion_Usuario");
        ASSERT_EQ(p.recordCount(), 1);
        // Only one registration remains either way. Its BD column points at the new copy when the
        // teacher goes on, and at the old copy when the teacher keeps it.
        EXPECT_EQ(p.value(1).toString(), importada(c.reemplaza ? "PUB1bis.mdb" : "PUB1.mdb"));
        const int registrada = p.value(0).toInt();
        // Aux holds only the rows of the registration that remains, so a replaced registration
        // leaves no index rows behind.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux"), 7) << "only the registered copy is indexed";
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=?", {registrada}), 7);
        // Replacing a registration keeps the earlier copy's file. A kept copy means the new file
        // is not written at all.
        EXPECT_TRUE(QFile::exists(importada("PUB1.mdb"))) << "the earlier file stays either way";
        EXPECT_EQ(QFile::exists(importada("PUB1bis.mdb")), c.reemplaza);
        EXPECT_EQ(d->isVisible(), !c.reemplaza) << "a kept copy leaves the dialog open for another file";
    }

    // Another central publication of the same centre stays registered.
    auto d = abrir();
    // A different codPublicacion makes this another publication of the same centre. After the loop
    // PUB1.mdb is still registered, so the total becomes 2.
    importar(*d, archivo("PUB3.mdb", fixtures::Teacher::Tutora, {"UPDATE Personal SET codPublicacion=9003"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 2);
}

TEST_F(frmCentroTest, ABadTransportFileGivesItsMessageAndChangesNothing)
{
    agregarCentro(1, "IES Río Ebro", centro);
    struct Caso {
        const char* nombre;
        fixtures::Damage dano;
        // Truncated or uncompressed files are caught while reading the transport file (900).
        // Damage found only once the file is opened as a database gives the error box (500).
        int mensaje;   // 900, or 500 for the error box
    } casos[] = {
        {"truncated", fixtures::Damage::Truncated, 900},
        {"not compressed", fixtures::Damage::NotCompressed, 900},
        {"compressed, but not a database", fixtures::Damage::NotADatabase, 500},
        {"a database without a publication's tables", fixtures::Damage::NoTables, 500},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        auto d = abrir();
        // Builds a damaged file of the given kind in Importar and imports it through the same
        // dialog path.
        importar(*d, fixtures::createDamagedPublicationFile(ruta("Importar"), "MALA.mdb", c.dano));
        ASSERT_EQ(script.messages.size(), 1u);
        // startsWith is used because the error box can carry the error's own text after the
        // message.
        EXPECT_TRUE(script.messages[0].text.startsWith(Texto(c.mensaje))) << script.messages[0].text.toStdString();
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        // The dialog closes after these errors instead of staying open for another file.
        EXPECT_FALSE(d->isVisible());
        // The centre was added already bound, and its code is unchanged: nothing of the bad file
        // was applied.
        EXPECT_EQ(valor("SELECT CodCentroOriginal FROM Centro").toInt(), centro);
        nadaImportado("MALA.mdb");
    }
}

// A publication is data: one that holds anything that could run SQL of its
// own, or whose tables written by position have their columns in another
// order, is refused with its own message before any other query runs on it.
// The program database and the import folder stay as they were, and the
// program goes on importing.
TEST_F(frmCentroTest, APublicationThatHoldsMoreThanDataIsRefused)
{
    agregarCentro(1, "IES Río Ebro", centro);
    // Expected message: 4940 with the file name and the kind of object, 4941 to 4945 per case,
    // with the object's name filled in.
    const auto objeto = [](int clase, const QString& nombre) { return Texto(4940).arg("PUB1.mdb", Texto(clase).arg(nombre)); };
    // The column case swaps Promocion and Marca through the name Antes, leaving the same columns
    // in another order. The last case drops CodNotaR from Evaluacion. Both are refused with 4946
    // and the table's name.
    const struct {
        const char* nombre;
        QStringList cambios;
        QString mensaje;
    } casos[] = {
        {"a trigger on a grade table",
         {"CREATE TRIGGER notas AFTER UPDATE ON Evaluacion BEGIN UPDATE Evaluacion SET CodNota=0; END"},
         objeto(4941, "notas")},
        {"a trigger on the mark's table",
         {"CREATE TRIGGER marca AFTER UPDATE OF Exportar ON Centro_Usuario BEGIN DELETE FROM Evaluacion; END"},
         objeto(4941, "marca")},
        {"a view that never ends",
         {"DROP TABLE NumEvaluacion",
          "CREATE VIEW NumEvaluacion AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) "
          "SELECT x AS IDNumEvaluacion, 'Eterna' AS Descripcion, x AS Orden, 0 AS Final, 0 AS Extraordinaria FROM n"},
         objeto(4942, "NumEvaluacion")},
        {"a virtual table", {"CREATE VIRTUAL TABLE Buscador USING fts5(Nombre)"}, objeto(4943, "Buscador")},
        {"an index on an expression", {"CREATE INDEX PorNombre ON Alumno (lower(Nombre))"}, objeto(4944, "PorNombre")},
        {"a partial index", {"CREATE INDEX Aprobados ON Evaluacion (CodNota) WHERE CodNota > 0"},
         objeto(4945, "Aprobados")},
        {"a table written by position with another column order",
         {"ALTER TABLE Alumno_NumEvaluacion RENAME COLUMN Promocion TO Antes",
          "ALTER TABLE Alumno_NumEvaluacion RENAME COLUMN Marca TO Promocion",
          "ALTER TABLE Alumno_NumEvaluacion RENAME COLUMN Antes TO Marca"},
         Texto(4946).arg("PUB1.mdb", "Alumno_NumEvaluacion")},
        {"a table written by position with a column less", {"ALTER TABLE Evaluacion DROP COLUMN CodNotaR"},
         Texto(4946).arg("PUB1.mdb", "Evaluacion")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        const QString elegido = archivo("PUB1.mdb", fixtures::Teacher::Tutora, c.cambios);
        // The program database's bytes before the import, to show that the refused publication
        // left it as it was.
        const QByteArray antes = bytes(ruta("Brumel.mdb"));
        bool borrada = false;
        // Runs while the message box is shown and records whether BdImport was already empty then,
        // so the order of cleanup before the message is tested.
        script.onMessage = [&](const plat::sys::MessageRecord&) { borrada = QDir(ruta("BdImport")).isEmpty(); };
        auto d = abrir();
        importar(*d, elegido);
        // Cleared so that later message boxes in the loop do not overwrite the flag.
        script.onMessage = {};
        EXPECT_TRUE(borrada) << "the copy is gone before the message shows";
        // One message only: the refusal comes before any other query on the publication that could
        // fail and add its own.
        ASSERT_EQ(script.messages.size(), 1u) << mensajes().join('|').toStdString();
        EXPECT_EQ(script.messages[0].text, c.mensaje);
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        EXPECT_EQ(script.messages[0].title, Texto(100));
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(bytes(ruta("Brumel.mdb")), antes) << "the program database is untouched";
        EXPECT_TRUE(QDir(ruta("BdImport")).isEmpty()) << "the inflated copy is gone";
    }

    // Tables with their own rules, plain indexes of the publication's own
    // and the program's own lookup indexes, as a copy taken from an import
    // folder carries them, are data; and the program goes on importing.
    script.messages.clear();
    auto d = abrir();
    // Objects that must pass: a plain index on columns, a table with DEFAULT, CHECK and a
    // generated column, and the program's own lookup indexes.
    QStringList cambios = {"CREATE INDEX PorApellido ON Alumno (Apellido_1, Nombre)",
                           "CREATE TABLE Reglas (Id INTEGER PRIMARY KEY, Nota INTEGER DEFAULT 0 CHECK (Nota >= 0), "
                           "Doble INTEGER GENERATED ALWAYS AS (Nota * 2))"};
    cambios << brumel::SentenciasIndicesConsulta();
    importar(*d, archivo("PUB1.mdb", fixtures::Teacher::Tutora, cambios));
    EXPECT_EQ(mensajes(), textos({4915}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 1);
    EXPECT_TRUE(QFile::exists(importada("PUB1.mdb")));
}

TEST_F(frmCentroTest, AFailureWhileRegisteringUndoesTheWholeImport)
{
    agregarCentro(1, "Mi instituto", 0);
    // A TEMP trigger lives only on this connection and aborts every insert into
    // Publicacion_Usuario. Any centre binding or user row written earlier in the same import must
    // therefore be undone for the checks below to hold.
    programa().execute("CREATE TEMP TRIGGER bloquear BEFORE INSERT ON Publicacion_Usuario "
                       "BEGIN SELECT RAISE(ABORT, 'registro bloqueado'); END");
    auto d = abrir();
    importar(*d, archivo("PUB1.mdb"));
    ASSERT_EQ(script.messages.size(), 1u);
    // The error box is Texto(500), a space, and then the database's error text, which carries the
    // trigger's message.
    EXPECT_TRUE(script.messages[0].text.startsWith(Texto(500) + " "));
    EXPECT_TRUE(script.messages[0].text.contains("registro bloqueado"));
    EXPECT_FALSE(d->isVisible());
    plat::db::Recordset c = programa().execute("SELECT NombreCentro, CodCentroOriginal FROM Centro");
    // The centre keeps its typed name and code 0: the binding went back with the failed
    // registration.
    EXPECT_EQ(c.value(0).toString(), "Mi instituto") << "the centre is not bound";
    EXPECT_EQ(c.value(1).toInt(), 0);
    nadaImportado("PUB1.mdb");
}

// The copy is in place when the sync of BdImport fails: the import that
// says it failed takes its copy back, so BdImport is as it was, nothing is
// registered, and the next import works.
TEST_F(frmCentroTest, AFolderSyncThatFailsOnceTheCopyIsInPlaceLeavesNothing)
{
    agregarCentro(1, "Mi instituto", 0);
    // BdImport exists beforehand, so the check below compares its contents with an empty folder
    // rather than a missing one.
    QDir().mkpath(ruta("BdImport"));
    const QString publicacion = archivo("PUB1.mdb");
    {
        // Fails with EIO only at the folder sync for PUB1.mdb's destination; every other step gets
        // 0 and goes on. The guard ends with its scope, so the retry below runs without the fault.
        plat::sys::FileFaultGuard fallo([&](plat::sys::FileStep paso, const QString& destino) {
            return paso == plat::sys::FileStep::SyncFolder && destino == importada("PUB1.mdb") ? EIO : 0;
        });
        auto d = abrir();
        importar(*d, publicacion);
    }
    ASSERT_EQ(script.messages.size(), 1u);
    // The text is asserted in full, with the file's path, as the file error reports it.
    EXPECT_EQ(script.messages[0].text, Texto(500) + " 53: No se puede escribir '" + importada("PUB1.mdb")
                                           + "': error de lectura o escritura en el disco.");
    // Hidden entries are listed too, so not even a dot file left by the failed copy could pass.
    EXPECT_EQ(QDir(ruta("BdImport")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    nadaImportado("PUB1.mdb");

    script.messages.clear();
    auto d = abrir();
    // The same source file imports normally, so the failed attempt left nothing that blocks it.
    importar(*d, publicacion);
    EXPECT_EQ(mensajes().last(), Texto(4915));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 1);
}

// A commit of the import that SQLite reports failed is looked for in its
// file. Found there (only the sync of the folder after it failed), the
// publication is imported: its copy stays with its registration, and a
// warning names the file the disk did not confirm, once; importing the file
// again is refused as for a publication loaded. Not found (the sync of the
// database itself failed), nothing is left, as after any failure, and the
// next import goes on.
TEST_F(frmCentroTest, AnImportWhoseCommitTheDiskDidNotConfirmKeepsItsCopyAndItsRegistration)
{
    using Fallo = pruebas::DiscoQueFalla::Fallo;
    // The failing disk is in place before the program database is reopened, so that connection
    // goes through it.
    pruebas::DiscoQueFalla disco;
    programa().close();
    programa().open();   // through the disk that fails
    agregarCentro(1, "IES Río Ebro", centro);
    const QString publicacion = archivo("PUB1.mdb");
    const QString brumel = ruta("Brumel.mdb");
    const QString copia = importada("PUB1.mdb");
    // The register as a new start of the program reads it.
    const auto registradas = [&] {
        Connection leida(programa().connectionString());
        leida.open();
        return leida.execute("SELECT BD FROM Publicacion_Usuario").recordCount();
    };
    const struct {
        const char* nombre;
        QString baseDatos;   // whose commit fails
        Fallo fallo;
        bool importada;
    } casos[] = {
        {"the registration, past its commit point", brumel, Fallo::CarpetaTrasElCommit, true},
        {"the registration, before it", brumel, Fallo::ArchivoAntesDelCommit, false},
        {"the copy's lookup indexes, past their commit point", copia, Fallo::CarpetaTrasElCommit, true},
        {"the copy's lookup indexes, before it", copia, Fallo::ArchivoAntesDelCommit, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        programa().execute("DELETE FROM Publicacion_Usuario");
        programa().execute("DELETE FROM Usuario");
        // Aux is dropped so each case has to create the copy's lookup index again.
        programa().execute("DROP TABLE IF EXISTS Aux");
        QFile::remove(copia);
        script.messages.clear();
        // Faults fired so far, taken before the import so the check below can require exactly one
        // fault per case.
        const int disparados = disco.Disparados();
        {
            auto d = abrir();
            // Armed after the dialog has loaded, so the fault hits the import's commit and not
            // opening the dialog.
            disco.Armar(c.fallo, c.baseDatos);
            importar(*d, publicacion);
        }
        EXPECT_EQ(disco.Disparados() - disparados, 1);
        if (c.importada) {
            // When the commit is found in the file, the unconfirmed warning with an Exclamation
            // icon comes first, once, followed by 4915.
            EXPECT_EQ(mensajes(), QStringList{plat::sys::unconfirmedError(c.baseDatos, EIO).message} + textos({4915}));
            EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Exclamation));
            EXPECT_EQ(registradas(), 1);
            EXPECT_TRUE(QFileInfo(copia).isFile());
            EXPECT_EQ(contar("SELECT COUNT(*) FROM Aux WHERE codPublicacionUsuario=1"), 7);
        } else {
            // When the commit is not found, only the error box is shown, with the database file's
            // path, and nothing of the import remains.
            EXPECT_EQ(mensajes(), QStringList{Texto(500) + " 1034: No se ha podido leer o escribir en el disco la base "
                                                           "de datos '" + c.baseDatos + "'."});
            EXPECT_EQ(registradas(), 0);
            nadaImportado("PUB1.mdb");
        }

        // Importing the same file again is refused with 2902 if the first import counted, and goes
        // on with 4915 if it did not. Either way one registration and one copy follow.
        script.messages.clear();
        auto d = abrir();
        importar(*d, publicacion);
        EXPECT_EQ(mensajes(), textos({c.importada ? 2902 : 4915}));
        EXPECT_EQ(registradas(), 1);
        EXPECT_TRUE(QFileInfo(copia).isFile());
    }
}

// A new centre whose commit SQLite reports failed: found in Brumel.mdb, it
// is listed and chosen as stored, and a warning names the file once; not
// found, the error closes the dialog, as any error of the command does.
TEST_F(frmCentroTest, ANewCentreTheDiskDidNotConfirmIsListedAsStored)
{
    using Fallo = pruebas::DiscoQueFalla::Fallo;
    pruebas::DiscoQueFalla disco;
    programa().close();
    programa().open();   // through the disk that fails
    const QString brumel = ruta("Brumel.mdb");
    // The same new centre, once with its commit found in Brumel.mdb and once not.
    for (const bool enElArchivo : {true, false}) {
        SCOPED_TRACE(enElArchivo ? "past the commit point" : "before it");
        programa().execute("DELETE FROM Centro");
        script.messages.clear();
        auto d = abrir();
        script.answerInput(QString("IES Nuevo"));
        // Armed just before the click, so only the commit of the new centre meets the fault.
        disco.Armar(enElArchivo ? Fallo::CarpetaTrasElCommit : Fallo::ArchivoAntesDelCommit, brumel);
        QTest::mouseClick(d->ui()->cmdNuevo, Qt::LeftButton);

        Connection leida(programa().connectionString());
        leida.open();
        // Read through a fresh connection, so the count reflects what the file holds.
        EXPECT_EQ(leida.execute("SELECT NombreCentro FROM Centro").recordCount(), enElArchivo ? 1 : 0);
        ASSERT_EQ(script.messages.size(), 1u);
        if (enElArchivo) {
            EXPECT_EQ(script.messages[0].text, plat::sys::unconfirmedError(brumel, EIO).message);
            EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Exclamation));
            // A centre found in the file is listed and chosen, and Aceptar is enabled, so the
            // import can go on from here.
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->ui()->cboCentro->currentText(), "IES Nuevo");
            EXPECT_TRUE(d->ui()->cmdCentro_0->isEnabled());
        } else {
            EXPECT_EQ(script.messages[0].text,
                      Texto(500) + " 1034: No se ha podido leer o escribir en el disco la base de datos '" + brumel + "'.");
            // A centre not found is an error of the command, and like any such error it closes the
            // dialog.
            EXPECT_FALSE(d->isVisible());
        }
    }
}

TEST_F(frmCentroTest, ACancelledFileDialogKeepsTheDialogOpen)
{
    agregarCentro(1, "IES Río Ebro", centro);
    auto d = abrir();
    // Two ways of giving no file: an empty path first, then no answer at all. After both, two file
    // dialogs were shown, there was no message and nothing was registered.
    importar(*d, QString());
    script.answerFile(std::nullopt);
    QTest::mouseClick(d->ui()->cmdCentro_0, Qt::LeftButton);
    EXPECT_EQ(script.files.size(), 2u);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 0);
}

TEST_F(frmCentroTest, TheMainMenuImportsWithoutALogin)
{
    // Creates the default publication file in Importar, the path the handler below imports.
    fixtures::createPublicationFile(ruta("Importar"));
    // Closed because the main window opens the program database itself when it loads.
    programa().close();   // the main window opens it at its start
    brumel::frmPrincipal principal;
    ASSERT_TRUE(principal.Cargar());
    bool mostrado = false;
    // The guard receives each widget shown modally. Here it drives the import dialog from start to
    // end and returns 0 as the modal result.
    plat::sys::ModalHandlerGuard guardia([&](QWidget* w) {
        auto* dialogo = qobject_cast<frmCentro*>(w);
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return 0;
        mostrado = true;
        script.answerInput(QString("Mi instituto"));
        QTest::mouseClick(dialogo->ui()->cmdNuevo, Qt::LeftButton);
        importar(*dialogo, ruta("Importar/PUB1.mdb"));
        EXPECT_FALSE(dialogo->isVisible());
        return 0;
    });
    // The menu action opens the import dialog with no login done beforehand.
    principal.ui()->mnuArchivoImportar->trigger();
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(mensajes(), textos({2907, 4915}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 1);
    // The main window's state afterwards is text 1905.
    EXPECT_EQ(principal.Estado(), Texto(1905));
}

// A publication file whose content inflates past any publication's size, or
// would leave the disk all but full, is refused while it inflates, with its
// message: the program database and BdImport are as they were, and the next
// import works. The bounds are lowered here to what the fixtures can reach.
TEST_F(frmCentroTest, AFileThatInflatesPastItsBoundsIsRefusedAndChangesNothing)
{
    agregarCentro(1, "IES Río Ebro", centro);
    QDir().mkpath(ruta("BdImport"));
    // A sound publication followed by zeros, as a hostile file would carry gigabytes of them.
    const QString conCeros = [&] {
        // The temporary folder and its uncompressed file are removed when the lambda returns,
        // after the compressed copy is written.
        QTemporaryDir trabajo;
        const QString bd = trabajo.filePath("GRANDE.mdb");
        fixtures::createPublication(bd);
        QFile f(bd);
        EXPECT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(3 * 1000 * 1000, '\0'));
        f.close();
        QDir().mkpath(ruta("Importar"));
        EXPECT_TRUE(plat::compression::compressFile(bd, ruta("Importar/GRANDE.mdb")).ok());
        return ruta("Importar/GRANDE.mdb");
    }();
    // Free space is measured once, before the loop, and the second case asks for 1 GiB more than
    // that.
    const qint64 libre = QStorageInfo(ruta("BdImport")).bytesAvailable();
    // In the first case the 2,000,000-byte limit falls short of the file's inflated size, so the
    // message names "2 MB". In the second the size limit is 1 GiB, which the file stays under, but
    // the required free space exceeds what the disk has.
    const struct {
        const char* nombre;
        plat::compression::InflateBounds limites;
        QString mensaje;
    } casos[] = {
        {"past the largest size", {2 * 1000 * 1000, 0}, Texto(4930).arg(conCeros, "2 MB")},
        {"the disk would keep too little", {qint64(1) << 30, libre + (qint64(1) << 30)},
         Texto(4931).arg(conCeros, plat::compression::sizeText(libre + (qint64(1) << 30)))},
    };
    const auto contenido = [](const QString& archivo) {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray programaAntes = contenido(ruta("Brumel.mdb"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        script.messages.clear();
        {
            // The lowered bounds apply only inside this scope; the import after the loop runs with
            // the program's own.
            plat::compression::InflateBoundsGuard limites(c.limites);
            auto d = abrir();
            importar(*d, conCeros);
        }
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, c.mensaje);
        EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
        EXPECT_EQ(contenido(ruta("Brumel.mdb")), programaAntes);
        // BdImport is empty again: the partly inflated copy does not stay behind.
        EXPECT_EQ(QDir(ruta("BdImport")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        nadaImportado("GRANDE.mdb");
    }

    script.messages.clear();
    auto d = abrir();
    // A sound publication still imports after both refusals, so no state from the refused files
    // blocks the next import.
    importar(*d, archivo("PUB1.mdb"));
    EXPECT_EQ(mensajes(), textos({4915}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Publicacion_Usuario"), 1);
}
