/*
 * The wizard window of the report by subject. Four combos (type, course, section, evaluation) and
 * the recovery box drive a CascadaMaterias. Each step on it runs through Atender, which disables
 * the controls, catches errors and then redraws every list from the cascade. Five buttons give
 * help, back, preview, print and exit. Preview and print are enabled only when the cascade says a
 * report is possible. Informe completes the cascade's choice and hands it to
 * EjecutarInformeMaterias inside Generar.
 */
#include "frmQIAlumnoMateria.h"
#include "ui_frmQIAlumnoMateria.h"

#include "CascadaMaterias.h"
#include "InformeMaterias.h"

#include "Asistentes.h"
#include "ErroresAsistente.h"
#include "VentanaInforme.h"
#include "cConfiguracion.h"
#include "cConstantes.h"
#include "denInformes.h"

#include "com/ComError.h"
#include "system/EventThrottle.h"
#include "system/Help.h"


namespace informes::materias {

namespace {

// Window size in twips, passed to PrepararVentanaInforme.
constexpr int AnchoTwips = 9975;
constexpr int AltoTwips = 3300;
// The wizard's help is the report library's help contents.
constexpr int ContextoAyuda = 0;

} // namespace

frmQIAlumnoMateria::frmQIAlumnoMateria(QWidget* parent)
    : AsistenteInforme(parent), m_ui(std::make_unique<Ui::frmQIAlumnoMateria>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    plat::sys::Help::attach(this, ContextoAyuda);
    m_ui->tabResumen->tabBar()->setTabData(0, QStringLiteral("112"));
    m_ui->tabResumen->tabBar()->setTabData(1, QStringLiteral("101"));
    // Each combo's position is captured so that one handler serves all four.
    for (int i = 0; i <= 3; ++i)
        connect(cbo(i), &QComboBox::activated, this, [this, i] { cboResumen_Click(i); });
    // Mostrar sets this box under a QSignalBlocker, so only the teacher's toggles reach the
    // cascade.
    connect(m_ui->chkRecuperacion, &QCheckBox::toggled, this, [this](bool marcada) {
        if (m_cascada)
            m_cascada->MarcarRecuperacion(marcada);
    });
    const QList<QPushButton*> botones{m_ui->cmdResumen_0, m_ui->cmdResumen_1, m_ui->cmdResumen_2,
                                      m_ui->cmdResumen_3, m_ui->cmdResumen_4};
    for (int i = 0; i < botones.size(); ++i)
        connect(botones[i], &QPushButton::clicked, this, [this, i] { cmdResumen_Click(i); });
    Cargar();
}

frmQIAlumnoMateria::~frmQIAlumnoMateria() = default;

// Any index above 2 gives the evaluation combo.
QComboBox* frmQIAlumnoMateria::cbo(int i) const
{
    switch (i) {
    case 0: return m_ui->cboResumen_0;
    case 1: return m_ui->cboResumen_1;
    case 2: return m_ui->cboResumen_2;
    default: return m_ui->cboResumen_3;
    }
}

void frmQIAlumnoMateria::Cargar()
{
    // A load that fails leaves the lists as far as they got; without a
    // session the window has no lists and only closes.
    Atrapar([this] { PrepararVentanaInforme(this, AnchoTwips, AltoTwips); });
    // Without this connection no cascade is made, so Atender, Mostrar and Informe all return at
    // once.
    plat::db::Connection* conBrumel = objConfiguracion().conBrumel();
    if (!conBrumel) {
        MostrarErrorAsistente(
            {plat::com::ErrObjectNotSet, plat::com::ComError(plat::com::ErrObjectNotSet).description()});
    } else {
        const denInformes& entorno = denInformes::instancia();
        m_cascada = std::make_unique<CascadaMaterias>(*conBrumel, objConfiguracion().IDUsuarioBrumel(),
                                                      entorno.conPublicacion(), entorno.conInformes());
        Atender([](CascadaMaterias& c) { c.Cargar(); });
    }
    m_ui->tabResumen->setCurrentIndex(0);
}

void frmQIAlumnoMateria::Atender(const std::function<void(CascadaMaterias&)>& paso)
{
    if (!m_cascada)
        return;
    HabilitarControles(false);
    // Errors are caught here, so Mostrar below also runs after a failed step and redraws whatever
    // the cascade holds.
    Atrapar([&] { paso(*m_cascada); }, [this] { HabilitarControles(true); });
    Mostrar();
}

void frmQIAlumnoMateria::Mostrar()
{
    if (!m_cascada)
        return;
    const CascadaMaterias& c = *m_cascada;
    MostrarEnCombo(c.tipos, m_ui->cboResumen_0);
    MostrarEnCombo(c.cursos, m_ui->cboResumen_1);
    MostrarEnCombo(c.secciones, m_ui->cboResumen_2);
    MostrarEnCombo(c.evaluaciones, m_ui->cboResumen_3);
    {
        // Blocked so that showing the cascade's value does not feed it back through the toggled
        // handler.
        const QSignalBlocker bloqueo(m_ui->chkRecuperacion);
        m_ui->chkRecuperacion->setChecked(c.recuperacion);
    }
    m_ui->chkRecuperacion->setVisible(c.recuperacionVisible);
    // While a report is being generated the controls stay disabled.
    HabilitarControles(!Generando());
}

void frmQIAlumnoMateria::HabilitarControles(bool habilitar)
{
    // Preview and print also need the cascade to allow a report; help, back, exit and both frames
    // need only habilitar.
    const bool informe = habilitar && m_cascada && m_cascada->InformePosible();
    m_ui->cmdResumen_0->setEnabled(habilitar);
    m_ui->cmdResumen_1->setEnabled(habilitar);
    m_ui->cmdResumen_2->setEnabled(informe);
    m_ui->cmdResumen_3->setEnabled(informe);
    m_ui->cmdResumen_4->setEnabled(habilitar);
    m_ui->fraResumen_0->setEnabled(habilitar);
    m_ui->fraResumen_1->setEnabled(habilitar);
}

void frmQIAlumnoMateria::cboResumen_Click(int index)
{
    // The selected position is read before the step; every list is redrawn by Mostrar afterwards.
    const int indice = cbo(index)->currentIndex();
    switch (index) {
    case 0: Atender([indice](CascadaMaterias& c) { c.ElegirTipo(indice); }); break;
    case 1: Atender([indice](CascadaMaterias& c) { c.ElegirCurso(indice); }); break;
    case 2: Atender([indice](CascadaMaterias& c) { c.ElegirSeccion(indice); }); break;
    default: Atender([indice](CascadaMaterias& c) { c.ElegirEvaluacion(indice); }); break;
    }
}

// Buttons 2 and 3 pass their index on as boton, which EjecutarInformeMaterias takes as preview or
// print.
void frmQIAlumnoMateria::cmdResumen_Click(int index)
{
    switch (index) {
    case 0: Ayuda(ContextoAyuda); break;
    case 1: Anterior(); break;
    case 2:
    case 3: Informe(index); break;
    case 4: Salir(); break;
    default: break;
    }
}

void frmQIAlumnoMateria::Informe(int boton)
{
    if (!m_cascada)
        return;
    Generar([this, boton] {
        EleccionMaterias eleccion = m_cascada->Eleccion();
        // The order option and the staff id come from the window and the configuration, not from
        // the cascade.
        eleccion.alfabetico = m_ui->optResumen_1->isChecked();
        eleccion.idPersonal = objConfiguracion().IDPersonal();
        // The outcome is not needed here: EjecutarInformeMaterias shows its own messages. The
        // lambda owns an EventThrottle and processes events through it, so the window can repaint
        // during the build.
        EjecutarInformeMaterias(eleccion, boton,
                                [eventos = plat::sys::EventThrottle()]() mutable { eventos.processEvents(); });
    });
}

void RegistrarInformeMaterias()
{
    // Registers a factory that creates a new window under the report's constant.
    RegistrarAsistente(QString::fromLatin1(cConstantes::InformeEvaluacionMaterias),
                       [] { return std::make_unique<frmQIAlumnoMateria>(); });
}

} // namespace informes::materias
