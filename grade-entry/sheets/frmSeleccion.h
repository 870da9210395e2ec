#pragma once
// Step 1 of grade entry: the teacher chooses entry pupil by pupil or subject
// by subject, and whether the grade grids widen an edited column to its
// widest grade; "&Aceptar" opens the selection window that fits the choice
// and the kind of publication row. The chooser also carries, for every
// window of grade entry, the teacher's user code in the central system.

#include "IntroduccionNotas.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmSeleccion;
}

namespace brumel {

class VentanaSeleccion;

enum class ModoEntrada { Alumnos, Materias };

class frmSeleccion : public QDialog {
    Q_OBJECT
public:
    explicit frmSeleccion(TipoFilaPublicacion tipoFila, QWidget* parent = nullptr);
    ~frmSeleccion() override;

    // Section, course and evaluation of the publication row.
    int IDSeccion() const { return m_idSeccion; }
    void setIDSeccion(int v) { m_idSeccion = v; }
    int IDCurso() const { return m_idCurso; }
    void setIDCurso(int v) { m_idCurso = v; }
    int IDEvaluacion() const { return m_idEvaluacion; }
    void setIDEvaluacion(int v) { m_idEvaluacion = v; }
    int IdUsuarioOriginal() const { return m_idUsuarioOriginal; }
    void setIdUsuarioOriginal(int v) { m_idUsuarioOriginal = v; }
    TipoFilaPublicacion TipoFila() const { return m_tipoFila; }

    // Set by a selection window as it closes: true ("< Anterior") keeps the
    // chooser open for another choice, false ("&Salir") closes it too.
    bool NoDescargar() const { return m_noDescargar; }
    void setNoDescargar(bool v) { m_noDescargar = v; }

    // Whether a selection window exists for the row kind and entry mode.
    static bool HayVentana(TipoFilaPublicacion tipo, ModoEntrada modo);

    Ui::frmSeleccion* ui() const { return m_ui.get(); }

public slots:
    // 0 "&Aceptar", 1 "&Cancelar".
    void cmdSeleccion_Click(int Index);

private:
    ModoEntrada Modo() const;
    void HabilitarModos();
    std::unique_ptr<VentanaSeleccion> CrearVentana();

    std::unique_ptr<Ui::frmSeleccion> m_ui;
    TipoFilaPublicacion m_tipoFila;
    int m_idSeccion = 0;
    int m_idCurso = 0;
    int m_idEvaluacion = 0;
    int m_idUsuarioOriginal = 0;
    bool m_noDescargar = false;
};

// Grade entry for a row of the publications list: shows the chooser
// modally and returns when it has closed. conNotas must be open on the
// row's publication.
void MostrarSeleccion(const FilaNotas& fila);

} // namespace brumel
