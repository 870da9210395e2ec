/*
 * Tests the class registry, object creation and late-bound calls on created objects. The fixture
 * installs a test server library in a temporary program folder, and the tests check its round
 * trip: registering the library records its path under the class id, createObject looks that id up
 * regardless of case and makes the object, and unregistering makes creation fail. The failure
 * tests place various files at the registered path and expect error ErrCantCreateObject with a
 * matching description. Each table case deletes the whole Classes key afterwards, so every case
 * starts from an empty class registry.
 */
#include "ComFixture.h"

#include "com/ClassRegistry.h"
#include "com/ComServer.h"
#include "com/LateBinding.h"
#include "com/Registration.h"
#include "registry/RegistryKey.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <memory>

#include <sys/stat.h>

using namespace plat::com;
using plat::registry::RegistryKey;
using plat::registry::Root;

namespace {

// Reduces createObject to one number for table checks: 0 when an object was made (and deleted at
// once), otherwise the ComError number it threw.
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

// Runs the whole life cycle in order; the object made in the middle outlives the unregistration so
// the last check can call it.
TEST_F(ClassRegistryTest, RegisterCreateCallUnregister)
{
    const RegistrationResult registered = registerLibrary(server());
    ASSERT_TRUE(registered.ok()) << registered.message.toStdString();
    // Looking up an all-lowercase id still finds the class, and the path given back is the one the
    // fixture installed.
    EXPECT_EQ(registeredLibrary("prueba.ceco"), server());

    // Held in a unique_ptr, so it is deleted only when the test ends, after the library has been
    // unregistered.
    std::unique_ptr<QObject> eco(createObject("Prueba.cEco"));
    ASSERT_TRUE(eco);
    // The object is a real cEco, not a wrapper: its meta-object names the server's own class.
    EXPECT_STREQ(eco->metaObject()->className(), "cEco");
    EXPECT_EQ(callByName(eco.get(), "Eco", {"hola"}), "eco: hola");
    EXPECT_EQ(getProperty(eco.get(), "prefijo"), "eco: ");
    // setProperty goes through Qt directly, so it uses the exact Q_PROPERTY name; the prefix
    // becomes "> " for the calls that follow.
    eco->setProperty("Prefijo", "> ");
    // invoke finds the method by a lowercase name and passes one argument, giving the new prefix
    // plus the text.
    EXPECT_EQ(invoke(eco.get(), "eco", "adiós"), "> adiós");
    EXPECT_EQ(errorOfCreate("PRUEBA.CECO"), 0);

    ASSERT_TRUE(unregisterLibrary(server()).ok());
    EXPECT_EQ(registeredLibrary("Prueba.cEco"), std::nullopt);
    // Once the class key is gone, the same id fails like any id that was never registered.
    EXPECT_EQ(errorOfCreate("Prueba.cEco"), ErrCantCreateObject);
    // Objects made before the library was unregistered keep working.
    EXPECT_EQ(callByName(eco.get(), "Eco", {"sigue"}), "> sigue");
}

// Every failure is error 429. A library that cannot be loaded is named, with
// the cause, in Spanish; one that is not a regular file is never opened (a
// pipe would hold the program for ever).
TEST_F(ClassRegistryTest, CreateObjectFailures)
{
    const QString notAServer = dir.filePath("system/libnoserver.so");
    ASSERT_TRUE(QFile::copy(NOT_A_SERVER, notAServer));
    const QString pipe = dir.filePath("system/libtuberia.so");
    // A named pipe with owner-only permissions. If the loader opened it for reading, that open
    // would block until a writer appeared.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath("system/libcarpeta.so");
    ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
    const QString damaged = dir.filePath("system/libdanada.so");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Begins with the ELF magic bytes and then plain text, so the file looks like a library at
        // first but cannot be loaded.
        file.write("\x7f" "ELF y nada más");
    }
    const QString generic = "El componente ActiveX no puede crear el objeto";
    // Builds the expected text for a load failure; with path P and cause "no existe" it gives "No
    // se puede cargar 'P': no existe.".
    const auto cannotLoad = [](const QString& path, const QString& cause) {
        return "No se puede cargar '" + path + "': " + cause + ".";
    };
    const struct {
        const char* name;
        QString progId;
        QString library; // registered for progId when not empty
        QString description;
    } cases[] = {
        {"not registered", "Prueba.cNada", {}, generic},
        {"library file missing", "Prueba.cEco", dir.filePath("system/libnada.so"),
         cannotLoad(dir.filePath("system/libnada.so"), "no existe")},
        {"a pipe at the library", "Prueba.cEco", pipe, cannotLoad(pipe, "no es un archivo normal, sino una tubería")},
        {"a folder at the library", "Prueba.cEco", folder,
         cannotLoad(folder, "no es un archivo normal, sino una carpeta")},
        {"a damaged library", "Prueba.cEco", damaged, cannotLoad(damaged, "el archivo está dañado o no es una biblioteca")},
        {"library without the factory", "Prueba.cEco", notAServer, generic},
        {"library does not serve the id", "Prueba.cOtro", server(), generic},
        {"invalid id", "Prueba\\cEco", {}, generic},
        {"empty id", "", {}, generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only cases with a library write a class key; the rest look up ids that have nothing
        // registered.
        if (!c.library.isEmpty())
            RegistryKey::create(Root::LocalMachine, classKeyPath(c.progId)).setValue("Library", c.library);
        try {
            delete createObject(c.progId);
            // Reached only if creation did not throw, which every case here counts as a failure.
            ADD_FAILURE() << "created";
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), ErrCantCreateObject);
            EXPECT_EQ(e.description(), c.description);
        }
        // Deleting the whole Classes key keeps one case's registration from leaking into the next.
        RegistryKey::deleteKey(Root::LocalMachine, "Classes");
    }
}

// A program folder moved or copied elsewhere keeps a registry that names the
// libraries of the folder it came from: the library of the same name in this
// folder serves, and the registry learns it. A library outside the folder
// is never loaded, not even through a link.
TEST_F(ClassRegistryTest, AMovedFolderLoadsItsOwnLibraryNeverOneOutside)
{
    // Stands for the folder the program came from; the fixture's dir is the folder it now runs in.
    QTemporaryDir original;
    ASSERT_TRUE(QDir(original.path()).mkpath("system"));
    const QString outside = original.filePath("system/libcom_test_server.so");
    ASSERT_TRUE(QFile::copy(COM_TEST_SERVER, outside));
    ASSERT_TRUE(QFile::copy(COM_TEST_SERVER, original.filePath("libcipher.so")));
    ASSERT_TRUE(QFile::copy(COM_TEST_SERVER, dir.filePath("libcipher.so")));
    ASSERT_TRUE(QFile::copy(COM_TEST_SERVER, original.filePath("libsolofuera.so")));
    // A symbolic link inside this folder's system folder whose target lies in the original folder.
    ASSERT_TRUE(QFile::link(outside, dir.filePath("system/libenlace.so")));
    const struct {
        const char* name;
        QString registered;
        std::optional<QString> used;   // nullopt: not created
    } cases[] = {
        {"the same file in this system folder", outside, server()},
        {"the same file in the program folder itself", original.filePath("libcipher.so"), dir.filePath("libcipher.so")},
        {"only outside", original.filePath("libsolofuera.so"), std::nullopt},
        {"a link leading outside", dir.filePath("system/libenlace.so"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryKey::create(Root::LocalMachine, classKeyPath("Prueba.cEco")).setValue("Library", c.registered);
        // The registered path is expected to map to the file of the same name in this folder, or
        // to nullopt when only the outside file exists or the path leads outside.
        EXPECT_EQ(registeredLibrary("Prueba.cEco"), c.used);
        // After a lookup that succeeds, the stored value is the path actually used; after one that
        // fails, it is still the value as registered.
        EXPECT_EQ(RegistryKey::open(Root::LocalMachine, classKeyPath("Prueba.cEco"))->value("Library"),
                  c.used.value_or(c.registered))
            << "the registry names the library used";
        EXPECT_EQ(errorOfCreate("Prueba.cEco"), c.used ? 0 : int(ErrCantCreateObject));
    }
    // The libraries loaded came from this folder only.
    QFile maps("/proc/self/maps");
    // /proc/self/maps lists every file mapped into this process, so any library loaded from the
    // original folder would show its path here.
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(maps.readAll()).contains(original.path()));
}

TEST_F(ClassRegistryTest, RegisterLibraryFailures)
{
    // An empty plain file: used as a library it cannot load, and used as the parent folder of the
    // registry file it makes that file impossible to write.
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
        {"registry cannot be written", server(), dir.filePath("blocker/registry.ini"), Status::ServerFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case points the machine root at its own registry file; the valid file is restored
        // after the loop.
        plat::registry::Registry::setRootFile(Root::LocalMachine, c.registryFile);
        const RegistrationResult r = registerLibrary(c.library);
        EXPECT_EQ(r.status, c.expected);
        EXPECT_FALSE(r.message.isEmpty());
        // Unregistering from a registry that has nothing to remove succeeds.
        if (c.expected != Status::ServerFailed) {
            // Unregistering the same library is expected to end with the same status as
            // registering it.
            EXPECT_EQ(unregisterLibrary(c.library).status, c.expected);
        }
    }
    plat::registry::Registry::setRootFile(Root::LocalMachine, machineFile());
    // No failed registration may leave a Classes key behind in the machine registry.
    EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, "Classes"));
}

TEST_F(ClassRegistryTest, CanUnloadOnlyWithoutLiveObjects)
{
    ASSERT_TRUE(registerLibrary(server()).ok());
    // Resolves the unload export from the installed server file; the checks below expect its
    // answer to follow the objects made through createObject.
    QLibrary library(server());
    const auto canUnloadNow = reinterpret_cast<CanUnloadNowFunction>(library.resolve(kCanUnloadNowExport));
    ASSERT_TRUE(canUnloadNow);

    // Before any object exists, the server reports that it can be unloaded.
    EXPECT_EQ(canUnloadNow(), ServerOk);
    auto* first = createObject("Prueba.cEco");
    auto* second = createObject("Prueba.cEco");
    EXPECT_EQ(canUnloadNow(), ServerInUse);
    delete first;
    // One object is still alive, so the server stays in use until the last one is deleted.
    EXPECT_EQ(canUnloadNow(), ServerInUse);
    delete second;
    EXPECT_EQ(canUnloadNow(), ServerOk);
}

} // namespace
