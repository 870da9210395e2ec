#pragma once
// What a summary builder works with: the publication it reads, the report
// database it writes, the wizard's choices, and where it names the
// sections the report cannot show whole.

#include "EleccionResumen.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace plat::db {
class Connection;
}

namespace informes {

struct ContextoResumen {
    plat::db::Connection& conPublicacion;
    plat::db::Connection& conInformes;
    const EleccionResumen& eleccion;
    // Sections cut by the limits of the page (45 pupils, 30 subjects), each
    // named once; may be null.
    QStringList* seccionesCortadas = nullptr;

    void Cortada(const QString& seccion) const
    {
        if (seccionesCortadas && !seccionesCortadas->contains(seccion))
            seccionesCortadas->append(seccion);
    }
};

// A staging row: the values go in by position, bound, never as text of the
// statement.
void InsertarFila(plat::db::Connection& con, const QString& tabla, const QVariantList& valores);

// Builder results.
inline constexpr int HayDatos = 1;
inline constexpr int SinDatos = 0;
inline constexpr int FalloConstructor = -1;

// Runs a builder so that whatever it wrote stays only when it returns 1: a
// build that finds nothing or fails leaves the report database as it found
// it, and names no cut section. An error is shown with the error box once
// that is done, and gives -1.
int ConstruirAislado(const ContextoResumen& contexto, const std::function<int(const ContextoResumen&)>& construir);

} // namespace informes
