#include "PruebaFinal.h"

#include "CargaFinal.h"
#include "GuardadoFinal.h"
#include "PromocionFinal.h"

using namespace brumel;

// What a final sheet opened and saved without a click leaves in each
// pupil's decision: the stored one, except where the tutor promoted every
// pupil of a course that decides. Stored decisions of Lucía, Sean and Pablo
// are 0 (none), 1 (promotes) and 2 (does not).
class PromocionFinalTest : public PruebaFinal {};

TEST_F(PromocionFinalTest, DecisionsAreKeptOrWrittenBySaves)
{
    struct Caso {
        int curso; // Curso.Promocion
        bool tutor;
        bool todosProm;
        QList<int> despues; // Lucía, Sean, Pablo
    } casos[] = {
        {0, true, false, {0, 1, 2}},
        {0, true, true, {0, 1, 2}}, // a course that decides nothing
        {0, false, false, {0, 1, 2}},
        {1, true, false, {0, 1, 2}}, // no decision never becomes "does not"
        {1, true, true, {1, 1, 1}},
        {1, false, false, {0, 1, 2}},
        {1, false, true, {0, 1, 2}}, // only the tutor promotes everyone
        {2, true, false, {0, 1, 2}},
        {2, true, true, {1, 1, 1}},
        {2, false, false, {0, 1, 2}},
        {7, true, true, {0, 1, 2}},
    };
    const int alumnos[] = {ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("course %1, %2, all %3").arg(c.curso).arg(c.tutor ? "tutor" : "teacher").arg(c.todosProm)
                         .toStdString());
        ponerCurso(c.curso, ids::Si);
        for (int i = 0; i < 3; ++i)
            ponerAlumno(alumnos[i], i, ids::obsProgresa);

        const EleccionNotas e = eleccion(c.tutor ? ids::usuarioTutora : ids::usuarioProfesor, ids::seccion2EsoA,
                                         ids::evaluacionFinal, c.todosProm);
        const ReglasPromocion reglas(LeerCursoFinal(conNotas(), e.IDCurso).promocion, c.tutor, e.TodosProm);
        const Coleccion<cAlumno> cargados = cargarFinal(e, c.tutor, reglas.Modo());
        GuardarNotasFinales(conNotas(), cargados, e.IDEvaluacion, reglas.EscribeAlumnos());

        QList<int> despues;
        for (int a : alumnos) {
            despues << filaAlumno(a).at(0).toInt();
            EXPECT_EQ(filaAlumno(a).at(1).toInt(), ids::obsProgresa);
        }
        EXPECT_EQ(despues, c.despues);
    }
}
