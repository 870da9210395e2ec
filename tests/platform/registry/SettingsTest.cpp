#include "RegistryFixture.h"

#include "registry/RegistryKey.h"
#include "registry/Settings.h"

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

} // namespace
