// The evaluation summary of a section of 35 to 280 pupils in its second
// evaluation, in both layouts: the main one (a row per pupil, 3º ESO A)
// and the matrix (a column per pupil, the first 45, 3º Primaria A). From
// "Ver Informe" in the wizard to the finished PDF (build, layout and PDF),
// against the baseline that reads the same rows with one query and draws
// the same words and lines into a PDF (its time and the ratio in the
// counters base_ms and ratio). Run with
//   build-release/bin/bench_resumen
// on a Release build.
#include "LineaBase.h"

#include "frmQIResumenEvaluacion.h"
#include "ui_frmQIResumenEvaluacion.h"

namespace {

using namespace bench;

// The wizard with the section of a layout chosen.
struct Resumen {
    Resumen(int alumnos, bool matriz) : colegio(ColegioGrande::De(alumnos))
    {
        ventana.Cargar();
        ventana.show();
        QApplication::processEvents();
        if (matriz)
            ColegioGrande::ElegirSeccion(*ventana.ui(), QStringLiteral("Educación Primaria"),
                                         QStringLiteral("3º Primaria"), QStringLiteral("3º Primaria A"));
        else
            ColegioGrande::ElegirSeccion(*ventana.ui(), QStringLiteral("Educación Secundaria Obligatoria"),
                                         QStringLiteral("3º ESO"), QStringLiteral("3º ESO A"));
    }
    std::function<void()> Pedir()
    {
        return [this] { ventana.ui()->cmdResumen_2->click(); };
    }

    ColegioGrande& colegio;
    informes::frmQIResumenEvaluacion ventana;
};

// The main layout: a row per pupil with his absences and the grade and
// attitude of each subject.
const QString FilasPrincipal =
    QStringLiteral("SELECT a.Apellido_1, a.Apellido_2, a.Nombre, a.OrdenSeccion, n.Ausencias, n.Retrasos, ")
    + NombreMateria + QStringLiteral(", nota.Abreviatura, nota.Aprobado, actitud.Abreviatura") + NotasDeSeccion
    + QStringLiteral("JOIN Alumno_NumEvaluacion n ON n.CodAlumno=a.IDAlumno AND n.CodNumEvaluacion=?2 "
                     "LEFT JOIN Nota nota ON nota.IDNota=e.CodNota "
                     "LEFT JOIN Nota actitud ON actitud.IDNota=e.CodNotaActitud "
                     "WHERE a.CodSeccion=?1 AND d.CodMateriaDetallesAsociada=0 ORDER BY a.OrdenSeccion, d.Orden");

// The matrix: a row per area and objective with each pupil's grade.
const QString FilasMatriz =
    QStringLiteral("SELECT ") + NombreMateria
    + QStringLiteral(", a.Apellido_1, a.Apellido_2, a.Nombre, a.OrdenSeccion, nota.Abreviatura, nota.Aprobado")
    + NotasDeSeccion
    + QStringLiteral("LEFT JOIN Nota nota ON nota.IDNota=e.CodNota WHERE a.CodSeccion=?1 "
                     "ORDER BY d.CodMateriaDetalles, a.OrdenSeccion");

void BM_Resumen(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), false);
    MedirConLineaBase(state, resumen.colegio, resumen.Pedir(), FilasPrincipal, sc::seccion3EsoA);
}

void BM_Matriz(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), true);
    MedirConLineaBase(state, resumen.colegio, resumen.Pedir(), FilasMatriz, sc::seccion3PrimariaA);
}

} // namespace

int main(int argc, char** argv)
{
    ColegioGrande::Registrar({{"BM_Resumen", BM_Resumen}, {"BM_Matriz", BM_Matriz}});
    return ejecutar(argc, argv, ColegioGrande::Cerrar);
}
