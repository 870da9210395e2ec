// The cipher class as the program reaches it: registered, created by its
// programmatic id, with the key of the settings file, called by name.

#include "com/ClassRegistry.h"
#include "com/ComError.h"
#include "com/LateBinding.h"
#include "com/Registration.h"
#include "registry/Registry.h"
#include "system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QFileInfo>
#include <memory>

using plat::registry::Registry;
using plat::registry::Root;

namespace {

// The programmatic id that createObject resolves through the registration made in SetUp.
const QString kClase = QStringLiteral("Cifralia.cCifralia");

class cCifraliaTest : public ::testing::Test {
protected:
    // Points the program folder and the local-machine registry file into the temporary folder.
    // Then it copies the library there and registers that copy, so createObject finds the class
    // without touching the real machine.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        plat::sys::setProgramFolder(dir.path());
        Registry::setRootFile(Root::LocalMachine, dir.filePath("system/registry.ini"));
        // Installed in the program folder, where the programs load it from.
        const QString libreria = dir.filePath(QFileInfo(CIFRALIA_LIBRARY).fileName());
        ASSERT_TRUE(QFile::copy(CIFRALIA_LIBRARY, libreria));
        const auto registro = plat::com::registerLibrary(libreria);
        ASSERT_TRUE(registro.ok()) << registro.message.toStdString();
    }
    // Resets both roots before the temporary folder is deleted, so later tests don't resolve into
    // a folder that no longer exists.
    void TearDown() override
    {
        Registry::setRootFile(Root::LocalMachine, {});
        plat::sys::setProgramFolder({});
    }

    // Truncate replaces the whole settings file, so each loop case sees only its own [Seguridad]
    // line.
    void ajustes(const QString& seguridad)
    {
        QFile ini(dir.filePath("brumel.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[Seguridad]\n" + seguridad + "\n").toUtf8());
    }

    QTemporaryDir dir;
};

TEST_F(cCifraliaTest, DeciphersInPlaceWhatItEnciphered)
{
    ajustes("ClaveCifrado=8025653ce1d67e9eca7a8b013282741b6f4549f474d1c1279da70fc0ec060b87");
    std::unique_ptr<QObject> cifrado(plat::com::createObject(kClase));

    const QString guardada = plat::com::invoke(cifrado.get(), "Cifrar", QStringLiteral("clave1")).toString();
    QVariantList args{guardada};
    // callByRef writes the deciphered text back into args[0]. Its return value says whether the
    // call succeeded.
    EXPECT_EQ(plat::com::callByRef(cifrado.get(), "Descifrar", args), true);
    EXPECT_EQ(args.first().toString(), "clave1");

    // A text that does not decipher comes back empty, never as it was.
    QVariantList ajeno{QStringLiteral("clave1")};
    EXPECT_EQ(plat::com::callByRef(cifrado.get(), "Descifrar", ajeno), false);
    EXPECT_EQ(ajeno.first().toString(), "");
}

TEST_F(cCifraliaTest, WithoutAValidKeyTheClassCannotBeCreated)
{
    // The three cases are no key line at all, a key with an empty value, and a key of only 16
    // digits.
    const char* casos[] = {"", "ClaveCifrado=", "ClaveCifrado=8025653ce1d67e9e"};
    for (const char* seguridad : casos) {
        SCOPED_TRACE(seguridad);
        ajustes(seguridad);
        try {
            // Only reached if creation succeeded; the delete frees the object before the failure
            // is recorded.
            delete plat::com::createObject(kClase);
            ADD_FAILURE() << "created without a key";
        } catch (const plat::com::ComError& e) {
            EXPECT_EQ(e.number(), plat::com::ErrCantCreateObject);
        }
    }
}

} // namespace
