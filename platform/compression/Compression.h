#pragma once
// Whole-file compression. Files are streamed in chunks, so their size does
// not matter, and the target is written to a temporary file beside it that
// replaces the target only when the whole operation succeeded: a failure
// never leaves a partial target, and an existing target stays as it was.

#include <QString>

namespace plat::compression {

enum class Status {
    Ok,
    WrongFormat, // the source is not a complete, undamaged zlib or gzip stream
    IoError,     // a file could not be read or written; see the message
};

struct Result {
    Status status = Status::Ok;
    QString message; // empty on success; names the file and the reason otherwise

    bool ok() const { return status == Status::Ok; }
};

// Writes source as one zlib stream at the best compression level.
Result compressFile(const QString& source, const QString& target);

// Reads a zlib or gzip stream (a single gzip member) and writes what it holds.
// An empty source, a damaged or truncated stream, or data after the end of
// the stream is WrongFormat. A valid stream of nothing gives an empty target.
Result decompressFile(const QString& source, const QString& target);

} // namespace plat::compression
