#pragma once
// The report wizards the catalogue opens, by catalogue key ("i1", "i2",
// "i3"), and the loop in which the catalogue and its wizards take turns.
//
// A wizard is a window shown modally while the catalogue is hidden. Its
// "< Anterior" and "Salir" simply close it (Salir through DecargarAsistente):
// the catalogue then shows itself again, with the category chosen before.
// A wizard never shows the catalogue itself, so however many times the
// teacher goes to a wizard and back, one window is modal at a time.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace informes {

using FabricaAsistente = std::function<std::unique_ptr<QWidget>()>;

// Makes key open the wizard that fabrica makes; a second registration of a
// key replaces the first, an empty fabrica removes it.
void RegistrarAsistente(const QString& clave, FabricaAsistente fabrica);

// Shows the catalogue, and the wizard of each report the teacher goes on
// to, until the teacher leaves the catalogue. Errors of the catalogue reach
// the caller.
void MostrarCatalogo();

// Closes the wizard that is open, if any.
void CerrarAsistente();

} // namespace informes
