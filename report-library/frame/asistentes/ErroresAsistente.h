#pragma once
// Errors in the handlers of the report wizards. The library runs inside
// Brumel: an error that left a wizard's handler would reach Brumel's event
// loop, so every handler runs through Atrapar, which puts the window back as
// the handler found it and shows the error box; the wizard and Brumel go on.

#include "system/Messages.h"

#include <QString>

#include <functional>

namespace informes {

using plat::sys::SinNumero;

struct InfoError {
    int numero = 0;
    QString descripcion;
};

// Number and description of the exception being handled; call inside a catch.
InfoError ErrorActual();

// The string ids the error box is made of: "<error> <number><separador><description>",
// or "<error><separador><description>" without a number.
struct TextosError {
    int error = 500;
    int separador = 116;
};
// The report cards and the report by subject use "Error" and ": " (strings
// 500, 116), the evaluation summary "Error" and ":" (503, 419).
inline constexpr TextosError ErrorAsistentes{500, 116};
inline constexpr TextosError ErrorResumen{503, 419};

// The wizards' error box: a beep, then the text with the critical icon and
// the library's title (string 100).
void MostrarErrorAsistente(const InfoError& error, TextosError textos = ErrorAsistentes);

// Runs a handler. An error it raises goes no further: restaurar (when
// given) undoes what the handler left half done (guards, progress frame,
// buttons, the pointer), then the error box shows. True when no error came.
bool Atrapar(const std::function<void()>& manejador, const std::function<void()>& restaurar = {},
             TextosError textos = ErrorAsistentes);

} // namespace informes
