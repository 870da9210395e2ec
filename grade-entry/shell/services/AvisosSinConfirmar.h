#pragma once
// What the disk did not confirm of the commits an operation made: commits
// whose data is in their file, but whose last step failed (the sync of the
// folder after the journal's removal). The operation counts as done. It
// takes the notice from each connection it wrote through, as it goes, and
// tells the teacher once, as it ends: one box, naming each file once.

#include <QStringList>

#include <initializer_list>

namespace plat::db {
class Connection;
}
namespace plat::sys {
struct FileError;
}

namespace brumel {

class AvisosSinConfirmar {
public:
    // Takes what the connection keeps, if anything.
    void Tomar(plat::db::Connection& conexion);
    void Agregar(const plat::sys::FileError& aviso);
    // The box, a warning, when there is anything to tell; then nothing is left.
    void Mostrar();

private:
    QStringList m_textos;
};

// Tells at once what the connections keep.
void AvisarSinConfirmar(std::initializer_list<plat::db::Connection*> conexiones);

} // namespace brumel
