/*
 * Compresses and decompresses whole files with zlib in 64 KiB chunks. The source is read through a
 * descriptor, and the output is staged in an atomic file that is committed only after the stream
 * ends cleanly; on any failure a Result is returned and the unfinished target is discarded.
 * Decompression checks each chunk against process-wide bounds on output size and free disk space.
 * An InflateBoundsGuard can replace those bounds for a scope and restores them afterwards. All
 * messages are in Spanish and name the source file.
 */
#include "Compression.h"

#include "system/files/AtomicFile.h"

#include <QByteArray>
#include <QDir>

#include <optional>
#include <unistd.h>

#include <zlib.h>

namespace plat::compression {

namespace {

using plat::sys::AtomicFile;
using plat::sys::FileError;

// This size, 65536 bytes, is used for both buffers and for each read and deflate or inflate step.
constexpr qint64 kChunk = 64 * 1024;

InflateBounds& currentBounds()
{
    // The bounds stay default-constructed until a guard sets them.
    static InflateBounds bounds;
    return bounds;
}

Result ioError(const FileError& error) { return {Status::IoError, error.message}; }

// zlib's own message may be null, hence the fallback text.
Result wrongFormat(const QString& source, const char* reason)
{
    return {Status::WrongFormat,
            QStringLiteral("'%1' no es un archivo comprimido válido: %2")
                .arg(QDir::toNativeSeparators(source), QString::fromUtf8(reason ? reason : "error desconocido"))};
}

Result outOfMemory() { return {Status::IoError, QStringLiteral("No hay memoria suficiente para comprimir o descomprimir")}; }

// The source, read by its descriptor, and the target, written by the file
// service; the descriptor is closed and an unfinished target discarded
// whatever way the operation ends.
struct FilePair {
    int in = -1;
    QString source;
    AtomicFile out;

    FilePair(const QString& source, const QString& target) : source(source), out(target) {}
    ~FilePair()
    {
        if (in >= 0)
            ::close(in);
    }

    // The source is opened first. If the target then fails to open, the destructor still closes
    // the descriptor.
    std::optional<Result> open()
    {
        FileError error;
        in = plat::sys::openRegularFile(source, &error);
        if (in < 0)
            return ioError(error);
        if (!out.open())
            return ioError(out.error());
        return std::nullopt;
    }

    // Bytes read, 0 at the end, or the failure.
    qint64 read(QByteArray& buffer, std::optional<Result>& failure)
    {
        FileError error;
        // A negative count both sets failure and is returned, so callers test failure before using
        // the count.
        const qint64 n = plat::sys::readRetrying(in, buffer.data(), buffer.size(), source, &error);
        if (n < 0)
            failure = ioError(error);
        return n;
    }

    std::optional<Result> write(const char* data, qint64 size)
    {
        if (!out.write(data, size))
            return ioError(out.error());
        return std::nullopt;
    }

    // A target whose folder could not be synced once it was in place is
    // taken back: a failure leaves no target.
    Result commit()
    {
        if (!out.commit()) {
            // An error with inPlace set means the file already stands at the target path; withdraw
            // takes it back so that no target is left.
            if (out.error().inPlace)
                out.withdraw();
            return ioError(out.error());
        }
        return {};
    }
};

// Whether size more bytes may be inflated into out; the bound passed otherwise.
std::optional<Result> withinBounds(const QString& source, const AtomicFile& out, qint64 size)
{
    const InflateBounds bounds = inflateBounds();
    // The bound is checked before the chunk is written. For example, with maxSize 1,000,000 and
    // 960,000 bytes already out, a 65,536-byte chunk reaches 1,025,536 and the whole file fails as
    // TooLarge.
    if (out.size() + size > bounds.maxSize)
        return Result{Status::TooLarge, QStringLiteral("El contenido de '%1' ocupa más de %2")
                                             .arg(QDir::toNativeSeparators(source), sizeText(bounds.maxSize))};
    const qint64 available = out.availableBytes();
    // A negative availability means the free space is unknown, and the free-space check is
    // skipped.
    if (available >= 0 && available - size < bounds.minFree)
        return Result{Status::DiskWouldFill,
                      QStringLiteral("El contenido de '%1' dejaría el disco con menos de %2 libres")
                          .arg(QDir::toNativeSeparators(source), sizeText(bounds.minFree))};
    return std::nullopt;
}

} // namespace

InflateBounds inflateBounds() { return currentBounds(); }

QString sizeText(qint64 bytes)
{
    // Whole multiples of 2^30 print as GB, so 2^31 prints "2 GB". MB is decimal: 1,500,000,000 is
    // not such a multiple and prints "1500 MB". Anything under a million prints as plain bytes.
    if (bytes >= (qint64(1) << 30) && bytes % (qint64(1) << 30) == 0)
        return QStringLiteral("%1 GB").arg(bytes >> 30);
    if (bytes >= 1000 * 1000)
        return QStringLiteral("%1 MB").arg(bytes / (1000 * 1000));
    return QStringLiteral("%1 bytes").arg(bytes);
}

// Saving the previous bounds lets nested guards restore them in reverse order.
InflateBoundsGuard::InflateBoundsGuard(InflateBounds bounds) : m_previous(currentBounds())
{
    currentBounds() = bounds;
}

InflateBoundsGuard::~InflateBoundsGuard() { currentBounds() = m_previous; }

Result compressFile(const QString& source, const QString& target)
{
    FilePair files(source, target);
    if (auto failed = files.open())
        return *failed;

    z_stream zs{};
    if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK)
        return outOfMemory();
    // End releases the zlib state on every return path below.
    struct End {
        z_stream* zs;
        ~End() { deflateEnd(zs); }
    } end{&zs};

    QByteArray inBuf(kChunk, Qt::Uninitialized);
    QByteArray outBuf(kChunk, Qt::Uninitialized);
    int flush = Z_NO_FLUSH;
    do {
        std::optional<Result> failed;
        const qint64 n = files.read(inBuf, failed);
        if (failed)
            return *failed;
        // A read of nothing is the end of the source: finish the stream.
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            zs.avail_out = static_cast<uInt>(kChunk);
            // A full output buffer means deflate may hold more output, so the loop drains it. Once
            // deflate leaves room after Z_FINISH, the stream is complete.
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
        return outOfMemory();
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};

    QByteArray inBuf(kChunk, Qt::Uninitialized);
    QByteArray outBuf(kChunk, Qt::Uninitialized);
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        std::optional<Result> failed;
        const qint64 n = files.read(inBuf, failed);
        if (failed)
            return *failed;
        if (n == 0) // also an empty source
            return wrongFormat(source, "el flujo termina antes de su marca de fin");
        zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            zs.avail_out = static_cast<uInt>(kChunk);
            ret = inflate(&zs, Z_NO_FLUSH);
            // Z_BUF_ERROR is not treated as a failure here. It means no progress with this input:
            // the inner loop then ends, and the outer loop reads more.
            if (ret == Z_DATA_ERROR || ret == Z_NEED_DICT)
                return wrongFormat(source, zs.msg);
            if (ret == Z_MEM_ERROR)
                return outOfMemory();
            const qint64 produced = kChunk - zs.avail_out;
            if (auto bound = withinBounds(source, files.out, produced))
                return *bound;
            if (auto failed = files.write(outBuf.constData(), produced))
                return *failed;
        } while (zs.avail_out == 0 && ret != Z_STREAM_END);
    }

    std::optional<Result> failed;
    QByteArray one(1, Qt::Uninitialized);
    // Bytes after the end marker, whether left in the buffer or read afterwards, reject the whole
    // file; for example, two concatenated gzip members fail here.
    if (zs.avail_in > 0 || files.read(one, failed) > 0)
        return wrongFormat(source, "hay datos después del fin del flujo");
    // A failed extra read returns a negative count, which is not greater than 0, so that failure
    // is checked on its own.
    if (failed)
        return *failed;
    return files.commit();
}

} // namespace plat::compression
