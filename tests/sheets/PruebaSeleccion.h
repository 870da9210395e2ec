#pragma once
// Base fixture of the grade-entry window tests: a program folder with a
// publication (two teaching types) open on conNotas, as the publications
// window leaves it, the choice of 2º ESO a selection window hands a sheet,
// quick statements on the publication, and a script that drives every
// window shown modally.

#include "ProgramaPrueba.h"

#include "BdPublicacion.h"
#include "EleccionNotas.h"
#include "denBrumel.h"
#include "frmSeleccion.h"

#include "db/Database.h"
#include "fixtures/Ids.h"
#include "fixtures/Publication.h"
#include "system/Modal.h"

#include <QDir>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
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

    // 2º ESO of the ESO teaching type, in the section and evaluation given
    // (under the name the window shows), for the teacher with that central
    // user code, as a selection window hands it to a grade sheet.
    static brumel::EleccionNotas eleccionSegundoEso(int usuario, int seccion, int evaluacion,
                                                    const QString& nombreEvaluacion)
    {
        brumel::EleccionNotas e;
        e.IDTipoEnsenanza = ids::eso;
        e.IDCurso = ids::curso2Eso;
        e.IDSeccion = seccion;
        e.IDEvaluacion = evaluacion;
        e.TipoEnsenanza = "Educación Secundaria Obligatoria";
        e.Curso = "2º ESO";
        e.Seccion = seccion == ids::seccion2EsoA ? "2º ESO A" : "2º ESO B";
        e.Evaluacion = nombreEvaluacion;
        e.IdUsuarioOriginal = usuario;
        e.IDPersonalUsuario = brumel::IDPersonalDeUsuario(conNotas(), usuario);
        return e;
    }

    static void sql(const QString& sentencia, const QVariantList& valores = {})
    {
        conNotas().execute(sentencia, valores);
    }
    // One column of the first row a query gives; a null value when none.
    static QVariant leer(const QString& consulta, const QVariantList& valores = {})
    {
        plat::db::Recordset rs = conNotas().execute(consulta, valores);
        return rs.recordCount() > 0 ? rs.value(0) : QVariant();
    }
    // Every row of every table of the publication, in the order stored,
    // each value as SQL writes it (2.5, '2.5' and X'32' differ).
    static QStringList volcado()
    {
        QStringList filas;
        for (const QString& tabla : conNotas().tableNames())
            for (plat::db::Recordset rs = conNotas().execute("SELECT * FROM [" + tabla + "] ORDER BY rowid");
                 !rs.eof(); rs.moveNext()) {
                QStringList campos{tabla};
                for (int i = 0; i < rs.fieldCount(); ++i)
                    campos << plat::db::describeValue(rs.value(i));
                filas << campos.join(',');
            }
        return filas;
    }
};

// A selection window of type Ventana opened for a row of the publications
// list, as the chooser opens it, with the chooser it goes back to.
template <class Ventana>
class SeleccionAbierta {
protected:
    Ventana& abrirVentana(brumel::TipoFilaPublicacion tipo, int usuario, int curso, int seccion, int evaluacion)
    {
        ventana.reset(); // before its parent, the chooser
        seleccion = std::make_unique<brumel::frmSeleccion>(tipo);
        seleccion->setIdUsuarioOriginal(usuario);
        ventana = std::make_unique<Ventana>(*seleccion, seleccion.get());
        ventana->setIDCurso(curso);
        ventana->setIDSeccion(seccion);
        ventana->setIDEvaluacion(evaluacion);
        ventana->Cargar();
        return *ventana;
    }
    // Closes the window before its parent, the chooser.
    void cerrarVentana()
    {
        ventana.reset();
        seleccion.reset();
    }

    std::unique_ptr<brumel::frmSeleccion> seleccion;
    std::unique_ptr<Ventana> ventana;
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
