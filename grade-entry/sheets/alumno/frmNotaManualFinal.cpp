#include "frmNotaManualFinal.h"
#include "ui_frmNotaManualFinal.h"

#include "AlumnosSeccion.h"
#include "BdPublicacion.h"
#include "GuardadoFinal.h"
#include "NavegacionHoja.h"
#include "NotasPermitidas.h"
#include "ObservacionesTutor.h"
#include "PanelPromocion.h"
#include "RejillaFinal.h"
#include "TransaccionLectura.h"
#include "Textos.h"
#include "denBrumel.h"

#include "db/Database.h"
#include "system/Hourglass.h"

namespace brumel {

namespace {

plat::db::Connection& conNotas() { return denBrumel::instancia().conNotas(); }

} // namespace

frmNotaManualFinal::frmNotaManualFinal(const EleccionNotas& eleccion, QWidget* parent)
    : HojaAlumnos(eleccion, parent), m_ui(std::make_unique<Ui::frmNotaManualFinal>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    new NavegacionHoja(*this, *m_ui->cboAlumnos, *m_ui->cmdAnterior, *m_ui->cmdSiguiente);
    connect(m_ui->cboAlumnos, &QComboBox::currentIndexChanged, this, &frmNotaManualFinal::cboAlumnos_Click);
    m_panel = new PanelPromocion({m_ui->chkPromocion, m_ui->cboObservacion, m_ui->fraObservacion_0}, this);
    auto* rejilla = m_ui->qfgNotasAlumno;
    connect(rejilla, &plat::grid::GradeGrid::enterCell, this, &frmNotaManualFinal::qfgNotasAlumno_EnterCell);
    connect(rejilla, &plat::grid::GradeGrid::afterEdit, this, &frmNotaManualFinal::qfgNotasAlumno_AfterEdit);
    connect(rejilla, &plat::grid::GradeGrid::lostFocus, this, &frmNotaManualFinal::qfgNotasAlumno_LostFocus);
    connect(m_ui->cmdAceptar, &QPushButton::clicked, this, &frmNotaManualFinal::cmdAceptar_Click);
    connect(m_ui->cmdCancelar, &QPushButton::clicked, this, &frmNotaManualFinal::cmdCancelar_Click);
}

frmNotaManualFinal::~frmNotaManualFinal()
{
    // The grid outlives this part of the window and reports the focus it
    // loses while the window is taken down.
    disconnect(m_ui->qfgNotasAlumno, nullptr, this, nullptr);
}

bool frmNotaManualFinal::Cargar()
{
    plat::sys::Hourglass reloj;
    m_estado.Cargando = true;
    PrepararVentana();
    TransaccionLectura lectura(conNotas());

    m_esTutor = brumel::EsTutor(conNotas(), m_eleccion.IdUsuarioOriginal, m_eleccion.IDSeccion);

    m_curso = LeerCursoFinal(conNotas(), m_eleccion.IDCurso);
    m_reglas.emplace(m_curso.promocion, m_esTutor, m_eleccion.TodosProm);
    m_rejilla = std::make_unique<RejillaFinal>(*m_ui->qfgNotasAlumno, conNotas(), m_eleccion, m_estado, *this,
                                               m_curso.medidas);
    m_rejilla->Configurar();

    LeerAlumnosSeccion(conNotas(), m_eleccion, m_esTutor, m_alumnos);
    if (const std::optional<QString> rotulo = NombreObservacionTutor(conNotas()))
        m_ui->lblNotaManual_1->setText(*rotulo);

    CargaFinal carga(conNotas(), m_eleccion, m_esTutor);
    carga.CargarNotas(m_alumnos, *m_reglas);
    // The subjects' column shows the longest name of any pupil.
    int anchoMaterias = 0;
    for (const cAlumno& alumno : m_alumnos)
        for (const cMateria& materia : alumno.Materias())
            anchoMaterias =
                std::max(anchoMaterias, AnchoTexto(*m_ui->qfgNotasAlumno, materia.Nombre + QStringLiteral("    ")));
    m_rejilla->setAnchoTitulo(anchoMaterias);
    m_panel->Preparar(conNotas(), m_eleccion, *m_reglas, true);
    if (m_alumnos.cantidad() > 0) {
        LlenarListaAlumnos(conNotas(), *m_ui->cboAlumnos, m_alumnos);
        m_ui->cboAlumnos->setCurrentIndex(0);
    }
    lectura.Terminar();
    if (carga.FilasDanadas() > 0)
        AvisarPublicacionDanada();

    if (m_eleccion.IDPersonalUsuario == 0 || m_alumnos.cantidad() == 0) {
        AvisarSinAlumnos(6191);
        return false;
    }
    m_estado.Cargando = false;
    m_cargado = true;
    return true;
}

cAlumno* frmNotaManualFinal::AlumnoElegido() const
{
    if (m_ui->cboAlumnos->currentIndex() < 0)
        return nullptr;
    return &m_alumnos.elemento(m_ui->cboAlumnos->currentData().toInt());
}

// Shows the pupil chosen in the list: his subjects, decision and observation.
void frmNotaManualFinal::cboAlumnos_Click()
{
    cAlumno* alumno = AlumnoElegido();
    if (!alumno)
        return;
    auto* rejilla = m_ui->qfgNotasAlumno;
    rejilla->setRedraw(false);
    std::vector<RejillaFinal::Fila> filas;
    for (cMateria& materia : alumno->Materias())
        filas.push_back({materia.Nombre, &materia, QString::number(materia.IDMateria)});
    m_rejilla->Llenar(m_rejilla->NombreTipoMateria(), std::move(filas));

    m_panel->Mostrar(alumno);

    rejilla->setRedraw(true);
    if (rejilla->rows() > 1)
        rejilla->setTopRow(1);
}

void frmNotaManualFinal::qfgNotasAlumno_EnterCell() { m_rejilla->EntrarCelda(); }
void frmNotaManualFinal::qfgNotasAlumno_AfterEdit() { m_rejilla->DespuesEditar(); }
void frmNotaManualFinal::qfgNotasAlumno_LostFocus() { m_rejilla->PerderFoco(); }

// A failed save is rolled back and reported; the sheet stays open with the
// teacher's edits.
void frmNotaManualFinal::cmdAceptar_Click()
{
    Aceptar([this] {
        GuardarNotasFinales(conNotas(), m_alumnos, m_eleccion.IDEvaluacion, m_reglas->EscribeAlumnos());
    });
}

} // namespace brumel
