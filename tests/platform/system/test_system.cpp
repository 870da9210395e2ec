#include "system/CaptionLoader.h"
#include "system/Help.h"
#include "system/InputBlock.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"
#include "system/Settings.h"
#include "system/SingleInstance.h"
#include "system/StringTable.h"

#include "BloqueosPrueba.h"
#include "NombresRaros.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFileDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QLineEdit>
#include <QTest>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plat::sys;

namespace {
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
} // namespace

TEST(StringTableTest, ReadsEscapesCommentsAndLanguageOverrides)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("textos.tsv"),
              "# comment\n"
              "100\tAplicación Brumel\n"
              "4905\tPrimera línea\\nSegunda\\tcon tabulador y \\\\ barra\n"
              "4914\tPublicación guardada\n"
              "no-id\tignored\n"
              "\n");
    writeFile(dir.filePath("textos.ca.tsv"), "4914\tPublicación almacenada\n");

    const StringTable es = StringTable::load(dir.filePath("textos.tsv"), "es");
    EXPECT_EQ(es.textOr(100), QString("Aplicación Brumel"));
    EXPECT_EQ(es.textOr(4905), QString("Primera línea\nSegunda\tcon tabulador y \\ barra"));
    EXPECT_EQ(es.textOr(4914), QString("Publicación guardada"));
    EXPECT_FALSE(es.text(101).has_value());
    EXPECT_EQ(es.size(), 3);

    const StringTable ca = StringTable::load(dir.filePath("textos.tsv"), "ca");
    EXPECT_EQ(ca.textOr(4914), QString("Publicación almacenada"));
    EXPECT_EQ(ca.textOr(100), QString("Aplicación Brumel"));
}

TEST(CaptionIdTest, StrictAndLeadingConversions)
{
    struct Case {
        const char* text;
        std::optional<int> strict;
        int leading;
    } cases[] = {
        {"334", 334, 334},     {" 334 ", 334, 334}, {"334a", std::nullopt, 334},
        {"a334", std::nullopt, 0}, {"", std::nullopt, 0}, {"-", std::nullopt, 0},
        {"12.6", std::nullopt, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strictId(c.text), c.strict) << c.text;
        EXPECT_EQ(leadingNumber(c.text), c.leading) << c.text;
    }
}

TEST(MessagesTest, ScriptedResponderRecordsAndAnswersInOrder)
{
    ScriptedResponder script;
    ResponderGuard guard(&script);
    script.answerMessage(ResNo);
    script.answerInput(QString("secreto"));

    EXPECT_EQ(msgBox("¿Seguro?", YesNo | Question, "Título"), ResNo);
    EXPECT_EQ(msgBox("Otra vez", YesNo | Question, "Título"), ResYes);   // unscripted: first button
    EXPECT_EQ(inputBox("Contraseña", "Título", {}, true), std::optional<QString>("secreto"));
    EXPECT_EQ(inputBox("Contraseña", "Título", {}, true), std::nullopt); // unscripted: cancelled
    beep();

    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[0].icon(), int(Question));
    EXPECT_EQ(script.messages[0].buttons(), int(YesNo));
    EXPECT_EQ(script.messages[0].title, QString("Título"));
    ASSERT_EQ(script.inputs.size(), 2u);
    EXPECT_TRUE(script.inputs[0].masked);
    EXPECT_EQ(script.beeps, 1);
}

// A message that names what a file holds shows the name as written, never
// as markup.
TEST(MessagesTest, AMessageShowsItsTextAsWritten)
{
    const QString texto = "La publicación contiene el disparador '<b>notas</b><img src=\"x.png\">'.";
    Qt::TextFormat formato = Qt::AutoText;
    QString mostrado;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        formato = box->textFormat();
        mostrado = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(msgBox(texto, Critical, "Aplicación Brumel"), ResOk);
    EXPECT_EQ(formato, Qt::PlainText);
    EXPECT_EQ(mostrado, texto);
}

TEST(MessagesTest, PipeFiltersBecomeQtFilters)
{
    EXPECT_EQ(toQtFilter("Publicaciones (*.mdb)|*.mdb"), QString("Publicaciones (*.mdb)"));
    EXPECT_EQ(toQtFilter("Publicaciones (*.db)|*.mdb"), QString("Publicaciones (*.db) (*.mdb)"));
    EXPECT_EQ(toQtFilter("Bases|*.mdb;*.db|Todos|*.*"), QString("Bases (*.mdb *.db);;Todos (*.*)"));
}

// The save dialog adds the chosen filter's extension to a name typed
// without it before it asks whether to replace a file, so that the question
// is about the file that will be written; a name that has it is taken as
// typed. Asked, No leaves the dialog open. A name that leads to what no file
// may replace (a link to a pipe) is refused instead of asked about, naming
// both, and the dialog stays open.
TEST(MessagesTest, TheSaveDialogAsksAboutTheFileItWillGive)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("informe.pdf"), "antiguo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("tuberia")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("tuberia"), dir.filePath("enlace.pdf")));
    const QString rechazo = "No se puede escribir '" + dir.filePath("enlace.pdf") + "': es un enlace simbólico a '"
        + QFileInfo(dir.filePath("tuberia")).canonicalFilePath() + "', que no es un archivo normal, sino una tubería.";
    const struct {
        const char* escrito;
        int respuesta;          // to the replace question; 0: none expected
        const char* devuelto;   // nullptr: the dialog is cancelled
        bool rechazado = false; // the box shown refuses the name instead
    } casos[] = {
        {"informe", QMessageBox::No, nullptr},
        {"informe", QMessageBox::Yes, "informe.pdf"},
        {"nuevo", 0, "nuevo.pdf"},
        {"informe.v2", 0, "informe.v2.pdf"},
        {"otro.PDF", 0, "otro.PDF"},
        {"enlace", 0, nullptr, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        // Plays the user, whatever window is in front: types the name and
        // presses Enter, answers the question, and cancels what stays open.
        // A user types only once the name box has the keys: until then the
        // dialog keeps the file it was opened on selected in its list.
        QString pregunta;
        int preguntas = 0, esperas = 0;
        bool escrito = false;
        QTimer usuario;
        QObject::connect(&usuario, &QTimer::timeout, [&] {
            QWidget* delante = QApplication::activeModalWidget();
            if (auto* caja = qobject_cast<QMessageBox*>(delante)) {
                pregunta = caja->text();
                ++preguntas;
                // A refusal has OK only; anything else is answered No.
                QAbstractButton* boton =
                    caja->button(QMessageBox::StandardButton(c.respuesta ? c.respuesta : QMessageBox::No));
                if (!boton)
                    boton = caja->button(QMessageBox::Ok);
                boton->click();
            } else if (auto* dialogo = qobject_cast<QFileDialog*>(delante); dialogo && !escrito) {
                auto* nombre = dialogo->findChild<QLineEdit*>("fileNameEdit");
                if (!nombre->hasFocus() && ++esperas < 500)
                    return;
                escrito = true;
                if (!nombre->hasFocus()) {
                    ADD_FAILURE() << "the name box never had the keys";
                    dialogo->reject();
                    return;
                }
                nombre->setText(c.escrito);
                QTest::keyClick(nombre, Qt::Key_Return);
            } else if (dialogo) {
                dialogo->reject();
            }
        });
        usuario.start(20);
        const std::optional<QString> elegido =
            saveFileDialog("Guardar como PDF", dir.path(), "Documentos PDF (*.pdf)|*.pdf", "informe.pdf");
        usuario.stop();
        EXPECT_EQ(elegido.value_or("<cancelado>").toStdString(),
                  (c.devuelto ? dir.filePath(c.devuelto) : QString("<cancelado>")).toStdString());
        EXPECT_EQ(preguntas, c.respuesta || c.rechazado ? 1 : 0) << "asked once, when the file is there";
        EXPECT_EQ(pregunta.toStdString(),
                  (c.rechazado ? rechazo
                   : c.respuesta ? "El archivo '" + dir.filePath("informe.pdf") + "' ya existe.\n¿Desea reemplazarlo?"
                                 : QString())
                      .toStdString());
    }
    // A script answers as the dialog does.
    ScriptedResponder script;
    ResponderGuard guard(&script);
    for (const char* respuesta : {"/x/informe", "/x/informe.pdf"})
        script.answerFile(QString(respuesta));
    script.answerFile(QString("/x/datos"));
    EXPECT_EQ(saveFileDialog("Guardar", "/x", "Documentos PDF (*.pdf)|*.pdf"), std::optional<QString>("/x/informe.pdf"));
    EXPECT_EQ(saveFileDialog("Guardar", "/x", "Documentos PDF (*.pdf)|*.pdf"), std::optional<QString>("/x/informe.pdf"));
    EXPECT_EQ(saveFileDialog("Guardar", "/x", "Todos|*.*"), std::optional<QString>("/x/datos"));
}

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    SingleInstance first(dir.path(), "Brumel");
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(SingleInstance::isHeld(dir.path(), "Brumel"));
    SingleInstance second(dir.path(), "Brumel");
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(second.state(), SingleInstance::State::RunningHere);
    first.release();
    EXPECT_FALSE(QFile::exists(dir.filePath("Brumel.lock")));
    EXPECT_FALSE(SingleInstance::isHeld(dir.path(), "Brumel"));
    EXPECT_TRUE(second.acquire());
}

// Only a copy that really runs keeps another from starting: a lock file that
// a crash or a power cut left, whatever it holds, is taken over at once and
// then names this copy; while another process of this machine holds it, it
// is refused as a running copy's.
TEST(SingleInstanceTest, ALockLeftByACrashIsTakenOver)
{
    const struct {
        const char* nombre;
        QByteArray contenido;
    } casos[] = {
        {"empty, as a crash at its first write leaves it", ""},
        {"a record cut short", "12"},
        {"a record cut short in its machine's name", "4242\nBrumel\notro-equ"},
        {"zeros, as a power cut may leave it", QByteArray(64, '\0')},
        {"a process that is gone", pruebas::RegistroDeBloqueo(pruebas::ProcesoTerminado())},
        {"a process id now another program's", pruebas::RegistroDeBloqueo(::getppid())},
        {"two days old", "4242\nBrumel\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString lock = dir.filePath("Brumel.lock");
        ASSERT_TRUE(pruebas::EscribirArchivo(lock, c.contenido));
        ASSERT_TRUE(pruebas::Envejecer(lock, 2 * 24 * 3600));
        EXPECT_FALSE(SingleInstance::isHeld(dir.path(), "Brumel"));
        SingleInstance copy(dir.path(), "Brumel");
        ASSERT_TRUE(copy.acquire());
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
        EXPECT_TRUE(SingleInstance::isHeld(dir.path(), "Brumel"));
    }

    QTemporaryDir dir;
    pruebas::BloqueoAjeno otro(dir.filePath("Brumel.lock"));
    ASSERT_TRUE(otro.activo());
    EXPECT_TRUE(SingleInstance::isHeld(dir.path(), "Brumel"));
    SingleInstance copy(dir.path(), "Brumel");
    EXPECT_FALSE(copy.acquire());
    EXPECT_EQ(copy.state(), SingleInstance::State::RunningHere);
    // Killed, as a crash ends it: its file stays, naming it, and holds nothing.
    otro.matar();
    ASSERT_TRUE(QFile::exists(dir.filePath("Brumel.lock")));
    EXPECT_FALSE(SingleInstance::isHeld(dir.path(), "Brumel"));
    EXPECT_TRUE(copy.acquire());
}

// A lock left by a copy on another machine (a shared program folder)
// cannot be checked from here: it is not taken, and its machine is told.
TEST(SingleInstanceTest, ALockOfAnotherMachineNamesIt)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Brumel.lock"), "4242\nBrumel\notro-equipo\n");
    ASSERT_TRUE(pruebas::Envejecer(dir.filePath("Brumel.lock"), 2 * 24 * 3600));
    SingleInstance copy(dir.path(), "Brumel");
    EXPECT_FALSE(copy.acquire());
    EXPECT_EQ(copy.state(), SingleInstance::State::OtherMachine);
    EXPECT_EQ(copy.holder(), QString("otro-equipo"));
    EXPECT_TRUE(SingleInstance::isHeld(dir.path(), "Brumel"));

    SingleInstance first(dir.path(), "Otro");
    ASSERT_TRUE(first.acquire());
    SingleInstance second(dir.path(), "Otro");
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(second.state(), SingleInstance::State::RunningHere);
}

// A lock file that is not a regular file is never opened (a pipe would
// hold the start up for ever) nor removed: nobody can take the lock, and
// nobody is said to hold it.
TEST(SingleInstanceTest, ALockThatIsNotARegularFileIsLeftAlone)
{
    for (const auto& clase : pruebas::NombresRaros()) {
        SCOPED_TRACE(clase.nombre);
        QTemporaryDir dir;
        const QString lock = dir.filePath("Brumel.lock");
        ASSERT_TRUE(pruebas::CrearRaro(clase.raro, lock));
        const mode_t era = pruebas::ClaseDe(lock);
        SingleInstance copy(dir.path(), "Brumel");
        EXPECT_FALSE(copy.acquire());
        EXPECT_EQ(copy.state(), SingleInstance::State::NotARegularFile);
        EXPECT_FALSE(SingleInstance::isHeld(dir.path(), "Brumel"));
        EXPECT_EQ(pruebas::ClaseDe(lock), era);
    }
}

// The settings are read by name wherever they are needed: a settings file
// that is not a regular file is never opened (a pipe would hold every
// reader up) and holds no settings.
TEST(SettingsTest, ASettingsFileThatIsNotAFileHoldsNoSettings)
{
    for (const auto& clase : pruebas::NombresRaros()) {
        SCOPED_TRACE(clase.nombre);
        QTemporaryDir dir;
        ASSERT_TRUE(pruebas::CrearRaro(clase.raro, dir.filePath("brumel.ini")));
        EXPECT_EQ(Settings::valueIn(dir.path(), "Seguridad", "ClaveCifrado", "ninguna"), QString("ninguna"));
        EXPECT_EQ(systemFolderOf(dir.path()), dir.filePath("system"));
    }
    QTemporaryDir dir;
    writeFile(dir.filePath("brumel.ini"), "[Carpetas]\nSistema=sys32\n");
    EXPECT_EQ(systemFolderOf(dir.path()), dir.filePath("sys32"));
}

TEST(HelpTest, F1InAnyControlOfAWindowShowsItsContext)
{
    QList<int> shown;
    Help::setViewer([&](int context, const QString&) { shown << context; });
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* other = new QWidget(&window);
    Help::attach(&window, 7);
    QTest::keyClick(box, Qt::Key_F1);
    QTest::keyClick(other, Qt::Key_F1);
    QTest::keyClick(box, Qt::Key_A);   // other keys reach the control as usual
    Help::setViewer({});
    EXPECT_EQ(shown, (QList<int>{7, 7}));
    EXPECT_EQ(box->text(), QString("a"));
}

// The help reads its pages, and what they show, only as regular files: a
// pipe named like a page says so in the help window, naming it; one named
// like a picture is left out; nothing waits.
TEST(HelpTest, APageOrPictureThatIsNotAFileIsNotRead)
{
    QTemporaryDir dir;
    Help::setHelpFolder(dir.path());
    writeFile(dir.filePath("index.html"), "<html><body><p>Contenido</p><img src=\"foto.png\"></body></html>");
    for (const char* nombre : {"7.html", "foto.png"})
        ASSERT_TRUE(pruebas::CrearRaro(pruebas::Raro::Tuberia, dir.filePath(nombre)));
    const auto ventana = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<QTextBrowser*>(w); browser && browser->isVisible())
                return browser;
        return static_cast<QTextBrowser*>(nullptr);
    };

    Help::show(7);
    QTextBrowser* ayuda = ventana();
    ASSERT_NE(ayuda, nullptr);
    EXPECT_EQ(ayuda->toPlainText(),
              "No se puede leer '" + dir.filePath("7.html") + "': no es un archivo normal, sino una tubería.");
    Help::showContents();
    EXPECT_EQ(ayuda->toPlainText().left(9), QString("Contenido"));
    ayuda->close();
    Help::setHelpFolder({});
}

namespace {
// A click and a key queued for a widget, as a user's would be.
void queueInput(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(widget, new QMouseEvent(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                             : Qt::NoButton,
                                                            Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
}
} // namespace

TEST(InputBlockTest, InputToTheOpenWindowsIsThrownAwayAndWindowsOpenedLaterGetTheirs)
{
    QPushButton open("open before");
    open.show();
    int openClicks = 0;
    QObject::connect(&open, &QPushButton::clicked, [&] { ++openClicks; });
    QPushButton later("opened later");
    int laterClicks = 0;
    QObject::connect(&later, &QPushButton::clicked, [&] { ++laterClicks; });
    {
        InputBlock block;
        later.show();   // a message box or dialog that the command shows
        queueInput(&open);
        queueInput(&later);
        QCoreApplication::processEvents();
        EXPECT_EQ(openClicks, 0);
        EXPECT_EQ(laterClicks, 2) << "the click and the space bar";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(openClicks, 0) << "thrown away, not postponed";

    queueInput(&open);
    QCoreApplication::processEvents();
    EXPECT_EQ(openClicks, 2) << "input flows again once the block has ended";
}
