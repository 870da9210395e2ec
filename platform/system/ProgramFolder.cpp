#include "system/ProgramFolder.h"
#include "system/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plat::sys {

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

// A relative setting is taken from folder, so "system" under /opt/app gives /opt/app/system. An
// absolute setting is kept as it is, and cleanPath drops ./ and ../ parts.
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
    // The folder is stored absolute, so a relative one is resolved against the current directory
    // at the time of this call.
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

QString linkLeadingOutside(const QString& folder, const QString& path)
{
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(path));
    // The trailing slash keeps /opt/app2 from counting as inside /opt/app. A path such as ../x
    // fails the prefix test and gives empty, and so does the folder itself.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!target.startsWith(prefix))
        return {};
    // Links must lead inside the folder as it is after its own links. When the folder does not
    // exist, real is empty and any link met counts as leading outside.
    const QString real = QFileInfo(base).canonicalFilePath();
    const QString realPrefix = real.endsWith(QLatin1Char('/')) ? real : real + QLatin1Char('/');
    // Name by name: a folder or file that is no link lies where its parent
    // does, so only the links need following, each to its end.
    QString current = base;
    for (const QString& name : target.mid(prefix.size()).split(QLatin1Char('/'))) {
        current = QDir(current).filePath(name);
        const QFileInfo info(current);
        if (info.isSymLink()) {
            const QString leads = info.canonicalFilePath();   // empty for a link to nothing
            if (real.isEmpty() || leads.isEmpty() || !leads.startsWith(realPrefix))
                return current;
        } else if (!info.exists()) {
            // A missing name ends the walk, since nothing below it can be a link yet.
            return {};
        }
    }
    return {};
}

QString fileNameOf(const QString& path)
{
    // With neither separator present, lastIndexOf gives -1 and mid(0) returns the whole path.
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

} // namespace plat::sys
