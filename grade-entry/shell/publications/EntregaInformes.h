#pragma once
#include <QString>

namespace brumel {

// The report library's file in the system folder, and its entry class.
QString RutaLibreriaInformes();
inline constexpr const char* kClaseInformes = "QInformeBrumel.cAsignarDatos";

// Hands the session to the report library and runs its catalogue, which
// returns when the teacher closes it. Shows its own messages.
void ImprimirInformes(int idPersonal, int idUsuarioOriginal, int idUsuario);

} // namespace brumel
