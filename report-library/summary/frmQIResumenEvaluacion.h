#pragma once
// The wizard of the evaluation summary: the teacher chooses, among the
// publications registered for him, a teaching type, a course, a section and
// an evaluation, the summary's options and the order of its pupils, and
// asks for the report. While the teacher chooses, conPublicacion stays on
// the publication that holds the chosen evaluation.

#include "DespachoResumen.h"

#include "ConectarPublicacion.h"

#include "AsistenteInforme.h"

#include <memory>

class QComboBox;

namespace plat::db {
class Recordset;
}

namespace Ui {
class frmQIResumenEvaluacion;
}

namespace informes {

class frmQIResumenEvaluacion : public AsistenteInforme, public AccionesResumen {
    Q_OBJECT
public:
    explicit frmQIResumenEvaluacion(QWidget* parent = nullptr);
    ~frmQIResumenEvaluacion() override;

    // Load: captions, the teacher's teaching types, and the whole cascade
    // for the first of them. An error is shown; the window then opens as
    // far as it got.
    void Cargar();

    Ui::frmQIResumenEvaluacion* ui() const { return m_ui.get(); }
    bool Objetivos() const { return m_objetivos; }
    ListaIds TiposInfPri() const { return m_tiposInfPri; }
    ListaIds TiposResto() const { return m_tiposResto; }

    // What the report run needs of the window.
    EleccionResumen Eleccion() const override;
    int GenerarMatriz(const ListaIds& tipos, QStringList& cortadas) override;
    int GenerarPrincipal(const ListaIds& tipos, qint32& bloque, QStringList& cortadas) override;
    void Reparar() override;
    int NumeroEvaluaciones() const override;
    void ElegirEvaluacion(int indice) override;
    void Mostrar(EjecucionInforme& ejecucion, const QString& archivo, int boton, bool alfabetico) override;

public slots:
    // The teacher chose an entry of list i: 0 teaching type, 1 course,
    // 2 section, 3 evaluation, 4 teacher.
    void cboResumen_Click(int index);
    // 0 "Ayuda", 1 "< Anterior", 2 "Ver Informe", 3 "Imprimir", 4 "Salir".
    void cmdResumen_Click(int index);

protected:
    void HabilitarControles(bool habilitar) override;

private:
    QComboBox* cbo(int i) const;
    // The cascade from list i down; false when it failed and said so.
    bool Elegir(int index);
    void ElegirTipo();
    void ElegirCurso();
    void ElegirSeccion();
    void CargarEvaluaciones();
    void ConectarEvaluacion();
    void LeerEstadoPublicacion();
    void CargarComboProfesores(plat::db::Recordset& rs);
    void LimpiarCombos(int desde, int hasta);
    // After an error in a handler: the controls usable, no report until a
    // choice succeeds.
    void Restaurar();
    bool InformePosible() const;

    std::unique_ptr<Ui::frmQIResumenEvaluacion> m_ui;
    MapaEvaluaciones m_mapa;          // publication file of each evaluation of the section
    ListaIds m_tiposInfPri, m_tiposResto;
    bool m_objetivos = false;         // type 3 graded by objectives, in the connected publication
    bool m_informePosible = false;    // the choice has a publication open to build from
    int m_hayDatos = 0;               // the last report built had data
};

// Makes the catalogue's key "i1" open this wizard.
void RegistrarResumenEvaluacion();

} // namespace informes
