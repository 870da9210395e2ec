/*
 * Loads the program's string table once, from a resource compiled into the program, in the
 * system's language, and gives texts by their ids from it.
 */
#include "Textos.h"

#include "system/StringTable.h"

static void initTextResources() { Q_INIT_RESOURCE(brumel_textos); }

namespace brumel {

const plat::sys::StringTable& TablaTextos()
{
    static const plat::sys::StringTable table = [] {
        initTextResources();
        return plat::sys::StringTable::load(QStringLiteral(":/strings/brumel.tsv"),
                                            plat::sys::StringTable::systemLanguage());
    }();
    return table;
}

QString Texto(int id) { return TablaTextos().textOr(id); }

} // namespace brumel
