/*
 * Loads and saves the ordinary grade sheet. Iniciar keeps the controls and the pupil panel, tags
 * the two tabs and builds the grade grid of the given form. Cargar, inside one read transaction,
 * reads whether the teacher tutors the section, drops the tutor page unless MuestraPaginaTutor
 * allows it, configures the grid and the panel, then reads the model through the CargarModelo hook
 * and fills the list. CargarNotasOrdinarias and GuardarNotasOrdinarias serve the derived sheets'
 * hooks: the load keeps the stored states in m_estados, and the save passes them to GuardadoNotas.
 */
#include "HojaOrdinaria.h"

#include "AlumnosSeccion.h"
#include "BdPublicacion.h"
#include "GuardadoNotas.h"
#include "PanelAlumno.h"
#include "TransaccionLectura.h"

#include "system/Hourglass.h"

#include <QTabBar>
#include <QTabWidget>

namespace brumel {

HojaOrdinaria::HojaOrdinaria(const EleccionNotas& eleccion, QWidget* parent) : HojaAlumnos(eleccion, parent) {}

void HojaOrdinaria::Iniciar(const Controles& controles, RejillaNotasAlumno::Forma forma)
{
    m_controles = controles;
    m_panel = controles.panel;
    IniciarControles(controles);
    // The tabs carry the ids of their captions.
    controles.pestanas->tabBar()->setTabData(0, QStringLiteral("7100"));
    controles.pestanas->tabBar()->setTabData(1, QStringLiteral("7200"));
    m_rejillaAlumno =
        std::make_unique<RejillaNotasAlumno>(*controles.notas, conNotas(), m_eleccion, m_estado, *this, forma);
}

bool HojaOrdinaria::Cargar()
{
    plat::sys::Hourglass reloj;
    PrepararVentana();

    TransaccionLectura lectura(conNotas());
    m_esTutor = brumel::EsTutor(conNotas(), m_eleccion.IdUsuarioOriginal, m_eleccion.IDSeccion);
    // Index 1 is the "Tutor" page, tagged second in Iniciar; removing it leaves only the grade
    // page.
    if (!MuestraPaginaTutor())
        m_controles.pestanas->removeTab(1);
    m_rejillaAlumno->Configurar();
    m_panel->Preparar(conNotas(), m_eleccion, m_estado, m_esTutor, RotuloObservacion());

    // The model is read once per opening, with the sheet still closed.
    m_estado.Cargando = true;
    const int danadas = CargarModelo();
    // Sized from every loaded pupil's values before the list shows its first pupil.
    m_panel->AjustarAnchoNombres(m_alumnos);
    if (m_alumnos.cantidad() > 0)
        LlenarLista();
    // Recovery entry hides the observation and absences boxes only after the load.
    if (m_eleccion.ModoRecuperacion)
        m_panel->OcultarCajas();
    lectura.Terminar();
    return TerminarCarga(danadas, 7901);
}

int HojaOrdinaria::CargarNotasOrdinarias(CargaNotas::Opciones opciones)
{
    LeerAlumnosSeccion(conNotas(), m_eleccion, m_esTutor, m_alumnos);
    CargaNotas carga(conNotas(), m_eleccion, m_esTutor, opciones);
    carga.CargarNotas(m_alumnos);
    // Kept for the save; PublicacionReabierta clears their marca.
    m_estados = carga.Estados();
    return carga.FilasDanadas();
}

void HojaOrdinaria::GuardarNotasOrdinarias(bool escribirValores)
{
    // Passes m_estados by pointer so the save compares against the states the load read.
    GuardadoNotas(conNotas(), m_eleccion, &m_estados, escribirValores).Guardar(m_alumnos);
}

void HojaOrdinaria::qfgNotasAlumno_EnterCell() { m_rejillaAlumno->EntrarCelda(); }
void HojaOrdinaria::qfgNotasAlumno_AfterEdit() { m_rejillaAlumno->DespuesEditar(); }
void HojaOrdinaria::qfgNotasAlumno_LostFocus() { m_rejillaAlumno->PerderFoco(); }

// Every loaded pupil is written in one transaction. A failure is rolled
// back and reported, and the sheet stays with the teacher's edits.
void HojaOrdinaria::cmdAceptar_Click()
{
    // Figures typed in the boxes and not yet stored by a focus change reach the shown pupil before
    // the save writes him.
    m_panel->GuardarCajas();
    Aceptar([this] { GuardarModelo(); });
}

} // namespace brumel
