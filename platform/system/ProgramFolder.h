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

// Where a path in a program folder leaves it once its links are followed:
// the first symbolic link below the folder on the way to path (a folder
// such as BdImport, any folder between, the file itself) that leads to a
// place outside the folder, to the folder itself, or nowhere. Anyone who
// can write the program folder can put such a link there, and whatever is
// written or removed through it lands elsewhere. Empty while the path stays
// in the folder as far as it exists (a name not there yet leads nowhere
// else), and for a path not in the folder as written.
QString linkLeadingOutside(const QString& programFolder, const QString& path);
inline bool leadsOutside(const QString& programFolder, const QString& path)
{
    return !linkLeadingOutside(programFolder, path).isEmpty();
}

} // namespace plat::sys
