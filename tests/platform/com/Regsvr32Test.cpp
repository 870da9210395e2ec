#include "ComFixture.h"
#include "FileSizeLimit.h"

#include "com/ClassRegistry.h"
#include "registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace plat::com;

namespace {

class Regsvr32Test : public ComFixture {
protected:
    // Runs the tool with the given machine registry file (none: the tool's own
    // rule); gives its exit code.
    int run(const QStringList& args, const QString& registryFile, const QString& workingDir = {},
            const QString& program = REGSVR32)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (registryFile.isEmpty())
            env.remove("BRUMEL_MACHINE_REGISTRY");
        else
            env.insert("BRUMEL_MACHINE_REGISTRY", registryFile);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A copy of the tool elsewhere still finds the platform libraries of the build.
        env.insert("LD_LIBRARY_PATH", QFileInfo(REGSVR32).absolutePath());
        tool.setProcessEnvironment(env);
        if (!workingDir.isEmpty())
            tool.setWorkingDirectory(workingDir);
        tool.start(program, args);
        if (!tool.waitForFinished(20000)) {
            tool.kill();
            tool.waitForFinished();
            ADD_FAILURE() << "regsvr32 did not finish";
            return -1;
        }
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        return tool.exitCode();
    }
};

TEST_F(Regsvr32Test, RegistersAndUnregisters)
{
    ASSERT_EQ(run({"/s", server()}, machineFile()), 0);
    EXPECT_EQ(registeredLibrary("Prueba.cEco"), server());

    // The updater's order: library first, then the options.
    ASSERT_EQ(run({server(), "/U", "/S"}, machineFile()), 0);
    EXPECT_EQ(registeredLibrary("Prueba.cEco"), std::nullopt);
    EXPECT_TRUE(QFile::exists(machineFile()));
}

TEST_F(Regsvr32Test, RelativePathIsRegisteredAbsolute)
{
    const QFileInfo installed(server());
    ASSERT_EQ(run({"-s", installed.fileName()}, machineFile(), installed.absolutePath()), 0);
    EXPECT_EQ(registeredLibrary("Prueba.cEco"), installed.absoluteFilePath());
}

TEST_F(Regsvr32Test, FailuresGiveNonZeroExitCodes)
{
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* name;
        QStringList args;
        QString registryFile;
        int expected;
    } cases[] = {
        {"no library", {"/s"}, machineFile(), 1},
        {"two libraries", {"/s", COM_TEST_SERVER, COM_TEST_SERVER}, machineFile(), 1},
        {"missing library", {"/s", dir.filePath("libnothing.so")}, machineFile(), 3},
        {"library without the exports", {"/s", NOT_A_SERVER}, machineFile(), 4},
        {"registry cannot be written", {"/s", COM_TEST_SERVER}, dir.filePath("blocker/registry.ini"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.args, c.registryFile), c.expected);
    }
    EXPECT_FALSE(QFile::exists(machineFile()));
}

// On a full disk the tool fails, and the machine registry, with every class
// registered in it, stays as it was.
TEST_F(Regsvr32Test, AFullDiskLeavesTheRegistryAsItWas)
{
    QDir().mkpath(QFileInfo(machineFile()).path());
    QFile registry(machineFile());
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    const QByteArray before = "[Classes]\nCifralia.cCifralia\\.=\nCifralia.cCifralia\\Library=/programa/system/"
                              "libCifralia.so\nQInformeBrumel.cAsignarDatos\\.=\n";
    registry.write(before);
    registry.close();

    const QDir carpeta(QFileInfo(machineFile()).path());
    const QStringList archivos = carpeta.entryList(QDir::Files | QDir::Hidden);
    int code = 0;
    {
        // Room for the registry's lock, not for the registry with anything more.
        FileSizeLimit full(before.size());
        ASSERT_TRUE(full.active());
        code = run({"/s", COM_TEST_SERVER}, machineFile());
    }
    EXPECT_EQ(code, 5);
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_EQ(registry.readAll(), before);
    EXPECT_EQ(carpeta.entryList(QDir::Files | QDir::Hidden), archivos) << "nothing left beside it";
}

// The tool, wherever it runs from inside a program folder, writes that
// folder's machine registry, where the programs of the folder look classes up.
TEST_F(Regsvr32Test, WritesTheMachineRegistryOfItsProgramFolder)
{
    const struct {
        const char* name;
        QString settings;   // brumel.ini of the program folder
        QString toolFolder; // where the tool lies, relative to the program folder
        QString registry;   // the file it must write, relative to the program folder
    } cases[] = {
        {"in the default system folder", "[Seguridad]\nClaveCifrado=x\n", "system", "system/registry.ini"},
        {"in a system folder named by the settings", "[Carpetas]\nSistema=lib\n", "lib", "lib/registry.ini"},
        {"in the program folder itself", "[Carpetas]\nSistema=system\n", ".", "system/registry.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile settings(folder.filePath("brumel.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(c.settings.toUtf8());
        settings.close();
        ASSERT_TRUE(QDir(folder.path()).mkpath(c.toolFolder));
        const QString tool = QDir(folder.filePath(c.toolFolder)).filePath("regsvr32");
        ASSERT_TRUE(QFile::copy(REGSVR32, tool));

        ASSERT_EQ(run({"/s", server()}, {}, {}, tool), 0);

        const QString expected = QDir::cleanPath(folder.filePath(c.registry));
        EXPECT_TRUE(QFile::exists(expected));
        // A program of the folder (Brumel beside brumel.ini) finds the class.
        EXPECT_EQ(plat::registry::Registry::programFolderOf(folder.path()), QDir::cleanPath(folder.path()));
        EXPECT_EQ(plat::registry::Registry::machineFileOf(folder.path()), expected);
        plat::registry::Registry::setRootFile(plat::registry::Root::LocalMachine, expected);
        EXPECT_EQ(registeredLibrary("Prueba.cEco"), server());
    }
}

} // namespace
