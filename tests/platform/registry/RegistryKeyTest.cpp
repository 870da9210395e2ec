#include "RegistryFixture.h"

#include "registry/RegistryKey.h"
#include "system/files/FileFaults.h"

#include "BloqueosPrueba.h"
#include "NombresRaros.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <optional>

using namespace plat::registry;

namespace {

using RegistryKeyTest = RegistryFixture;

const QString kMsInfo = "Software\\Microsoft\\Shared Tools\\MSInfo";

TEST_F(RegistryKeyTest, NamesCompareWithoutCaseAndKeepFirstSpelling)
{
    RegistryKey::create(Root::LocalMachine, kMsInfo).setValue("PATH", "/usr/bin/sysinfo");

    const auto key = RegistryKey::open(Root::LocalMachine, "SOFTWARE\\microsoft\\shared tools\\msinfo");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->path(), kMsInfo);
    EXPECT_EQ(key->value("path"), "/usr/bin/sysinfo");

    // Writing through other spellings changes the existing key and value.
    RegistryKey::create(Root::LocalMachine, "software\\MICROSOFT\\Shared Tools\\msinfo").setValue("Path", "/opt/x");
    EXPECT_EQ(key->value("PATH"), "/opt/x");
    EXPECT_EQ(key->valueNames(), QStringList{"PATH"});
    EXPECT_EQ(RegistryKey::open(Root::LocalMachine, "")->subKeys(), QStringList{"Software"});
    EXPECT_EQ(RegistryKey::open(Root::LocalMachine, "Software\\Microsoft")->subKeys(), QStringList{"Shared Tools"});
}

TEST_F(RegistryKeyTest, MissingKeysAndValues)
{
    RegistryKey::create(Root::LocalMachine, kMsInfo).setValue("PATH", "x");
    const struct {
        const char* path;
    } missing[] = {{"Software\\Microsoft\\Shared Tools Location"}, {"Software\\Microsoft\\Shared Tools\\MSInfo\\Sub"},
                   {"Hardware"}};
    for (const auto& m : missing) {
        SCOPED_TRACE(m.path);
        EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, m.path));
    }
    const auto key = RegistryKey::open(Root::LocalMachine, kMsInfo);
    EXPECT_EQ(key->value("MSINFO"), std::nullopt);
    // The key's name is not one of its values.
    EXPECT_EQ(key->value("MSInfo"), std::nullopt);
}

TEST_F(RegistryKeyTest, CreatedKeyWithoutValuesExists)
{
    const RegistryKey key = RegistryKey::create(Root::CurrentUser, "Software\\Norvex\\Empty");
    const auto opened = RegistryKey::open(Root::CurrentUser, "software\\norvex\\empty");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->valueNames().isEmpty());
    EXPECT_TRUE(opened->subKeys().isEmpty());
    EXPECT_EQ(RegistryKey::open(Root::CurrentUser, "Software\\Norvex")->subKeys(), QStringList{"Empty"});
}

TEST_F(RegistryKeyTest, SubKeysAndValueNamesListDirectChildrenOnly)
{
    RegistryKey::create(Root::LocalMachine, "Classes\\Prueba.cEco").setValue("Library", "/a.so");
    RegistryKey::create(Root::LocalMachine, "Classes\\Cifralia.cCifralia\\Deep\\Deeper");
    RegistryKey classes = RegistryKey::create(Root::LocalMachine, "Classes");
    classes.setValue("Version", "1");

    EXPECT_EQ(classes.subKeys(), (QStringList{"Cifralia.cCifralia", "Prueba.cEco"}));
    EXPECT_EQ(classes.valueNames(), QStringList{"Version"});
}

TEST_F(RegistryKeyTest, DeleteValueAndDeleteKey)
{
    RegistryKey key = RegistryKey::create(Root::LocalMachine, "Classes\\Prueba.cEco");
    key.setValue("Library", "/a.so");
    key.setValue("Other", "1");
    RegistryKey::create(Root::LocalMachine, "Classes\\Prueba.cEco\\Sub").setValue("x", "y");
    RegistryKey::create(Root::LocalMachine, "Classes\\Prueba.cEcoTwo").setValue("Library", "/b.so");

    key.deleteValue("LIBRARY");
    EXPECT_EQ(key.value("Library"), std::nullopt);
    EXPECT_EQ(key.valueNames(), QStringList{"Other"});

    EXPECT_TRUE(RegistryKey::deleteKey(Root::LocalMachine, "classes\\prueba.ceco"));
    EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, "Classes\\Prueba.cEco"));
    EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, "Classes\\Prueba.cEco\\Sub"));
    EXPECT_EQ(key.value("Other"), std::nullopt);
    EXPECT_THROW(key.setValue("Other", "2"), RegistryError);
    // A sibling whose name starts the same is untouched; the parent stays.
    EXPECT_EQ(RegistryKey::open(Root::LocalMachine, "Classes")->subKeys(), QStringList{"Prueba.cEcoTwo"});

    EXPECT_FALSE(RegistryKey::deleteKey(Root::LocalMachine, "Classes\\Prueba.cEco"));
    EXPECT_FALSE(RegistryKey::deleteKey(Root::LocalMachine, ""));
}

TEST_F(RegistryKeyTest, OddNamesRoundTrip)
{
    // Names holding characters the file format would otherwise take as structure.
    const QString names[] = {"a/b", "a\\b", "50%", "%2F", ".", "", "General", "x=y;z", " lead"};
    RegistryKey key = RegistryKey::create(Root::CurrentUser, "Software\\Odd/Key%");
    for (const QString& name : names)
        key.setValue(name, "value of [" + name + "]");
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(key.value(name), "value of [" + name + "]");
    }
    QStringList expected(std::begin(names), std::end(names));
    QStringList stored = key.valueNames();
    expected.sort();
    stored.sort();
    EXPECT_EQ(stored, expected);
    EXPECT_TRUE(key.subKeys().isEmpty());
    EXPECT_EQ(RegistryKey::open(Root::CurrentUser, "software")->subKeys(), QStringList{"Odd/Key%"});
}

TEST_F(RegistryKeyTest, RootsAreIndependent)
{
    RegistryKey::create(Root::CurrentUser, "Software\\Norvex").setValue("Who", "user");
    RegistryKey::create(Root::LocalMachine, "Software\\Norvex").setValue("Who", "machine");
    RegistryKey::deleteKey(Root::LocalMachine, "Software\\Norvex");

    EXPECT_EQ(RegistryKey::open(Root::CurrentUser, "Software\\Norvex")->value("Who"), "user");
    EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, "Software\\Norvex"));
    EXPECT_TRUE(QFile::exists(dir.filePath("user/registry.ini")));
    EXPECT_TRUE(QFile::exists(dir.filePath("machine/registry.ini")));
}

// A write that fails at any step of the file service leaves the file as it
// was, and the error says why.
TEST_F(RegistryKeyTest, AFailedWriteLeavesTheFileAsItWas)
{
    RegistryKey key = RegistryKey::create(Root::LocalMachine, "Classes\\Cifralia.cCifralia");
    key.setValue("Ruta", "/programa/system/libCifralia.so");
    const QString file = dir.filePath("machine/registry.ini");
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    ASSERT_FALSE(before.isEmpty());

    const struct {
        plat::sys::FileStep step;
        int code;
        const char* message;
    } cases[] = {
        {plat::sys::FileStep::Write, ENOSPC, "No se puede escribir '%1': el disco está lleno."},
        {plat::sys::FileStep::Sync, EIO, "No se puede escribir '%1': error de lectura o escritura en el disco."},
        {plat::sys::FileStep::Rename, EROFS, "No se puede sustituir '%1': el disco es de solo lectura."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        plat::sys::FileFaultGuard fault(
            [&](plat::sys::FileStep step, const QString& target) { return step == c.step && target == file ? c.code : 0; });
        try {
            key.setValue("Otra", "valor");
            ADD_FAILURE() << "no error";
        } catch (const RegistryError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(c.message).arg(file));
        }
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(QDir(dir.filePath("machine")).entryList(QDir::Files | QDir::Hidden), QStringList{"registry.ini"});
    }
    EXPECT_EQ(key.value("Otra"), std::nullopt);
    EXPECT_EQ(key.value("Ruta"), "/programa/system/libCifralia.so");
}

// A write that would leave the file as it is does not touch it: it succeeds
// even where writing the file would fail.
TEST_F(RegistryKeyTest, AnUnchangedFileIsNotWrittenAgain)
{
    RegistryKey key = RegistryKey::create(Root::LocalMachine, kMsInfo);
    key.setValue("Path", "/usr/bin/sysinfo");
    const QString file = dir.filePath("machine/registry.ini");
    plat::sys::FileFaultGuard full(
        [&](plat::sys::FileStep step, const QString& target) { return step == plat::sys::FileStep::Write && target == file ? ENOSPC : 0; });

    EXPECT_NO_THROW(RegistryKey::create(Root::LocalMachine, kMsInfo).setValue("PATH", "/usr/bin/sysinfo"));
    EXPECT_THROW(key.setValue("Path", "/opt/x"), RegistryError);
    EXPECT_EQ(key.value("Path"), "/usr/bin/sysinfo");
}

TEST_F(RegistryKeyTest, UnwritableFileThrows)
{
    // The root file's folder is a plain file, so nothing can be written.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry::setRootFile(Root::LocalMachine, dir.filePath("blocker/registry.ini"));

    EXPECT_THROW(RegistryKey::create(Root::LocalMachine, "Classes"), RegistryError);
    EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, "Classes"));
}

// The machine registry, or its lock, that is not a regular file is never
// opened (a pipe would hold the program up for ever): the registry reads as
// unreadable, a write is refused naming the file, and the name stays as it
// was.
TEST_F(RegistryKeyTest, ARegistryOrItsLockThatIsNotARegularFileIsNotOpened)
{
    const QString registro = dir.filePath("machine/registry.ini");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("machine")));
    for (const QString& nombre : {registro, registro + ".lock"})
        for (const auto& clase : pruebas::NombresRaros()) {
            SCOPED_TRACE(testing::Message() << nombre.toStdString() << ": " << clase.nombre);
            const bool registroMismo = nombre == registro;
            if (registroMismo && clase.raro == pruebas::Raro::EnlaceRoto)
                continue;   // nothing there: an empty registry
            ASSERT_TRUE(pruebas::CrearRaro(clase.raro, nombre));
            const mode_t era = pruebas::ClaseDe(nombre);
            if (registroMismo) {
                EXPECT_FALSE(Registry::readable(Root::LocalMachine));
                EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, kMsInfo));
            }
            try {
                RegistryKey::create(Root::LocalMachine, kMsInfo).setValue("PATH", "/usr/bin/sysinfo");
                ADD_FAILURE() << "written";
            } catch (const RegistryError& e) {
                const QString texto = QString::fromStdString(e.what());
                EXPECT_TRUE(texto.contains("'" + (registroMismo ? registro : registro + ".lock") + "'"))
                    << e.what();
            }
            EXPECT_EQ(pruebas::ClaseDe(nombre), era);
            pruebas::QuitarRaro(nombre);
        }
}

} // namespace

namespace {

// The registry's lock of another machine (a program folder on a shared
// folder) that stays fresh while a write waits for it refuses the write,
// naming that machine and the lock file, and saying for how long it counts.
TEST_F(RegistryKeyTest, ALockOfAnotherMachineIsNamedWithIt)
{
    const QString registro = dir.filePath("machine/registry.ini");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("machine")));
    ASSERT_TRUE(pruebas::EscribirArchivo(registro + ".lock", pruebas::RegistroDeBloqueo(4242, "aula-7")));
    try {
        RegistryKey::create(Root::LocalMachine, kMsInfo).setValue("PATH", "/usr/bin/sysinfo");
        ADD_FAILURE() << "written";
    } catch (const RegistryError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "El registro '" + registro + "' está bloqueado desde el equipo aula-7, según '" + registro
                      + ".lock'. Vuelva a intentarlo cuando ese equipo lo libere, o pasados 30 segundos desde que "
                        "dejó de usarlo.");
    }
    EXPECT_TRUE(QFile::exists(registro + ".lock")) << "left as it was";
}

// The registry's lock left by a program that crashed holds nothing: a write
// goes ahead at once. No name beside the lock is used: a pipe or a folder
// where Qt's lock keeps its side lock (".rmlock") holds nothing up and is
// left as it is.
TEST_F(RegistryKeyTest, ALockLeftByACrashDoesNotHoldAWriteUp)
{
    const QString bloqueo = dir.filePath("machine/registry.ini.lock");
    const QString junto = bloqueo + ".rmlock";
    ASSERT_TRUE(QDir().mkpath(dir.filePath("machine")));
    const auto casos = pruebas::BloqueosDejados();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(pruebas::EscribirArchivo(bloqueo, c.contenido));
        if (c.raroJunto) {
            ASSERT_TRUE(pruebas::CrearRaro(*c.raroJunto, junto));
        }
        const mode_t era = pruebas::ClaseDe(junto);
        {
            pruebas::VigiaTuberia vigia(junto, std::chrono::seconds(3));
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_NO_THROW(RegistryKey::create(Root::LocalMachine, kMsInfo).setValue("PATH", c.nombre));
            EXPECT_LT(reloj.elapsed(), 3000);
            EXPECT_FALSE(vigia.atascado());
        }
        const auto clave = RegistryKey::open(Root::LocalMachine, kMsInfo);
        ASSERT_TRUE(clave);
        EXPECT_EQ(clave->value("PATH"), QString(c.nombre));
        EXPECT_FALSE(QFile::exists(bloqueo)) << "let go once written";
        EXPECT_EQ(pruebas::ClaseDe(junto), era);
        pruebas::QuitarRaro(junto);
    }
}

} // namespace
