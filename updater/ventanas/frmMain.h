#pragma once
// The update wizard: what is about to happen, the status line and the
// progress bar of the run, and its two buttons. "&Finalizar" asks and runs
// the update; "&Cancelar" ends the program. The buttons are the only way
// out: there is no close button, Escape does nothing, and during the run the
// buttons are disabled and closing is refused.

#include "Instalador.h"
#include "ListaActualizacion.h"
#include "cActualizacion.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmMain;
}

namespace actualizador {

class frmMain : public QDialog, public Progreso {
    Q_OBJECT
public:
    enum Boton { Finalizar = 1, Cancelar = 2 };

    frmMain(const ListaActualizacion& lista, const QString& carpetaActualizacion,
            cActualizacion::Opciones opciones = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    Ui::frmMain* ui() const { return m_ui.get(); }
    bool enEjecucion() const { return m_enEjecucion; }

    // Progreso
    void iniciar(int maximo) override;
    void estado(const QString& texto, bool avanzar) override;
    void completar() override;
    void refrescar() override;

public slots:
    void cmdMain_Click(int index);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PonerTitulo();
    void Terminar();

    std::unique_ptr<Ui::frmMain> m_ui;
    const ListaActualizacion& m_lista;
    QString m_carpetaActualizacion;
    cActualizacion::Opciones m_opciones;
    bool m_enEjecucion = false;
    bool m_terminando = false;
};

} // namespace actualizador
