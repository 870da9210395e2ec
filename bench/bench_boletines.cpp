// The report cards of a 35-pupil section (12 subjects with an objective
// each, 2 values) in a publication of six such sections graded in three
// ordinary evaluations: the cards built and written to PDF, against a
// baseline that draws the same texts at the same places with QPainter into
// a QPdfWriter. The build alone is measured beside them. Run with
//   build/bin/bench_boletines
// (a Release build) and compare BM_BoletinesPdf with BM_BaseQPainter.
#include "BenchComun.h"

#include "boletines/GeneradorBoletines.h"
#include "boletines/PlantillasBoletin.h"
#include "boletines/ProgresoBoletines.h"

#include "EjecucionInforme.h"
#include "fixtures/Ids.h"
#include "fixtures/Publication.h"
#include "fixtures/ReportDb.h"
#include "report/Fonts.h"
#include "report/Output.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

namespace ids = fixtures::ids;
using informes::boletines::EleccionBoletin;

constexpr int Secciones = 6;
constexpr int Alumnos = 35;
constexpr int Materias = 12;
constexpr int Valores = 2;
constexpr int Evaluaciones[] = {ids::evaluacion1, ids::evaluacion2, 3};
constexpr int SeccionMedida = 20;   // the section whose cards are made

int mdMateria(int seccion, int s) { return seccion * 100 + s; }
int mdObjetivo(int seccion, int s) { return seccion * 100 + 30 + s; }
int mdValor(int seccion, int v) { return seccion * 100 + 60 + v; }

// The folder of a program: a large publication, Report.mdb and the card files.
struct Carpeta {
    QTemporaryDir dir;
    QString publicacion, report, plantilla;

    Carpeta()
    {
        publicacion = dir.filePath("Grande.mdb");
        fixtures::createPublication(publicacion);
        Llenar();
        report = dir.filePath("Report.mdb");
        fixtures::createReportDb(report);
        plantilla = dir.filePath("63 Boletin secundaria con objetivos 3ev.rpt");
        QFile f(plantilla);
        f.open(QIODevice::WriteOnly);
        f.write(informes::boletines::PlantillaBoletin(QFileInfo(plantilla).fileName()));
    }

    void Llenar()
    {
        const auto db = bench::abrirBase(publicacion);
        db->begin();
        db->execute("INSERT INTO NumEvaluacion VALUES (3, '3ª Evaluación', 3, 0, 0)");
        for (int n = 0; n < Secciones; ++n) {
            const int seccion = SeccionMedida + n;
            db->execute("INSERT INTO Seccion VALUES (?, ?, ?, ?, ?, -1, 0, '')",
                        {seccion, QString("2º ESO %1").arg(QChar('C' + n)), ids::curso2Eso, ids::personalTutora,
                         ids::modeloSecciones});
            for (int e : Evaluaciones)
                db->execute("INSERT INTO Seccion_NumEvaluacion VALUES (?, ?, '2026/12/18')", {seccion, e});
            for (int s = 1; s <= Materias; ++s) {
                db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                            {mdMateria(seccion, s), 2000 + s, seccion, ids::personalProfesor, ids::tipoMateriaEso});
                db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                            {mdObjetivo(seccion, s), 3000 + s, seccion, ids::personalProfesor, ids::tipoObjetivosEso});
            }
            for (int v = 1; v <= Valores; ++v)
                db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                            {mdValor(seccion, v), 4000 + v, seccion, ids::personalTutora, ids::tipoValoresEso});
            for (int a = 1; a <= Alumnos; ++a)
                Alumno(*db, seccion, seccion * 1000 + a, a);
        }
        db->commit();
    }

    static void Alumno(plat::db::Connection& db, int seccion, int alumno, int orden)
    {
        db.execute("INSERT INTO Alumno VALUES (?, ?, ?, 'Segundo', ?, ?, ?)",
                   {alumno, QString("Nombre %1").arg(orden), QString("Apellido %1").arg(orden, 2, 10, QChar('0')),
                    seccion, ids::curso2Eso, orden});
        db.execute("INSERT INTO Seccion_Alumno VALUES (?, ?, ?)", {seccion, alumno, orden % 4});
        for (int e : Evaluaciones)
            db.execute("INSERT INTO Alumno_NumEvaluacion VALUES (?, ?, ?, ?, 1, ?, 0, -1)",
                       {alumno * 10 + e, alumno, e, orden % 5, orden % 3 == 0 ? ids::obsProgresa : 0});
        int fila = alumno * 100;
        const auto materia = [&](int md, int asociada, int orden, int nota, int actitud, const QString& nombre) {
            ++fila;
            db.execute("INSERT INTO Alumno_MateriaDetalles VALUES (?, ?, ?, ?, 0, ?, -1, -1, 0)",
                       {fila, alumno, md, asociada, orden});
            db.execute("INSERT INTO Alumno_Materia VALUES (?, ?, ?, ?, 0, 1)", {alumno, md, asociada, nombre});
            for (int e : Evaluaciones)
                db.execute("INSERT INTO Evaluacion VALUES (?, ?, ?, -1, ?, ?, 0, 0, 0, ?, 0, 0, 0, 0, 0, -1)",
                           {fila * 10 + e, fila, e, nota, actitud, nota == ids::insuficiente ? ids::suficiente : 0});
        };
        for (int s = 1; s <= Materias; ++s) {
            const int nota = (orden + s) % 7 == 0 ? ids::insuficiente : ids::bien + (orden + s) % 3;
            materia(mdMateria(seccion, s), 0, s, nota, ids::actitudBuena, QString("Materia número %1").arg(s));
            materia(mdObjetivo(seccion, s), mdMateria(seccion, s), 1, ids::conseguido, 0,
                    QString("Objetivo de la materia %1").arg(s));
        }
        for (int v = 1; v <= Valores; ++v)
            materia(mdValor(seccion, v), 0, 50 + v, ids::adecuado, 0, QString("Valor %1").arg(v));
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
    for (auto _ : state) {
        QPdfWriter escritor(pdf);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        escritor.setPageMargins(QMarginsF());
        escritor.setResolution(1440);   // one unit a twip
        QPainter pintor(&escritor);
        std::vector<QFont> fuentes;
        for (const auto& f : documento.fonts)
            fuentes.push_back(plat::report::makeFont(f));
        for (size_t p = 0; p < documento.pages.size(); ++p) {
            if (p > 0)
                escritor.newPage();
            for (const plat::report::DrawOp& op : documento.pages[p].ops) {
                if (op.kind != plat::report::DrawOp::Kind::Text)
                    continue;
                pintor.setFont(fuentes[size_t(op.font)]);
                pintor.drawText(op.rect, int(Qt::AlignVCenter) | (op.wrap ? int(Qt::TextWordWrap) : 0), op.text);
            }
        }
    }
}

BENCHMARK(BM_ConstruirBoletines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoletinesPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaseQPainter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
