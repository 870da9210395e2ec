/*
 * Runs the import dialog. Cargar fills the centre combo from the program database's Centro table;
 * cmdNuevo_Click adds a centre row and its combo item; Importar passes the chosen file and centre
 * to ImportacionPublicacion and reflects the returned report in the combo and in notices before
 * closing. The two commands hold the m_ocupado guard through Ocupado, so a second command arriving
 * while one runs returns at once. Cargar must run before the dialog is shown, and its result
 * decides whether the dialog is shown at all.
 */
#include "frmCentro.h"
#include "ui_frmCentro.h"

#include "AvisosSinConfirmar.h"
#include "CarpetaImportacion.h"
#include "Errores.h"
#include "ImportacionPublicacion.h"
#include "Ocupado.h"
#include "Textos.h"
#include "ValoresLeidos.h"
#include "cIFunciones.h"
#include "denBrumel.h"

#include "db/Database.h"
#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QDir>
#include <QKeyEvent>

namespace brumel {

namespace {
constexpr int ContextoAyuda = 1;
constexpr int LargoNombreCentro = 50;

// Beeps, then shows the numbered text in an OK box with the given icon, titled with text 100.
void aviso(int texto, int icono)
{
    plat::sys::beep();
    plat::sys::msgBox(Texto(texto), icono | plat::sys::OkOnly, Texto(100));
}

} // namespace

frmCentro::frmCentro(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::frmCentro>())
{
    m_ui->setupUi(this);
    plat::sys::Help::attach(this, ContextoAyuda);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    connect(m_ui->cmdNuevo, &QPushButton::clicked, this, &frmCentro::cmdNuevo_Click);
    connect(m_ui->cmdCentro_0, &QPushButton::clicked, this, [this] { cmdCentro_Click(0); });
    connect(m_ui->cmdCentro_1, &QPushButton::clicked, this, [this] { cmdCentro_Click(1); });
}

frmCentro::~frmCentro() = default;

bool frmCentro::Cargar()
{
    try {
        cIFunciones().CargarTextos(this);
        // The dialog is fixed at the size the loaded texts need, never smaller than its designed
        // size.
        setFixedSize(sizeHint().expandedTo(size()));

        plat::db::Recordset rs = denBrumel::instancia().conPublicacion().execute(
            QStringLiteral("SELECT NombreCentro, IdCentro FROM Centro"));
        // With no centre, the import button stays disabled until cmdNuevo_Click adds the first
        // one.
        if (rs.recordCount() < 1) {
            m_ui->cmdCentro_0->setEnabled(false);
        } else {
            for (; !rs.eof(); rs.moveNext())
                m_ui->cboCentro->addItem(TextoLeido(rs.value(QStringLiteral("NombreCentro"))),
                                         EnteroLeido(rs, QStringLiteral("IdCentro")));
            m_ui->cboCentro->setCurrentIndex(0);
        }
        // Reached only when the texts and the centres were all loaded; after an error Cargar
        // returns the flag as it was before, which is false on the first call.
        m_cargado = true;
    } catch (...) {
        MostrarErrorActual();
    }
    return m_cargado;
}

void frmCentro::cmdNuevo_Click()
{
    // A command that arrives while another runs, for instance through events handled while a box
    // is open, is dropped here.
    Ocupado ocupado(m_ocupado);
    if (!ocupado.libre())
        return;
    try {
        const std::optional<QString> respuesta = plat::sys::inputBox(Texto(2904), Texto(2905));
        // Cancel, or a name of blanks only, adds no centre.
        if (!respuesta || respuesta->trimmed().isEmpty())
            return;
        plat::sys::Hourglass reloj;
        cIFunciones funciones;
        int id = 0;
        // NuevoId draws the next IdCentro from the Centro table; when it returns false, nothing is
        // inserted and the combo is left as it was.
        if (!funciones.NuevoId(denBrumel::instancia().conPublicacion(), QStringLiteral("Centro"),
                               QStringLiteral("IdCentro"), id))
            return;
        // The name as typed, cut to what the table holds.
        const QString nombre = respuesta->left(LargoNombreCentro);
        plat::db::Connection& programa = denBrumel::instancia().conPublicacion();
        programa.execute(QStringLiteral("INSERT INTO Centro (IdCentro,NombreCentro) VALUES(?, ?)"), {id, nombre});
        // Stored, though the disk may not have confirmed it.
        AvisarSinConfirmar({&programa});
        // The new centre goes last in the combo and becomes current. When it is the only item, the
        // import button that Cargar disabled for an empty table is enabled.
        m_ui->cboCentro->addItem(nombre, id);
        m_ui->cboCentro->setCurrentIndex(m_ui->cboCentro->count() - 1);
        if (m_ui->cboCentro->count() == 1)
            m_ui->cmdCentro_0->setEnabled(true);
        // Makes sure the import folder exists before the first import into the new centre.
        QDir().mkpath(CarpetaImportacion());
        m_ui->cmdCentro_0->setFocus();
    } catch (...) {
        // The current error is captured first, and shown only once the dialog has closed.
        const InfoError error = errorActual();
        close();
        MostrarError(error);
    }
}

void frmCentro::cmdCentro_Click(int index)
{
    // Index 0 is the import button; any other index closes the dialog.
    if (index == 0)
        Importar();
    else
        close();
}

void frmCentro::Importar()
{
    Ocupado ocupado(m_ocupado);
    if (!ocupado.libre())
        return;
    const std::optional<QString> ruta = plat::sys::openFileDialog(Texto(2900), QString(), Texto(2901), QString());
    // A cancelled file dialog gives no path, or an empty one, and nothing is imported.
    if (!ruta || ruta->isEmpty())
        return;

    // The centre's index is read once, before the import, because the combo item at that index may
    // be removed below.
    const int indice = m_ui->cboCentro->currentIndex();
    ImportacionPublicacion::Informe informe;
    {
        plat::sys::Hourglass reloj;
        ImportacionPublicacion importacion(denBrumel::instancia().conPublicacion());
        informe = importacion.ImportarEnCentro(
            *ruta, m_ui->cboCentro->itemData(indice).toInt(), m_ui->cboCentro->itemText(indice),
            [](const QStringList& archivos) {
                // The import calls this with a list of file names and gets true only when the
                // teacher answers Yes; No is the default button.
                plat::sys::beep();
                return plat::sys::msgBox(Texto(4926).arg(archivos.join(QStringLiteral(", "))),
                                         plat::sys::YesNo | plat::sys::Question | plat::sys::DefaultButton2,
                                         Texto(100))
                    == plat::sys::ResYes;
            });
    }

    // An already registered file and a cancelled import keep the dialog open; a rejected, failed
    // or completed import closes it below.
    switch (informe.resultado) {
    case ImportacionPublicacion::Resultado::YaRegistrada:
        // The dialog stays open for another file or centre.
        aviso(2902, plat::sys::Critical);
        return;
    case ImportacionPublicacion::Resultado::Cancelada:
        return;
    case ImportacionPublicacion::Resultado::Rechazada:
        aviso(2903, plat::sys::Information);
        break;
    case ImportacionPublicacion::Resultado::Fallida:
        break;
    case ImportacionPublicacion::Resultado::Importada:
        // When the report says the centre was duplicated, the item chosen for the import is
        // removed and the centre with the report's id is selected, if the combo has one.
        if (informe.centroDuplicado) {
            aviso(2906, plat::sys::Information);
            m_ui->cboCentro->removeItem(indice);
            const int existente = m_ui->cboCentro->findData(informe.idCentro);
            if (existente >= 0)
                m_ui->cboCentro->setCurrentIndex(existente);
        }
        if (informe.centroRenombrado) {
            // The current item is replaced by one carrying the centre name from the publication
            // data and the report's id, placed last and selected. Which notice follows depends on
            // centroEstabaLibre.
            m_ui->cboCentro->removeItem(m_ui->cboCentro->currentIndex());
            m_ui->cboCentro->addItem(informe.datos.nombreCentro, informe.idCentro);
            m_ui->cboCentro->setCurrentIndex(m_ui->cboCentro->count() - 1);
            aviso(informe.centroEstabaLibre ? 2907 : 2908, plat::sys::Information);
        }
        // The success notice always comes last, after any notice about the centre.
        aviso(4915, plat::sys::Information);
        break;
    }
    close();
}


} // namespace brumel
