// The report cards of a 35-pupil section (12 subjects with an objective
// each, 2 values) in a publication of six such sections graded in three
// ordinary evaluations: the cards built and written to PDF, against a
// baseline that draws the same texts at the same places with QPainter into
// a QPdfWriter. The build alone is measured beside them. Run with
//   build/bin/bench_boletines
// (a Release build) and compare BM_BoletinesPdf with BM_BaseQPainter.
#include "BaseQPainter.h"
#include "PublicacionGrande.h"

#include "boletines/GeneradorBoletines.h"
#include "boletines/PlantillasBoletin.h"
#include "boletines/ProgresoBoletines.h"

#include "EjecucionInforme.h"
#include "report/Output.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QFile>

namespace {

using informes::boletines::EleccionBoletin;

using namespace bench;

// The folder with the card file.
struct Carpeta : CarpetaGrande {
    QString plantilla = dir.filePath("63 Boletin secundaria con objetivos 3ev.rpt");
    Carpeta()
    {
        QFile f(plantilla);
        f.open(QIODevice::WriteOnly);
        f.write(informes::boletines::PlantillaBoletin(QFileInfo(plantilla).fileName()));
    }
};

EleccionBoletin Eleccion()
{
    EleccionBoletin e;
    e.tipoEnsenanza = ids::eso;
    e.nombreTipoEnsenanza = "Educación Secundaria Obligatoria";
    e.curso = ids::curso2Eso;
    e.seccion = SeccionMedida;
    e.evaluacion = ids::evaluacion2;
    e.recuperacion = true;
    e.alumnos.tipo = informes::boletines::CondicionAlumnos::Tipo::Seccion;
    e.alumnos.seccion = SeccionMedida;
    return e;
}

// Builds the cards in a run and lays them out; the run is rolled back.
plat::report::Document Boletines(const Carpeta& carpeta, qint32& contador, bool maquetar = true)
{
    informes::EjecucionInforme ejecucion(*carpeta.conReport);
    informes::boletines::ProgresoBoletines progreso;
    informes::boletines::GeneradorBoletines(*carpeta.conPublicacion, *carpeta.conReport, contador)
        .GenerarBoletines(Eleccion(), progreso);
    if (!maquetar)
        return {};
    plat::report::ReportEngine motor;
    motor.setReportFileName(carpeta.plantilla);
    motor.connectSubreport("54 Sub.rpt");
    if (!motor.render(*carpeta.conReport))
        throw std::runtime_error(motor.lastErrorString().toStdString());
    return motor.document();
}

void BM_ConstruirBoletines(benchmark::State& state)
{
    Carpeta carpeta;
    qint32 contador = 0;
    for (auto _ : state)
        Boletines(carpeta, contador, false);
}

void BM_BoletinesPdf(benchmark::State& state)
{
    Carpeta carpeta;
    qint32 contador = 0;
    const QString pdf = carpeta.dir.filePath("boletines.pdf");
    size_t paginas = 0;
    for (auto _ : state) {
        const plat::report::Document documento = Boletines(carpeta, contador);
        plat::report::writePdf(documento, pdf);
        paginas = documento.pages.size();
    }
    if (paginas != Alumnos)
        state.SkipWithError("not one card a pupil");
}

// --- The baseline: the same texts, at the same places and in the same
// fonts, drawn straight into a PDF.
void BM_BaseQPainter(benchmark::State& state)
{
    Carpeta carpeta;
    qint32 contador = 0;
    const plat::report::Document documento = Boletines(carpeta, contador);
    const QString pdf = carpeta.dir.filePath("base.pdf");
    for (auto _ : state)
        PintarTextos(documento, pdf, QPageSize(QPageSize::A4));
}

BENCHMARK(BM_ConstruirBoletines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoletinesPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseQPainter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
