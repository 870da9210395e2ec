#pragma once
// What every window of the report library does as it loads.

class QWidget;

namespace informes {

// The window's icon (Brumel32.ico of the program folder, when there), its
// captions from the string table, and a fixed size: the design size in
// twips, or more where today's fonts need it; centred on the screen.
void PrepararVentanaInforme(QWidget* ventana, int anchoTwips, int altoTwips);

} // namespace informes
