#include "system/Settings.h"
#include "system/ProgramFolder.h"

#include <QSettings>

namespace plat::sys {

QString Settings::fileName()
{
    return inProgramFolder(QStringLiteral("brumel.ini"));
}

QString Settings::value(const QString& section, const QString& key, const QString& fallback)
{
    QSettings ini(fileName(), QSettings::IniFormat);
    return ini.value(section + QLatin1Char('/') + key, fallback).toString();
}

} // namespace plat::sys
