#include "HojaAlumnos.h"

#include "AvisosSinConfirmar.h"
#include "Errores.h"
#include "LectorFilasPublicacion.h"
#include "NavegacionHoja.h"
#include "ObservacionesTutor.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmPublicaciones.h"

#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Messages.h"
#include "grid/GradeGrid.h"
#include "grid/ListChoice.h"
#include "db/Database.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace brumel {

HojaAlumnos::HojaAlumnos(const EleccionNotas& eleccion, QWidget* parent) : QDialog(parent), m_eleccion(eleccion)
{
    plat::sys::Help::attach(this, 1);
}

// The controls go after the sheet: what they signal while they go (a focus
// given up, an entry lost) must not reach it.
HojaAlumnos::~HojaAlumnos()
{
    for (QObject* hijo : findChildren<QObject*>())
        hijo->disconnect(this);
}

void HojaAlumnos::IniciarControles(const ControlesHoja& controles)
{
    m_rejillaNotas = controles.notas;
    m_lista = controles.lista;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    auto* navegacion = new NavegacionHoja(*this, *controles.lista, *controles.anterior, *controles.siguiente);
    connect(navegacion, &NavegacionHoja::Eligiendo, this, &HojaAlumnos::TerminarEdicion);
    // Connected before the sheet shows the entry chosen: the edit ends for
    // the rows of the entry left, however the list changed.
    connect(controles.lista, &QComboBox::currentIndexChanged, this, &HojaAlumnos::TerminarEdicion);

    using plat::grid::GradeGrid;
    connect(controles.notas, &GradeGrid::enterCell, this, &HojaAlumnos::qfgNotasAlumno_EnterCell);
    connect(controles.notas, &GradeGrid::afterEdit, this, &HojaAlumnos::qfgNotasAlumno_AfterEdit);
    connect(controles.notas, &GradeGrid::lostFocus, this, &HojaAlumnos::qfgNotasAlumno_LostFocus);
    connect(controles.aceptar, &QAbstractButton::clicked, this, &HojaAlumnos::cmdAceptar_Click);
    connect(controles.cancelar, &QAbstractButton::clicked, this, &HojaAlumnos::cmdCancelar_Click);
    // The lists of values (the tutor's observation) take no wheel, and an
    // entry highlighted in them with a key is chosen however the list
    // closes, as in the grids; the list the teacher moves through takes
    // the wheel.
    for (QComboBox* lista : findChildren<QComboBox*>())
        if (lista != controles.lista)
            plat::grid::keepHighlightAsChoice(lista);
}

plat::db::Connection& HojaAlumnos::conNotas() { return denBrumel::instancia().conNotas(); }

QString HojaAlumnos::RotuloObservacion() { return NombreObservacionTutor(conNotas()).value_or(QString()); }

void HojaAlumnos::PrepararVentana()
{
    cIFunciones().CargarTextos(this);
    setWindowTitle(windowTitle() + QLatin1Char(' ') + m_titulo + QStringLiteral(" - ") + Texto(4170) + QLatin1Char(' ')
                   + m_eleccion.Evaluacion);
}

void HojaAlumnos::AvisarSinAlumnos(int texto)
{
    plat::sys::setBusy(false);
    plat::sys::beep();
    plat::sys::msgBox(Texto(texto), plat::sys::Information | plat::sys::OkOnly, Texto(100));
}

bool HojaAlumnos::TerminarCarga(int danadas, int textoSinAlumnos)
{
    if (danadas > 0)
        AvisarPublicacionDanada();
    if (m_eleccion.IDPersonalUsuario == 0 || m_alumnos.cantidad() == 0 || m_lista->count() == 0) {
        AvisarSinAlumnos(textoSinAlumnos);
        return false;
    }
    m_estado.Cargando = false;
    m_cargado = true;
    return true;
}

void HojaAlumnos::TerminarEdicion()
{
    for (plat::grid::GradeGrid* rejilla : findChildren<plat::grid::GradeGrid*>())
        rejilla->commitEdit();
}

void HojaAlumnos::Aceptar(const std::function<void()>& guardar)
{
    TerminarEdicion();
    setEnabled(false);
    plat::sys::setBusy(true);
    try {
        GuardarEnPublicacion(guardar);
    } catch (...) {
        plat::sys::setBusy(false);
        setEnabled(true);
        MostrarErrorActual();
        return;
    }
    if (frmPublicaciones* publicaciones = frmPublicaciones::Instancia())
        publicaciones->setModificado(true);
    plat::sys::setBusy(false);
    // Saved, though the disk may not have confirmed it: the sheet closes as
    // saved, once the teacher has been told.
    AvisarSinConfirmar({&conNotas()});
    setEnabled(true);
    accept();
}

// A publication file removed and put back while the sheet was open is
// another file: the connection still holds the one removed, and SQLite
// refuses to write through it. The connection opens the file now in place
// and the save runs once more; while no file is there, that opening says so.
void HojaAlumnos::GuardarEnPublicacion(const std::function<void()>& guardar)
{
    try {
        guardar();
        return;
    } catch (const plat::db::DbError& error) {
        if (!error.fileMoved())
            throw;
    }
    plat::db::reopen(conNotas());
    PublicacionReabierta();
    guardar();
}

std::unique_ptr<QWidget> HojaCargada(std::unique_ptr<HojaAlumnos> hoja, const EleccionNotas& eleccion)
{
    hoja->setTitulo(eleccion.Titulo());
    if (!hoja->Cargar())
        return nullptr;
    return hoja;
}

// The grid was filled before the window had its size: its first row's
// cell, made current then, scrolled the names out of a view that was still
// narrow, and the designed width shows few grade columns.
void HojaAlumnos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    if (m_rejillaNotas)
        MostrarColumnas(*m_rejillaNotas);
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void HojaAlumnos::MostrarColumnas(plat::grid::GradeGrid& rejilla)
{
    QTableView* vista = rejilla.view();
    int columnas = 0;
    for (int c = 0; c < rejilla.cols(); ++c)
        if (!vista->isColumnHidden(c))
            columnas += vista->columnWidth(c);
    const int falta = columnas - vista->viewport()->width();
    if (const QScreen* pantalla = screen(); pantalla && falta > 0) {
        const int libre = pantalla->availableGeometry().width() - frameGeometry().width();
        if (libre > 0)
            resize(width() + std::min(falta, libre), height());
    }
    vista->horizontalScrollBar()->setValue(vista->horizontalScrollBar()->minimum());
}

} // namespace brumel
