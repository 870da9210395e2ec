/*
 * Loads and saves the final-evaluation sheet. Iniciar keeps the controls and the grid form and
 * builds the promotion panel on them. Cargar then works inside one read transaction with the sheet
 * flagged as loading: it reads whether the teacher tutors the section and the course, builds the
 * rules and the grid, reads the model, prepares the panel and fills the list. Reglas() reads
 * m_curso and m_esTutor, and both CargarModelo and the panel dereference m_reglas, so these steps
 * must keep their order. The grid handlers forward to m_rejilla, which exists only once Cargar has
 * run.
 */
#include "HojaFinal.h"

#include "AlumnosSeccion.h"
#include "BdPublicacion.h"
#include "GuardadoFinal.h"
#include "PanelPromocion.h"
#include "TransaccionLectura.h"

#include "system/Hourglass.h"

#include <QLabel>

namespace brumel {

HojaFinal::HojaFinal(const EleccionNotas& eleccion, QWidget* parent) : HojaAlumnos(eleccion, parent) {}

void HojaFinal::Iniciar(const Controles& controles, RejillaFinal::Forma forma)
{
    m_controles = controles;
    m_forma = forma;
    IniciarControles(controles);
    m_panel = new PanelPromocion(
        {controles.promocion, controles.observacion, controles.marcoObservacion, controles.rotuloObservacion}, this);
}

bool HojaFinal::Cargar()
{
    plat::sys::Hourglass reloj;
    m_estado.Cargando = true;
    PrepararVentana();
    TransaccionLectura lectura(conNotas());

    m_esTutor = brumel::EsTutor(conNotas(), m_eleccion.IdUsuarioOriginal, m_eleccion.IDSeccion);
    m_curso = LeerCursoFinal(conNotas(), m_eleccion.IDCurso);
    // Must come after the two reads above and before CargarModelo and m_panel->Preparar, which
    // both use *m_reglas.
    m_reglas.emplace(Reglas());
    // Replaces any grid of an earlier load; it gets the course's measures and the form kept by
    // Iniciar.
    m_rejilla = std::make_unique<RejillaFinal>(*m_controles.notas, conNotas(), m_eleccion, m_estado, *this,
                                               m_curso.medidas, m_forma);
    m_rejilla->Configurar();
    if (const QString rotulo = RotuloObservacion(); !rotulo.isEmpty())
        m_controles.rotuloObservacion->setText(rotulo);

    // The model is read once per opening, with the sheet still closed.
    const int danadas = CargarModelo();
    m_panel->Preparar(conNotas(), m_eleccion, *m_reglas, ObservacionParaTodos());
    // With no pupils LlenarList is not called, and the load still ends through TerminarCarga with
    // the damaged-row count.
    if (m_alumnos.cantidad() > 0)
        LlenarLista();
    lectura.Terminar();
    return TerminarCarga(danadas, 6191);
}

int HojaFinal::CargarModelo()
{
    LeerAlumnosSeccion(conNotas(), m_eleccion, m_esTutor, m_alumnos);
    CargaFinal carga(conNotas(), m_eleccion, m_esTutor);
    // The rules decide what is read for each pupil, so they must already be built.
    carga.CargarNotas(m_alumnos, *m_reglas);
    return carga.FilasDanadas();
}

// Only the tutor's save writes the pupils' decisions and observations.
void HojaFinal::GuardarModelo()
{
    // EscribeAlumnos() tells the save whether the pupils' decisions and observations are written.
    GuardarNotasFinales(conNotas(), m_alumnos, m_eleccion.IDEvaluacion, m_reglas->EscribeAlumnos(), ActaMaterias);
}

// m_rejilla is null until Cargar builds it.
void HojaFinal::qfgNotasAlumno_EnterCell() { m_rejilla->EntrarCelda(); }
void HojaFinal::qfgNotasAlumno_AfterEdit() { m_rejilla->DespuesEditar(); }
void HojaFinal::qfgNotasAlumno_LostFocus() { m_rejilla->PerderFoco(); }

// A failed save is rolled back and reported; the sheet stays open with the
// teacher's edits.
void HojaFinal::cmdAceptar_Click()
{
    Aceptar([this] { GuardarModelo(); });
}

} // namespace brumel
