#pragma once
// Base fixture of the final-evaluation tests: the demo publication open on
// conNotas, the choice a selection window hands to a final sheet, and a few
// rows the demo data lacks (a subject of another kind, observation grades).

#include "PruebaSeleccion.h"

#include "AlumnosSeccion.h"
#include "CargaFinal.h"
#include "EleccionNotas.h"
#include "frmSeleccion.h"

#include <memory>

namespace fin {

// Added to the demo data by agregarMateriaFct: Lucía's work-placement module,
// a subject of a kind that is neither a subject nor a value.
inline constexpr int tipoModulo = 10;
inline constexpr int mdModuloA = 30;
inline constexpr int modulo = 40;
inline constexpr int filaModuloLucia = fixtures::ids::alumnoMateria(fixtures::ids::alumnaLucia, 5);

// Added by agregarNotasObservacion: the concept and observation-grade kinds
// of ESO subjects, with two observation grades.
inline constexpr int tipoNotaConcepto = 20;
inline constexpr int tipoNotaObservacion = 21;
inline constexpr int obsTrabajador = 30; // "MT"
inline constexpr int obsInconstante = 31; // "PC"

} // namespace fin

class PruebaFinal : public PruebaSeleccion {
protected:
    // The choice of the final (or another) evaluation of a section of 2º ESO
    // by a teacher, as the selection window hands it over.
    brumel::EleccionNotas eleccion(int usuario, int seccion = ids::seccion2EsoA, int evaluacion = ids::evaluacionFinal,
                                   bool todosProm = false)
    {
        const char* nombre = evaluacion == ids::evaluacionFinal ? "Final" : "Extraordinaria";
        brumel::EleccionNotas e = eleccionSegundoEso(usuario, seccion, evaluacion, nombre);
        e.TodosProm = todosProm;
        return e;
    }

    // The model a final sheet loads for the teacher.
    brumel::Coleccion<brumel::cAlumno> cargarFinal(const brumel::EleccionNotas& e, bool esTutor,
                                                   brumel::ModoPromocion modo = brumel::ModoPromocion::Promocion)
    {
        brumel::Coleccion<brumel::cAlumno> alumnos;
        brumel::LeerAlumnosSeccion(conNotas(), e, esTutor, alumnos);
        brumel::CargaFinal(conNotas(), e, esTutor)
            .CargarNotas(alumnos, brumel::ReglasPromocion(modo, esTutor, e.TodosProm));
        return alumnos;
    }

    // The final grade row of a pupil's subject: grade, observation grade, measure.
    static QVariantList acta(int alumnoMateria, int evaluacion = ids::evaluacionFinal)
    {
        plat::db::Recordset rs = conNotas().execute(
            "SELECT CodNota, CodNotaObservacion, RE_AC_DIV FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles=? AND "
            "CodNumEvaluacion=?",
            {alumnoMateria, evaluacion});
        return {rs.value(0).toInt(), rs.value(1).toInt(), rs.value(2).toInt()};
    }
    static void ponerActa(int alumnoMateria, int nota, int observacion, int medida,
                          int evaluacion = ids::evaluacionFinal)
    {
        sql("UPDATE EvaluacionActa SET CodNota=?, CodNotaObservacion=?, RE_AC_DIV=? WHERE CodAlumno_MateriaDetalles=? "
            "AND CodNumEvaluacion=?",
            {nota, observacion, medida, alumnoMateria, evaluacion});
    }
    // A pupil's decision and tutor observation in an evaluation.
    static QVariantList filaAlumno(int alumno, int evaluacion = ids::evaluacionFinal)
    {
        plat::db::Recordset rs = conNotas().execute(
            "SELECT Promocion, CodNotaObservacion FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?",
            {alumno, evaluacion});
        return {rs.value(0).toInt(), rs.value(1).toInt()};
    }
    static void ponerAlumno(int alumno, int promocion, int observacion, int evaluacion = ids::evaluacionFinal)
    {
        sql("UPDATE Alumno_NumEvaluacion SET Promocion=?, CodNotaObservacion=? WHERE CodAlumno=? AND "
            "CodNumEvaluacion=?",
            {promocion, observacion, alumno, evaluacion});
    }
    static void ponerCurso(int promocion, int medidas)
    {
        sql("UPDATE Curso SET Promocion=?, RE_AC=? WHERE IDCurso=?", {promocion, medidas, ids::curso2Eso});
    }

    // Lucía takes a work-placement module graded "Apto" with an adapted
    // curriculum in the final evaluation.
    static void agregarMateriaFct()
    {
        sql("INSERT INTO TipoMateria VALUES (?, 'Módulo profesional', ?, 6)", {fin::tipoModulo, ids::sistemaEso});
        sql("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
            {fin::mdModuloA, fin::modulo, ids::seccion2EsoA, ids::personalProfesor, fin::tipoModulo});
        sql("INSERT INTO Alumno_MateriaDetalles VALUES (?, ?, ?, 0, 0, 5, -1, -1, 0)",
            {fin::filaModuloLucia, ids::alumnaLucia, fin::mdModuloA});
        sql("INSERT INTO Alumno_Materia VALUES (?, ?, 0, 'Formación en centros de trabajo', 0, 6)",
            {ids::alumnaLucia, fin::mdModuloA});
        for (int evaluacion : {ids::evaluacionFinal, ids::evaluacionExtraordinaria})
            sql("INSERT INTO EvaluacionActa VALUES (?, ?, ?, -1, ?, 0, 2)",
                {ids::filaActa(fin::filaModuloLucia, evaluacion), fin::filaModuloLucia, evaluacion,
                 evaluacion == ids::evaluacionFinal ? ids::apto : 0});
    }

    // ESO subjects get a concept grade (column 2) and an observation grade
    // (column 5).
    static void agregarNotasObservacion()
    {
        sql("INSERT INTO TipoNota VALUES (?, 'Concepto', 2, -1, ?, -1, 0, -1)",
            {fin::tipoNotaConcepto, ids::tipoMateriaEso});
        sql("INSERT INTO TipoNota VALUES (?, 'Observación', 5, -1, ?, -1, 0, -1)",
            {fin::tipoNotaObservacion, ids::tipoMateriaEso});
        sql("INSERT INTO Nota VALUES (?, 'Muy trabajador', 'MT', 'MT', -1, 0, ?, ?, 0, 0, 0, 0, 0)",
            {fin::obsTrabajador, ids::sistemaEso, fin::tipoNotaObservacion});
        sql("INSERT INTO Nota VALUES (?, 'Poco constante', 'PC', 'PC', 0, 0, ?, ?, 0, 0, 0, 0, 0)",
            {fin::obsInconstante, ids::sistemaEso, fin::tipoNotaObservacion});
    }
};

// Base fixture of the tests that reach a final sheet through its selection
// window (by pupil or by subject), loaded on a row of the final evaluation.
template <class Ventana>
class PruebaFinalDesdeSeleccion : public PruebaFinal, protected SeleccionAbierta<Ventana> {
protected:
    void TearDown() override
    {
        this->cerrarVentana();
        PruebaFinal::TearDown();
    }
    Ventana& abrir(int usuario)
    {
        return this->abrirVentana(brumel::TipoFilaPublicacion::Normal, usuario, ids::curso2Eso, ids::seccion2EsoA,
                                  ids::evaluacionFinal);
    }
};
