#pragma once
// The grade columns of the ordinary grade grids and the members behind them.
//
// Grade grid: columns 1 to 5 hold the grade kinds of TipoNota.Orden 1 to 5,
// the grade, concept, procedure, attitude and observation grades of a
// subject or objective; values grid: columns 1 and 2 the grade and the
// attitude of a value. In recovery entry the same columns show and edit the
// recovery twins.

#include "CampoNota.h"
#include "cMateria.h"

#include <optional>

namespace brumel {

inline constexpr int PrimeraColumnaNota = 1;
inline constexpr int UltimaColumnaNota = 5;

// The member behind a grade grid column; none outside columns 1 to 5.
std::optional<CampoNota> CampoDeColumna(int columna, bool recuperacion);
// The member behind a values grid column; none outside columns 1 and 2.
std::optional<CampoNota> CampoDeColumnaValor(int columna, bool recuperacion);

// A subject with an exceptional grade, or of a kind graded elsewhere, is
// shown but never edited, nor are its objectives.
inline bool MateriaBloqueada(const cMateria& materia) { return materia.NotaExcepcional > 0 || materia.Fct; }

} // namespace brumel
