#pragma once
// Base fixture of the tests of the report by subject: the report cards'
// fixture (program folder, the tutora's publication with the cards' data,
// the session, Report.mdb, a recorded report engine) with a few rows more
// in the publication and the seven report files in Informes/.
//
// Added to 3º Primaria A: Alba Gil, with no second surname (roll number 5,
// graded in Lengua only); a pending Lengua for Pedro (who takes no subject
// of the section) in the first and the final evaluation; in Carmen's
// Lengua a concept grade of another grading system, and a Null attitude in
// her Matemáticas; Irene's final grade in Cálculo mental (an objective of
// Matemáticas). Infant education gets grades of its own and an objective
// under Juego simbólico, graded in both evaluations.

#include "PruebaBoletines.h"

#include "materias/EleccionMaterias.h"

namespace materias_prueba {

inline constexpr int alba = 18;
inline constexpr int juegoCompartido = 39;   // objective of Juego simbólico (35)
inline constexpr int adquirido = 52;         // infant education, passes
inline constexpr int enProceso = 53;         // infant education, fails

} // namespace materias_prueba

class PruebaMaterias : public PruebaBoletines {
protected:
    void SetUp() override;
    void Ampliar(plat::db::Connection& publicacion) override;

    // Choices of 3º Primaria A, 2º ESO A, Infantil 5 años A and 1º FP A.
    static informes::materias::EleccionMaterias Primaria(int evaluacion);
    static informes::materias::EleccionMaterias Eso();
    static informes::materias::EleccionMaterias Infantil(int evaluacion);
    static informes::materias::EleccionMaterias Fp();

    // Builds the rows of a choice in a report run and returns both staging
    // tables as text; the run is rolled back afterwards.
    QString ConstruirMaterias(const informes::materias::EleccionMaterias& eleccion, int* resultado = nullptr,
                              int* sinDescripcion = nullptr);
};
