#include "HojaFinal.h"

#include "AlumnosSeccion.h"
#include "BdPublicacion.h"
#include "GuardadoFinal.h"
#include "NavegacionHoja.h"
#include "ObservacionesTutor.h"
#include "PanelPromocion.h"
#include "TransaccionLectura.h"
#include "denBrumel.h"

#include "grid/GradeGrid.h"
#include "system/Hourglass.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

namespace brumel {

HojaFinal::HojaFinal(const EleccionNotas& eleccion, QWidget* parent) : HojaAlumnos(eleccion, parent) {}

// The controls go after the sheet: what they signal while they go (a focus
// given up, an entry lost) must not reach it.
HojaFinal::~HojaFinal()
{
    for (QObject* hijo : findChildren<QObject*>())
        hijo->disconnect(this);
}

plat::db::Connection& HojaFinal::conNotas() { return denBrumel::instancia().conNotas(); }

void HojaFinal::Iniciar(const Controles& controles, RejillaFinal::Forma forma)
{
    m_controles = controles;
    m_rejillaNotas = controles.notas;
    m_forma = forma;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    new NavegacionHoja(*this, *controles.lista, *controles.anterior, *controles.siguiente);
    m_panel = new PanelPromocion({controles.promocion, controles.observacion, controles.marcoObservacion}, this);

    using plat::grid::GradeGrid;
    connect(controles.notas, &GradeGrid::enterCell, this, &HojaFinal::qfgNotasAlumno_EnterCell);
    connect(controles.notas, &GradeGrid::afterEdit, this, &HojaFinal::qfgNotasAlumno_AfterEdit);
    connect(controles.notas, &GradeGrid::lostFocus, this, &HojaFinal::qfgNotasAlumno_LostFocus);
    connect(controles.aceptar, &QAbstractButton::clicked, this, &HojaFinal::cmdAceptar_Click);
    connect(controles.cancelar, &QAbstractButton::clicked, this, &HojaFinal::cmdCancelar_Click);
}

bool HojaFinal::Cargar()
{
    plat::sys::Hourglass reloj;
    m_estado.Cargando = true;
    PrepararVentana();
    TransaccionLectura lectura(conNotas());

    m_esTutor = brumel::EsTutor(conNotas(), m_eleccion.IdUsuarioOriginal, m_eleccion.IDSeccion);
    m_curso = LeerCursoFinal(conNotas(), m_eleccion.IDCurso);
    m_reglas.emplace(Reglas());
    m_rejilla = std::make_unique<RejillaFinal>(*m_controles.notas, conNotas(), m_eleccion, m_estado, *this,
                                               m_curso.medidas, m_forma);
    m_rejilla->Configurar();
    if (const QString rotulo = RotuloObservacion(); !rotulo.isEmpty())
        m_controles.rotuloObservacion->setText(rotulo);

    // The model is read once per opening, with the sheet still closed.
    const int danadas = CargarModelo();
    m_panel->Preparar(conNotas(), m_eleccion, *m_reglas, ObservacionParaTodos());
    if (m_alumnos.cantidad() > 0)
        LlenarLista();
    lectura.Terminar();
    if (danadas > 0)
        AvisarPublicacionDanada();

    if (m_eleccion.IDPersonalUsuario == 0 || m_alumnos.cantidad() == 0 || m_controles.lista->count() == 0) {
        AvisarSinAlumnos(6191);
        return false;
    }
    m_estado.Cargando = false;
    m_cargado = true;
    return true;
}

int HojaFinal::CargarModelo()
{
    LeerAlumnosSeccion(conNotas(), m_eleccion, m_esTutor, m_alumnos);
    CargaFinal carga(conNotas(), m_eleccion, m_esTutor);
    carga.CargarNotas(m_alumnos, *m_reglas);
    return carga.FilasDanadas();
}

// Only the tutor's save writes the pupils' decisions and observations.
void HojaFinal::GuardarModelo()
{
    GuardarNotasFinales(conNotas(), m_alumnos, m_eleccion.IDEvaluacion, m_reglas->EscribeAlumnos(), ActaMaterias);
}

QString HojaFinal::RotuloObservacion() { return NombreObservacionTutor(conNotas()).value_or(QString()); }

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
