/*
 * Builds a sheet's subject list from its pupils, fills a combo box with it and maps the teacher's
 * choice back to an entry. MateriasCombo gathers entries in the order the pupils first show them,
 * then moves each objective under its subject. The combo keeps each entry's position, counted from
 * 1, as its item data, and MateriaElegida uses that number as an index into the same vector.
 */
#include "MateriasCombo.h"

#include "modPrincipal.h"

#include <QComboBox>
#include <QSet>
#include <QSignalBlocker>

namespace brumel {

std::vector<MateriaCombo> MateriasCombo(const Coleccion<cAlumno>& alumnos, EntradasLista entradas)
{
    const bool pendientes = entradas == EntradasLista::Pendientes;
    std::vector<MateriaCombo> vistas;
    QSet<int> materias;
    QSet<int> objetivos;
    for (const cAlumno& alumno : alumnos) {
        for (const cMateria& materia : alumno.Materias()) {
            // A pending entry takes its MateriaDetalles row as its key, so one subject pending
            // from two courses gives two entries; the other entries take the subject id.
            const MateriaCombo entrada{0, materia.IDMateria, materia.Nombre,
                                       pendientes ? materia.IDMateriaDetalles : 0};
            if (!materias.contains(entrada.Clave())) {
                materias.insert(entrada.Clave());
                vistas.push_back(entrada);
            }
            if (entradas != EntradasLista::MateriasYObjetivos)
                continue;
            for (const cObjetivo& objetivo : materia.Objetivos()) {
                if (objetivos.contains(objetivo.IDObjetivo))
                    continue;
                objetivos.insert(objetivo.IDObjetivo);
                vistas.push_back({objetivo.IDObjetivo, materia.IDMateria, objetivo.Nombre});
            }
        }
    }
    // Objectives met under a later pupil go back under their subject.
    std::vector<MateriaCombo> ordenadas;
    ordenadas.reserve(vistas.size());
    // Example: vistas Math, ObjA of Math, Lang, ObjB of Math (met under a later pupil) becomes
    // Math, ObjA, ObjB, Lang. Objective entries are skipped here and are added only right after
    // their subject.
    for (const MateriaCombo& materia : vistas) {
        if (materia.IDObjetivo != 0)
            continue;
        ordenadas.push_back(materia);
        for (const MateriaCombo& objetivo : vistas)
            if (objetivo.IDObjetivo > 0 && objetivo.IDMateria == materia.IDMateria)
                ordenadas.push_back(objetivo);
    }
    return ordenadas;
}

void LlenarComboMaterias(QComboBox& lista, const std::vector<MateriaCombo>& materias)
{
    // Blocking the signals keeps the clearing, the filling and the final -1 from reaching the
    // list's change handlers.
    const QSignalBlocker bloqueo(&lista);
    lista.clear();
    int k = 1;
    for (const MateriaCombo& m : materias)
        lista.addItem(m.IDObjetivo == 0 ? m.Nombre : QStringLiteral("     ") + m.Nombre, k++);
    lista.setCurrentIndex(-1);
}

void MostrarComboMaterias(QComboBox& lista, const std::vector<MateriaCombo>& materias)
{
    LlenarComboMaterias(lista, materias);
    AjustarAnchoLista(lista);
    // This runs after the fill has returned and its blocker is gone, so unlike the fill, this
    // choice emits the list's change signals.
    if (lista.count() > 0)
        lista.setCurrentIndex(0);
}

const MateriaCombo* MateriaElegida(const QComboBox& lista, const std::vector<MateriaCombo>& materias)
{
    const int indice = lista.currentData().toInt();
    // Data 3 gives materias[2]. Data outside 1..size, or no current item, gives null instead of an
    // index past the vector.
    return lista.currentIndex() >= 0 && indice >= 1 && std::size_t(indice) <= materias.size()
               ? &materias[std::size_t(indice - 1)]
               : nullptr;
}

} // namespace brumel
