#pragma once
// The full-screen background behind the wizard: a blue gradient of 256
// bands, from pure blue at the top to dark blue at the bottom, under the
// update's title with a shadow. The user cannot close it; it goes when the
// program ends.

#include <QColor>
#include <QWidget>

#include <memory>

namespace Ui {
class frmFondo;
}

namespace actualizador {

class frmFondo : public QWidget {
    Q_OBJECT
public:
    explicit frmFondo(QWidget* parent = nullptr);
    ~frmFondo() override;

    // The colour of band i (0 at the top to 255 at the bottom).
    static QColor ColorBanda(int i);

    // Shows the window over the whole screen.
    void Mostrar();
    // From now on the window closes when asked (the program is ending).
    void PermitirCierre() { m_cierrePermitido = true; }

    Ui::frmFondo* ui() const { return m_ui.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PonerTitulos();

    std::unique_ptr<Ui::frmFondo> m_ui;
    bool m_cierrePermitido = false;
};

} // namespace actualizador
