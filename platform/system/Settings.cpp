#include "system/Settings.h"
#include "system/ProgramFolder.h"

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
    QSettings ini(QDir(programFolder).filePath(QStringLiteral("brumel.ini")), QSettings::IniFormat);
    return ini.value(section + QLatin1Char('/') + key, fallback).toString();
}

} // namespace plat::sys
