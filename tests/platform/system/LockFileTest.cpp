// The lock files every program of the folder takes: held by the kernel while
// their holder runs, taken over once it is gone, another machine's judged by
// its age and by whether its holder renews it, and no name but the lock's own
// ever opened.

#include "system/files/FileFaults.h"
#include "system/files/Folder.h"
#include "system/files/LockFile.h"

#include "BloqueosPrueba.h"
#include "FileSizeLimit.h"
#include "NombresRaros.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <optional>
#include <thread>

using namespace plat::sys;
using State = LockFile::State;

namespace {

// A program that writes the file for moments waits for its holder; the lock
// is taken as soon as the holder ends, however it ends.
TEST(LockFileTest, AHolderIsWaitedForUntilItEnds)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("registry.ini.lock");
    pruebas::BloqueoAjeno otro(ruta);
    ASSERT_TRUE(otro.activo());
    LockFile lock(ruta);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(lock.tryLock(300), State::HeldHere);
    EXPECT_GE(reloj.elapsed(), 300);
    EXPECT_TRUE(LockFile::isHeld(ruta));

    std::thread matar([&otro] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        otro.matar();
    });
    reloj.restart();
    EXPECT_EQ(lock.tryLock(10000), State::Held);
    matar.join();
    EXPECT_LT(reloj.elapsed(), 5000);
    // Held through an open folder, as the updater takes it, it is the same lock.
    LockFile enCarpeta(Folder::open(dir.path()), "registry.ini.lock");
    EXPECT_EQ(enCarpeta.tryLock(), State::HeldHere);
    lock.unlock();
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(enCarpeta.tryLock(), State::Held);
}

// A free lock whose file names another machine may be held there (a shared
// folder whose file system does not carry kernel locks between machines): it
// is refused, naming the machine, while its time is within the time set of
// this machine's clock, and otherwise (older, or further ahead: a crashed
// machine whose clock ran fast) taken over in one call once seen unchanged
// for twice the renewal interval. So too where the file system keeps no
// kernel locks at all.
TEST(LockFileTest, AnotherMachinesLockIsJudgedByItsAge)
{
    constexpr qint64 RenovarMs = 100;
    const struct {
        qint64 staleAfterMs;
        qint64 edadSegundos;   // negative: in the future
        bool tomado;
    } casos[] = {
        {0, 2 * 24 * 3600, false},
        {30000, 0, false},
        {30000, 5, false},
        {30000, 29, false},
        {30000, 31, true},
        {30000, 60, true},
        {30000, -5, false},
        {30000, -3600, true},
        {30000, -10 * 365 * 24 * 3600LL, true},
    };
    for (const bool sinBloqueos : {false, true}) {
        std::optional<FileFaultGuard> falta;
        if (sinBloqueos)
            falta.emplace([](FileStep step, const QString&) { return step == FileStep::Lock ? ENOLCK : 0; });
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << (sinBloqueos ? "no kernel locks, " : "") << c.staleAfterMs << " ms, "
                                            << c.edadSegundos << " s old");
            QTemporaryDir dir;
            const QString ruta = dir.filePath("Brumel.lock");
            ASSERT_TRUE(pruebas::EscribirArchivo(ruta, pruebas::RegistroDeBloqueo(4242, "aula-3")));
            ASSERT_TRUE(pruebas::Envejecer(ruta, c.edadSegundos));
            EXPECT_EQ(LockFile::isHeld(ruta, c.staleAfterMs), !c.tomado);
            LockFile lock(ruta);
            lock.setOtherMachineStaleAfter(c.staleAfterMs);
            lock.setRenewEvery(RenovarMs);
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_EQ(lock.tryLock(), c.tomado ? State::Held : State::OtherMachine);
            EXPECT_EQ(lock.holder(), c.tomado ? QString() : QString("aula-3"));
            if (c.tomado) {
                EXPECT_GE(reloj.elapsed(), 2 * RenovarMs) << "watched first";
            } else {
                QFile f(ruta);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), pruebas::RegistroDeBloqueo(4242, "aula-3")) << "left as it was";
            }
        }
    }
}

// A holder on another machine whose clock is an hour behind, or ahead,
// writes a time that looks stale here, but renews it: it is not taken over,
// however long a program waits for it, and a wait lasts what it says, or one
// watch when that is longer, never the two together. Once it no longer
// renews it (that machine crashed), the lock is taken over.
TEST(LockFileTest, AStaleLookingLockIsTakenOverOnlyOnceItIsNoLongerRenewed)
{
    constexpr qint64 RenovarMs = 500;
    constexpr qint64 VigiaMs = 2 * RenovarMs;
    // What a busy machine may add to a wait.
    constexpr qint64 HolguraMs = 300;
    for (const qint64 desfase : {3600, -3600}) {
        for (const int esperaMs : {0, 1500, 3000}) {
            SCOPED_TRACE(testing::Message() << "clock " << (desfase > 0 ? "behind" : "ahead") << ", tryLock("
                                            << esperaMs << ")");
            QTemporaryDir dir;
            const QString ruta = dir.filePath("registry.ini.lock");
            pruebas::BloqueoDeOtroEquipo otro(ruta, "aula-3", desfase, std::chrono::milliseconds(RenovarMs));
            ASSERT_TRUE(otro.activo());
            LockFile lock(ruta);
            lock.setOtherMachineStaleAfter(30000);
            lock.setRenewEvery(RenovarMs);
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_EQ(lock.tryLock(esperaMs), State::OtherMachine);
            EXPECT_EQ(lock.holder(), "aula-3");
            EXPECT_GE(reloj.elapsed(), esperaMs);
            EXPECT_LE(reloj.elapsed(), std::max<qint64>(esperaMs, VigiaMs) + HolguraMs);

            otro.matar();
            reloj.restart();
            EXPECT_EQ(lock.tryLock(), State::Held);
            EXPECT_LE(reloj.elapsed(), VigiaMs + HolguraMs) << "taken within one watch";
            LockFile segundo(ruta);
            EXPECT_EQ(segundo.tryLock(), State::HeldHere) << "its own record now holds it";
        }
    }
}

// A holder whose renewal of its lock's time fails, or whose lock file was
// taken over or removed, no longer trusts it: verify() says why, naming the
// lock file.
TEST(LockFileTest, AHolderKnowsWhenItsLockIsNoLongerItsOwn)
{
    const struct {
        const char* caso;
        bool renovacionFalla;
        std::function<void(const QString&)> despues;
        const char* motivo;   // empty: still its own
    } casos[] = {
        {"left alone", false, [](const QString&) {}, ""},
        {"its renewal fails", true, [](const QString&) {}, "no se ha podido renovar el bloqueo"},
        {"another machine's record written over it", false,
         [](const QString& ruta) { pruebas::EscribirArchivo(ruta, pruebas::RegistroDeBloqueo(4242, "aula-3")); },
         "el bloqueo ya no es de este programa"},
        {"removed", false, [](const QString& ruta) { QFile::remove(ruta); }, "el bloqueo ya no es de este programa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("registry.ini.lock");
        FileFaultGuard falta([&](FileStep step, const QString& target) {
            return c.renovacionFalla && step == FileStep::Renew && target == ruta ? EIO : 0;
        });
        LockFile lock(ruta);
        lock.setOtherMachineStaleAfter(1200);
        lock.setRenewEvery(20);
        ASSERT_EQ(lock.tryLock(), State::Held);
        EXPECT_FALSE(lock.verify()) << lock.verify().message.toStdString();
        c.despues(ruta);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const FileError error = lock.verify();
        if (*c.motivo) {
            EXPECT_TRUE(error.message.contains(ruta)) << error.message.toStdString();
            EXPECT_TRUE(error.message.contains(c.motivo)) << error.message.toStdString();
        } else {
            EXPECT_FALSE(error) << error.message.toStdString();
        }
        lock.unlock();
    }
}

// A holder renews its lock's time while it holds it: held longer than the
// time another machine's lock counts, it never looks older than that, so a
// machine that cannot see its kernel lock never takes it over.
TEST(LockFileTest, AHolderKeepsItsLockFreshWhileItHoldsIt)
{
    // Long enough beside the renewal that a busy machine's delay never makes
    // it look older.
    constexpr qint64 CaducaMs = 1000;
    // Without kernel locks, as from another machine: the time is all there is.
    FileFaultGuard sinBloqueos([](FileStep step, const QString&) { return step == FileStep::Lock ? ENOLCK : 0; });
    QTemporaryDir dir;
    const QString ruta = dir.filePath("registry.ini.lock");
    LockFile lock(ruta);
    lock.setOtherMachineStaleAfter(CaducaMs);
    lock.setRenewEvery(50);
    ASSERT_EQ(lock.tryLock(), State::Held);
    // The record as another machine reads it: its holder is elsewhere.
    ASSERT_TRUE(pruebas::EscribirArchivo(ruta, pruebas::RegistroDeBloqueo(4242, "aula-3")));

    qint64 mayor = 0;
    std::atomic<bool> fin{false};
    std::thread vigia([&] {
        while (!fin) {
            mayor = std::max(mayor, pruebas::EdadMs(ruta));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    LockFile otro(ruta);
    otro.setOtherMachineStaleAfter(CaducaMs);
    otro.setRenewEvery(50);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(otro.tryLock(2500), State::OtherMachine);
    EXPECT_GE(reloj.elapsed(), 2500);
    fin = true;
    vigia.join();
    EXPECT_LE(mayor, CaducaMs);
    EXPECT_TRUE(LockFile::isHeld(ruta, CaducaMs));
    lock.unlock();
    EXPECT_FALSE(QFile::exists(ruta));
}

// On a file system that keeps no kernel locks, the record is all there is:
// a running process of this machine named there holds the lock.
TEST(LockFileTest, WithoutKernelLocksTheRecordDecides)
{
    FileFaultGuard sinBloqueos([](FileStep step, const QString&) { return step == FileStep::Lock ? ENOLCK : 0; });
    const struct {
        const char* nombre;
        QByteArray contenido;
        bool tomado;
    } casos[] = {
        {"a running process", pruebas::RegistroDeBloqueo(::getppid()), false},
        {"a process that is gone", pruebas::RegistroDeBloqueo(pruebas::ProcesoTerminado()), true},
        {"empty", "", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("Brumel.lock");
        ASSERT_TRUE(pruebas::EscribirArchivo(ruta, c.contenido));
        EXPECT_EQ(LockFile::isHeld(ruta), !c.tomado);
        LockFile lock(ruta);
        EXPECT_EQ(lock.tryLock(), c.tomado ? State::Held : State::HeldHere);
        if (c.tomado) {
            LockFile segundo(ruta);
            EXPECT_EQ(segundo.tryLock(), State::HeldHere) << "its own record now holds it";
        }
    }
}

// No name but the lock's own is used: a pipe or a folder where Qt's lock
// keeps its side lock (".rmlock") holds nothing up, and is left as it is; a
// lock file that is not a regular file is refused, naming it, and left too.
TEST(LockFileTest, NoOtherNameIsOpenedAndTheLocksOwnOnlyWhenARegularFile)
{
    for (const auto raro : {pruebas::Raro::Tuberia, pruebas::Raro::Carpeta}) {
        SCOPED_TRACE(int(raro));
        QTemporaryDir dir;
        const QString ruta = dir.filePath("Brumel.lock");
        ASSERT_TRUE(pruebas::EscribirArchivo(ruta, pruebas::RegistroDeBloqueo(pruebas::ProcesoTerminado())));
        ASSERT_TRUE(pruebas::CrearRaro(raro, ruta + ".rmlock"));
        const mode_t era = pruebas::ClaseDe(ruta + ".rmlock");
        pruebas::VigiaTuberia vigia(ruta + ".rmlock", std::chrono::seconds(5));
        LockFile lock(ruta);
        EXPECT_EQ(lock.tryLock(), State::Held);
        lock.unlock();
        EXPECT_FALSE(vigia.atascado());
        EXPECT_EQ(pruebas::ClaseDe(ruta + ".rmlock"), era);
    }
    for (const auto& clase : pruebas::NombresRaros()) {
        SCOPED_TRACE(clase.nombre);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("Brumel.lock");
        ASSERT_TRUE(pruebas::CrearRaro(clase.raro, ruta));
        const mode_t era = pruebas::ClaseDe(ruta);
        pruebas::VigiaTuberia vigia(ruta, std::chrono::seconds(5));
        LockFile lock(ruta);
        EXPECT_EQ(lock.tryLock(), State::NotARegularFile);
        EXPECT_TRUE(lock.error().message.startsWith("No se puede leer '" + ruta + "': no es un archivo normal"))
            << lock.error().message.toStdString();
        EXPECT_FALSE(LockFile::isHeld(ruta));
        EXPECT_FALSE(vigia.atascado());
        EXPECT_EQ(pruebas::ClaseDe(ruta), era);
    }
}

// A lock file that an attempt made and whose record it could not write (a
// full disk) goes again: the folder is as it was. One that was there before
// stays, emptied: it names nobody.
TEST(LockFileTest, ALockFileMadeAndNotWrittenIsNotLeftBehind)
{
    for (const bool habia : {false, true}) {
        SCOPED_TRACE(habia ? "there before" : "made by the attempt");
        QTemporaryDir dir;
        const QString ruta = dir.filePath("registry.ini.lock");
        if (habia) {
            ASSERT_TRUE(pruebas::EscribirArchivo(ruta, pruebas::RegistroDeBloqueo(pruebas::ProcesoTerminado())));
        }
        LockFile lock(ruta);
        State estado;
        {
            FileSizeLimit lleno(0);
            ASSERT_TRUE(lleno.active());
            estado = lock.tryLock();
        }
        EXPECT_EQ(estado, State::Failed);
        EXPECT_EQ(lock.error().message,
                  "No se puede escribir '" + ruta + "': el archivo supera el tamaño máximo permitido.");
        EXPECT_EQ(QFile::exists(ruta), habia);
        if (habia) {
            EXPECT_EQ(QFileInfo(ruta).size(), 0);
        }
        EXPECT_EQ(lock.tryLock(), State::Held) << "nothing holds it up once the disk has room";
    }
}

// A lock that cannot be made says why, naming what is missing.
TEST(LockFileTest, ALockThatCannotBeMadeSaysWhy)
{
    QTemporaryDir dir;
    LockFile lock(dir.filePath("falta/Brumel.lock"));
    EXPECT_EQ(lock.tryLock(), State::Failed);
    EXPECT_TRUE(lock.error().message.contains("'" + dir.filePath("falta") + "'")) << lock.error().message.toStdString();
    EXPECT_FALSE(LockFile::isHeld(dir.filePath("falta/Brumel.lock")));
}

} // namespace
