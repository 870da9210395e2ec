#pragma once
// The wizard of the evaluation report by subject ("Informe de evaluación
// por materias"): the teacher chooses teaching type, course, section and
// evaluation among his registered publications, may restrict a recovery
// report to the pupils who failed, chooses the order of the pupils, and
// "Ver Informe" or "Imprimir" lists each subject with its pupils' grades.
// The lists live in CascadaMaterias; the window shows them and forwards
// the teacher's choices.

#include "AsistenteInforme.h"

#include <functional>
#include <memory>

class QComboBox;

namespace Ui {
class frmQIAlumnoMateria;
}

namespace informes::materias {

class CascadaMaterias;

class frmQIAlumnoMateria : public AsistenteInforme {
    Q_OBJECT
public:
    explicit frmQIAlumnoMateria(QWidget* parent = nullptr);
    ~frmQIAlumnoMateria() override;

    Ui::frmQIAlumnoMateria* ui() const { return m_ui.get(); }

public slots:
    // The teacher chose an entry of list i: 0 teaching type, 1 course,
    // 2 section, 3 evaluation.
    void cboResumen_Click(int index);
    // 0 "Ayuda", 1 "< Anterior", 2 "Ver Informe", 3 "Imprimir", 4 "Salir".
    void cmdResumen_Click(int index);

protected:
    void HabilitarControles(bool habilitar) override;

private:
    void Cargar();
    // Runs a step of the cascade with the controls disabled and under the
    // error trap, then shows the lists.
    void Atender(const std::function<void(CascadaMaterias&)>& paso);
    void Mostrar();
    void Informe(int boton);
    QComboBox* cbo(int i) const;

    std::unique_ptr<Ui::frmQIAlumnoMateria> m_ui;
    std::unique_ptr<CascadaMaterias> m_cascada;
};

// Makes the catalogue's key "i3" open this wizard.
void RegistrarInformeMaterias();

} // namespace informes::materias
