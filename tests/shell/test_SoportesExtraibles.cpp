/*
 * Checks how ElegirCarpetaInicial picks the folder a save dialog opens on. It takes the user's
 * media folders, the current mount points and the home folder. A single medium mounted directly
 * under one of the media folders is chosen. Several media give the media folder that holds them.
 * Anything else falls back to home.
 */
#include "SoportesExtraibles.h"

#include <gtest/gtest.h>

using brumel::ElegirCarpetaInicial;

TEST(SoportesExtraiblesTest, TheSaveDialogOpensOnTheUsersMediumWhenThereIsOne)
{
    // Both folders already end in the user's name, so a medium of "anabel" under /media must not
    // match the prefix "/media/ana".
    const QStringList carpetas = {"/media/ana", "/run/media/ana"};
    // These system mounts lie under no media folder, so on their own they always lead to home.
    const QStringList sistema = {"/", "/boot", "/home", "/run", "/run/user/1000"};
    const struct {
        const char* nombre;
        QStringList montajes;
        QString esperada;
    } cases[] = {
        {"nothing mounted", sistema, "/home/ana"},
        {"one medium", sistema + QStringList{"/media/ana/USB"}, "/media/ana/USB"},
        {"one medium where other systems mount them", sistema + QStringList{"/run/media/ana/KINGSTON"},
         "/run/media/ana/KINGSTON"},
        {"a name with blanks", sistema + QStringList{"/media/ana/MI DISCO"}, "/media/ana/MI DISCO"},
        {"two media: the folder to choose in", sistema + QStringList{"/media/ana/USB", "/media/ana/SD"}, "/media/ana"},
        {"the first folder holding a medium", sistema + QStringList{"/run/media/ana/SD"}, "/run/media/ana/SD"},
        {"another user's medium", sistema + QStringList{"/media/luis/USB", "/media/anabel/USB"}, "/home/ana"},
        {"a mount inside a medium is not another medium",
         sistema + QStringList{"/media/ana/USB", "/media/ana/USB/imagen"}, "/media/ana/USB"},
        {"a file system mounted on the media folder itself", sistema + QStringList{"/media/ana"}, "/home/ana"},
        {"a mount point written with a final slash", sistema + QStringList{"/media/ana/USB/"}, "/media/ana/USB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElegirCarpetaInicial(carpetas, c.montajes, "/home/ana"), c.esperada) << c.nombre;
    // With no media folders to look in, even a mounted medium leads to home.
    EXPECT_EQ(ElegirCarpetaInicial({}, {"/media/ana/USB"}, "/home/ana"), "/home/ana") << "no user name known";
}
