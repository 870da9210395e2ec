#pragma once
// Per-user program settings by application, section and key, kept in the
// current user's root under "Software\VB and VBA Program Settings\<app>\<section>".
// A section may itself be a backslash path ("Brumel\CurrentVersion\6.0.9").

#include <QString>

namespace plat::registry {

// The stored text, or defaultValue when the setting is absent.
QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});
// Throws RegistryError if the settings cannot be written.
void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

} // namespace plat::registry
