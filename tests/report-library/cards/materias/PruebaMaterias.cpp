/*
 * Sets up the report-by-subject fixture: SetUp copies two report designs into Informes/ under each
 * of the seven report names, and Ampliar adds the extra pupils, pending subjects, grades and
 * infant objective to the publication as it is made. The four choice builders return the choices
 * the generator is run with. ConstruirMaterias connects the registered publication, runs the
 * generator inside a report run, and returns both staging tables as text before the run is rolled
 * back.
 */
#include "PruebaMaterias.h"

#include "materias/ArchivoMaterias.h"
#include "materias/GeneradorMaterias.h"

#include "ConectarPublicacion.h"
#include "EjecucionInforme.h"
#include "fixtures/Ids.h"
#include "fixtures/SqlScript.h"

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
namespace mp = materias_prueba;
using informes::materias::EleccionMaterias;

namespace {

// Yes and no as the publication's boolean columns hold them: yes is -1, not 1.
constexpr int Si = -1;
constexpr int No = 0;

// Values go in the table's column order, so each list below must match its table's columns
// position by position.
void Fila(plat::db::Connection& db, const char* tabla, const QVariantList& valores)
{
    fixtures::insertRow(db, QLatin1String(tabla), valores);
}

} // namespace

void PruebaMaterias::SetUp()
{
    // The base fixture has to set up the program folder first, since the designs are copied into
    // its Informes/ folder.
    PruebaBoletines::SetUp();
    // Two designs, ordinary and final, under the seven names.
    for (const QString& nombre : informes::materias::NombresInformesMaterias()) {
        // Only names ending in " Final.rpt" get the final design; every other name gets the
        // ordinary ESO design.
        const QString diseno = nombre.endsWith(QStringLiteral(" Final.rpt"))
                                   ? QStringLiteral("Informe de ESO, BUP, COU, FP por materias Final.rpt")
                                   : QStringLiteral("Informe de ESO por materias.rpt");
        // ASSERT_TRUE ends SetUp at the first copy that fails, such as one whose target already
        // exists, and the failure shows the report name.
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes/") + diseno,
                                ruta(QStringLiteral("Informes/") + nombre)))
            << nombre.toStdString();
    }
}

void PruebaMaterias::Ampliar(plat::db::Connection& db)
{
    // The cards' rows go in first, because the rows below refer to their sections, subjects and
    // pupils.
    PruebaBoletines::Ampliar(db);

    // Alba Gil, without a second surname.
    Fila(db, "Alumno", {mp::alba, QStringLiteral("Alba"), QStringLiteral("Gil"), QVariant(), bp::primariaA,
                        bp::cursoPrimaria, 5});
    Fila(db, "Seccion_Alumno", {bp::primariaA, mp::alba, 0});
    Fila(db, "Alumno_NumEvaluacion", {1801, mp::alba, ids::evaluacion1, 0, 0, 0, 0, Si});
    Fila(db, "Alumno_NumEvaluacion", {1806, mp::alba, ids::evaluacionFinal, 0, 0, 0, 1, Si});
    Fila(db, "Alumno_Materia", {mp::alba, bp::lengua, 0, QStringLiteral("Lengua castellana"), 0, 1});
    // Keys follow one pattern: a pupil's subject row is pupil × 100 + subject, and its grade row
    // is that × 10 + evaluation.
    Fila(db, "Alumno_MateriaDetalles", {mp::alba * 100 + bp::lengua, mp::alba, bp::lengua, 0, 0, 1, Si, Si, No});
    Fila(db, "Evaluacion", {(mp::alba * 100 + bp::lengua) * 10 + ids::evaluacion1, mp::alba * 100 + bp::lengua,
                            ids::evaluacion1, Si, 42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Si});
    Fila(db, "EvaluacionActa", {(mp::alba * 100 + bp::lengua) * 10 + ids::evaluacionFinal,
                                mp::alba * 100 + bp::lengua, ids::evaluacionFinal, Si, 41, 0, 0});

    // Pedro has Lengua pending from last year, in both evaluations.
    Fila(db, "AlumnoPte_MatDet", {2, bp::pedro, bp::lengua, 1});
    // Both pending grade rows hang on pending subject 2 through their second value, one for the
    // first evaluation and one for the final.
    Fila(db, "EvaluacionPte", {21, 2, ids::evaluacion1, Si, 0, 0, 0, 0, 0});
    Fila(db, "EvaluacionActaPte", {26, 2, ids::evaluacionFinal, No, 0, 0, 0});

    // Carmen: a grade of the ESO system and a Null.
    db.execute(QStringLiteral("UPDATE Evaluacion SET CodNotaConcepto=? WHERE IDEvaluacion=?"),
               {ids::notable, (bp::carmen * 100 + bp::lengua) * 10 + ids::evaluacion1});
    db.execute(QStringLiteral("UPDATE Evaluacion SET CodNotaActitud=NULL WHERE IDEvaluacion=?"),
               {(bp::carmen * 100 + bp::matematicas) * 10 + ids::evaluacion1});

    // Irene's final grade in the objective Cálculo mental.
    Fila(db, "EvaluacionActa", {(bp::irene * 100 + bp::calculo) * 10 + ids::evaluacionFinal,
                                bp::irene * 100 + bp::calculo, ids::evaluacionFinal, Si, 49, 0, 0});

    // Infant education: grades of its own system and an objective under
    // Juego simbólico.
    for (const auto& [id, texto, aprobado] : {std::tuple{mp::adquirido, "Adquirido", Si},
                                              std::tuple{mp::enProceso, "En proceso", No}})
        Fila(db, "Nota", {id, QString::fromUtf8(texto), QString::fromUtf8(texto), QString::fromUtf8(texto), aprobado,
                          No, 4, 28, 0, 0, 0, 0, 0});
    // With nora 15 and juego 35, the subject row is 1535 and the first-evaluation grade row is
    // 15350 + ids::evaluacion1.
    const int nora = 15, juego = 35;
    db.execute(QStringLiteral("UPDATE Evaluacion SET CodNota=? WHERE IDEvaluacion=?"),
               {mp::adquirido, (nora * 100 + juego) * 10 + ids::evaluacion1});
    db.execute(QStringLiteral("UPDATE EvaluacionActa SET CodNota=? WHERE IDEvaluacionActa=?"),
               {mp::adquirido, (nora * 100 + juego) * 10 + ids::evaluacionFinal});
    // The objective's third value in Alumno_Materia, juego (35), places it under Juego simbólico.
    Fila(db, "MateriaDetalles", {mp::juegoCompartido, 308, bp::infantilA, ids::personalTutora, 0, 13});
    Fila(db, "Alumno_Materia", {nora, mp::juegoCompartido, juego, QStringLiteral("Juego compartido"),
                                ids::evaluacion1, 2});
    // 15 × 100 + 39 = 1539: the objective's own subject row for Nora.
    const int fila = nora * 100 + mp::juegoCompartido;
    Fila(db, "Alumno_MateriaDetalles", {fila, nora, mp::juegoCompartido, juego, ids::evaluacion1, 1, Si, Si, No});
    // The objective fails (enProceso) in the first evaluation and passes (adquirido) in the final.
    Fila(db, "Evaluacion", {fila * 10 + ids::evaluacion1, fila, ids::evaluacion1, Si, mp::enProceso, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, Si});
    Fila(db, "EvaluacionActa", {fila * 10 + ids::evaluacionFinal, fila, ids::evaluacionFinal, Si, mp::adquirido, 0, 0});
}

EleccionMaterias PruebaMaterias::Primaria(int evaluacion)
{
    EleccionMaterias e;
    e.tipoEnsenanza = bp::primaria;
    e.seccion = bp::primariaA;
    e.evaluacion = evaluacion;
    // The final flag is set only for the final evaluation, so every other evaluation builds the
    // ordinary report.
    e.final = evaluacion == ids::evaluacionFinal;
    e.idPersonal = ids::personalTutora;
    return e;
}

// The ESO choice leaves final and the other flags at their defaults.
EleccionMaterias PruebaMaterias::Eso()
{
    EleccionMaterias e;
    e.tipoEnsenanza = ids::eso;
    e.seccion = ids::seccion2EsoA;
    e.evaluacion = ids::evaluacion1;
    e.idPersonal = ids::personalTutora;
    return e;
}

EleccionMaterias PruebaMaterias::Infantil(int evaluacion)
{
    // The Infantil choice keeps Primaria's evaluation, final flag and teacher, and changes only
    // the teaching type and section.
    EleccionMaterias e = Primaria(evaluacion);
    e.tipoEnsenanza = bp::infantil;
    e.seccion = bp::infantilA;
    return e;
}

EleccionMaterias PruebaMaterias::Fp()
{
    EleccionMaterias e;
    e.tipoEnsenanza = bp::fp;
    e.seccion = bp::fpA;
    e.evaluacion = bp::evaluacionFp;
    // FP is built as the other teacher, with an evaluation of its own.
    e.idPersonal = ids::personalProfesor;
    return e;
}

QString PruebaMaterias::ConstruirMaterias(const EleccionMaterias& eleccion, int* resultado, int* sinDescripcion)
{
    // The publication is connected before the generator reads from conPublicacion().
    informes::ConectarPublicacion(publicacion);
    informes::EjecucionInforme ejecucion;
    informes::materias::GeneradorMaterias generador(conPublicacion(), ejecucion.Conexion());
    const int r = generador.GenerarDatosMaterias(eleccion);
    // A null pointer means the caller does not want that output.
    if (resultado)
        *resultado = r;
    if (sinDescripcion)
        *sinDescripcion = generador.NotasSinDescripcion();
    // The two dumps are joined by a newline, and the tests' Columna splits tables at the resulting
    // blank line.
    return Volcar(ejecucion.Conexion(), QStringLiteral("Datos para Boletines")) + u'\n'
           + Volcar(ejecucion.Conexion(), QStringLiteral("Evaluacion Boletines"));
}
