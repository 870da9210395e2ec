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

// The folder where a program folder keeps its imported publications.
QString importFolderOf(const QString& programFolder);
// Where a program folder keeps a registered publication: its import folder
// and the file name of the registered path. The program and its report
// library both find a publication this way, so that a folder that was
// moved or copied works on its own files, never on those of the folder the
// register names.
QString importedFileOf(const QString& programFolder, const QString& registeredPath);
// The file name of a path written with either separator, '/' or '\'.
QString fileNameOf(const QString& path);

} // namespace plat::sys
