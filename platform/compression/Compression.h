#pragma once
// Whole-file compression. Files are streamed in chunks, so their size does
// not matter, and the target is written through the file service
// (AtomicFile), so a failure never leaves a partial target. A failure before
// the new file takes the target's name leaves an existing target as it was.
// Only the sync of the folder can fail after that: the new file is then
// removed again and the failure reported, so the target is gone, and so is
// a file it replaced.
//
// Inflating is bounded: a damaged or hostile stream that would inflate past
// a publication's reasonable size, or fill the disk, is stopped and what it
// wrote removed.

#include <QString>

namespace plat::compression {

enum class Status {
    Ok,
    WrongFormat,    // the source is not a complete, undamaged zlib or gzip stream
    IoError,        // a file could not be read or written; see the message
    TooLarge,       // the inflated file would pass InflateBounds::maxSize
    DiskWouldFill,  // the disk would keep less than InflateBounds::minFree
};

struct Result {
    Status status = Status::Ok;
    QString message; // empty on success; in Spanish, names the file and the reason otherwise

    bool ok() const { return status == Status::Ok; }
};

// What inflating may take. A large school's publication is tens of MB.
struct InflateBounds {
    qint64 maxSize = qint64(1) << 30;        // bytes the inflated file may hold
    qint64 minFree = 100 * 1000 * 1000;      // bytes the disk must keep free
};

// The bounds every inflate keeps.
InflateBounds inflateBounds();
// A bound as the messages give it: "1 GB", "100 MB".
QString sizeText(qint64 bytes);

// For tests: other bounds for the guard's lifetime.
class InflateBoundsGuard {
public:
    explicit InflateBoundsGuard(InflateBounds bounds);
    ~InflateBoundsGuard();
    InflateBoundsGuard(const InflateBoundsGuard&) = delete;
    InflateBoundsGuard& operator=(const InflateBoundsGuard&) = delete;

private:
    InflateBounds m_previous;
};

// Writes source as one zlib stream at the best compression level.
Result compressFile(const QString& source, const QString& target);

// Reads a zlib or gzip stream (a single gzip member) and writes what it holds.
// An empty source, a damaged or truncated stream, or data after the end of
// the stream is WrongFormat. A valid stream of nothing gives an empty target.
// Past inflateBounds() it stops with TooLarge or DiskWouldFill.
Result decompressFile(const QString& source, const QString& target);

} // namespace plat::compression
