#pragma once
// Which report file prints the report cards: chosen by the teaching type,
// the kind of evaluation and, for secondary education, by whether the
// sections have a fourth or fifth evaluation and the publication has
// subjects that hang under others. Teaching types 6 to 9 also get their
// title from the grading system.

#include <QString>
#include <QStringList>

#include <optional>

namespace plat::db {
class Connection;
}

namespace informes::boletines {

struct ArchivoBoletin {
    QString archivo;          // the file's name in Informes/; empty for a type without report cards
    bool conTitulo = false;   // the Titulo1 formula goes with it
};

// normales: "Normales" is chosen (any other case takes the final file).
ArchivoBoletin ElegirArchivoBoletin(qint32 tipoEnsenanza, bool normales, bool hayEvaluacion4o5, bool materiasAsociadas);

// The sections of the choice (the teaching type's, narrowed to the course
// and section when chosen) take part in evaluation 4 or 5.
bool HayEvaluacion4o5(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza, std::optional<qint32> curso,
                      std::optional<qint32> seccion);

// The publication has, for secondary education, a pupil's subject that hangs
// under another (anywhere in the publication, not only in the section).
bool HayMateriasAsociadas(plat::db::Connection& conPublicacion);

// The name of the teaching type's grading system; none when it has none.
std::optional<QString> SistemaCalificacion(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza);

// The formulas of the report: for a title, "Titulo1='INFORME DE EVALUACIÓN
// [FINAL ]DE <grading system>'", the system's name as a value (its
// apostrophes doubled, so it prints as it is); nothing after "DE " when the
// type has no grading system.
QStringList FormulasTitulo(bool final, const std::optional<QString>& sistema);

} // namespace informes::boletines
