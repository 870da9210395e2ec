#pragma once
// Small system helpers of the updater: file names, the system folders of a
// program folder, the running-program test and the removal of a window's
// close command.

#include <QString>

class QWidget;

namespace actualizador {

// The text after the last separator ('/' or '\') of a path; the whole path
// when it has none; empty when the path ends in a separator.
QString NombreFichero(const QString& ruta);
// The text without its last character.
QString QuitarUltimoCaracter(const QString& texto);

// The temporary folder, with its trailing separator.
QString CarpetaTemporal();
// The Windows folder and the system folder of a program folder, as its
// brumel.ini names them, each with a trailing separator.
QString CarpetaWindows(const QString& carpetaPrograma);
QString CarpetaSistema(const QString& carpetaPrograma);

// True when a program with the executable name nombre runs (see
// plat::sys::isProgramRunning), or, given its program folder, when a copy of
// it holds that folder's lock.
bool ProgramaEnEjecucion(const QString& nombre, const QString& carpetaPrograma = {},
                         const QString& raizProcesos = QStringLiteral("/proc"));

// The window can no longer be closed from its title bar or the keyboard; its
// own code decides when it closes.
void QuitarCerrar(QWidget* ventana);

} // namespace actualizador
