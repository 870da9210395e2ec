#pragma once
// What the benchmarks share: a database file opened on a connection of its
// own, the timing of a piece of work beside its baseline, and the main that
// runs them in an application without a display.

#include "db/Database.h"
#include "system/Allocator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

inline std::unique_ptr<plat::db::Connection> abrirBase(const QString& ruta)
{
    auto db = std::make_unique<plat::db::Connection>("Data Source=" + ruta + ";");
    db->open();
    return db;
}

// Syncs the file or folder at ruta, as the program's saves do; throws when
// it cannot.
inline void SincronizarRuta(const QString& ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot sync " + ruta.toStdString());
    const bool sincronizado = ::fsync(fd) == 0;
    ::close(fd);
    if (!sincronizado)
        throw std::runtime_error("cannot sync " + ruta.toStdString());
}

// The nanoseconds that trabajo takes.
template <typename Trabajo>
qint64 Cronometrar(Trabajo&& trabajo)
{
    QElapsedTimer reloj;
    reloj.start();
    trabajo();
    return reloj.nsecsElapsed();
}

// Times the program's work and its baseline's in every iteration, one
// right after the other, so that both meet the same load of the machine;
// which one goes first alternates from one iteration to the next, and on
// from one run to the next (a run of one iteration included), so that
// neither always finds the fonts, caches and files the other has just
// warmed. obra and base each do their
// work, their preparation untimed, and give the nanoseconds of its timed
// part. The benchmark's time is the program's (it runs with UseManualTime);
// the counters give the baseline's (base_ms) and the ratio of the two.
inline void MedirConBase(benchmark::State& state, const std::function<qint64()>& obra,
                         const std::function<qint64()>& base)
{
    static bool baseAntes = false;
    double tiempoObra = 0, tiempoBase = 0;
    for (auto _ : state) {
        qint64 programa = 0, linea = 0;
        if (baseAntes) {
            linea = base();
            programa = obra();
        } else {
            programa = obra();
            linea = base();
        }
        baseAntes = !baseAntes;
        tiempoObra += double(programa);
        tiempoBase += double(linea);
        state.SetIterationTime(double(programa) / 1e9);
    }
    state.counters["base_ms"] = benchmark::Counter(tiempoBase / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = tiempoObra / tiempoBase;
}

// Runs the benchmarks the command line chooses (all by default); then
// alTerminar, while the application still lives. The allocator is set as
// the program sets it at its start, unless the command line says
// --sin_ajuste_memoria, which gives the times without it.
inline int ejecutar(int argc, char** argv, const std::function<void()>& alTerminar = {})
{
    bool ajustar = true;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--sin_ajuste_memoria") {
            ajustar = false;
            std::copy(argv + i + 1, argv + argc, argv + i);
            argv[--argc] = nullptr;
            break;
        }
    if (ajustar)
        plat::sys::keepFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (alTerminar)
        alTerminar();
    return 0;
}

} // namespace bench
