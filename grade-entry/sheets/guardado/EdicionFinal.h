#pragma once
// What the teacher may do to a cell of a final-evaluation grid, and what a
// choice stores: the grid's columns, the members behind them, the cells
// that are locked and the entries each cell offers.
//
// Columns 1 to 5 hold the grade kinds of the teaching type in their order
// (final grade, concept, procedure, attitude, observation grade) and column
// 6 the support measure. Only the final grade, the observation grade and
// the measure are kept by a save, so only they are ever edited.

#include "NotasPermitidas.h"
#include "cMateria.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace brumel {

enum ColumnaFinal : int {
    ColMateria = 0,
    ColNota = 1,
    ColConcepto = 2,
    ColProcedimiento = 3,
    ColActitud = 4,
    ColObservacion = 5,
    ColMedidas = 6,
};

// Support measures (EvaluacionActa.RE_AC_DIV).
enum MedidaApoyo : uint8_t { SinMedida = 0, RefuerzoEducativo = 1, AdaptacionCurricular = 2 };

// Whether a cell of the subject's row may be edited: the final grade and
// the observation grade unless the subject has an exceptional grade or no
// grade row to write them into (SinFila); the support measure likewise,
// and only once the subject has a final grade.
bool CeldaEditable(const cMateria& materia, int columna);

// Stores an entry chosen in an editable cell (0 for none) in the member
// behind its column; a locked cell stores nothing. True when stored.
bool GuardarEleccion(cMateria& materia, int columna, int32_t valor);

// The entries of the support-measure list.
std::vector<OpcionNota> ListaMedidas();
// How a cell shows a measure: a blank for none, nothing for an unknown one.
QString TextoMedida(int medida);

} // namespace brumel
