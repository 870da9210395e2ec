// The evaluation report by subject of a 35-pupil section taking 12
// subjects, in the publication of six such sections graded in three
// ordinary evaluations: the rows built and the report written to PDF,
// against the baseline that draws the same texts at the same places with
// QPainter into a QPdfWriter (as for the report cards). The build alone is
// measured beside them. Run with
//   build/bin/bench_materias
// (a Release build) and compare BM_MateriasPdf with BM_BaseQPainter.
#include "BaseQPainter.h"
#include "PublicacionGrande.h"

#include "materias/GeneradorMaterias.h"

#include "EjecucionInforme.h"
#include "report/Output.h"
#include "report/ReportEngine.h"

#include <QFile>

namespace {

using namespace bench;

// The folder with the report file of secondary education.
struct Carpeta : CarpetaGrande {
    QString plantilla = dir.filePath("Informe de ESO por materias.rpt");
    Carpeta() { QFile::copy(BRUMEL_RESOURCES_DIR "/informes/Informe de ESO por materias.rpt", plantilla); }
};

informes::materias::EleccionMaterias Eleccion()
{
    informes::materias::EleccionMaterias e;
    e.tipoEnsenanza = ids::eso;
    e.seccion = SeccionMedida;
    e.evaluacion = ids::evaluacion2;
    e.idPersonal = ids::personalTutora;
    return e;
}

// Builds the rows in a run and lays the report out; the run is rolled back.
plat::report::Document Materias(const Carpeta& carpeta, bool maquetar = true)
{
    informes::EjecucionInforme ejecucion(*carpeta.conReport);
    informes::materias::GeneradorMaterias generador(*carpeta.conPublicacion, *carpeta.conReport);
    if (generador.GenerarDatosMaterias(Eleccion()) != 1)
        throw std::runtime_error("no rows");
    if (!maquetar)
        return {};
    plat::report::ReportEngine motor;
    motor.setReportFileName(carpeta.plantilla);
    if (!motor.render(*carpeta.conReport))
        throw std::runtime_error(motor.lastErrorString().toStdString());
    return motor.document();
}

void BM_ConstruirMaterias(benchmark::State& state)
{
    Carpeta carpeta;
    for (auto _ : state)
        Materias(carpeta, false);
}

void BM_MateriasPdf(benchmark::State& state)
{
    Carpeta carpeta;
    const QString pdf = carpeta.dir.filePath("materias.pdf");
    size_t paginas = 0;
    for (auto _ : state) {
        const plat::report::Document documento = Materias(carpeta);
        plat::report::writePdf(documento, pdf);
        paginas = documento.pages.size();
    }
    state.counters["paginas"] = double(paginas);
    if (paginas < size_t(bench::Materias))
        state.SkipWithError("not every subject on a page of its own");
}

// --- The baseline: the same texts, at the same places and in the same
// fonts, drawn straight into a PDF.
void BM_BaseQPainter(benchmark::State& state)
{
    Carpeta carpeta;
    const plat::report::Document documento = Materias(carpeta);
    const QString pdf = carpeta.dir.filePath("base.pdf");
    for (auto _ : state)
        PintarTextos(documento, pdf, QPageSize(QPageSize::A4), QPageLayout::Landscape);
}

BENCHMARK(BM_ConstruirMaterias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MateriasPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseQPainter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
