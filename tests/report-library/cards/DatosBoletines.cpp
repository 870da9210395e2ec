/*
 * Inserts the rows that the report-card tests add to the fixture publication. It writes teaching
 * types, courses, sections and their evaluation sessions; then grading systems, subject kinds,
 * grade types and grades; then pupils with their evaluation rows and subjects; and last their
 * ordinary and final grade rows. Each group has its own helper, and AmpliarPublicacion calls them
 * in that order, so every row names ids inserted before it. Ids of pupil subjects and of grade
 * rows are computed from pupil and subject ids, which keeps the tables joined without any lookup.
 * Two closing updates change grades of the fixture's own 2º ESO A pupils.
 */
#include "DatosBoletines.h"

#include "db/Database.h"
#include "fixtures/Ids.h"
#include "fixtures/SqlScript.h"

#include <QVariant>

namespace boletines_prueba {

namespace {

namespace ids = fixtures::ids;
// Boolean columns take -1 for true and 0 for false, so every flag in the rows below is written as
// Si or No.
constexpr int Si = -1;
constexpr int No = 0;

// Grading systems, subject kinds and grade types of the new teaching types.
constexpr int sistemaPrimaria = 3, sistemaInfantil = 4;
// Ids of the subject kinds inserted into TipoMateria. Materias writes pupil subjects of kind
// objetivoPrimaria with type 2.
constexpr int areaPrimaria = 10, objetivoPrimaria = 11, actitudPrimaria = 12, areaInfantil = 13, moduloFp = 14;
// Grades.
constexpr int in = 40, su = 41, bi = 42, nt = 43, sb = 44, progresa = 45, lectura = 46, domina = 47, aplica = 48,
              conseguido = 49, adecuada = 50, apto = 51;

// Inserts one row into the named table. The values must follow the table's column order, as every
// list in this file does.
void Fila(plat::db::Connection& db, const char* tabla, const QVariantList& valores)
{
    fixtures::insertRow(db, QLatin1String(tabla), valores);
}

// Adds three teaching types with one course each, five sections and each section's evaluation
// sessions. 3º Primaria A gets 0 where the others get a staff id, which leaves it without a tutor.
void Organizacion(plat::db::Connection& db)
{
    Fila(db, "TipoEnsenanza", {primaria, QStringLiteral("Educación Primaria"), 0});
    Fila(db, "TipoEnsenanza", {infantil, QStringLiteral("Educación Infantil"), 5});
    Fila(db, "TipoEnsenanza", {fp, QStringLiteral("Formación Profesional"), 6});
    Fila(db, "Curso", {cursoPrimaria, QStringLiteral("3º Primaria"), primaria, 3, 0, No});
    Fila(db, "Curso", {cursoInfantil, QStringLiteral("5 años"), infantil, 1, 0, No});
    Fila(db, "Curso", {cursoFp, QStringLiteral("1º FP"), fp, 1, 0, No});
    Fila(db, "Seccion", {primariaA, QStringLiteral("3º Primaria A"), cursoPrimaria, 0, ids::modeloSecciones, Si, No, ""});
    Fila(db, "Seccion", {infantilA, QStringLiteral("Infantil 5 años A"), cursoInfantil, ids::personalTutora,
                         ids::modeloSecciones, No, No, ""});
    Fila(db, "Seccion", {primariaB, QStringLiteral("3º Primaria B"), cursoPrimaria, ids::personalProfesor,
                         ids::modeloSecciones, No, No, ""});
    Fila(db, "Seccion", {primariaC, QStringLiteral("3º Primaria C"), cursoPrimaria, ids::personalProfesor,
                         ids::modeloSecciones, Si, No, ""});
    Fila(db, "Seccion", {fpA, QStringLiteral("1º FP A"), cursoFp, ids::personalProfesor, ids::modeloSecciones, No, No,
                         QStringLiteral("Electricidad")});
    // The vocational section uses its own evaluation, 70001, which lies beyond 16 bits like the
    // section id 70000.
    Fila(db, "NumEvaluacion", {evaluacionFp, QStringLiteral("Evaluación de módulo"), 3, No, No});
    // A Null QVariant leaves the date of Primaria A's final session empty.
    const QVariant sinFecha;
    // Primaria B gets only a final session and Primaria C only a first one. That is what makes
    // them the sections with only final or only ordinary evaluations.
    const QVariantList sesiones[] = {
        {primariaA, ids::evaluacion1, QStringLiteral("2026/12/18")}, {primariaA, ids::evaluacionFinal, sinFecha},
        {infantilA, ids::evaluacion1, QStringLiteral("2026/12/19")}, {infantilA, ids::evaluacionFinal, QStringLiteral("2027/06/20")},
        {primariaB, ids::evaluacionFinal, QStringLiteral("2027/06/22")}, {primariaC, ids::evaluacion1, QStringLiteral("2026/12/17")},
        {fpA, evaluacionFp, QStringLiteral("2027/03/01")},
    };
    for (const QVariantList& s : sesiones)
        Fila(db, "Seccion_NumEvaluacion", s);
}

// Adds one grading system per new teaching type, then their subject kinds, grade types and grades.
// Only the primary system has its last two flags set.
void Calificaciones(plat::db::Connection& db)
{
    Fila(db, "SistemaCalificacion", {sistemaPrimaria, QStringLiteral("Calificación de Primaria"), primaria, Si, Si});
    Fila(db, "SistemaCalificacion", {sistemaInfantil, QStringLiteral("Evaluación de Infantil"), infantil, No, No});
    Fila(db, "SistemaCalificacion", {sistemaFp, QStringLiteral("Calificación d'FP"), fp, No, No});
    Fila(db, "TipoMateria", {areaPrimaria, QStringLiteral("Áreas"), sistemaPrimaria, 1});
    Fila(db, "TipoMateria", {objetivoPrimaria, QStringLiteral("Objetivos"), sistemaPrimaria, 2});
    Fila(db, "TipoMateria", {actitudPrimaria, QStringLiteral("Actitudes"), sistemaPrimaria, 3});
    Fila(db, "TipoMateria", {areaInfantil, QStringLiteral("Ámbitos"), sistemaInfantil, 1});
    Fila(db, "TipoMateria", {moduloFp, QStringLiteral("Módulos"), sistemaFp, 1});
    // IDTipoNota, Nombre, Orden, Abreviatura, CodTipoMateria, Materia, Observacion, Evaluacion.
    const QVariantList tipos[] = {
        {20, QStringLiteral("Calificación"), 1, Si, areaPrimaria, Si, No, Si},
        {21, QStringLiteral("Conceptos"), 2, Si, areaPrimaria, Si, No, Si},
        {22, QStringLiteral("Procedimientos"), 3, Si, areaPrimaria, Si, No, Si},
        {23, QStringLiteral("Actitud"), 4, Si, areaPrimaria, Si, No, Si},
        {24, QStringLiteral("Observaciones"), 5, Si, areaPrimaria, Si, Si, Si},
        {25, QStringLiteral("Valoración"), 1, No, actitudPrimaria, No, No, Si},
        {26, QStringLiteral("Evolución"), 2, No, actitudPrimaria, No, No, Si},
        {27, QStringLiteral("Nota"), 1, Si, moduloFp, Si, No, Si},
        {28, QStringLiteral("Valoración"), 1, Si, areaInfantil, Si, No, Si},
    };
    for (const QVariantList& t : tipos)
        Fila(db, "TipoNota", t);
    struct Nota {
        int id;
        const char* larga;
        const char* corta;
        int aprobado;
        int sistema;
        int tipo;
    };
    // IN and NR are the only grades that do not pass. Apto belongs to the vocational system and
    // has the digit 5 as its short text.
    const Nota notas[] = {
        {in, "Insuficiente", "IN", No, sistemaPrimaria, 20},
        {su, "Suficiente", "SU", Si, sistemaPrimaria, 20},
        {bi, "Bien", "BI", Si, sistemaPrimaria, 20},
        {nt, "Notable", "NT", Si, sistemaPrimaria, 20},
        {sb, "Sobresaliente", "SB", Si, sistemaPrimaria, 20},
        {progresa, "Progresa adecuadamente en el área", "PA", Si, sistemaPrimaria, 24},
        {lectura, "Necesita reforzar la lectura", "NR", No, sistemaPrimaria, 24},
        {domina, "Domina los conceptos del área", "DC", Si, sistemaPrimaria, 21},
        {aplica, "Aplica los procedimientos con soltura", "AP", Si, sistemaPrimaria, 22},
        {conseguido, "Conseguido", "C", Si, sistemaPrimaria, 20},
        {adecuada, "Adecuada", "AD", Si, sistemaPrimaria, 23},
        {apto, "Apto", "5", Si, sistemaFp, 27},
    };
    // The short text fills two columns of each Nota row, and the trailing numeric columns are all
    // written as 0.
    for (const Nota& n : notas)
        Fila(db, "Nota", {n.id, QString::fromUtf8(n.larga), QString::fromUtf8(n.corta), QString::fromUtf8(n.corta),
                          n.aprobado, No, n.sistema, n.tipo, 0, 0, 0, 0, 0});
}

// A pupil with his section row, his rows per evaluation and his subjects.
struct Alumno {
    int id;
    const char* nombre;
    const char* apellido1;
    const char* apellido2;
    int seccion;
    int curso;
    // Kept as a QVariant so that a pupil can get a Null roll number, as Pedro does.
    QVariant orden;
    // Support measure written to the pupil's Seccion_Alumno row. Irene, Mario and Carmen get 1, 2
    // and 3, and the others get 0.
    int medida;
};

// Writes each pupil together with one section row, then one Alumno_NumEvaluacion row per pupil and
// session.
void Alumnos(plat::db::Connection& db)
{
    const Alumno alumnos[] = {
        {irene, "Irene", "Núñez", "D'Arcy", primariaA, cursoPrimaria, 1, 1},
        {mario, "Mario", "Alonso", "Vidal", primariaA, cursoPrimaria, 2, 2},
        {carmen, "Carmen", "Bravo", "Lago", primariaA, cursoPrimaria, 3, 3},
        {pedro, "Pedro", "Cano", "Ruiz", primariaA, cursoPrimaria, QVariant(), 0},
        {15, "Nora", "Gil", "Sanz", infantilA, cursoInfantil, 1, 0},
        {16, "Luis", "Mora", "Paz", primariaB, cursoPrimaria, 1, 0},
        {17, "Eva", "Ríos", "Sol", primariaC, cursoPrimaria, 1, 0},
        {jon, "Jon", "Ortiz", "Gómez", fpA, cursoFp, 1, 0},
    };
    for (const Alumno& a : alumnos) {
        Fila(db, "Alumno", {a.id, QString::fromUtf8(a.nombre), QString::fromUtf8(a.apellido1),
                            QString::fromUtf8(a.apellido2), a.seccion, a.curso, a.orden});
        Fila(db, "Seccion_Alumno", {a.seccion, a.id, a.medida});
    }
    // IDAlumno_NumEvaluacion, pupil, evaluation, absences, lateness, tutor observation, promotion, mark.
    const QVariant nulo;
    // Ids are the pupil id times 100 plus 1 for the first evaluation or 6 for the final one. Irene
    // (11) thus gets 1101 and 1106, and Jon (100000) gets 10000001. Pedro's absences, lateness and
    // promotion are Null.
    const QVariantList filas[] = {
        {1101, irene, ids::evaluacion1, 2, 1, progresa, 0, Si},
        {1106, irene, ids::evaluacionFinal, 0, 0, 0, 1, Si},
        {1201, mario, ids::evaluacion1, 0, 0, 0, 0, Si},
        {1206, mario, ids::evaluacionFinal, 0, 0, 0, 0, Si},
        {1301, carmen, ids::evaluacion1, 5, 0, lectura, 0, Si},
        {1306, carmen, ids::evaluacionFinal, 0, 0, 0, 2, Si},
        {1401, pedro, ids::evaluacion1, nulo, nulo, 0, nulo, Si},
        {1406, pedro, ids::evaluacionFinal, nulo, nulo, 0, nulo, Si},
        {1501, 15, ids::evaluacion1, 0, 0, 0, 0, Si},
        {1506, 15, ids::evaluacionFinal, 0, 0, 0, 0, Si},
        {1606, 16, ids::evaluacionFinal, 0, 0, 0, 1, Si},
        {1701, 17, ids::evaluacion1, 0, 0, 0, 0, Si},
        {10000001, jon, evaluacionFp, 0, 0, 0, 0, Si},
    };
    for (const QVariantList& f : filas)
        Fila(db, "Alumno_NumEvaluacion", f);
}

// A subject of a section as each of its pupils takes it.
struct Materia {
    int id;
    int codMateria;
    int seccion;
    int tipo;
    // The subject that an objective belongs to, or 0 for a plain subject. Cálculo mental names
    // Matemáticas.
    int asociada;
    int evaluacion;
    // Display order. Primaria A's areas are given 3, 1, 2 and 300, which differs from the order
    // they are inserted in.
    int orden;
    const char* nombre;
};

// Writes each subject's MateriaDetalles row. Then, for each pupil in cursan, it writes one
// Alumno_Materia row and one Alumno_MateriaDetalles row for each subject of that pupil's section.
void Materias(plat::db::Connection& db)
{
    const Materia materias[] = {
        {medio, 301, primariaA, areaPrimaria, 0, 0, 3, "Conocimiento del medio"},
        {lengua, 302, primariaA, areaPrimaria, 0, 0, 1, "Lengua castellana"},
        {matematicas, 303, primariaA, areaPrimaria, 0, 0, 2, "Matemáticas"},
        {religion, 304, primariaA, areaPrimaria, 0, 0, 300, "Religió d'escola"},
        {calculo, 305, primariaA, objetivoPrimaria, matematicas, ids::evaluacion1, 1, "Cálculo mental"},
        {35, 306, infantilA, areaInfantil, 0, 0, 1, "Juego simbólico"},
        {36, 302, primariaB, areaPrimaria, 0, 0, 1, "Lengua castellana"},
        {37, 302, primariaC, areaPrimaria, 0, 0, 1, "Lengua castellana"},
        {38, 307, fpA, moduloFp, 0, 0, 1, "Instalaciones eléctricas"},
    };
    // Pedro is left out, so he has no subjects. Each other pupil takes every subject of his single
    // section.
    const std::pair<int, int> cursan[] = {{irene, primariaA}, {mario, primariaA}, {carmen, primariaA},
                                          {15, infantilA},    {16, primariaB},    {17, primariaC}, {jon, fpA}};
    for (const Materia& m : materias)
        Fila(db, "MateriaDetalles", {m.id, m.codMateria, m.seccion, ids::personalTutora, 0, m.tipo});
    for (const auto& [alumno, seccion] : cursan)
        for (const Materia& m : materias) {
            if (m.seccion != seccion)
                continue;
            // Objectives are written with subject type 2, and every other subject with type 1.
            const int tipo = m.tipo == objetivoPrimaria ? 2 : 1;
            Fila(db, "Alumno_Materia", {alumno, m.id, m.asociada, QString::fromUtf8(m.nombre), m.evaluacion, tipo});
            // The pupil-subject row id is pupil * 100 + subject. Irene (11) with Lengua (31) gives
            // 1131, and Jon (100000) with subject 38 gives 10000038. Notas rebuilds the same ids.
            Fila(db, "Alumno_MateriaDetalles",
                 {alumno * 100 + m.id, alumno, m.id, m.asociada, m.evaluacion, m.orden, Si, Si, No});
        }
}

// Grade rows: Evaluacion and EvaluacionActa ids are the pupil's subject row * 10 + evaluation.
void Notas(plat::db::Connection& db)
{
    // A first-evaluation grade of one pupil in one subject: the grade itself and the codes of the
    // attitude, observation, concept, procedure and recovery grades, with 0 for none.
    struct Ordinaria {
        int alumno, materia, nota, actitud, observacion, concepto, procedimiento, recuperacion;
    };
    // Mario's rows are all 0. Irene fails Matemáticas and passes it in recovery, and Carmen fails
    // Medio again in recovery.
    const Ordinaria ordinarias[] = {
        {irene, lengua, nt, adecuada, progresa, domina, aplica, 0},
        {irene, matematicas, in, adecuada, lectura, 0, 0, su},   // recovered
        {irene, medio, bi, 0, 0, 0, 0, 0},
        {irene, religion, sb, 0, 0, 0, 0, 0},
        {irene, calculo, conseguido, 0, 0, 0, 0, 0},
        {mario, lengua, 0, 0, 0, 0, 0, 0},
        {mario, matematicas, 0, 0, 0, 0, 0, 0},
        {mario, medio, 0, 0, 0, 0, 0, 0},
        {mario, religion, 0, 0, 0, 0, 0, 0},
        {mario, calculo, 0, 0, 0, 0, 0, 0},
        {carmen, lengua, su, 0, 0, 0, 0, 0},
        {carmen, matematicas, bi, 0, 0, 0, 0, 0},
        {carmen, medio, in, 0, 0, 0, 0, in},   // failed again in recovery
        {carmen, religion, 0, 0, 0, 0, 0, 0},
        {carmen, calculo, 0, 0, 0, 0, 0, 0},
        {15, 35, bi, 0, 0, 0, 0, 0},
        {17, 37, nt, 0, 0, 0, 0, 0},
    };
    for (const Ordinaria& o : ordinarias) {
        // For Irene and Lengua the pupil-subject row is 1131, and the grade row id is 1131 * 10
        // plus the first evaluation's id.
        const int fila = o.alumno * 100 + o.materia;
        // The evaluated flag follows from the grade: Si when a grade code is set, No when it is 0,
        // as for all of Mario's rows.
        Fila(db, "Evaluacion", {fila * 10 + ids::evaluacion1, fila, ids::evaluacion1, o.nota > 0 ? Si : No, o.nota,
                                o.actitud, o.observacion, o.concepto, o.procedimiento, o.recuperacion, 0, 0, 0, 0, 0, Si});
    }
    // Jon's only vocational grade is written for the evaluacionFp session with an id ending in 1:
    // (100000 * 100 + 38) * 10 + 1 = 100000381.
    Fila(db, "Evaluacion", {(jon * 100 + 38) * 10 + 1, jon * 100 + 38, evaluacionFp, Si, apto, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, Si});

    struct Final {
        int alumno, materia, evaluado, nota, observacion, medida;
    };
    // Final rows set the evaluated flag directly and carry a support measure per subject. Mario is
    // listed as not evaluated, and Primaria B's pupil 16 is graded only here.
    const Final finales[] = {
        {irene, lengua, Si, nt, progresa, 1},
        {irene, matematicas, Si, su, 0, 2},
        {irene, medio, Si, bi, 0, 3},
        {irene, religion, Si, sb, 0, 0},
        {mario, lengua, No, 0, 0, 0},
        {mario, matematicas, No, 0, 0, 0},
        {carmen, lengua, Si, su, 0, 0},
        {carmen, matematicas, Si, in, lectura, 1},
        {15, 35, Si, bi, 0, 0},
        {16, 36, Si, bi, 0, 0},
    };
    for (const Final& f : finales) {
        const int fila = f.alumno * 100 + f.materia;
        Fila(db, "EvaluacionActa",
             {fila * 10 + ids::evaluacionFinal, fila, ids::evaluacionFinal, f.evaluado, f.nota, f.observacion, f.medida});
    }
}

} // namespace

// The two updates at the end change rows this file never inserts, so this must run on a
// publication that already holds the fixture's 2º ESO A rows.
void AmpliarPublicacion(plat::db::Connection& db)
{
    Organizacion(db);
    Calificaciones(db);
    Alumnos(db);
    Materias(db);
    Notas(db);
    // In 2º ESO A Sean recovers Matemáticas, and Pablo fails an objective of
    // a subject he passes.
    db.execute(QStringLiteral("UPDATE Evaluacion SET CodNotaR=? WHERE IDEvaluacion=?"),
               {ids::suficiente, ids::filaEvaluacion(ids::alumnoMateria(ids::alumnoSean, ids::slotMatematicas), 1)});
    // Both grade rows are found through the fixture's id helpers: first the pupil-subject row for
    // the pupil and slot, then its grade row for evaluation 1.
    db.execute(QStringLiteral("UPDATE Evaluacion SET CodNota=? WHERE IDEvaluacion=?"),
               {ids::noConseguido, ids::filaEvaluacion(ids::alumnoMateria(ids::alumnoPablo, ids::slotFracciones1), 1)});
}

} // namespace boletines_prueba
