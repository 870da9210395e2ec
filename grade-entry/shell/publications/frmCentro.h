#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class frmCentro;
}

namespace brumel {

// The import dialog, opened from the main window without a login: the
// teacher chooses one of the centres of this computer, or adds one, and
// imports a publication file into it.
class frmCentro : public QDialog {
    Q_OBJECT
public:
    explicit frmCentro(QWidget* parent = nullptr);
    ~frmCentro() override;

    // Lists the centres. False when that failed (the error box has been
    // shown): the dialog is then not to be shown.
    bool Cargar();
    bool Cargado() const { return m_cargado; }

    Ui::frmCentro* ui() const { return m_ui.get(); }

public slots:
    // Adds a centre typed by the teacher.
    void cmdNuevo_Click();
    // 0: imports a publication into the chosen centre; 1: closes the dialog.
    void cmdCentro_Click(int index);

private:
    void Importar();

    std::unique_ptr<Ui::frmCentro> m_ui;
    bool m_cargado = false;
    bool m_ocupado = false;   // a command is running; a second one must wait
};

} // namespace brumel
