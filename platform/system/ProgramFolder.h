#pragma once
#include <QString>

namespace plat::sys {

// The folder of the running program: where its databases, its settings file,
// its help and its imported publications live. Tests point it elsewhere.
QString programFolder();
void setProgramFolder(const QString& folder);   // empty restores the default

// Joins the program folder and a relative path with the native separator rules.
QString inProgramFolder(const QString& relative);

// The folders that stand in for the Windows system folder and the Windows
// folder: named by the settings file, by default system/ and windows/ under
// the program folder.
QString systemFolder();
QString windowsFolder();

// The same folders for any program folder, as its own settings file names
// them: what the updater needs for the folder the user chose.
QString systemFolderOf(const QString& programFolder);
QString windowsFolderOf(const QString& programFolder);

} // namespace plat::sys
