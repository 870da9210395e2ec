#include "frmNotaManual.h"
#include "ui_frmNotaManual.h"

#include "AlumnosSeccion.h"
#include "BdPublicacion.h"
#include "CargaNotas.h"
#include "GuardadoNotas.h"
#include "NavegacionHoja.h"
#include "NotasPermitidas.h"
#include "ObservacionesTutor.h"
#include "RejillaNotasAlumno.h"
#include "RejillaValores.h"
#include "TransaccionLectura.h"
#include "denBrumel.h"

#include "db/Database.h"
#include "system/CaptionLoader.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QKeyEvent>
#include <QScreen>
#include <QSet>
#include <QTabBar>

namespace brumel {

namespace {

plat::db::Connection& conNotas() { return denBrumel::instancia().conNotas(); }

// Room a name needs beyond its text: the cell's margins.
const QString Margen = QStringLiteral("    ");

} // namespace

frmNotaManual::frmNotaManual(const EleccionNotas& eleccion, QWidget* parent)
    : HojaAlumnos(eleccion, parent), m_ui(std::make_unique<Ui::frmNotaManual>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // The tabs carry the ids of their captions.
    m_ui->tabNotaManual->tabBar()->setTabData(0, QStringLiteral("7100"));
    m_ui->tabNotaManual->tabBar()->setTabData(1, QStringLiteral("7200"));

    m_rejillaAlumno = std::make_unique<RejillaNotasAlumno>(*m_ui->qfgNotasAlumno, conNotas(), m_eleccion, m_estado, *this);
    m_rejillaValores = std::make_unique<RejillaValores>(*m_ui->qfgNotasTutor, conNotas(), m_eleccion, m_estado, *this);
    m_navegacion = new NavegacionHoja(*this, *m_ui->cboAlumnos, *m_ui->cmdAnterior, *m_ui->cmdSiguiente);

    connect(m_ui->cboAlumnos, &QComboBox::currentIndexChanged, this, &frmNotaManual::cboAlumnos_Click);
    connect(m_ui->cboObservacion, &QComboBox::activated, this, &frmNotaManual::cboObservacion_Click);
    using plat::grid::GradeGrid;
    connect(m_ui->qfgNotasAlumno, &GradeGrid::enterCell, this, &frmNotaManual::qfgNotasAlumno_EnterCell);
    connect(m_ui->qfgNotasAlumno, &GradeGrid::afterEdit, this, &frmNotaManual::qfgNotasAlumno_AfterEdit);
    connect(m_ui->qfgNotasAlumno, &GradeGrid::lostFocus, this, &frmNotaManual::qfgNotasAlumno_LostFocus);
    connect(m_ui->qfgNotasTutor, &GradeGrid::enterCell, this, &frmNotaManual::qfgNotasTutor_EnterCell);
    connect(m_ui->qfgNotasTutor, &GradeGrid::afterEdit, this, &frmNotaManual::qfgNotasTutor_AfterEdit);
    connect(m_ui->qfgNotasTutor, &GradeGrid::lostFocus, this, &frmNotaManual::qfgNotasTutor_LostFocus);
    connect(m_ui->cmdAceptar, &QPushButton::clicked, this, &frmNotaManual::cmdAceptar_Click);
    connect(m_ui->cmdCancelar, &QPushButton::clicked, this, &frmNotaManual::cmdCancelar_Click);
    m_ui->txtAusencias->installEventFilter(this);
    m_ui->txtRetrasos->installEventFilter(this);
}

// The controls go after the sheet: what they signal while they go (a focus
// given up, an entry lost) must not reach it.
frmNotaManual::~frmNotaManual()
{
    for (QObject* hijo : findChildren<QObject*>())
        hijo->disconnect(this);
}

bool frmNotaManual::Cargar()
{
    plat::sys::Hourglass reloj;
    PrepararVentana();

    TransaccionLectura lectura(conNotas());
    m_esTutor = brumel::EsTutor(conNotas(), m_eleccion.IdUsuarioOriginal, m_eleccion.IDSeccion);
    if (!m_esTutor)
        m_ui->tabNotaManual->removeTab(1);
    ConfigurarRejillas();
    LeerAlumnosSeccion(conNotas(), m_eleccion, m_esTutor, m_alumnos);
    if (const std::optional<QString> rotulo = NombreObservacionTutor(conNotas()))
        m_ui->lblNotaManual_1->setText(*rotulo);

    // The model is read once per opening, with the sheet still closed.
    m_estado.Cargando = true;
    CargaNotas carga(conNotas(), m_eleccion, m_esTutor);
    carga.CargarNotas(m_alumnos);
    m_estados = carga.Estados();
    if (m_alumnos.cantidad() > 0) {
        AjustarAnchosNombres();
        LlenarListaAlumnos(conNotas(), *m_ui->cboAlumnos, m_alumnos);
        m_ui->cboAlumnos->setCurrentIndex(0);
    }
    if (m_eleccion.ModoRecuperacion) {
        m_ui->fraObservacion_0->hide();
        m_ui->fraAusencia_0->hide();
    }
    lectura.Terminar();
    if (carga.FilasDanadas() > 0)
        AvisarPublicacionDanada();

    if (m_alumnos.cantidad() > 0 && m_eleccion.IDPersonalUsuario != 0) {
        m_estado.Cargando = false;
        m_cargado = true;
        return true;
    }
    AvisarSinAlumnos(7901);
    return false;
}

void frmNotaManual::ConfigurarRejillas()
{
    m_rejillaAlumno->Configurar();
    m_rejillaValores->Configurar();
}

// The name columns are wide enough for the longest name of any pupil. Each
// name is measured once: the pupils share most of them.
void frmNotaManual::AjustarAnchosNombres()
{
    QSet<QString> materias;
    QSet<QString> valores;
    for (const cAlumno& alumno : m_alumnos) {
        for (const cMateria& materia : alumno.Materias()) {
            materias.insert(materia.Nombre);
            for (const cObjetivo& objetivo : materia.Objetivos())
                materias.insert(QStringLiteral("     ") + objetivo.Nombre);
        }
        for (const cValor& valor : alumno.Valores())
            valores.insert(valor.Nombre);
    }
    const auto masAncho = [this](const QSet<QString>& nombres) {
        int ancho = 0;
        for (const QString& nombre : nombres)
            ancho = std::max(ancho, AnchoTexto(*this, nombre + Margen));
        return ancho;
    };
    m_rejillaAlumno->setAnchoNombres(masAncho(materias));
    m_rejillaValores->setAnchoNombres(masAncho(valores));
}

cAlumno* frmNotaManual::AlumnoElegido() const
{
    if (m_ui->cboAlumnos->currentIndex() < 0)
        return nullptr;
    const int id = m_ui->cboAlumnos->currentData().toInt();
    return m_alumnos.contiene(id) ? &m_alumnos.elemento(id) : nullptr;
}

void frmNotaManual::cboAlumnos_Click()
{
    GuardarCajas();
    cAlumno* alumno = AlumnoElegido();
    if (!alumno)
        return;
    m_estado.RejillaLista = false;
    auto* notas = m_ui->qfgNotasAlumno;
    auto* tutor = m_ui->qfgNotasTutor;
    notas->setRedraw(false);
    tutor->setRedraw(false);
    notas->hide();
    m_rejillaAlumno->Llenar(*alumno);
    notas->show();
    CargarRejillaTutor(*alumno);

    m_ui->txtAusencias->setText(QString::number(alumno->Ausencias));
    m_ui->txtRetrasos->setText(QString::number(alumno->Retrasos));
    m_mostrado = alumno;

    notas->setRedraw(true);
    tutor->setRedraw(true);
    if (notas->rows() > 1)
        notas->setTopRow(1);
    if (tutor->rows() > 1)
        tutor->setTopRow(1);
    m_estado.RejillaLista = true;
}

// The tutor's observations offered for the course and evaluation, with the
// pupil's chosen, then his values.
void frmNotaManual::CargarRejillaTutor(const cAlumno& alumno)
{
    plat::db::Recordset rotulo = conNotas().execute(
        QStringLiteral("SELECT Nombre FROM TipoNota WHERE codtipomateria IN (SELECT idtipomateria FROM Tipomateria WHERE "
                       "CodEspecificarTipoMateria=5 AND CodSistemaCalificacion IN (SELECT IDSistemaCalificacion FROM "
                       "SistemaCalificacion WHERE CodTipoEnsenanza=?))"),
        {m_eleccion.IDTipoEnsenanza});
    m_ui->cboObservacion->clear();
    m_ui->fraObservacion_0->hide();
    if (m_esTutor && LlenarObservacionesTutor(conNotas(), m_eleccion, *m_ui->cboObservacion, alumno.Observacion)) {
        m_ui->fraObservacion_0->show();
        // Without an observation kind of its own the label keeps its text.
        if (rotulo.recordCount() > 0)
            m_ui->lblNotaManual_1->setText(rotulo.value(QStringLiteral("Nombre")).toString());
    }
    m_rejillaValores->Llenar(alumno);
}

void frmNotaManual::cboObservacion_Click()
{
    if (m_mostrado && m_ui->cboObservacion->currentIndex() >= 0)
        m_mostrado->Observacion = m_ui->cboObservacion->currentData().toInt();
}

void frmNotaManual::GuardarCajas()
{
    if (!m_mostrado)
        return;
    // A box the teacher has not typed in keeps the pupil's figure as loaded.
    const auto guardar = [](QLineEdit* caja, int16_t& campo) {
        if (!caja->isModified())
            return;
        campo = int16_t(plat::sys::leadingNumber(caja->text()));
        caja->setModified(false);
    };
    guardar(m_ui->txtAusencias, m_mostrado->Ausencias);
    guardar(m_ui->txtRetrasos, m_mostrado->Retrasos);
}

void frmNotaManual::txtAusencias_LostFocus() { GuardarCajas(); }
void frmNotaManual::txtRetrasos_LostFocus() { GuardarCajas(); }

void frmNotaManual::qfgNotasAlumno_EnterCell()
{
    if (const cAlumno* alumno = AlumnoElegido())
        m_rejillaAlumno->EntrarCelda(*alumno);
}

void frmNotaManual::qfgNotasAlumno_AfterEdit()
{
    if (cAlumno* alumno = AlumnoElegido())
        m_rejillaAlumno->DespuesEditar(*alumno);
}

void frmNotaManual::qfgNotasAlumno_LostFocus() { m_rejillaAlumno->PerderFoco(); }

void frmNotaManual::qfgNotasTutor_EnterCell()
{
    if (const cAlumno* alumno = AlumnoElegido())
        m_rejillaValores->EntrarCelda(*alumno);
}

void frmNotaManual::qfgNotasTutor_AfterEdit()
{
    if (cAlumno* alumno = AlumnoElegido())
        m_rejillaValores->DespuesEditar(*alumno);
}

void frmNotaManual::qfgNotasTutor_LostFocus() { m_rejillaValores->PerderFoco(); }

// Every loaded pupil is written in one transaction. A failure is rolled
// back and reported, and the sheet stays with the teacher's edits.
void frmNotaManual::cmdAceptar_Click()
{
    GuardarCajas();
    Aceptar([this] { GuardadoNotas(conNotas(), m_eleccion, &m_estados).Guardar(m_alumnos); });
}

bool frmNotaManual::eventFilter(QObject* watched, QEvent* event)
{
    const bool caja = watched == m_ui->txtAusencias || watched == m_ui->txtRetrasos;
    if (caja && event->type() == QEvent::FocusOut) {
        watched == m_ui->txtAusencias ? txtAusencias_LostFocus() : txtRetrasos_LostFocus();
    } else if (caja && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        const QString texto = tecla->text();
        // Keys that type no character (arrows, Tab, Enter, Esc) are not the box's.
        const bool escribe = !texto.isEmpty() && tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter
                             && tecla->key() != Qt::Key_Escape && tecla->key() != Qt::Key_Tab
                             && tecla->key() != Qt::Key_Backtab;
        const bool digito = texto.size() == 1 && texto[0] >= QLatin1Char('0') && texto[0] <= QLatin1Char('9');
        if (escribe && tecla->key() != Qt::Key_Backspace && !digito) {
            plat::sys::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNotaManual::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_centrada)
        return;
    m_centrada = true;
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

} // namespace brumel
