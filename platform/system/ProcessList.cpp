/*
 * Looks through the process folders under procRoot for an executable with a given name. A numeric
 * entry's exe link gives the full file name. Where that link cannot be read, comm gives a name the
 * kernel may have cut short, so the wanted name is cut to match.
 */
#include "system/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plat::sys {

namespace {

const QString Deleted = QStringLiteral(" (deleted)");

// The kernel keeps only the first 15 bytes of a program's name in comm.
constexpr int CommLength = 15;

QString executableName(const QString& processFolder, bool* truncated)
{
    *truncated = false;
    QString target = QFile::symLinkTarget(processFolder + QStringLiteral("/exe"));
    if (!target.isEmpty()) {
        if (target.endsWith(Deleted))
            target.chop(Deleted.size());
        return target.section(QLatin1Char('/'), -1);
    }
    QFile comm(processFolder + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    *truncated = true;
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace

bool isProgramRunning(const QString& name, const QString& procRoot)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return false;
    const QStringList pids = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool number = false;
        // Only entries whose names are numbers are processes; all others are skipped.
        pid.toLongLong(&number);
        if (!number)
            continue;
        bool truncated = false;
        const QString found = executableName(procRoot + QLatin1Char('/') + pid, &truncated);
        // An empty name means neither exe nor comm could be read, as for a process gone since the
        // listing.
        if (found.isEmpty())
            continue;
        // Against comm the wanted name is cut to 15 characters, so "VeryLongProgramName" is
        // compared as "VeryLongProgram".
        const QString compared = truncated ? wanted.left(CommLength) : wanted;
        if (found.compare(compared, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace plat::sys
