// The evaluation report by subject of 3º ESO A, 35 to 280 pupils, in the
// second evaluation: "Ver Informe" in the wizard to the preview window
// shown with its first page painted (BM_Materias_Ver), and "Guardar como
// PDF" in that window to the finished file (BM_Materias_Pdf), each against
// its baseline (LineaBase.h; its time and the ratio in the counters
// base_ms and ratio). Run with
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

// Each subject's name, heading its page, then a line per pupil with the
// five grade texts. In secondary education no objective is printed.
const Filas FilasMaterias{
    {QStringLiteral("SELECT (SELECT NombreMateria FROM Alumno_Materia m WHERE m.CodMateriaDetalles=md.IDMateriaDetalles "
                    "LIMIT 1) FROM MateriaDetalles md JOIN TipoMateria t ON t.IDTipoMateria=md.CodTipoMateria "
                    "WHERE md.CodSeccion=?1 AND t.CodEspecificarTipoMateria IN (1, 4) ORDER BY md.IDMateriaDetalles"),
     QStringLiteral("SELECT a.OrdenSeccion, a.Apellido_1, a.Apellido_2, a.Nombre, nota.Descripcion, "
                    "actitud.Descripcion, observacion.Descripcion, concepto.Descripcion, procedimiento.Descripcion")
         + NotasDeSeccion
         + QStringLiteral("LEFT JOIN Nota nota ON nota.IDNota=e.CodNota "
                          "LEFT JOIN Nota actitud ON actitud.IDNota=e.CodNotaActitud "
                          "LEFT JOIN Nota observacion ON observacion.IDNota=e.CodNotaObservacion "
                          "LEFT JOIN Nota concepto ON concepto.IDNota=e.CodNotaConcepto "
                          "LEFT JOIN Nota procedimiento ON procedimiento.IDNota=e.CodNotaProcedimiento "
                          "WHERE a.CodSeccion=?1 AND d.CodMateriaDetallesAsociada=0 "
                          "ORDER BY d.CodMateriaDetalles, a.OrdenSeccion")},
    sc::seccion3EsoA};

void BM_Materias_Ver(benchmark::State& state)
{
    Materias materias(int(state.range(0)));
    MedirVista(state, materias.colegio, materias.Pedir(), FilasMaterias);
}

void BM_Materias_Pdf(benchmark::State& state)
{
    Materias materias(int(state.range(0)));
    MedirGuardado(state, materias.colegio, materias.Pedir(), FilasMaterias);
}

} // namespace

int main(int argc, char** argv)
{
    ColegioGrande::Registrar({{"BM_Materias_Ver", BM_Materias_Ver}, {"BM_Materias_Pdf", BM_Materias_Pdf}});
    return ejecutar(argc, argv, ColegioGrande::Cerrar);
}
