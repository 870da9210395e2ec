/*
 * The wizard in which a teacher picks teaching type, course, section, evaluation and two pupil
 * choices, then builds the report cards. Each choice goes through Atender to a CascadaBoletin,
 * which holds the lists and flags. Mostrar then copies that state back onto the combos, radio
 * buttons and checkboxes. A build runs from Informe with a nested Progreso, which swaps the choice
 * page for the progress page and sets blnGenerando until Terminar, so Mostrar and reject hold off
 * meanwhile. Closing empties the two report tables of the report connection.
 */
#include "frmQIBoletinFinal.h"
#include "ui_frmQIBoletinFinal.h"

#include "CascadaBoletin.h"
#include "InformeBoletines.h"
#include "ProgresoBoletines.h"

#include "Asistentes.h"
#include "ErroresAsistente.h"
#include "TextosInforme.h"
#include "cConfiguracion.h"
#include "cConstantes.h"
#include "cInformes.h"
#include "denInformes.h"
#include "frmInforme.h"

#include "com/ComError.h"
#include "db/GuardaTransaccion.h"
#include "system/EventThrottle.h"
#include "system/Help.h"
#include "system/Hourglass.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <optional>

namespace informes::boletines {

namespace {
// Help context used both when attaching help to the window and when button 0 shows it.
constexpr int ContextoAyuda = 138;
// The design size in twips, turned into pixels by Pixeles; Cargar uses it as the smallest window
// size.
constexpr int AnchoTwips = 7110;
constexpr int AltoTwips = 5025;
} // namespace

// The build's progress in the window's progress frame, which stands in
// place of the evaluation and pupil-range frames while the cards are built.
class frmQIBoletinFinal::Progreso : public ProgresoBoletines {
public:
    // Holds references to the window and its generated UI, so it must not outlive the window;
    // Informe keeps it on the stack for one build only.
    explicit Progreso(frmQIBoletinFinal& ventana) : v(ventana), ui(*ventana.m_ui), m_eventos(ui.paginaProgreso) {}

    void Empezar() override
    {
        // Set before anything else, because the events let in by Ceder could otherwise refill the
        // lists through Mostrar or close the window through reject mid-build.
        v.blnGenerando = true;
        // The hourglass lasts from here until reset in Terminar.
        m_reloj.emplace();
        ui.pilaFiltro->setCurrentWidget(ui.paginaProgreso);
        ui.lblProgreso_0->clear();
        ui.lblProgreso_1->clear();
        ui.lblProgreso_2->clear();
        ui.lblProgreso_3->clear();
        ui.prgProgreso_0->setValue(0);
        ui.prgProgreso_1->setValue(0);
        // Nothing that changes the choice or the connected publication is
        // usable while the cards are built.
        for (QWidget* w : Controles())
            w->setEnabled(false);
        // The cancel handler disables this button after a click, so each build enables it again.
        ui.cmdCancelProgres->setEnabled(true);
        ui.cmdCancelProgres->setFocus();
    }
    void Alumnos(int total) override
    {
        // An empty build gets maximum 1 and value 1, a full bar; a maximum of 0 would make the bar
        // a busy indicator instead. For total 12 the bar runs 0..12.
        ui.prgProgreso_0->setMaximum(total > 0 ? total : 1);
        ui.prgProgreso_0->setValue(total > 0 ? 0 : 1);
    }
    void Alumno(const QString& nombre, int posicion, int total) override
    {
        ui.lblProgreso_0->setText(nombre);
        ui.lblProgreso_2->setText(QStringLiteral("%1 / %2").arg(posicion).arg(total));
        ui.prgProgreso_0->setValue(posicion);
    }
    void Materias(int total) override
    {
        ui.lblProgreso_3->clear();
        // Same guard as Alumnos, for the subject bar of each card.
        ui.prgProgreso_1->setMaximum(total > 0 ? total : 1);
        ui.prgProgreso_1->setValue(0);
    }
    void Materia(const QString& nombre, int posicion, int total) override
    {
        ui.lblProgreso_1->setText(nombre);
        ui.lblProgreso_3->setText(QStringLiteral("%1 / %2").arg(posicion).arg(total));
        ui.prgProgreso_1->setValue(posicion);
    }
    // Runs pending events through the throttle, which is how the cancel click and repaints reach
    // the window during the build.
    void Ceder() override { m_eventos.processEvents(); }
    // Reads the flag the cancel button sets; Informe clears it before each build.
    bool Cancelado() const override { return v.blnCancelar; }
    // Runs once the build ends, whatever its end; it restores the same controls Empezar disabled.
    void Terminar() override
    {
        ui.prgProgreso_0->setValue(0);
        ui.prgProgreso_1->setValue(0);
        ui.pilaFiltro->setCurrentWidget(ui.paginaRango);
        for (QWidget* w : Controles())
            w->setEnabled(true);
        // Cleared before Mostrar, which returns early while the flag is set.
        v.blnGenerando = false;
        m_reloj.reset();
        v.Mostrar();
    }

private:
    QList<QWidget*> Controles() const
    {
        // One list serves both Empezar and Terminar, so the controls disabled and re-enabled are
        // always the same set.
        return {ui.cboTipoEnsenanza, ui.cboCursos,         ui.cboSecciones,      ui.cmdInformes_0,
                ui.cmdInformes_1,    ui.cmdInformes_2,     ui.cmdInformes_3,     ui.cmdInformes_4,
                ui.chkRecuperacion_0, ui.chkRecuperacion_1, ui.fraAlumnos_2};
    }

    frmQIBoletinFinal& v;
    Ui::frmQIBoletinFinal& ui;
    std::optional<plat::sys::Hourglass> m_reloj;
    // The progress frame is painted when the events are let in, not at
    // every change of its bars.
    plat::sys::EventThrottle m_eventos;
};

frmQIBoletinFinal::frmQIBoletinFinal(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::frmQIBoletinFinal>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("frmQIBoletinFinal"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The help context is attached to the window and shown again by button 0.
    plat::sys::Help::attach(this, ContextoAyuda);
    m_ui->tabAlumnos->tabBar()->setTabData(0, QStringLiteral("112"));
    m_ui->tabAlumnos->tabBar()->setTabData(1, QStringLiteral("101"));
    // A width of 4000 twips keeps the pupil-name label from resizing as names change.
    m_ui->lblProgreso_0->setMinimumWidth(Pixeles(4000));

    // Connects a combo's activation to a CascadaBoletin member taking the chosen index, called
    // through Atender so errors are caught and the lists redrawn.
    const auto lista = [this](QComboBox* combo, auto eleccion) {
        connect(combo, &QComboBox::activated, this, [this, eleccion](int indice) {
            Atender([eleccion, indice](CascadaBoletin& c) { (c.*eleccion)(indice); });
        });
    };
    lista(m_ui->cboTipoEnsenanza, &CascadaBoletin::ElegirTipo);
    lista(m_ui->cboCursos, &CascadaBoletin::ElegirCurso);
    lista(m_ui->cboSecciones, &CascadaBoletin::ElegirSeccion);
    lista(m_ui->cboEvaluaciones, &CascadaBoletin::ElegirEvaluacion);
    // Each of the two pupil choices has its own combo and recovery checkbox, passed to the cascade
    // by index 0 or 1.
    for (int i = 0; i < 2; ++i) {
        QComboBox* combo = i == 0 ? m_ui->cboAlumnos_0 : m_ui->cboAlumnos_1;
        connect(combo, &QComboBox::activated, this,
                [this, i](int indice) { Atender([i, indice](CascadaBoletin& c) { c.ElegirAlumno(i, indice); }); });
        QCheckBox* casilla = i == 0 ? m_ui->chkRecuperacion_0 : m_ui->chkRecuperacion_1;
        connect(casilla, &QCheckBox::clicked, this,
                [this, i](bool marcada) { Atender([i, marcada](CascadaBoletin& c) { c.MarcarRecuperacion(i, marcada); }); });
    }
    connect(m_ui->optEvaluaciones_1, &QRadioButton::clicked, this,
            [this] { Atender([](CascadaBoletin& c) { c.ElegirClase(false); }); });
    connect(m_ui->optEvaluaciones_0, &QRadioButton::clicked, this,
            [this] { Atender([](CascadaBoletin& c) { c.ElegirClase(true); }); });
    // Called directly, not through Atender, so it runs without Atrapar and without a Mostrar
    // refresh; toggled fires on checking and unchecking alike.
    connect(m_ui->optAlumnos_0, &QRadioButton::toggled, this, [this](bool marcada) {
        if (m_cascada)
            m_cascada->ElegirOrden(marcada);
    });
    const QList<QPushButton*> botones{m_ui->cmdInformes_0, m_ui->cmdInformes_1, m_ui->cmdInformes_2,
                                      m_ui->cmdInformes_3, m_ui->cmdInformes_4};
    for (int i = 0; i < botones.size(); ++i)
        connect(botones[i], &QPushButton::clicked, this, [this, i] { cmdInformes_Click(i); });
    // The flag is read by Progreso::Cancelado at the build's next check; disabling the button
    // makes a second click impossible.
    connect(m_ui->cmdCancelProgres, &QPushButton::clicked, this, [this] {
        blnCancelar = true;
        m_ui->cmdCancelProgres->setEnabled(false);
    });

    // Runs after every connection is made, so the window is complete before its lists load.
    Cargar();
}

frmQIBoletinFinal::~frmQIBoletinFinal() = default;

void frmQIBoletinFinal::Cargar()
{
    plat::sys::Hourglass reloj;
    const QString icono = QDir(objConfiguracion().RutaAplicacion()).filePath(QStringLiteral("Brumel32.ico"));
    if (QFileInfo(icono).isFile())
        setWindowIcon(QIcon(icono));
    CargarTextos(this);
    // A load that fails leaves the lists as far as they got; without a
    // session the window has no lists and only closes.
    plat::db::Connection* conBrumel = objConfiguracion().conBrumel();
    // Without a connection m_cascada stays null, so Atender and Mostrar do nothing and only the
    // close button works.
    if (!conBrumel) {
        MostrarErrorAsistente({plat::com::ErrObjectNotSet, plat::com::ComError(plat::com::ErrObjectNotSet).description()});
    } else {
        const denInformes& entorno = denInformes::instancia();
        m_cascada = std::make_unique<CascadaBoletin>(*conBrumel, objConfiguracion().IDUsuarioBrumel(),
                                                     entorno.conPublicacion(), entorno.conInformes());
        // Loading goes through Atender, so a failure calls Restablecer and Mostrar still shows
        // what loaded.
        Atender([](CascadaBoletin& c) { c.Cargar(); });
    }
    m_ui->tabAlumnos->setCurrentIndex(0);
    // The lists of the cascade are as wide as the longest entry they hold now.
    for (QComboBox* combo : {m_ui->cboTipoEnsenanza, m_ui->cboCursos, m_ui->cboSecciones, m_ui->cboEvaluaciones}) {
        // Measured from the loaded entries: a longest entry of 150 px gives a minimum of 150 px
        // plus Pixeles(600), unless the combo's minimum is already wider.
        int ancho = 0;
        for (int i = 0; i < combo->count(); ++i)
            ancho = qMax(ancho, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        combo->setMinimumWidth(qMax(combo->minimumWidth(), ancho + Pixeles(600)));
    }
    // The design size, or more where today's fonts and the lists need it
    // (the window is not shown yet, so its layouts are told of the widths).
    for (QLayout* disposicion : findChildren<QLayout*>())
        disposicion->invalidate();
    layout()->activate();
    // expandedTo keeps the larger of each dimension: a size hint of 480x300 against a design size
    // of 474x335 gives 480x335.
    setFixedSize(sizeHint().expandedTo(QSize(Pixeles(AnchoTwips), Pixeles(AltoTwips))));
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

// The handler runs under Atrapar; on an error the cascade is reset with Restablecer, and the
// controls are refreshed either way.
void frmQIBoletinFinal::Atender(const std::function<void(CascadaBoletin&)>& manejador)
{
    if (!m_cascada)
        return;
    Atrapar([&] { manejador(*m_cascada); }, [this] { m_cascada->Restablecer(); });
    Mostrar();
}

void frmQIBoletinFinal::Mostrar()
{
    // Skipped mid-build so the combos do not change under the running build when Ceder lets events
    // in.
    if (!m_cascada || blnGenerando)
        return;
    const CascadaBoletin& c = *m_cascada;
    MostrarEnCombo(c.tipos, m_ui->cboTipoEnsenanza);
    MostrarEnCombo(c.cursos, m_ui->cboCursos);
    MostrarEnCombo(c.secciones, m_ui->cboSecciones);
    MostrarEnCombo(c.evaluaciones, m_ui->cboEvaluaciones);
    MostrarEnCombo(c.alumnos[0], m_ui->cboAlumnos_0);
    MostrarEnCombo(c.alumnos[1], m_ui->cboAlumnos_1);
    m_ui->optEvaluaciones_1->setChecked(c.normales.marcada);
    m_ui->optEvaluaciones_1->setEnabled(c.normales.activa);
    m_ui->optEvaluaciones_0->setChecked(c.finales.marcada);
    m_ui->optEvaluaciones_0->setEnabled(c.finales.activa);
    m_ui->chkRecuperacion_0->setVisible(c.recuperacionVisible);
    m_ui->chkRecuperacion_1->setVisible(c.recuperacionVisible);
    m_ui->chkRecuperacion_0->setChecked(c.recuperacion[0]);
    m_ui->chkRecuperacion_1->setChecked(c.recuperacion[1]);
    // Only the two build buttons depend on the cascade's state.
    m_ui->cmdInformes_2->setEnabled(c.botonesInforme);
    m_ui->cmdInformes_4->setEnabled(c.botonesInforme);
}

// Button 0 shows help, 1 closes, 3 calls DecargarAsistente, 2 and 4 build the cards; other indexes
// do nothing.
void frmQIBoletinFinal::cmdInformes_Click(int index)
{
    switch (index) {
    case 0:
        plat::sys::Help::show(ContextoAyuda);
        break;
    case 1:
        // The catalogue shows itself again once the wizard has closed.
        close();
        break;
    case 3:
        cInformes().DecargarAsistente();
        break;
    case 2:
    case 4:
        Informe(index);
        break;
    default:
        break;
    }
}

// The build runs inside Atender, so a failure resets the cascade and the window refreshes
// afterwards; the button index travels in the request so buttons 2 and 4 reach
// EjecutarInformeBoletines with their own number.
void frmQIBoletinFinal::Informe(int boton)
{
    Atender([this, boton](CascadaBoletin& c) {
        blnCancelar = false;
        // m_contadorFilas is a member, so its count persists across builds.
        PeticionInforme peticion{c.Eleccion(), c.materiasAsociadas, boton};
        Progreso progreso(*this);
        if (EjecutarInformeBoletines(peticion, m_contadorFilas, progreso) == FinInforme::Mostrado)
            m_ui->cmdCancelProgres->setEnabled(false);
    });
}

// Both deletes run under one GuardaTransaccion that is confirmed only after the second; a closed
// report connection skips the emptying.
void frmQIBoletinFinal::VaciarTablasInforme()
{
    plat::db::Connection& conInformes = denInformes::instancia().conInformes();
    if (!conInformes.isOpen())
        return;
    plat::db::GuardaTransaccion guarda(conInformes);
    conInformes.execute(QStringLiteral("DELETE FROM [Datos Para Boletines]"));
    conInformes.execute(QStringLiteral("DELETE FROM [Evaluacion Boletines]"));
    guarda.Confirmar();
}

// QDialog's close button and Escape both end here.
void frmQIBoletinFinal::reject()
{
    // Closing is refused while the cards are being built.
    if (blnGenerando)
        return;
    // A failure while emptying is caught and the dialog still closes.
    Atrapar([this] { VaciarTablasInforme(); });
    QDialog::reject();
}

// Registers a factory that makes a new wizard each time the named report is asked for.
void RegistrarInformeAlumnos()
{
    RegistrarAsistente(QString::fromLatin1(cConstantes::InformeEvaluacionAlumnos),
                       [] { return std::make_unique<frmQIBoletinFinal>(); });
}

} // namespace informes::boletines
