#include "RegistryFixture.h"

#include "registry/RegistryKey.h"
#include "registry/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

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

// The settings file's link is followed as the system follows it, where it
// leads through a folder link and "..": what is saved is what the next
// read gives, in the file the link really leads to, and nothing is made
// where the link's text, tidied, would point.
TEST_F(SettingsTest, ALinkThroughAFolderLinkAndUpIsWrittenWhereItLeads)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("user")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("w")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("real/a")));
    ASSERT_TRUE(QFile::link(dir.filePath("real/a"), dir.filePath("w/l")));
    ASSERT_TRUE(QFile::link(dir.filePath("w/l/../brumel.ini"), dir.filePath("user/registry.ini")));

    saveSetting("Norvex", kSection, "0", "4000");
    saveSetting("Norvex", kSection, "0", "4100");

    EXPECT_EQ(getSetting("Norvex", kSection, "0"), "4100");
    QFile real(dir.filePath("real/brumel.ini"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    EXPECT_TRUE(real.readAll().contains("0=4100"));
    EXPECT_EQ(QDir(dir.filePath("w")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"l"});
    EXPECT_TRUE(QFileInfo(dir.filePath("user/registry.ini")).isSymLink());
}

// A settings file whose link leads to a pipe or a folder is refused as it
// is saved, naming the link and what it leads to; nothing is changed or
// left beside it.
TEST_F(SettingsTest, ALinkToWhatIsNoFileIsRefusedNamingBoth)
{
    const QString enlace = dir.filePath("user/registry.ini");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("user")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("fuera")));
    const QString fuera = QFileInfo(dir.filePath("fuera")).canonicalFilePath();
    const struct {
        const char* kind;
        std::function<bool(const QString&)> make;
        mode_t mode;
    } cases[] = {
        {"una tubería", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         S_IFIFO},
        {"una carpeta", [](const QString& p) { return QDir().mkdir(p); }, S_IFDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString cosa = dir.filePath("fuera/cosa");
        ASSERT_TRUE(c.make(cosa));
        ASSERT_TRUE(QFile::link(cosa, enlace));
        try {
            saveSetting("Norvex", kSection, "0", "4000");
            ADD_FAILURE() << "saved";
        } catch (const RegistryError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()),
                      "No se puede escribir '" + enlace + "': es un enlace simbólico a '" + fuera
                          + "/cosa', que no es un archivo normal, sino " + c.kind + ".");
        }
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(cosa).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.mode);
        EXPECT_TRUE(QFileInfo(enlace).isSymLink());
        EXPECT_EQ(QDir(dir.filePath("user")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{"registry.ini"});
        EXPECT_EQ(QDir(dir.filePath("fuera")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{"cosa"});
        QFile::remove(enlace);
        QFileInfo(cosa).isDir() ? QDir().rmdir(cosa) : QFile::remove(cosa);
    }
}

} // namespace
