#include "system/Settings.h"
#include "system/ProgramFolder.h"
#include "system/files/RegularFile.h"

#include <QDir>
#include <QSettings>

namespace plat::sys {

QString Settings::fileName()
{
    return inProgramFolder(QStringLiteral("brumel.ini"));
}

QString Settings::value(const QString& section, const QString& key, const QString& fallback)
{
    return valueIn(programFolder(), section, key, fallback);
}

QString Settings::valueIn(const QString& programFolder, const QString& section, const QString& key,
                          const QString& fallback)
{
    const QString file = QDir(programFolder).filePath(QStringLiteral("brumel.ini"));
    // QSettings would wait on a pipe: a settings file that is not a regular
    // file holds no settings (the program's start says so).
    if (checkRegularName(file))
        return fallback;
    QSettings ini(file, QSettings::IniFormat);
    return ini.value(section + QLatin1Char('/') + key, fallback).toString();
}

} // namespace plat::sys
