#include "frmQIResumenEvaluacion.h"
#include "ui_frmQIResumenEvaluacion.h"

#include "ConsultasResumen.h"
#include "MatrizInfPri.h"
#include "ReparacionPublicacion.h"
#include "ResumenPrincipal.h"

#include "Asistentes.h"
#include "ErroresAsistente.h"
#include "ListasUsuario.h"
#include "TextosInforme.h"
#include "VentanaInforme.h"
#include "cConfiguracion.h"
#include "cConstantes.h"
#include "cInformes.h"
#include "denInformes.h"
#include "frmInforme.h"

#include "com/ComError.h"
#include "db/Database.h"
#include "system/Help.h"
#include "system/Messages.h"

#include <QDir>

namespace informes {

namespace {

constexpr int AnchoTwips = 7920;
constexpr int AltoTwips = 4425;
// The wizard's help is the report library's help contents.
constexpr int ContextoAyuda = 0;

plat::db::Connection& conPublicacion() { return denInformes::instancia().conPublicacion(); }

plat::db::Connection& conBrumel()
{
    plat::db::Connection* con = objConfiguracion().conBrumel();
    if (!con)
        throw plat::com::ComError(plat::com::ErrObjectNotSet, QStringLiteral("conBrumel"));
    return *con;
}

std::optional<qint32> Elegido(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentData().toInt();
}

// Fills combo with the text column of every row and its key column as the
// entry's id, then chooses the first entry; with no row it stays empty.
void CargarCombo(QComboBox* combo, plat::db::Recordset& rs, const QString& texto, const QString& clave)
{
    combo->clear();
    if (rs.recordCount() <= 0)
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        combo->addItem(rs.value(texto).toString(), Id(rs, clave));
    combo->setCurrentIndex(0);
}

} // namespace

frmQIResumenEvaluacion::frmQIResumenEvaluacion(QWidget* parent)
    : AsistenteInforme(parent), m_ui(std::make_unique<Ui::frmQIResumenEvaluacion>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    plat::sys::Help::attach(this, ContextoAyuda);
    for (int i = 0; i <= 4; ++i)
        connect(cbo(i), &QComboBox::activated, this, [this, i] { cboResumen_Click(i); });
    const QList<QPushButton*> botones{m_ui->cmdResumen_0, m_ui->cmdResumen_1, m_ui->cmdResumen_2,
                                      m_ui->cmdResumen_3, m_ui->cmdResumen_4};
    for (int i = 0; i < botones.size(); ++i)
        connect(botones[i], &QPushButton::clicked, this, [this, i] { cmdResumen_Click(i); });
}

frmQIResumenEvaluacion::~frmQIResumenEvaluacion() = default;

QComboBox* frmQIResumenEvaluacion::cbo(int i) const
{
    switch (i) {
    case 0: return m_ui->cboResumen_0;
    case 1: return m_ui->cboResumen_1;
    case 2: return m_ui->cboResumen_2;
    case 3: return m_ui->cboResumen_3;
    default: return m_ui->cboResumen_4;
    }
}

void frmQIResumenEvaluacion::Cargar()
{
    const auto cargar = [this] {
        PrepararVentanaInforme(this, AnchoTwips, AltoTwips);

        plat::db::Recordset rs = TiposEnsenanzaUsuario(conBrumel(), objConfiguracion().IDUsuarioBrumel());
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 tipo = Id(rs, QStringLiteral("IDTipoEnsenanza"));
            (tipo == 1 || tipo == 2 ? m_tiposInfPri : m_tiposResto) << tipo;
        }
        m_ui->tabResumen->setCurrentIndex(0);
        CargarCombo(m_ui->cboResumen_0, rs, QStringLiteral("Nombre"), QStringLiteral("IDTIPOENSENANZA"));
        // The window opens offering the report whatever the cascade found,
        // as long as it has a publication to build from.
        if (m_ui->cboResumen_0->count() > 0 && Elegir(0)) {
            m_informePosible = conPublicacion().isOpen();
            HabilitarControles(true);
        }
    };
    Atrapar(cargar, [this] { Restaurar(); }, ErrorResumen);
}

void frmQIResumenEvaluacion::cboResumen_Click(int index)
{
    Elegir(index);
}

bool frmQIResumenEvaluacion::Elegir(int index)
{
    if (index == 4)
        return true;
    if (index != 3)
        HabilitarControles(false);
    const auto elegir = [this, index] {
        switch (index) {
        case 0: ElegirTipo(); break;
        case 1: ElegirCurso(); break;
        case 2: ElegirSeccion(); break;
        default: ElegirEvaluacion(m_ui->cboResumen_3->currentIndex()); break;
        }
    };
    if (!Atrapar(elegir, [this] { Restaurar(); }, ErrorResumen))
        return false;
    m_informePosible = InformePosible();
    HabilitarControles(true);
    return true;
}

void frmQIResumenEvaluacion::ElegirTipo()
{
    LimpiarCombos(1, 4);
    const qint32 tipo = Elegido(m_ui->cboResumen_0).value_or(0);
    m_ui->chkSoloMaterias->setEnabled(tipo < 3);
    // A type of 0 or less has no courses of its own.
    if (tipo > 0) {
        plat::db::Recordset rs = CursosUsuario(conBrumel(), objConfiguracion().IDUsuarioBrumel(), tipo);
        CargarCombo(m_ui->cboResumen_1, rs, QStringLiteral("Descripcion"), QStringLiteral("IDCurso"));
    }
    ElegirCurso();
}

void frmQIResumenEvaluacion::ElegirCurso()
{
    LimpiarCombos(2, 4);
    if (const std::optional<qint32> curso = Elegido(m_ui->cboResumen_1)) {
        plat::db::Recordset rs = SeccionesUsuario(conBrumel(), objConfiguracion().IDUsuarioBrumel(),
                                                  Elegido(m_ui->cboResumen_0).value_or(0), *curso);
        CargarCombo(m_ui->cboResumen_2, rs, QStringLiteral("Descripcion"), QStringLiteral("IDSeccion"));
    }
    ElegirSeccion();
}

void frmQIResumenEvaluacion::ElegirSeccion()
{
    LimpiarCombos(3, 4);
    CargarEvaluaciones();
}

// The section's evaluations, each with the file of the latest publication
// that holds it; choosing the first connects that file and reads the
// options from it. Where the cascade stopped before a section, or the
// section has no evaluation, the list stays empty, so no report can be
// asked for, and the options are read from the publication still
// connected.
void frmQIResumenEvaluacion::CargarEvaluaciones()
{
    QComboBox* combo = m_ui->cboResumen_3;
    combo->setEnabled(true);
    const std::optional<qint32> seccion = Elegido(m_ui->cboResumen_2);
    if (!seccion) {
        LeerEstadoPublicacion();
        return;
    }
    FiltroEvaluaciones filtro;
    filtro.idUsuarioBrumel = objConfiguracion().IDUsuarioBrumel();
    filtro.idTipoEnsenanza = Elegido(m_ui->cboResumen_0).value_or(0);
    filtro.idCurso = Elegido(m_ui->cboResumen_1).value_or(0);
    filtro.idSeccion = *seccion;
    plat::db::Recordset rs = EvaluacionesSeccion(conBrumel(), filtro);
    m_mapa.Cargar(rs);
    combo->clear();
    if (rs.recordCount() <= 0) {
        combo->setEnabled(false);
        LeerEstadoPublicacion();
        return;
    }
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        combo->addItem(rs.value(QStringLiteral("Descripcion")).toString(),
                       Id(rs, QStringLiteral("IDNumEvaluacion")));
    combo->setCurrentIndex(0);
    ElegirEvaluacion(0);
}

void frmQIResumenEvaluacion::ElegirEvaluacion(int indice)
{
    m_ui->cboResumen_3->setCurrentIndex(indice);
    ConectarEvaluacion();
    // While a report is built the options stay as the teacher left them.
    if (!Generando())
        LeerEstadoPublicacion();
}

// Points conPublicacion at the chosen evaluation's publication; a file it
// had to open is repaired if it lacks the summary's tables.
void frmQIResumenEvaluacion::ConectarEvaluacion()
{
    const std::optional<qint32> evaluacion = Elegido(m_ui->cboResumen_3);
    if (!evaluacion)
        return;
    const QString ruta = m_mapa.Ruta(*evaluacion);
    plat::db::Connection& con = conPublicacion();
    const bool yaConectada = con.isOpen() && con.dataSource() == ruta;
    ConectarPublicacion(ruta);
    if (!yaConectada)
        Reparar();
}

void frmQIResumenEvaluacion::Reparar()
{
    if (!conPublicacion().isOpen())
        return;
    try {
        RepararPublicacion(conPublicacion());
    } catch (...) {
        // A publication that cannot be repaired is left as it is; the
        // builders meet the missing table and say so.
    }
    // A repair in the file, though the disk did not confirm it, is done:
    // the teacher is told once.
    if (const plat::sys::FileError aviso = conPublicacion().takeUnconfirmedCommit()) {
        plat::sys::beep();
        plat::sys::msgBox(aviso.message, plat::sys::Exclamation | plat::sys::OkOnly, TextoRecurso(100));
    }
}

// What the connected publication says of the options: whether type 3 is
// graded by objectives, whether recovery applies to the chosen sections,
// and the teachers of the section.
void frmQIResumenEvaluacion::LeerEstadoPublicacion()
{
    plat::db::Connection& con = conPublicacion();
    if (!con.isOpen())
        return;
    plat::db::Recordset rs =
        con.execute(QStringLiteral("SELECT Objetivos FROM Sistemacalificacion WHERE CodTipoEnsenanza=3"));
    m_objetivos = !rs.eof() && Id(rs, QStringLiteral("Objetivos")) != 0;

    const EleccionResumen eleccion = Eleccion();
    const ListaIds tipos = eleccion.tipo ? ListaIds{*eleccion.tipo} : m_tiposInfPri + m_tiposResto;
    rs = con.execute(QStringLiteral("SELECT DISTINCT Seccion.Seguimiento FROM Seccion WHERE Seccion.IDSeccion IN(%1) "
                                    "ORDER BY Seccion.Seguimiento ASC")
                         .arg(ConsultaSecciones(eleccion, tipos)));
    const bool seguimiento = !rs.eof() && Id(rs, QStringLiteral("Seguimiento")) != 0;
    // Its own flag: during the cascade its page is disabled, and with it
    // the box, whatever the box's own flag says.
    const bool recuperacion = seguimiento && !m_objetivos;
    m_ui->chkRecuperacion->setEnabled(recuperacion);
    if (!recuperacion)
        m_ui->chkRecuperacion->setChecked(false);

    LimpiarCombos(4, 4);
    if (!eleccion.seccion || *eleccion.seccion == 0)
        return;
    rs = con.execute(
        QStringLiteral("SELECT Personal.Apellido1||' '||Personal.Apellido2||', '||Personal.Nombre AS Profesor, "
                       "Personal.IDPersonal, -1 AS Tutor FROM Personal INNER JOIN Seccion ON "
                       "Personal.IDPersonal=Seccion.codTutor WHERE Seccion.IDSeccion=? "
                       "UNION SELECT Personal.Apellido1||' '||Personal.Apellido2||', '||Personal.Nombre, IDPersonal, "
                       "0 AS Tutor FROM Personal INNER JOIN (MateriaDetalles INNER JOIN TipoMateria ON "
                       "MateriaDetalles.codTipoMateria=TipoMateria.IDTipoMateria) ON "
                       "Personal.IDPersonal=MateriaDetalles.codPersonal OR "
                       "Personal.IDPersonal=MateriaDetalles.codPersonalAsociado WHERE MateriaDetalles.codSeccion=? AND "
                       "TipoMateria.codEspecificarTipoMateria IN(1,4) ORDER BY Profesor ASC, Tutor ASC"),
        {*eleccion.seccion, *eleccion.seccion});
    CargarComboProfesores(rs);
}

// The teachers of the section: its tutor, marked as such when he also
// teaches there, and every teacher of its subjects, by name, after an
// empty entry that stands for no particular teacher and stays chosen.
void frmQIResumenEvaluacion::CargarComboProfesores(plat::db::Recordset& rs)
{
    QComboBox* combo = m_ui->cboResumen_4;
    combo->clear();
    if (rs.recordCount() <= 0)
        return;
    int modo = 0;
    qint32 tutor = 0;
    rs.setFilter(QStringLiteral("TUTOR=-1"));
    if (!rs.eof()) {
        tutor = Id(rs, QStringLiteral("IDPersonal"));
        modo = 1;
        rs.setFilter(QStringLiteral("IDPERSONAL=%1 AND TUTOR=0").arg(tutor));
        if (!rs.eof())
            modo = 2;
    }
    rs.setFilter(QString());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant texto = rs.value(QStringLiteral("Profesor"));
        const qint32 id = Id(rs, QStringLiteral("IDPersonal"));
        const bool esFilaTutor = Id(rs, QStringLiteral("Tutor")) != 0;
        if (modo == 1 && esFilaTutor)
            continue;
        if (modo == 2 && esFilaTutor)
            combo->addItem(texto.toString() + QStringLiteral(" (") + TextoRecurso(623) + u')', 0);
        else if (modo == 2 && id == tutor)
            combo->addItem(texto.toString() + QStringLiteral(" (") + TextoRecurso(624) + u')', id);
        else if (modo != 2 || !texto.isNull())
            combo->addItem(texto.toString(), id);
    }
    combo->insertItem(0, QString(), 0);
    combo->setCurrentIndex(0);
}

void frmQIResumenEvaluacion::LimpiarCombos(int desde, int hasta)
{
    for (int i = desde; i <= hasta; ++i)
        cbo(i)->clear();
}

void frmQIResumenEvaluacion::HabilitarControles(bool habilitar)
{
    for (QPushButton* b : {m_ui->cmdResumen_0, m_ui->cmdResumen_1, m_ui->cmdResumen_4})
        b->setEnabled(habilitar);
    m_ui->cmdResumen_2->setEnabled(habilitar && m_informePosible);
    m_ui->cmdResumen_3->setEnabled(habilitar && m_informePosible);
    m_ui->fraResumen_0->setEnabled(habilitar);
    m_ui->fraResumen_1->setEnabled(habilitar);
}

void frmQIResumenEvaluacion::Restaurar()
{
    m_informePosible = false;
    HabilitarControles(true);
}

// The cascade found an evaluation and has its publication open. A type
// of 0 or less has none: the report is offered for it only when the window
// opens on it (Cargar).
bool frmQIResumenEvaluacion::InformePosible() const
{
    const std::optional<qint32> evaluacion = Elegido(m_ui->cboResumen_3);
    if (!evaluacion || !m_mapa.Contiene(*evaluacion))
        return false;
    const plat::db::Connection& con = conPublicacion();
    return con.isOpen() && con.dataSource() == m_mapa.Ruta(*evaluacion);
}

EleccionResumen frmQIResumenEvaluacion::Eleccion() const
{
    EleccionResumen e;
    e.tipo = Elegido(m_ui->cboResumen_0);
    e.curso = Elegido(m_ui->cboResumen_1);
    e.seccion = Elegido(m_ui->cboResumen_2);
    e.evaluacion = Elegido(m_ui->cboResumen_3);
    e.primeraEvaluacion = m_ui->cboResumen_3->currentIndex() == 0;
    e.recuperacion = m_ui->chkRecuperacion->isChecked();
    e.marcar = m_ui->chkMarcar->isChecked();
    e.soloMaterias = m_ui->chkSoloMaterias->isChecked();
    e.alfabetico = m_ui->optResumen_1->isChecked();
    e.generando = Generando();
    e.tiposInfPri = m_tiposInfPri;
    e.tiposResto = m_tiposResto;
    e.objetivos = m_objetivos;
    return e;
}

int frmQIResumenEvaluacion::GenerarMatriz(const ListaIds& tipos, QStringList& cortadas)
{
    const EleccionResumen eleccion = Eleccion();
    const denInformes& entorno = denInformes::instancia();
    return GenerarResumenInfPri({entorno.conPublicacion(), entorno.conInformes(), eleccion, &cortadas}, tipos);
}

int frmQIResumenEvaluacion::GenerarPrincipal(const ListaIds& tipos, qint32& bloque, QStringList& cortadas)
{
    const EleccionResumen eleccion = Eleccion();
    const denInformes& entorno = denInformes::instancia();
    return GenerarResumenEvaluacion({entorno.conPublicacion(), entorno.conInformes(), eleccion, &cortadas}, tipos,
                                    bloque);
}

int frmQIResumenEvaluacion::NumeroEvaluaciones() const { return m_ui->cboResumen_3->count(); }

void frmQIResumenEvaluacion::Mostrar(EjecucionInforme& ejecucion, const QString& archivo, int boton, bool alfabetico)
{
    const QString ruta = QDir(objConfiguracion().RutaAplicacion()).filePath(QStringLiteral("Informes/") + archivo);
    cInformes().MostrarInforme(ejecucion, ruta, boton, std::nullopt, alfabetico);
}

void frmQIResumenEvaluacion::cmdResumen_Click(int index)
{
    switch (index) {
    case 0: Ayuda(ContextoAyuda); break;
    case 1: Anterior(); break;
    case 2:
    case 3:
        Generar([this, index] { EjecutarResumen(*this, denInformes::instancia().conInformes(), index, m_hayDatos); },
                ErrorResumen);
        break;
    case 4: Salir(); break;
    default: break;
    }
}

void RegistrarResumenEvaluacion()
{
    RegistrarAsistente(QString::fromLatin1(cConstantes::ResumenEvaluacion), [] {
        auto asistente = std::make_unique<frmQIResumenEvaluacion>();
        asistente->Cargar();
        return std::unique_ptr<QWidget>(std::move(asistente));
    });
}

} // namespace informes
