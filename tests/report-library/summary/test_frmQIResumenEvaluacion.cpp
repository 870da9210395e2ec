// The summary wizard's window on registered publications: the teaching
// types, the cascade of lists, the publication each evaluation connects,
// what is read from it, the repair of old publications and the teachers.

#include "PruebaResumen.h"

#include "DiscoQueFalla.h"

#include "ReparacionPublicacion.h"
#include "frmInforme.h"
#include "frmQIResumenEvaluacion.h"
#include "ui_frmInforme.h"
#include "ui_frmQIResumenEvaluacion.h"

#include "fixtures/Folders.h"
#include "fixtures/Ids.h"
#include "fixtures/SqlScript.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "system/Modal.h"
#include "system/files/SystemError.h"

#include <cerrno>

namespace {

namespace ids = fixtures::ids;
using informes::frmQIResumenEvaluacion;
using namespace pruebas;

// Infant education (type 1, shown first) and primary education (type 2,
// shown last) beside ESO, each with a course and a section in the first
// evaluation.
void InfantilYPrimaria(plat::db::Connection& db)
{
    fixtures::insertRow(db, "TipoEnsenanza", {1, "Educación Infantil", 0});
    fixtures::insertRow(db, "TipoEnsenanza", {2, "Educación Primaria", 9});
    fixtures::insertRow(db, "Curso", {11, "3 años", 1, 1, 0, 0});
    fixtures::insertRow(db, "Curso", {12, "1º Primaria", 2, 1, 0, 0});
    fixtures::insertRow(db, "Seccion", {11, "3 años A", 11, 0, 1, 0, 0, ""});
    fixtures::insertRow(db, "Seccion", {12, "1º Primaria A", 12, 0, 1, 0, 0, ""});
    for (int s : {11, 12})
        fixtures::insertRow(db, "Seccion_NumEvaluacion", {s, ids::evaluacion1, "2026/12/18"});
}

// Only the given evaluations of the demo sections stay in the publication.
Enmienda SoloEvaluaciones(QList<int> evaluaciones)
{
    return [evaluaciones](plat::db::Connection& db) {
        QStringList lista;
        for (int e : evaluaciones)
            lista << QString::number(e);
        db.execute(QStringLiteral("DELETE FROM Seccion_NumEvaluacion WHERE CodNumEvaluacion NOT IN (%1)")
                       .arg(lista.join(',')));
    };
}

void SinObjetivos(plat::db::Connection& db) { db.execute("UPDATE SistemaCalificacion SET Objetivos=0"); }

class frmQIResumenEvaluacionTest : public PruebaResumen {
protected:
    // Every registration belongs to the session's user.
    void unUsuario() { conBrumel.execute("UPDATE Publicacion_Usuario SET CodUsuario=?", {sesion.IDUsuarioBrumel}); }

    std::unique_ptr<frmQIResumenEvaluacion> abrir()
    {
        auto w = std::make_unique<frmQIResumenEvaluacion>();
        w->Cargar();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // The teacher picks an entry of a list by typing its text.
    static void elegir(QComboBox* combo, const QString& texto)
    {
        const int destino = combo->findText(texto);
        ASSERT_GE(destino, 0) << texto.toStdString();
        combo->setFocus();
        for (const QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        ASSERT_EQ(combo->currentIndex(), destino) << texto.toStdString();
        QTest::qWait(QApplication::keyboardInputInterval() + 50);   // the next typing is a new search
    }

    static QStringList textos(const QComboBox* combo)
    {
        QStringList t;
        for (int i = 0; i < combo->count(); ++i)
            t << combo->itemText(i);
        return t;
    }
    static QList<int> datos(const QComboBox* combo)
    {
        QList<int> d;
        for (int i = 0; i < combo->count(); ++i)
            d << combo->itemData(i).toInt();
        return d;
    }
    static bool botonesInforme(const frmQIResumenEvaluacion& w)
    {
        EXPECT_EQ(w.ui()->cmdResumen_2->isEnabled(), w.ui()->cmdResumen_3->isEnabled());
        return w.ui()->cmdResumen_2->isEnabled();
    }

    // A temporary table lives as long as the connection that made it: it
    // tells whether conPublicacion was opened again.
    void marcar() { conPublicacion().execute("CREATE TEMP TABLE Marca (x INTEGER)"); }
    bool marcada()
    {
        return conPublicacion().execute("SELECT name FROM temp.sqlite_schema WHERE name='Marca'").recordCount() == 1;
    }
};

TEST_F(frmQIResumenEvaluacionTest, TheTeachingTypesSplitIntoInfantAndPrimaryAndTheRest)
{
    registrar("PUB1.mdb", InfantilYPrimaria);
    const auto w = abrir();
    EXPECT_EQ(textos(w->ui()->cboResumen_0),
              (QStringList{"Educación Infantil", "Educación Secundaria Obligatoria", "Educación Primaria"}));
    EXPECT_EQ(w->TiposInfPri(), (informes::ListaIds{1, 2}));
    EXPECT_EQ(w->TiposResto(), (informes::ListaIds{3}));

    // The first type is chosen and the cascade has run down to its evaluation.
    EXPECT_EQ(textos(w->ui()->cboResumen_1), QStringList{"3 años"});
    EXPECT_EQ(textos(w->ui()->cboResumen_2), QStringList{"3 años A"});
    EXPECT_EQ(textos(w->ui()->cboResumen_3), QStringList{"1ª Evaluación"});
    EXPECT_TRUE(conPublicacion().isOpen());
    EXPECT_TRUE(botonesInforme(*w));

    // The ESO format is offered for types 1 and 2 only, and keeps its tick.
    EXPECT_TRUE(w->ui()->chkSoloMaterias->isEnabled());
    QTest::mouseClick(w->ui()->chkSoloMaterias, Qt::LeftButton);
    ASSERT_TRUE(w->ui()->chkSoloMaterias->isChecked());
    elegir(w->ui()->cboResumen_0, "Educación Secundaria Obligatoria");
    EXPECT_FALSE(w->ui()->chkSoloMaterias->isEnabled());
    EXPECT_TRUE(w->ui()->chkSoloMaterias->isChecked());
    EXPECT_EQ(textos(w->ui()->cboResumen_1), QStringList{"2º ESO"});
    EXPECT_EQ(textos(w->ui()->cboResumen_2), (QStringList{"2º ESO A", "2º ESO B"}));
    EXPECT_EQ(textos(w->ui()->cboResumen_3),
              (QStringList{"1ª Evaluación", "Final", "2ª Evaluación", "Extraordinaria"}));
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

TEST_F(frmQIResumenEvaluacionTest, AUserWithoutPublicationsGetsNoReportButtons)
{
    const auto w = abrir();
    EXPECT_EQ(w->ui()->cboResumen_0->count(), 0);
    EXPECT_FALSE(botonesInforme(*w));
    EXPECT_FALSE(conPublicacion().isOpen()) << "no publication is read";
    EXPECT_TRUE(script.messages.empty());
}

// The evaluations of 2º ESO A live in two files: choosing one of the same
// file keeps the connection, one of the other file opens that file and
// reads from it whether ESO is graded by objectives and whether recovery
// applies. A file that has gone gives the error box and no report buttons
// until it is back.
TEST_F(frmQIResumenEvaluacionTest, EachEvaluationConnectsItsOwnFileAndReadsItsOptionsFromIt)
{
    const QString ordinarias = registrar("ORD.mdb", SoloEvaluaciones({ids::evaluacion1, ids::evaluacion2}));
    const QString finales = registrar(
        "FIN.mdb", Juntas({SoloEvaluaciones({ids::evaluacionFinal, ids::evaluacionExtraordinaria}), SinObjetivos}));
    unUsuario();
    const auto w = abrir();
    QComboBox* evaluacion = w->ui()->cboResumen_3;
    // By their order numbers: a final one after the ordinary one of its number.
    ASSERT_EQ(textos(evaluacion), (QStringList{"1ª Evaluación", "Final", "2ª Evaluación", "Extraordinaria"}));
    EXPECT_EQ(conPublicacion().dataSource(), ordinarias);
    EXPECT_TRUE(w->Objetivos());
    EXPECT_FALSE(w->ui()->chkRecuperacion->isEnabled()) << "no recovery where ESO is graded by objectives";
    marcar();

    elegir(evaluacion, "2ª Evaluación");
    EXPECT_TRUE(marcada()) << "the same file is not opened again";

    elegir(evaluacion, "Final");
    EXPECT_EQ(conPublicacion().dataSource(), finales);
    EXPECT_FALSE(marcada());
    EXPECT_FALSE(w->Objetivos()) << "read from the file just connected";
    EXPECT_TRUE(w->ui()->chkRecuperacion->isEnabled()) << "2º ESO A has follow-up";
    QTest::mouseClick(w->ui()->chkRecuperacion, Qt::LeftButton);
    EXPECT_TRUE(botonesInforme(*w));

    elegir(evaluacion, "1ª Evaluación");
    EXPECT_TRUE(w->Objetivos());
    EXPECT_FALSE(w->ui()->chkRecuperacion->isEnabled());
    EXPECT_FALSE(w->ui()->chkRecuperacion->isChecked()) << "disabled and unticked";

    ASSERT_TRUE(QFile::rename(finales, finales + ".aparte"));
    elegir(evaluacion, "Extraordinaria");
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error 3024:")) << script.messages[0].text.toStdString();
    EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Critical));
    EXPECT_EQ(script.messages[0].title, "Aplicación Brumel");
    EXPECT_FALSE(botonesInforme(*w));
    EXPECT_TRUE(w->ui()->cmdResumen_4->isEnabled()) << "the other buttons come back";

    ASSERT_TRUE(QFile::rename(finales + ".aparte", finales));
    elegir(evaluacion, "Final");
    EXPECT_EQ(conPublicacion().dataSource(), finales);
    EXPECT_TRUE(botonesInforme(*w));
    EXPECT_EQ(script.messages.size(), 1u);
}

// A teaching type of 0 or less has no courses: choosing it empties the
// lists below it, so no evaluation is chosen and the report buttons go off;
// the recovery box is read again from the publication still connected,
// for that type's sections, and keeps its tick where it stays enabled.
// Only a window that opens on such a type, with a publication connected,
// offers its report.
TEST_F(frmQIResumenEvaluacionTest, ATypeOfZeroOrLessTurnsTheReportButtonsOffAndReadsTheRecoveryBox)
{
    const struct {
        const char* caso;
        bool seguimiento;   // the sections of type 0 follow up recovery
    } casos[] = {
        {"sin seguimiento", false},
        {"con seguimiento", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const bool seguimiento = c.seguimiento;
        registrar(QStringLiteral("PUB%1.mdb").arg(int(seguimiento)),
                  Juntas({TodasLasEnsenanzas, SinObjetivos, [=](plat::db::Connection& db) {
                              db.execute("UPDATE Seccion SET Seguimiento=? WHERE IDSeccion=10", {seguimiento ? -1 : 0});
                          }}));
        unUsuario();
        auto w = abrir();
        ASSERT_EQ(w->ui()->cboResumen_0->itemText(0), "Todas las enseñanzas");
        EXPECT_TRUE(w->TiposResto().contains(0));
        EXPECT_EQ(w->ui()->cboResumen_1->count(), 0) << "no courses are read for it";
        EXPECT_EQ(w->ui()->cboResumen_3->count(), 0);
        EXPECT_FALSE(conPublicacion().isOpen());
        EXPECT_FALSE(botonesInforme(*w)) << "nothing connected to build from";

        elegir(w->ui()->cboResumen_0, "Educación Secundaria Obligatoria");
        ASSERT_TRUE(conPublicacion().isOpen());
        EXPECT_TRUE(botonesInforme(*w));
        ASSERT_TRUE(w->ui()->chkRecuperacion->isEnabled()) << "2º ESO A has follow-up";
        QTest::mouseClick(w->ui()->chkRecuperacion, Qt::LeftButton);
        ASSERT_TRUE(w->ui()->chkRecuperacion->isChecked());

        elegir(w->ui()->cboResumen_0, "Todas las enseñanzas");
        EXPECT_EQ(w->ui()->cboResumen_1->count(), 0);
        EXPECT_EQ(w->ui()->cboResumen_2->count(), 0);
        EXPECT_EQ(w->ui()->cboResumen_3->count(), 0);
        EXPECT_TRUE(conPublicacion().isOpen()) << "the connection stays";
        EXPECT_FALSE(botonesInforme(*w)) << "no evaluation, no report";
        EXPECT_TRUE(w->ui()->cmdResumen_4->isEnabled());
        EXPECT_EQ(w->ui()->chkRecuperacion->isEnabled(), c.seguimiento);
        EXPECT_EQ(w->ui()->chkRecuperacion->isChecked(), c.seguimiento) << "unticked only where it is disabled";

        // Opened again on it while the publication is connected.
        w.reset();
        w = abrir();
        EXPECT_EQ(w->ui()->cboResumen_0->currentText(), "Todas las enseñanzas");
        EXPECT_TRUE(botonesInforme(*w));
        EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();

        w.reset();
        conPublicacion().close();
        conBrumel.execute("DELETE FROM Publicacion_Usuario");
        conBrumel.execute("DELETE FROM Aux");
    }
}

// An older import of the same publication left registered beside the new
// one: each evaluation once, from the newest file, without an error.
TEST_F(frmQIResumenEvaluacionTest, AnEvaluationInTwoRegisteredFilesIsListedOnceFromTheNewest)
{
    registrar("VIEJA.mdb");
    const QString nueva = registrar("NUEVA.mdb");
    unUsuario();
    const auto w = abrir();
    EXPECT_EQ(textos(w->ui()->cboResumen_3),
              (QStringList{"1ª Evaluación", "Final", "2ª Evaluación", "Extraordinaria"}));
    EXPECT_EQ(conPublicacion().dataSource(), nueva);
    EXPECT_TRUE(botonesInforme(*w));
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

TEST_F(frmQIResumenEvaluacionTest, AFileThatIsGoneWhenTheWindowOpensLeavesTheReportButtonsOff)
{
    const QString archivo = registrar("PUB1.mdb");
    ASSERT_TRUE(QFile::remove(archivo));
    const auto w = abrir();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith("Error 3024:"));
    EXPECT_FALSE(botonesInforme(*w));
    EXPECT_EQ(w->ui()->cboResumen_3->count(), 4) << "the choices made so far stay";
}

// A publication whose import folder or file was made a link out of the
// program folder: the window opens nothing there and so repairs nothing
// there, says which link it refused, and leaves the report buttons off.
TEST_F(frmQIResumenEvaluacionTest, APublicationReachedThroughALinkOutOfTheProgramFolderIsNeitherOpenedNorRepaired)
{
    QTemporaryDir fuera;
    const struct {
        const char* nombre;
        const char* archivo;
        std::function<void(const QString& archivo)> enlazar;
        QString enlace;
    } casos[] = {
        {"the import folder leads elsewhere", "PUB1.mdb",
         [&](const QString&) {
             ASSERT_TRUE(QDir().rename(ruta("BdImport"), fuera.filePath("BdImport")));
             ASSERT_TRUE(QFile::link(fuera.filePath("BdImport"), ruta("BdImport")));
         },
         ruta("BdImport")},
        {"the file leads elsewhere", "PUB2.mdb",
         [&](const QString& archivo) {
             ASSERT_TRUE(QFile::rename(archivo, fuera.filePath("PUB2.mdb")));
             ASSERT_TRUE(QFile::link(fuera.filePath("PUB2.mdb"), archivo));
         },
         ruta("BdImport/PUB2.mdb")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ruta("BdImport"));
        script.messages.clear();
        // The newest registration of the section's evaluations is the one connected.
        const QString archivo = registrar(c.archivo);
        unUsuario();
        c.enlazar(archivo);
        const auto antes = fixtures::folderContents(fuera.path());

        const auto w = abrir();
        EXPECT_EQ(fixtures::folderContents(fuera.path()), antes) << "nothing repaired where the link leads";
        EXPECT_FALSE(conPublicacion().isOpen());
        EXPECT_FALSE(botonesInforme(*w));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(script.messages[0].text.startsWith("Error 3051:")) << script.messages[0].text.toStdString();
        EXPECT_TRUE(script.messages[0].text.contains("'" + c.enlace + "'")) << "it names the link";
    }
}

// Connecting a publication that lacks the summary's tables adds them; a
// repair that fails half way leaves the file as it was, byte for byte, and
// one that has both tables is not touched.
TEST_F(frmQIResumenEvaluacionTest, ThePublicationIsRepairedOnceAndWhollyOrNotAtAll)
{
    const auto bytes = [](const QString& archivo) {
        QFile f(archivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const auto tablas = [this] { return conPublicacion().tableNames(); };

    // Seccion_MateriaDetalles cannot be made without the pupils' sections.
    const QString rota = publicacion("ROTA.mdb", [](auto& db) { db.execute("DROP TABLE Seccion_Alumno"); });
    const QByteArray antes = bytes(rota);
    conPublicacion().setDataSource(rota);
    conPublicacion().open();
    EXPECT_THROW(informes::RepararPublicacion(conPublicacion()), plat::db::DbError);
    EXPECT_FALSE(tablas().contains("Materia")) << "Materia, made first, is gone again";
    conPublicacion().close();
    EXPECT_EQ(bytes(rota), antes);

    // The window repairs the file it connects.
    const QString archivo = registrar("PUB1.mdb");
    const auto w = abrir();
    EXPECT_TRUE(tablas().contains("Materia"));
    EXPECT_TRUE(tablas().contains("Seccion_MateriaDetalles"));
    const QByteArray reparada = bytes(archivo);
    EXPECT_FALSE(informes::RepararPublicacion(conPublicacion())) << "nothing left to add";
    EXPECT_EQ(bytes(archivo), reparada);
    EXPECT_TRUE(script.messages.empty());
}

// A repair whose commit SQLite reports failed is looked for in the file.
// Found there (only the sync of the folder after it failed), the tables are
// kept, and a warning names the file the disk did not confirm, once. Not
// found (the sync of the file itself failed), nothing was added, and
// nothing is said, as for any repair that fails.
TEST_F(frmQIResumenEvaluacionTest, ARepairTheDiskDidNotConfirmIsKeptAndToldOnce)
{
    using Fallo = pruebas::DiscoQueFalla::Fallo;
    pruebas::DiscoQueFalla disco;
    const auto tablas = [](const QString& archivo) {
        plat::db::Connection leida("Data Source=" + archivo + ";");
        leida.open();
        return leida.tableNames();
    };
    for (const bool enElArchivo : {true, false}) {
        SCOPED_TRACE(enElArchivo ? "past the commit point" : "before it");
        script.messages.clear();
        conPublicacion().close();
        // The newest registration is the one connected.
        const QString archivo = registrar(enElArchivo ? "PUB1.mdb" : "PUB2.mdb");
        unUsuario();
        const int disparados = disco.Disparados();
        disco.Armar(enElArchivo ? Fallo::CarpetaTrasElCommit : Fallo::ArchivoAntesDelCommit, archivo);
        const auto w = abrir();
        ASSERT_EQ(conPublicacion().dataSource(), archivo);
        EXPECT_EQ(disco.Disparados() - disparados, 1);
        EXPECT_EQ(tablas(archivo).contains("Seccion_MateriaDetalles"), enElArchivo);
        if (enElArchivo) {
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0].text, plat::sys::unconfirmedError(archivo, EIO).message);
            EXPECT_EQ(script.messages[0].icon(), int(plat::sys::Exclamation));
        } else {
            EXPECT_TRUE(script.messages.empty()) << script.texts().join('\n').toStdString();
        }
    }
}

// Rows of one section, subject and evaluation that differ only in their
// order end as one row.
TEST_F(frmQIResumenEvaluacionTest, OrderDuplicatesOfTheSectionSubjectsCollapse)
{
    const QString archivo = publicacion("ORDEN.mdb", [](auto& db) {
        db.execute("UPDATE Alumno_MateriaDetalles SET Orden=Orden+CodAlumno-4 WHERE CodAlumno IN (5, 6)");
        NuevoAlumno(db, 7, "Zoe", "Arias", "Mena", ids::seccion2EsoB, 3);
        db.execute("UPDATE Alumno_MateriaDetalles SET Orden=1 WHERE CodAlumno=7 AND CodMateriaDetalles=?",
                   {ids::mdMatematicasB});
    });
    conPublicacion().setDataSource(archivo);
    conPublicacion().open();
    ASSERT_EQ(conPublicacion()
                  .execute("SELECT COUNT(DISTINCT Orden) FROM Alumno_MateriaDetalles WHERE CodMateriaDetalles=?",
                           {ids::mdMatematicasB})
                  .value(0)
                  .toInt(),
              3)
        << "Zoe, Hugo and Elena put Matemáticas at orders 1, 2 and 3";
    ASSERT_TRUE(informes::RepararPublicacion(conPublicacion()));
    for (int md : {ids::mdMatematicasB, ids::mdLenguaB}) {
        plat::db::Recordset rs =
            conPublicacion().execute("SELECT orden FROM Seccion_MateriaDetalles WHERE codMateriaDetalles=?", {md});
        EXPECT_EQ(rs.recordCount(), 1) << md;
    }
}

// The hidden teacher list of a section: its tutor marked as such when he
// also teaches there, every teacher of its subjects by name, after the
// empty entry that stays chosen.
TEST_F(frmQIResumenEvaluacionTest, TheTeacherListOfASection)
{
    const QString ana = "García López, Ana", luis = "Martín Sanz, Luis";
    const struct {
        const char* caso;
        Enmienda enmienda;
        QString seccion;
        QStringList textos;
        QList<int> datos;
    } casos[] = {
        {"the tutor teaches Lengua", {}, "2º ESO A", {"", ana + " (Tutor)", ana + " (Profesor)", luis},
         {0, 0, ids::personalTutora, ids::personalProfesor}},
        {"the tutor teaches nothing",
         [](auto& db) {
             fixtures::insertRow(db, "Personal", {13, 303, 9001, "Eva", "Pardo", "Gil"});
             db.execute("UPDATE Seccion SET CodTutor=13 WHERE IDSeccion=?", {ids::seccion2EsoB});
         },
         "2º ESO B", {"", ana, luis}, {0, ids::personalTutora, ids::personalProfesor}},
        {"no tutor", [](auto& db) { db.execute("UPDATE Seccion SET CodTutor=0"); }, "2º ESO B",
         {"", ana, luis}, {0, ids::personalTutora, ids::personalProfesor}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        conBrumel.execute("DELETE FROM Publicacion_Usuario");
        if (conBrumel.tableNames().contains("Aux"))
            conBrumel.execute("DELETE FROM Aux");
        registrar(QStringLiteral("PROF%1.mdb").arg(++n), c.enmienda);
        unUsuario();
        const auto w = abrir();
        elegir(w->ui()->cboResumen_2, c.seccion);
        EXPECT_EQ(textos(w->ui()->cboResumen_4), c.textos);
        EXPECT_EQ(datos(w->ui()->cboResumen_4), c.datos);
        EXPECT_EQ(w->ui()->cboResumen_4->currentIndex(), 0);
        EXPECT_FALSE(w->ui()->cboResumen_4->isVisible());
    }
}

// From the catalogue: "Resumen de evaluación" and "Siguiente >" open the
// wizard; its "Ayuda" shows the help, "Salir" and "< Anterior" go back to
// the catalogue.
TEST_F(frmQIResumenEvaluacionTest, TheCatalogueOpensTheWizardAndItsButtonsGoBack)
{
    registrar("PUB1.mdb");
    informes::RegistrarResumenEvaluacion();
    const auto alResumen = [](QWidget* w) {
        auto* c = qobject_cast<informes::frmInforme*>(w);
        ASSERT_NE(c, nullptr);
        QTreeWidget* arbol = c->ui()->trvNodos;
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(arbol->topLevelItem(0)).center());
        QTreeWidget* lista = c->ui()->lwlstInformes;
        const QList<QTreeWidgetItem*> informes = lista->findItems("Resumen de evaluación", Qt::MatchExactly);
        ASSERT_EQ(informes.size(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(informes[0]).center());
        QTest::mouseClick(c->ui()->cmdInformes_1, Qt::LeftButton);
    };
    QStringList vistos;
    const std::vector<std::function<void(QWidget*)>> pasos{
        alResumen,
        [&](QWidget* w) {
            auto* asistente = qobject_cast<frmQIResumenEvaluacion*>(w);
            ASSERT_NE(asistente, nullptr) << w->metaObject()->className();
            vistos << asistente->windowTitle();
            EXPECT_EQ(asistente->ui()->cboResumen_3->count(), 4);
            EXPECT_TRUE(botonesInforme(*asistente));
            QTest::mouseClick(asistente->ui()->cmdResumen_0, Qt::LeftButton);
            QTest::mouseClick(asistente->ui()->cmdResumen_4, Qt::LeftButton);
        },
        alResumen,
        [&](QWidget* w) {
            auto* asistente = qobject_cast<frmQIResumenEvaluacion*>(w);
            ASSERT_NE(asistente, nullptr);
            QTest::mouseClick(asistente->ui()->cmdResumen_1, Qt::LeftButton);
        },
        [](QWidget* w) { QTest::mouseClick(qobject_cast<informes::frmInforme*>(w)->ui()->cmdInformes_2, Qt::LeftButton); },
    };
    size_t paso = 0;
    plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
        QApplication::processEvents();
        if (paso < pasos.size())
            pasos[paso++](ventana);
        if (ventana->isVisible()) {
            ADD_FAILURE() << ventana->metaObject()->className() << " stayed open at step " << paso;
            ventana->close();
        }
        return 0;
    });
    informes::cAsignarDatos().ActivarFormulario();
    EXPECT_EQ(paso, pasos.size());
    EXPECT_EQ(vistos, QStringList{"Asistente para Informes. Resumen de Evaluación"});
    EXPECT_EQ(ayuda, QList<int>{0}) << "the library's help";
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

} // namespace
