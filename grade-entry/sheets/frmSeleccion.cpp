/*
 * Lets the teacher choose how to enter grades for one kind of publication row and opens the window
 * of that way. fabrica maps each row kind and entry mode to the constructor of that mode's window.
 * The same map decides which mode buttons and which opening button are enabled. MostrarSeleccion
 * builds the dialog with the grade row's user, section, course and evaluation, and shows it
 * modally. Button 0 creates the window, passes it those ids, loads and shows it, and then closes
 * the selection unless m_noDescargar is set.
 */
#include "frmSeleccion.h"
#include "ui_frmSeleccion.h"

#include "Errores.h"
#include "IndicesPublicacion.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmNotaManual1.h"
#include "frmNotaManual1pte.h"
#include "frmNotaMateria1.h"
#include "frmNotaMateria1pte.h"
#include "modPrincipal.h"

#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Modal.h"

#include <QApplication>

namespace brumel {

namespace {
using Fabrica = std::unique_ptr<VentanaSeleccion> (*)(frmSeleccion&);

// The returned pointer owns the window, and the window has the selection dialog as its Qt parent.
template <class Ventana>
std::unique_ptr<VentanaSeleccion> crear(frmSeleccion& seleccion)
{
    return std::make_unique<Ventana>(seleccion, &seleccion);
}

// The selection window of each row kind and entry mode; none where that
// window does not exist, and the chooser then does not offer the mode.
Fabrica fabrica(TipoFilaPublicacion tipo, ModoEntrada modo)
{
    // Only Normal and Pendiente rows have windows; any other row kind gets null in both modes.
    if (tipo == TipoFilaPublicacion::Normal && modo == ModoEntrada::Alumnos)
        return &crear<frmNotaManual1>;
    if (tipo == TipoFilaPublicacion::Normal && modo == ModoEntrada::Materias)
        return &crear<frmNotaMateria1>;
    if (tipo == TipoFilaPublicacion::Pendiente && modo == ModoEntrada::Alumnos)
        return &crear<frmNotaManual1pte>;
    if (tipo == TipoFilaPublicacion::Pendiente && modo == ModoEntrada::Materias)
        return &crear<frmNotaMateria1pte>;
    return nullptr;
}
} // namespace

frmSeleccion::frmSeleccion(TipoFilaPublicacion tipoFila, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmSeleccion>()), m_tipoFila(tipoFila)
{
    m_ui->setupUi(this);
    plat::sys::Help::attach(this, 1);
    // A fixed dialog: its layout holds it at the size of its contents.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Button 0 opens the chosen mode's window, and button 1 closes the dialog.
    connect(m_ui->cmdSeleccion_0, &QPushButton::clicked, this, [this] { cmdSeleccion_Click(0); });
    connect(m_ui->cmdSeleccion_1, &QPushButton::clicked, this, [this] { cmdSeleccion_Click(1); });
    // Each change of mode checks again whether button 0 has a window to open.
    connect(m_ui->optAlumnos, &QRadioButton::toggled, this, &frmSeleccion::HabilitarModos);
    // A failure to load the texts is reported, but the dialog is still built and its modes are
    // still enabled.
    try {
        cIFunciones().CargarTextos(this);
    } catch (...) {
        MostrarErrorActual();
    }
    HabilitarModos();
}

frmSeleccion::~frmSeleccion() = default;

bool frmSeleccion::HayVentana(TipoFilaPublicacion tipo, ModoEntrada modo) { return fabrica(tipo, modo) != nullptr; }

ModoEntrada frmSeleccion::Modo() const
{
    // Any state other than optAlumnos checked counts as Materias.
    return m_ui->optAlumnos->isChecked() ? ModoEntrada::Alumnos : ModoEntrada::Materias;
}

void frmSeleccion::HabilitarModos()
{
    m_ui->optAlumnos->setEnabled(HayVentana(m_tipoFila, ModoEntrada::Alumnos));
    m_ui->optMaterias->setEnabled(HayVentana(m_tipoFila, ModoEntrada::Materias));
    m_ui->cmdSeleccion_0->setEnabled(HayVentana(m_tipoFila, Modo()));
}

std::unique_ptr<VentanaSeleccion> frmSeleccion::CrearVentana()
{
    const Fabrica f = fabrica(m_tipoFila, Modo());
    return f ? f(*this) : nullptr;
}

void frmSeleccion::cmdSeleccion_Click(int Index)
{
    if (Index == 1) {
        close();
        return;
    }
    try {
        // The global is set from the checkbox before the window is created and loaded.
        MostrarAnchoCompleto = m_ui->chkMostrar->isChecked();
        std::unique_ptr<VentanaSeleccion> ventana = CrearVentana();
        if (ventana) {
            ventana->setIDSeccion(m_idSeccion);
            ventana->setIDCurso(m_idCurso);
            ventana->setIDEvaluacion(m_idEvaluacion);
            ventana->Cargar();
            ventana->Mostrar();
            // The window is destroyed before the selection closes. With m_noDescargar set, the
            // selection stays open for another choice.
            ventana.reset();
            if (!m_noDescargar)
                close();
        }
    } catch (...) {
        // On a failure, unwinding destroys the window if one was made, and the selection stays
        // open after the error is shown.
        plat::sys::setBusy(false);
        MostrarErrorActual();
    }
    // This line is reached after a success and after a reported failure alike.
    plat::sys::setBusy(false);
}

void MostrarSeleccion(const FilaNotas& fila)
{
    // The publication has just been opened for grade entry; a copy imported
    // without the lookup indexes gets them now.
    CrearIndicesAlAbrir(denBrumel::instancia().conNotas());
    frmSeleccion seleccion(fila.tipo, QApplication::activeWindow());
    // The dialog is a local object, so it ends when this function returns after the modal run.
    seleccion.setIdUsuarioOriginal(fila.IdUsuarioOriginal);
    seleccion.setIDSeccion(fila.IDSeccion);
    seleccion.setIDCurso(fila.IDCurso);
    seleccion.setIDEvaluacion(fila.IDEvaluacion);
    plat::sys::showModal(&seleccion);
}

} // namespace brumel
