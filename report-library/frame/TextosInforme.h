#pragma once
// The report library's own string table and caption loader.

#include <QString>

class QWidget;

namespace plat::sys {
class StringTable;
}

namespace informes {

const plat::sys::StringTable& TablaTextos();
// The text of an id of the library's table; empty when it has none.
QString TextoRecurso(int id);
// Gives a window and its controls their captions from the table (ids in "Tag").
void CargarTextos(QWidget* ventana);

} // namespace informes
