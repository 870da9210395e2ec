/*
 * Shows the provider, data source and database password of a connection string in three fields,
 * and builds the string back from them. setCadena keeps the whole string, and cadena() starts from
 * that copy and overwrites only those keys, which is how the other keys survive the edit.
 * setCadena must therefore run before cadena() is used. The browse button fills the data source
 * from a file dialog.
 */
#include "frmEnlaceDatos.h"
#include "ui_frmEnlaceDatos.h"

#include "db/Database.h"
#include "system/Messages.h"

#include <QFileInfo>

namespace actualizador {

namespace {
const QString ClaveContrasena = QStringLiteral("Jet OLEDB:Database Password");
}

frmEnlaceDatos::frmEnlaceDatos(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::frmEnlaceDatos>())
{
    m_ui->setupUi(this);
    // A fixed-size dialog whose title bar offers only the close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    connect(m_ui->cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->cmdExaminar, &QPushButton::clicked, this, &frmEnlaceDatos::cmdExaminar_Click);
}

frmEnlaceDatos::~frmEnlaceDatos() = default;

void frmEnlaceDatos::setCadena(const QString& cadena)
{
    m_cadena = cadena;
    const plat::db::ConnectionString campos(cadena);
    m_ui->txtProveedor->setText(campos.provider());
    m_ui->txtOrigen->setText(campos.dataSource());
    m_ui->txtContrasena->setText(campos.value(ClaveContrasena));
}

QString frmEnlaceDatos::cadena() const
{
    plat::db::ConnectionString campos(m_cadena);
    campos.setValue(QStringLiteral("Provider"), m_ui->txtProveedor->text().trimmed());
    campos.setValue(QStringLiteral("Data Source"), m_ui->txtOrigen->text().trimmed());
    // The password key is written only when a password was typed or the key was already there, so
    // an empty field adds no key but does empty an existing one.
    if (!m_ui->txtContrasena->text().isEmpty() || campos.contains(ClaveContrasena))
        campos.setValue(ClaveContrasena, m_ui->txtContrasena->text());
    return campos.toString();
}

void frmEnlaceDatos::cmdExaminar_Click()
{
    const QString actual = m_ui->txtOrigen->text().trimmed();
    // Opens in the folder of the current data source, or in the dialog's default folder when the
    // field is empty; cancelling leaves the field as it was.
    const auto elegido = plat::sys::openFileDialog(QStringLiteral("Seleccione la base de datos"),
                                                   actual.isEmpty() ? QString() : QFileInfo(actual).path(),
                                                   QStringLiteral("Bases de datos (*.mdb)|*.mdb|Todos los archivos (*.*)|*.*|"));
    if (elegido)
        m_ui->txtOrigen->setText(*elegido);
}

} // namespace actualizador
