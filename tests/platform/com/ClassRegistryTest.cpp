#include "ComFixture.h"

#include "com/ClassRegistry.h"
#include "com/ComServer.h"
#include "com/LateBinding.h"
#include "com/Registration.h"
#include "registry/RegistryKey.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <memory>

using namespace plat::com;
using plat::registry::RegistryKey;
using plat::registry::Root;

namespace {

const QString kServer = QFileInfo(COM_TEST_SERVER).absoluteFilePath();

int errorOfCreate(const QString& progId)
{
    try {
        delete createObject(progId);
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

using ClassRegistryTest = ComFixture;

TEST_F(ClassRegistryTest, RegisterCreateCallUnregister)
{
    const RegistrationResult registered = registerLibrary(COM_TEST_SERVER);
    ASSERT_TRUE(registered.ok()) << registered.message.toStdString();
    EXPECT_EQ(registeredLibrary("prueba.ceco"), kServer);

    std::unique_ptr<QObject> eco(createObject("Prueba.cEco"));
    ASSERT_TRUE(eco);
    EXPECT_STREQ(eco->metaObject()->className(), "cEco");
    EXPECT_EQ(callByName(eco.get(), "Eco", {"hola"}), "eco: hola");
    EXPECT_EQ(getProperty(eco.get(), "prefijo"), "eco: ");
    eco->setProperty("Prefijo", "> ");
    EXPECT_EQ(invoke(eco.get(), "eco", "adiós"), "> adiós");
    EXPECT_EQ(errorOfCreate("PRUEBA.CECO"), 0);

    ASSERT_TRUE(unregisterLibrary(COM_TEST_SERVER).ok());
    EXPECT_EQ(registeredLibrary("Prueba.cEco"), std::nullopt);
    EXPECT_EQ(errorOfCreate("Prueba.cEco"), ErrCantCreateObject);
    // Objects made before the library was unregistered keep working.
    EXPECT_EQ(callByName(eco.get(), "Eco", {"sigue"}), "> sigue");
}

TEST_F(ClassRegistryTest, CreateObjectFailures)
{
    const struct {
        const char* name;
        QString progId;
        QString library; // registered for progId when not empty
    } cases[] = {
        {"not registered", "Prueba.cNada", {}},
        {"library file missing", "Prueba.cEco", dir.filePath("missing/libcom_test_server.so")},
        {"library without the factory", "Prueba.cEco", NOT_A_SERVER},
        {"library does not serve the id", "Prueba.cOtro", kServer},
        {"invalid id", "Prueba\\cEco", {}},
        {"empty id", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.library.isEmpty())
            RegistryKey::create(Root::LocalMachine, classKeyPath(c.progId)).setValue("Library", c.library);
        EXPECT_EQ(errorOfCreate(c.progId), ErrCantCreateObject);
        RegistryKey::deleteKey(Root::LocalMachine, "Classes");
    }
}

TEST_F(ClassRegistryTest, RegisterLibraryFailures)
{
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    using Status = RegistrationResult::Status;
    const struct {
        const char* name;
        QString library;
        QString registryFile;
        Status expected;
    } cases[] = {
        {"missing file", dir.filePath("libnothing.so"), machineFile(), Status::LoadFailed},
        {"not a library", dir.filePath("blocker"), machineFile(), Status::LoadFailed},
        {"library without the exports", NOT_A_SERVER, machineFile(), Status::EntryPointMissing},
        {"registry cannot be written", COM_TEST_SERVER, dir.filePath("blocker/registry.ini"), Status::ServerFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::registry::Registry::setRootFile(Root::LocalMachine, c.registryFile);
        const RegistrationResult r = registerLibrary(c.library);
        EXPECT_EQ(r.status, c.expected);
        EXPECT_FALSE(r.message.isEmpty());
        // Unregistering from a registry that has nothing to remove succeeds.
        if (c.expected != Status::ServerFailed) {
            EXPECT_EQ(unregisterLibrary(c.library).status, c.expected);
        }
    }
    plat::registry::Registry::setRootFile(Root::LocalMachine, machineFile());
    EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, "Classes"));
}

TEST_F(ClassRegistryTest, CanUnloadOnlyWithoutLiveObjects)
{
    ASSERT_TRUE(registerLibrary(COM_TEST_SERVER).ok());
    QLibrary library(COM_TEST_SERVER);
    const auto canUnloadNow = reinterpret_cast<CanUnloadNowFunction>(library.resolve(kCanUnloadNowExport));
    ASSERT_TRUE(canUnloadNow);

    EXPECT_EQ(canUnloadNow(), ServerOk);
    auto* first = createObject("Prueba.cEco");
    auto* second = createObject("Prueba.cEco");
    EXPECT_EQ(canUnloadNow(), ServerInUse);
    delete first;
    EXPECT_EQ(canUnloadNow(), ServerInUse);
    delete second;
    EXPECT_EQ(canUnloadNow(), ServerOk);
}

} // namespace
