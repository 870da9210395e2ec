/*
 * Runs the About dialog. At construction it draws the logo and the banner, shows the program's
 * revision and loads the form's texts. The system-information button looks up the tool's path in
 * the machine registry and starts it through the replaceable m_arrancador. The lookup tries the
 * tool's own key first, then a folder key joined with the program's file name. If neither starts a
 * process, the user hears a beep and gets a critical message.
 */
#include "frmAcerca.h"
#include "ui_frmAcerca.h"

#include "Textos.h"
#include "cIFunciones.h"
#include "modPrincipal.h"

#include "registry/RegistryKey.h"
#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>

namespace brumel {

namespace {

constexpr int ContextoAyuda = 1;

// Where the tool's installation leaves its path (first) or its folder.
const QString ClaveHerramienta = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString ClaveCarpetaHerramienta = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString ProgramaHerramienta = QStringLiteral("MSINFO32.EXE");

const QColor AzulOscuro(0x1f, 0x4e, 0x79);
const QColor AzulClaro(0x5b, 0x9b, 0xd5);

// The program's square logo: a "B" on a blue tile.
QPixmap logotipo(int lado)
{
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, lado, lado);
    fondo.setColorAt(0, AzulClaro);
    fondo.setColorAt(1, AzulOscuro);
    QPainterPath baldosa;
    // The tile is inset by 2 pixels, with corners a sixth of the side: at 64 pixels it spans 60
    // pixels, with a radius of about 10.7.
    baldosa.addRoundedRect(QRectF(2, 2, lado - 4, lado - 4), lado / 6.0, lado / 6.0);
    p.fillPath(baldosa, fondo);
    QFont letra = p.font();
    letra.setBold(true);
    // At 64 pixels the letter is 40 pixels high.
    letra.setPixelSize(lado * 5 / 8);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(imagen.rect(), Qt::AlignCenter, QStringLiteral("B"));
    return imagen;
}

// The tall banner beside the texts: the program's name written upwards.
QPixmap banda(QSize tamano)
{
    QPixmap imagen(tamano);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, tamano.height());
    fondo.setColorAt(0, AzulOscuro);
    fondo.setColorAt(1, AzulClaro);
    p.fillRect(imagen.rect(), fondo);
    QFont letra = p.font();
    letra.setBold(true);
    // The text height follows the banner's width: at 64 wide it is 25 pixels, since 128/5
    // truncates to 25.
    letra.setPixelSize(tamano.width() * 2 / 5);
    p.setFont(letra);
    p.setPen(QColor(255, 255, 255, 220));
    p.translate(tamano.width() / 2.0, tamano.height() / 2.0);
    // The painter is turned a quarter counter-clockwise about the centre, so the rectangle below
    // swaps width and height and the name reads upwards.
    p.rotate(-90);
    p.drawText(QRectF(-tamano.height() / 2.0, -tamano.width() / 2.0, tamano.height(), tamano.width()),
               Qt::AlignCenter, QStringLiteral("Brumel"));
    return imagen;
}

} // namespace

frmAcerca::frmAcerca(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::frmAcerca>()),
      m_arrancador([](const QString& programa) { return QProcess::startDetached(programa, {}); })
{
    m_ui->setupUi(this);
    plat::sys::Help::attach(this, ContextoAyuda);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    m_ui->picIcon->setPixmap(logotipo(64));
    m_ui->picBanner->setPixmap(banda(QSize(64, 150)));
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cmdSysInfo, &QPushButton::clicked, this, &frmAcerca::cmdSysInfo_Click);

    {
        plat::sys::Hourglass reloj;
        m_ui->lblversion_4->setText(QStringLiteral("Revisión: ") + VersionPrograma());
        m_ui->lblversion_4->setVisible(true);
    }
    // The revision label has no text id: it keeps the text just set.
    cIFunciones().CargarTextos(this);
}

frmAcerca::~frmAcerca() = default;

void frmAcerca::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAcerca::StartSysInfo()
{
    bool iniciada = false;
    {
        plat::sys::Hourglass reloj;
        // The hourglass ends before any message, so the warning appears under the normal pointer.
        iniciada = iniciarHerramienta();
    }
    if (!iniciada) {
        plat::sys::beep();
        plat::sys::msgBox(Texto(9900), plat::sys::Critical | plat::sys::OkOnly, Texto(100));
    }
}

bool frmAcerca::iniciarHerramienta()
{
    try {
        QString ruta;
        if (GetKeyValue(plat::registry::Root::LocalMachine, ClaveHerramienta, QStringLiteral("PATH"), ruta))
            return m_arrancador(ruta);
        if (GetKeyValue(plat::registry::Root::LocalMachine, ClaveCarpetaHerramienta, QStringLiteral("MSINFO"), ruta)) {
            const QString programa = QDir(ruta).filePath(ProgramaHerramienta);
            // The folder key alone is not enough: the program file must exist in that folder
            // before it is started.
            if (QFileInfo(programa).isFile())
                return m_arrancador(programa);
        }
    } catch (...) {
        // Whatever fails here, the tool is not available.
    }
    return false;
}

bool frmAcerca::GetKeyValue(plat::registry::Root raiz, const QString& clave, const QString& nombreValor,
                            QString& valor)
{
    // valor is cleared first, so every false return leaves it empty.
    valor.clear();
    // Read only: reading needs no more rights than that.
    const auto llave = plat::registry::RegistryKey::open(raiz, clave);
    if (!llave)
        return false;
    const auto texto = llave->value(nombreValor);
    if (!texto)
        return false;
    // A stored value ends at its first NUL.
    valor = texto->left(texto->indexOf(QChar(u'\0')));
    return true;
}


} // namespace brumel
