/*
 * Runs the program's main window. Before the window is used, Cargar takes the single-instance lock
 * of the program folder and clears earlier temporary files. It then checks the settings file and
 * the database file and opens the publication connection. It refuses a database with no
 * Configuracion table or with a version that does not match. The menu commands open the centre
 * import, the login followed by the publications list, a password-guarded deletion of all
 * publications, help and the About box. The status bar shows a state text and a clock updated each
 * second. descargar, reached from close or from destruction, stops the clock, releases the
 * connections and drops the lock.
 */
#include "frmPrincipal.h"
#include "ui_frmPrincipal.h"

#include "AvisosSinConfirmar.h"
#include "EliminarTodo.h"
#include "Errores.h"
#include "CarpetaTemporal.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmAcerca.h"
#include "frmCentro.h"
#include "frmPublicaciones.h"
#include "frmSeguridad.h"
#include "modPrincipal.h"

#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Messages.h"
#include "system/Modal.h"
#include "system/ProgramFolder.h"
#include "system/Settings.h"
#include "system/SingleInstance.h"
#include "system/files/RegularFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

namespace brumel {

namespace {
constexpr int ContextoAyuda = 1;

void avisoCritico(const QString& texto)
{
    plat::sys::beep();
    plat::sys::msgBox(texto, plat::sys::Critical | plat::sys::OkOnly, Texto(100));
}

// Why the single-instance lock could not be taken.
QString avisoInstancia(const plat::sys::SingleInstance& instancia)
{
    const QString archivo = QDir::toNativeSeparators(instancia.lockPath());
    switch (instancia.state()) {
    case plat::sys::SingleInstance::State::OtherMachine:
        // When another machine holds the lock, the message names the lock file and its holder.
        return Texto(1998).arg(archivo, instancia.holder());
    case plat::sys::SingleInstance::State::NotARegularFile:
        return Texto(1999).arg(archivo);
    case plat::sys::SingleInstance::State::Failed:
        return instancia.error() + QLatin1Char('\n') + Texto(1913);
    default:
        // Any other state falls back to one fixed text.
        return Texto(1910);
    }
}

QString mensajeVersion(const QString& version)
{
    return Texto(1911) + QLatin1Char(' ') + Texto(1914) + QLatin1Char(' ') + version + QLatin1Char(' ')
        + Texto(1915) + QLatin1Char('\n') + Texto(1913);
}
} // namespace

frmPrincipal::frmPrincipal(QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::frmPrincipal>())
{
    m_ui->setupUi(this);
    plat::sys::Help::attach(this, ContextoAyuda);
    m_ui->areaTrabajo->setContextMenuPolicy(Qt::NoContextMenu);
    // The window is not deleted on close, so descargar can run from closeEvent and again from the
    // destructor; m_descargado makes the second call do nothing.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("ESTADO"));
    m_fecha = new QLabel(this);
    m_fecha->setObjectName(QStringLiteral("FECHA"));
    m_hora = new QLabel(this);
    m_hora->setObjectName(QStringLiteral("HORA"));
    for (QLabel* panel : {m_fecha, m_hora})
        panel->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(m_estado, 1);
    statusBar()->addPermanentWidget(m_fecha);
    statusBar()->addPermanentWidget(m_hora);
    m_reloj = new QTimer(this);
    connect(m_reloj, &QTimer::timeout, this, &frmPrincipal::actualizarReloj);
    // The timer ticks every second while the panels show only hours and minutes, so the shown
    // minute lags the real one by under a second.
    m_reloj->start(1000);
    // The panels are filled once now, so they are not empty before the first tick.
    actualizarReloj();

    connect(m_ui->mnuArchivoImportar, &QAction::triggered, this, &frmPrincipal::mnuArchivoImportar_Click);
    connect(m_ui->mnuArvivoVerNotas, &QAction::triggered, this, &frmPrincipal::mnuArvivoVerNotas_Click);
    connect(m_ui->mnuArchivoElimTodo, &QAction::triggered, this, &frmPrincipal::mnuArchivoElimTodo_Click);
    connect(m_ui->mnuArchivoSalir, &QAction::triggered, this, &frmPrincipal::mnuArchivoSalir_Click);
    connect(m_ui->mnuAyudaContenido, &QAction::triggered, this, &frmPrincipal::mnuAyudaContenido_Click);
    connect(m_ui->mnuAyudaAcercaDe, &QAction::triggered, this, &frmPrincipal::mnuAyudaAcercaDe_Click);
}

frmPrincipal::~frmPrincipal()
{
    descargar();
}

bool frmPrincipal::Cargar()
{
    denBrumel& den = denBrumel::instancia();
    bool continuar = false;
    try {
        m_instancia = std::make_unique<plat::sys::SingleInstance>(plat::sys::programFolder(),
                                                                  QStringLiteral("Brumel"));
        if (!m_instancia->acquire()) {
            avisoCritico(avisoInstancia(*m_instancia));
            // The lock object is dropped here, so descargar finds no lock to release.
            m_instancia.reset();
            return false;
        }
        // Only now, alone in the folder, can no export be using them.
        QuitarTemporalesAnteriores();

        // The settings are read by name wherever they are needed; one that
        // is not a file is told about once, here.
        if (const plat::sys::FileError error = plat::sys::checkRegularName(plat::sys::Settings::fileName())) {
            avisoCritico(error.message + QLatin1Char('\n') + Texto(1913));
            return false;
        }

        // Anything there that is not a file is refused by name as it is opened.
        const QString rutaBd = plat::sys::inProgramFolder(QStringLiteral("Brumel.mdb"));
        if (!QFileInfo::exists(rutaBd)) {
            avisoCritico(Texto(1906) + QStringLiteral(" 'Brumel.mdb'"));
            return false;
        }

        cIFunciones funciones;
        plat::db::Connection& con = den.conPublicacion();
        // The connection is pointed at the database in the program folder before it is opened.
        funciones.EstablecerRutaConexion(con, rutaBd);
        con.open();

        bool hayConfiguracion = false;
        for (const QString& tabla : con.tableNames()) {
            // Table names are compared in upper case, so any capitalisation of Configuracion
            // counts.
            if (tabla.toUpper() == QLatin1String("CONFIGURACION")) {
                hayConfiguracion = true;
                break;
            }
        }
        if (!hayConfiguracion) {
            avisoCritico(Texto(1911) + QLatin1Char(' ') + Texto(1912) + QLatin1Char('\n') + Texto(1913));
            return false;
        }

        plat::db::Recordset rs = con.execute(QStringLiteral("SELECT * FROM Configuracion LIMIT 1"));
        QCoreApplication::processEvents();
        const QString versionPrograma = VersionPrograma();
        const QVariant versionBd = rs.value(QStringLiteral("VERSION"));
        // A result of 0 or 2 refuses to go on. The message names the program's version for 0 and
        // the database's version for 2; any other result lets loading continue.
        switch (CompararVersiones(versionPrograma, versionBd.toString())) {
        case 0:
            avisoCritico(mensajeVersion(versionPrograma));
            return false;
        case 2:
            avisoCritico(mensajeVersion(versionBd.toString()));
            return false;
        default:
            break;
        }

        // The texts and the ready state are set only once every check has passed.
        funciones.CargarTextos(this);
        setEstado(Texto(1905));
        continuar = true;
    } catch (...) {
        // Any exception during loading is reported, and Cargar returns false.
        MostrarErrorActual();
        continuar = false;
    }
    return continuar;
}

QString frmPrincipal::Estado() const { return m_estado->text(); }
void frmPrincipal::setEstado(const QString& texto) { m_estado->setText(texto); }

void frmPrincipal::actualizarReloj()
{
    // The date is shown as day/month/four-digit year and the time as 24-hour hours:minutes.
    m_fecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    m_hora->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void frmPrincipal::mnuArchivoImportar_Click()
{
    setEstado(Texto(1904));
    frmCentro dialogo(this);
    bool cargado = false;
    {
        plat::sys::Hourglass reloj;
        cargado = dialogo.Cargar();
    }
    // A failed load keeps "loading" in the status bar, as its message says why.
    if (cargado) {
        setEstado(Texto(1905));
        plat::sys::showModal(&dialogo);
    }
}

void frmPrincipal::mnuArvivoVerNotas_Click()
{
    plat::sys::setBusy(true);
    setEstado(Texto(1904));
    // A new login for every command, so each opening allows three attempts.
    auto seguridad = std::make_unique<frmSeguridad>(this);
    const bool cargado = seguridad->Cargar();
    // The login waits for typing under the normal pointer.
    plat::sys::setBusy(false);
    if (cargado) {
        setEstado(Texto(1905));
        plat::sys::showModal(seguridad.get());
    }
    // Publications open only after a login that was shown and accepted; the login is destroyed
    // before the list opens.
    if (cargado && seguridad->Aceptado()) {
        plat::sys::setBusy(true);
        // Pending events other than user input are processed, so the closed login can leave the
        // screen before the list loads.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        seguridad.reset();
        AbrirPublicaciones();
    }
    // The busy pointer ends however the command went.
    plat::sys::setBusy(false);
}

void frmPrincipal::AbrirPublicaciones()
{
    frmPublicaciones publicaciones(this);
    // The list receives the centre and user ids kept by this window.
    publicaciones.setIdCentro(m_idCentro);
    publicaciones.setIdCentroOriginal(m_idCentroOriginal);
    publicaciones.setIdUsuarioOriginal(m_idUsuarioOriginal);
    publicaciones.setIDUsuario(m_idUsuario);
    if (publicaciones.Cargar()) {
        // The list waits for the teacher under the normal pointer.
        plat::sys::setBusy(false);
        plat::sys::showModal(&publicaciones);
    }
}

void frmPrincipal::mnuArchivoElimTodo_Click()
{
    const int respuesta = plat::sys::msgBox(
        QStringLiteral("¡Atención! Esta opción eliminará TODAS las publicaciones del programa brumel, así como las "
                       "notas introducidas en el equipo local. ¿Desea continuar?"),
        plat::sys::YesNo | plat::sys::Question, Texto(100));
    if (respuesta != plat::sys::ResYes)
        return;

    const auto contrasena =
        plat::sys::inputBox(QStringLiteral("Introduzca la contraseña de seguridad"), Texto(100), {}, true);
    const QString esperada =
        plat::sys::Settings::value(QStringLiteral("Seguridad"), QStringLiteral("ContrasenaBorrado"));
    // Deletion goes ahead only when a non-empty password was typed and it equals a non-empty one
    // in the settings; a cancel or any mismatch returns silently.
    if (!contrasena || contrasena->isEmpty() || esperada.isEmpty() || *contrasena != esperada)
        return;

    plat::sys::Hourglass reloj;
    QStringList noBorrados;
    plat::db::Connection& programa = denBrumel::instancia().conPublicacion();
    try {
        // The call returns the publications it could not delete; an exception stops the command
        // before any further warning.
        noBorrados = EliminarTodasLasPublicaciones(programa);
    } catch (...) {
        MostrarErrorActual();
        return;
    }
    AvisarSinConfirmar({&programa});
    // The leftovers are listed one per line under the warning text.
    if (!noBorrados.isEmpty()) {
        plat::sys::beep();
        plat::sys::msgBox(Texto(1917) + QLatin1Char('\n') + noBorrados.join(QLatin1Char('\n')),
                          plat::sys::Exclamation | plat::sys::OkOnly, Texto(100));
    }
}

void frmPrincipal::mnuArchivoSalir_Click()
{
    close();
}

void frmPrincipal::mnuAyudaContenido_Click()
{
    plat::sys::Help::showContents();
}

void frmPrincipal::mnuAyudaAcercaDe_Click()
{
    // The box shows its own busy pointer while it loads.
    frmAcerca acerca(this);
    plat::sys::showModal(&acerca);
}


void frmPrincipal::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // A right-click on the window pops up the mnuArchivo menu at the pointer; other buttons
        // get the default handling.
        m_ui->mnuArchivo->popup(event->globalPosition().toPoint());
        return;
    }
    QMainWindow::mouseReleaseEvent(event);
}

void frmPrincipal::closeEvent(QCloseEvent* event)
{
    // A close is never refused: the program ends with its main window.
    descargar();
    event->accept();
    // Quitting the application follows the close, so no other window keeps the program running.
    QApplication::quit();
}

void frmPrincipal::descargar()
{
    if (m_descargado)
        return;
    m_descargado = true;
    m_reloj->stop();
    denBrumel::liberar();   // closes conPublicacion, then conNotas
    // The single-instance lock is released last, after the connections are closed.
    m_instancia.reset();
}

} // namespace brumel
