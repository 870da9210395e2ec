#pragma once
// What the grade sheets share, by pupil and by subject, ordinary and final:
// the teacher's choice they grade, the title the selection window gives
// them, the pupils they load and the flags of their grids; the captions and
// title of their window; the list the teacher moves through with "<", ">"
// and the Up and Down keys; the events of the grade grid, which each family
// of sheets handles with its own grid; and the buttons that close them.
// "&Aceptar" saves every loaded pupil at once and closes the sheet; a save
// that fails leaves the publication as it was and the sheet open with the
// teacher's edits. "&Cancelar" closes without saving. What a grid cell's
// box shows is committed before the sheet shows another entry of its list
// and before it saves.

#include "Coleccion.h"
#include "EleccionNotas.h"
#include "EstadoHoja.h"
#include "cAlumno.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;

namespace plat::db {
class Connection;
}
namespace plat::grid {
class GradeGrid;
}

namespace brumel {

class HojaAlumnos : public QDialog {
    Q_OBJECT
public:
    ~HojaAlumnos() override;

    // Teaching type, course and section as the selection window shows them.
    QString Titulo() const { return m_titulo; }
    void setTitulo(const QString& titulo) { m_titulo = titulo; }

    // Reads the pupils the teacher may grade with their grades, once, and
    // shows the first. False, after the message saying so, when there is
    // nothing to grade: the sheet is then not to be shown. Database errors
    // reach the caller.
    virtual bool Cargar() = 0;
    bool Cargado() const { return m_cargado; }
    bool EsTutor() const { return m_esTutor; }

    const Coleccion<cAlumno>& ColAlumnos() const { return m_alumnos; }

public slots:
    // The grade grid's events: a cell entered, a choice made in it, the
    // grid losing the focus.
    virtual void qfgNotasAlumno_EnterCell() = 0;
    virtual void qfgNotasAlumno_AfterEdit() = 0;
    virtual void qfgNotasAlumno_LostFocus() = 0;
    virtual void cmdAceptar_Click() = 0;
    void cmdCancelar_Click() { reject(); }
    // Ends the edit of a cell in any of the sheet's grids, committing what
    // its box shows.
    void TerminarEdicion();

protected:
    // The controls every sheet's window has.
    struct ControlesHoja {
        QComboBox* lista; // the pupils or subjects the teacher moves through
        QAbstractButton* anterior;
        QAbstractButton* siguiente;
        plat::grid::GradeGrid* notas;
        QAbstractButton* aceptar;
        QAbstractButton* cancelar;
    };

    HojaAlumnos(const EleccionNotas& eleccion, QWidget* parent);
    // Sets the sheet up on its window's controls: a dialog that can be
    // maximised, moving through its list, the grid's events and the buttons
    // reaching their handlers. Called once, as the window is built.
    void IniciarControles(const ControlesHoja& controles);

    static plat::db::Connection& conNotas();
    // The caption of the tutor's observation; empty keeps the designed one.
    virtual QString RotuloObservacion();

    // The captions of the string table, the title with the title given and
    // the evaluation, and the folder of the help.
    void PrepararVentana();
    // Says, with the text given, that there is nothing to grade.
    void AvisarSinAlumnos(int texto);
    // Ends a load whose reading is over: tells of the damaged rows it left
    // out, then either says with the text given that there is nothing to
    // grade (false: no teacher, no pupil or an empty list) or marks the
    // sheet loaded (true).
    bool TerminarCarga(int danadas, int textoSinAlumnos);
    // On the first showing: widens the window to show every column of the
    // grade grid, as far as the screen allows, brings the grid back to its
    // first column and centres the window on the screen.
    void showEvent(QShowEvent* event) override;
    // Runs the save with the sheet disabled. A failure is reported and the
    // sheet stays; a save done marks the publication modified and closes
    // the sheet, after saying what the disk did not confirm of it, if
    // anything.
    void Aceptar(const std::function<void()>& guardar);
    // The connection was opened again on another file: what the load read
    // of the publication to spare the save a reading no longer stands.
    virtual void PublicacionReabierta() {}

    // The grade grid the first showing fits the window to, and the list.
    plat::grid::GradeGrid* m_rejillaNotas = nullptr;
    QComboBox* m_lista = nullptr;
    EleccionNotas m_eleccion;
    QString m_titulo;
    bool m_cargado = false;
    bool m_esTutor = false;
    EstadoHoja m_estado;
    Coleccion<cAlumno> m_alumnos;

private:
    void MostrarColumnas(plat::grid::GradeGrid& rejilla);
    void GuardarEnPublicacion(const std::function<void()>& guardar);

    bool m_mostrada = false;
};

// The sheet titled and loaded for the choice, ready to be shown; none when
// it had nothing to grade, which it has said.
std::unique_ptr<QWidget> HojaCargada(std::unique_ptr<HojaAlumnos> hoja, const EleccionNotas& eleccion);

} // namespace brumel
