#pragma once
#include <QMainWindow>
#include <memory>

class QLabel;
class QTimer;

namespace Ui {
class frmPrincipal;
}

namespace plat::sys {
class SingleInstance;
}

namespace brumel {

// The program's main window: checks at its load that the program may run,
// then waits for the menu commands.
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget* parent = nullptr);
    ~frmPrincipal() override;

    // Runs the start-up checks. False when the program is to end (the
    // reason has been shown); the window is then not to be shown.
    bool Cargar();

    // Identities of the logged-in user, set by the login.
    int IdUsuarioOriginal() const { return m_idUsuarioOriginal; }
    void setIdUsuarioOriginal(int v) { m_idUsuarioOriginal = v; }
    int IDUsuario() const { return m_idUsuario; }
    void setIDUsuario(int v) { m_idUsuario = v; }
    void setIdCentro(int v) { m_idCentro = v; }
    void setIdCentroOriginal(int v) { m_idCentroOriginal = v; }
    int IdCentro() const { return m_idCentro; }
    int IdCentroOriginal() const { return m_idCentroOriginal; }

    QString Estado() const;
    void setEstado(const QString& texto);

    Ui::frmPrincipal* ui() const { return m_ui.get(); }

public slots:
    void mnuArchivoImportar_Click();
    void mnuArvivoVerNotas_Click();
    void mnuArchivoElimTodo_Click();
    void mnuArchivoSalir_Click();
    void mnuAyudaContenido_Click();
    void mnuAyudaAcercaDe_Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Opens the publications window for the logged-in user (after a login).
    void AbrirPublicaciones();

private:
    void descargar();
    void actualizarReloj();

    std::unique_ptr<Ui::frmPrincipal> m_ui;
    std::unique_ptr<plat::sys::SingleInstance> m_instancia;
    QLabel* m_estado;
    QLabel* m_fecha;
    QLabel* m_hora;
    QTimer* m_reloj;
    int m_idUsuarioOriginal = 0;
    int m_idUsuario = 0;
    int m_idCentro = 0;
    int m_idCentroOriginal = 0;
    bool m_descargado = false;
};

} // namespace brumel
