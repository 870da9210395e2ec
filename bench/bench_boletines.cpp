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
#include "fixtures/ReportDb.h"
#include "report/Output.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using informes::boletines::EleccionBoletin;

using namespace bench;

// The folder of a program: the large publication, Report.mdb and the card file.
struct Carpeta {
    QTemporaryDir dir;
    QString publicacion, report, plantilla;

    Carpeta()
    {
        publicacion = dir.filePath("Grande.mdb");
        CrearPublicacionGrande(publicacion);
        report = dir.filePath("Report.mdb");
        fixtures::createReportDb(report);
        plantilla = dir.filePath("63 Boletin secundaria con objetivos 3ev.rpt");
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

struct Conexiones {
    std::unique_ptr<plat::db::Connection> publicacion, report;
    explicit Conexiones(const Carpeta& c) : publicacion(bench::abrirBase(c.publicacion)), report(bench::abrirBase(c.report)) {}
};

// Builds the cards in a run and lays them out; the run is rolled back.
plat::report::Document Boletines(Conexiones& con, const Carpeta& carpeta, qint32& contador, bool maquetar = true)
{
    informes::EjecucionInforme ejecucion(*con.report);
    informes::boletines::ProgresoBoletines progreso;
    informes::boletines::GeneradorBoletines(*con.publicacion, *con.report, contador).GenerarBoletines(Eleccion(), progreso);
    if (!maquetar)
        return {};
    plat::report::ReportEngine motor;
    motor.setReportFileName(carpeta.plantilla);
    motor.connectSubreport("54 Sub.rpt");
    if (!motor.render(*con.report))
        throw std::runtime_error(motor.lastErrorString().toStdString());
    return motor.document();
}

void BM_ConstruirBoletines(benchmark::State& state)
{
    Carpeta carpeta;
    Conexiones con(carpeta);
    qint32 contador = 0;
    for (auto _ : state)
        Boletines(con, carpeta, contador, false);
}

void BM_BoletinesPdf(benchmark::State& state)
{
    Carpeta carpeta;
    Conexiones con(carpeta);
    qint32 contador = 0;
    const QString pdf = carpeta.dir.filePath("boletines.pdf");
    size_t paginas = 0;
    for (auto _ : state) {
        const plat::report::Document documento = Boletines(con, carpeta, contador);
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
    Conexiones con(carpeta);
    qint32 contador = 0;
    const plat::report::Document documento = Boletines(con, carpeta, contador);
    const QString pdf = carpeta.dir.filePath("base.pdf");
    for (auto _ : state)
        PintarTextos(documento, pdf, QPageSize(QPageSize::A4));
}

BENCHMARK(BM_ConstruirBoletines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoletinesPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseQPainter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
