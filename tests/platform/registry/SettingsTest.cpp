#include "RegistryFixture.h"

#include "registry/RegistryKey.h"
#include "registry/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace plat::registry;

namespace {

using SettingsTest = RegistryFixture;

const QString kSection = "Brumel\\CurrentVersion\\6.0.9";

TEST_F(SettingsTest, MissingSettingGivesDefault)
{
    EXPECT_EQ(getSetting("Norvex", kSection, "0", "3915"), "3915");
    saveSetting("Norvex", kSection, "1", "1425");
    EXPECT_EQ(getSetting("Norvex", kSection, "0", "3915"), "3915");
    EXPECT_EQ(getSetting("Norvex", kSection, "0"), QString());
}

TEST_F(SettingsTest, SavedSettingIsReadBackFromTheUserRoot)
{
    saveSetting("Norvex", kSection, "0", "4000");
    saveSetting("Norvex", kSection, "0", "4100");

    EXPECT_EQ(getSetting("norvex", "brumel\\currentversion\\6.0.9", "0", "3915"), "4100");
    const auto key = RegistryKey::open(Root::CurrentUser,
                                       "Software\\VB and VBA Program Settings\\Norvex\\Brumel\\CurrentVersion\\6.0.9");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->valueNames(), QStringList{"0"});
    EXPECT_FALSE(RegistryKey::open(Root::LocalMachine, "Software"));
}

// A settings file kept with the user's other settings and linked from its
// place is read and written through the link: the link stays, the file it
// leads to holds what was saved, with the permissions it had.
TEST_F(SettingsTest, ASettingsFileThatIsALinkIsWrittenThroughIt)
{
    const QString enlace = dir.filePath("user/registry.ini");
    const QString guardado = dir.filePath("dotfiles/brumel.ini");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("user")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("dotfiles")));
    for (const bool existe : {true, false}) {
        SCOPED_TRACE(existe ? "a file of its own" : "a file not made yet");
        QFile::remove(guardado);
        QFile::remove(enlace);
        if (existe) {
            saveSetting("Norvex", kSection, "0", "4000");
            ASSERT_TRUE(QFile::rename(enlace, guardado));
            ASSERT_EQ(::chmod(QFile::encodeName(guardado).constData(), 0600), 0);
        }
        ASSERT_TRUE(QFile::link(guardado, enlace));
        if (existe)
            EXPECT_EQ(getSetting("Norvex", kSection, "0"), "4000");

        saveSetting("Norvex", kSection, "1", "1425");

        EXPECT_TRUE(QFileInfo(enlace).isSymLink());
        EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), guardado);
        EXPECT_EQ(getSetting("Norvex", kSection, "1"), "1425");
        EXPECT_EQ(getSetting("Norvex", kSection, "0"), existe ? "4000" : "");
        QFile file(guardado);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("1=1425"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(guardado).constData(), &st), 0);
        if (existe)
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(QDir(dir.filePath("user")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{"registry.ini"});
    }
}

} // namespace
