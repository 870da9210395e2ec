// The report cards of 3º Primaria A, 35 to 280 pupils, in the second
// evaluation: "Ver Informe" in the wizard, with its progress frame, to the
// preview window shown with its first page painted (BM_Boletines_Ver), and
// "Guardar como PDF" in that window to the finished file
// (BM_Boletines_Pdf), each against its baseline (LineaBase.h; its time and
// the ratio in the counters base_ms and ratio). Run with
//   build-release/bin/bench_boletines
// on a Release build.
#include "LineaBase.h"

#include "boletines/frmQIBoletinFinal.h"
#include "ui_frmQIBoletinFinal.h"

namespace {

using namespace bench;

// The wizard with the cards of the section chosen.
struct Boletines {
    explicit Boletines(int alumnos) : colegio(ColegioGrande::De(alumnos))
    {
        ventana.show();
        QApplication::processEvents();
        ColegioGrande::Elegir(ventana.ui()->cboTipoEnsenanza, QStringLiteral("Educación Primaria"));
        ColegioGrande::Elegir(ventana.ui()->cboCursos, QStringLiteral("3º Primaria"));
        ColegioGrande::Elegir(ventana.ui()->cboSecciones, QStringLiteral("3º Primaria A"));
        ColegioGrande::Elegir(ventana.ui()->cboEvaluaciones, QStringLiteral("2ª Evaluación"));
    }
    std::function<void()> Pedir()
    {
        return [this] { ventana.ui()->cmdInformes_2->click(); };
    }

    ColegioGrande& colegio;
    informes::boletines::frmQIBoletinFinal ventana;
};

// Each pupil's card: its heading with his name and absences, then his
// lines in order, with the grade texts of the evaluation.
const Filas FilasBoletines{
    {QStringLiteral("SELECT a.Apellido_1, a.Apellido_2, a.Nombre, a.OrdenSeccion, n.Ausencias, n.Retrasos FROM "
                    "Alumno a JOIN Alumno_NumEvaluacion n ON n.CodAlumno=a.IDAlumno AND n.CodNumEvaluacion=?2 "
                    "WHERE a.CodSeccion=?1 ORDER BY a.Apellido_1, a.Apellido_2, a.Nombre"),
     QStringLiteral("SELECT ") + NombreMateria
         + QStringLiteral(", nota.DescripcionCorta, actitud.DescripcionCorta, observacion.Descripcion")
         + NotasDeSeccion
         + QStringLiteral("LEFT JOIN Nota nota ON nota.IDNota=e.CodNota "
                          "LEFT JOIN Nota actitud ON actitud.IDNota=e.CodNotaActitud "
                          "LEFT JOIN Nota observacion ON observacion.IDNota=e.CodNotaObservacion "
                          "WHERE a.CodSeccion=?1 "
                          "ORDER BY a.Apellido_1, a.Apellido_2, a.Nombre, d.CodMateriaDetallesAsociada, d.Orden")},
    sc::seccion3PrimariaA};

void BM_Boletines_Ver(benchmark::State& state)
{
    Boletines boletines(int(state.range(0)));
    MedirVista(state, boletines.colegio, boletines.Pedir(), FilasBoletines);
}

void BM_Boletines_Pdf(benchmark::State& state)
{
    Boletines boletines(int(state.range(0)));
    MedirGuardado(state, boletines.colegio, boletines.Pedir(), FilasBoletines);
}

} // namespace

int main(int argc, char** argv)
{
    ColegioGrande::Registrar({{"BM_Boletines_Ver", BM_Boletines_Ver}, {"BM_Boletines_Pdf", BM_Boletines_Pdf}});
    return ejecutar(argc, argv, ColegioGrande::Cerrar);
}
