#include "frmNotaManualFinal.h"
#include "ui_frmNotaManualFinal.h"

#include "AlumnosSeccion.h"
#include "BdPublicacion.h"
#include "EdicionFinal.h"
#include "GuardadoFinal.h"
#include "ListaCelda.h"
#include "NavegacionHoja.h"
#include "NotasPermitidas.h"
#include "ObservacionesTutor.h"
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
    connect(m_ui->cboObservacion, &QComboBox::activated, this, &frmNotaManualFinal::cboObservacion_Click);
    // Only the teacher's click decides: showing a pupil sets the box alone.
    connect(m_ui->chkPromocion, &QCheckBox::clicked, this, &frmNotaManualFinal::chkPromocion_Click);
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
    if (!m_esTutor)
        m_ui->fraObservacion_0->hide();

    m_curso = LeerCursoFinal(conNotas(), m_eleccion.IDCurso);
    m_reglas.emplace(m_curso.promocion, m_esTutor, m_eleccion.TodosProm);
    m_rejilla = std::make_unique<RejillaFinal>(*m_ui->qfgNotasAlumno, conNotas(), m_estado,
                                               m_eleccion.IDTipoEnsenanza, m_curso.medidas);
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
    if (m_alumnos.cantidad() > 0) {
        LlenarListaAlumnos(conNotas(), *m_ui->cboAlumnos, m_alumnos);
        m_ui->cboAlumnos->setCurrentIndex(0);
    }
    MostrarPromocion();
    if (!m_esTutor) {
        m_ui->cboObservacion->setEnabled(false);
        m_ui->chkPromocion->setEnabled(false);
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

void frmNotaManualFinal::MostrarPromocion()
{
    switch (m_reglas->Modo()) {
    case ModoPromocion::Ninguna: m_ui->chkPromocion->hide(); return;
    case ModoPromocion::Promocion: m_ui->chkPromocion->setText(Texto(6190)); break;
    case ModoPromocion::Titulo: m_ui->chkPromocion->setText(Texto(6192)); break;
    }
    m_ui->chkPromocion->show();
    if (const cAlumno* alumno = AlumnoElegido())
        m_ui->chkPromocion->setChecked(ReglasPromocion::Marcada(alumno->Promocion));
}

cAlumno* frmNotaManualFinal::AlumnoElegido() const
{
    if (m_ui->cboAlumnos->currentIndex() < 0)
        return nullptr;
    return &m_alumnos.elemento(m_ui->cboAlumnos->currentData().toInt());
}

cMateria* frmNotaManualFinal::MateriaDeFila(int fila) const
{
    cAlumno* alumno = AlumnoElegido();
    if (!alumno || fila < 1)
        return nullptr;
    return &alumno->Materias().elemento(m_ui->qfgNotasAlumno->textMatrix(fila, m_rejilla->ColumnaClave()));
}

// Shows the pupil chosen in the list: his subjects, decision and observation.
void frmNotaManualFinal::cboAlumnos_Click()
{
    const cAlumno* alumno = AlumnoElegido();
    if (!alumno)
        return;
    auto* rejilla = m_ui->qfgNotasAlumno;
    rejilla->setRedraw(false);
    std::vector<RejillaFinal::Fila> filas;
    for (const cMateria& materia : alumno->Materias())
        filas.push_back({materia.Nombre, &materia, QString::number(materia.IDMateria)});
    m_rejilla->Llenar(m_rejilla->NombreTipoMateria(), filas);

    if (m_reglas->MuestraCasilla())
        m_ui->chkPromocion->setChecked(ReglasPromocion::Marcada(alumno->Promocion));
    CargarObservaciones(*alumno);

    rejilla->setRedraw(true);
    if (rejilla->rows() > 1)
        rejilla->setTopRow(1);
}

// The tutor's observations offered for the course and evaluation, the
// pupil's chosen; the frame shows only when there are some.
void frmNotaManualFinal::CargarObservaciones(const cAlumno& alumno)
{
    m_ui->cboObservacion->clear();
    m_ui->fraObservacion_0->hide();
    if (LlenarObservacionesTutor(conNotas(), m_eleccion, *m_ui->cboObservacion, alumno.Observacion))
        m_ui->fraObservacion_0->show();
}

void frmNotaManualFinal::cboObservacion_Click()
{
    cAlumno* alumno = AlumnoElegido();
    if (alumno && m_ui->cboObservacion->currentIndex() >= 0)
        alumno->Observacion = m_ui->cboObservacion->currentData().toInt();
}

void frmNotaManualFinal::chkPromocion_Click()
{
    if (cAlumno* alumno = AlumnoElegido(); alumno && m_reglas->PuedeDecidir())
        alumno->Promocion = ReglasPromocion::DeCasilla(m_ui->chkPromocion->isChecked());
}

// Entering a cell builds the list its column offers for the row's subject.
void frmNotaManualFinal::qfgNotasAlumno_EnterCell()
{
    m_rejilla->RestaurarAnchos();
    auto* rejilla = m_ui->qfgNotasAlumno;
    const int fila = rejilla->row();
    const int columna = rejilla->col();
    if (!m_estado.RejillaLista || columna > rejilla->cols() - 3 || fila == 0 || columna == 0)
        return;
    const cMateria* materia = MateriaDeFila(fila);
    if (!materia || !CeldaEditable(*materia, columna))
        return;

    if (columna == ColMedidas) {
        LlenarListaCelda(*rejilla, columna, ListaMedidas());
        return;
    }
    const FiltroNotas filtro = FiltroFinal(columna, materia->IDMateria, materia->IDProfesor,
                                           materia->IDProfesorAsociado, materia->Fct);
    OfrecerNotas(*rejilla, columna, LeerNotasPermitidas(conNotas(), m_eleccion, filtro), *this);
}

void frmNotaManualFinal::qfgNotasAlumno_AfterEdit()
{
    auto* rejilla = m_ui->qfgNotasAlumno;
    const int fila = rejilla->row();
    const int columna = rejilla->col();
    if (fila > 0 && m_estado.RejillaLista) {
        if (cMateria* materia = MateriaDeFila(fila)) {
            const int32_t valor = NotaElegida(*rejilla);
            // A support measure needs a final grade: the grade decides
            // whether the measure cell of its row can be edited.
            if (GuardarEleccion(*materia, columna, valor) && columna == ColNota)
                m_rejilla->MarcarBloqueos(fila, *materia);
        }
    }
    m_rejilla->GuardarAnchos();
}

void frmNotaManualFinal::qfgNotasAlumno_LostFocus() { m_rejilla->RestaurarAnchos(); }

// A failed save is rolled back and reported; the sheet stays open with the
// teacher's edits.
void frmNotaManualFinal::cmdAceptar_Click()
{
    Aceptar([this] {
        GuardarNotasFinales(conNotas(), m_alumnos, m_eleccion.IDEvaluacion, m_reglas->EscribeAlumnos());
    });
}

} // namespace brumel
