#pragma once
// The subject list of the sheets by subject: the distinct subjects the
// sheet's pupils take and, in the ordinary sheet, under each subject its
// objectives. The teacher chooses the entry whose pupils the grid shows.
// A pending subject is the subject as taught in one earlier course: its
// entry is its MateriaDetalles row, so a subject pending from two courses
// is two entries, each named with its course.

#include "Coleccion.h"
#include "cAlumno.h"

#include <QString>
#include <vector>

class QComboBox;

namespace brumel {

struct MateriaCombo {
    int IDObjetivo = 0; // 0 for a subject entry
    int IDMateria = 0;  // the subject, also of an objective entry
    QString Nombre;
    int IDMateriaDetalles = 0; // a pending subject's row; 0 for the others
    bool operator==(const MateriaCombo&) const = default;

    // The key under which the pupils' Materias hold the entry's subject.
    int Clave() const { return IDMateriaDetalles != 0 ? IDMateriaDetalles : IDMateria; }
};

// What the list holds.
enum class EntradasLista {
    Materias,            // each subject once
    MateriasYObjetivos,  // each subject followed by its objectives
    Pendientes,          // each pending subject's MateriaDetalles row once
};

// The entries, walking the pupils in order: each subject (or pending row)
// the first time a pupil has it and, with objectives, each objective id the
// first time a pupil's subject holds it (an objective shared by two
// subjects is listed once, under the first). Each subject is followed by
// its objectives.
std::vector<MateriaCombo> MateriasCombo(const Coleccion<cAlumno>& alumnos, EntradasLista entradas);

// Empties the list and gives it the entries in order, an objective
// indented by five blanks, entry i (from 1) with i as its data. Chooses no
// entry.
void LlenarComboMaterias(QComboBox& lista, const std::vector<MateriaCombo>& materias);
// Fills the list as LlenarComboMaterias does, widens it for its longest
// entry (up to a limit; the drop-down shows every entry whole) and chooses
// the first entry, if any.
void MostrarComboMaterias(QComboBox& lista, const std::vector<MateriaCombo>& materias);

// The entry chosen in a list filled with the entries; none while none is.
const MateriaCombo* MateriaElegida(const QComboBox& lista, const std::vector<MateriaCombo>& materias);

} // namespace brumel
