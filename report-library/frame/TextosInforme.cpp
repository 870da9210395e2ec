/*
 * Serves the library's texts and window captions from one string table, read once from a Qt
 * resource.
 */
#include "TextosInforme.h"

#include "system/CaptionLoader.h"
#include "system/StringTable.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this helper.
static void iniciarRecursos() { Q_INIT_RESOURCE(informes_recursos); }

namespace informes {

const plat::sys::StringTable& TablaTextos()
{
    static const plat::sys::StringTable tabla = [] {
        iniciarRecursos();
        return plat::sys::StringTable::load(QStringLiteral(":/strings/qinformebrumel.tsv"));
    }();
    return tabla;
}

QString TextoRecurso(int id) { return TablaTextos().textOr(id); }

void CargarTextos(QWidget* ventana) { plat::sys::loadCaptions(ventana, TablaTextos()); }

} // namespace informes
