#include "system/CaptionLoader.h"
#include "system/Help.h"
#include "system/InputBlock.h"
#include "system/Messages.h"
#include "system/SingleInstance.h"
#include "system/StringTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QLockFile>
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
    EXPECT_EQ(toQtFilter("Publicaciones (*.mdb)|*.mdb"), QString("Publicaciones (*.mdb) (*.mdb)"));
    EXPECT_EQ(toQtFilter("Bases|*.mdb;*.db|Todos|*.*"), QString("Bases (*.mdb *.db);;Todos (*.*)"));
}

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    SingleInstance first(dir.path(), "Brumel");
    ASSERT_TRUE(first.acquire());
    SingleInstance second(dir.path(), "Brumel");
    EXPECT_FALSE(second.acquire());
    first.release();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstanceTest, LockLeftByADeadProcessDoesNotBlock)
{
    QTemporaryDir dir;
    // A lock file as a crashed copy leaves it: a process id that is not running.
    writeFile(dir.filePath("Brumel.lock"), "999999999\nBrumel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    SingleInstance copy(dir.path(), "Brumel");
    EXPECT_TRUE(copy.acquire());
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
