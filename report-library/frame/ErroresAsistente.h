#pragma once
// Errors in the handlers of the report wizards. The library runs inside
// Brumel: an error that left a wizard's handler would reach Brumel's event
// loop, so every handler runs through Atrapar, which puts the window back as
// the handler found it and shows the error box; the wizard and Brumel go on.

#include <QString>

#include <functional>

namespace informes {

struct InfoError {
    int numero = 0;
    QString descripcion;
};

// Number and description of the exception being handled; call inside a catch.
InfoError ErrorActual();

// The wizards' error box: "<idError> <number><idSeparador><description>",
// with the critical icon and the library's title (string 100). The report
// cards and the report by subject use "Error" and ": " (strings 500, 116),
// the evaluation summary "Error" and ":" with a blank before it (503, 419).
void MostrarErrorAsistente(const InfoError& error, int idError = 500, int idSeparador = 116);

// Runs a handler. An error it raises goes no further: restaurar (when
// given) undoes what the handler left half done (guards, progress frame,
// buttons, the pointer), then the error box shows. True when no error came.
bool Atrapar(const std::function<void()>& manejador, const std::function<void()>& restaurar = {});

} // namespace informes
