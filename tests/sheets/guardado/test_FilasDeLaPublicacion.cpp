// What a sheet reads of a publication is read exactly, and what it saves
// lands on the rows it read: a value read as a whole number that is not
// exactly one is refused at the load, naming where it is, and an update
// that finds no row by its key, or two, fails the save; nothing is written
// either way. A save with no edit leaves every row as it was.

#include "PruebaHoja.h"

#include "AlumnosSeccion.h"
#include "CargaNotas.h"
#include "Errores.h"
#include "GuardadoNotas.h"

#include "fixtures/SqlScript.h"

#include <QFileInfo>
#include <functional>

using namespace brumel;

namespace {

const int filaMatesSean = ids::alumnoMateria(ids::alumnoSean, ids::slotMatematicas);
const int filaMatesLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas);

} // namespace

class FilasDeLaPublicacionTest : public PruebaHoja {
protected:
    QString archivo() const { return QFileInfo(publicacion()).absoluteFilePath(); }

    static Coleccion<cAlumno> cargar()
    {
        const EleccionNotas e = eleccion(ids::usuarioTutora);
        Coleccion<cAlumno> alumnos;
        LeerAlumnosSeccion(conNotas(), e, true, alumnos);
        CargaNotas(conNotas(), e, true).CargarNotas(alumnos);
        return alumnos;
    }
    static int llevadas()
    {
        return contar("Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetalles=? AND CodNumEvaluacion=?",
                      {ids::alumnoSean, ids::mdFraccionesA, ids::evaluacion2});
    }
    static void guardar(const Coleccion<cAlumno>& alumnos)
    {
        GuardadoNotas(conNotas(), eleccion(ids::usuarioTutora)).Guardar(alumnos);
    }
    // The table made again as edit rewrites its definition.
    static void redefinir(const char* tabla, const std::function<QString(QString)>& editar)
    {
        fixtures::redefineTable(conNotas(), tabla, editar);
    }
};

// A fraction, a text that is no number's own form, or bytes where a whole
// number is read: error 13 at the load, naming the file, table, column and
// row, before anything is shown or saved. Neither rounded (Sean's row 100.5
// is not Lucía's 101, grade 2.5 is not 3) nor read as 0 or as the bytes' text.
TEST_F(FilasDeLaPublicacionTest, AValueThatIsNotExactlyAWholeNumberIsRefusedAtTheLoad)
{
    const struct {
        const char* nombre;
        std::function<void()> preparar;
        QString leido; // "el valor ... de la columna ... de la tabla ... (fila ...)"
    } casos[] = {
        {"a fractional key that would round onto another pupil's",
         [] {
             redefinir("Alumno_MateriaDetalles", [](QString s) {
                 return s.replace("IDAlumno_MateriaDetalles INTEGER PRIMARY KEY", "IDAlumno_MateriaDetalles INT PRIMARY KEY");
             });
             for (const char* tabla : {"Alumno_MateriaDetalles SET IDAlumno_MateriaDetalles=100.5 WHERE "
                                       "IDAlumno_MateriaDetalles=?",
                                       "Evaluacion SET CodAlumno_MateriaDetalles=100.5 WHERE CodAlumno_MateriaDetalles=?",
                                       "EvaluacionActa SET CodAlumno_MateriaDetalles=100.5 WHERE "
                                       "CodAlumno_MateriaDetalles=?"})
                 sql(QString("UPDATE ") + tabla, {filaMatesSean});
         },
         "el valor 100.5 de la columna 'IDAlumno_MateriaDetalles' de la tabla 'Alumno_MateriaDetalles' (fila "
         "IDAlumno_MateriaDetalles=100.5)"},
        {"a fractional grade",
         [] { sql("UPDATE Evaluacion SET CodNota=2.5 WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1", {filaMatesSean}); },
         "el valor 2.5 de la columna 'CodNota' de la tabla 'Evaluacion' (fila IDEvaluacion="},
        {"a text that is no number",
         [] { sql("UPDATE Evaluacion SET CodNota='2x' WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1", {filaMatesSean}); },
         "el valor '2x' de la columna 'CodNota' de la tabla 'Evaluacion' (fila IDEvaluacion="},
        {"bytes",
         [] { sql("UPDATE Evaluacion SET CodNota=X'3132' WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1", {filaMatesSean}); },
         "el valor X'3132' de la columna 'CodNota' de la tabla 'Evaluacion' (fila IDEvaluacion="},
        {"a fractional absence count",
         [] { sql("UPDATE Alumno_NumEvaluacion SET Ausencias=1.5 WHERE CodAlumno=? AND CodNumEvaluacion=1", {ids::alumnoSean}); },
         "el valor 1.5 de la columna 'Ausencias' de la tabla 'Alumno_NumEvaluacion' (fila IDAlumno_NumEvaluacion="},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        c.preparar();
        const QStringList antes = volcado();
        try {
            guardar(cargar());
            ADD_FAILURE() << "read";
        } catch (const plat::db::DbError& e) {
            EXPECT_EQ(e.number(), 13);
            EXPECT_TRUE(e.description().startsWith("No coinciden los tipos: " + c.leido)) << e.what();
            EXPECT_TRUE(e.description().endsWith(") de la base de datos '" + archivo() + "' no es un número entero."))
                << e.what();
        }
        EXPECT_EQ(volcado(), antes);
        EXPECT_FALSE(conNotas().inTransaction());
    }
}

// Each update of a save must change the one row it was read from. A key the
// statement's number does not meet (a STRICT table's ANY column holding the
// text '201', which the load's join still finds), or a row held twice (the
// load shows the first), fails the save with the file, the table and the key
// named, and nothing is written: never a success with the grade written
// nowhere, nor the first row's values written over the second.
TEST_F(FilasDeLaPublicacionTest, AnUpdateThatFindsNoRowOrTwoFailsTheSave)
{
    const struct {
        const char* nombre;
        std::function<void()> preparar;
        int numero;
        const char* texto; // %1 the file, %2 the row's key
        int clave;
    } casos[] = {
        {"a key stored as text in an ANY column",
         [] {
             redefinir("Evaluacion", [](QString s) {
                 s.replace("CodAlumno_MateriaDetalles INTEGER", "CodAlumno_MateriaDetalles ANY");
                 return s.trimmed() + " STRICT";
             });
             sql("UPDATE Evaluacion SET CodAlumno_MateriaDetalles=CAST(CodAlumno_MateriaDetalles AS TEXT) WHERE "
                 "CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
                 {filaMatesSean});
         },
         ErrFilaNoEncontrada,
         "No se ha podido guardar: la tabla 'Evaluacion' de la base de datos '%1' no tiene ninguna fila de "
                 "clave CodNumEvaluacion=1, CodAlumno_MateriaDetalles=%2 en la que escribir.",
         filaMatesSean},
        {"a grade row twice",
         [] {
             sql("INSERT INTO Evaluacion SELECT (SELECT MAX(IDEvaluacion) + 1 FROM Evaluacion), "
                 "CodAlumno_MateriaDetalles, CodNumEvaluacion, Evaluado, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Marca FROM "
                 "Evaluacion WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
                 {ids::sobresaliente, filaMatesLucia});
         },
         ErrFilaRepetida,
         "No se ha podido guardar: la tabla 'Evaluacion' de la base de datos '%1' tiene 2 filas de clave "
                 "CodNumEvaluacion=1, CodAlumno_MateriaDetalles=%2, y el programa solo escribe en la que ha leído.",
         filaMatesLucia},
        {"a pupil's row of the evaluation twice",
         [] {
             sql("INSERT INTO Alumno_NumEvaluacion SELECT (SELECT MAX(IDAlumno_NumEvaluacion) + 1 FROM "
                 "Alumno_NumEvaluacion), CodAlumno, CodNumEvaluacion, 9, 9, 0, 0, Marca FROM Alumno_NumEvaluacion "
                 "WHERE CodAlumno=? AND CodNumEvaluacion=1",
                 {ids::alumnoSean});
         },
         ErrFilaRepetida,
         "No se ha podido guardar: la tabla 'Alumno_NumEvaluacion' de la base de datos '%1' tiene 2 filas de "
                 "clave CodAlumno=%2, CodNumEvaluacion=1, y el programa solo escribe en la que ha leído.",
         ids::alumnoSean},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        c.preparar();
        Coleccion<cAlumno> alumnos = cargar();
        alumnos.elemento(ids::alumnoSean).Materias().elemento(ids::matematicas).Nota = ids::sobresaliente;
        const QStringList antes = volcado();
        try {
            guardar(alumnos);
            ADD_FAILURE() << "saved";
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_EQ(e.descripcion(), QString(c.texto).arg(archivo(), QString::number(c.clave)));
        }
        EXPECT_EQ(volcado(), antes);
        EXPECT_FALSE(conNotas().inTransaction());
    }
}

// A save with no edit writes every row back as it was read: it only adds
// the rows of an objective it carries.
TEST_F(FilasDeLaPublicacionTest, ASaveWithNoEditLeavesEveryRowAsItWas)
{
    // The rows of after that are not in before.
    const auto nuevas = [](const QStringList& antes, const QStringList& despues) {
        QStringList filas;
        for (const QString& fila : despues)
            if (!antes.contains(fila))
                filas << fila;
        return filas;
    };
    const QStringList antes = volcado();
    guardar(cargar());
    const QStringList despues = volcado();
    EXPECT_EQ(nuevas(despues, antes), QStringList()) << "rows changed or lost";
    // Only the rows of Fracciones, which Sean fails, carried into the second evaluation.
    EXPECT_EQ(nuevas(antes, despues).size(), 2) << nuevas(antes, despues).join('\n').toStdString();
    EXPECT_EQ(llevadas(), 1);
}
