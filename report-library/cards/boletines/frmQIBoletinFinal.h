#pragma once
// The report-card wizard ("Informe de evaluación por alumnos"): the teacher
// chooses teaching type, course, section, the kind of evaluation and the
// evaluation, a range of pupils, the recovery options and the order, and
// "Ver Informe" or "Imprimir" builds one card per pupil and runs its report
// file. The lists live in CascadaBoletin; the window shows them, forwards
// the teacher's choices, and shows the build's progress with "Cancelar".

#include <QDialog>

#include <functional>

#include <memory>

namespace Ui {
class frmQIBoletinFinal;
}

namespace informes::boletines {

class CascadaBoletin;

class frmQIBoletinFinal : public QDialog {
    Q_OBJECT
public:
    explicit frmQIBoletinFinal(QWidget* parent = nullptr);
    ~frmQIBoletinFinal() override;

    Ui::frmQIBoletinFinal* ui() const { return m_ui.get(); }
    // The report cards are being built: the window refuses to close.
    bool Generando() const { return blnGenerando; }

    // 0 "Ayuda", 1 "< Anterior", 2 "Ver Informe", 3 "Salir", 4 "Imprimir".
    void cmdInformes_Click(int index);

public slots:
    void reject() override;

private:
    class Progreso;
    void Cargar();
    void Mostrar();
    void Informe(int boton);
    // Runs a handler of the cascade under the error trap, then shows the lists.
    void Atender(const std::function<void(CascadaBoletin&)>& manejador);
    void VaciarTablasInforme();

    std::unique_ptr<Ui::frmQIBoletinFinal> m_ui;
    std::unique_ptr<CascadaBoletin> m_cascada;
    bool blnGenerando = false;
    bool blnCancelar = false;
    qint32 m_contadorFilas = 0;   // the subject lines' counter, for the window's life
};

// Makes the catalogue's key "i2" open this wizard.
void RegistrarInformeAlumnos();

} // namespace informes::boletines
