// Export and import of a school's publication (every table a publication
// has, sections of 35 pupils with 16 subjects and 150 objectives), each
// beside what it is made of, done the simplest fast way: the export beside
// compacting the database with VACUUM INTO and deflating the copy with zlib
// into a synced file; the import beside inflating the file with zlib,
// writing it and making the same lookup indexes with SQLite in one
// transaction. Each runs with its baseline in every iteration, one after
// the other and in turns first, so that both meet the same load of the
// machine: its time is the program's, the counters base_ms and ratio the
// baseline's and the ratio of the two. Sizes: a large school's publication
// of three sections (52,920 grade rows) and one of twelve. Run on a
// Release build with
//   build-release/bin/bench_publicacion --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// peak_rss_mb and peak_base_mb are the peak resident memory of the whole
// process during the program's work and during the baseline's.
#include "BenchComun.h"
#include "SeccionesGeneradas.h"

#include "ExportarPublicacion.h"
#include "ImportacionPublicacion.h"
#include "IndicesPublicacion.h"
#include "cIFunciones.h"
#include "denBrumel.h"

#include "compression/Compression.h"
#include "fixtures/BrumelDb.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <unistd.h>
#include <zlib.h>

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

// The publication of the given number of sections, made once per size.
QString publicacionGenerada(int secciones)
{
    static QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Secciones%1.mdb").arg(secciones));
    if (!QFileInfo::exists(ruta))
        bench::CrearPublicacionGenerada(ruta, bench::SeccionesEscuela(secciones));
    return ruta;
}

// A program folder whose import folder holds the publication of the given
// number of sections.
struct Carpeta {
    QTemporaryDir dir;
    QString publicacion;

    explicit Carpeta(int secciones)
    {
        plat::sys::setProgramFolder(dir.path());
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/config/brumel.ini"), dir.filePath("brumel.ini"));
        fixtures::createBrumelDb(dir.filePath("Brumel.mdb"));
        QDir(dir.path()).mkpath("BdImport");
        QDir(dir.path()).mkpath("destino");
        publicacion = dir.filePath("BdImport/Grande.mdb");
        QFile::copy(publicacionGenerada(secciones), publicacion);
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

// Deflates a file into another with zlib and stdio alone, at the level the
// program writes publication files with, and syncs the result.
bool desinflar(const QString& origen, const QString& destino)
{
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(QFile::encodeName(origen).constData(), "rb"), std::fclose);
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(QFile::encodeName(destino).constData(), "wb"), std::fclose);
    if (!in || !out)
        return false;
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    std::vector<unsigned char> entrada(64 * 1024), salida(64 * 1024);
    int flush = Z_NO_FLUSH;
    do {
        zs.avail_in = uInt(std::fread(entrada.data(), 1, entrada.size(), in.get()));
        zs.next_in = entrada.data();
        flush = zs.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.avail_out = uInt(salida.size());
            zs.next_out = salida.data();
            deflate(&zs, flush);
            std::fwrite(salida.data(), 1, salida.size() - zs.avail_out, out.get());
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
    return std::fflush(out.get()) == 0 && ::fsync(fileno(out.get())) == 0;
}

// The baseline of the export: the publication compacted by SQLite's VACUUM
// INTO and the copy deflated with zlib into a synced file.
bool compactarYComprimir(const QString& publicacion, const QString& compactada, const QString& comprimida)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(publicacion).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* vacuum = nullptr;
    sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &vacuum, nullptr);
    const QByteArray destino = QFile::encodeName(compactada);
    sqlite3_bind_text(vacuum, 1, destino.constData(), -1, SQLITE_TRANSIENT);
    const bool compactado = sqlite3_step(vacuum) == SQLITE_DONE;
    sqlite3_finalize(vacuum);
    sqlite3_close(db);
    return compactado && desinflar(compactada, comprimida);
}

// The export kept (its local copy replaced by the compacted one), beside
// the baseline; each iteration starts with neither's files at their
// destination.
void BM_ExportarPublicacion(benchmark::State& state)
{
    Carpeta carpeta(int(state.range(0)));
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guard(&script);
    brumel::ExportarPublicacion exportar(brumel::denBrumel::instancia().conPublicacion(),
                                         {[] {}, [] {}, [](bool) {}});
    const QString destino = carpeta.dir.filePath("destino/Grande.mdb");
    const QString compactada = carpeta.dir.filePath("c.mdb");
    const QString comprimida = carpeta.dir.filePath("z.mdb");
    double pico = 0, picoBase = 0;
    bench::MedirConBase(
        state,
        [&] {
            QFile::remove(destino);
            script.answerMessage(plat::sys::ResNo);
            script.answerFile(destino);
            resetPeak();
            const qint64 tiempo = bench::Cronometrar([&] { exportar.Ejecutar(1, carpeta.publicacion); });
            pico = std::max(pico, peakMb());
            if (!QFileInfo::exists(destino))
                state.SkipWithError("the export failed");
            return tiempo;
        },
        [&] {
            QFile::remove(compactada);
            QFile::remove(comprimida);
            resetPeak();
            bool hecho = false;
            const qint64 tiempo = bench::Cronometrar(
                [&] { hecho = compactarYComprimir(carpeta.publicacion, compactada, comprimida); });
            picoBase = std::max(picoBase, peakMb());
            if (!hecho)
                state.SkipWithError("the baseline did not compact and deflate the file");
            return tiempo;
        });
    state.counters["file_mb"] = QFileInfo(carpeta.publicacion).size() / 1048576.0;
    state.counters["peak_rss_mb"] = pico;
    state.counters["peak_base_mb"] = picoBase;
}

// The publication file of the publication, as the central system hands it
// (without the lookup indexes), with its centre known to the program.
QString archivoPublicacion(Carpeta& carpeta)
{
    const QString archivo = carpeta.dir.filePath("Importar/Grande.mdb");
    QDir(carpeta.dir.path()).mkpath("Importar");
    plat::compression::compressFile(carpeta.publicacion, archivo);
    brumel::denBrumel::instancia().conPublicacion().execute(
        "INSERT INTO Centro (IdCentro, NombreCentro, CodCentroOriginal) VALUES(1, 'IES', 4501)");
    return archivo;
}

// Inflates a zlib file into another with zlib and stdio alone.
bool inflar(const QString& origen, const QString& destino)
{
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(QFile::encodeName(origen).constData(), "rb"), std::fclose);
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(QFile::encodeName(destino).constData(), "wb"), std::fclose);
    if (!in || !out)
        return false;
    z_stream zs{};
    inflateInit(&zs);
    std::vector<unsigned char> entrada(64 * 1024), salida(64 * 1024);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.avail_in = uInt(std::fread(entrada.data(), 1, entrada.size(), in.get()));
        if (zs.avail_in == 0)
            break;
        zs.next_in = entrada.data();
        do {
            zs.avail_out = uInt(salida.size());
            zs.next_out = salida.data();
            rc = inflate(&zs, Z_NO_FLUSH);
            std::fwrite(salida.data(), 1, salida.size() - zs.avail_out, out.get());
        } while (zs.avail_out == 0 && rc == Z_OK);
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

// The import's baseline: the file inflated and written, then its lookup
// indexes made in one transaction, with a page cache that sorts their keys
// in memory.
bool importarBase(const QString& archivo, const QString& destino, const std::string& indices)
{
    if (!inflar(archivo, destino))
        return false;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(destino).constData(), &db);
    const bool indexado = sqlite3_exec(db, indices.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return indexado;
}

// The import into the program, beside the baseline; what each made is
// removed, untimed, before the next iteration.
void BM_ImportarPublicacion(benchmark::State& state)
{
    Carpeta carpeta(int(state.range(0)));
    const QString archivo = archivoPublicacion(carpeta);
    plat::sys::ScriptedResponder script;
    plat::sys::ResponderGuard guard(&script);
    plat::db::Connection& programa = brumel::denBrumel::instancia().conPublicacion();
    const QString destinoBase = carpeta.dir.filePath("BdImport/Base.mdb");
    std::string indices = "PRAGMA cache_size=-65536;BEGIN;";
    for (const QString& sentencia : brumel::SentenciasIndicesConsulta())
        indices += sentencia.toStdString() + ';';
    indices += "COMMIT;";
    double pico = 0, picoBase = 0;
    bench::MedirConBase(
        state,
        [&] {
            resetPeak();
            bool importada = false;
            QString copia;
            const qint64 tiempo = bench::Cronometrar([&] {
                const auto informe = brumel::ImportacionPublicacion(programa).ImportarEnCentro(archivo, 1, "IES");
                importada = informe.resultado == brumel::ImportacionPublicacion::Resultado::Importada;
                copia = informe.rutaDestino;
            });
            pico = std::max(pico, peakMb());
            if (!importada)
                state.SkipWithError("the import failed");
            programa.execute("DELETE FROM Publicacion_Usuario");
            programa.execute("DELETE FROM Aux");
            QFile::remove(copia);
            return tiempo;
        },
        [&] {
            resetPeak();
            bool hecho = false;
            const qint64 tiempo = bench::Cronometrar([&] { hecho = importarBase(archivo, destinoBase, indices); });
            picoBase = std::max(picoBase, peakMb());
            if (!hecho)
                state.SkipWithError("the baseline did not inflate and index the file");
            QFile::remove(destinoBase);
            return tiempo;
        });
    state.counters["peak_rss_mb"] = pico;
    state.counters["peak_base_mb"] = picoBase;
}

} // namespace

// Argument: the sections of the publication. Each operation's time is
// measured apart from its preparation and its baseline's.
BENCHMARK(BM_ImportarPublicacion)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_ExportarPublicacion)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
