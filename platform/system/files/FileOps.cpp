#include "system/files/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plat::sys {

namespace {
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
} // namespace

bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool copyFileDurably(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("No se puede leer %1: %2").arg(source, in.errorString()));
        return false;
    }
    QSaveFile out(target);   // writes beside the target, flushes, then renames
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("No se puede escribir %1: %2").arg(target, out.errorString()));
        return false;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    while (true) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            setError(error, QStringLiteral("No se puede leer %1: %2").arg(source, in.errorString()));
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            out.cancelWriting();
            setError(error, QStringLiteral("No se puede escribir %1: %2").arg(target, out.errorString()));
            return false;
        }
    }
    if (!out.commit()) {
        setError(error, QStringLiteral("No se puede escribir %1: %2").arg(target, out.errorString()));
        return false;
    }
    return true;
}

bool replaceFile(const QString& source, const QString& target, QString* error)
{
    if (!syncFile(source)) {
        setError(error, QStringLiteral("No se puede leer %1").arg(source));
        return false;
    }
    return renameDurably(source, target, error);
}

bool renameDurably(const QString& source, const QString& target, QString* error)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        setError(error, QStringLiteral("No se puede sustituir %1: %2")
                            .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // The rename itself is durable once the folder is.
    syncFile(QFileInfo(target).absolutePath());
    return true;
}

bool sameContents(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 16);
        const QByteArray y = fb.read(1 << 16);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace plat::sys
