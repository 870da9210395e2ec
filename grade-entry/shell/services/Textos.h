#pragma once
#include <QString>

namespace plat::sys {
class StringTable;
}

namespace brumel {

// The program's string table, loaded once, in the system's language.
const plat::sys::StringTable& TablaTextos();
// The text of an id; empty when the table lacks it.
QString Texto(int id);

} // namespace brumel
