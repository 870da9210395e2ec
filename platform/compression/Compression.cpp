#include "Compression.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

#include <zlib.h>

namespace plat::compression {

namespace {

constexpr qint64 kChunk = 64 * 1024;

Result ioError(const QString& action, const QFileDevice& file)
{
    return {Status::IoError, QStringLiteral("Cannot %1 %2: %3").arg(action, file.fileName(), file.errorString())};
}

Result wrongFormat(const QString& source, const char* reason)
{
    return {Status::WrongFormat, QStringLiteral("%1 is not a valid compressed file: %2")
                                     .arg(source, QString::fromUtf8(reason ? reason : "unknown error"))};
}

// Opens both files. The target is a QSaveFile: its data goes to a temporary
// file in the target's folder, which commit() syncs to disk and renames over
// the target; if commit() is never reached the temporary file is removed.
struct FilePair {
    QFile in;
    QSaveFile out;

    FilePair(const QString& source, const QString& target) : in(source), out(target) {}

    std::optional<Result> open()
    {
        if (!in.open(QIODevice::ReadOnly))
            return ioError(QStringLiteral("read"), in);
        if (!out.open(QIODevice::WriteOnly))
            return ioError(QStringLiteral("write"), out);
        return std::nullopt;
    }

    std::optional<Result> write(const char* data, qint64 size)
    {
        if (out.write(data, size) != size)
            return ioError(QStringLiteral("write"), out);
        return std::nullopt;
    }

    Result commit()
    {
        if (!out.commit())
            return ioError(QStringLiteral("write"), out);
        return {};
    }
};

} // namespace

Result compressFile(const QString& source, const QString& target)
{
    FilePair files(source, target);
    if (auto failed = files.open())
        return *failed;

    z_stream zs{};
    if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK)
        return {Status::IoError, QStringLiteral("Cannot start compression: out of memory")};
    struct End {
        z_stream* zs;
        ~End() { deflateEnd(zs); }
    } end{&zs};

    QByteArray inBuf(kChunk, Qt::Uninitialized);
    QByteArray outBuf(kChunk, Qt::Uninitialized);
    int flush = Z_NO_FLUSH;
    do {
        const qint64 n = files.in.read(inBuf.data(), kChunk);
        if (n < 0)
            return ioError(QStringLiteral("read"), files.in);
        // A read of nothing is the end of the source: finish the stream.
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            zs.avail_out = static_cast<uInt>(kChunk);
            deflate(&zs, flush);
            if (auto failed = files.write(outBuf.constData(), kChunk - zs.avail_out))
                return *failed;
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);

    return files.commit();
}

Result decompressFile(const QString& source, const QString& target)
{
    FilePair files(source, target);
    if (auto failed = files.open())
        return *failed;

    z_stream zs{};
    // 15 + 32: largest window, and detect a zlib or a gzip header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK)
        return {Status::IoError, QStringLiteral("Cannot start decompression: out of memory")};
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};

    QByteArray inBuf(kChunk, Qt::Uninitialized);
    QByteArray outBuf(kChunk, Qt::Uninitialized);
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        const qint64 n = files.in.read(inBuf.data(), kChunk);
        if (n < 0)
            return ioError(QStringLiteral("read"), files.in);
        if (n == 0) // also an empty source
            return wrongFormat(source, "the stream ends before its end marker");
        zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            zs.avail_out = static_cast<uInt>(kChunk);
            ret = inflate(&zs, Z_NO_FLUSH);
            if (ret == Z_DATA_ERROR || ret == Z_NEED_DICT)
                return wrongFormat(source, zs.msg);
            if (ret == Z_MEM_ERROR)
                return {Status::IoError, QStringLiteral("Cannot decompress %1: out of memory").arg(source)};
            if (auto failed = files.write(outBuf.constData(), kChunk - zs.avail_out))
                return *failed;
        } while (zs.avail_out == 0 && ret != Z_STREAM_END);
    }

    char extra;
    if (zs.avail_in > 0 || files.in.read(&extra, 1) > 0)
        return wrongFormat(source, "data follows the end of the stream");
    return files.commit();
}

} // namespace plat::compression
