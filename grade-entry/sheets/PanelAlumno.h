#pragma once
// The page "Tutor" of the ordinary grade sheets: one pupil's values
// (attitude items), the tutor's observation for him, his absences and
// lateness. The panel shows one pupil at a time and writes only into the
// pupil it shows: by pupil the pupil chosen in the list, by subject the
// pupil of the grade grid's current row. What was typed in the boxes, and
// what a values cell's box shows, is stored for the pupil shown before the
// panel shows another one and before the sheet saves; a box left untouched
// keeps the pupil's figure as loaded.
// The boxes take digits only, as many as the form allows, and show a stored
// figure whole however long it is.

#include "EleccionNotas.h"
#include "EstadoHoja.h"

#include <QWidget>
#include <memory>

namespace Ui {
class PanelAlumno;
}
namespace plat::db {
class Connection;
}

namespace brumel {

class RejillaValores;
class cAlumno;
template <class T>
class Coleccion;

class PanelAlumno : public QWidget {
    Q_OBJECT
public:
    explicit PanelAlumno(QWidget* parent = nullptr);
    ~PanelAlumno() override;

    // What the panel works on, given once before it shows anybody: the
    // publication, the teacher's choice, the sheet's flags, whether the
    // teacher tutors the section (only the tutor is offered the
    // observation) and the caption of the observation (empty: the designed one).
    void Preparar(plat::db::Connection& conexion, const EleccionNotas& eleccion, EstadoHoja& estado, bool esTutor,
                  const QString& rotuloObservacion);
    // The values column is wide enough for the longest value of any pupil.
    void AjustarAnchoNombres(const Coleccion<cAlumno>& alumnos);
    // Hides the observation and the absences, as recovery entry does once loaded.
    void OcultarCajas();
    void setTitulo(const QString& titulo);

    // Shows the pupil; none empties the panel and disables it.
    void Mostrar(cAlumno* alumno);
    cAlumno* Mostrado() const { return m_mostrado; }
    // Stores what was typed in the boxes into the pupil shown.
    void GuardarCajas();

    Ui::PanelAlumno* ui() const { return m_ui.get(); }

public slots:
    void cboObservacion_Click();
    void qfgNotasTutor_EnterCell();
    void qfgNotasTutor_AfterEdit();
    void qfgNotasTutor_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::PanelAlumno> m_ui;
    plat::db::Connection* m_conexion = nullptr;
    EleccionNotas m_eleccion;
    EstadoHoja* m_estado = nullptr;
    bool m_esTutor = false;
    std::unique_ptr<RejillaValores> m_rejillaValores;
    cAlumno* m_mostrado = nullptr;
};

} // namespace brumel
