/*
 * Tests whole-file compression: compressFile writes a zlib stream, and decompressFile reads zlib
 * or gzip and reports a Status with a message. A fixture gives each test a fresh temporary folder,
 * with helpers to write, read and list its files, so tests can check that a failure leaves no
 * target and no temporary file behind, and that an earlier target survives. Other helpers make
 * repeatable sample data, gzip data through zlib's file API, and large zero streams built in
 * chunks. The inflate limits are changed only through InflateBoundsGuard, which must restore the
 * defaults when it goes out of scope.
 */
#include "compression/Compression.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>
#include <sys/statvfs.h>

#include <zlib.h>

using namespace plat::compression;

namespace {

// Text-like bytes from a small alphabet: compressible, but not trivially.
QByteArray sampleData(qsizetype size)
{
    // sizeof counts the terminating zero, so the range 0 to sizeof - 2 ends at '\n' and the zero
    // never enters the data.
    static const char alphabet[] = "abcdefghij klmnopqrstuvwxyz0123456789\n";
    // The fixed seed gives the same bytes on every run, so failures can be reproduced.
    std::mt19937 gen(1234);
    std::uniform_int_distribution<int> pick(0, sizeof(alphabet) - 2);
    // Left uninitialised because the loop below overwrites every byte.
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data)
        c = alphabet[pick(gen)];
    return data;
}

QByteArray gzipOf(const QByteArray& data, const QString& scratchPath)
{
    // "wb9" opens the scratch file for writing with compression level 9; the file is read back
    // whole as the gzip bytes.
    gzFile gz = gzopen(QFile::encodeName(scratchPath).constData(), "wb9");
    gzwrite(gz, data.constData(), static_cast<unsigned>(data.size()));
    gzclose(gz);
    QFile f(scratchPath);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A zlib stream of so many zero bytes, made without holding them all.
QByteArray zeroStream(qint64 size)
{
    // Zero-initialising leaves zalloc, zfree and opaque null, which tells zlib to use its own
    // allocator.
    z_stream zs{};
    deflateInit(&zs, 1);
    // One 64 KiB block of zeros is fed again and again, so memory stays small whatever the size.
    const QByteArray zeros(64 * 1024, '\0');
    QByteArray out;
    char buffer[16 * 1024];
    // For 2,000,000 bytes: 30 passes of 65,536 bytes (1,966,080 in all), then one of 33,920 that
    // finishes the stream.
    for (qint64 left = size; ;) {
        const qint64 n = std::min<qint64>(left, zeros.size());
        left -= n;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        zs.avail_in = uInt(n);
        // Z_FINISH is used only with the last chunk, so the stream ends exactly once; for size 0
        // the first pass already finishes and gives a valid empty stream.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, flush);
            out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&zs);
    return out;
}

class CompressionTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // An ASSERT here ends only this helper, not the calling test, which goes on without the file.
    void write(const QString& name, const QByteArray& data) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    }

    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        // A file that is missing or cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs the real compressFile through two scratch files and removes both, so later entries()
    // checks see only the test's own files.
    QByteArray compressed(const QByteArray& data)
    {
        write("plain.tmp", data);
        EXPECT_TRUE(compressFile(path("plain.tmp"), path("packed.tmp")).ok());
        QByteArray packed = read("packed.tmp");
        QFile::remove(path("plain.tmp"));
        QFile::remove(path("packed.tmp"));
        return packed;
    }

    // Hidden files are listed too, so a leftover dot-named temporary file would still show.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(CompressionTest, RoundTripReproducesTheFile)
{
    // Sizes around and well past the 64 KiB chunk used for streaming.
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(1000), qsizetype(64 * 1024),
                           qsizetype(1024 * 1024 + 123)}) {
        SCOPED_TRACE(size);
        const QByteArray data = sampleData(size);
        write("in.mdb", data);
        ASSERT_TRUE(compressFile(path("in.mdb"), path("in.z")).ok());
        // Kept as a Result so a failure can print its message.
        const Result r = decompressFile(path("in.z"), path("out.mdb"));
        ASSERT_EQ(r.status, Status::Ok) << r.message.toStdString();
        EXPECT_EQ(read("out.mdb"), data);
    }
}

TEST_F(CompressionTest, WritesZlibStreamAtBestLevel)
{
    const QByteArray packed = compressed(sampleData(5000));
    ASSERT_GE(packed.size(), 2);
    // zlib header: deflate with a 32 KiB window, level flag "maximum".
    EXPECT_EQ(quint8(packed[0]), 0x78);
    EXPECT_EQ(quint8(packed[1]), 0xDA);
    // The alphabet repeats enough that 5000 bytes must shrink.
    EXPECT_LT(packed.size(), 5000);
}

TEST_F(CompressionTest, DecompressAcceptsGzipAndRejectsBadStreams)
{
    const QByteArray data = sampleData(200 * 1024);
    const QByteArray good = compressed(data);
    // The damaged and truncated cases below change the stream at this middle offset.
    const qsizetype middle = good.size() / 2;

    struct Case {
        const char* name;
        std::function<QByteArray()> input;
        Status expected;
    };
    const Case cases[] = {
        {"gzip", [&] { return gzipOf(data, path("scratch.gz")); }, Status::Ok},
        {"damaged", [&] {
             // Inverts four bytes in the middle of the stream; the expected WrongFormat shows that
             // decompression must detect corrupted data.
             QByteArray bad = good;
             for (qsizetype i = middle; i < middle + 4; ++i)
                 bad[i] = char(~bad[i]);
             return bad;
         }, Status::WrongFormat},
        {"truncated", [&] { return good.left(middle); }, Status::WrongFormat},
        {"missing last byte", [&] { return good.chopped(1); }, Status::WrongFormat},
        {"trailing garbage", [&] { return good + "garbage"; }, Status::WrongFormat},
        {"plain text", [&] { return QByteArray("Centro;Curso;Seccion\n1;2;A\n"); }, Status::WrongFormat},
        {"empty", [&] { return QByteArray(); }, Status::WrongFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.z", c.input());
        // The gzip case leaves its scratch file behind; removing it before decompressing keeps the
        // listing to the test's own files.
        QFile::remove(path("scratch.gz"));
        const Result r = decompressFile(path("in.z"), path("out.mdb"));
        EXPECT_EQ(r.status, c.expected) << r.message.toStdString();
        if (c.expected == Status::Ok) {
            EXPECT_EQ(read("out.mdb"), data);
        } else {
            EXPECT_FALSE(r.message.isEmpty());
            // Nothing but the source is left: no target, no temporary file.
            EXPECT_EQ(entries(), QStringList{"in.z"});
        }
        // Clears any output so the next case's "nothing left" check starts clean.
        QFile::remove(path("out.mdb"));
    }
}

TEST_F(CompressionTest, FailedDecompressionLeavesExistingTargetUntouched)
{
    // The first 1000 bytes of a valid stream: a truncated input that fails only after some output
    // could have been produced.
    write("in.z", compressed(sampleData(100 * 1024)).left(1000));
    write("out.mdb", "previous contents");
    EXPECT_EQ(decompressFile(path("in.z"), path("out.mdb")).status, Status::WrongFormat);
    EXPECT_EQ(read("out.mdb"), "previous contents");
    // No temporary file is left beside the earlier target.
    EXPECT_EQ(entries(), (QStringList{"in.z", "out.mdb"}));
}

TEST_F(CompressionTest, SuccessReplacesExistingTarget)
{
    write("in.mdb", "new contents");
    write("out.z", "previous contents");
    write("back.mdb", "previous contents");
    ASSERT_TRUE(compressFile(path("in.mdb"), path("out.z")).ok());
    ASSERT_TRUE(decompressFile(path("out.z"), path("back.mdb")).ok());
    EXPECT_EQ(read("back.mdb"), "new contents");
}

// A stream that inflates past what a publication could hold, or that would
// leave its disk all but full, stops there: what it wrote goes, an earlier
// target stays, and the status says which bound it met.
TEST_F(CompressionTest, InflatingStopsAtItsBounds)
{
    // f_bavail times f_frsize gives the free bytes available to an unprivileged process.
    struct statvfs disk {};
    ASSERT_EQ(statvfs(QFile::encodeName(dir.path()).constData(), &disk), 0);
    const qint64 available = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    const qint64 small = 2 * 1000 * 1000;
    // So much that the bound is met even if other programs free some room meanwhile.
    const qint64 large = 400 * 1000 * 1000;

    const struct {
        const char* name;
        qint64 size;
        InflateBounds bounds;
        Status expected;
        const char* message;
    } cases[] = {
        {"within both bounds", small, {3 * 1000 * 1000, 0}, Status::Ok, ""},
        {"past the largest size", small, {1000 * 1000, 0}, Status::TooLarge, "ocupa más de 1 MB"},
        // The disk keeps less than the bound once half a MB is written.
        {"the disk would fill", large, {qint64(1) << 40, available - 500 * 1000}, Status::DiskWouldFill,
         "dejaría el disco con menos de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.z", zeroStream(c.size));
        write("out.mdb", "previous contents");
        // The guard lives for one iteration, so every case begins with the default bounds.
        InflateBoundsGuard guard(c.bounds);
        const Result r = decompressFile(path("in.z"), path("out.mdb"));
        EXPECT_EQ(r.status, c.expected) << r.message.toStdString();
        // An empty expected fragment is contained in any message, so the Ok case passes this
        // check.
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        if (c.expected == Status::Ok) {
            EXPECT_EQ(read("out.mdb"), QByteArray(small, '\0'));
        } else {
            EXPECT_EQ(read("out.mdb"), "previous contents");
            EXPECT_EQ(entries(), (QStringList{"in.z", "out.mdb"}));
        }
    }
    // Checked after the loop because every guard has been destroyed by then.
    EXPECT_EQ(inflateBounds().maxSize, qint64(1) << 30) << "the bounds come back after the guard";
    EXPECT_EQ(inflateBounds().minFree, 100 * 1000 * 1000);
}

TEST_F(CompressionTest, FileErrorsAreIoErrors)
{
    write("in.mdb", "contents");
    write("in.z", compressed("contents"));
    using Operation = Result (*)(const QString&, const QString&);
    const struct {
        const char* name;
        Operation operation;
        QString source;
        QString target;
    } cases[] = {
        {"compress, missing source", compressFile, path("none.mdb"), path("out.z")},
        {"compress, missing target folder", compressFile, path("in.mdb"), path("none/out.z")},
        {"decompress, missing source", decompressFile, path("none.z"), path("out.mdb")},
        {"decompress, missing target folder", decompressFile, path("in.z"), path("none/out.mdb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = c.operation(c.source, c.target);
        EXPECT_EQ(r.status, Status::IoError);
        // The message ends in ": no existe." for a missing source, or contains ": no existe la
        // carpeta" for a missing target folder.
        EXPECT_TRUE(r.message.endsWith(": no existe.") || r.message.contains(": no existe la carpeta"))
            << r.message.toStdString();
        // A failed operation creates no file in the folder.
        EXPECT_EQ(entries(), (QStringList{"in.mdb", "in.z"}));
    }
}

} // namespace
