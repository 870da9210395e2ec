/*
 * Gives a report window, as it loads, its icon, its captions, a fixed size and a centred position.
 */
#include "VentanaInforme.h"
#include "TextosInforme.h"
#include "cConfiguracion.h"
#include "frmInforme.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace informes {

void PrepararVentanaInforme(QWidget* ventana, int anchoTwips, int altoTwips)
{
    const QString icono = QDir(objConfiguracion().RutaAplicacion()).filePath(QStringLiteral("Brumel32.ico"));
    if (QFileInfo(icono).isFile())
        ventana->setWindowIcon(QIcon(icono));
    CargarTextos(ventana);
    // Each side takes the larger of the two values. Example: a hint of 400×300 against a design
    // size of 350×320 pixels gives 400×320.
    ventana->setFixedSize(ventana->sizeHint().expandedTo(QSize(Pixeles(anchoTwips), Pixeles(altoTwips))));
    // Without a primary screen, the window keeps its position.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        ventana->move(pantalla->availableGeometry().center() - ventana->rect().center());
}

} // namespace informes
