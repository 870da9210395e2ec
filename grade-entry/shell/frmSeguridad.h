#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class frmSeguridad;
}

namespace brumel {

class frmPrincipal;

// The login: the teacher chooses a centre and types user name and password,
// which are checked against the users that imports have registered. On
// success the identities of centre and user go to the main window. Three
// refused attempts close the dialog.
class frmSeguridad : public QDialog {
    Q_OBJECT
public:
    explicit frmSeguridad(frmPrincipal* principal);
    ~frmSeguridad() override;

    // Lists the centres. False, after its message, when none is registered
    // or the program database fails: the dialog is then not to be shown.
    bool Cargar();
    bool Cargado() const { return m_cargado; }
    // True once a login has succeeded.
    bool Aceptado() const { return m_aceptado; }

    Ui::frmSeguridad* ui() const { return m_ui.get(); }

public slots:
    void cboCentro_Click();
    void cmdSeguridad_Click(int index);

private:
    void Aceptar();
    void AccesoDenegado();

    std::unique_ptr<Ui::frmSeguridad> m_ui;
    frmPrincipal* m_principal;
    bool m_cargado = false;
    bool m_aceptado = false;
    int m_fallos = 0; // refused attempts since the dialog opened
};

} // namespace brumel
