// The file service: a target is replaced whole or stays exactly as it was,
// and a failure says why, in Spanish, naming the file.

#include "system/ProgramFolder.h"
#include "system/files/AtomicFile.h"
#include "system/files/FileFaults.h"
#include "system/files/FileOps.h"
#include "system/files/Folder.h"
#include "system/files/TemporaryFiles.h"

#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace plat::sys;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class FileServiceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const QByteArray& data) const
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(data), data.size());
    }

    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ninguno>");
    }

    QStringList entries(const QString& folder = {}) const
    {
        return QDir(path(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

QByteArray pattern(qsizetype size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(seed + i % 251);
    return data;
}

TEST_F(FileServiceTest, AFailedReplacementLeavesTheTargetAsItWas)
{
    enum class Failure { SizeLimit, DiskFull, Sync, Rename };
    const struct {
        const char* name;
        Failure failure;
        const char* cause;
    } failures[] = {
        {"a write past the file-size limit", Failure::SizeLimit, "el archivo supera el tamaño máximo permitido"},
        {"a write on a full disk", Failure::DiskFull, "el disco está lleno"},
        {"the sync", Failure::Sync, "error de lectura o escritura en el disco"},
        {"the rename", Failure::Rename, "no tiene permiso"},
    };
    const QByteArray earlier = pattern(70000, 'e');
    for (const auto& f : failures)
        for (const bool present : {true, false})
            for (const qsizetype size : {qsizetype(1000), qsizetype(3 << 20)}) {
                SCOPED_TRACE(testing::Message() << f.name << (present ? ", earlier target" : ", no target") << ", "
                                                << size << " bytes");
                ASSERT_TRUE(QDir(dir.path()).removeRecursively() && QDir().mkpath(dir.path()));
                write("nuevo.mdb", pattern(size, 'n'));
                if (present)
                    write("destino.mdb", earlier);

                const QString target = path("destino.mdb");
                FileFaultGuard fault([&](FileStep step, const QString& file) {
                    if (file != target)
                        return 0;
                    if (f.failure == Failure::DiskFull && step == FileStep::Write)
                        return ENOSPC;
                    if (f.failure == Failure::Sync && step == FileStep::Sync)
                        return EIO;
                    if (f.failure == Failure::Rename && step == FileStep::Rename)
                        return EACCES;
                    return 0;
                });
                QString error;
                bool ok = false;
                {
                    std::optional<FileSizeLimit> limit;
                    if (f.failure == Failure::SizeLimit) {
                        limit.emplace(size / 2);
                        ASSERT_TRUE(limit->active());
                    }
                    ok = copyFileDurably(path("nuevo.mdb"), target, &error);
                }

                EXPECT_FALSE(ok);
                EXPECT_EQ(read("destino.mdb"), present ? earlier : QByteArray("<ninguno>"));
                EXPECT_EQ(entries(), present ? QStringList({"destino.mdb", "nuevo.mdb"}) : QStringList{"nuevo.mdb"})
                    << "no temporary file is left";
                EXPECT_TRUE(error.contains("'" + target + "'")) << error.toStdString();
                EXPECT_TRUE(error.endsWith(QString::fromUtf8(f.cause) + ".")) << error.toStdString();
            }
}

// A new file is written under a name that carries the system's mark, never
// a bare "<name>.<random>" that any program or the user may have. What a
// write stopped half way left under such a name (its writer gone: the
// kernel's lock on it is free) goes when that target is written again, and,
// for every target, when a folder is cleared; nothing else does: a file of
// the user's named like a temporary of another program, one of the mark's
// names that is a link (never followed), a folder or a pipe (never opened),
// and the temporary file another writer is writing now.
TEST_F(FileServiceTest, OnlyTheTemporaryFilesOfWritesStoppedHalfWayGo)
{
    const QStringList dejados{"Pub.mdb.brumel-k3x9q2.tmp", "Otra.mdb.brumel-0a1b2c.tmp"};
    const QStringList delUsuario{"Pub.mdb.abc123", "Pub.mdb.brumel-K3X9Q2.tmp", "Pub.mdb.brumel-k3x9q.tmp",
                                 ".brumel-k3x9q2.tmp", "notas.txt"};
    for (const QString& nombre : dejados + delUsuario)
        write(nombre, "a medias");
    write("fuera/mio.txt", "mío");
    ASSERT_TRUE(QFile::link(path("fuera/mio.txt"), path("Pub.mdb.brumel-enlace.tmp")));
    write("Pub.mdb.brumel-carpet.tmp/dentro.txt", "dentro");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("Pub.mdb.brumel-tuberi.tmp")).constData(), 0600), 0);
    const QStringList otros{"Pub.mdb.brumel-carpet.tmp", "Pub.mdb.brumel-enlace.tmp", "Pub.mdb.brumel-tuberi.tmp",
                            "fuera"};

    // Another writer, half way through its file.
    AtomicFile escribiendo(path("Escrita.mdb"));
    ASSERT_TRUE(escribiendo.open() && escribiendo.write(pattern(1000, 'w')));
    const QStringList suya = entries().filter(QRegularExpression(R"(^Escrita\.mdb\.brumel-[a-z0-9]{6}\.tmp$)"));
    ASSERT_EQ(suya.size(), 1) << entries().join(' ').toStdString();

    const auto ordenadas = [](QStringList nombres) {
        nombres.sort();
        return nombres;
    };
    ASSERT_TRUE(writeFileDurably(path("Pub.mdb"), "entera"));
    QStringList quedan = delUsuario + otros + suya + QStringList{"Otra.mdb.brumel-0a1b2c.tmp", "Pub.mdb"};
    EXPECT_EQ(ordenadas(entries()), ordenadas(quedan)) << "writing Pub.mdb takes only its own leftovers";

    EXPECT_FALSE(removeLeftTemporaries(Folder::open(dir.path())));
    quedan.removeOne("Otra.mdb.brumel-0a1b2c.tmp");
    EXPECT_EQ(ordenadas(entries()), ordenadas(quedan));
    EXPECT_EQ(read("fuera/mio.txt"), "mío");
    EXPECT_EQ(read("Pub.mdb.brumel-carpet.tmp/dentro.txt"), "dentro");

    ASSERT_TRUE(escribiendo.commit()) << escribiendo.error().message.toStdString();
    EXPECT_EQ(read("Escrita.mdb"), pattern(1000, 'w'));
}

// What the medium gives back after the sync is compared with what was
// written: a medium that lost part of it, or put other bytes in its place
// (here, changed behind the writer's back as the sync runs), fails the
// copy, and the target stays as it was.
TEST_F(FileServiceTest, ACopyThatDoesNotReadBackAsWrittenIsRefused)
{
    write("origen", pattern(200000, 'o'));
    write("destino", "antes");
    const QString target = path("destino");
    for (const bool corto : {false, true}) {
        SCOPED_TRACE(corto ? "lost its end" : "other bytes");
        FileFaultGuard fault([&](FileStep step, const QString& file) {
            if (step != FileStep::Sync || file != target)
                return 0;
            for (const QString& name : entries())
                if (name.startsWith("destino.")) {
                    QFile nueva(path(name));
                    EXPECT_TRUE(nueva.open(QIODevice::ReadWrite));
                    if (corto)
                        nueva.resize(1000);
                    else
                        nueva.seek(150000), nueva.write("xyz");
                }
            return 0;
        });
        FileError error;
        EXPECT_FALSE(copyFileDurably(path("origen"), target, &error));
        EXPECT_EQ(error.message, "No se puede escribir '" + target
                                     + "': lo escrito no coincide con el original al leerlo de nuevo.");
        EXPECT_EQ(error.code, EIO);
        EXPECT_EQ(read("destino"), "antes");
        EXPECT_EQ(entries(), (QStringList{"destino", "origen"}));
    }
}

// After the rename the new file is the target: a folder that cannot be
// synced is reported as it is, the new file in place and unconfirmed, so
// that nobody counts on the name lasting; a writer that would rather have
// no file takes it back.
TEST_F(FileServiceTest, AFolderSyncThatFailsIsReportedWithTheFileInPlace)
{
    FileFaultGuard fault([](FileStep step, const QString&) { return step == FileStep::SyncFolder ? EIO : 0; });
    for (const bool withdrawn : {false, true}) {
        SCOPED_TRACE(withdrawn ? "withdrawn" : "kept");
        write("destino.mdb", "antes");
        AtomicFile out(path("destino.mdb"));
        ASSERT_TRUE(out.open() && out.write("después"));
        EXPECT_FALSE(out.commit());
        EXPECT_TRUE(out.error().inPlace);
        EXPECT_EQ(out.error().code, EIO);
        EXPECT_EQ(out.error().message, "'" + path("destino.mdb")
                                           + "' ya está escrito en su sitio, pero el disco no ha confirmado que "
                                             "quede guardado: error de lectura o escritura en el disco.");
        if (withdrawn) {
            EXPECT_TRUE(out.withdraw());
            EXPECT_FALSE(out.error().inPlace);
            EXPECT_EQ(out.error().message,
                      "No se puede escribir '" + path("destino.mdb") + "': error de lectura o escritura en el disco.");
            EXPECT_EQ(entries(), QStringList{});
        } else {
            EXPECT_EQ(read("destino.mdb"), "después");
            EXPECT_EQ(entries(), QStringList{"destino.mdb"});
        }
    }

    // The steps by path say the same.
    write("origen", "nuevo");
    for (const auto& step : std::vector<std::function<bool(QString*)>>{
             [&](QString* e) { return writeFileDurably(path("a"), "nuevo", e); },
             [&](QString* e) { return copyFileDurably(path("origen"), path("a"), e); },
             [&](QString* e) {
                 write("otro", "nuevo");
                 return replaceFile(path("otro"), path("a"), e);
             },
         }) {
        QString error;
        EXPECT_FALSE(step(&error));
        EXPECT_TRUE(error.startsWith("'" + path("a") + "' ya está escrito en su sitio")) << error.toStdString();
        EXPECT_EQ(read("a"), "nuevo");
    }
}

// A file read through a link is written through it: the link stays, the
// file it leads to takes the new contents and keeps its permissions. One
// whose reader refuses links is refused too, naming the link.
TEST_F(FileServiceTest, AReplacedFileKeepsItsPermissionsAndALinkIsWrittenThrough)
{
    write("propio.ini", "antes");
    ASSERT_TRUE(QFile::setPermissions(path("propio.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions permissions = QFile::permissions(path("propio.ini"));
    QString error;
    ASSERT_TRUE(writeFileDurably(path("propio.ini"), pattern(200000, 'p'), &error)) << error.toStdString();
    EXPECT_EQ(read("propio.ini"), pattern(200000, 'p'));
    EXPECT_EQ(QFile::permissions(path("propio.ini")), permissions);

    ASSERT_TRUE(writeFileDurably(path("secreto.udl"), "clave", &error, 0600));
    EXPECT_EQ(QFileInfo(path("secreto.udl")).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    const struct {
        const char* what;
        QString link;         // where the link at enlace.ini points
        QString file;         // the file it leads to, once the links are followed
        bool there;           // that file is there before, with permissions for its owner only
        std::function<bool(const QString&, QString*)> write;
        bool keepsMode = true;   // a file renamed over it brings its own
    } cases[] = {
        {"a link to a file", path("fuera/ajeno.ini"), "fuera/ajeno.ini", true,
         [](const QString& t, QString* e) { return writeFileDurably(t, "nuevo", e); }},
        {"a relative link through another link", "otro.ini", "fuera/ajeno.ini", true,
         [&](const QString& t, QString* e) { return copyFileDurably(path("origen"), t, e); }},
        {"a link to a name not made yet", path("fuera/nuevo.ini"), "fuera/nuevo.ini", false,
         [](const QString& t, QString* e) { return writeFileDurably(t, "nuevo", e); }},
        {"a link renamed over", path("fuera/ajeno.ini"), "fuera/ajeno.ini", true, [&](const QString& t, QString* e) {
             write("compactada", "nuevo");
             return replaceFile(path("compactada"), t, e);
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path("fuera")).removeRecursively();
        QFile::remove(path("enlace.ini"));
        QFile::remove(path("otro.ini"));
        write("origen", "nuevo");
        QFile::Permissions before;
        if (c.there) {
            write(c.file, "antes");
            ASSERT_TRUE(QFile::setPermissions(path(c.file), owner));
            before = QFile::permissions(path(c.file));
        } else {
            ASSERT_TRUE(QDir().mkpath(path("fuera")));
        }
        ASSERT_TRUE(QFile::link(path("fuera/ajeno.ini"), path("otro.ini")));
        ASSERT_EQ(::symlink(QFile::encodeName(c.link).constData(), QFile::encodeName(path("enlace.ini")).constData()), 0);
        ASSERT_TRUE(c.write(path("enlace.ini"), &error)) << error.toStdString();
        EXPECT_TRUE(QFileInfo(path("enlace.ini")).isSymLink());
        EXPECT_EQ(QFileInfo(path("enlace.ini")).symLinkTarget(), QFileInfo(path("enlace.ini")).absoluteDir().absoluteFilePath(c.link));
        EXPECT_EQ(read(c.file), "nuevo");
        if (c.there && c.keepsMode)
            EXPECT_EQ(QFile::permissions(path(c.file)), before);
        EXPECT_EQ(QDir(path("fuera")).entryList(QDir::Files), QStringList{QFileInfo(c.file).fileName()});
    }

    // Refused: nothing changes, and the message names the link.
    write("fuera/ajeno.ini", "antes");
    EXPECT_FALSE(writeFileDurably(path("enlace.ini"), "nuevo", &error, std::nullopt, Links::Refuse));
    EXPECT_EQ(error, "No se puede escribir '" + path("enlace.ini")
                         + "': no es un archivo normal, sino un enlace simbólico.");
    EXPECT_TRUE(QFileInfo(path("enlace.ini")).isSymLink());
    EXPECT_EQ(read("fuera/ajeno.ini"), "antes");

    // Links that go round are no file to write.
    QFile::remove(path("enlace.ini"));
    ASSERT_TRUE(QFile::link(path("enlace.ini"), path("enlace.ini")));
    EXPECT_FALSE(writeFileDurably(path("enlace.ini"), "nuevo", &error));
    EXPECT_TRUE(QFileInfo(path("enlace.ini")).isSymLink());
}

// Nothing is read from a source before it is known to be a regular file: a
// pipe with no writer would wait for ever.
TEST_F(FileServiceTest, ASourceThatIsNotARegularFileIsRefusedWithoutReadingIt)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("tuberia")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("carpeta"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    qstrcpy(address.sun_path, socketPath.constData());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        QString source;
        const char* kind;
    } cases[] = {
        {path("tuberia"), "una tubería"},
        {path("carpeta"), "una carpeta"},
        {path("socket"), "un socket"},
        {QStringLiteral("/dev/zero"), "un dispositivo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QString error;
        EXPECT_FALSE(copyFileDurably(c.source, path("destino"), &error));
        EXPECT_EQ(error, "No se puede leer '" + c.source + "': no es un archivo normal, sino " + c.kind + ".");
        EXPECT_FALSE(QFileInfo::exists(path("destino")));
    }
    ::close(sock);
}

TEST_F(FileServiceTest, FailuresTheSystemReportsAreToldInSpanish)
{
    write("origen", "datos");
    write("archivo", "no es una carpeta");
    const QString longName = QString(300, QLatin1Char('n'));
    const struct {
        const char* name;
        QString source;
        QString target;
        QString message;
    } cases[] = {
        {"a missing source", path("falta"), path("destino"), "No se puede leer '" + path("falta") + "': no existe."},
        {"a missing folder", path("origen"), path("nueva/otra/destino"),
         "No se puede escribir '" + path("nueva/otra/destino") + "': no existe la carpeta '" + path("nueva") + "'."},
        {"a name too long", path("origen"), path(longName),
         "No se puede escribir '" + path(longName) + "': el nombre es demasiado largo."},
        {"a file where a folder should be", path("origen"), path("archivo/destino"),
         "No se puede escribir '" + path("archivo/destino") + "': una parte de la ruta no es una carpeta."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(copyFileDurably(c.source, c.target, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(entries(), (QStringList{"archivo", "origen"}));
    }
}

// What is reached inside an open folder is never reached through a link,
// and what is removed there is never what a link leads to.
TEST_F(FileServiceTest, AFolderActsOnlyOnWhatItHolds)
{
    write("fuera/sub/ajeno.txt", "no me toques");
    write("dentro/resto/x", "resto");
    ASSERT_TRUE(QFile::link(path("fuera"), path("dentro/resto/enlace")));
    ASSERT_TRUE(QFile::link(path("fuera"), path("dentro/enlace")));

    FileError error;
    const Folder root = Folder::open(dir.path(), &error);
    ASSERT_TRUE(root.isOpen()) << error.message.toStdString();
    EXPECT_FALSE(root.walk({"dentro", "enlace", "sub"}, &error).isOpen());
    EXPECT_EQ(error.code, ELOOP);
    EXPECT_EQ(error.message,
              "No se puede abrir la carpeta '" + path("dentro/enlace") + "': la ruta pasa por un enlace simbólico.");

    const Folder inside = root.walk({"dentro"}, &error);
    ASSERT_TRUE(inside.isOpen());
    EXPECT_FALSE(inside.removeTree("resto"));
    EXPECT_FALSE(inside.removeTree("enlace"));
    EXPECT_EQ(entries("dentro"), QStringList());
    EXPECT_EQ(read("fuera/sub/ajeno.txt"), "no me toques");
}

// Whether a path of a program folder leads out of it: the first link on the
// way that ends outside, at the folder itself or nowhere; links that stay
// inside, and names not there yet, lead nowhere else.
TEST_F(FileServiceTest, ALinkOnThePathOutOfTheProgramFolderIsFound)
{
    const QString programa = path("programa");
    const auto enlazar = [this](const QString& destino, const QString& enlace) {
        ASSERT_TRUE(QFile::link(destino, path(enlace)));
    };
    const struct {
        const char* nombre;
        std::function<void()> preparar;
        QString ruta;      // relative to the program folder
        QString enlace;    // the link found, relative to dir; empty for none
    } casos[] = {
        {"a real folder and file", [&] { write("programa/BdImport/PUB1.mdb", "x"); }, "BdImport/PUB1.mdb", ""},
        {"names not there yet", [] {}, "BdImport/NUEVO.mdb", ""},
        {"the folder, a link to a folder elsewhere",
         [&] { write("fuera/PUB1.mdb", "x"); enlazar(path("fuera"), "programa/BdImport"); }, "BdImport/PUB1.mdb",
         "programa/BdImport"},
        {"the folder, a relative link climbing out",
         [&] { write("fuera/PUB1.mdb", "x"); enlazar("../fuera", "programa/BdImport"); }, "BdImport/NUEVO.mdb",
         "programa/BdImport"},
        {"the folder, a link to nothing", [&] { enlazar(path("nada"), "programa/BdImport"); }, "BdImport/PUB1.mdb",
         "programa/BdImport"},
        {"the folder, a link to the program folder itself", [&] { enlazar(".", "programa/BdImport"); },
         "BdImport/Brumel.mdb", "programa/BdImport"},
        {"the folder, a link to a folder inside",
         [&] { write("programa/datos/PUB1.mdb", "x"); enlazar("datos", "programa/BdImport"); }, "BdImport/PUB1.mdb",
         ""},
        {"the folder, a link inside to a link outside",
         [&] {
             write("fuera/PUB1.mdb", "x");
             enlazar(path("fuera"), "programa/puente");
             enlazar(path("programa/puente"), "programa/BdImport");
         },
         "BdImport/PUB1.mdb", "programa/BdImport"},
        {"the file, a link to a file elsewhere",
         [&] { write("fuera/PUB1.mdb", "x"); write("programa/BdImport/otro.mdb", "x");
               enlazar(path("fuera/PUB1.mdb"), "programa/BdImport/PUB1.mdb"); },
         "BdImport/PUB1.mdb", "programa/BdImport/PUB1.mdb"},
        {"the file, a link to a file inside",
         [&] { write("programa/BdImport/otro.mdb", "x"); enlazar("otro.mdb", "programa/BdImport/PUB1.mdb"); },
         "BdImport/PUB1.mdb", ""},
        {"a path that is not in the folder", [&] { enlazar(path("nada"), "enlace"); }, "../enlace/PUB1.mdb", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const QString& nombre : entries())
            QFileInfo(path(nombre)).isSymLink() ? QFile::remove(path(nombre))
                                                : QDir(path(nombre)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programa));
        c.preparar();
        const QString esperado = c.enlace.isEmpty() ? QString() : path(c.enlace);
        EXPECT_EQ(linkLeadingOutside(programa, programa + "/" + c.ruta), esperado);
        // The same folder reached through a link of its own: that link is not on the way.
        enlazar(programa, "acceso");
        const QString porAcceso = c.enlace.isEmpty() ? QString() : QString(c.enlace).replace("programa/", "acceso/");
        EXPECT_EQ(linkLeadingOutside(path("acceso"), path("acceso") + "/" + c.ruta),
                  porAcceso.isEmpty() ? QString() : path(porAcceso));
    }
}

// The kind of what is at a path, without following a link there.
mode_t kindAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Where the link at path points, as written in it; empty for no link.
QString linkText(const QString& path)
{
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
    return n < 0 ? QString() : QFile::decodeName(target.left(n));
}

// A link is followed as the system follows it: "l/.." in what it leads to
// is the folder above where l leads, never the folder l is in. Every writer
// writes the file a read through the link gives, on that file's disk (the
// caller of replaceFile makes its new file beside it), and makes nothing
// where the text of the link, tidied, would point.
TEST_F(FileServiceTest, ALinkIsFollowedAsTheSystemFollowsIt)
{
    // Another disk: a folder of the memory's file system, where that is not
    // the test folder's.
    std::optional<QTemporaryDir> otroDisco;
    struct stat aqui {}, alli {};
    if (::stat("/dev/shm", &alli) == 0 && ::stat(QFile::encodeName(dir.path()).constData(), &aqui) == 0
        && aqui.st_dev != alli.st_dev)
        otroDisco.emplace(QStringLiteral("/dev/shm/brumel-prueba-XXXXXX"));
    const struct {
        const char* what;
        QString base;     // the folder that holds w/l (a link to real/a) and real/
        QString link;     // where enlace.ini points
    } cases[] = {
        {"an absolute target through a folder link and ..", dir.path(), path("w/l/../destino.ini")},
        {"a relative target through a folder link and ..", dir.path(), "w/l/../destino.ini"},
        {"a link to a link through a folder link and ..", dir.path(), "otro.ini"},
        {"a target on another disk through a folder link and ..", otroDisco ? otroDisco->path() : QString(),
         otroDisco ? otroDisco->filePath("w/l/../destino.ini") : QString()},
    };
    const struct {
        const char* name;
        std::function<bool(const QString&, QString*)> write;
        bool keepsMode;
    } writers[] = {
        {"writeFileDurably", [](const QString& t, QString* e) { return writeFileDurably(t, "nuevo", e); }, true},
        {"copyFileDurably", [&](const QString& t, QString* e) { return copyFileDurably(path("origen"), t, e); }, true},
        {"replaceFile",
         [](const QString& t, QString* e) {
             // Made beside the file the link leads to, as the callers make it.
             FileError error;
             const QString file = followLinks(t, &error);
             const QString nuevo = QFileInfo(file).absolutePath() + "/compactada.mdb";
             QFile f(nuevo);
             if (file.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write("nuevo") != 5)
                 return false;
             f.close();
             return replaceFile(nuevo, t, e);
         },
         false},
    };
    write("origen", "nuevo");
    for (const auto& c : cases) {
        if (c.base.isEmpty()) {
            std::cout << "[  SKIPPED ] " << c.what << ": /dev/shm is not another disk here\n";
            continue;
        }
        const QDir base(c.base);
        ASSERT_TRUE(base.mkpath("w") && base.mkpath("real/a"));
        ASSERT_TRUE(QFile::link(base.filePath("real/a"), base.filePath("w/l")));
        ASSERT_TRUE(QFile::link("w/l/../destino.ini", path("otro.ini")));
        ASSERT_EQ(::symlink(QFile::encodeName(c.link).constData(), QFile::encodeName(path("enlace.ini")).constData()),
                  0);
        const QString real = QFileInfo(base.filePath("real")).canonicalFilePath() + "/destino.ini";
        for (const auto& w : writers) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << w.name);
            {
                QFile antes(real);
                ASSERT_TRUE(antes.open(QIODevice::WriteOnly | QIODevice::Truncate) && antes.write("antes") == 5);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);

            FileError error;
            EXPECT_EQ(followLinks(path("enlace.ini"), &error), real) << error.message.toStdString();
            EXPECT_FALSE(checkRegularName(path("enlace.ini"), FileAction::Write, Links::Follow));
            QString message;
            ASSERT_TRUE(w.write(path("enlace.ini"), &message)) << message.toStdString();
            EXPECT_EQ(read("enlace.ini"), "nuevo") << "the next read gives what was written";
            QFile escrito(real);
            ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
            EXPECT_EQ(escrito.readAll(), "nuevo");
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
            if (w.keepsMode) {
                EXPECT_EQ(st.st_mode & 07777, 0600u);
            }
            EXPECT_EQ(linkText(path("enlace.ini")), c.link) << "the link stays as it was";
            EXPECT_EQ(QDir(base.filePath("w")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      QStringList{"l"})
                << "nothing where the tidied text points";
            EXPECT_EQ(QDir(base.filePath("real")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      (QStringList{"a", "destino.ini"}));
        }
        QFile::remove(path("enlace.ini"));
        QFile::remove(path("otro.ini"));
        QFile::remove(base.filePath("w/l"));
        base.rmdir("w");
        QDir(base.filePath("real")).removeRecursively();
    }
}

// What a link finally leads to must be a file to replace, or nothing: a
// pipe, a device, a folder or a socket there is refused by every writer
// that follows links, and by the look a writer takes before it asks
// whether to replace a file, naming the link and what it leads to, with
// nothing changed. A device is made in the test's own folder (never one of
// the system's), where that is allowed.
TEST_F(FileServiceTest, WhatALinkLeadsToThatIsNoFileIsRefusedNamingBoth)
{
    ASSERT_TRUE(QDir().mkpath(path("fuera")));
    const QString fuera = QFileInfo(path("fuera")).canonicalFilePath();
    int sock = -1;
    const struct {
        const char* what;
        const char* kind;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"a pipe", "una tubería", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"a character device", "un dispositivo",
         [](const QString& p) { return ::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
        {"a folder", "una carpeta", [](const QString& p) { return QDir().mkdir(p); }},
        {"a socket", "un socket",
         [&](const QString& p) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray name = QFile::encodeName(p);
             if (size_t(name.size()) >= sizeof address.sun_path)
                 return false;
             qstrcpy(address.sun_path, name.constData());
             sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
             return ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         }},
    };
    const struct {
        const char* name;
        const char* action;
        std::function<bool(const QString&, QString*)> write;
    } writers[] = {
        {"writeFileDurably", "escribir",
         [](const QString& t, QString* e) { return writeFileDurably(t, "nuevo", e); }},
        {"copyFileDurably", "escribir",
         [&](const QString& t, QString* e) { return copyFileDurably(path("origen"), t, e); }},
        {"replaceFile", "sustituir",
         [&](const QString& t, QString* e) {
             write("fuera/nueva", "nuevo");
             return replaceFile(path("fuera/nueva"), t, e);
         }},
        {"an AtomicFile device", "escribir",
         [](const QString& t, QString* e) {
             AtomicFileDevice device(t);
             if (device.open(QIODevice::WriteOnly) && device.write("nuevo") == 5 && device.commit())
                 return true;
             *e = device.error().message;
             return false;
         }},
        {"the look before the question", "escribir",
         [](const QString& t, QString* e) {
             *e = checkRegularName(t, FileAction::Write, Links::Follow).message;
             return e->isEmpty();
         }},
    };
    write("origen", "nuevo");
    for (const auto& c : cases) {
        const QString cosa = path("fuera/cosa");
        if (!c.make(cosa)) {
            std::cout << "[  SKIPPED ] " << c.what << ": it cannot be made here\n";
            continue;
        }
        for (const bool twice : {false, true}) {
            ASSERT_TRUE(QFile::link(path("fuera/cosa"), path("puente")));
            ASSERT_TRUE(QFile::link(twice ? path("puente") : path("fuera/cosa"), path("enlace")));
            for (const auto& w : writers) {
                SCOPED_TRACE(testing::Message() << c.what << (twice ? ", through two links, " : ", ") << w.name);
                QString error;
                EXPECT_FALSE(w.write(path("enlace"), &error));
                EXPECT_EQ(error, QStringLiteral("No se puede %1 '%2': es un enlace simbólico a '%3', que no es un "
                                                "archivo normal, sino %4.")
                                     .arg(w.action, path("enlace"), fuera + "/cosa", QString::fromUtf8(c.kind)));
                EXPECT_EQ(kindAt(path("enlace")), mode_t(S_IFLNK));
                EXPECT_NE(kindAt(cosa), mode_t(S_IFREG));
                EXPECT_NE(kindAt(cosa), mode_t(0));
                QDir(path("fuera")).remove("nueva");
                EXPECT_EQ(entries("fuera"), QStringList{"cosa"}) << "nothing is left beside it";
            }
            QFile::remove(path("enlace"));
            QFile::remove(path("puente"));
        }
        if (QFileInfo(cosa).isDir())
            QDir().rmdir(cosa);
        else
            QFile::remove(cosa);
    }
    if (sock >= 0)
        ::close(sock);
}

// Links that lead round to one another are told as a loop, whether the
// last name or a folder on the way goes round, by writers and readers
// alike; "the path goes through a link" is the refusal of a link where
// links are not followed.
TEST_F(FileServiceTest, LinksThatGoRoundAreNamedAsALoop)
{
    ASSERT_TRUE(QFile::link(path("vuelta2.ini"), path("vuelta.ini")));
    ASSERT_TRUE(QFile::link(path("vuelta.ini"), path("vuelta2.ini")));
    ASSERT_TRUE(QFile::link(path("rueda"), path("rueda")));
    write("otra", "nuevo");
    const QString loop = QStringLiteral("los enlaces simbólicos de la ruta forman un bucle.");
    for (const QString& target : {path("vuelta.ini"), path("rueda/destino.ini")}) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        EXPECT_FALSE(writeFileDurably(target, "nuevo", &error));
        EXPECT_EQ(error, "No se puede escribir '" + target + "': " + loop);
        EXPECT_FALSE(replaceFile(path("otra"), target, &error));
        EXPECT_EQ(error, "No se puede sustituir '" + target + "': " + loop);
        EXPECT_EQ(checkRegularName(target, FileAction::Write, Links::Follow).message,
                  "No se puede escribir '" + target + "': " + loop);
        QByteArray data;
        EXPECT_EQ(readRegularFile(target, data).message, "No se puede leer '" + target + "': " + loop);
        EXPECT_EQ(read("otra"), "nuevo");
    }
    EXPECT_EQ(entries(), (QStringList{"otra", "rueda", "vuelta.ini", "vuelta2.ini"}));
    EXPECT_EQ(kindAt(path("vuelta.ini")), mode_t(S_IFLNK));
}

} // namespace
