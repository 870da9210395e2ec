#pragma once
// A school's publication for the benchmarks of grade entry and of the
// import: the demo publication (every table a publication has) with
// sections of 2º ESO added, each graded over three ordinary evaluations
// and with a row per pupil and subject in the final one. Every pupil takes
// the subjects, their objectives (the objectives given in all, shared out
// among the subjects) and two values; the first evaluation is graded, the
// others are still to be.

#include "BenchComun.h"

#include "fixtures/Ids.h"
#include "fixtures/Publication.h"

#include <QString>

namespace bench {

namespace idsDemo = fixtures::ids;

// The size of a generated publication.
struct Tamano {
    int secciones, alumnos, materias;
    int objetivos; // of each pupil, in all
    // The objectives of subject m (1-based): the first ones take one more
    // when they do not share out evenly.
    int objetivosDe(int m) const { return objetivos / materias + (m <= objetivos % materias ? 1 : 0); }
};

// Sections of a large school: 35 pupils (or as many as given), each with 16
// subjects and 150 objectives.
inline constexpr Tamano SeccionesEscuela(int secciones, int alumnos = 35) { return {secciones, alumnos, 16, 150}; }

inline constexpr int ValoresGenerados = 2;
inline constexpr int EvaluacionesGeneradas[] = {idsDemo::evaluacion1, idsDemo::evaluacion2, 3};

inline int idSeccionGenerada(int s) { return 100 + s; }
inline int mdMateria(int s, int m) { return 10000 * s + m; }
inline int mdObjetivo(int s, int m, int k) { return 10000 * s + 100 * m + k; }
inline int mdValor(int s, int v) { return 10000 * s + 9000 + v; }
inline int idAlumnoGenerado(int s, int a) { return 100000 + 1000 * s + a; }

// The grades of the first evaluation: most pass; a subject in seven, an
// objective in five and a value in six fail.
inline int notaMateria(int a, int m)
{
    return (a + m) % 7 == 0 ? idsDemo::insuficiente : idsDemo::suficiente + (a + m) % 4;
}
inline int notaObjetivo(int a, int m, int k)
{
    return (a + m + k) % 5 == 0 ? idsDemo::noConseguido : idsDemo::conseguido;
}
inline int notaValor(int a, int v) { return (a + v) % 6 == 0 ? idsDemo::pocoAdecuado : idsDemo::adecuado; }

// Writes the generated sections into a publication with the demo data.
class Generador {
public:
    Generador(plat::db::Connection& db, const Tamano& t) : m_db(db), m_t(t) {}

    void escribir()
    {
        m_db.execute("INSERT INTO NumEvaluacion VALUES (3, '3ª Evaluación', 3, 0, 0)");
        for (int s = 1; s <= m_t.secciones; ++s) {
            m_db.execute("INSERT INTO Seccion VALUES (?, ?, ?, ?, ?, -1, -1, '')",
                         {idSeccionGenerada(s), QString("2º ESO %1").arg(QChar('C' + s - 1)), idsDemo::curso2Eso,
                          idsDemo::personalTutora, idsDemo::modeloSecciones});
            for (int e : EvaluacionesGeneradas)
                m_db.execute("INSERT INTO Seccion_NumEvaluacion VALUES (?, ?, '2027/06/22')", {idSeccionGenerada(s), e});
            m_db.execute("INSERT INTO Seccion_NumEvaluacion VALUES (?, ?, '2027/06/25')",
                         {idSeccionGenerada(s), idsDemo::evaluacionFinal});
            escribirMaterias(s);
            for (int a = 1; a <= m_t.alumnos; ++a)
                escribirAlumno(s, a);
        }
    }

private:
    void escribirMaterias(int s)
    {
        const QString md = "INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)";
        for (int m = 1; m <= m_t.materias; ++m) {
            // The subjects are shared by the two teachers.
            const int profesor = m % 2 ? idsDemo::personalProfesor : idsDemo::personalTutora;
            m_db.execute(md, {mdMateria(s, m), 2000 + m, idSeccionGenerada(s), profesor, idsDemo::tipoMateriaEso});
            for (int k = 1; k <= m_t.objetivosDe(m); ++k)
                m_db.execute(md, {mdObjetivo(s, m, k), 30000 + 100 * m + k, idSeccionGenerada(s), profesor,
                                  idsDemo::tipoObjetivosEso});
        }
        for (int v = 1; v <= ValoresGenerados; ++v)
            m_db.execute(md, {mdValor(s, v), 4000 + v, idSeccionGenerada(s), idsDemo::personalTutora,
                              idsDemo::tipoValoresEso});
    }

    void escribirAlumno(int s, int a)
    {
        const int alumno = idAlumnoGenerado(s, a);
        m_db.execute("INSERT INTO Alumno VALUES (?, ?, 'Apellido', 'Segundo', ?, ?, ?)",
                     {alumno, QString("Alumno %1").arg(a), idSeccionGenerada(s), idsDemo::curso2Eso, a});
        m_db.execute("INSERT INTO Seccion_Alumno VALUES (?, ?, 0)", {idSeccionGenerada(s), alumno});
        for (int e : EvaluacionesGeneradas)
            m_db.execute("INSERT INTO Alumno_NumEvaluacion VALUES (?, ?, ?, ?, 0, 0, 0, -1)",
                         {alumno * 10 + e, alumno, e, a % 4});
        m_db.execute("INSERT INTO Alumno_NumEvaluacion VALUES (?, ?, ?, 0, 0, 0, 0, -1)",
                     {alumno * 10 + idsDemo::evaluacionFinal, alumno, idsDemo::evaluacionFinal});
        int orden = 0;
        for (int m = 1; m <= m_t.materias; ++m) {
            fila(alumno, mdMateria(s, m), 0, 0, ++orden, QString("Materia %1").arg(m), notaMateria(a, m));
            for (int k = 1; k <= m_t.objetivosDe(m); ++k)
                for (int e : EvaluacionesGeneradas)
                    fila(alumno, mdObjetivo(s, m, k), mdMateria(s, m), e, k,
                         QString("Objetivo %1 de la materia %2").arg(k).arg(m), notaObjetivo(a, m, k));
        }
        for (int v = 1; v <= ValoresGenerados; ++v)
            fila(alumno, mdValor(s, v), 0, 0, ++orden, QString("Valor %1").arg(v), notaValor(a, v));
    }

    // A pupil's row, its name (once per subject row) and its grade rows:
    // one per evaluation for a row of every evaluation, which also has its
    // row of the final evaluation.
    void fila(int alumno, int md, int asociada, int evaluacion, int orden, const QString& nombre, int nota)
    {
        const int id = ++m_filas;
        m_db.execute("INSERT INTO Alumno_MateriaDetalles VALUES (?, ?, ?, ?, ?, ?, -1, -1, 0)",
                     {id, alumno, md, asociada, evaluacion, orden});
        if (evaluacion == 0 || evaluacion == idsDemo::evaluacion1)
            m_db.execute("INSERT INTO Alumno_Materia VALUES (?, ?, ?, ?, ?, 1)",
                         {alumno, md, asociada, nombre, evaluacion});
        for (int e : EvaluacionesGeneradas) {
            if (evaluacion != 0 && evaluacion != e)
                continue;
            const int calificada = e == idsDemo::evaluacion1 ? nota : 0;
            m_db.execute("INSERT INTO Evaluacion VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1)",
                         {++m_notas, id, e, calificada ? -1 : 0, calificada});
        }
        if (evaluacion == 0)
            m_db.execute("INSERT INTO EvaluacionActa VALUES (?, ?, ?, 0, 0, 0, 0)",
                         {++m_actas, id, idsDemo::evaluacionFinal});
    }

    plat::db::Connection& m_db;
    Tamano m_t;
    int m_filas = 100000;
    int m_notas = 1000000;
    int m_actas = 1000000;
};

// Makes the publication at ruta, which must not exist.
inline void CrearPublicacionGenerada(const QString& ruta, const Tamano& t)
{
    fixtures::createPublication(ruta);
    const auto db = abrirBase(ruta);
    db->begin();
    Generador(*db, t).escribir();
    db->commit();
}

} // namespace bench
