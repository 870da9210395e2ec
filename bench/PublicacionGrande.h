/*
 * Builds the large publication that the report benchmarks read, and a temporary folder holding it.
 * CrearPublicacionGrande creates an empty publication through the fixtures and opens it. In one
 * transaction it then adds a third evaluation and six sections from SeccionMedida on, each with
 * its subject, objective and value details, and has AlumnoGrande write each section's pupils with
 * their rows and grades. CarpetaGrande writes and commits that publication and an empty Report.mdb
 * before opening a separate connection to each.
 */
#pragma once
// The publication the report benchmarks read: six sections of 2º ESO, each
// of 35 pupils taking 12 subjects with an objective each and 2 values,
// graded in three ordinary evaluations (a failed grade now and then, with
// a passing recovery grade).

#include "BenchComun.h"

#include "fixtures/Ids.h"
#include "fixtures/Publication.h"
#include "fixtures/ReportDb.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bench {

namespace ids = fixtures::ids;

inline constexpr int Secciones = 6;
inline constexpr int Alumnos = 35;
inline constexpr int Materias = 12;
inline constexpr int Valores = 2;
inline constexpr int Evaluaciones[] = {ids::evaluacion1, ids::evaluacion2, 3};
inline constexpr int SeccionMedida = 20;   // the section whose reports are made

// Ids of the section's details: for section 20, subject 5 is 2005, its objective 2035, and value 2
// is 2062. The three ranges stay apart while Materias is below 30 and Valores below 40.
inline int mdMateria(int seccion, int s) { return seccion * 100 + s; }
inline int mdObjetivo(int seccion, int s) { return seccion * 100 + 30 + s; }
inline int mdValor(int seccion, int v) { return seccion * 100 + 60 + v; }

inline void AlumnoGrande(plat::db::Connection& db, int seccion, int alumno, int orden)
{
    // The surname pads orden to two digits, so orden 7 gives "Apellido 07" and alphabetical order
    // follows orden up to 99.
    db.execute("INSERT INTO Alumno VALUES (?, ?, ?, 'Segundo', ?, ?, ?)",
               {alumno, QString("Nombre %1").arg(orden), QString("Apellido %1").arg(orden, 2, 10, QChar('0')), seccion,
                ids::curso2Eso, orden});
    db.execute("INSERT INTO Seccion_Alumno VALUES (?, ?, ?)", {seccion, alumno, orden % 4});
    for (int e : Evaluaciones)
        db.execute("INSERT INTO Alumno_NumEvaluacion VALUES (?, ?, ?, ?, 1, ?, 0, -1)",
                   {alumno * 10 + e, alumno, e, orden % 5, orden % 3 == 0 ? ids::obsProgresa : 0});
    // Row ids run up from alumno*100. The 12 subject rows, 12 objective rows and 2 value rows take
    // 26 of them, well below the next pupil's range, and each row's grades take fila*10+e.
    int fila = alumno * 100;
    const auto materia = [&](int md, int asociada, int tipo, int orden, int nota, int actitud, const QString& nombre) {
        ++fila;
        db.execute("INSERT INTO Alumno_MateriaDetalles VALUES (?, ?, ?, ?, 0, ?, -1, -1, 0)",
                   {fila, alumno, md, asociada, orden});
        db.execute("INSERT INTO Alumno_Materia VALUES (?, ?, ?, ?, 0, ?)", {alumno, md, asociada, nombre, tipo});
        for (int e : Evaluaciones)
            db.execute("INSERT INTO Evaluacion VALUES (?, ?, ?, -1, ?, ?, 0, 0, 0, ?, 0, 0, 0, 0, 0, -1)",
                       {fila * 10 + e, fila, e, nota, actitud, nota == ids::insuficiente ? ids::suficiente : 0});
    };
    for (int s = 1; s <= Materias; ++s) {
        // For example, orden 3 and s 4 give 7 % 7 == 0, so insuficiente; orden 1 and s 1 give bien
        // + 2.
        const int nota = (orden + s) % 7 == 0 ? ids::insuficiente : ids::bien + (orden + s) % 3;
        materia(mdMateria(seccion, s), 0, 1, s, nota, ids::actitudBuena, QString("Materia número %1").arg(s));
        materia(mdObjetivo(seccion, s), mdMateria(seccion, s), 2, 1, ids::conseguido, 0,
                QString("Objetivo de la materia %1").arg(s));
    }
    for (int v = 1; v <= Valores; ++v)
        materia(mdValor(seccion, v), 0, 3, 50 + v, ids::adecuado, 0, QString("Valor %1").arg(v));
}

// Makes the publication at ruta, which must not exist.
inline void CrearPublicacionGrande(const QString& ruta)
{
    fixtures::createPublication(ruta);
    const auto db = abrirBase(ruta);
    db->begin();
    // Evaluation 3 is inserted before the section and pupil rows that refer to it.
    db->execute("INSERT INTO NumEvaluacion VALUES (3, '3ª Evaluación', 3, 0, 0)");
    for (int n = 0; n < Secciones; ++n) {
        // Sections 20 to 25, named 2º ESO C to H.
        const int seccion = SeccionMedida + n;
        db->execute("INSERT INTO Seccion VALUES (?, ?, ?, ?, ?, -1, 0, '')",
                    {seccion, QString("2º ESO %1").arg(QChar('C' + n)), ids::curso2Eso, ids::personalTutora,
                     ids::modeloSecciones});
        for (int e : Evaluaciones)
            db->execute("INSERT INTO Seccion_NumEvaluacion VALUES (?, ?, '2026/12/18')", {seccion, e});
        for (int s = 1; s <= Materias; ++s) {
            db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                        {mdMateria(seccion, s), 2000 + s, seccion, ids::personalProfesor, ids::tipoMateriaEso});
            db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                        {mdObjetivo(seccion, s), 3000 + s, seccion, ids::personalProfesor, ids::tipoObjetivosEso});
        }
        for (int v = 1; v <= Valores; ++v)
            db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                        {mdValor(seccion, v), 4000 + v, seccion, ids::personalTutora, ids::tipoValoresEso});
        for (int a = 1; a <= Alumnos; ++a)
            AlumnoGrande(*db, seccion, seccion * 1000 + a, a);
    }
    db->commit();
}

// The folder of a benchmark: the large publication and an empty Report.mdb,
// each open on a connection of its own.
struct CarpetaGrande {
    // dir is declared first, so it exists when the two paths below are built from it. It is also
    // destroyed last, after both connections are closed.
    QTemporaryDir dir;
    QString publicacion = dir.filePath("Grande.mdb");
    QString report = dir.filePath("Report.mdb");
    std::unique_ptr<plat::db::Connection> conPublicacion, conReport;

    CarpetaGrande()
    {
        CrearPublicacionGrande(publicacion);
        fixtures::createReportDb(report);
        conPublicacion = abrirBase(publicacion);
        conReport = abrirBase(report);
    }
};

} // namespace bench
