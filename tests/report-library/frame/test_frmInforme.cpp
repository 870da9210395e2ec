/*
 * Tests for frmInforme, the report catalogue that ActivarFormulario shows modally. It holds a tree
 * of categories from table Nodo, a list of the clicked category's reports from table Informe, and
 * buttons for help, going on and leaving. ModalHandlerGuard catches each modal window, and the
 * fixture's ejecutar hands the windows in turn to a list of steps. It fails on an extra window or
 * an unused step and records how deeply windows nested. Helpers find nodes by text and reports by
 * their key in UserRole, then click them with QTest as a user would. AsistentePrueba stands in for
 * a registered wizard, so a test can go back and forth between it and the catalogue.
 */
#include "PruebaInformes.h"

#include "cInformes.h"
#include "frmInforme.h"
#include "ui_frmInforme.h"

#include "system/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTest>

namespace {

using informes::frmInforme;

// A wizard as the report wizards behave: "< Anterior" closes it, "Salir"
// closes it through DecargarAsistente.
class AsistentePrueba : public QDialog {
    Q_OBJECT
public:
    // In the cycle test both buttons lead back to the catalogue: "< Anterior" by closing the
    // dialog and "Salir" through DecargarAsistente.
    AsistentePrueba()
    {
        setObjectName("AsistentePrueba");
        auto* fila = new QHBoxLayout(this);
        anterior = new QPushButton("< Anterior", this);
        salir = new QPushButton("Salir", this);
        fila->addWidget(anterior);
        fila->addWidget(salir);
        connect(anterior, &QPushButton::clicked, this, &QDialog::close);
        connect(salir, &QPushButton::clicked, this, [] { informes::cInformes().DecargarAsistente(); });
    }
    QPushButton* anterior;
    QPushButton* salir;
};

class frmInformeTest : public PruebaInformes {
protected:
    void SetUp() override
    {
        PruebaInformes::SetUp();
        entregarSesion();
    }

    // Runs the catalogue; each window shown modally takes the next step,
    // which acts on it. Records how deeply modal windows nested.
    void ejecutar(std::vector<std::function<void(QWidget*)>> pasos)
    {
        size_t usados = 0;
        int nivel = 0;
        plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
            ++nivel;
            nivelMaximo = std::max(nivelMaximo, nivel);
            // Pending events are processed first so the window is fully shown and laid out before
            // a step clicks in it.
            QApplication::processEvents();
            if (usados < pasos.size()) {
                pasos[usados++](ventana);
            } else {
                ADD_FAILURE() << "unexpected window " << ventana->objectName().toStdString();
                ventana->close();
            }
            // nivel rises when a window arrives and falls when its step returns, so a window
            // opened from inside a step would push nivelMaximo to 2.
            --nivel;
            return 0;
        });
        informes::cAsignarDatos().ActivarFormulario();
        EXPECT_EQ(usados, pasos.size()) << "windows expected but never shown";
    }

    static frmInforme* catalogo(QWidget* w)
    {
        auto* c = qobject_cast<frmInforme*>(w);
        EXPECT_NE(c, nullptr) << "shown: " << w->metaObject()->className();
        return c;
    }
    static QTreeWidgetItem* nodo(frmInforme* c, const QString& texto)
    {
        // The match is exact and recursive, so child categories are found too; when names repeat,
        // the first match is used.
        const QList<QTreeWidgetItem*> hallados = c->ui()->trvNodos->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return hallados.isEmpty() ? nullptr : hallados.first();
    }
    static void clicNodo(frmInforme* c, const QString& texto)
    {
        QTreeWidgetItem* n = nodo(c, texto);
        ASSERT_NE(n, nullptr) << texto.toStdString();
        // The item is scrolled into view first so that the click point falls inside the viewport.
        c->ui()->trvNodos->scrollToItem(n);
        QTest::mouseClick(c->ui()->trvNodos->viewport(), Qt::LeftButton, {},
                          c->ui()->trvNodos->visualItemRect(n).center());
    }
    static QTreeWidgetItem* informe(frmInforme* c, const QString& clave)
    {
        // Reports are matched by the key in UserRole, which is "i" followed by the report id:
        // Informe row 7 is listed as "i7".
        QTreeWidget* lista = c->ui()->lwlstInformes;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            if (lista->topLevelItem(i)->data(0, Qt::UserRole).toString() == clave)
                return lista->topLevelItem(i);
        return nullptr;
    }
    static void clicInforme(frmInforme* c, const QString& clave, bool doble = false)
    {
        QTreeWidgetItem* i = informe(c, clave);
        ASSERT_NE(i, nullptr) << clave.toStdString();
        const QPoint punto = c->ui()->lwlstInformes->visualItemRect(i).center();
        QTest::mouseClick(c->ui()->lwlstInformes->viewport(), Qt::LeftButton, {}, punto);
        // A double click is sent after the single click that selects the item.
        if (doble)
            QTest::mouseDClick(c->ui()->lwlstInformes->viewport(), Qt::LeftButton, {}, punto);
    }
    static QStringList listados(frmInforme* c)
    {
        QStringList claves;
        for (int i = 0; i < c->ui()->lwlstInformes->topLevelItemCount(); ++i)
            claves << c->ui()->lwlstInformes->topLevelItem(i)->data(0, Qt::UserRole).toString();
        return claves;
    }
    // cmdInformes_1 is "Siguiente >" and cmdInformes_2 is "Salir"; cmdInformes_0 is the help
    // button.
    static void siguiente(frmInforme* c) { QTest::mouseClick(c->ui()->cmdInformes_1, Qt::LeftButton); }
    static void salir(frmInforme* c) { QTest::mouseClick(c->ui()->cmdInformes_2, Qt::LeftButton); }
    // Icons are compared as 16x16 images.
    static QImage imagen(const QIcon& icono) { return icono.pixmap(16, 16).toImage(); }

    int nivelMaximo = 0;
};

TEST_F(frmInformeTest, ShowsTheCategoriesAndTheReportsOfTheOneClicked)
{
    // Node 2 names a picture that does not exist, node 3 gives a Windows path with a backslash and
    // the missing parent 99, and node 4 has no picture.
    enReport("INSERT INTO Nodo VALUES (2, 1, 'Boletines', 'Informes/falta.png', 2)");
    enReport("INSERT INTO Nodo VALUES (3, 99, 'Sin padre', 'Informes\\evaluacion.png', 3)");
    enReport("INSERT INTO Nodo VALUES (4, 0, 'Vacía', NULL, 4)");
    enReport("INSERT INTO Informe VALUES (7, 'Informe de boletines', 2)");
    ejecutar({[&](QWidget* w) {
        frmInforme* c = catalogo(w);
        EXPECT_EQ(c->windowTitle(), "Asistente para la Generación de Informes");
        EXPECT_EQ(c->ui()->lblInforme_1->text(), "Informes asociados:");
        EXPECT_FALSE(c->windowIcon().isNull()) << "Brumel32.ico";
        QTreeWidget* arbol = c->ui()->trvNodos;
        ASSERT_EQ(arbol->topLevelItemCount(), 3) << "a node whose parent is not in the tree goes to the root";
        EXPECT_EQ(arbol->topLevelItem(0)->text(0), "Informes de evaluación");
        EXPECT_EQ(arbol->topLevelItem(0)->child(0)->text(0), "Boletines");
        EXPECT_EQ(arbol->topLevelItem(1)->text(0), "Sin padre");
        EXPECT_EQ(arbol->currentItem(), arbol->topLevelItem(0)) << "the first category is selected";
        EXPECT_TRUE(arbol->topLevelItem(0)->isExpanded());
        EXPECT_TRUE(listados(c).isEmpty()) << "selecting it does not fill the list";

        const QImage carpeta = imagen(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
        const QImage evaluacion = imagen(QIcon(ruta("Informes/evaluacion.png")));
        // ilsNodos keys each picture by "c" followed by the node id.
        EXPECT_EQ(imagen(c->ilsNodos().value("c1")), evaluacion);
        EXPECT_EQ(imagen(c->ilsNodos().value("c3")), evaluacion) << "a Windows path finds the picture";
        EXPECT_EQ(imagen(c->ilsNodos().value("c2")), carpeta) << "a missing picture gives the default one";
        EXPECT_EQ(imagen(c->ilsNodos().value("c4")), carpeta);

        clicNodo(c, "Informes de evaluación");
        // Clicking the first category lists its three reports, i1 to i3, and leaves "Siguiente >"
        // disabled until one of them is clicked.
        EXPECT_EQ(listados(c), (QStringList{"i1", "i2", "i3"}));
        EXPECT_EQ(informe(c, "i2")->text(0), "Informe de evaluación por alumnos");
        EXPECT_FALSE(c->ui()->cmdInformes_1->isEnabled()) << "no report is selected yet";
        clicInforme(c, "i1");
        EXPECT_TRUE(c->ui()->cmdInformes_1->isEnabled());
        clicNodo(c, "Boletines");
        EXPECT_EQ(listados(c), QStringList{"i7"});
        EXPECT_FALSE(c->ui()->cmdInformes_1->isEnabled()) << "enabled only while a report is selected";
        clicNodo(c, "Vacía");
        EXPECT_TRUE(listados(c).isEmpty());
        EXPECT_FALSE(c->ui()->cmdInformes_1->isEnabled());
        siguiente(c);
        EXPECT_TRUE(c->isVisible()) << "with nothing selected it does nothing";
        salir(c);
    }});
    EXPECT_FALSE(informes::denInformes::instancia().conInformes().isOpen()) << "leaving closes the report database";
    EXPECT_EQ(informes::objConfiguracion().objCReport(), nullptr);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

TEST_F(frmInformeTest, AnEmptyCatalogueShowsNothingToGoOnWith)
{
    enReport("DELETE FROM Nodo");
    ejecutar({[&](QWidget* w) {
        frmInforme* c = catalogo(w);
        EXPECT_EQ(c->ui()->trvNodos->topLevelItemCount(), 0);
        EXPECT_TRUE(listados(c).isEmpty());
        EXPECT_FALSE(c->ui()->cmdInformes_1->isEnabled());
        salir(c);
    }});
}

// The report database opens with the provider of Brumel's connection and
// the password of the settings file, set as properties of the connection.
TEST_F(frmInformeTest, TheReportDatabaseOpensWithTheSettingsPassword)
{
    // The password holds a semicolon and a quote, characters that matter in connection strings,
    // and must reach the connection unchanged.
    QSettings ajustes(ruta("brumel.ini"), QSettings::IniFormat);
    ajustes.setValue("Seguridad/ContrasenaInformes", "otra;clave'");
    ajustes.sync();
    ejecutar({[&](QWidget* w) {
        const plat::db::Connection& con = informes::denInformes::instancia().conInformes();
        EXPECT_TRUE(con.isOpen());
        EXPECT_EQ(con.fields().password(), "otra;clave'");
        EXPECT_EQ(con.fields().provider(), "Microsoft.Jet.OLEDB.4.0");
        EXPECT_EQ(con.dataSource(), ruta("Informes/Report.mdb"));
        EXPECT_EQ(conBrumel.fields().password(), "zq7315kep") << "Brumel's connection is left as it is";
        salir(catalogo(w));
    }});
}

TEST_F(frmInformeTest, TwentyCyclesOfWizardAndBackStayOneModalLevel)
{
    // Registers AsistentePrueba as the wizard for report i2.
    informes::RegistrarAsistente("i2", [] { return std::make_unique<AsistentePrueba>(); });
    std::vector<std::function<void(QWidget*)>> pasos;
    pasos.push_back([&](QWidget* w) {
        frmInforme* c = catalogo(w);
        clicNodo(c, "Informes de evaluación");
        clicInforme(c, "i2", true);   // a double click goes on, as "Siguiente >" does
    });
    // Each round shows the wizard and then the catalogue again. The wizard is left by "< Anterior"
    // on even rounds and by "Salir" on odd ones. The catalogue goes on with i2 again, except in
    // round 19, where it leaves. That makes 41 steps.
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        pasos.push_back([vuelta](QWidget* w) {
            auto* a = qobject_cast<AsistentePrueba*>(w);
            ASSERT_NE(a, nullptr) << "the report cards' wizard";
            QTest::mouseClick(vuelta % 2 ? a->salir : a->anterior, Qt::LeftButton);
        });
        // vuelta is captured by value because the steps run only after the loop has finished.
        pasos.push_back([&, vuelta](QWidget* w) {
            frmInforme* c = catalogo(w);
            EXPECT_EQ(c->ui()->trvNodos->currentItem(), nodo(c, "Informes de evaluación")) << vuelta;
            EXPECT_EQ(listados(c), (QStringList{"i1", "i2", "i3"})) << "the list still shows the category";
            EXPECT_EQ(c->ui()->lwlstInformes->columnCount(), 1);
            if (vuelta < 19) {
                clicInforme(c, "i2");
                siguiente(c);
            } else {
                salir(c);
            }
        });
    }
    ejecutar(std::move(pasos));
    // Every wizard and catalogue window was shown at the top level, never nested inside the one
    // before.
    EXPECT_EQ(nivelMaximo, 1);
}

TEST_F(frmInformeTest, AReportWithoutWizardShowsTheCatalogueAgainAtOnce)
{
    // Report 4 belongs to category 1 but has no registered wizard, so going on shows the catalogue
    // again at once with four reports listed.
    enReport("INSERT INTO Informe VALUES (4, 'Informe sin asistente', 1)");
    ejecutar({[&](QWidget* w) {
                  frmInforme* c = catalogo(w);
                  clicNodo(c, "Informes de evaluación");
                  clicInforme(c, "i4");
                  siguiente(c);
              },
              [&](QWidget* w) {
                  frmInforme* c = catalogo(w);
                  EXPECT_EQ(listados(c).size(), 4);
                  QTest::keyClick(c, Qt::Key_Escape);   // Esc leaves, as "Salir" does
              }});
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(frmInformeTest, AReportNameWiderThanTheListWidensItsColumn)
{
    const QString largo = QString("Informe de evaluación con un nombre mucho más largo que la lista ").repeated(2);
    enReport("INSERT INTO Informe VALUES (5, ?, 1)", {largo});
    ejecutar({[&](QWidget* w) {
        frmInforme* c = catalogo(w);
        clicNodo(c, "Informes de evaluación");
        QTreeWidget* lista = c->ui()->lwlstInformes;
        const int texto = lista->fontMetrics().horizontalAdvance(largo);
        // The expected width is the text's advance plus the icon width plus Pixeles(400), which is
        // more than the visible viewport.
        EXPECT_EQ(lista->columnWidth(0), texto + lista->iconSize().width() + informes::Pixeles(400));
        EXPECT_GT(lista->columnWidth(0), lista->viewport()->width());
        salir(c);
    }});
}

TEST_F(frmInformeTest, HelpOpensItsTopicAndLeavingKeepsOtherFiles)
{
    // A file that an old version deleted on leaving, whoever owned it.
    const QStringList ajenos{ruta("c:\\imagen.bmp"), QDir::current().filePath("c:\\imagen.bmp")};
    for (const QString& f : ajenos) {
        QFile archivo(f);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    }
    QDir(carpeta.path()).mkpath("ayuda");
    // The help page for topic 138 is placed under the help folder so that pageFor can find it.
    QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/ayuda/138.html"), ruta("ayuda/138.html"));
    ejecutar({[&](QWidget* w) {
        frmInforme* c = catalogo(w);
        QTest::mouseClick(c->ui()->cmdInformes_0, Qt::LeftButton);
        QTest::keyClick(c->ui()->trvNodos, Qt::Key_F1);
        // The help button and F1 on the tree each open topic 138 once.
        EXPECT_EQ(ayuda, (QList<int>{138, 138}));
        EXPECT_EQ(QFileInfo(plat::sys::Help::pageFor(138)).fileName(), "138.html") << "a page of the program's help";
        c->close();   // the close box leaves too
    }});
    // Both files must survive the catalogue closing; each one is then removed.
    for (const QString& f : ajenos) {
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
        QFile::remove(f);
    }
}

TEST_F(frmInformeTest, AnErrorOfTheCatalogueEndsItAndReachesTheCaller)
{
    // Without table Informe, clicking a category fails. The step does not close the window, so the
    // error itself must end the catalogue, close the report database and reach ActivarFormulario's
    // caller.
    enReport("DROP TABLE Informe");
    int mostradas = 0;
    plat::sys::ModalHandlerGuard guardia([&](QWidget* w) {
        ++mostradas;
        QApplication::processEvents();
        clicNodo(catalogo(w), "Informes de evaluación");
        return 0;
    });
    EXPECT_NE(numeroDeError([] { informes::cAsignarDatos().ActivarFormulario(); }), 0);
    EXPECT_EQ(mostradas, 1);
    EXPECT_FALSE(informes::denInformes::instancia().conInformes().isOpen());
}

} // namespace

#include "test_frmInforme.moc"
