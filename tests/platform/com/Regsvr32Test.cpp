#include "ComFixture.h"

#include "com/ClassRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace plat::com;

namespace {

class Regsvr32Test : public ComFixture {
protected:
    // Runs the tool with the given machine registry file; gives its exit code.
    int run(const QStringList& args, const QString& registryFile, const QString& workingDir = {})
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRUMEL_MACHINE_REGISTRY", registryFile);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        tool.setProcessEnvironment(env);
        if (!workingDir.isEmpty())
            tool.setWorkingDirectory(workingDir);
        tool.start(REGSVR32, args);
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
    const QString server = QFileInfo(COM_TEST_SERVER).absoluteFilePath();
    ASSERT_EQ(run({"/s", server}, machineFile()), 0);
    EXPECT_EQ(registeredLibrary("Prueba.cEco"), server);

    // The updater's order: library first, then the options.
    ASSERT_EQ(run({server, "/U", "/S"}, machineFile()), 0);
    EXPECT_EQ(registeredLibrary("Prueba.cEco"), std::nullopt);
    EXPECT_TRUE(QFile::exists(machineFile()));
}

TEST_F(Regsvr32Test, RelativePathIsRegisteredAbsolute)
{
    const QFileInfo server(COM_TEST_SERVER);
    ASSERT_EQ(run({"-s", server.fileName()}, machineFile(), server.absolutePath()), 0);
    EXPECT_EQ(registeredLibrary("Prueba.cEco"), server.absoluteFilePath());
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

} // namespace
