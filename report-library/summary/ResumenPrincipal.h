#pragma once
// The builder of the evaluation summary in its main layout: per section
// (page block of up to 15 subjects, a second one for subjects 16 to 30),
// a header row, the subject headings, a row per pupil and evaluation, and
// per evaluation the number of pupils who failed each subject.

#include "ContextoResumen.h"

namespace informes {

// Builds the summary of the teaching types tipos for the wizard's choices
// into the four tables of the main layout. bloque is the last block number
// used so far (0 to start): the blocks written take the next numbers, and
// bloque is left on the last one, so that successive builds of one report
// follow one another. Returns 1 when rows were written, 0 when there is
// nothing to report, -1 after an error, which it has shown. Whatever it
// writes stays only when it returns 1.
int GenerarResumenEvaluacion(const ContextoResumen& contexto, const ListaIds& tipos, qint32& bloque);

} // namespace informes
