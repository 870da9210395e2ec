#include "frmMain.h"
#include "ui_frmMain.h"

#include "Imagenes.h"
#include "cCConstantes.h"
#include "modMain.h"

#include "system/Messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace actualizador {

frmMain::frmMain(const ListaActualizacion& lista, const QString& carpetaActualizacion,
                 cActualizacion::Opciones opciones, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmMain>()), m_lista(lista),
      m_carpetaActualizacion(carpetaActualizacion), m_opciones(std::move(opciones))
{
    m_ui->setupUi(this);
    // No control box: a title and nothing else.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowIcon(IconoPrograma());
    QPalette cabecera = m_ui->Picture1->palette();
    cabecera.setColor(QPalette::Window, cabecera.color(QPalette::Base));
    m_ui->Picture1->setPalette(cabecera);
    // Under the header, an etched line: the workspace grey, then white.
    for (const auto& [linea, color] : {std::pair{m_ui->Line1, palette().color(QPalette::Dark)},
                                       std::pair{m_ui->Line2, QColor(Qt::white)}}) {
        QPalette trazo = linea->palette();
        trazo.setColor(QPalette::Window, color);
        linea->setPalette(trazo);
    }
    m_ui->imgLogo->setPixmap(Logotipo(48));
    for (QLabel* texto : {m_ui->lblMain_4, m_ui->lblMain_5, m_ui->lblMain_6, m_ui->lblMain_9})
        texto->setFixedWidth(340);

    connect(m_ui->cmdMain_1, &QPushButton::clicked, this, [this] { cmdMain_Click(Finalizar); });
    connect(m_ui->cmdMain_2, &QPushButton::clicked, this, [this] { cmdMain_Click(Cancelar); });
    // Enter presses the button that has the focus; neither is the default.
    for (QPushButton* boton : {m_ui->cmdMain_1, m_ui->cmdMain_2}) {
        boton->setAutoDefault(true);
        boton->setDefault(false);
    }
    m_ui->cmdMain_2->setFocus();

    PonerTitulo();
    m_ui->fraMain_1->setVisible(true);
    adjustSize();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

frmMain::~frmMain() = default;

void frmMain::PonerTitulo()
{
    setWindowTitle(QStringLiteral("Asistente de actualización de ") + cCConstantes().SplashAplicacion());
}

void frmMain::cmdMain_Click(int index)
{
    if (m_enEjecucion)
        return;
    if (index == Cancelar) {
        Terminar();
        return;
    }
    const cCConstantes constantes;
    plat::sys::beep();
    const int respuesta =
        plat::sys::msgBox(QStringLiteral("Va a comenzar el proceso de actualización de ") + constantes.SplashAplicacion() +
                              QLatin1Char(' ') + constantes.SplashVersion() +
                              QStringLiteral(".\n¿Desea continuar con el proceso de actualización del programa?"),
                          plat::sys::YesNo + plat::sys::Information, TituloPrograma());
    if (respuesta != plat::sys::ResYes)
        return;

    m_enEjecucion = true;
    m_ui->cmdMain_1->setEnabled(false);
    m_ui->cmdMain_2->setEnabled(false);
    bool actualizada = false;
    try {
        actualizada = cActualizacion(m_lista, m_carpetaActualizacion, m_opciones).ActualizarAplicacion(this);
    } catch (const std::exception& e) {
        // Unforeseen: say what it was and end, as the run's own errors would not.
        m_enEjecucion = false;
        MostrarError(0, QString::fromLocal8Bit(e.what()), QStringLiteral("ActualizarAplicacion"),
                     QStringLiteral("frmMain"));
        Terminar();
        return;
    }
    m_enEjecucion = false;
    m_ui->cmdMain_1->setEnabled(true);
    m_ui->cmdMain_2->setEnabled(true);
    if (actualizada) {
        Terminar();
        return;
    }
    // Nothing was changed: the wizard is as it was before, ready for another try.
    m_ui->lblMain_9->setText(QStringLiteral("Proceso "));
    m_ui->lblMain_9->setToolTip({});
    m_ui->prgProgreso->setValue(0);
    m_ui->cmdMain_2->setFocus();
}

void frmMain::Terminar()
{
    m_terminando = true;
    done(Cancelar);
}

void frmMain::reject()
{
    // Escape: no button of the wizard is its cancel button.
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (m_terminando)
        event->accept();
    else
        event->ignore();
}

void frmMain::iniciar(int maximo)
{
    m_ui->prgProgreso->setMaximum(maximo);
    m_ui->prgProgreso->setValue(0);
    refrescar();
}

void frmMain::estado(const QString& texto, bool avanzar)
{
    // A long path is shortened in its middle, so that its start and file name show.
    m_ui->lblMain_9->setText(m_ui->lblMain_9->fontMetrics().elidedText(texto, Qt::ElideMiddle,
                                                                          m_ui->lblMain_9->width()));
    m_ui->lblMain_9->setToolTip(texto);
    QProgressBar* barra = m_ui->prgProgreso;
    if (avanzar && barra->maximum() > barra->value())
        barra->setValue(barra->value() + 1);
    refrescar();
}

void frmMain::completar()
{
    m_ui->prgProgreso->setValue(m_ui->prgProgreso->maximum());
    refrescar();
}

void frmMain::refrescar()
{
    // The buttons are disabled and closing is refused meanwhile: input has nothing to act on.
    QCoreApplication::processEvents();
}

} // namespace actualizador
