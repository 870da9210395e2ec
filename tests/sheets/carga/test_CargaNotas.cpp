/*
 * Tests of the evaluation-sheet load. LeerAlumnosSeccion lists a section's pupils for a user, then
 * CargaNotas fills each pupil with subjects, their objectives, values and grades for the chosen
 * evaluation, and FilasDanadas counts rows it had to leave out. The fixture's cargar runs that
 * sequence with the tutor flag from EsTutor and keeps the result in one shared collection, which
 * it empties at the start of each load, so a test can load several times in turn. The helpers
 * flatten collections into id lists in iteration order, so assertions check order too. Damage
 * cases run inside a rolled-back transaction; elsewhere a test's sql() changes stay visible to its
 * later loads.
 */
#include "PruebaHoja.h"

#include "AlumnosSeccion.h"
#include "CargaNotas.h"

using namespace brumel;

namespace {

// Pupil ids in collection order.
QList<int> ids_(const Coleccion<cAlumno>& alumnos)
{
    QList<int> l;
    for (const cAlumno& a : alumnos)
        l << a.IDAlumno;
    return l;
}
// Subject ids (IDMateria) of one pupil in collection order.
QList<int> materias(const cAlumno& a)
{
    QList<int> l;
    for (const cMateria& m : a.Materias())
        l << m.IDMateria;
    return l;
}
// Objective ids of one subject in collection order.
QList<int> objetivos(const cMateria& m)
{
    QList<int> l;
    for (const cObjetivo& o : m.Objetivos())
        l << o.IDObjetivo;
    return l;
}
// Value ids of one pupil in collection order.
QList<int> valores(const cAlumno& a)
{
    QList<int> l;
    for (const cValor& v : a.Valores())
        l << v.IDValor;
    return l;
}

} // namespace

// Adds to PruebaHoja a loader and a shared pupil collection that the tests and the damage-case
// lambdas reach through the fixture.
class CargaNotasTest : public PruebaHoja {
protected:
    // The pupil list and the model, as the sheet reads them.
    int cargar(const EleccionNotas& e)
    {
        // Emptied first, so a second load in the same test starts from nothing.
        alumnos.vaciar();
        // The tutor flag depends on user and section, so the same user is tutor in one section and
        // not in another, as at the 2º ESO B load below.
        const bool tutor = EsTutor(conNotas(), e.IdUsuarioOriginal, e.IDSeccion);
        LeerAlumnosSeccion(conNotas(), e, tutor, alumnos);
        CargaNotas carga(conNotas(), e, tutor);
        carga.CargarNotas(alumnos);
        // Count of rows left out as damaged; 0 on a clean fixture.
        return carga.FilasDanadas();
    }

public:
    // Reference into the shared collection, looked up by pupil id.
    cAlumno& alumno(int id) { return alumnos.elemento(id); }
    Coleccion<cAlumno> alumnos;
};

// The tutor gets every pupil of the section in roll order, each with all his
// subjects, objectives of the evaluation, values and figures.
TEST_F(CargaNotasTest, TheTutorGetsEveryPupilWithEverythingHeTakes)
{
    EXPECT_EQ(cargar(eleccion(ids::usuarioTutora)), 0);
    EXPECT_EQ(ids_(alumnos), QList<int>({ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo, ids::alumnaMarta}));

    cAlumno& lucia = alumno(ids::alumnaLucia);
    EXPECT_EQ(materias(lucia), QList<int>({ids::matematicas, ids::lengua}));
    EXPECT_EQ(valores(lucia), QList<int>({ids::valorPuntualidad, ids::valorParticipacion}));
    EXPECT_EQ(lucia.Observacion, ids::obsProgresa);
    const cMateria& mates = lucia.Materias().elemento(ids::matematicas);
    EXPECT_EQ(mates.Nombre, "Matemáticas");
    EXPECT_EQ(mates.Nota, ids::bien);
    EXPECT_EQ(mates.Actitud, ids::actitudBuena);
    EXPECT_TRUE(mates.Evaluado);
    EXPECT_FALSE(mates.Fct);
    EXPECT_EQ(mates.IDProfesor, ids::personalProfesor);
    // alumnoMateria builds a pupil's row id from a slot; the same helper gives the row ids set in
    // later tests.
    EXPECT_EQ(mates.Alumno_MateriaDetalles, ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas));
    EXPECT_EQ(objetivos(mates), QList<int>({ids::objetivoEcuaciones, ids::objetivoFracciones}));
    const cObjetivo& ecuaciones = mates.Objetivos().elemento(ids::objetivoEcuaciones);
    EXPECT_EQ(ecuaciones.Nota, ids::conseguido);
    EXPECT_EQ(ecuaciones.IDMateria, ids::matematicas);
    EXPECT_EQ(ecuaciones.Nombre, "Resuelve ecuaciones de primer grado");
    EXPECT_EQ(ecuaciones.Alumno_MateriaDetalles, ids::alumnoMateria(ids::alumnaLucia, ids::slotEcuaciones1));
    const cValor& puntualidad = lucia.Valores().elemento(ids::valorPuntualidad);
    EXPECT_EQ(puntualidad.Nombre, "Puntualidad");
    EXPECT_EQ(puntualidad.Nota, ids::adecuado);

    const cAlumno& sean = alumno(ids::alumnoSean);
    EXPECT_EQ(sean.Ausencias, 3);
    EXPECT_EQ(sean.Retrasos, 1);
    // Marta's exceptional final grade locks her Matemáticas.
    const cMateria& mMarta = alumno(ids::alumnaMarta).Materias().elemento(ids::matematicas);
    EXPECT_EQ(mMarta.NotaExcepcional, ids::matriculaHonor);
    EXPECT_EQ(mMarta.NotaEvaluacion, ids::evaluacionFinal);

    // The second evaluation: rows for every evaluation load again, the
    // objectives are those of its own rows.
    cargar(eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacion2));
    const cAlumno& enSegunda = alumno(ids::alumnaLucia);
    EXPECT_EQ(materias(enSegunda), QList<int>({ids::matematicas, ids::lengua}));
    EXPECT_EQ(objetivos(enSegunda.Materias().elemento(ids::matematicas)), QList<int>({ids::objetivoEcuaciones}));
    EXPECT_EQ(enSegunda.Materias().elemento(ids::matematicas).Nota, 0);
}

// Another teacher gets the pupils who take one of his subjects, with those
// subjects only; a pupil without them is not his.
TEST_F(CargaNotasTest, AnotherTeacherGetsOnlyThePupilsAndSubjectsHeTeaches)
{
    cargar(eleccion(ids::usuarioProfesor));
    // All four pupils take Matemáticas with this teacher; each gets that subject alone and no
    // values.
    EXPECT_EQ(alumnos.cantidad(), 4);
    for (const cAlumno& a : alumnos) {
        EXPECT_EQ(materias(a), QList<int>({ids::matematicas}));
        EXPECT_TRUE(a.Valores().cantidad() == 0);
    }
    EXPECT_EQ(objetivos(alumno(ids::alumnoSean).Materias().elemento(ids::matematicas)),
              QList<int>({ids::objetivoEcuaciones, ids::objetivoFracciones}));

    // The tutora teaches Lengua in 2º ESO B: Elena no longer takes it.
    sql("DELETE FROM Alumno_MateriaDetalles WHERE IDAlumno_MateriaDetalles=?",
        {ids::alumnoMateria(ids::alumnaElena, ids::slotLengua)});
    cargar(eleccion(ids::usuarioTutora, ids::seccion2EsoB));
    EXPECT_EQ(ids_(alumnos), QList<int>({ids::alumnoHugo}));
    EXPECT_EQ(materias(alumno(ids::alumnoHugo)), QList<int>({ids::lengua}));

    // A teacher the publication does not know gets nobody.
    cargar(eleccion(999));
    EXPECT_EQ(alumnos.cantidad(), 0);
}

// The tutor keeps a pupil with nothing to grade; another teacher's sheet
// drops one whose only subject of his is given in another section.
TEST_F(CargaNotasTest, EmptyPupilsStayForTheTutorOnly)
{
    // With all of Sean's rows deleted, the tutor still lists him, with zero subjects.
    sql("DELETE FROM Alumno_MateriaDetalles WHERE CodAlumno=?", {ids::alumnoSean});
    cargar(eleccion(ids::usuarioTutora));
    ASSERT_TRUE(alumnos.contiene(ids::alumnoSean));
    EXPECT_EQ(alumno(ids::alumnoSean).Materias().cantidad(), 0);

    // Moves Pablo's Matemáticas to a 1º ESO detail. With Sean emptied above, the teacher's list
    // shrinks to Lucía and Marta.
    sql("UPDATE Alumno_MateriaDetalles SET CodMateriaDetalles=? WHERE IDAlumno_MateriaDetalles=?",
        {ids::mdMatematicas1Eso, ids::alumnoMateria(ids::alumnoPablo, ids::slotMatematicas)});
    cargar(eleccion(ids::usuarioProfesor));
    EXPECT_EQ(ids_(alumnos), QList<int>({ids::alumnaLucia, ids::alumnaMarta}));
}

// A row of a kind neither graded here nor a value is shown without grades
// and never edited; recovery entry never shows it.
TEST_F(CargaNotasTest, ARowOfAnotherKindLoadsWithoutGrades)
{
    // Builds a subject of kind tipoFinalEso for Lucía: its detail, name, main row and an
    // evaluation-1 row graded apto, whose id is fila*10+1.
    const int md = 30, tutoria = 50, fila = ids::alumnoMateria(ids::alumnaLucia, 30);
    sql("INSERT INTO MateriaDetalles VALUES (?,?,?,?,0,?)", {md, tutoria, ids::seccion2EsoA, ids::personalTutora,
                                                             ids::tipoFinalEso});
    sql("INSERT INTO Alumno_Materia VALUES (?,?,0,'Tutoría',0,4)", {ids::alumnaLucia, md});
    sql("INSERT INTO Alumno_MateriaDetalles VALUES (?,?,?,0,0,5,-1,-1,0)", {fila, ids::alumnaLucia, md});
    sql("INSERT INTO Evaluacion VALUES (?,?,?,-1,?,0,0,0,0,0,0,0,0,0,0,-1)",
        {fila * 10 + 1, fila, ids::evaluacion1, ids::apto});

    cargar(eleccion(ids::usuarioTutora));
    const cMateria& m = alumno(ids::alumnaLucia).Materias().elemento(tutoria);
    EXPECT_TRUE(m.Fct);
    EXPECT_EQ(m.Nombre, "Tutoría");
    EXPECT_EQ(m.IDProfesor, ids::personalTutora);
    // Although an apto row exists, the subject loads with Nota 0 and Fct set.
    EXPECT_EQ(m.Nota, 0);

    // The fourth argument loads the recovery entry, where this subject is absent.
    cargar(eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacion1, true));
    EXPECT_FALSE(alumno(ids::alumnaLucia).Materias().contiene(tutoria));
}

// In recovery entry only what is being recovered stays.
TEST_F(CargaNotasTest, RecoveryEntryKeepsWhatIsBeingRecovered)
{
    const int ecuSean = ids::alumnoMateria(ids::alumnoSean, ids::slotEcuaciones1);
    const int mLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas);
    const int ecuLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotEcuaciones1);
    const int lenLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotLengua);
    const int puntSean = ids::alumnoMateria(ids::alumnoSean, ids::slotPuntualidad);
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, int>> estados; // grade row of evaluation 1, Recuperacion
        int alumno;
        int materia;
        bool queda;
        QList<int> objetivos;
    } casos[] = {
        {"a failed subject stays, without objectives out of recovery", {}, ids::alumnoSean, ids::matematicas, true, {}},
        {"its objectives in states 2 and 3 come with it", {{ecuSean, 2}}, ids::alumnoSean, ids::matematicas, true,
         {ids::objetivoEcuaciones}},
        {"a passed subject goes", {}, ids::alumnaLucia, ids::matematicas, false, {}},
        {"a passed subject in recovery, objectives out of it, goes", {{mLucia, 1}, {ecuLucia, 1}}, ids::alumnaLucia,
         ids::matematicas, false, {}},
        {"a passed subject in recovery with an objective in it stays", {{mLucia, 1}, {ecuLucia, 3}}, ids::alumnaLucia,
         ids::matematicas, true, {ids::objetivoEcuaciones}},
        {"a passed subject with an objective in recovery but not itself goes", {{ecuLucia, 2}}, ids::alumnaLucia,
         ids::matematicas, false, {}},
        {"a subject without objectives in recovery goes", {{lenLucia, 1}}, ids::alumnaLucia, ids::lengua, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears every recovery state so no case sees an earlier case's values.
        sql("UPDATE Evaluacion SET Recuperacion=0");
        // Sets the listed rows' evaluation-1 states. A passed subject stays only when it is in
        // recovery itself and one objective is in state 2 or 3. A failed subject stays regardless,
        // bringing objectives in states 2 and 3.
        for (const auto& [fila, estado] : c.estados)
            sql("UPDATE Evaluacion SET Recuperacion=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
                {estado, fila});
        cargar(eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacion1, true));
        const cAlumno& a = alumno(c.alumno);
        // ASSERT, so the objectives of an absent subject are never read.
        ASSERT_EQ(a.Materias().contiene(c.materia), c.queda);
        if (c.queda) {
            EXPECT_EQ(objetivos(a.Materias().elemento(c.materia)), c.objetivos);
        }
    }

    // Values: only a failed one in recovery; an ungraded one counts as passed.
    struct CasoValor {
        const char* nombre;
        int nota, estado;
        bool queda;
    } valoresCasos[] = {
        {"failed, in recovery", ids::pocoAdecuado, 1, true},
        {"failed, not in recovery", ids::pocoAdecuado, 0, false},
        {"passed, in recovery", ids::adecuado, 2, false},
        {"ungraded, in recovery", 0, 2, false},
    };
    for (const CasoValor& c : valoresCasos) {
        SCOPED_TRACE(c.nombre);
        // Sets grade and state of Sean's Puntualidad row. Only the failed grade with a nonzero
        // state stays; a passed or ungraded value goes even with state 2.
        sql("UPDATE Evaluacion SET CodNota=?, Recuperacion=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
            {c.nota, c.estado, puntSean});
        cargar(eleccion(ids::usuarioTutora, ids::seccion2EsoA, ids::evaluacion1, true));
        EXPECT_EQ(alumno(ids::alumnoSean).Valores().contiene(ids::valorPuntualidad), c.queda);
    }
}

// Rows the publication should hold but lacks, and ids repeated, leave their
// item out and are counted; the rest loads.
TEST_F(CargaNotasTest, DamagedRowsAreLeftOutAndCounted)
{
    const int lenLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotLengua);
    struct Caso {
        const char* nombre;
        QStringList sentencias;
        int danadas;
        std::function<void(CargaNotasTest&)> comprobar;
    } casos[] = {
        {"pupil without evaluation row",
         {QString("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=%1 AND CodNumEvaluacion=1").arg(ids::alumnoPablo)},
         1,
         [](CargaNotasTest& t) {
             EXPECT_FALSE(t.alumnos.contiene(ids::alumnoPablo));
             EXPECT_EQ(t.alumnos.cantidad(), 3);
         }},
        {"subject repeated",
         {QString("INSERT INTO Alumno_MateriaDetalles VALUES (190,%1,%2,0,0,9,-1,-1,0)")
              .arg(ids::alumnaLucia)
              .arg(ids::mdLenguaA),
          "INSERT INTO Evaluacion VALUES (1901,190,1,0,0,0,0,0,0,0,0,0,0,0,0,-1)"},
         1,
         [=](CargaNotasTest& t) {
             // Row 190 and its grade row 1901 repeat Lucía's Lengua; one Lengua loads, keeping the
             // original row id lenLucia.
             EXPECT_EQ(materias(t.alumno(ids::alumnaLucia)), QList<int>({ids::matematicas, ids::lengua}));
             EXPECT_EQ(t.alumno(ids::alumnaLucia).Materias().elemento(ids::lengua).Alumno_MateriaDetalles, lenLucia);
         }},
        {"value without grade row",
         {QString("DELETE FROM Evaluacion WHERE CodAlumno_MateriaDetalles=%1")
              .arg(ids::alumnoMateria(ids::alumnoSean, ids::slotPuntualidad))},
         1,
         [](CargaNotasTest& t) {
             // Sean's Puntualidad without a grade row is dropped and counted; Participación still
             // loads.
             EXPECT_EQ(valores(t.alumno(ids::alumnoSean)), QList<int>({ids::valorParticipacion}));
         }},
        {"subject without a name",
         {QString("DELETE FROM Alumno_Materia WHERE CodMateriaDetalles IN (%1,%2)").arg(ids::mdLenguaA).arg(ids::mdLenguaB)},
         4,
         [](CargaNotasTest& t) {
             // Removing both Lengua name rows gives a count of 4; only Lucía's list is checked,
             // left with Matemáticas.
             EXPECT_EQ(materias(t.alumno(ids::alumnaLucia)), QList<int>({ids::matematicas}));
         }},
        {"subject whose kind is missing",
         {QString("UPDATE MateriaDetalles SET CodTipoMateria=99 WHERE IDMateriaDetalles=%1").arg(ids::mdPuntualidadA)},
         4,
         [](CargaNotasTest& t) {
             // Puntualidad's kind set to 99 drops that value from Lucía and counts 4.
             EXPECT_EQ(valores(t.alumno(ids::alumnaLucia)), QList<int>({ids::valorParticipacion}));
         }},
        {"objective without a name",
         {QString("DELETE FROM Alumno_Materia WHERE CodMateriaDetalles=%1").arg(ids::mdFraccionesA)},
         4,
         [](CargaNotasTest& t) {
             // Fracciones without its name row drops out of Sean's Matemáticas; Ecuaciones stays.
             EXPECT_EQ(objetivos(t.alumno(ids::alumnoSean).Materias().elemento(ids::matematicas)),
                       QList<int>({ids::objetivoEcuaciones}));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Transaction per case, rolled back after its check so the cases stay independent.
        conNotas().begin();
        for (const QString& s : c.sentencias)
            sql(s);
        EXPECT_EQ(cargar(eleccion(ids::usuarioTutora)), c.danadas);
        c.comprobar(*this);
        conNotas().rollback();
    }
}

// Details of the model the sheet relies on: a repeated objective row gives
// one objective; an exceptional flag without its final row gives no grade.
TEST_F(CargaNotasTest, RepeatedObjectiveRowsAndExceptionalFlagsWithoutGrade)
{
    // Row 191 repeats Lucía's Ecuaciones objective under Matemáticas, with an evaluation-1 row
    // 1911; it still yields two objectives and no damage.
    sql("INSERT INTO Alumno_MateriaDetalles VALUES (191,?,?,?,1,1,-1,-1,0)",
        {ids::alumnaLucia, ids::mdEcuacionesA, ids::mdMatematicasA});
    sql("INSERT INTO Evaluacion VALUES (1911,191,1,0,0,0,0,0,0,0,0,0,0,0,0,-1)");
    // Without Marta's final record row, her exceptional grade reads 0 and no damage is counted.
    sql("DELETE FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles=?",
        {ids::alumnoMateria(ids::alumnaMarta, ids::slotMatematicas)});

    EXPECT_EQ(cargar(eleccion(ids::usuarioTutora)), 0);
    const cMateria& mates = alumno(ids::alumnaLucia).Materias().elemento(ids::matematicas);
    EXPECT_EQ(objetivos(mates), QList<int>({ids::objetivoEcuaciones, ids::objetivoFracciones}));
    EXPECT_EQ(alumno(ids::alumnaMarta).Materias().elemento(ids::matematicas).NotaExcepcional, 0);
}
