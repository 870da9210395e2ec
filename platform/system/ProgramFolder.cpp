#include "system/ProgramFolder.h"
#include "system/Settings.h"

#include <QCoreApplication>
#include <QDir>

namespace plat::sys {

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString folderSetting(const QString& folder, const char* key, const char* fallback)
{
    QString value = Settings::valueIn(folder, QStringLiteral("Carpetas"), QString::fromLatin1(key));
    if (value.isEmpty())
        value = QString::fromLatin1(fallback);
    return QDir::cleanPath(QDir(folder).absoluteFilePath(value));
}
} // namespace

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    overrideFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString inProgramFolder(const QString& relative)
{
    return QDir(programFolder()).filePath(relative);
}

QString systemFolder() { return systemFolderOf(programFolder()); }
QString windowsFolder() { return windowsFolderOf(programFolder()); }

QString systemFolderOf(const QString& folder) { return folderSetting(folder, "Sistema", "system"); }
QString windowsFolderOf(const QString& folder) { return folderSetting(folder, "Windows", "windows"); }

QString importFolderOf(const QString& folder) { return QDir(folder).filePath(QStringLiteral("BdImport")); }

QString importedFileOf(const QString& folder, const QString& registeredPath)
{
    return importFolderOf(folder) + QLatin1Char('/') + fileNameOf(registeredPath);
}

QString fileNameOf(const QString& path)
{
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

} // namespace plat::sys
