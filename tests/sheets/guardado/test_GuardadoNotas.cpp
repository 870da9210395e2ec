#include "PruebaHoja.h"

#include "AcumulacionObjetivos.h"
#include "AlumnosSeccion.h"
#include "CargaNotas.h"
#include "GuardadoNotas.h"

#include <functional>


using namespace brumel;

namespace {

// Sean's Matemáticas and its objective Fracciones, which only the first
// evaluation holds, in evaluation 1.
const int filaMates = ids::alumnoMateria(ids::alumnoSean, ids::slotMatematicas);
const int filaFracciones = ids::alumnoMateria(ids::alumnoSean, ids::slotFracciones1);
const int notaSinAprobado = 99; // a grade whose Aprobado is empty

} // namespace

class GuardadoNotasTest : public PruebaHoja {
protected:
    void SetUp() override
    {
        PruebaHoja::SetUp();
        agregarNotaSinAprobado();
    }

    // A fresh copy of the publication, with the grade without Aprobado.
    void nuevaPublicacion()
    {
        PruebaHoja::nuevaPublicacion();
        agregarNotaSinAprobado();
    }
    static void agregarNotaSinAprobado()
    {
        sql("INSERT INTO Nota VALUES (?,'Pendiente','PD','PD',NULL,0,?,?,0,0,0,0,0)",
            {notaSinAprobado, ids::sistemaEso, ids::tipoNotaMateria});
    }

    // Sean with Matemáticas and, under it, Fracciones, as the sheet holds them.
    static Coleccion<cAlumno> sean(const CodigosNota& materia, const CodigosNota& objetivo)
    {
        Coleccion<cAlumno> alumnos;
        auto a = std::make_unique<cAlumno>();
        a->IDAlumno = ids::alumnoSean;
        a->Ausencias = 3;
        a->Retrasos = 1;
        auto m = std::make_unique<cMateria>();
        static_cast<CodigosNota&>(*m) = materia;
        m->IDMateria = ids::matematicas;
        m->Alumno_MateriaDetalles = filaMates;
        auto o = std::make_unique<cObjetivo>();
        static_cast<CodigosNota&>(*o) = objetivo;
        o->IDObjetivo = ids::objetivoFracciones;
        o->IDMateria = ids::matematicas;
        o->Alumno_MateriaDetalles = filaFracciones;
        m->Objetivos().agregar(ids::objetivoFracciones, std::move(o));
        a->Materias().agregar(ids::matematicas, std::move(m));
        alumnos.agregar(ids::alumnoSean, std::move(a));
        return alumnos;
    }

    // Sean with his value Puntualidad alone, as the sheet holds it.
    static Coleccion<cAlumno> seanPuntualidad(int nota, int notaR)
    {
        Coleccion<cAlumno> alumnos;
        auto a = std::make_unique<cAlumno>();
        a->IDAlumno = ids::alumnoSean;
        auto v = std::make_unique<cValor>();
        v->IDValor = ids::valorPuntualidad;
        v->Alumno_MateriaDetalles = ids::alumnoMateria(ids::alumnoSean, ids::slotPuntualidad);
        v->Nota = nota;
        v->NotaR = notaR;
        a->Valores().agregar(ids::valorPuntualidad, std::move(v));
        alumnos.agregar(ids::alumnoSean, std::move(a));
        return alumnos;
    }

    // Fracciones' rows in the second evaluation, where it is carried.
    static int llevadas()
    {
        return contar("Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetalles=? AND CodNumEvaluacion=?",
                      {ids::alumnoSean, ids::mdFraccionesA, ids::evaluacion2});
    }

    static void guardar(const Coleccion<cAlumno>& alumnos, int evaluacion = ids::evaluacion1, bool recuperacion = false)
    {
        GuardadoNotas(conNotas(), eleccion(ids::usuarioTutora, ids::seccion2EsoA, evaluacion, recuperacion))
            .Guardar(alumnos);
    }
};

// The recovery state each save leaves on a subject's row and, following the
// subject's grade, on its objective's; and whether the objective is carried
// into the next evaluation (the six carrying cases).
TEST_F(GuardadoNotasTest, MovesRecoveryStatesAndCarriesTheObjectivesThatStayFailed)
{
    const QVariant nulo;
    struct Caso {
        const char* nombre;
        bool recuperacion;
        CodigosNota materia, objetivo; // in the model
        QVariant antesMateria, antesObjetivo; // stored Recuperacion
        int notaRGuardada = 0;           // the objective's stored CodNotaR
        bool acumula = true;
        QVariant despuesMateria, despuesObjetivo;
        bool llevado;
    };
    const auto notas = [](int nota, int notaR = 0) {
        CodigosNota n;
        n.Nota = nota;
        n.NotaR = notaR;
        return n;
    };
    using namespace ids;
    const Caso casos[] = {
        // The state table, ordinary entry.
        {"passing grade, state 0 stays", false, notas(bien), notas(conseguido), 0, 0, 0, true, 0, 0, false},
        {"passing grade, state 2 becomes 1", false, notas(bien), notas(conseguido), 2, 3, 0, true, 1, 1, false},
        {"passing grade, empty state becomes 1", false, notas(bien), notas(conseguido), nulo, nulo, 0, true, 1, 1, false},
        {"failing grade, state 1 becomes 2", false, notas(insuficiente), notas(conseguido), 1, 1, 0, true, 2, 2, false},
        {"failing grade, state 3 stays", false, notas(insuficiente), notas(conseguido), 3, 3, 0, true, 3, 3, false},
        {"failing grade, empty state becomes 2", false, notas(insuficiente), notas(noConseguido), nulo, nulo, 0, true, 2,
         2, false},
        {"no grade, state stays", false, notas(0), notas(0), 2, 3, 0, true, 2, 3, false},
        {"empty Aprobado counts as failing", false, notas(notaSinAprobado), notas(conseguido), 1, 1, 0, true, 2, 2, false},
        // Recovery entry.
        {"recovery grade gives 3; a failing one carries under a failed subject", true, notas(insuficiente, suficiente),
         notas(noConseguido, noConseguido), 1, 1, 0, true, 3, 3, true},
        {"case 1: a passing recovery grade is not carried", true, notas(insuficiente, suficiente),
         notas(noConseguido, conseguido), 1, 1, 0, true, 3, 3, false},
        {"case 1: a recovery grade with empty Aprobado is not carried", true, notas(insuficiente),
         notas(noConseguido, notaSinAprobado), 1, 1, 0, true, 1, 3, false},
        {"no recovery grade leaves the state, carries nothing", true, notas(insuficiente), notas(noConseguido), 2, 2, 0,
         true, 2, 2, false},
        {"case 1: passed subject, not carried", true, notas(bien), notas(conseguido, noConseguido), 0, 0, 0, true, 0, 3,
         false},
        {"case 1: subject without grade, carried", true, notas(0), notas(conseguido, noConseguido), 0, 0, 0, true, 0, 3,
         true},
        // Ordinary entry, objective graded.
        {"case 3: objective without grade, not carried", false, notas(insuficiente), notas(0), 0, 0, 0, true, 0, 0, false},
        {"case 4: failed objective of a passed subject takes state 1", false, notas(bien), notas(noConseguido), 0, 2, 0,
         true, 0, 1, false},
        {"case 5: failed objective, no recovery yet, carried", false, notas(insuficiente), notas(noConseguido), 0, 0, 0,
         true, 0, 0, true},
        {"case 5: passed objective, not carried", false, notas(insuficiente), notas(conseguido), 0, 0, 0, true, 0, 0,
         false},
        {"case 5: empty Aprobado neither passes nor fails", false, notas(insuficiente), notas(notaSinAprobado), 0, 0, 0,
         true, 0, 0, false},
        {"case 5: failed recovery grade stored, carried", false, notas(insuficiente), notas(noConseguido), 0, 2,
         noConseguido, true, 0, 2, true},
        {"case 5: passed recovery grade stored, not carried", false, notas(insuficiente), notas(noConseguido), 0, 2,
         conseguido, true, 0, 2, false},
        {"case 5: in recovery without recovery grade, not carried", false, notas(insuficiente), notas(noConseguido), 0, 3,
         0, true, 0, 3, false},
        {"case 5: section that does not accumulate", false, notas(insuficiente), notas(noConseguido), 0, 0, 0, false, 0,
         0, false},
        {"case 6: passed objective, failed recovery grade, carried", false, notas(0), notas(conseguido), 0, 0,
         noConseguido, true, 0, 0, true},
        {"case 6: failed objective in state 0, carried", false, notas(0), notas(noConseguido), 0, 0, 0, true, 0, 0, true},
        {"case 6: failed objective in state 1 moves to 2, not carried", false, notas(0), notas(noConseguido), 0, 1, 0,
         true, 0, 2, false},
        {"case 6: passed objective, no recovery grade, not carried", false, notas(0), notas(conseguido), 0, 0, 0, true, 0,
         0, false},
        {"case 6: section that does not accumulate", false, notas(0), notas(noConseguido), 0, 0, 0, false, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        sql("UPDATE Evaluacion SET Recuperacion=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
            {c.antesMateria, filaMates});
        sql("UPDATE Evaluacion SET Recuperacion=?, CodNotaR=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
            {c.antesObjetivo, c.notaRGuardada, filaFracciones});
        sql("UPDATE Seccion SET AcumularObjetivos=? WHERE IDSeccion=?", {c.acumula ? -1 : 0, ids::seccion2EsoA});

        guardar(sean(c.materia, c.objetivo), ids::evaluacion1, c.recuperacion);

        EXPECT_EQ(evaluacion(filaMates, "Recuperacion"), c.despuesMateria);
        EXPECT_EQ(evaluacion(filaFracciones, "Recuperacion"), c.despuesObjetivo);
        if (c.recuperacion) {
            // Only recovery grades are written; the ordinary ones stay.
            EXPECT_EQ(evaluacion(filaMates, "CodNotaR").toInt(), c.materia.NotaR);
            EXPECT_EQ(evaluacion(filaMates, "CodNota").toInt(), insuficiente);
            EXPECT_EQ(evaluacion(filaFracciones, "CodNotaR").toInt(), c.objetivo.NotaR);
        } else {
            EXPECT_EQ(evaluacion(filaMates, "CodNota").toInt(), c.materia.Nota);
            EXPECT_EQ(evaluacion(filaFracciones, "CodNota").toInt(), c.objetivo.Nota);
            EXPECT_EQ(evaluacion(filaFracciones, "CodNotaR").toInt(), c.notaRGuardada); // kept
            // Evaluado is set by a grade and never cleared.
            EXPECT_EQ(evaluacion(filaFracciones, "Evaluado").toInt(), ids::Si);
        }
        EXPECT_EQ(llevadas(), c.llevado ? 1 : 0);
    }
}

// An ordinary save after a recovery session keeps a value's recovery grades,
// whatever its grade, as it keeps a subject's: no row is left in state 3
// without its recovery grade.
TEST_F(GuardadoNotasTest, AnOrdinarySaveKeepsAValuesRecoveryGrades)
{
    const int fila = ids::alumnoMateria(ids::alumnoSean, ids::slotPuntualidad);
    struct Caso {
        const char* nombre;
        int nota;
        int estado, estadoDespues;
    } casos[] = {
        {"passing grade", ids::adecuado, 3, 1},
        {"failing grade", ids::pocoAdecuado, 3, 3},
        {"failing grade, state 1", ids::pocoAdecuado, 1, 2},
        {"no grade", 0, 3, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql("UPDATE Evaluacion SET CodNotaR=?, CodNotaActitudR=?, Recuperacion=? WHERE CodAlumno_MateriaDetalles=? "
            "AND CodNumEvaluacion=1",
            {ids::adecuado, ids::actitudBuena, c.estado, fila});
        guardar(seanPuntualidad(c.nota, ids::adecuado));
        EXPECT_EQ(evaluacion(fila, "CodNota").toInt(), c.nota);
        EXPECT_EQ(evaluacion(fila, "CodNotaR").toInt(), ids::adecuado);
        EXPECT_EQ(evaluacion(fila, "CodNotaActitudR").toInt(), ids::actitudBuena);
        EXPECT_EQ(evaluacion(fila, "Recuperacion").toInt(), c.estadoDespues);
    }
}

// A save goes by the states the sheet's load read only while nothing has
// been written to the publication since: a state written after the load,
// by another program or through the sheet's own connection, is the one the
// save goes by.
TEST_F(GuardadoNotasTest, AStateWrittenAfterTheLoadIsTheOneTheSaveGoesBy)
{
    const int fila = ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas); // passes, state 0
    const QString enRecuperacion =
        "UPDATE Evaluacion SET Recuperacion=2 WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1";
    struct Caso {
        const char* nombre;
        bool otraConexion;
    } casos[] = {
        {"another program", true},
        {"the sheet's own connection", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        Coleccion<cAlumno> alumnos;
        LeerAlumnosSeccion(conNotas(), eleccion(ids::usuarioTutora), true, alumnos);
        CargaNotas carga(conNotas(), eleccion(ids::usuarioTutora), true);
        carga.CargarNotas(alumnos);
        if (c.otraConexion) {
            plat::db::Connection otra("Data Source=" + publicacion() + ";");
            otra.open();
            otra.execute(enRecuperacion, {fila});
        } else {
            sql(enRecuperacion, {fila});
        }

        GuardadoNotas(conNotas(), eleccion(ids::usuarioTutora), &carga.Estados()).Guardar(alumnos);
        // A passing grade takes a row out of recovery into state 1; as loaded
        // (state 0) it would have stayed in state 2.
        EXPECT_EQ(evaluacion(fila, "Recuperacion").toInt(), 1);
    }
}

// The rows a carried objective gets in the next ordinary evaluation.
TEST_F(GuardadoNotasTest, ACarriedObjectiveGetsItsRowsInTheNextEvaluationOnce)
{
    // Sean has no row of his own in the second evaluation yet.
    sql("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?", {ids::alumnoSean, ids::evaluacion2});
    const int maxAlumnoEval = leer("SELECT MAX(IDAlumno_NumEvaluacion) FROM Alumno_NumEvaluacion").toInt();
    const int maxFila = leer("SELECT MAX(IDAlumno_MateriaDetalles) FROM Alumno_MateriaDetalles").toInt();
    const int maxEval = leer("SELECT MAX(IDEvaluacion) FROM Evaluacion").toInt();
    CodigosNota materia, objetivo;
    materia.Nota = ids::insuficiente;
    objetivo.Nota = ids::noConseguido;

    guardar(sean(materia, objetivo));
    plat::db::Recordset a = conNotas().execute("SELECT * FROM Alumno_NumEvaluacion WHERE IDAlumno_NumEvaluacion=?",
                                               {maxAlumnoEval + 1});
    ASSERT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a.value("CodAlumno").toInt(), ids::alumnoSean);
    EXPECT_EQ(a.value("CodNumEvaluacion").toInt(), ids::evaluacion2);
    EXPECT_EQ(a.value("Marca").toInt(), -1);
    plat::db::Recordset b =
        conNotas().execute("SELECT * FROM Alumno_MateriaDetalles WHERE IDAlumno_MateriaDetalles=?", {maxFila + 1});
    ASSERT_EQ(b.recordCount(), 1);
    EXPECT_EQ(b.value("CodAlumno").toInt(), ids::alumnoSean);
    EXPECT_EQ(b.value("CodMateriaDetalles").toInt(), ids::mdFraccionesA);
    EXPECT_EQ(b.value("CodMateriaDetallesAsociada").toInt(), ids::mdMatematicasA);
    EXPECT_EQ(b.value("CodNumEvaluacion").toInt(), ids::evaluacion2);
    EXPECT_EQ(b.value("Orden").toInt(), 2); // its order in the first evaluation
    EXPECT_EQ(b.value("NotaExcepcional").toInt(), 0);
    plat::db::Recordset c = conNotas().execute("SELECT * FROM Evaluacion WHERE IDEvaluacion=?", {maxEval + 1});
    ASSERT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.value("CodAlumno_MateriaDetalles").toInt(), maxFila + 1);
    EXPECT_EQ(c.value("CodNumEvaluacion").toInt(), ids::evaluacion2);
    EXPECT_EQ(c.value("CodNota").toInt(), 0);
    EXPECT_EQ(c.value("Marca").toInt(), -1);

    // A second save finds the rows there and adds none.
    const int notas = contar("Evaluacion");
    guardar(sean(materia, objetivo));
    EXPECT_EQ(llevadas(), 1);
    EXPECT_EQ(contar("Evaluacion"), notas);
    EXPECT_EQ(contar("Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?", {ids::alumnoSean, ids::evaluacion2}),
              1);
}

// However many of his objectives a save carries, a pupil gets one row of
// his own in the next evaluation.
TEST_F(GuardadoNotasTest, APupilCarryingSeveralObjectivesGetsOneRowInTheNextEvaluation)
{
    sql("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?", {ids::alumnoSean, ids::evaluacion2});
    AcumulacionObjetivos acumulacion(conNotas(), ids::seccion2EsoA, ids::evaluacion1);
    for (int objetivo : {ids::objetivoFracciones, ids::objetivoEcuaciones, ids::objetivoFracciones})
        acumulacion.Acumular(ids::alumnoSean, ids::matematicas, objetivo);
    EXPECT_EQ(contar("Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?", {ids::alumnoSean, ids::evaluacion2}),
              1);
    EXPECT_EQ(llevadas(), 1);
    EXPECT_TRUE(script.messages.empty());
}

// Nothing follows the last ordinary evaluation (the final ones are never the
// target), and an objective already in the next one is not copied again.
TEST_F(GuardadoNotasTest, NothingIsCarriedPastTheLastOrdinaryEvaluationNorTwice)
{
    const int filas = contar("Alumno_MateriaDetalles");
    const int notas = contar("Evaluacion");
    CodigosNota materia, objetivo;
    materia.Nota = ids::insuficiente;
    objetivo.Nota = ids::noConseguido;

    AcumulacionObjetivos(conNotas(), ids::seccion2EsoA, ids::evaluacion2)
        .Acumular(ids::alumnoSean, ids::matematicas, ids::objetivoEcuaciones);
    // Ecuaciones already has Sean's row in the second evaluation.
    AcumulacionObjetivos(conNotas(), ids::seccion2EsoA, ids::evaluacion1)
        .Acumular(ids::alumnoSean, ids::matematicas, ids::objetivoEcuaciones);
    EXPECT_EQ(contar("Alumno_MateriaDetalles"), filas);
    EXPECT_EQ(contar("Evaluacion"), notas);
    EXPECT_TRUE(script.messages.empty());
}

// A carried objective is written whole or not at all. Whatever keeps one
// of its rows out (a key that keeps clashing, a rule of the table's own, an
// id past 32 bits) takes its other rows back too, shows 7900 with the file
// and the cause, and the save goes on; the next save carries it again.
TEST_F(GuardadoNotasTest, AnObjectiveThatCannotBeCarriedIsLeftOutWholeAndCarriedByTheNextSave)
{
    const int ultimaNota = 2147483647;
    struct Caso {
        const char* nombre;
        std::function<void()> impedir;
        const char* permitir; // what lets the next save carry it
        const char* causa;    // in the message
    } casos[] = {
        {"a key that always clashes",
         [] {
             sql("CREATE TEMP TRIGGER choque BEFORE INSERT ON Alumno_MateriaDetalles BEGIN INSERT INTO "
                 "Alumno_MateriaDetalles (IDAlumno_MateriaDetalles) VALUES (NEW.IDAlumno_MateriaDetalles); END");
         },
         "DROP TRIGGER choque", "misma clave"},
        {"a refused grade row",
         [] { sql("CREATE TEMP TRIGGER rechazo BEFORE INSERT ON Evaluacion BEGIN SELECT RAISE(ABORT, 'no'); END"); },
         "DROP TRIGGER rechazo", "no admite el cambio"},
        {"a UNIQUE rule the pupil-subject row breaks",
         [] {
             sql(QString("CREATE UNIQUE INDEX Unica ON Alumno_MateriaDetalles (CodAlumno, CodMateriaDetalles) WHERE "
                         "CodMateriaDetalles=%1")
                     .arg(ids::mdFraccionesA));
         },
         "DROP INDEX Unica", "mismo valor"},
        {"a CHECK the grade row breaks",
         [] {
             // The table made again with a rule that no new id meets.
             const QString tope = leer("SELECT MAX(IDEvaluacion) FROM Evaluacion").toString();
             QString crear = leer("SELECT sql FROM sqlite_schema WHERE name='Evaluacion'").toString();
             crear.replace("CREATE TABLE Evaluacion", "CREATE TABLE EvaluacionNueva");
             crear.insert(crear.lastIndexOf(')'), ", CHECK (IDEvaluacion <= " + tope + ")");
             sql(crear);
             sql("INSERT INTO EvaluacionNueva SELECT * FROM Evaluacion");
             sql("DROP TABLE Evaluacion");
             sql("ALTER TABLE EvaluacionNueva RENAME TO Evaluacion");
         },
         nullptr, "no cumple la condición"},
        {"no id left for the grade row",
         [&] { sql("INSERT INTO Evaluacion (IDEvaluacion, CodNumEvaluacion) VALUES (?, 99)", {ultimaNota}); },
         "DELETE FROM Evaluacion WHERE IDEvaluacion=2147483647", "Desbordamiento"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        script.messages.clear();
        script.beeps = 0;
        c.impedir();
        const int filas = contar("Alumno_MateriaDetalles");
        const int notas = contar("Evaluacion");
        const int alumnos = contar("Alumno_NumEvaluacion");
        sql("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND CodNumEvaluacion=?",
            {ids::alumnoSean, ids::evaluacion2});
        CodigosNota materia, objetivo;
        materia.Nota = ids::insuficiente;
        objetivo.Nota = ids::noConseguido;

        guardar(sean(materia, objetivo));
        ASSERT_EQ(script.messages.size(), 1u);
        const QString texto = script.messages[0].text;
        EXPECT_TRUE(texto.startsWith("Error al insertar un registro en la base de datos\n\n")) << texto.toStdString();
        EXPECT_TRUE(texto.contains(publicacion())) << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.causa)) << texto.toStdString();
        EXPECT_EQ(script.messages[0].icon(), plat::sys::Critical);
        EXPECT_EQ(script.beeps, 1);
        // None of the objective's rows, the pupil's row of the evaluation included.
        EXPECT_EQ(contar("Alumno_MateriaDetalles"), filas);
        EXPECT_EQ(contar("Evaluacion"), notas);
        EXPECT_EQ(contar("Alumno_NumEvaluacion"), alumnos - 1);
        // The rest of the save was kept.
        EXPECT_EQ(evaluacion(filaFracciones, "CodNota").toInt(), ids::noConseguido);
        EXPECT_EQ(evaluacion(filaMates, "CodNota").toInt(), ids::insuficiente);
        EXPECT_FALSE(conNotas().inTransaction());

        if (!c.permitir)
            continue;
        sql(c.permitir);
        script.messages.clear();
        guardar(sean(materia, objetivo));
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(llevadas(), 1);
        EXPECT_EQ(contar("Evaluacion WHERE CodNumEvaluacion=? AND CodAlumno_MateriaDetalles IN (SELECT "
                         "IDAlumno_MateriaDetalles FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND "
                         "CodMateriaDetalles=? AND CodNumEvaluacion=?)",
                         {ids::evaluacion2, ids::alumnoSean, ids::mdFraccionesA, ids::evaluacion2}),
                  1);
    }
}

// A statement that fails rolls the whole save back: the publication keeps
// what it held, and the error reaches the caller.
TEST_F(GuardadoNotasTest, ASaveThatFailsMidwayChangesNothing)
{
    Coleccion<cAlumno> alumnos;
    LeerAlumnosSeccion(conNotas(), eleccion(ids::usuarioTutora), true, alumnos);
    CargaNotas(conNotas(), eleccion(ids::usuarioTutora), true).CargarNotas(alumnos);
    for (cAlumno& a : alumnos) {
        a.Ausencias = 7;
        a.Materias().elemento(ids::lengua).Nota = ids::insuficiente;
    }
    // Marta, the last pupil, cannot be written.
    const int lenguaMarta = ids::alumnoMateria(ids::alumnaMarta, ids::slotLengua);
    sql(QString("CREATE TEMP TRIGGER bloqueo BEFORE UPDATE ON Evaluacion WHEN OLD.CodAlumno_MateriaDetalles=%1 BEGIN "
                "SELECT RAISE(ABORT, 'bloqueada'); END")
            .arg(lenguaMarta));
    const int filas = contar("Alumno_MateriaDetalles");

    EXPECT_THROW(guardar(alumnos), plat::db::DbError);
    EXPECT_FALSE(conNotas().inTransaction());
    EXPECT_EQ(contar("Alumno_NumEvaluacion WHERE Ausencias=7"), 0);
    EXPECT_EQ(evaluacion(ids::alumnoMateria(ids::alumnaLucia, ids::slotLengua), "CodNota").toInt(), ids::notable);
    EXPECT_EQ(contar("Alumno_MateriaDetalles"), filas); // Sean's carried objective is gone too
}

// Values: ordinary entry writes the grades; recovery entry writes only the
// recovery ones. Every pupil's values are written.
// A subject whose grades were never read keeps its stored row.
TEST_F(GuardadoNotasTest, WritesEveryPupilsValuesAndLeavesUnreadSubjectsAlone)
{
    // Lucía has a subject of another kind with a grade the sheet never reads.
    const int md = 30, fila = ids::alumnoMateria(ids::alumnaLucia, 30);
    sql("INSERT INTO MateriaDetalles VALUES (?,50,?,?,0,?)", {md, ids::seccion2EsoA, ids::personalTutora, ids::tipoFinalEso});
    sql("INSERT INTO Alumno_Materia VALUES (?,?,0,'Tutoría',0,4)", {ids::alumnaLucia, md});
    sql("INSERT INTO Alumno_MateriaDetalles VALUES (?,?,?,0,0,5,-1,-1,0)", {fila, ids::alumnaLucia, md});
    sql("INSERT INTO Evaluacion VALUES (?,?,1,-1,?,0,0,0,0,0,0,0,0,0,0,-1)", {fila * 10 + 1, fila, ids::apto});
    const int puntLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotPuntualidad);
    const int puntSean = ids::alumnoMateria(ids::alumnoSean, ids::slotPuntualidad);
    sql("UPDATE Evaluacion SET CodNotaR=?, Recuperacion=1 WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
        {ids::adecuado, puntSean});

    Coleccion<cAlumno> alumnos;
    LeerAlumnosSeccion(conNotas(), eleccion(ids::usuarioTutora), true, alumnos);
    CargaNotas(conNotas(), eleccion(ids::usuarioTutora), true).CargarNotas(alumnos);
    ASSERT_TRUE(alumnos.elemento(ids::alumnaLucia).Materias().elemento(50).Fct);
    alumnos.elemento(ids::alumnaLucia).Valores().elemento(ids::valorPuntualidad).Nota = ids::pocoAdecuado;
    alumnos.elemento(ids::alumnoSean).Valores().elemento(ids::valorPuntualidad).Nota = ids::adecuado;
    guardar(alumnos);

    EXPECT_EQ(evaluacion(puntLucia, "CodNota").toInt(), ids::pocoAdecuado);
    EXPECT_EQ(evaluacion(puntSean, "CodNota").toInt(), ids::adecuado);
    EXPECT_EQ(evaluacion(puntSean, "CodNotaR").toInt(), ids::adecuado); // kept
    EXPECT_EQ(evaluacion(puntSean, "Recuperacion").toInt(), 1);   // passes, was in recovery
    EXPECT_EQ(evaluacion(fila, "CodNota").toInt(), ids::apto);     // never read, never written

    // Recovery entry: the recovery grades, state 3; the grades stay.
    guardar(seanPuntualidad(0, ids::adecuado), ids::evaluacion1, true);
    EXPECT_EQ(evaluacion(puntSean, "CodNotaR").toInt(), ids::adecuado);
    EXPECT_EQ(evaluacion(puntSean, "Recuperacion").toInt(), 3);
    EXPECT_EQ(evaluacion(puntSean, "CodNota").toInt(), ids::adecuado);
}
