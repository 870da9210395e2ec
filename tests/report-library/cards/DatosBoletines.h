#pragma once
// The publication of the report-card tests: the fixture publication (ESO,
// 2º ESO A graded in the first evaluation) with what the cards need beside
// it: a primary section without tutor (a name with an apostrophe, a pupil
// without grades, subjects of orders 3, 1, 2 and 300 with an objective, a
// passing recovery grade, support measures 1 to 3, a Null roll number), an
// infant section, primary sections with only final or only ordinary
// evaluations, and a vocational section with ids beyond 16 bits.

namespace plat::db {
class Connection;
}

namespace boletines_prueba {

// Teaching types, sections and evaluations added to the fixture's.
inline constexpr int infantil = 1;
inline constexpr int primaria = 2;
inline constexpr int fp = 8;
inline constexpr int cursoPrimaria = 5;
inline constexpr int cursoInfantil = 6;
inline constexpr int cursoFp = 7;
inline constexpr int primariaA = 6;        // no tutor; evaluations 1 and final
inline constexpr int infantilA = 7;        // evaluations 1 and final
inline constexpr int primariaB = 8;        // only the final evaluation
inline constexpr int primariaC = 9;        // only the first evaluation
inline constexpr int fpA = 70000;          // evaluation evaluacionFp
inline constexpr int evaluacionFp = 70001;
inline constexpr int sistemaFp = 5;        // "Calificación d'FP"

// Pupils of 3º Primaria A.
inline constexpr int irene = 11;   // Núñez D'Arcy: graded, measure 1
inline constexpr int mario = 12;   // Alonso Vidal: no grades, measure 2
inline constexpr int carmen = 13;  // Bravo Lago: measure 3
inline constexpr int pedro = 14;   // Cano Ruiz: no subjects, no roll number
inline constexpr int jon = 100000; // 1º FP A

// Subjects of 3º Primaria A (MateriaDetalles).
inline constexpr int medio = 30;       // order 3
inline constexpr int lengua = 31;      // order 1
inline constexpr int matematicas = 32; // order 2
inline constexpr int religion = 33;    // order 300
inline constexpr int calculo = 34;     // objective of Matemáticas, order 1

// Adds the rows to a new publication (the fixture's extension hook).
void AmpliarPublicacion(plat::db::Connection& publicacion);

} // namespace boletines_prueba
