#pragma once
// The grades a grid cell offers in its drop-down list, read from the
// publication's Nota table, and the short text a grid shows for a grade.
//
// Every grade sheet builds its lists with one statement shape: a grade is
// offered when it is not an exceptional grade and its section model,
// course, evaluation, subject and teacher columns are each 0 (any) or the
// current one, and its grade kind fills the cell's column. What changes
// from grid to grid is said by a FiltroNotas: which subject the grade may
// be reserved to, which teachers, which flags the grade kind carries and
// which subject-row kinds of the teaching type it may belong to.

#include "EleccionNotas.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace plat::db {
class Connection;
}

namespace brumel {

// Subject-row kinds (TipoMateria.CodEspecificarTipoMateria).
enum class EspecieMateria : int {
    Materia = 1,          // graded subject, with objectives
    Valor = 3,            // value or attitude item
    NotaFinal = 4,        // final grades of subjects of other kinds
    ObservacionTutor = 5, // the tutor's observation
};

// The flags (Materia, Observacion, Evaluacion) the grade kind must carry.
enum class BanderasTipoNota {
    Ninguna,  // no test
    Materia,  // subjects: -1, 0, -1
    Objetivo, // objectives: 0, -1, -1
    Final,    // final grades: -1, 0, any
};

struct FiltroNotas {
    int columna = 0; // TipoNota.Orden
    // Nota.CodMateria may be 0 or this id (a subject, objective or value);
    // none: no test.
    std::optional<int> idMateria;
    // Nota.CodPersonal may be 0 or one of these; none: 0 only.
    std::optional<std::pair<int, int>> profesores;
    BanderasTipoNota banderas = BanderasTipoNota::Ninguna;
    // The grade kind belongs to a subject-row kind of the chosen teaching
    // type's grading system, of this kind when one is given.
    bool delTipoEnsenanza = true;
    std::optional<EspecieMateria> especie;
    // The blank entry (" ", 0) comes first always, or only when there are grades.
    bool blancoSiempre = true;
};

struct OpcionNota {
    QString texto;      // DescripcionCorta
    int32_t idNota = 0; // 0 for the blank entry
    bool operator==(const OpcionNota&) const = default;
};

// The entries of a cell's list, by short text.
std::vector<OpcionNota> LeerNotasPermitidas(plat::db::Connection& conexion, const EleccionNotas& eleccion,
                                            const FiltroNotas& filtro);

// The lists of the ordinary grade grids: a subject's or an objective's cell
// (the grades defined for any teacher or for one of the subject's two), and
// a value's (grades for any teacher only).
FiltroNotas FiltroMateria(int columna, int idMateria, int idProfesor, int idProfesorAsociado);
FiltroNotas FiltroObjetivo(int columna, int idObjetivo, int idProfesor, int idProfesorAsociado);
FiltroNotas FiltroValor(int columna, int idValor);
// The list of a final-evaluation grade cell: the grades of the ordinary
// subject kind, or of the final kind for a subject of another kind, after
// a blank entry when there are any.
FiltroNotas FiltroFinal(int columna, int idMateria, int idProfesor, int idProfesorAsociado, bool otraEspecie);

// The short text of a grade; empty for 0 or a code the publication lacks.
QString TextoNota(plat::db::Connection& conexion, int32_t idNota);

// The width of a text in the window's font, in whole twips.
int AnchoTexto(const QWidget& ventana, const QString& texto);
// The width, in twips, a column needs to show the widest of the entries
// followed by twelve blanks in the window's font; 0 for no entry.
int AnchoCompletoNotas(const QWidget& ventana, const std::vector<OpcionNota>& opciones);

} // namespace brumel
