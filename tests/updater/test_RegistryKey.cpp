/*
 * Tests RegistryKey against plat::registry::Registry, whose current-user and local-machine roots
 * the fixture points at files in a temporary folder and clears after each test. The tests cover
 * values written with a "TYPE:name" prefix and read back, and reads of missing keys and values.
 * They also cover the 1012 error when the backing file turns unreadable, how long a handle found
 * through ClaveDe stays open, and listing and deleting subkeys and values, with ErrorRegistro
 * raised on failure.
 */
#include "RegistryKey.h"

#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace actualizador;
using plat::registry::Registry;
using plat::registry::Root;

namespace {

class RegistryKeyTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        // Pointing both roots at files in this test's temporary folder keeps each test's registry
        // apart. TearDown passes an empty path so that no later test keeps using these files.
        Registry::setRootFile(Root::CurrentUser, dir.filePath("usuario.ini"));
        Registry::setRootFile(Root::LocalMachine, dir.filePath("maquina.ini"));
    }
    void TearDown() override
    {
        Registry::setRootFile(Root::CurrentUser, {});
        Registry::setRootFile(Root::LocalMachine, {});
    }
};

TEST_F(RegistryKeyTest, TypedValuesReadBackAsTheyWereWritten)
{
    RegistryKey clave;
    EXPECT_TRUE(clave.CreateKey(HKEY_CURRENT_USER, "Software\\Norvex\\Prueba"));
    // The prefix before the colon picks the type regardless of case ("sz", "Binary") and is
    // dropped from the stored name. A DWORD reads back unsigned in a qint64, so -1 becomes
    // 4294967295. Binary bytes read back as hex without leading zeros, so 0A becomes A, and empty
    // binary reads back as a fixed text.
    const struct {
        const char* nombre;
        QVariant escrito;
        QVariant leido;
    } casos[] = {
        {"SZ:Texto", QString("hola"), QString("hola")},
        {"sz:Marca", QString("dword:00000001"), QString("dword:00000001")},
        {"DWORD:Cero", 0, qint64(0)},
        {"DWORD:Negativo", -1, qint64(4294967295LL)},
        {"DWORD:Grande", 4294967295.0, qint64(4294967295LL)},
        {"DWORD:Mitad", 2147483648.0, qint64(2147483648LL)},
        {"BINARY:Bytes", QString("0A,1B,2C"), QString("A,1B,2C")},
        {"Binary:UnDigito", QString("A,1B,2C"), QString("A,1B,2C")},
        {"BINARY:Vacio", QString(""), QString("(valor binario de longitud cero)")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        clave.setValue(c.nombre, c.escrito);
        const QString nombre = QString(c.nombre).section(':', 1);
        EXPECT_EQ(clave.Value(nombre), c.leido);
    }
    // Bytes read back write the same bytes again.
    clave.setValue("BINARY:Copia", clave.Value("Bytes"));
    EXPECT_EQ(clave.Value("Copia"), QString("A,1B,2C"));
}

TEST_F(RegistryKeyTest, WhatIsNotThereReadsEmpty)
{
    RegistryKey clave;
    // With no key open, Value gives an invalid QVariant instead of throwing.
    EXPECT_FALSE(clave.Value("Nada").isValid());
    clave.OpenKey(HKEY_LOCAL_MACHINE, "Software\\NoExiste");
    // Opening a key that does not exist leaves no handle instead of creating the key.
    EXPECT_EQ(clave.Handle(), 0u);
    clave.CreateKey(HKEY_LOCAL_MACHINE, "Software\\Existe");
    EXPECT_FALSE(clave.Value("Nada").isValid());
    // An empty name after the prefix writes the default value; a null string there reads back as a
    // fixed text.
    clave.setValue("SZ:", QString());
    EXPECT_EQ(clave.Value(""), QString("(valor no establecido)"));
    // Only the default value: no names.
    EXPECT_EQ(clave.ValueNames(), QStringList());
    // A prefix it does not know writes nothing.
    clave.setValue("QWORD:Otro", 5);
    EXPECT_FALSE(clave.Value("Otro").isValid());
}

// The file changes under an open key so that it can no longer be read: reading
// a value says so with 1012 instead of answering that the value is missing.
TEST_F(RegistryKeyTest, AValueOfARegistryThatCannotBeReadFailsWith1012)
{
    const QString archivo = dir.filePath("maquina.ini");
    const struct {
        const char* nombre;
        std::function<bool()> estropear;
    } casos[] = {
        {"a folder in the file's place", [&] { return QFile::remove(archivo) && QDir().mkdir(archivo); }},
        {"a file that is no registry", [&] {
             QFile f(archivo);
             return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("[Software\\Norvex\nTexto=") > 0;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(archivo);
        QDir(archivo).removeRecursively();
        RegistryKey clave;
        clave.CreateKey(HKEY_LOCAL_MACHINE, "Software\\Norvex");
        clave.setValue("SZ:Texto", QString("hola"));
        ASSERT_EQ(clave.Value("Texto"), QString("hola"));

        // The file is broken only after a successful read, so the failure comes from reading the
        // value, not from opening the key.
        ASSERT_TRUE(c.estropear());
        try {
            clave.Value("Texto");
            ADD_FAILURE() << "reading an unreadable registry must fail";
        } catch (const ErrorRegistro& e) {
            EXPECT_EQ(e.numero(), 1012);
            EXPECT_EQ(e.origen(), "RegistryKey.GetRegistryValueLen");
            EXPECT_EQ(e.descripcion(),
                      "Error al recuperar el tipo y la longitud de un valor en el registro value 'Texto'");
        }
    }
}

TEST_F(RegistryKeyTest, AHandleHandedOutStaysOpen)
{
    RegistryKey clave;
    clave.CreateKey(HKEY_CURRENT_USER, "Primera");
    // Reading Handle() hands the key out, so creating Segunda afterwards does not close Primera
    // and ClaveDe still finds it by that handle.
    const quint32 primera = clave.Handle();
    clave.CreateKey(HKEY_CURRENT_USER, "Segunda");
    ASSERT_TRUE(RegistryKey::ClaveDe(primera));
    EXPECT_EQ(RegistryKey::ClaveDe(primera)->path(), "Primera");

    // Not handed out: opening another closes it.
    const quint32 segunda = clave.Handle();
    // An explicit CloseKey releases the key even after its handle was handed out.
    clave.CloseKey();
    EXPECT_TRUE(RegistryKey::ClaveDe(segunda) == std::nullopt);
    clave.OpenKey(HKEY_CURRENT_USER, "Segunda");
    EXPECT_TRUE(clave.Handle() != 0);
}

TEST_F(RegistryKeyTest, ListsAndDeletes)
{
    RegistryKey clave;
    EXPECT_TRUE(clave.CreateKey(HKEY_LOCAL_MACHINE, "Software\\Norvex"));
    // Key names match without regard to case, so creating the same key in lower case returns
    // false.
    EXPECT_FALSE(clave.CreateKey(HKEY_LOCAL_MACHINE, "software\\norvex"));
    clave.CreateKey(HKEY_LOCAL_MACHINE, "Software\\Norvex\\Brumel");
    clave.CreateKey(HKEY_LOCAL_MACHINE, "Software\\Norvex\\Informes");
    clave.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Norvex");
    clave.setValue("SZ:Uno", QString("1"));
    clave.setValue("DWORD:Dos", 2);
    EXPECT_EQ(clave.SubKeyNames(), QStringList({"Brumel", "Informes"}));
    // Subkey names are compared in order, but value names are sorted first because their order is
    // not asserted.
    QStringList nombres = clave.ValueNames();
    nombres.sort();
    EXPECT_EQ(nombres, QStringList({"Dos", "Uno"}));

    clave.DeleteValue("Uno");
    EXPECT_EQ(clave.ValueNames(), QStringList({"Dos"}));
    try {
        clave.DeleteValue("Uno");
        ADD_FAILURE() << "deleting a missing value must fail";
    } catch (const ErrorRegistro& e) {
        EXPECT_EQ(e.origen(), "RegistryKey.DeleteValue");
        EXPECT_EQ(e.descripcion(), "Error al borrar el valor del registro 'Uno'");
    }
    clave.DeleteKey(HKEY_LOCAL_MACHINE, "Software\\Norvex\\Informes");
    // Deleting a key, here a subkey rather than the open one, also closes the current key. After
    // that, listing, writing and deleting the same key again all throw.
    EXPECT_EQ(clave.Handle(), 0u);
    EXPECT_THROW(clave.SubKeyNames(), ErrorRegistro);
    EXPECT_THROW(clave.DeleteKey(HKEY_LOCAL_MACHINE, "Software\\Norvex\\Informes"), ErrorRegistro);
    EXPECT_THROW(clave.setValue("SZ:Suelto", QString("x")), ErrorRegistro);
}

} // namespace
