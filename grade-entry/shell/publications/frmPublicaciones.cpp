/*
 * Runs the publications window of the logged-in user. Cargar reads the user's register rows and
 * opens each publication database, listing its rows both into the grid and into a
 * ColeccionPublicaciones kept beside it. The modify, export, print, import and delete commands
 * then act on the item of the current row. A grid row is linked to its item by the item's key,
 * stored as row data, and to its publication by the id in column cols()-2, which QuitarDeLista and
 * MarcarExportada scan. The constructor registers the window for Instancia, and each command holds
 * the m_ocupado guard. Closing is refused while a command runs; descargar saves the column widths
 * once, whether from closeEvent or from the destructor.
 */
#include "frmPublicaciones.h"
#include "ui_frmPublicaciones.h"

#include "AvisosSinConfirmar.h"
#include "CarpetaImportacion.h"
#include "EntregaInformes.h"
#include "Errores.h"
#include "EsquemaPublicacion.h"
#include "ExportarPublicacion.h"
#include "ImportacionPublicacion.h"
#include "Ocupado.h"
#include "RegistroPublicaciones.h"
#include "Textos.h"
#include "ValoresLeidos.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "modPrincipal.h"

#include "db/Database.h"
#include "registry/Registry.h"
#include "registry/Settings.h"
#include "system/EventThrottle.h"
#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Messages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include <optional>

namespace brumel {

namespace {

// Holds the open window. The constructor sets it, and descargar clears it only when it still
// points at the window being unloaded.
frmPublicaciones*& instancia()
{
    static frmPublicaciones* ventana = nullptr;
    return ventana;
}

// Nine grid columns: the six visible ones, then the course, publication and section ids, which the
// code reads as cols()-3, cols()-2 and cols()-1.
constexpr int Columnas = 9;
// Visible columns: heading text id and default width in twips. Columns 6
// to 8 hold the course, publication and section ids, hidden.
constexpr struct {
    int texto;
    int ancho;
} ColumnasVisibles[] = {{4173, 3915}, {4174, 1425}, {4175, 840}, {4170, 3915}, {4171, 1425}, {4172, 840}};

// Where the widths persist: per user, per version of the program.
const QString AplicacionAnchos = QStringLiteral("Norvex");
// The section name includes VersionPrograma, so each version of the program keeps its own widths.
QString seccionAnchos() { return QStringLiteral("Brumel\\CurrentVersion\\") + VersionPrograma(); }

// Lets the window repaint during long loads; pending input is delivered as well, which is why the
// commands check their guard.
void procesarEventos() { QCoreApplication::processEvents(); }

// Returns the box's answer. No is the default button, so Enter answers No.
int pregunta(int texto)
{
    plat::sys::beep();
    return plat::sys::msgBox(Texto(texto), plat::sys::YesNo | plat::sys::Question | plat::sys::DefaultButton2,
                             Texto(100));
}

void aviso(int texto, int icono)
{
    plat::sys::beep();
    plat::sys::msgBox(Texto(texto), icono | plat::sys::OkOnly, Texto(100));
}

// The register keeps dates as yyyy/mm/dd; the list shows dd/mm/yyyy.
QString fechaMostrada(const QString& fecha)
{
    // Only the first ten characters are parsed. A value that does not parse, an empty one
    // included, is shown as stored.
    const QDate d = QDate::fromString(fecha.left(10), QStringLiteral("yyyy/MM/dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : fecha;
}

TipoFilaPublicacion tipoDe(const plat::db::Recordset& rs)
{
    // TipoDeFila turns the row's Tipo text into a row type.
    return TipoDeFila(TextoLeido(rs.value(QStringLiteral("Tipo"))));
}

QString claveDe(const plat::db::Recordset& rs, int idPublicacion)
{
    // Built from the same type, section and evaluation that CargarColeccion stores in the item, so
    // the row data of a grid row finds that item.
    return ClavePublicacion(tipoDe(rs), idPublicacion, EnteroLeido(rs, QStringLiteral("IDSeccion")),
                            EnteroLeido(rs, QStringLiteral("IDNumEvaluacion")));
}

} // namespace

frmPublicaciones::frmPublicaciones(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmPublicaciones>())
{
    m_ui->setupUi(this);
    plat::sys::Help::attach(this, 1);
    layout()->setMenuBar(m_ui->menuBar);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The designed size is fixed here; AjustarTamano changes it once the rows are in.
    setFixedSize(size());
    // Registered before any load, so Instancia finds the window while it is still loading.
    instancia() = this;

    connect(m_ui->cmdModificar, &QPushButton::clicked, this, &frmPublicaciones::cmdModificar_Click);
    connect(m_ui->mnuEmergenteModificar, &QAction::triggered, this, &frmPublicaciones::cmdModificar_Click);
    connect(m_ui->cmdEliminar, &QPushButton::clicked, this, &frmPublicaciones::cmdEliminar_Click);
    connect(m_ui->mnuEmergenteEliminar, &QAction::triggered, this, &frmPublicaciones::cmdEliminar_Click);
    connect(m_ui->cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->mnuArchivoSalir, &QAction::triggered, this, &QWidget::close);
    connect(m_ui->mnuArchivoImportar, &QAction::triggered, this, &frmPublicaciones::mnuArchivoImportar_Click);
    connect(m_ui->mnuArchivoExportar, &QAction::triggered, this, &frmPublicaciones::mnuArchivoExportar_Click);
    connect(m_ui->mnuImprimir, &QAction::triggered, this, &frmPublicaciones::mnuImprimir_Click);
    connect(m_ui->msgPublicaciones, &plat::grid::ListGrid::rowColChange, this,
            &frmPublicaciones::msgPublicaciones_RowColChange);
    connect(m_ui->msgPublicaciones, &plat::grid::ListGrid::mouseUp, this,
            &frmPublicaciones::msgPublicaciones_MouseUp);
}

frmPublicaciones::~frmPublicaciones()
{
    // Runs the unload steps unless closeEvent already ran them; descargar's own flag makes a
    // second call do nothing.
    descargar();
}

frmPublicaciones* frmPublicaciones::Instancia()
{
    return instancia();
}

bool frmPublicaciones::Cargar()
{
    // The guard is held for the whole load, so commands reached through the events processed while
    // loading return at once.
    Ocupado ocupado(m_ocupado);
    plat::sys::Hourglass reloj;
    // The window is disabled while it loads and enabled again whether or not the load failed.
    setEnabled(false);
    try {
        cIFunciones().CargarTextos(this);
        plat::db::Recordset registro = PublicacionesDelUsuario(denBrumel::instancia().conPublicacion(), m_idCentro,
                                                               m_idUsuario, m_idUsuarioOriginal, m_idCentroOriginal);
        procesarEventos();
        PrepararRejilla();
        // Each register row is one publication. A failing publication becomes an unreadable row,
        // and loading goes on with the next one.
        for (; !registro.eof(); registro.moveNext())
            CargarPublicacion(registro);
        // Columns are fitted only after every row is in, and the window is sized after that, from
        // the fitted widths.
        AjustarColumnas();
        AjustarTamano();
        ActualizarImprimir();
        m_cargado = true;
    } catch (...) {
        MostrarErrorActual();
    }
    setEnabled(true);
    return m_cargado;
}

bool frmPublicaciones::CargarPublicacion(plat::db::Recordset& registro)
{
    // The database is read where this program folder keeps it, and every
    // command works on that same file.
    const QString ruta = RutaPublicacion(TextoLeido(registro.value(QStringLiteral("Bd"))));
    // These start empty so that the catch knows how far reading got: with id still 0 the register
    // row itself could not be read, and no unreadable row is added.
    int id = 0;
    bool exportada = false;
    QString evaluacion;
    QString fecha;
    try {
        id = EnteroLeido(registro, QStringLiteral("IdPublicacion_Usuario"));
        exportada = SiNoLeido(registro, QStringLiteral("Exportada"));
        evaluacion = TextoLeido(registro.value(QStringLiteral("Evaluacion")));
        fecha = TextoLeido(registro.value(QStringLiteral("Fecha")));
        // Each publication gets a connection of its own, built from the program connection's
        // string and then pointed at this publication's file.
        plat::db::Connection publicacion(denBrumel::instancia().conPublicacion().connectionString());
        cIFunciones().EstablecerRutaConexion(publicacion, ruta);
        publicacion.open();
        // A copy imported before generated columns were refused keeps one
        // only to be deleted: grades cannot be saved into it.
        if (const auto columna = ColumnaGeneradaEn(publicacion))
            throw ErrorPrograma(ErrFormatoNoAdmitido,
                                TextoColumnaGenerada(QFileInfo(ruta).fileName(), *columna));
        // So does one whose keys the saves could not find, or with rows a
        // sheet would show one of and save into all.
        if (const auto texto = TextoClavesNoAdmitidas(publicacion, QFileInfo(ruta).fileName()))
            throw ErrorPrograma(ErrFormatoNoAdmitido, *texto);
        // The central user code selects the teacher whose staff id fills the IDPersonal column.
        plat::db::Recordset filas = FilasDePublicacion(publicacion, m_idUsuarioOriginal);
        procesarEventos();
        // The logged-in teacher's staff id, handed to the reports.
        const int idPersonal = EnteroLeido(filas, QStringLiteral("IDPersonal"));
        // The collection is loaded before the grid: a taken key throws before any grid row is
        // added for this publication.
        CargarColeccion(filas, id, ruta, exportada);
        CargarRejilla(filas, id, exportada, evaluacion, fecha);
        // Set only after both loaders succeeded; with several readable publications, the last
        // one's value is kept.
        m_idPersonal = idPersonal;
        return true;
    } catch (...) {
        // One damaged publication must not hide the others, and the teacher
        // can still delete it (and then import it again).
        const InfoError error = errorActual();
        if (id != 0) {
            // Any rows this publication had already added are removed first; a single unreadable
            // row keyed "C<id>" then stands in for them.
            QuitarDeLista(id);
            AgregarIlegible(id, ruta, exportada, evaluacion, fecha);
        }
        plat::sys::beep();
        plat::sys::msgBox(Texto(4922).arg(QDir::toNativeSeparators(ruta)) + QLatin1Char('\n') + TextoError(error),
                          plat::sys::Critical | plat::sys::OkOnly, Texto(100));
        return false;
    }
}

void frmPublicaciones::AgregarIlegible(int idPublicacion, const QString& rutaBd, bool exportada,
                                       const QString& evaluacion, const QString& fecha)
{
    cPublicacion item;
    item.setIdPublicacion(idPublicacion);
    item.setRutaBd(rutaBd);
    item.setExportada(exportada);
    item.setLegible(false);
    m_publicaciones.Add(item);
    plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    const QChar tab = QLatin1Char('\t');
    // Course, section and evaluation columns: the course and section are left empty, the
    // evaluation is the register's. Course and section ids are 0, and the publication id sits in
    // its hidden column, so QuitarDeLista and MarcarExportada still find the row.
    rejilla->addItem(Texto(4923).arg(QFileInfo(rutaBd).fileName()) + tab + tab + tab + evaluacion + tab
                     + fechaMostrada(fecha) + tab + Texto(exportada ? 4912 : 4913) + tab + QLatin1Char('0') + tab
                     + QString::number(idPublicacion) + tab + QLatin1Char('0'));
    rejilla->setRowData(rejilla->rows() - 1, item.Clave());
    // The current row goes back to the heading row, so no publication is current.
    rejilla->setRow(0);
}

const cPublicacion* frmPublicaciones::ItemActual() const
{
    const plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    // Row 0 is the heading row and never holds an item.
    if (rejilla->row() < 1)
        return nullptr;
    const QString clave = rejilla->rowData(rejilla->row()).toString();
    // A row whose data names no item in the collection also gives null.
    return m_publicaciones.Contiene(clave) ? &m_publicaciones.Item(clave) : nullptr;
}

bool frmPublicaciones::RechazarIlegible(const cPublicacion& item) const
{
    // A readable item is let through without a message.
    if (item.Legible())
        return false;
    plat::sys::beep();
    plat::sys::msgBox(Texto(4924).arg(QDir::toNativeSeparators(item.RutaBd())),
                      plat::sys::Exclamation | plat::sys::OkOnly, Texto(100));
    return true;
}

void frmPublicaciones::ActualizarImprimir()
{
    bool legible = false;
    // Print is enabled when at least one item is readable; an empty collection disables it.
    for (const cPublicacion& item : m_publicaciones)
        legible = legible || item.Legible();
    m_ui->mnuImprimir->setEnabled(legible);
}

void frmPublicaciones::AjustarTamano()
{
    // Wide enough for every visible column and tall enough for a good part
    // of the list, within the screen, and centred on it.
    const plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    const QTableWidget* tabla = rejilla->view();
    int twips = 0;
    for (int c = 0; c < rejilla->cols(); ++c)
        twips += rejilla->colWidth(c);
    // Widths are kept in twips, and dividing by 15 gives pixels at 96 dpi. Room is then added for
    // the vertical scroll bar, both frame sides and 4 more pixels. Example: the six design widths
    // add up to 12360 twips, which is 824 pixels, and the hidden columns add 0.
    const int columnas = twips / 15 + tabla->verticalScrollBar()->sizeHint().width() + 2 * tabla->frameWidth() + 4;
    const QMargins margenes = layout() ? layout()->contentsMargins() : QMargins();
    int ancho = std::max(minimumSizeHint().width(), columnas + margenes.left() + margenes.right());
    // The window is at least 420 pixels tall, or its current height if that is more.
    int alto = std::max(height(), 420);
    if (const QScreen* pantalla = screen()) {
        const QRect area = pantalla->availableGeometry();
        // Width and height are capped at nine tenths of the screen's available area.
        ancho = std::min(ancho, area.width() * 9 / 10);
        alto = std::min(alto, area.height() * 9 / 10);
        const bool crece = ancho > width();
        // Once shown, the window never narrows: it only widens to fit wider columns.
        setFixedSize(std::max(ancho, isVisible() ? width() : 0), alto);
        // Centred when it opens; once shown it moves only to stay on screen.
        if (!isVisible())
            move(area.center() - rect().center());
        else if (crece && !area.contains(frameGeometry()))
            move(std::max(area.left(), std::min(x(), area.right() - frameGeometry().width())), y());
    }
}

void frmPublicaciones::PrepararRejilla()
{
    plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    // The grid ends up with the nine columns and only its heading row.
    rejilla->setRows(2);
    rejilla->setCols(Columnas);
    rejilla->setRows(1);
    rejilla->setHighlight(plat::grid::ListGrid::Highlight::Never);
    m_anchoGuardado.assign(std::size(ColumnasVisibles), false);
    for (int c = 0; c < int(std::size(ColumnasVisibles)); ++c) {
        rejilla->setTextMatrix(0, c, Texto(ColumnasVisibles[c].texto));
        // A stored width that is not a width is ignored.
        bool numero = false;
        const int ancho = plat::registry::getSetting(AplicacionAnchos, seccionAnchos(), QString::number(c))
                              .trimmed()
                              .toInt(&numero);
        // A negative or non-numeric stored value counts as no stored width: the column gets its
        // design width, and AjustarColumnas may widen it.
        m_anchoGuardado[std::size_t(c)] = numero && ancho >= 0;
        rejilla->setColWidth(c, m_anchoGuardado[std::size_t(c)] ? ancho : ColumnasVisibles[c].ancho);
    }
    for (int c = int(std::size(ColumnasVisibles)); c < Columnas; ++c)
        rejilla->setColWidth(c, 0);
    m_rejillaPreparada = true;
}

void frmPublicaciones::AjustarColumnas()
{
    // The design widths were made for a smaller font than today's: without
    // a stored width a column is at least as wide as its heading and its
    // widest text. A width the teacher left stays as it was.
    plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    // Only columns without a stored width are fitted, and never narrowed: each takes the larger of
    // its current and its fitting width.
    for (std::size_t c = 0; c < m_anchoGuardado.size(); ++c)
        if (!m_anchoGuardado[c])
            rejilla->setColWidth(int(c), std::max(rejilla->colWidth(int(c)), rejilla->fittingWidth(int(c))));
}

void frmPublicaciones::GuardarAnchosColumnas()
{
    const plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    // A width written but not confirmed by the disk stands: the others are
    // still written, and the teacher is told once.
    std::optional<plat::registry::RegistryError> sinConfirmar;
    // With nine columns this saves columns 0 to 6: the six visible widths and the course id
    // column, whose width is 0.
    for (int c = 0; c <= rejilla->cols() - 3; ++c) {
        try {
            plat::registry::saveSetting(AplicacionAnchos, seccionAnchos(), QString::number(c),
                                        QString::number(rejilla->colWidth(c)));
        } catch (const plat::registry::RegistryError& e) {
            // Any other registry error stops saving the remaining columns and reaches the caller.
            if (!e.unconfirmed())
                throw;
            if (!sinConfirmar)
                sinConfirmar = e;
        }
    }
    if (sinConfirmar)
        throw *sinConfirmar;
}

namespace {
// A publication lists a row per evaluation of each section: each row names
// its own evaluation, or the register's when the row has none.
QString evaluacionDeFila(plat::db::Recordset& rs, const QString& delRegistro)
{
    const QString propia = TextoLeido(rs.value(QStringLiteral("NumEvaluacion.Descripcion")));
    return propia.isEmpty() ? delRegistro : propia;
}
} // namespace

void frmPublicaciones::CargarRejilla(plat::db::Recordset& rs, int idPublicacion, bool exportada,
                                     const QString& evaluacion, const QString& fecha)
{
    // A closed or empty row set adds nothing to the grid.
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    // Redrawing is switched off for the loop; Redibujo's destructor switches it back on at any
    // exit, a thrown error included.
    rejilla->setRedraw(false);
    struct Redibujo {
        plat::grid::ListGrid* r;
        ~Redibujo() { r->setRedraw(true); }
    } redibujo{rejilla};
    const QChar tab = QLatin1Char('\t');
    plat::sys::EventThrottle eventos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Row text: type and name, course, section, evaluation, date and exported text, then the
        // course, publication and section ids, in the order the hidden column positions expect.
        rejilla->addItem(TextoLeido(rs.value(QStringLiteral("Tipo"))) + QLatin1Char(' ')
                         + TextoLeido(rs.value(QStringLiteral("Nombre"))) + tab
                         + TextoLeido(rs.value(QStringLiteral("Curso.Descripcion"))) + tab
                         + TextoLeido(rs.value(QStringLiteral("Seccion.Descripcion"))) + tab
                         + evaluacionDeFila(rs, evaluacion) + tab
                         + fechaMostrada(fecha) + tab + Texto(exportada ? 4912 : 4913) + tab
                         + QString::number(EnteroLeido(rs, QStringLiteral("IDCurso"))) + tab
                         + QString::number(idPublicacion) + tab
                         + QString::number(EnteroLeido(rs, QStringLiteral("IDSeccion"))));
        // The row keeps the key of its own item.
        rejilla->setRowData(rejilla->rows() - 1, claveDe(rs, idPublicacion));
        eventos.processEvents();
    }
    rejilla->setRow(0);
}

void frmPublicaciones::CargarColeccion(plat::db::Recordset& rs, int idPublicacion, const QString& rutaBd,
                                       bool exportada)
{
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    // Items are built first, while the collection is left untouched.
    std::vector<cPublicacion> nuevos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        cPublicacion p;
        p.setIdPublicacion(idPublicacion);
        p.setIDSeccion(EnteroLeido(rs, QStringLiteral("IDSeccion")));
        p.setIDEvaluacion(EnteroLeido(rs, QStringLiteral("IDNumEvaluacion")));
        p.setRutaBd(rutaBd);
        p.setExportada(exportada);
        p.setTipo(tipoDe(rs));
        nuevos.push_back(p);
    }
    // All rows or none: a taken key leaves the collection as it was.
    ColeccionPublicaciones prueba = m_publicaciones;
    for (const cPublicacion& p : nuevos)
        prueba.Add(p);
    m_publicaciones = std::move(prueba);
}

void frmPublicaciones::QuitarDeLista(int idPublicacion)
{
    QStringList claves;
    // The keys are gathered first, because removing items while iterating over the collection
    // would invalidate the iteration.
    for (const cPublicacion& p : m_publicaciones)
        if (p.IdPublicacion() == idPublicacion)
            claves << p.Clave();
    for (const QString& clave : claves)
        m_publicaciones.Remove(clave);
    ActualizarImprimir();

    plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    const QString id = QString::number(idPublicacion);
    // The scan runs from the bottom up, so removing a row does not shift rows not yet checked. It
    // stops at row 1, so the heading row stays.
    for (int fila = rejilla->rows() - 1; fila >= 1; --fila)
        if (rejilla->textMatrix(fila, rejilla->cols() - 2) == id)
            rejilla->removeItem(fila);
    // With only the heading row left, the current row is set to it.
    if (rejilla->rows() == 1)
        rejilla->setRow(0);
}

void frmPublicaciones::HabilitarBotones(bool habilitar)
{
    m_ui->mnuArchivoExportar->setEnabled(habilitar);
    m_ui->cmdModificar->setEnabled(habilitar);
    m_ui->cmdEliminar->setEnabled(habilitar);
}

void frmPublicaciones::msgPublicaciones_RowColChange()
{
    // Highlighting and the row commands follow whether a data row is current.
    const bool fila = m_ui->msgPublicaciones->row() != 0;
    m_ui->msgPublicaciones->setHighlight(fila ? plat::grid::ListGrid::Highlight::Always
                                              : plat::grid::ListGrid::Highlight::Never);
    HabilitarBotones(fila);
}

void frmPublicaciones::msgPublicaciones_MouseUp(Qt::MouseButton boton, const QPoint& posicion)
{
    if (boton != Qt::RightButton)
        return;
    const plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    // A row with row data is an item row and opens the row menu; the heading row opens the File
    // menu.
    if (rejilla->rowData(rejilla->row()).isValid())
        m_ui->mnuEmergente->popup(posicion);
    else
        m_ui->mnuArchivo->popup(posicion);
}

void frmPublicaciones::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // A right click on the window outside the grid opens the File menu.
        m_ui->mnuArchivo->popup(event->globalPosition().toPoint());
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void frmPublicaciones::cmdModificar_Click()
{
    Ocupado ocupado(m_ocupado);
    if (!ocupado.libre())
        return;
    try {
        denBrumel& den = denBrumel::instancia();
        plat::db::Connection& notas = den.conNotas();
        TipoFilaPublicacion tipo = TipoFilaPublicacion::Normal;
        int idSeccion = 0;
        int idCurso = 0;
        int idEvaluacion = 0;
        {
            const cPublicacion* actual = ItemActual();
            // Without a current item nothing happens; an unreadable item is refused with a
            // message.
            if (!actual || RechazarIlegible(*actual))
                return;
            const cPublicacion& item = *actual;
            plat::sys::Hourglass reloj;
            // A connection left open by an earlier failure would have the
            // grade windows edit the wrong publication.
            notas.close();
            const plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
            const int fila = rejilla->row();
            // The course and section ids come from the row's hidden columns; the evaluation and
            // the type come from the item.
            idCurso = EnteroLeido(rejilla->textMatrix(fila, rejilla->cols() - 3));
            idSeccion = EnteroLeido(rejilla->textMatrix(fila, rejilla->cols() - 1));
            idEvaluacion = item.IDEvaluacion();
            tipo = item.Tipo();
            // The grade connection takes the program connection's string first, then this
            // publication's file path.
            notas.setConnectionString(den.conPublicacion().connectionString());
            cIFunciones().EstablecerRutaConexion(notas, item.RutaBd());
            notas.open();
        }
        // Grade entry runs on the open grade connection, which is closed once it returns.
        AbrirSelector(tipo, idSeccion, idCurso, idEvaluacion, m_idUsuarioOriginal);
        if (notas.isOpen())
            notas.close();
    } catch (...) {
        MostrarErrorActual();
    }
}

void frmPublicaciones::mnuArchivoExportar_Click()
{
    Ocupado ocupado(m_ocupado);
    if (!ocupado.libre())
        return;
    try {
        const cPublicacion* actual = ItemActual();
        if (!actual || RechazarIlegible(*actual))
            return;
        // The row's own item names the publication and its file; the delete
        // after saving takes them too, whatever row is current by then.
        const cPublicacion item = *actual;
        // Three callbacks: delete the publication after saving, mark it exported, and pass on the
        // modified flag. The ids and path are captured by value.
        ExportarPublicacion exportar(denBrumel::instancia().conPublicacion(),
                                     {[this, id = item.IdPublicacion(), ruta = item.RutaBd()] {
                                          EliminarPublicacion(id, ruta);
                                      },
                                      [this, id = item.IdPublicacion()] { MarcarExportada(id); },
                                      [this](bool modificado) { setModificado(modificado); }});
        exportar.Ejecutar(item.IdPublicacion(), item.RutaBd());
    } catch (...) {
        MostrarErrorActual();
    }
}

void frmPublicaciones::MarcarExportada(int idPublicacion)
{
    plat::grid::ListGrid* rejilla = m_ui->msgPublicaciones;
    // Every grid row of the publication shows the exported text in column cols()-4, the sixth
    // visible column, and every item of the publication is marked exported.
    for (int fila = 1; fila < rejilla->rows(); ++fila)
        if (rejilla->textMatrix(fila, rejilla->cols() - 2).toInt() == idPublicacion)
            rejilla->setTextMatrix(fila, rejilla->cols() - 4, Texto(4912));
    for (cPublicacion& item : m_publicaciones)
        if (item.IdPublicacion() == idPublicacion)
            item.setExportada(true);
}

void frmPublicaciones::mnuImprimir_Click()
{
    Ocupado ocupado(m_ocupado);
    if (!ocupado.libre())
        return;
    // Reports get the staff id that the last readable publication gave; the menu item is enabled
    // only while some item is readable.
    ImprimirInformes(m_idPersonal, m_idUsuarioOriginal, m_idUsuario);
}

void frmPublicaciones::AbrirSelector(TipoFilaPublicacion tipo, int idSeccion, int idCurso, int idEvaluacion,
                                     int idUsuarioOriginal)
{
    FilaNotas fila;
    fila.tipo = tipo;
    fila.IDSeccion = idSeccion;
    fila.IDCurso = idCurso;
    fila.IDEvaluacion = idEvaluacion;
    fila.IdUsuarioOriginal = idUsuarioOriginal;
    IntroducirNotas(fila);
}

void frmPublicaciones::cmdEliminar_Click()
{
    Ocupado ocupado(m_ocupado);
    if (!ocupado.libre())
        return;
    const cPublicacion* actual = ItemActual();
    // Unreadable items can be deleted as well; only the absence of a current item stops the
    // command.
    if (!actual)
        return;
    const int id = actual->IdPublicacion();
    const QString ruta = actual->RutaBd();
    // Any answer but No deletes; No is the box's default.
    if (pregunta(4911) != plat::sys::ResNo)
        EliminarPublicacion(id, ruta);
}

void frmPublicaciones::EliminarPublicacion(int id, const QString& ruta)
{
    // Through an import folder that leads elsewhere nothing goes, and the
    // publication stays registered until the folder is put right.
    if (RechazarEnlaceFuera(QFileInfo(ruta).path()))
        return;
    try {
        plat::sys::Hourglass reloj;
        // Register and index rows go together, so the index never holds rows
        // under an id that the next import may draw again. Gone, though the
        // disk may not have confirmed it: the file goes too.
        plat::db::Connection& programa = denBrumel::instancia().conPublicacion();
        EliminarRegistroPublicacion(programa, id);
        AvisarSinConfirmar({&programa});
        procesarEventos();
        // The list rows go before the file, so a file that cannot be removed leaves no row that
        // points at it.
        QuitarDeLista(id);
        // When BorrarArchivoImportado returns true, an access error naming the file is raised; by
        // then the register row and the list rows are already gone.
        if (!ruta.isEmpty() && BorrarArchivoImportado(ruta))
            throw ErrorPrograma(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1")
                                        .arg(QDir::toNativeSeparators(ruta)));
    } catch (...) {
        const InfoError error = errorActual();
        MostrarError(error);
    }
}

void frmPublicaciones::mnuArchivoImportar_Click()
{
    Ocupado ocupado(m_ocupado);
    if (!ocupado.libre())
        return;
    const std::optional<QString> ruta = plat::sys::openFileDialog(Texto(4909), QString(), Texto(4904), QString());
    if (!ruta || ruta->isEmpty())
        return;

    ImportacionPublicacion::Informe informe;
    {
        plat::sys::Hourglass reloj;
        ImportacionPublicacion importacion(denBrumel::instancia().conPublicacion());
        informe = importacion.ImportarParaUsuario(
            *ruta, {m_idUsuario, m_idCentro, m_idUsuarioOriginal, m_idCentroOriginal});
    }
    // Only a completed import goes on to list the new publication.
    switch (informe.resultado) {
    case ImportacionPublicacion::Resultado::YaRegistrada:
        aviso(4910, plat::sys::Critical);
        return;
    case ImportacionPublicacion::Resultado::Rechazada:
        aviso(4916, plat::sys::Critical);
        return;
    case ImportacionPublicacion::Resultado::Fallida:
    case ImportacionPublicacion::Resultado::Cancelada:
        return;
    case ImportacionPublicacion::Resultado::Importada:
        break;
    }

    // The new publication is registered; its ordinary rows join the list
    // (its pending rows show from the next load on).
    try {
        plat::db::Recordset& filas = informe.filas;
        filas.moveFirst();
        // The first row's evaluation is the fallback for rows that have none of their own.
        const QString evaluacion = TextoLeido(filas.value(QStringLiteral("NumEvaluacion.Descripcion")));
        // Today's date in the register's yyyy/MM/dd form, which fechaMostrada turns into the
        // displayed form.
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        // The destination path goes through RutaPublicacion, so the item holds the same path a
        // later Cargar would compute.
        CargarColeccion(filas, informe.idPublicacion, RutaPublicacion(informe.rutaDestino), false);
        CargarRejilla(filas, informe.idPublicacion, false, evaluacion, hoy);
        AjustarColumnas();
        AjustarTamano();
        aviso(4915, plat::sys::Information);
        ActualizarImprimir();
    } catch (...) {
        const InfoError error = errorActual();
        // Rows of the new publication added before the failure leave the list; the publication
        // stays registered.
        QuitarDeLista(informe.idPublicacion);
        MostrarError(error);
    }
}

void frmPublicaciones::reject()
{
    // Escape closes like "Salir", reminder included.
    close();
}

void frmPublicaciones::closeEvent(QCloseEvent* event)
{
    // Not while a command works on the list (the close box is no input
    // that the command's guard throws away).
    if (m_ocupado) {
        event->ignore();
        return;
    }
    // When something was modified, No keeps the window open.
    if (m_modificado && pregunta(4919) == plat::sys::ResNo) {
        event->ignore();
        return;
    }
    descargar();
    event->accept();
}

void frmPublicaciones::descargar()
{
    if (m_descargado)
        return;
    // The flag is set before saving, so a failed save still counts as unloaded and the destructor
    // does not save again.
    m_descargado = true;
    if (m_rejillaPreparada) {
        try {
            GuardarAnchosColumnas();
        } catch (...) {
            // A failed save is shown, and unloading goes on.
            MostrarErrorActual();
        }
    }
    m_modificado = false;
    // The instance is cleared only when it still points at this window.
    if (instancia() == this)
        instancia() = nullptr;
}

} // namespace brumel
