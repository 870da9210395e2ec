/*
 * Tests the planning stage of an update: SustituirRutas, which replaces the system and Windows
 * placeholders in a line, and PlanActualizacion::construir, which turns a parsed list into a Plan
 * of steps or a Rechazo. PlanTest builds a temporary tree with a program folder, a settings file
 * naming its system and Windows subfolders, an update folder of sources, and links and a pipe that
 * probe confinement. Each case reads a list with LeerLista and resolves folders with Carpetas::de.
 * It then checks either the kind, source, target and status text of each step, or the refused line
 * and message together with an empty plan.
 */
#include "PlanActualizacion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>

using namespace actualizador;

namespace {

// Creates the parent folders first so nested paths can be written. A failed open records a fatal
// failure and returns from this helper only.
void escribir(const QString& ruta, const QByteArray& contenido = "x")
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

TEST(SustituirRutasTest, OneKindOfPlaceholderPerLine)
{
    const struct {
        const char* linea;
        const char* esperado;
    } casos[] = {
        {"$WINSYSPATH\\x.dll", "/p/system\\x.dll"},
        {"$WINPATH\\win.ini", "/p/windows\\win.ini"},
        {"$winsyspath\\x.dll", "$winsyspath\\x.dll"},   // letter case counts
        {"$WINPATH\\a\\$WINSYSPATH\\b", "$WINPATH\\a\\/p/system\\b"},
        {"$WINSYSPATH\\a;$WINSYSPATH\\b", "/p/system\\a;/p/system\\b"},
        {"$APPPATH\\a", "$APPPATH\\a"},
    };
    // Only one placeholder kind is replaced per line. When $WINPATH and $WINSYSPATH both appear,
    // only $WINSYSPATH changes, every repeat of it changes, and $APPPATH is left alone.
    for (const auto& c : casos)
        EXPECT_EQ(SustituirRutas(QString::fromUtf8(c.linea), "/p/system", "/p/windows"), QString::fromUtf8(c.esperado))
            << c.linea;
}

// Fixture whose whole root folder is rebuilt by reiniciar, so each table case starts from
// untouched folders; app() and upd() are paths inside that root.
class PlanTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> raiz;
    QString app() const { return raiz->filePath("programa"); }
    QString upd() const { return raiz->filePath("actualizacion"); }

    void SetUp() override { reiniciar(); }

    // Fresh folders (for a table of cases).
    void reiniciar()
    {
        // Assigning a new QTemporaryDir destroys the previous one, which removes its folder with
        // every file and link a prior case left there.
        raiz = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(raiz->isValid());
        for (const char* carpeta : {"programa/system", "programa/windows/Fonts", "programa/ayuda", "fuera"})
            ASSERT_TRUE(QDir(raiz->path()).mkpath(carpeta));
        // The settings name the subfolders "system" and "windows", and the expected targets in the
        // tests below depend on that.
        escribir(raiz->filePath("programa/brumel.ini"), "[Carpetas]\nSistema=system\nWindows=windows\n");
        for (const char* nombre : {"a.txt", "b.txt", "index.html", "lib.so", "f.ttf", "passwd", "x", "ayuda"})
            escribir(QDir(upd()).filePath(nombre));
        // A link from inside the program folder to a real folder outside it, used by the "folder
        // linked outward" cases.
        ASSERT_TRUE(QFile::link(raiz->filePath("fuera"), raiz->filePath("programa/enlace")));
        // A link that leads outward to a folder not there yet.
        ASSERT_TRUE(QFile::link(raiz->filePath("lejos/carpeta"), raiz->filePath("programa/colgante")));
        // A named pipe placed among the sources, which the plan must refuse.
        ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(upd()).filePath("tuberia")).constData(), 0600), 0);
        // A source that is itself a symbolic link, which the plan must refuse.
        ASSERT_TRUE(QFile::link(raiz->filePath("programa/brumel.ini"), QDir(upd()).filePath("enlace.ini")));
    }

    // Replaces a folder of the program by a link to fuera/, outside it.
    void enlazarFuera(const QString& carpeta)
    {
        // The real folder must go first because QFile::link does not overwrite an existing path.
        ASSERT_TRUE(QDir(QDir(app()).filePath(carpeta)).removeRecursively());
        ASSERT_TRUE(QFile::link(raiz->filePath("fuera"), QDir(app()).filePath(carpeta)));
    }

    std::optional<Rechazo> construir(const QByteArray& lista, Plan& plan)
    {
        // Each build reads the list again and resolves folders from the current tree, so changes
        // made after SetUp take effect, such as enlazarFuera or a rewritten settings file.
        return PlanActualizacion::construir(LeerLista(lista), Carpetas::de(app(), upd()), plan);
    }
};

TEST_F(PlanTest, TargetsAreCompletedForTheChosenFolder)
{
    Plan plan;
    // The blank [FILES] entry and the one ending in a backslash (a folder) produce no step. The
    // bare name f.ttf in [FONT] lands under windows/Fonts.
    const auto rechazo = construir("[FILES]\n$APPPATH\\ayuda\\index.html\n\n$APPPATH\\ayuda\\\n"
                                   "[DLL]\n$WINSYSPATH/lib.so\n[DLLUnregister]\n$APPPATH/a.txt\n[FONT]\nf.ttf\n",
                                   plan);
    ASSERT_FALSE(rechazo) << rechazo->mensaje().toStdString();
    // Expected targets use the canonical program path, so links in the temporary path cannot make
    // them differ.
    const QString p = QDir(app()).canonicalPath();
    const struct {
        TipoPaso tipo;
        QString destino;
        const char* estado;
    } esperados[] = {
        {TipoPaso::Archivo, p + "/ayuda/index.html", "Estado: Copiando archivos... ("},
        {TipoPaso::Libreria, p + "/system/lib.so", "Estado: Registrando archivos... ("},
        {TipoPaso::Archivo, p + "/a.txt", "Estado: Copiando archivos DLL... ("},
        {TipoPaso::Fuente, p + "/windows/Fonts/f.ttf", "Estado: Copiando Fuentes... ("},
    };
    ASSERT_EQ(plan.pasos.size(), std::size(esperados));
    for (size_t i = 0; i < plan.pasos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.pasos[i].tipo, esperados[i].tipo);
        EXPECT_EQ(plan.pasos[i].destino, esperados[i].destino);
        // Each source is the update folder joined with the target's file name alone, whatever
        // folders the list line named.
        EXPECT_EQ(plan.pasos[i].origen, QDir(upd()).filePath(QFileInfo(esperados[i].destino).fileName()));
        // The status prefix follows the section the entry came from. The [DLLUnregister] entry,
        // planned as a plain Archivo step, therefore still reads as copying DLL files.
        EXPECT_EQ(plan.pasos[i].estado, QString::fromUtf8(esperados[i].estado) + esperados[i].destino + ")");
    }
    // Three entries of [FILES] (a blank one, one naming a folder), one in each other list.
    EXPECT_EQ(plan.totalElementos, 6);
}

TEST_F(PlanTest, ATargetNamedTwiceIsReplacedOnceAndRegisteredIfALibrary)
{
    Plan plan;
    // The same target in [FILES] and [DLL] becomes a single step, and the library kind is kept so
    // the file is also registered.
    ASSERT_FALSE(construir("[FILES]\n$APPPATH/lib.so\n[DLL]\n$APPPATH\\lib.so\n", plan));
    ASSERT_EQ(plan.pasos.size(), 1u);
    EXPECT_EQ(plan.pasos[0].tipo, TipoPaso::Libreria);
}

// Every entry is checked before anything is done: one bad entry refuses the
// whole list and names its line. A system, Windows or fonts folder that is a
// link out of the program folder allows nothing outside.
TEST_F(PlanTest, EntriesOutsideTheFoldersAreRefused)
{
    const struct {
        const char* nombre;
        QByteArray lista;
        int linea;
        const char* motivo;
        // Names a program subfolder that enlazarFuera turns into a link to fuera/ before the
        // build.
        const char* enlazada = nullptr;   // the program's folder that leads outside in this case
    } casos[] = {
        {"dot-dot after the placeholder", "[FILES]\n$APPPATH/a.txt\n$APPPATH/../x\n", 3, "\"..\""},
        {"dot-dot with backslashes", "[DLL]\n$WINSYSPATH\\..\\..\\x\n", 2, "\"..\""},
        {"an absolute path elsewhere", "[FILES]\n/etc/passwd\n", 2, "fuera de la carpeta"},
        {"a relative line", "[FILES]\na.txt\n", 2, "no es absoluta"},
        {"a placeholder in lower case", "[DLLUnregister]\n$apppath/a.txt\n", 2, "no es absoluta"},
        {"a font with a folder", "[FONT]\n../../x\n", 2, "solo por su nombre"},
        {"a font with a backslash", "[FONT]\n$WINPATH\\f.ttf\n", 2, "solo por su nombre"},
        {"a folder linked outward", "[FILES]\n$APPPATH/enlace/x\n", 2, "fuera de la carpeta"},
        {"a folder linked outward to nothing", "[FILES]\n$APPPATH/colgante/x\n", 2, "fuera de la carpeta"},
        {"a fonts folder linked outward", "[FONT]\nf.ttf\n", 2, "fuera de la carpeta", "windows/Fonts"},
        {"a Windows folder linked outward", "[FILES]\n$APPPATH/a.txt\n[FONT]\nf.ttf\n", 4, "fuera de la carpeta",
         "windows"},
        {"a system folder linked outward", "[DLLUnregister]\n$WINSYSPATH\\a.txt\n", 2, "fuera de la carpeta",
         "system"},
        {"a library while the system folder leads outward", "[DLL]\n$APPPATH/lib.so\n", 2,
         "la carpeta del sistema, donde se registran las librerías, queda fuera", "system"},
        {"a target named like a backup", "[FILES]\n$APPPATH/a.txt\n$APPPATH/a.txt.duruzevodevu-anterior\n", 3,
         "termina en \".duruzevodevu-anterior\", que la actualización reserva para sus archivos de trabajo"},
        {"a target named like the journal", "[FILES]\n$APPPATH/Actualizacion.duruzevodevu-diario\n", 2,
         "termina en \".duruzevodevu-diario\", que la actualización reserva para sus archivos de trabajo"},
        {"a source that is missing", "[FILES]\n$APPPATH/falta.txt\n", 2, "falta el archivo falta.txt"},
        {"a source that is a link", "[FILES]\n$APPPATH/enlace.ini\n", 2,
         "el archivo enlace.ini de la carpeta de la actualización es un enlace simbólico y no se acepta"},
        {"a target that is a folder", "[FILES]\n$APPPATH/a.txt\n$APPPATH/ayuda\n", 3, "es una carpeta"},
        // Only looked at: a pipe nobody writes would stop the run for ever.
        {"a source that is a pipe", "[FILES]\n$APPPATH/tuberia\n", 2,
         "tuberia de la carpeta de la actualización no es un archivo normal"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Folders are rebuilt for each case because some cases relink the system, Windows or fonts
        // folder.
        reiniciar();
        if (c.enlazada)
            enlazarFuera(c.enlazada);
        Plan plan;
        const auto rechazo = construir(c.lista, plan);
        ASSERT_TRUE(rechazo);
        EXPECT_EQ(rechazo->linea, c.linea);
        // A refusal carries the list's 1-based line both in linea and in the message text, and it
        // leaves no steps behind.
        EXPECT_TRUE(rechazo->mensaje().contains(QString::fromUtf8(c.motivo))) << rechazo->mensaje().toStdString();
        EXPECT_TRUE(rechazo->mensaje().contains(QStringLiteral("línea %1").arg(c.linea)));
        EXPECT_TRUE(plan.pasos.empty());
    }
}

TEST_F(PlanTest, TheSystemFolderIsTheOneTheSettingsName)
{
    // Rewriting the settings before the build moves $WINSYSPATH to lib/ and fonts to win/Fonts.
    escribir(raiz->filePath("programa/brumel.ini"), "[Carpetas]\nSistema=lib\nWindows=win\n");
    Plan plan;
    ASSERT_FALSE(construir("[DLL]\n$WINSYSPATH/lib.so\n[FONT]\nf.ttf\n", plan));
    ASSERT_EQ(plan.pasos.size(), 2u);
    EXPECT_EQ(plan.pasos[0].destino, QDir(app()).canonicalPath() + "/lib/lib.so");
    EXPECT_EQ(plan.pasos[1].destino, QDir(app()).canonicalPath() + "/win/Fonts/f.ttf");
}

// brumel.ini may place the system and Windows folders outside the program
// folder (here the system folder through a link): there they are allowed, as
// they resolve, but a link inside them that leads out is not.
TEST_F(PlanTest, FoldersTheSettingsPlaceOutsideAreAllowedAndConfineToo)
{
    const QDir r(raiz->path());
    ASSERT_TRUE(r.mkpath("sistema-real") && r.mkpath("win-fuera/Fonts"));
    // The settings give the system folder as ../sistema, which is a link to sistema-real outside
    // the program folder. Targets are therefore expected under its resolved path.
    ASSERT_TRUE(QFile::link(r.filePath("sistema-real"), r.filePath("sistema")));
    ASSERT_TRUE(QFile::link(r.filePath("fuera"), r.filePath("sistema-real/enlace")));
    // The Windows folder is given as an absolute path outside the program folder.
    escribir(r.filePath("programa/brumel.ini"),
             "[Carpetas]\nSistema=../sistema\nWindows=" + r.filePath("win-fuera").toUtf8() + "\n");
    const QString real = r.canonicalPath();

    Plan plan;
    const auto rechazo = construir("[DLL]\n$WINSYSPATH/lib.so\n[FONT]\nf.ttf\n", plan);
    ASSERT_FALSE(rechazo) << rechazo->mensaje().toStdString();
    EXPECT_TRUE(plan.sistemaPermitido);
    ASSERT_EQ(plan.pasos.size(), 2u);
    EXPECT_EQ(plan.pasos[0].destino, real + "/sistema-real/lib.so");
    EXPECT_EQ(plan.pasos[1].destino, real + "/win-fuera/Fonts/f.ttf");

    // Now the fonts folder inside the outside Windows folder becomes a link to fuera/. Both a path
    // through sistema-real/enlace and a font must then be refused.
    ASSERT_TRUE(QDir(r.filePath("win-fuera/Fonts")).removeRecursively());
    ASSERT_TRUE(QFile::link(r.filePath("fuera"), r.filePath("win-fuera/Fonts")));
    for (const QByteArray& lista : {QByteArray("[FILES]\n$WINSYSPATH/enlace/x\n"), QByteArray("[FONT]\nf.ttf\n")}) {
        SCOPED_TRACE(lista.constData());
        // The plan is reused here and only the refusal is checked.
        const auto fuera = construir(lista, plan);
        ASSERT_TRUE(fuera);
        EXPECT_TRUE(fuera->motivo.contains("fuera de la carpeta"));
    }
}

} // namespace
