#pragma once
// What the benchmarks share: a database file opened on a connection of its
// own, and the main that runs them in an application without a display.

#include "db/Database.h"

#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace bench {

inline std::unique_ptr<plat::db::Connection> abrirBase(const QString& ruta)
{
    auto db = std::make_unique<plat::db::Connection>("Data Source=" + ruta + ";");
    db->open();
    return db;
}

// Runs the benchmarks the command line chooses (all by default); then
// alTerminar, while the application still lives.
inline int ejecutar(int argc, char** argv, const std::function<void()>& alTerminar = {})
{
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
