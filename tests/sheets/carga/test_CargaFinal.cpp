/*
 * Tests of the final-grades load. cargarFinal builds a section's pupils for a user, each with
 * subjects and their final-record grades, and LeerCursoFinal reads a course's promotion mode and
 * measures flag. Each test first changes the fixture's tables through sql() or the fixture's
 * writers, then loads the data. It compares ids and names through claves and nombres, which keep
 * collection order, so every check covers order as well as membership. The damaged-row test runs
 * LeerAlumnosSeccion and CargaFinal by hand inside a transaction rolled back after each case, so
 * each case starts from the same rows and FilasDanadas reflects only its own change.
 */
#include "PruebaFinal.h"

#include "CargaFinal.h"
#include "EdicionFinal.h"

using namespace brumel;

namespace {

// Pupil ids in the collection's iteration order, so equality with an expected list also checks
// roll order.
QList<int> claves(const Coleccion<cAlumno>& alumnos)
{
    QList<int> l;
    for (const cAlumno& a : alumnos)
        l << a.IDAlumno;
    return l;
}

// Subject names of one pupil in the order the pupil's collection holds them; a pupil without
// subjects gives an empty list.
QStringList nombres(const cAlumno& alumno)
{
    QStringList l;
    for (const cMateria& m : alumno.Materias())
        l << m.Nombre;
    return l;
}

} // namespace

class CargaFinalTest : public PruebaFinal {};

// The tutor grades every pupil and every subject; another teacher only the
// pupils who take his subjects, with those subjects; a teacher without a
// staff record nobody.
TEST_F(CargaFinalTest, PupilsAndSubjectsFollowWhoTheTeacherIs)
{
    // Each case pairs a user and section with the tutor flag handed to cargarFinal, the pupils
    // expected in order, and the subject names of the first of them only.
    struct Caso {
        const char* quien;
        int usuario, seccion;
        bool tutor;
        QList<int> alumnos;
        QStringList materias; // of the first pupil
    } casos[] = {
        {"tutora of A", ids::usuarioTutora, ids::seccion2EsoA, true,
         {ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo, ids::alumnaMarta}, {"Matemáticas", "Lengua"}},
        {"teacher of Matemáticas in A", ids::usuarioProfesor, ids::seccion2EsoA, false,
         {ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo, ids::alumnaMarta}, {"Matemáticas"}},
        {"teacher of Lengua in B", ids::usuarioTutora, ids::seccion2EsoB, false, {ids::alumnoHugo, ids::alumnaElena},
         {"Lengua"}},
        {"no staff record", 999, ids::seccion2EsoA, false, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quien);
        const Coleccion<cAlumno> alumnos = cargarFinal(eleccion(c.usuario, c.seccion), c.tutor);
        EXPECT_EQ(claves(alumnos), c.alumnos);
        // The no-staff-record case expects nobody, so c.alumnos[0] would not exist there.
        if (!c.alumnos.isEmpty()) {
            EXPECT_EQ(nombres(alumnos.elemento(c.alumnos[0])), c.materias);
        }
    }

}

TEST_F(CargaFinalTest, LoadsTheFinalGradesOfEveryKindOfSubject)
{
    // Adds a subject of another kind, which makes Lucía's third name and the fct checks below.
    agregarMateriaFct();
    const int matematicas = ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas);
    // Writes Lucía's Matemáticas final-record row, with grade, observation and support measure,
    // which the assertions at the end read back one by one.
    ponerActa(matematicas, ids::bien, fin::obsTrabajador, RefuerzoEducativo);
    // The 2 written here is expected to read back as DecisionPromocion::NoPromociona.
    ponerAlumno(ids::alumnaLucia, 2, ids::obsProgresa);

    const Coleccion<cAlumno> alumnos = cargarFinal(eleccion(ids::usuarioTutora), true);
    const cAlumno& lucia = alumnos.elemento(ids::alumnaLucia);
    EXPECT_EQ(lucia.Observacion, ids::obsProgresa);
    EXPECT_EQ(lucia.Promocion, DecisionPromocion::NoPromociona);
    EXPECT_EQ(nombres(lucia), QStringList({"Matemáticas", "Lengua", "Formación en centros de trabajo"}));

    const cMateria& m = lucia.Materias().elemento(ids::matematicas);
    EXPECT_EQ(m.Alumno_MateriaDetalles, matematicas);
    EXPECT_EQ(m.Nota, ids::bien);
    EXPECT_EQ(m.Observacion, fin::obsTrabajador);
    EXPECT_EQ(m.REACDIV, RefuerzoEducativo);
    EXPECT_FALSE(m.Fct);
    EXPECT_EQ(m.IDProfesor, ids::personalProfesor);
    EXPECT_EQ(m.IDSeccion, ids::seccion2EsoA);
    // Lucía has no exceptional grade, in contrast with Marta at the end of the test.
    EXPECT_EQ(m.NotaExcepcional, 0);

    // A subject of another kind is graded like the others, its support
    // measure included.
    const cMateria& fct = lucia.Materias().elemento(fin::modulo);
    EXPECT_TRUE(fct.Fct);
    EXPECT_EQ(fct.Alumno_MateriaDetalles, fin::filaModuloLucia);
    EXPECT_EQ(fct.Nota, ids::apto);
    EXPECT_EQ(fct.REACDIV, AdaptacionCurricular);

    // Marta's exceptional grade locks her subject.
    const cMateria& marta = alumnos.elemento(ids::alumnaMarta).Materias().elemento(ids::matematicas);
    EXPECT_EQ(marta.NotaExcepcional, ids::matriculaHonor);
    EXPECT_EQ(marta.NotaEvaluacion, ids::evaluacionFinal);
}

// A subject of the pupil's given in another section is graded there; a
// pupil without subjects stays in the sheet.
TEST_F(CargaFinalTest, LeavesOutSubjectsOfOtherSectionsButKeepsThePupil)
{
    // Row 199 gives Lucía a Lengua row of section B; her names stay the two of section A, so the
    // extra row is not loaded.
    sql("INSERT INTO Alumno_MateriaDetalles VALUES (199, ?, ?, 0, 0, 9, -1, -1, 0)",
        {ids::alumnaLucia, ids::mdLenguaB});
    // Removes every main row of Pablo except mdPuntualidadA; the one kept is not among his
    // Materias, so he is left with zero subjects.
    sql("DELETE FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetallesAsociada=0 AND "
        "CodMateriaDetalles<>?",
        {ids::alumnoPablo, ids::mdPuntualidadA});

    const Coleccion<cAlumno> alumnos = cargarFinal(eleccion(ids::usuarioTutora), true);
    EXPECT_EQ(nombres(alumnos.elemento(ids::alumnaLucia)), QStringList({"Matemáticas", "Lengua"}));
    // ASSERT so that elemento is never reached for a pupil the sheet dropped.
    ASSERT_TRUE(alumnos.contiene(ids::alumnoPablo));
    EXPECT_EQ(alumnos.elemento(ids::alumnoPablo).Materias().cantidad(), 0);
}

TEST_F(CargaFinalTest, ReadsWhatTheCourseDecides)
{
    // Raw Promocion and RE_AC values written to the course, with the mode and measures flag
    // expected back.
    struct Caso {
        QVariant promocion, medidas;
        ModoPromocion modo;
        bool conMedidas;
    } casos[] = {
        {0, ids::Si, ModoPromocion::Ninguna, true},
        {1, ids::No, ModoPromocion::Promocion, false},
        {2, QVariant(), ModoPromocion::Titulo, false},
        {7, ids::Si, ModoPromocion::Ninguna, true},
    };
    // Case 7 reads as Ninguna just like 0, and a null RE_AC reads as no measures, the same as
    // ids::No.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.promocion.toInt());
        sql("UPDATE Curso SET Promocion=?, RE_AC=? WHERE IDCurso=?", {c.promocion, c.medidas, ids::curso2Eso});
        // No transaction here, so each UPDATE simply overwrites the previous case's values before
        // this read.
        const CursoFinal curso = LeerCursoFinal(conNotas(), ids::curso2Eso);
        EXPECT_EQ(curso.promocion, c.modo);
        EXPECT_EQ(curso.medidas, c.conMedidas);
    }
}

// A damaged row leaves its item out and is counted, so the sheet reports
// the publication once and opens with the rest.
TEST_F(CargaFinalTest, DamagedRowsAreLeftOutAndCounted)
{
    const int lenguaLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotLengua);
    // Each case damages one thing with a single statement and gives the damaged count expected and
    // a check on what still loads.
    struct Caso {
        const char* nombre;
        QString sentencia;
        int danadas;
        std::function<void(const Coleccion<cAlumno>&)> comprobar;
    } casos[] = {
        {"a pupil without his evaluation row",
         QString("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=%1 AND CodNumEvaluacion=%2")
             .arg(ids::alumnoPablo)
             .arg(ids::evaluacionFinal),
         1,
         [](const Coleccion<cAlumno>& a) {
             // Pablo without his final evaluation row is dropped and counted once; the other three
             // keep roll order.
             EXPECT_EQ(claves(a), QList<int>({ids::alumnaLucia, ids::alumnoSean, ids::alumnaMarta}));
         }},
        {"a second main row of a subject",
         QString("INSERT INTO Alumno_MateriaDetalles VALUES (190, %1, %2, 0, 0, 9, -1, -1, 0)")
             .arg(ids::alumnaLucia)
             .arg(ids::mdLenguaA),
         1,
         [=](const Coleccion<cAlumno>& a) {
             EXPECT_EQ(nombres(a.elemento(ids::alumnaLucia)), QStringList({"Matemáticas", "Lengua"}));
             // Row 190 duplicates Lucía's main Lengua row; the subject keeps the fixture's row id
             // lenguaLucia, not 190.
             EXPECT_EQ(a.elemento(ids::alumnaLucia).Materias().elemento(ids::lengua).Alumno_MateriaDetalles,
                       lenguaLucia);
         }},
        {"a subject whose kind is missing",
         QString("UPDATE MateriaDetalles SET CodTipoMateria=99 WHERE IDMateriaDetalles=%1").arg(ids::mdLenguaA), 4,
         [](const Coleccion<cAlumno>& a) {
             // With Lengua's kind changed to 99, every pupil loses Lengua and keeps only
             // Matemáticas, and the count is 4.
             EXPECT_EQ(a.cantidad(), 4);
             for (const cAlumno& alumno : a)
                 EXPECT_EQ(nombres(alumno), QStringList({"Matemáticas"}));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Transaction per case; the rollback at the end undoes the damage before the next case.
        conNotas().begin();
        sql(c.sentencia);
        const EleccionNotas e = eleccion(ids::usuarioTutora);
        Coleccion<cAlumno> alumnos;
        LeerAlumnosSeccion(conNotas(), e, true, alumnos);
        CargaFinal carga(conNotas(), e, true);
        // Here the promotion rules are passed explicitly to CargarNotas, which cargarFinal does
        // not expose.
        carga.CargarNotas(alumnos, ReglasPromocion(ModoPromocion::Promocion, true, false));
        EXPECT_EQ(carga.FilasDanadas(), c.danadas);
        c.comprobar(alumnos);
        conNotas().rollback();
    }
}
