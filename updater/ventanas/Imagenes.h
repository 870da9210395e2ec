#pragma once
// The updater's pictures, drawn rather than shipped: the splash background,
// the logo of the wizard's header and the program icon.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace actualizador {

QPixmap ImagenPresentacion(QSize tamano);
QPixmap Logotipo(int lado);
QIcon IconoPrograma();

} // namespace actualizador
