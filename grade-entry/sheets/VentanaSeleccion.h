#pragma once
// Step 2 of grade entry: the window in which the teacher fixes the teaching
// type, course, section and evaluation to grade, before the grade sheet
// opens. The selection windows by pupil and by subject, for ordinary and for
// pending subjects, are this window: they differ in the queries behind the
// course, section and evaluation lists, in the options they offer and in
// the sheets they open, which subclasses give.
//
// The four lists cascade: choosing a teaching type fills its courses, a
// course its sections, a section its evaluations. Choosing an entry in code
// runs the same handler as the teacher's choice, so a list that is filled
// and has its first entry chosen fills the next one.

#include "EleccionNotas.h"

#include "db/Database.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;

namespace Ui {
class VentanaSeleccion;
}

namespace brumel {

class frmSeleccion;

enum class TipoHoja { Ordinaria, Final };

class VentanaSeleccion : public QDialog {
    Q_OBJECT
public:
    ~VentanaSeleccion() override;

    // The course, section and evaluation of the publication row, on which
    // the lists are positioned when the window is loaded.
    int IDSeccion() const { return m_idSeccion; }
    void setIDSeccion(int v) { m_idSeccion = v; }
    int IDEvaluacion() const { return m_idEvaluacion; }
    void setIDEvaluacion(int v) { m_idEvaluacion = v; }
    int IDCurso() const { return m_idCurso; }
    void setIDCurso(int v) { m_idCurso = v; }

    bool ModoRecuperacion() const { return m_modoRecuperacion; }
    bool Recuperaciones() const { return m_recuperaciones; }
    bool EventosActivos() const { return m_eventosActivos; }
    int IDPersonalUsuario() const { return m_idPersonalUsuario; }
    bool TodosProm() const { return m_todosProm; }

    // Fills the lists from the publication open on conNotas and positions
    // them on the row's course, section and evaluation. Database errors
    // reach the caller, which then does not show the window.
    void Cargar();
    // Shows the window modally until the teacher leaves it. A sheet opened
    // by "Siguiente >" is shown modally in its place; when it closes the
    // window comes back with its choices as they were.
    void Mostrar();

    // The choice as the window shows it now.
    EleccionNotas Eleccion() const;

    Ui::VentanaSeleccion* ui() const { return m_ui.get(); }

public slots:
    void cboTipoEnsenanza_Click();
    void cboCursos_Click();
    void cboSecciones_Click();
    void cboEvaluaciones_Click();
    // 0 "Siguiente >", 1 "&Salir", 2 "< Anterior".
    void cmdNotaManual1_Click(int Index);

protected:
    VentanaSeleccion(frmSeleccion& seleccion, QWidget* parent);

    // The sheet for the chosen evaluation, not yet shown; none while the
    // window has no sheet of that kind to open.
    virtual std::unique_ptr<QWidget> CrearHoja(TipoHoja tipo, const EleccionNotas& eleccion) = 0;

    // The rows behind the course, section and evaluation lists (columns
    // Descripcion and the id: IDCurso, IDSeccion, IDNumEvaluacion).
    virtual plat::db::Recordset LeerCursos(int idTipoEnsenanza);
    virtual plat::db::Recordset LeerSecciones(int idCurso);
    virtual plat::db::Recordset LeerEvaluaciones(int idSeccion);
    // Whether the teaching type's grading system is asked about recovery grades.
    virtual bool LeeRecuperaciones() const { return true; }
    // Whether the window may offer recovery entry and, to the section's
    // tutor in a final evaluation, the promotion of every pupil.
    virtual bool OfreceOpciones() const { return true; }

    plat::db::Connection& conNotas() const;
    frmSeleccion& Seleccion() const { return m_seleccion; }

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LlenarCombo(const QString& campo, QComboBox* combo, plat::db::Recordset& rs);
    // Chooses an entry as the teacher would, running the list's handler.
    void Seleccionar(QComboBox* combo, int indice);
    void SeleccionarPorDato(QComboBox* combo, int dato);
    void SeleccionarTipoDelCurso();
    void Bloquear(QComboBox* combo);
    void MostrarComoEtiqueta(QComboBox* combo, bool etiqueta);
    // The evaluation's Final flag; none when the evaluation has no row.
    std::optional<bool> EsFinal(int idEvaluacion);
    void DecidirRecuperacion(bool final);
    int Dato(const QComboBox* combo) const;
    bool Elegido(const QComboBox* combo) const;
    // Runs a handler the teacher started, showing the error box on failure.
    template <class F>
    void Atrapar(F&& f);

    std::unique_ptr<Ui::VentanaSeleccion> m_ui;
    frmSeleccion& m_seleccion;
    bool m_modoRecuperacion = false;
    bool m_recuperaciones = false;
    bool m_eventosActivos = false;
    int m_idPersonalUsuario = 0;
    bool m_todosProm = false;
    int m_idSeccion = 0;
    int m_idEvaluacion = 0;
    int m_idCurso = 0;
    // The sheet "Siguiente >" asked for, shown by Mostrar once this window is hidden.
    std::unique_ptr<QWidget> m_hoja;
};

} // namespace brumel
