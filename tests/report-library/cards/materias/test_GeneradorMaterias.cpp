#include "PruebaMaterias.h"

#include "PdfText.h"
#include "fixtures/Ids.h"

#include <functional>

namespace {

namespace ids = fixtures::ids;
namespace bp = boletines_prueba;
using informes::materias::EleccionMaterias;

class GeneradorMateriasTest : public PruebaMaterias {};

// The values of a column of a staging table in a build's dump, in the
// order of the rows.
QStringList Columna(const QString& volcado, const QString& tabla, const QString& columna)
{
    const QStringList lineas =
        volcado.section(QStringLiteral("[%1]\n").arg(tabla), 1).section(QStringLiteral("\n\n"), 0, 0).split(u'\n');
    const int c = lineas.value(0).split(u'|').indexOf(columna);
    QStringList valores;
    for (qsizetype i = 1; i < lineas.size(); ++i)
        if (!lineas[i].isEmpty())
            valores << lineas[i].split(u'|').value(c);
    return valores;
}

// Every staging row of a build, compared with a file checked in beside the
// test:
// - eso_ordinaria: graded pupils by number, an apostrophe in a name, the
//   objectives under the subjects of secondary education not listed;
// - primaria_ordinaria: a pupil graded, one whose grade rows hold no grade
//   (empty grades), one without grade rows but a pending Lengua (empty
//   grades) and nothing else (no line, a gap in the numbers), a grade of
//   another grading system and a Null (empty), the objective under
//   Matemáticas after each pupil's line, apostrophes, subjects by name;
// - primaria_final: the pending Lengua found among the final pending rows,
//   support measures and promotion, no objective although Irene has a
//   final grade in it;
// - primaria_recuperacion: only the pupils and subjects with a failed
//   grade; a listed pupil who passed a listed subject has no line in it
//   (nor under it), a passing recovery grade is marked;
// - primaria_alfabetica: by surnames and name run together, a pupil
//   without a second surname in his place;
// - infantil_ordinaria and infantil_final: the objective under its subject
//   in the ordinary evaluation only;
// - fp: ids beyond 16 bits.
TEST_F(GeneradorMateriasTest, WritesTheRowsOfTheGoldenFiles)
{
    const struct {
        const char* nombre;
        std::function<EleccionMaterias()> eleccion;
        int sinDescripcion;   // grades left blank: Carmen's grade of another system and her Null
    } casos[] = {
        {"eso_ordinaria", [] { return Eso(); }, 0},
        {"primaria_ordinaria", [] { return Primaria(ids::evaluacion1); }, 2},
        {"primaria_final", [] { return Primaria(ids::evaluacionFinal); }, 0},
        {"primaria_recuperacion", [] {
             EleccionMaterias e = Primaria(ids::evaluacion1);
             e.soloSuspensos = true;
             return e;
         }, 0},
        {"primaria_alfabetica", [] {
             EleccionMaterias e = Primaria(ids::evaluacion1);
             e.alfabetico = true;
             return e;
         }, 2},
        {"infantil_ordinaria", [] { return Infantil(ids::evaluacion1); }, 0},
        {"infantil_final", [] { return Infantil(ids::evaluacionFinal); }, 0},
        {"fp", [] { return Fp(); }, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        int resultado = -1, sinDescripcion = -1;
        EXPECT_TRUE(testsupport::matchesExpected(
            ConstruirMaterias(caso.eleccion(), &resultado, &sinDescripcion),
            QStringLiteral(MATERIAS_TEST_DIR "/esperado/%1.txt").arg(QString::fromLatin1(caso.nombre))));
        EXPECT_EQ(resultado, 1);
        EXPECT_EQ(sinDescripcion, caso.sinDescripcion);
    }
    EXPECT_EQ(FilasEnReport("Datos para Boletines") + FilasEnReport("Evaluacion Boletines"), 0)
        << "a run that does not end leaves nothing behind";
}

// Nothing to report: result 0 and nothing written.
TEST_F(GeneradorMateriasTest, NothingToReportWritesNothing)
{
    const struct {
        const char* caso;
        EleccionMaterias eleccion;
    } casos[] = {
        {"an evaluation nobody was graded in", [] {
             EleccionMaterias e = Eso();
             e.evaluacion = ids::evaluacion2;
             return e;
         }()},
        {"recovery only in a section where nobody failed", [] {
             EleccionMaterias e = Primaria(ids::evaluacion1);
             e.seccion = bp::primariaC;
             e.soloSuspensos = true;
             return e;
         }()},
        {"a section without pupils in the evaluation", [] {
             EleccionMaterias e = Primaria(ids::evaluacion1);
             e.seccion = bp::primariaB;
             return e;
         }()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        int resultado = -1;
        const QString volcado = ConstruirMaterias(c.eleccion, &resultado);
        EXPECT_EQ(resultado, 0);
        EXPECT_TRUE(Columna(volcado, "Datos para Boletines", "IDBoletin").isEmpty());
        EXPECT_TRUE(Columna(volcado, "Evaluacion Boletines", "IDEvaluacion").isEmpty());
    }
}

// The teacher the report names is the one who is logged in; none when the
// session has no staff id or the publication lacks it.
TEST_F(GeneradorMateriasTest, TheTeacherIsTheOneLoggedIn)
{
    const struct {
        int idPersonal;
        QString nombre;
    } casos[] = {
        {ids::personalTutora, "Ana García López"},
        {ids::personalProfesor, "Luis Martín Sanz"},
        {0, ""},
        {99, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idPersonal);
        EleccionMaterias e = Primaria(ids::evaluacion1);
        e.idPersonal = c.idPersonal;
        EXPECT_EQ(Columna(ConstruirMaterias(e), "Datos para Boletines", "NombreProfesor"),
                  QStringList(4, c.nombre));
    }
}

// A publication without a teacher, a school year or the section's link to
// the evaluation gives empty texts in the header, and the report. The rows
// go one after the other.
TEST_F(GeneradorMateriasTest, AHeaderRowThePublicationLacksGivesEmptyTexts)
{
    const struct {
        const char* borrar;
        QStringList columnas;
    } casos[] = {
        {"DELETE FROM Personal", {"NombreProfesor"}},
        {"DELETE FROM CursoEscolar", {"Centro", "CursoEscolar"}},
        {"DELETE FROM Seccion_NumEvaluacion WHERE CodSeccion=6", {"Evaluacion"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.borrar);
        for (const QString& columna : c.columnas)
            ASSERT_FALSE(Columna(ConstruirMaterias(Primaria(ids::evaluacion1)), "Datos para Boletines", columna)
                             .value(0)
                             .isEmpty());
        enPublicacion(c.borrar);
        int resultado = -1;
        const QString volcado = ConstruirMaterias(Primaria(ids::evaluacion1), &resultado);
        EXPECT_EQ(resultado, 1);
        for (const QString& columna : c.columnas)
            EXPECT_EQ(Columna(volcado, "Datos para Boletines", columna), QStringList(4, QString())) << columna.toStdString();
        EXPECT_EQ(Columna(volcado, "Evaluacion Boletines", "IDEvaluacion").size(), 17);
    }
}

// Subjects by kind, then name, then id: a subject of kind 4 after those of
// kind 1, two subjects of one name by their ids.
TEST_F(GeneradorMateriasTest, SubjectsGoByKindNameAndId)
{
    const int irene = bp::irene;
    const auto materia = [&](int id, const char* nombre, int tipo, int nota) {
        enPublicacion("INSERT INTO MateriaDetalles VALUES (?, 400, ?, 11, 0, 10)", {id, bp::primariaA});
        enPublicacion("INSERT INTO Alumno_Materia VALUES (?, ?, 0, ?, 0, ?)", {irene, id, QString::fromUtf8(nombre), tipo});
        enPublicacion("INSERT INTO Alumno_MateriaDetalles VALUES (?, ?, ?, 0, 0, 9, -1, -1, 0)", {irene * 100 + id, irene, id});
        enPublicacion("INSERT INTO Evaluacion VALUES (?, ?, 1, -1, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1)",
                      {(irene * 100 + id) * 10 + 1, irene * 100 + id, nota});
    };
    materia(41, "Ajedrez", 4, 44);
    materia(29, "Matemáticas", 1, 44);
    const QString volcado = ConstruirMaterias(Primaria(ids::evaluacion1));
    EXPECT_EQ(Columna(volcado, "Datos para Boletines", "Nombre"),
              (QStringList{"Conocimiento del medio", "Lengua castellana", "Matemáticas", "Matemáticas",
                           "Religió d'escola", "Ajedrez"}));
    // Irene's grade tells the two Matemáticas apart: id 29 first.
    QStringList notasIrene;
    const QStringList alumnos = Columna(volcado, "Evaluacion Boletines", "Materia");
    const QStringList notas = Columna(volcado, "Evaluacion Boletines", "Nota");
    const QStringList materias = Columna(volcado, "Evaluacion Boletines", "LiteralValorActitud");
    for (qsizetype i = 0; i < alumnos.size(); ++i)
        if (alumnos[i] == "1 Núñez D'Arcy, Irene" && materias[i] == "Matemáticas")
            notasIrene << notas[i];
    EXPECT_EQ(notasIrene, (QStringList{"Sobresaliente", "Insuficiente"}));
}

// Recovery only: a grade the teaching type's grading system lacks (here one
// that passes in another system) does not pass, so the pupil keeps his
// line, blank; it is counted with the other grades left blank.
TEST_F(GeneradorMateriasTest, AGradeTheGradingSystemLacksDoesNotPass)
{
    enPublicacion("UPDATE Evaluacion SET CodNota=? WHERE IDEvaluacion=?",
                  {ids::notable, (bp::carmen * 100 + bp::matematicas) * 10 + 1});
    EleccionMaterias e = Primaria(ids::evaluacion1);
    e.soloSuspensos = true;
    int sinDescripcion = 0;
    const QString volcado = ConstruirMaterias(e, nullptr, &sinDescripcion);
    const QStringList alumnos = Columna(volcado, "Evaluacion Boletines", "Materia");
    const QStringList materias = Columna(volcado, "Evaluacion Boletines", "LiteralValorActitud");
    const qsizetype fila = alumnos.indexOf("3 Bravo Lago, Carmen", alumnos.indexOf("1 Núñez D'Arcy, Irene"));
    ASSERT_GE(fila, 0) << volcado.toStdString();
    EXPECT_EQ(materias[fila], "Matemáticas");
    EXPECT_EQ(Columna(volcado, "Evaluacion Boletines", "Nota")[fila], "");
    EXPECT_EQ(sinDescripcion, 2) << "the grade and the Null attitude";
}

// The first graded row of a pupil in a subject is the one that counts: it
// gives the grades, and in recovery-only mode a pass there leaves the
// pupil out even when a later row fails.
TEST_F(GeneradorMateriasTest, ThePupilsFirstGradedRowInASubjectCounts)
{
    const int fila = bp::carmen * 100 + 90;
    enPublicacion("INSERT INTO Alumno_MateriaDetalles VALUES (?, ?, ?, 0, 0, 0, -1, -1, 0)",
                  {fila, bp::carmen, bp::medio});
    enPublicacion("INSERT INTO Evaluacion VALUES (?, ?, 1, -1, 41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1)", {fila * 10 + 1, fila});
    EleccionMaterias e = Primaria(ids::evaluacion1);
    QString volcado = ConstruirMaterias(e);
    QStringList alumnos = Columna(volcado, "Evaluacion Boletines", "Materia");
    EXPECT_EQ(Columna(volcado, "Evaluacion Boletines", "Nota")[alumnos.indexOf("3 Bravo Lago, Carmen")], "Suficiente");

    e.soloSuspensos = true;
    volcado = ConstruirMaterias(e);
    EXPECT_EQ(Columna(volcado, "Datos para Boletines", "Nombre"), (QStringList{"Conocimiento del medio", "Matemáticas"}));
    alumnos = Columna(volcado, "Evaluacion Boletines", "Materia");
    EXPECT_EQ(Columna(volcado, "Evaluacion Boletines", "codBoletin")[alumnos.indexOf("1 Núñez D'Arcy, Irene")], "2")
        << "nobody is left in Conocimiento del medio";
}

// A publication without the pending tables: a pupil without grade rows
// gets no line, and nothing fails.
TEST_F(GeneradorMateriasTest, WithoutPendingTablesOnlyGradeRowsCount)
{
    for (const char* tabla : {"EvaluacionActaPte", "EvaluacionPte", "AlumnoPte_MatDet"})
        enPublicacion(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(tabla)));
    for (int evaluacion : {ids::evaluacion1, ids::evaluacionFinal}) {
        SCOPED_TRACE(evaluacion);
        int resultado = -1;
        const QString volcado = ConstruirMaterias(Primaria(evaluacion), &resultado);
        EXPECT_EQ(resultado, 1);
        EXPECT_FALSE(Columna(volcado, "Evaluacion Boletines", "Materia").contains("Cano Ruiz, Pedro"));
        EXPECT_TRUE(Columna(volcado, "Evaluacion Boletines", "Materia").contains("2 Alonso Vidal, Mario"));
    }
}

} // namespace

// A stored number that is no whole number where the report reads one (a
// promotion decision, a grade of an ordinary or a final row, its measure,
// a grade kind's order) stops the build with the type mismatch that names
// the value, its column, table and row: a final row's value names its own
// table, not that of the ordinary rows it is read beside; never "Si" for a
// fraction, nor a blank grade or measure in silence.
TEST_F(GeneradorMateriasTest, AValueThatIsNoWholeNumberStopsTheBuildNamingItsRow)
{
    const QByteArray ordinarias = NotasDeIrene(ids::evaluacion1);
    const QByteArray finales = NotasDeIrene(ids::evaluacionFinal);
    const QByteArray promocion = QString("CodNumEvaluacion=6 AND CodAlumno=%1").arg(bp::irene).toUtf8();
    const struct {
        ValorAjeno valor;
        int evaluacion;
    } casos[] = {
        {{"Alumno_NumEvaluacion", "Promocion", "0.6", promocion.constData(), "IDAlumno_NumEvaluacion"},
         ids::evaluacionFinal},
        {{"Evaluacion", "CodNotaActitud", "'1x'", ordinarias.constData(), "IDEvaluacion"}, ids::evaluacion1},
        {{"EvaluacionActa", "CodNota", "X'31'", finales.constData(), "IDEvaluacionActa"}, ids::evaluacionFinal},
        {{"EvaluacionActa", "RE_AC_DIV", "1.5", finales.constData(), "IDEvaluacionActa"}, ids::evaluacionFinal},
        {{"TipoNota", "Orden", "1.5", "1", "IDTipoNota"}, ids::evaluacion1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1.%2").arg(c.valor.tabla, c.valor.columna).toStdString());
        ConstruirConValorAjeno(c.valor, [&] { ConstruirMaterias(Primaria(c.evaluacion)); });
    }
}
