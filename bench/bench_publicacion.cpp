// Export and import of a large publication against what they are made of:
// compacting the database and compressing the result, or decompressing the
// file, done directly. Run with
//   build/bin/bench_publicacion [--benchmark_filter=...]
// and compare the times; peak_rss_mb is the peak memory of one run.
#include "BenchComun.h"

#include "ExportarPublicacion.h"
#include "ImportacionPublicacion.h"
#include "cIFunciones.h"
#include "denBrumel.h"

#include "compression/Compression.h"
#include "fixtures/BrumelDb.h"
#include "fixtures/Publication.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <string>

namespace {

// Peak resident memory since the last reset, in MiB.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Carpeta {
    QTemporaryDir dir;
    QString publicacion;
    int filas = 0;

    explicit Carpeta(int filasEvaluacion) : filas(filasEvaluacion)
    {
        plat::sys::setProgramFolder(dir.path());
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/config/brumel.ini"), dir.filePath("brumel.ini"));
        fixtures::createBrumelDb(dir.filePath("Brumel.mdb"));
        QDir(dir.path()).mkpath("BdImport");
        QDir(dir.path()).mkpath("destino");
        publicacion = dir.filePath("BdImport/Grande.mdb");
        fixtures::createPublication(publicacion);
        const auto pub = bench::abrirBase(publicacion);
        pub->begin();
        for (int i = 0; i < filas; ++i)
            pub->execute("INSERT INTO Evaluacion VALUES(?, ?, 1, -1, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, -1)",
                         {1000000 + i, i / 8, 1 + i % 5, i % 3});
        pub->commit();
        plat::db::Connection& con = brumel::denBrumel::instancia().conPublicacion();
        brumel::cIFunciones().EstablecerRutaConexion(con, dir.filePath("Brumel.mdb"));
        con.open();
    }
    ~Carpeta()
    {
        brumel::denBrumel::liberar();
        plat::sys::setProgramFolder({});
    }
};

void BM_CompactarYComprimir(benchmark::State& state)
{
    Carpeta carpeta(int(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        const QString compactada = carpeta.dir.filePath("c.mdb");
        const QString comprimida = carpeta.dir.filePath("z.mdb");
        const auto pub = bench::abrirBase(carpeta.publicacion);
        pub->vacuumInto(compactada);
        pub->close();
        plat::compression::compressFile(compactada, comprimida);
        QFile::remove(compactada);
        QFile::remove(comprimida);
        peak = peakMb();
    }
    state.counters["file_mb"] = QFileInfo(carpeta.publicacion).size() / 1048576.0;
    state.counters["peak_rss_mb"] = peak;
}

void BM_ExportarPublicacion(benchmark::State& state)
{
    Carpeta carpeta(int(state.range(0)));
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guard(&script);
    brumel::ExportarPublicacion exportar(brumel::denBrumel::instancia().conPublicacion(),
                                         {[] {}, [] {}, [](bool) {}});
    const QString destino = carpeta.dir.filePath("destino/Grande.mdb");
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        script.answerMessage(plat::sys::ResNo);
        script.answerFile(destino);
        exportar.Ejecutar(1, carpeta.publicacion);
        peak = peakMb();
        state.PauseTiming();
        QFile::remove(destino);
        state.ResumeTiming();
    }
    state.counters["file_mb"] = QFileInfo(carpeta.publicacion).size() / 1048576.0;
    state.counters["peak_rss_mb"] = peak;
}

// The publication file of a large publication, made once per size.
QString archivoPublicacion(Carpeta& carpeta)
{
    const QString archivo = carpeta.dir.filePath("Importar/Grande.mdb");
    QDir(carpeta.dir.path()).mkpath("Importar");
    plat::compression::compressFile(carpeta.publicacion, archivo);
    brumel::denBrumel::instancia().conPublicacion().execute(
        "INSERT INTO Centro (IdCentro, NombreCentro, CodCentroOriginal) VALUES(1, 'IES', 4501)");
    return archivo;
}

void BM_Descomprimir(benchmark::State& state)
{
    Carpeta carpeta(int(state.range(0)));
    const QString archivo = archivoPublicacion(carpeta);
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        plat::compression::decompressFile(archivo, carpeta.dir.filePath("d.mdb"));
        peak = peakMb();
        QFile::remove(carpeta.dir.filePath("d.mdb"));
    }
    state.counters["peak_rss_mb"] = peak;
}

void BM_ImportarPublicacion(benchmark::State& state)
{
    Carpeta carpeta(int(state.range(0)));
    const QString archivo = archivoPublicacion(carpeta);
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guard(&script);
    plat::db::Connection& programa = brumel::denBrumel::instancia().conPublicacion();
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        const auto informe = brumel::ImportacionPublicacion(programa).ImportarEnCentro(archivo, 1, "IES");
        peak = peakMb();
        state.PauseTiming();
        if (informe.resultado != brumel::ImportacionPublicacion::Resultado::Importada)
            state.SkipWithError("the import failed");
        programa.execute("DELETE FROM Publicacion_Usuario");
        programa.execute("DELETE FROM Aux");
        QFile::remove(informe.rutaDestino);
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = peak;
}

} // namespace

BENCHMARK(BM_Descomprimir)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportarPublicacion)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompactarYComprimir)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportarPublicacion)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
