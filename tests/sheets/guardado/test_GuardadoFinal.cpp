#include "PruebaFinal.h"

#include "CargaFinal.h"
#include "EdicionFinal.h"
#include "GuardadoFinal.h"

using namespace brumel;

class GuardadoFinalTest : public PruebaFinal {
protected:
    // Every grade row and pupil row of the final evaluation, as stored.
    static QStringList todo()
    {
        QStringList filas;
        // ORDER BY 1 keeps row order stable, so two snapshots taken around a save compare equal
        // when nothing changed.
        for (const char* consulta :
             {"SELECT CodAlumno_MateriaDetalles, CodNota, CodNotaObservacion, RE_AC_DIV FROM EvaluacionActa ORDER BY 1",
              "SELECT CodAlumno, Promocion, CodNotaObservacion FROM Alumno_NumEvaluacion WHERE CodNumEvaluacion=6 "
              "ORDER BY 1"}) {
            for (plat::db::Recordset rs = conNotas().execute(consulta); !rs.eof(); rs.moveNext()) {
                QStringList campos;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    campos << rs.value(i).toString();
                // Each row becomes one comma-joined string of its fields as text.
                filas << campos.join(',');
            }
        }
        return filas;
    }
};

// What the sheet edits is what a later sheet finds: the final grade, the
// observation grade and the support measure of every subject, the tutor's
// observation and the decision of every pupil.
TEST_F(GuardadoFinalTest, EveryEditedMemberIsSavedAndReloaded)
{
    // Gives Lucía the module subject whose grade is edited and whose untouched measure is checked
    // below.
    agregarMateriaFct();
    const EleccionNotas e = eleccion(ids::usuarioTutora);
    // The flag is true here and in the save, so decisions and observations are loaded and written;
    // the non-tutor test passes false to both.
    Coleccion<cAlumno> alumnos = cargarFinal(e, true);
    cAlumno& lucia = alumnos.elemento(ids::alumnaLucia);
    lucia.Observacion = ids::obsHabitoEstudio;
    lucia.Promocion = DecisionPromocion::Promociona;
    cMateria& matematicas = lucia.Materias().elemento(ids::matematicas);
    matematicas.Nota = ids::notable;
    matematicas.Observacion = fin::obsInconstante;
    matematicas.REACDIV = RefuerzoEducativo;
    lucia.Materias().elemento(fin::modulo).Nota = ids::noApto;
    alumnos.elemento(ids::alumnoSean).Promocion = DecisionPromocion::NoPromociona;

    GuardarNotasFinales(conNotas(), alumnos, ids::evaluacionFinal, true);

    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)),
              (QVariantList{ids::notable, fin::obsInconstante, RefuerzoEducativo}));
    // The module's measure, never edited, is written back as it was loaded.
    EXPECT_EQ(acta(fin::filaModuloLucia), (QVariantList{ids::noApto, 0, AdaptacionCurricular}));
    // Stored decisions follow the edits: Promociona is 1, NoPromociona is 2, and Pablo, never
    // edited, keeps 0.
    EXPECT_EQ(filaAlumno(ids::alumnaLucia), (QVariantList{1, ids::obsHabitoEstudio}));
    EXPECT_EQ(filaAlumno(ids::alumnoSean), (QVariantList{2, 0}));
    EXPECT_EQ(filaAlumno(ids::alumnoPablo), (QVariantList{0, 0}));
    // Other evaluations are not touched.
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas), ids::evaluacionExtraordinaria),
              (QVariantList{0, 0, 0}));

    // A fresh load from the store, so the checks see what a later sheet would find, not the edited
    // objects.
    const Coleccion<cAlumno> otra = cargarFinal(e, true);
    const cAlumno& despues = otra.elemento(ids::alumnaLucia);
    EXPECT_EQ(despues.Observacion, ids::obsHabitoEstudio);
    EXPECT_EQ(despues.Promocion, DecisionPromocion::Promociona);
    const cMateria& m = despues.Materias().elemento(ids::matematicas);
    EXPECT_EQ(m.Nota, ids::notable);
    EXPECT_EQ(m.Observacion, fin::obsInconstante);
    EXPECT_EQ(m.REACDIV, RefuerzoEducativo);
}

// A save whose last statement fails leaves every row as it was, and says so.
TEST_F(GuardadoFinalTest, AFailingSaveLeavesThePublicationUnchanged)
{
    Coleccion<cAlumno> alumnos = cargarFinal(eleccion(ids::usuarioTutora), true);
    // Every pupil and subject is changed, so any update that slipped through before the failure
    // would show in the snapshot.
    for (cAlumno& a : alumnos) {
        a.Promocion = DecisionPromocion::Promociona;
        a.Observacion = ids::obsProgresa;
        for (cMateria& m : a.Materias())
            m.Nota = ids::suficiente;
    }
    const QStringList antes = todo();
    // Marta's Lengua row is treated as the last one written, so the earlier updates have run by
    // the time the trigger aborts.
    const int ultima = ids::alumnoMateria(ids::alumnaMarta, ids::slotLengua);
    sql(QString("CREATE TEMP TRIGGER rechazo BEFORE UPDATE ON EvaluacionActa WHEN OLD.CodAlumno_MateriaDetalles=%1 "
                "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END")
            .arg(ultima));

    // The abort surfaces as a DbError, and afterwards no transaction may be open.
    EXPECT_THROW(GuardarNotasFinales(conNotas(), alumnos, ids::evaluacionFinal, true), plat::db::DbError);
    EXPECT_FALSE(conNotas().inTransaction());
    EXPECT_EQ(todo(), antes);

    // With the trigger dropped, the same in-memory pupils save fully, and the blocked row takes
    // its edit.
    sql("DROP TRIGGER rechazo");
    GuardarNotasFinales(conNotas(), alumnos, ids::evaluacionFinal, true);
    EXPECT_EQ(acta(ultima), (QVariantList{ids::suficiente, 0, 0}));
}

// A teacher who is not the tutor never writes decisions or observations.
TEST_F(GuardadoFinalTest, WithoutThePupilsRowsOnlyGradesAreWritten)
{
    // Lucía's stored decision 0 and observation obsProgresa must survive the edits below, because
    // the save is told not to write pupils' rows.
    ponerAlumno(ids::alumnaLucia, 0, ids::obsProgresa);
    Coleccion<cAlumno> alumnos = cargarFinal(eleccion(ids::usuarioProfesor), false);
    cAlumno& lucia = alumnos.elemento(ids::alumnaLucia);
    lucia.Promocion = DecisionPromocion::NoPromociona;
    lucia.Observacion = 0;
    lucia.Materias().elemento(ids::matematicas).Nota = ids::bien;

    GuardarNotasFinales(conNotas(), alumnos, ids::evaluacionFinal, false);
    EXPECT_EQ(filaAlumno(ids::alumnaLucia), (QVariantList{0, ids::obsProgresa}));
    EXPECT_EQ(acta(ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas)).at(0), ids::bien);
}

// The pending final sheets write the same grades into the pending table.
TEST_F(GuardadoFinalTest, WritesThePendingTableWhenAskedTo)
{
    // A hand-built collection with only Sean and one pending subject, keyed by the pending row
    // pendienteSean.
    Coleccion<cAlumno> alumnos;
    auto sean = std::make_unique<cAlumno>();
    sean->IDAlumno = ids::alumnoSean;
    auto materia = std::make_unique<cMateria>();
    materia->Alumno_MateriaDetalles = ids::pendienteSean;
    materia->Nota = ids::suficiente;
    materia->Observacion = fin::obsTrabajador;
    materia->REACDIV = RefuerzoEducativo;
    sean->Materias().agregar(ids::mdMatematicas1Eso, std::move(materia));
    alumnos.agregar(ids::alumnoSean, std::move(sean));
    const QStringList antes = todo();

    // ActaPendientes sends the grade, observation and measure to EvaluacionActaPte instead of
    // EvaluacionActa.
    GuardarNotasFinales(conNotas(), alumnos, ids::evaluacionFinal, false, ActaPendientes);
    plat::db::Recordset rs = conNotas().execute(
        "SELECT CodNota, CodNotaObservacion, RE_AC_DIV FROM EvaluacionActaPte WHERE CodAlumnoPte_MatDet=? AND "
        "CodNumEvaluacion=?",
        {ids::pendienteSean, ids::evaluacionFinal});
    EXPECT_EQ(rs.value(0).toInt(), ids::suficiente);
    EXPECT_EQ(rs.value(1).toInt(), fin::obsTrabajador);
    EXPECT_EQ(rs.value(2).toInt(), RefuerzoEducativo);
    // An unchanged snapshot shows the ordinary final table and the pupils' rows were not touched.
    EXPECT_EQ(todo(), antes);
}
