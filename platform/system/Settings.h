#pragma once
#include <QString>

namespace plat::sys {

// The program's configuration file, "brumel.ini" in the program folder.
// It holds what must not live in the code: database passwords, the
// delete-all password, the cipher key, and the stand-ins for system folders.
class Settings {
public:
    static QString fileName();   // full path of the settings file
    static QString value(const QString& section, const QString& key,
                         const QString& fallback = {});
    // The same, from the settings file of another program folder.
    static QString valueIn(const QString& programFolder, const QString& section, const QString& key,
                           const QString& fallback = {});
};

} // namespace plat::sys
