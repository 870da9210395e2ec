#pragma once
// What the report wizards with the buttons "Ayuda", "< Anterior", "Ver
// Informe", "Imprimir" and "Salir" share: the three buttons that do not
// report, and the run of a report, during which the window shows the busy
// pointer, keeps its controls disabled and refuses to close.

#include "ErroresAsistente.h"

#include <QDialog>

#include <functional>

namespace informes {

class AsistenteInforme : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // A report is being built: the window refuses to close.
    bool Generando() const { return m_generando; }

protected:
    // Enables or disables the window's buttons and pages.
    virtual void HabilitarControles(bool habilitar) = 0;

    // "Ayuda": the help at contexto, the controls disabled meanwhile.
    void Ayuda(int contexto);
    // "< Anterior": closes the wizard; the catalogue shows itself again.
    void Anterior();
    // "Salir": closes the wizard through the library.
    void Salir();
    // "Ver Informe" and "Imprimir": runs informe while the window is
    // generating. An error it raises shows the error box made of textos;
    // either way the window is put back as it was.
    void Generar(const std::function<void()>& informe, TextosError textos = ErrorAsistentes);

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool m_generando = false;
};

} // namespace informes
