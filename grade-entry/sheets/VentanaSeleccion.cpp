/*
 * A dialog where the teacher picks teaching type, course, section and evaluation. Each choice
 * refills the list below it: type to courses, course to sections, section to evaluations. The
 * choices also decide whether the recovery and promotion boxes show. Seleccionar drives this
 * cascade from code as well as from clicks, and m_eventosActivos holds back the section and
 * evaluation handlers while one of them refills another list. The accept button builds the sheet
 * through CrearHoja from Eleccion(). Mostrar then alternates between this window and that sheet,
 * and every handler runs inside Atrapar so an error is reported rather than left half-done.
 */
#include "VentanaSeleccion.h"
#include "ValoresLeidos.h"
#include "ui_VentanaSeleccion.h"

#include "BdPublicacion.h"
#include "Errores.h"
#include "Textos.h"
#include "cIFunciones.h"
#include "denBrumel.h"
#include "frmSeleccion.h"

#include "system/Help.h"
#include "system/Hourglass.h"
#include "system/Messages.h"
#include "system/Modal.h"

#include <QKeyEvent>

namespace brumel {

namespace {
// Name of the property that marks a list as locked; eventFilter checks it.
const char* const Bloqueado = "Bloqueado";

// Evaluations listed ordinary before final and, within each, ordinary
// before extraordinary (yes is -1), each group in its order in time.
const QString OrdenEvaluaciones =
    QStringLiteral(" ORDER BY NumEvaluacion.Final DESC, NumEvaluacion.Extraordinaria DESC, NumEvaluacion.Orden");
} // namespace

// Any exception turns events back on and clears the busy cursor before the error is shown, so a
// failed handler does not leave the lists inert or the cursor busy.
template <class F>
void VentanaSeleccion::Atrapar(F&& f)
{
    try {
        f();
    } catch (...) {
        m_eventosActivos = true;
        plat::sys::setBusy(false);
        MostrarErrorActual();
    }
}

VentanaSeleccion::VentanaSeleccion(frmSeleccion& seleccion, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::VentanaSeleccion>()), m_seleccion(seleccion)
{
    m_ui->setupUi(this);
    plat::sys::Help::attach(this, 1);
    // A fixed dialog: its layout holds it at the size of its contents.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // A list hidden behind its label, and a check box hidden, keep their
    // room, so the window keeps its size whatever is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->cboTipoEnsenanza, m_ui->cboCursos, m_ui->cboSecciones,
                                                      m_ui->cboEvaluaciones, m_ui->chkRecuperacion, m_ui->chkTodosProm}) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }

    // Each list's activation runs its handler inside Atrapar. The event filter lets a locked list
    // swallow input.
    const std::pair<QComboBox*, void (VentanaSeleccion::*)()> listas[] = {
        {m_ui->cboTipoEnsenanza, &VentanaSeleccion::cboTipoEnsenanza_Click},
        {m_ui->cboCursos, &VentanaSeleccion::cboCursos_Click},
        {m_ui->cboSecciones, &VentanaSeleccion::cboSecciones_Click},
        {m_ui->cboEvaluaciones, &VentanaSeleccion::cboEvaluaciones_Click},
    };
    for (const auto& [combo, manejador] : listas) {
        combo->installEventFilter(this);
        connect(combo, &QComboBox::activated, this, [this, m = manejador] { Atrapar([this, m] { (this->*m)(); }); });
    }
    // All three buttons go through cmdNotaManual1_Click with their index.
    const std::pair<QPushButton*, int> botones[] = {
        {m_ui->cmdNotaManual1_0, 0}, {m_ui->cmdNotaManual1_1, 1}, {m_ui->cmdNotaManual1_2, 2}};
    for (const auto& [boton, indice] : botones)
        connect(boton, &QPushButton::clicked, this, [this, i = indice] { Atrapar([this, i] { cmdNotaManual1_Click(i); }); });
}

VentanaSeleccion::~VentanaSeleccion() = default;

// The grades connection comes from the application-wide denBrumel instance.
plat::db::Connection& VentanaSeleccion::conNotas() const { return denBrumel::instancia().conNotas(); }

void VentanaSeleccion::Cargar()
{
    cIFunciones().CargarTextos(this);
    plat::sys::setBusy(true);
    // The promotion box shares the recovery box's place: the two are never shown together.
    m_ui->chkTodosProm->hide();
    // Events are on so the cascade triggered below runs through every handler.
    m_eventosActivos = true;
    m_ui->chkRecuperacion->setChecked(false);
    m_ui->chkRecuperacion->hide();
    // Accept stays disabled until a section and an evaluation are chosen.
    m_ui->cmdNotaManual1_0->setEnabled(false);

    m_idPersonalUsuario = IDPersonalDeUsuario(conNotas(), m_seleccion.IdUsuarioOriginal());

    plat::db::Recordset tipos = conNotas().execute(QStringLiteral("SELECT * FROM TipoEnsenanza"));
    // Filling the teaching types selects the first one, which cascades into courses, sections and
    // evaluations.
    LlenarCombo(QStringLiteral("IDTipoEnsenanza"), m_ui->cboTipoEnsenanza, tipos);
    plat::db::Recordset evaluaciones =
        conNotas().execute(QStringLiteral("SELECT Descripcion, IDNumEvaluacion FROM NumEvaluacion") + OrdenEvaluaciones);
    LlenarCombo(QStringLiteral("IDNumEvaluacion"), m_ui->cboEvaluaciones, evaluaciones);
    // Selecting entry 0 again reruns each list's handler in order.
    for (QComboBox* combo : {m_ui->cboTipoEnsenanza, m_ui->cboCursos, m_ui->cboSecciones, m_ui->cboEvaluaciones})
        if (combo->count() > 0)
            Seleccionar(combo, 0);

    // The row's course may belong to any teaching type: open on that one.
    SeleccionarTipoDelCurso();
    // An id not found in its list leaves the first entry selected.
    SeleccionarPorDato(m_ui->cboCursos, m_idCurso);
    SeleccionarPorDato(m_ui->cboSecciones, m_idSeccion);
    SeleccionarPorDato(m_ui->cboEvaluaciones, m_idEvaluacion);

    // Teaching type and evaluation are shown, never offered for change;
    // course and section are offered where there is more than one. A list
    // shown as a label stays locked for the life of the window.
    for (QComboBox* combo : {m_ui->cboTipoEnsenanza, m_ui->cboEvaluaciones}) {
        Bloquear(combo);
        MostrarComoEtiqueta(combo, true);
    }
    for (QComboBox* combo : {m_ui->cboCursos, m_ui->cboSecciones}) {
        // A list with one entry is locked and shown as a label; any other count stays a list.
        const bool una = combo->count() == 1;
        if (una)
            Bloquear(combo);
        MostrarComoEtiqueta(combo, una);
    }
    plat::sys::setBusy(false);
}

void VentanaSeleccion::Mostrar()
{
    // The window shows modally. If accepting produced a sheet, that sheet shows modally and is
    // destroyed when closed, and the window returns. Closing the window without a sheet ends the
    // loop.
    for (;;) {
        plat::sys::showModal(this);
        if (!m_hoja)
            return;
        const std::unique_ptr<QWidget> hoja = std::move(m_hoja);
        plat::sys::showModal(hoja.get());
    }
}

EleccionNotas VentanaSeleccion::Eleccion() const
{
    // Any list without a selection contributes id 0 through Dato.
    EleccionNotas e;
    e.IDTipoEnsenanza = Dato(m_ui->cboTipoEnsenanza);
    e.IDCurso = Dato(m_ui->cboCursos);
    e.IDSeccion = Dato(m_ui->cboSecciones);
    e.IDEvaluacion = Dato(m_ui->cboEvaluaciones);
    e.TipoEnsenanza = m_ui->cboTipoEnsenanza->currentText();
    e.Curso = m_ui->cboCursos->currentText();
    e.Seccion = m_ui->cboSecciones->currentText();
    e.Evaluacion = m_ui->cboEvaluaciones->currentText();
    e.ModoRecuperacion = m_modoRecuperacion;
    e.TodosProm = m_todosProm;
    e.IDPersonalUsuario = m_idPersonalUsuario;
    e.IdUsuarioOriginal = m_seleccion.IdUsuarioOriginal();
    return e;
}

void VentanaSeleccion::LlenarCombo(const QString& campo, QComboBox* combo, plat::db::Recordset& rs)
{
    combo->clear();
    if (rs.recordCount() == 0) {
        combo->setEnabled(false);
        return;
    }
    combo->setEnabled(true);
    // Teaching types show Nombre and every other list shows Descripcion; the field name is
    // compared in lower case, so "IDTipoEnsenanza" picks Nombre.
    const QString texto = campo.toLower() == QLatin1String("idtipoensenanza") ? QStringLiteral("Nombre")
                                                                               : QStringLiteral("Descripcion");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        combo->addItem(rs.value(texto).toString(), rs.int32(campo));
    // Selecting the first entry runs this list's handler, so filling one list refills the lists
    // below it.
    if (combo->count() > 0)
        Seleccionar(combo, 0);
}

void VentanaSeleccion::Seleccionar(QComboBox* combo, int indice)
{
    combo->setCurrentIndex(indice);
    if (combo == m_ui->cboTipoEnsenanza)
        cboTipoEnsenanza_Click();
    else if (combo == m_ui->cboCursos)
        cboCursos_Click();
    else if (combo == m_ui->cboSecciones)
        cboSecciones_Click();
    else if (combo == m_ui->cboEvaluaciones)
        cboEvaluaciones_Click();
}

void VentanaSeleccion::SeleccionarPorDato(QComboBox* combo, int dato)
{
    // The loop does not stop at a match: each matching index is selected, so with duplicate data
    // the last one wins after each has rerun the cascade.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == dato)
            Seleccionar(combo, i);
}

void VentanaSeleccion::SeleccionarTipoDelCurso()
{
    plat::db::Recordset rs =
        conNotas().execute(QStringLiteral("SELECT IDCurso, CodTipoEnsenanza FROM Curso WHERE IDCurso=?"), {m_idCurso});
    if (rs.recordCount() == 0)
        return;
    const int tipo = rs.int32(QStringLiteral("CodTipoEnsenanza"));
    const int indice = m_ui->cboTipoEnsenanza->findData(tipo);
    // A type that is already current is not reselected, so the course list is not rebuilt for
    // nothing.
    if (indice >= 0 && indice != m_ui->cboTipoEnsenanza->currentIndex())
        Seleccionar(m_ui->cboTipoEnsenanza, indice);
}

void VentanaSeleccion::Bloquear(QComboBox* combo) { combo->setProperty(Bloqueado, true); }

void VentanaSeleccion::MostrarComoEtiqueta(QComboBox* combo, bool etiqueta)
{
    QLabel* rotulo = combo == m_ui->cboTipoEnsenanza ? m_ui->lblTipoEnsenanza
                     : combo == m_ui->cboCursos      ? m_ui->lblCurso
                     : combo == m_ui->cboSecciones   ? m_ui->lblSeccion
                                                     : m_ui->lblEvaluacion;
    // The label's text is updated only when it is shown.
    if (etiqueta)
        rotulo->setText(combo->currentText());
    rotulo->setVisible(etiqueta);
    combo->setVisible(!etiqueta);
}

int VentanaSeleccion::Dato(const QComboBox* combo) const
{
    return Elegido(combo) ? combo->currentData().toInt() : 0;
}

bool VentanaSeleccion::Elegido(const QComboBox* combo) const { return combo->currentIndex() >= 0; }

// Returns nullopt for an unknown evaluation; otherwise the evaluation's Final flag.
std::optional<bool> VentanaSeleccion::EsFinal(int idEvaluacion)
{
    plat::db::Recordset rs = conNotas().execute(
        QStringLiteral("SELECT IDNumEvaluacion, Final FROM NumEvaluacion WHERE IDNumEvaluacion=?"), {idEvaluacion});
    if (rs.recordCount() == 0)
        return std::nullopt;
    return SiNoLeido(rs, QStringLiteral("Final"));
}

// The recovery box is offered, unticked, for an evaluation that is not
// final, under a grading system with recovery grades, in a section that
// follows up its pupils; otherwise it is hidden.
void VentanaSeleccion::DecidirRecuperacion(bool final)
{
    m_ui->chkRecuperacion->setChecked(false);
    bool mostrar = false;
    // m_recuperaciones is the value left by the last teaching-type choice that read it.
    if (OfreceOpciones() && m_recuperaciones && !final) {
        plat::db::Recordset rs = conNotas().execute(
            QStringLiteral("SELECT IDSeccion, Seguimiento FROM Seccion WHERE IDSeccion=?"), {Dato(m_ui->cboSecciones)});
        mostrar = rs.recordCount() > 0 && SiNoLeido(rs, QStringLiteral("Seguimiento"));
    }
    m_ui->chkRecuperacion->setVisible(mostrar);
}

void VentanaSeleccion::cboTipoEnsenanza_Click()
{
    // With no type chosen, only the course list is cleared and disabled.
    if (!Elegido(m_ui->cboTipoEnsenanza)) {
        m_ui->cboCursos->clear();
        m_ui->cboCursos->setEnabled(false);
        return;
    }
    m_ui->cmdNotaManual1_0->setEnabled(false);
    m_ui->cboCursos->setEnabled(true);
    const int tipo = Dato(m_ui->cboTipoEnsenanza);
    // When LeeRecuperaciones() is false, m_recuperaciones keeps its previous value.
    if (LeeRecuperaciones()) {
        plat::db::Recordset rs = conNotas().execute(
            QStringLiteral("SELECT IDSistemaCalificacion, Recuperaciones FROM SistemaCalificacion WHERE "
                           "CodTipoEnsenanza=?"),
            {tipo});
        // A teaching type without a grading system has no recovery grades.
        m_recuperaciones = !rs.eof() && SiNoLeido(rs, QStringLiteral("recuperaciones"));
    }
    plat::db::Recordset cursos = LeerCursos(tipo);
    LlenarCombo(QStringLiteral("IDCurso"), m_ui->cboCursos, cursos);
}

void VentanaSeleccion::cboCursos_Click()
{
    if (Elegido(m_ui->cboCursos)) {
        m_ui->cmdNotaManual1_0->setEnabled(false);
        m_ui->cboSecciones->setEnabled(true);
        plat::db::Recordset secciones = LeerSecciones(Dato(m_ui->cboCursos));
        LlenarCombo(QStringLiteral("IDSeccion"), m_ui->cboSecciones, secciones);
        // The label mirrors the current section; the list itself shows only with two or more
        // sections.
        m_ui->lblSeccion->setText(m_ui->cboSecciones->currentText());
        const bool varias = m_ui->cboSecciones->count() >= 2;
        m_ui->cboSecciones->setVisible(varias);
        m_ui->lblSeccion->setVisible(!varias);
    } else {
        m_ui->cboSecciones->clear();
    }
    m_ui->cboSecciones->setEnabled(m_ui->cboSecciones->count() > 0);
}

void VentanaSeleccion::cboSecciones_Click()
{
    // Events are turned off while evaluations refill, so the evaluation handler triggered inside
    // LlenarCombo returns at once.
    if (!Elegido(m_ui->cboSecciones) || !m_eventosActivos)
        return;
    m_eventosActivos = false;
    if (Elegido(m_ui->cboEvaluaciones)) {
        m_ui->cmdNotaManual1_0->setEnabled(true);
        // For an unknown evaluation, events are restored and the evaluation list is left unfilled.
        const std::optional<bool> final = EsFinal(Dato(m_ui->cboEvaluaciones));
        if (!final) {
            m_eventosActivos = true;
            return;
        }
        DecidirRecuperacion(*final);
    } else {
        m_ui->cmdNotaManual1_0->setEnabled(false);
    }
    plat::db::Recordset evaluaciones = LeerEvaluaciones(Dato(m_ui->cboSecciones));
    LlenarCombo(QStringLiteral("IDNumEvaluacion"), m_ui->cboEvaluaciones, evaluaciones);
    if (!Elegido(m_ui->cboEvaluaciones))
        m_ui->cmdNotaManual1_0->setEnabled(false);
    m_eventosActivos = true;

    // The sheet grades the evaluation now chosen, the first of the section:
    // the label and the options follow it.
    m_ui->lblEvaluacion->setText(m_ui->cboEvaluaciones->currentText());
    // Called directly because the call made while refilling was skipped with events off.
    cboEvaluaciones_Click();
}

void VentanaSeleccion::cboEvaluaciones_Click()
{
    if (!Elegido(m_ui->cboEvaluaciones) || !m_eventosActivos)
        return;
    // Tutorship is worked out before events are turned off.
    const bool tutor = OfreceOpciones()
                       && EsTutor(conNotas(), m_seleccion.IdUsuarioOriginal(), Dato(m_ui->cboSecciones));
    m_eventosActivos = false;
    if (Elegido(m_ui->cboSecciones)) {
        m_ui->cmdNotaManual1_0->setEnabled(true);
        // An evaluation that is not found counts as not final.
        const bool final = EsFinal(Dato(m_ui->cboEvaluaciones)).value_or(false);
        // Offered to the section's tutor only, in a final evaluation only.
        m_ui->chkTodosProm->setVisible(tutor && final);
        DecidirRecuperacion(final);
    } else {
        m_ui->cmdNotaManual1_0->setEnabled(false);
    }
    m_eventosActivos = true;
}

void VentanaSeleccion::cmdNotaManual1_Click(int Index)
{
    // Index 0 accepts. Indexes 1 and 2 both close the window and differ only in the flag passed to
    // setNoDescargar.
    switch (Index) {
    case 1:
        m_seleccion.setNoDescargar(false);
        close();
        return;
    case 2:
        m_seleccion.setNoDescargar(true);
        close();
        return;
    default:
        break;
    }

    // Every one of the four lists must have a selection, or the teacher is warned and nothing is
    // built.
    for (const QComboBox* combo :
         {m_ui->cboTipoEnsenanza, m_ui->cboCursos, m_ui->cboSecciones, m_ui->cboEvaluaciones}) {
        if (!Elegido(combo)) {
            plat::sys::beep();
            plat::sys::msgBox(QStringLiteral("Intruduzca todos los datos"), plat::sys::Information | plat::sys::OkOnly,
                              Texto(100));
            return;
        }
    }
    plat::sys::setBusy(true);
    plat::db::Recordset rs = conNotas().execute(
        QStringLiteral("SELECT IDNumEvaluacion, Final, Orden FROM NumEvaluacion WHERE IDNumEvaluacion = ?"),
        {Dato(m_ui->cboEvaluaciones)});
    // The boxes are read at accept time into the members that Eleccion copies.
    m_modoRecuperacion = m_ui->chkRecuperacion->isChecked();
    m_todosProm = m_ui->chkTodosProm->isChecked();
    const bool final = rs.recordCount() > 0 && SiNoLeido(rs, QStringLiteral("Final"));
    std::unique_ptr<QWidget> hoja = CrearHoja(final ? TipoHoja::Final : TipoHoja::Ordinaria, Eleccion());
    plat::sys::setBusy(false);
    // With no sheet, the window stays open and the busy cursor is already cleared.
    if (!hoja)
        return;
    m_hoja = std::move(hoja);
    // Once the window hides, Mostrar finds m_hoja set and shows the sheet.
    hide();
}

// Esc leaves as "&Salir" does; the close box leaves without telling the
// chooser anything.
void VentanaSeleccion::keyPressEvent(QKeyEvent* event)
{
    // Only Esc with no modifier keys is redirected; any other key press passes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_ui->cmdNotaManual1_1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A locked list keeps its entry whatever the teacher does to it.
bool VentanaSeleccion::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse presses, double clicks, wheel turns and key presses are swallowed; any other event
    // type passes through.
    if (watched->property(Bloqueado).toBool()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

plat::db::Recordset VentanaSeleccion::LeerCursos(int idTipoEnsenanza)
{
    return conNotas().execute(
        QStringLiteral("SELECT Descripcion, IDCurso FROM Curso WHERE codTipoEnsenanza=? ORDER BY Orden"), {idTipoEnsenanza});
}

plat::db::Recordset VentanaSeleccion::LeerSecciones(int idCurso)
{
    // Sections are ordered by description under the NOCASE_UNICODE collation.
    return conNotas().execute(
        QStringLiteral("SELECT Descripcion, IDSeccion FROM Seccion WHERE codCurso=? ORDER BY Descripcion COLLATE NOCASE_UNICODE"), {idCurso});
}

plat::db::Recordset VentanaSeleccion::LeerEvaluaciones(int idSeccion)
{
    // Only the evaluations linked to the section, in the same order as the full list.
    return conNotas().execute(
        QStringLiteral("SELECT IDNumEvaluacion, Descripcion FROM NumEvaluacion INNER JOIN Seccion_NumEvaluacion "
                       "ON Seccion_NumEvaluacion.codNumEvaluacion=NumEvaluacion.IDNumEvaluacion "
                       "WHERE Seccion_NumEvaluacion.codSeccion=?")
            + OrdenEvaluaciones,
        {idSeccion});
}

} // namespace brumel
