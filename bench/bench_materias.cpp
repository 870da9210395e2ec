// The evaluation report by subject of 3º ESO A, 35 to 280 pupils, in the
// second evaluation: from "Ver Informe" in the wizard to the finished PDF
// (build, layout and PDF), against the baseline that reads the same rows
// with one query and draws the same words and lines into a PDF (its time
// and the ratio in the counters base_ms and ratio). Run with
//   build-release/bin/bench_materias
// on a Release build.
#include "LineaBase.h"

#include "materias/frmQIAlumnoMateria.h"
#include "ui_frmQIAlumnoMateria.h"

namespace {

using namespace bench;

// The wizard with the section chosen.
struct Materias {
    explicit Materias(int alumnos) : colegio(ColegioGrande::De(alumnos))
    {
        ventana.show();
        QApplication::processEvents();
        ColegioGrande::ElegirSeccion(*ventana.ui(), QStringLiteral("Educación Secundaria Obligatoria"),
                                     QStringLiteral("3º ESO"), QStringLiteral("3º ESO A"));
    }
    std::function<void()> Pedir()
    {
        return [this] { ventana.ui()->cmdResumen_2->click(); };
    }

    ColegioGrande& colegio;
    informes::materias::frmQIAlumnoMateria ventana;
};

// Each subject's page: a line per pupil with the five grade texts.
const QString FilasMaterias =
    QStringLiteral("SELECT ") + NombreMateria
    + QStringLiteral(", a.Apellido_1, a.Apellido_2, a.Nombre, a.OrdenSeccion, nota.DescripcionCorta, "
                     "actitud.DescripcionCorta, observacion.DescripcionCorta, concepto.DescripcionCorta, "
                     "procedimiento.DescripcionCorta")
    + NotasDeSeccion
    + QStringLiteral("LEFT JOIN Nota nota ON nota.IDNota=e.CodNota "
                     "LEFT JOIN Nota actitud ON actitud.IDNota=e.CodNotaActitud "
                     "LEFT JOIN Nota observacion ON observacion.IDNota=e.CodNotaObservacion "
                     "LEFT JOIN Nota concepto ON concepto.IDNota=e.CodNotaConcepto "
                     "LEFT JOIN Nota procedimiento ON procedimiento.IDNota=e.CodNotaProcedimiento "
                     "WHERE a.CodSeccion=?1 ORDER BY d.CodMateriaDetalles, a.OrdenSeccion");

void BM_Materias(benchmark::State& state)
{
    Materias materias(int(state.range(0)));
    MedirConLineaBase(state, materias.colegio, materias.Pedir(), FilasMaterias, sc::seccion3EsoA);
}

} // namespace

int main(int argc, char** argv)
{
    ColegioGrande::Registrar({{"BM_Materias", BM_Materias}});
    return ejecutar(argc, argv, ColegioGrande::Cerrar);
}
