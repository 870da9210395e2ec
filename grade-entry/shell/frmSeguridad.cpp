#include "frmSeguridad.h"
#include "ui_frmSeguridad.h"

#include "Errores.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmPrincipal.h"

#include "com/ClassRegistry.h"
#include "com/LateBinding.h"
#include "db/Database.h"
#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <optional>

namespace brumel {

namespace {

constexpr int ContextoAyuda = 1;
constexpr int IntentosPermitidos = 3;

const QString ClaseCifrado = QStringLiteral("Cifralia.cCifralia");

// The users of the chosen centre with that name. The name column compares
// without regard to case, so "ana" also finds "Ana": the caller checks the
// exact spelling of every row.
const QString ConsultaUsuario = QStringLiteral(
    "SELECT IdCentro, Centro.CodCentroOriginal, IdUsuario, CodUsuarioOriginal, Nombre, Contrasena FROM Usuario, "
    "Centro WHERE Centro.IdCentro=Usuario.CodCentro AND Nombre =? COLLATE NOCASE_UNICODE AND CodCentro=(SELECT IdCentro FROM Centro WHERE "
    "CodCentroOriginal=?)");

struct Identidades {
    int idCentro;
    int idCentroOriginal;
    int idUsuario;
    int idUsuarioOriginal;
};

void aviso(int texto)
{
    plat::sys::beep();
    plat::sys::msgBox(Texto(texto), plat::sys::Exclamation | plat::sys::OkOnly, Texto(100));
}

// The identities of the registered user whose name, centre and deciphered
// password match exactly what was typed and chosen; nullopt when none does.
// A centre never bound to a publication (code 0) has no users to match.
std::optional<Identidades> buscarUsuario(int centro, const QString& usuario, const QString& contrasena)
{
    // A new cipher object for every attempt, created before anything else,
    // so that a missing cipher class is reported whatever was typed.
    const std::unique_ptr<QObject> cifrado(plat::com::createObject(ClaseCifrado));
    if (centro == 0)
        return std::nullopt;

    plat::db::Recordset rs = denBrumel::instancia().conPublicacion().execute(ConsultaUsuario, {usuario, centro});
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.value(QStringLiteral("Nombre")).toString() != usuario
            || rs.int32(QStringLiteral("CodCentroOriginal")) != centro)
            continue;
        // Descifrar works in place and empties a text that does not decipher.
        QVariantList guardada{rs.value(QStringLiteral("Contrasena")).toString()};
        const bool descifrada = plat::com::callByRef(cifrado.get(), QStringLiteral("Descifrar"), guardada).toBool();
        if (descifrada && guardada.first().toString() == contrasena)
            return Identidades{rs.int32(QStringLiteral("IdCentro")), rs.int32(QStringLiteral("CodCentroOriginal")),
                               rs.int32(QStringLiteral("IdUsuario")), rs.int32(QStringLiteral("CodUsuarioOriginal"))};
    }
    return std::nullopt;
}

} // namespace

frmSeguridad::frmSeguridad(frmPrincipal* principal)
    : QDialog(principal), m_ui(std::make_unique<Ui::frmSeguridad>()), m_principal(principal)
{
    m_ui->setupUi(this);
    plat::sys::Help::attach(this, ContextoAyuda);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    connect(m_ui->cboCentro, &QComboBox::activated, this, &frmSeguridad::cboCentro_Click);
    connect(m_ui->cmdSeguridad_0, &QPushButton::clicked, this, [this] { cmdSeguridad_Click(0); });
    connect(m_ui->cmdSeguridad_1, &QPushButton::clicked, this, [this] { cmdSeguridad_Click(1); });
}

frmSeguridad::~frmSeguridad() = default;

bool frmSeguridad::Cargar()
{
    try {
        cIFunciones().CargarTextos(this);
        plat::db::Recordset rs = denBrumel::instancia().conPublicacion().execute(
            QStringLiteral("SELECT NombreCentro, codCentroOriginal FROM Centro"));
        if (rs.recordCount() == 0) {
            aviso(3901);
            return false;
        }
        for (; !rs.eof(); rs.moveNext())
            m_ui->cboCentro->addItem(rs.value(QStringLiteral("NombreCentro")).toString(),
                                     rs.int32(QStringLiteral("codCentroOriginal")));
        m_ui->cboCentro->setCurrentIndex(0);
        cboCentro_Click();
        m_cargado = true;
    } catch (...) {
        MostrarErrorActual();
    }
    return m_cargado;
}

void frmSeguridad::cboCentro_Click()
{
    m_ui->txtUsuario->clear();
    m_ui->txtContrasena->clear();
}

void frmSeguridad::cmdSeguridad_Click(int index)
{
    if (index == 0)
        Aceptar();
    else
        reject();
}

void frmSeguridad::Aceptar()
{
    const QString usuario = m_ui->txtUsuario->text();
    const QString contrasena = m_ui->txtContrasena->text();
    if (usuario.isEmpty() || contrasena.isEmpty()) {
        aviso(3900);
        m_ui->txtUsuario->setFocus();
        return;
    }

    std::optional<Identidades> identidades;
    try {
        plat::sys::Hourglass reloj;
        identidades = buscarUsuario(m_ui->cboCentro->currentData().toInt(), usuario, contrasena);
    } catch (...) {
        reject();
        MostrarErrorActual();
        return;
    }
    if (!identidades) {
        AccesoDenegado();
        return;
    }

    m_aceptado = true;
    m_principal->setIdCentro(identidades->idCentro);
    m_principal->setIdCentroOriginal(identidades->idCentroOriginal);
    m_principal->setIDUsuario(identidades->idUsuario);
    m_principal->setIdUsuarioOriginal(identidades->idUsuarioOriginal);
    accept();
}

void frmSeguridad::AccesoDenegado()
{
    aviso(3902);
    m_ui->txtUsuario->clear();
    m_ui->txtContrasena->clear();
    m_ui->txtUsuario->setFocus();
    if (++m_fallos >= IntentosPermitidos)
        reject();
}


} // namespace brumel
