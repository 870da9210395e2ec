#pragma once
// Base fixture of the grade-entry window tests: a program folder with a
// publication (two teaching types) open on conNotas, as the publications
// window leaves it, and a script that drives every window shown modally.

#include "ProgramaPrueba.h"

#include "BdPublicacion.h"
#include "denBrumel.h"

#include "db/Database.h"
#include "fixtures/Ids.h"
#include "fixtures/Publication.h"
#include "system/Modal.h"

#include <QDir>
#include <QWidget>
#include <functional>
#include <vector>

namespace ids = fixtures::ids;

class PruebaSeleccion : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        QDir(carpeta.path()).mkpath("BdImport");
        fixtures::PublicationOptions opciones;
        opciones.bachillerato = true;
        fixtures::createPublication(publicacion(), opciones);
        brumel::AbrirPublicacion(conNotas(), publicacion());
    }

    QString publicacion() const { return ruta("BdImport/PUB1.mdb"); }
    static plat::db::Connection& conNotas() { return brumel::denBrumel::instancia().conNotas(); }
};

// Drives the windows shown modally: each window shown takes the next step,
// which acts on it (and is expected to close it) and returns its result.
class GuionModal {
public:
    using Paso = std::function<int(QWidget*)>;
    explicit GuionModal(std::vector<Paso> pasos)
        : m_pasos(std::move(pasos)), m_guardia([this](QWidget* w) { return siguiente(w); })
    {
    }
    ~GuionModal() { EXPECT_EQ(m_usados, m_pasos.size()) << "windows expected but never shown"; }

private:
    int siguiente(QWidget* ventana)
    {
        if (m_usados >= m_pasos.size()) {
            ADD_FAILURE() << "unexpected window " << ventana->objectName().toStdString();
            ventana->close();
            return 0;
        }
        return m_pasos[m_usados++](ventana);
    }

    std::vector<Paso> m_pasos;
    std::size_t m_usados = 0;
    plat::sys::ModalHandlerGuard m_guardia;
};

// The window a step expects, or a failure.
template <class T>
T* como(QWidget* ventana)
{
    T* t = qobject_cast<T*>(ventana);
    EXPECT_NE(t, nullptr) << "shown: " << ventana->metaObject()->className();
    return t;
}
