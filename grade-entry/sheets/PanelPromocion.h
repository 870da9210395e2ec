#pragma once
// The tutor's part of a final-evaluation sheet: the promotion check box and
// the tutor's observation of one pupil. The panel shows one pupil at a time
// (by pupil the pupil chosen in the list, by subject the pupil of the grade
// grid's current row) or none, and writes only into the pupil it shows, and
// only on the teacher's own click or choice: showing a pupil stores nothing.
// The box shows for a course that decides promotion; only the tutor may
// change the decision or the observation. With no pupil both are emptied
// and disabled. Where the pupil is not otherwise on screen, the captions of
// the box and of the observation name him.

#include "EleccionNotas.h"
#include "PromocionFinal.h"

#include <QObject>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace plat::db {
class Connection;
}

namespace brumel {

class cAlumno;

class PanelPromocion : public QObject {
    Q_OBJECT
public:
    // The sheet's controls: the check box, the observation list and the
    // frame around it, which shows only while the list has entries.
    struct Controles {
        QCheckBox* promocion;
        QComboBox* observacion;
        QWidget* marco;
        QLabel* rotulo; // the observation's caption
    };

    PanelPromocion(const Controles& controles, QObject* parent);

    // What the panel works on, given once before it shows anybody: the
    // publication, the teacher's choice, the promotion rules of the course
    // and teacher, and whether the observation shows to a teacher who
    // cannot change it. Captions and shows the box as the course decides.
    void Preparar(plat::db::Connection& conexion, const EleccionNotas& eleccion, const ReglasPromocion& reglas,
                  bool observacionParaTodos);

    // Shows the pupil; none empties the panel and disables it.
    void Mostrar(cAlumno* alumno);
    cAlumno* Mostrado() const { return m_mostrado; }
    // Puts the pupil's text (his roll number and name) beside the captions,
    // cut short to the width names are shown at; empty leaves them alone.
    void Nombrar(const QString& alumno);

public slots:
    void cboObservacion_Click();
    void chkPromocion_Click();

private:
    void CargarObservaciones(const cAlumno& alumno);

    Controles m_controles;
    QString m_rotuloPromocion;
    QString m_rotuloObservacion;
    plat::db::Connection* m_conexion = nullptr;
    EleccionNotas m_eleccion;
    std::optional<ReglasPromocion> m_reglas;
    bool m_observacionParaTodos = true;
    cAlumno* m_mostrado = nullptr;
};

} // namespace brumel
