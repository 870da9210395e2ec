#pragma once
// The subject headings of one page block of the main summary.

#include "ListaIds.h"

#include <QVariantList>

namespace plat::db {
class Recordset;
}

namespace informes {

// Columns of subjects a page block of the main summary holds.
inline constexpr int MateriasPorBloque = 15;

struct FilaMaterias {
    QVariantList valores;   // the block number and 15 short names ('' where no subject)
    ListaIds ids;           // the subjects of the columns, in order (at most 15)
};

// The row of [104 ResumenEvaluacion Materias] for block, from the subjects
// of rs (columns CODMATERIADETALLES, CODESPECIFICARTIPOMATERIA, ABREVIATURA,
// DESCRIPCIONCORTA, NOMBRE) from its current row on: a subject of kind 4 is
// headed by its name, any other by its abbreviation or, when that is empty,
// its short description. rs is left after the last subject taken.
FilaMaterias ValoresMaterias(qint32 bloque, plat::db::Recordset& rs);

} // namespace informes
