// The evaluation summary of a section of 35 pupils, 15 subjects and three
// evaluations: from its filled staging tables to a PDF (template, rows,
// layout and painting), beside a baseline that paints the same strings,
// lines and boxes at the same places with QPainter into a QPdfWriter; and
// the build of those staging rows from the publication. Run with
//   build/bin/bench_resumen
// and compare the report with its baseline.
#include "BenchComun.h"

#include "ContextoResumen.h"
#include "ReparacionPublicacion.h"
#include "ResumenPrincipal.h"

#include "EjecucionInforme.h"
#include "fixtures/Ids.h"
#include "fixtures/Publication.h"
#include "fixtures/ReportDb.h"
#include "fixtures/SqlScript.h"
#include "report/Fonts.h"
#include "report/Output.h"
#include "report/ReportEngine.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

namespace ids = fixtures::ids;

constexpr int Alumnos = 35;
constexpr int Materias = 15;
constexpr int Seccion = 20;
const int Evaluaciones[] = {ids::evaluacion1, ids::evaluacion2, ids::evaluacionFinal};
const int Notas[] = {ids::insuficiente, ids::suficiente, ids::bien, ids::notable, ids::sobresaliente};

int mdMateria(int s) { return 1000 + s; }

// The demo publication with, beside it, the large section graded in its
// three evaluations.
void SeccionGrande(plat::db::Connection& db)
{
    fixtures::insertRow(db, "Seccion", {Seccion, "2º ESO C", ids::curso2Eso, ids::personalTutora, 1, 0, 0, ""});
    for (int e : Evaluaciones)
        fixtures::insertRow(db, "Seccion_NumEvaluacion", {Seccion, e, "2027/06/22"});
    for (int s = 1; s <= Materias; ++s)
        fixtures::insertRow(db, "MateriaDetalles",
                            {mdMateria(s), 2000 + s, Seccion, ids::personalProfesor, 0, ids::tipoMateriaEso});
    for (int a = 1; a <= Alumnos; ++a) {
        const int alumno = 1000 + a;
        fixtures::insertRow(db, "Alumno", {alumno, QStringLiteral("Nombre %1").arg(a), "Apellido", "Segundo", Seccion,
                                           ids::curso2Eso, a});
        fixtures::insertRow(db, "Seccion_Alumno", {Seccion, alumno, 0});
        for (int e : Evaluaciones)
            fixtures::insertRow(db, "Alumno_NumEvaluacion", {alumno * 10 + e, alumno, e, a % 4, a % 3, 0, 0, -1});
        for (int s = 1; s <= Materias; ++s) {
            const int fila = alumno * 100 + s;
            fixtures::insertRow(db, "Alumno_MateriaDetalles", {fila, alumno, mdMateria(s), 0, 0, s, -1, -1, 0});
            fixtures::insertRow(db, "Alumno_Materia",
                                {alumno, mdMateria(s), 0, QStringLiteral("Materia %1").arg(s), 0, 1});
            for (int e : Evaluaciones) {
                const int nota = Notas[(a + s + e) % 5];
                if (e == ids::evaluacionFinal)
                    fixtures::insertRow(db, "EvaluacionActa", {fila * 10 + e, fila, e, -1, nota, 0, 0});
                else
                    fixtures::insertRow(db, "Evaluacion", {fila * 10 + e, fila, e, -1, nota, ids::actitudBuena, 0, 0,
                                                           0, nota == ids::insuficiente ? ids::suficiente : 0, 0, 0, 0,
                                                           0, 0, -1});
            }
        }
    }
}

// The publication, the report database, and the choices of the summary
// of the section in all its evaluations.
struct Escenario {
    QTemporaryDir dir;
    plat::db::Connection publicacion, informes;
    informes::EleccionResumen eleccion;

    Escenario()
    {
        fixtures::PublicationOptions opciones;
        opciones.amend = SeccionGrande;
        fixtures::createPublication(dir.filePath("Grande.mdb"), opciones);
        publicacion.setDataSource(dir.filePath("Grande.mdb"));
        publicacion.open();
        informes::RepararPublicacion(publicacion);
        fixtures::createReportDb(dir.filePath("Report.mdb"));
        informes.setDataSource(dir.filePath("Report.mdb"));
        informes.open();
        eleccion.tipo = ids::eso;
        eleccion.curso = ids::curso2Eso;
        eleccion.seccion = Seccion;
        eleccion.generando = true;
        eleccion.tiposResto = {ids::eso};
    }

    // Builds the staging rows; they stay when keep is set.
    int construir()
    {
        const informes::ContextoResumen contexto{publicacion, informes, eleccion, nullptr};
        qint32 bloque = 0;
        return informes::GenerarResumenEvaluacion(contexto, {ids::eso}, bloque);
    }
};

const QString Plantilla = QStringLiteral(BRUMEL_RESOURCES_DIR "/informes/104 Resumen Evaluacion.rpt");

plat::report::Document Maquetar(plat::db::Connection& informes)
{
    plat::report::ReportEngine motor;
    motor.setReportFileName(Plantilla);
    motor.connectSubreport(QStringLiteral("suspensos"));
    motor.setSortField(QStringLiteral("+{@OrdenSeccion}"));
    motor.setWindowTitle(QStringLiteral("VOREL CENTRAL"));
    if (!motor.render(informes))
        throw std::runtime_error(motor.lastErrorString().toStdString());
    return motor.document();
}

// The report: template, rows and layout, then the PDF.
void BM_ResumenAPdf(benchmark::State& state)
{
    Escenario escenario;
    if (escenario.construir() != informes::HayDatos) {
        state.SkipWithError("the build found no data");
        return;
    }
    const QString pdf = escenario.dir.filePath("resumen.pdf");
    size_t paginas = 0;
    for (auto _ : state) {
        const plat::report::Document documento = Maquetar(escenario.informes);
        plat::report::writePdf(documento, pdf);
        paginas = documento.pages.size();
    }
    state.counters["paginas"] = double(paginas);
}

// The baseline: the strings, lines and boxes of the same pages, painted at
// the same places, straight into a PDF.
void BM_LineaBaseQPainter(benchmark::State& state)
{
    Escenario escenario;
    escenario.construir();
    const plat::report::Document documento = Maquetar(escenario.informes);
    std::vector<QFont> fuentes;
    for (const plat::report::FontSpec& f : documento.fonts)
        fuentes.push_back(plat::report::makeFont(f));
    const QString pdf = escenario.dir.filePath("base.pdf");
    for (auto _ : state) {
        QFile archivo(pdf);
        archivo.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&archivo);
        escritor.setResolution(1200);
        escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, {}));
        QPainter p(&escritor);
        p.scale(escritor.logicalDpiX() / 1440.0, escritor.logicalDpiY() / 1440.0);
        for (size_t i = 0; i < documento.pages.size(); ++i) {
            if (i > 0)
                escritor.newPage();
            for (const plat::report::DrawOp& op : documento.pages[i].ops) {
                p.setPen(QPen(Qt::black, qMax(op.width, 1)));
                switch (op.kind) {
                case plat::report::DrawOp::Kind::Line:
                    p.drawLine(op.line);
                    break;
                case plat::report::DrawOp::Kind::Box:
                    p.drawRect(op.rect);
                    break;
                default:
                    if (op.width > 0)
                        p.drawRect(op.rect);
                    p.setFont(fuentes[size_t(op.font)]);
                    p.drawText(op.rect, Qt::AlignVCenter | Qt::AlignLeft, op.text);
                    break;
                }
            }
        }
        p.end();
    }
}

// Building the staging rows from the publication, rolled back each time.
void BM_ConstruirResumen(benchmark::State& state)
{
    Escenario escenario;
    for (auto _ : state) {
        informes::EjecucionInforme ejecucion(escenario.informes);
        if (escenario.construir() != informes::HayDatos)
            state.SkipWithError("the build found no data");
    }
}

} // namespace

BENCHMARK(BM_ResumenAPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineaBaseQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstruirResumen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
