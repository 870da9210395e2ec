#pragma once
// One update of the program folder the user chooses: refuses while the
// grade-entry program runs, asks for its folder, checks that the folder holds
// the program, works out the plan and installs it all or nothing. Says how it
// ended in one message.

#include "Instalador.h"
#include "ListaActualizacion.h"

#include <QString>

#include <functional>

namespace actualizador {

struct OpcionesActualizacion {
    int tiempoRegistroMs = 30000;
    // Whether the program runs, given its folder (empty before one is chosen).
    std::function<bool(const QString& carpetaPrograma)> programaEnEjecucion;
    std::function<bool(int cambios, const QString& cambio)> continuarTras;  // see OpcionesInstalacion
    std::function<void()> antesDeCopiar;                                    // see OpcionesInstalacion
    qint64 bloqueoAjenoCaducaMs = 0;                                        // see OpcionesInstalacion
};

class cActualizacion {
public:
    using Opciones = OpcionesActualizacion;

    // lista is the update list as read; carpetaActualizacion the updater's folder.
    cActualizacion(const ListaActualizacion& lista, const QString& carpetaActualizacion, Opciones opciones = {});

    // True when the update went through and its success message was shown;
    // false when it stopped (program running, no folder chosen, wrong folder,
    // list refused, a failed step), and the program folder is as it was.
    bool ActualizarAplicacion(Progreso* progreso = nullptr);

private:
    bool programaEnEjecucion(const QString& carpeta) const;
    void avisoEnEjecucion() const;

    const ListaActualizacion& m_lista;
    QString m_carpetaActualizacion;
    Opciones m_opciones;
};

} // namespace actualizador
