#pragma once
#include "IntroduccionNotas.h"
#include "cPublicacion.h"

#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class frmPublicaciones;
}

namespace plat::db {
class Recordset;
}

namespace brumel {

// The logged-in teacher's publications at his centre, one list row per
// publication, section, evaluation and kind of grades (ordinary or pending).
// From here a row is opened for grade entry, and publications are deleted,
// imported, exported and printed.
class frmPublicaciones : public QDialog {
    Q_OBJECT
public:
    explicit frmPublicaciones(QWidget* parent = nullptr);
    ~frmPublicaciones() override;

    // The open publications window, which the grade sheets tell of their
    // saves; nullptr when none is open.
    static frmPublicaciones* Instancia();

    // Lists the publications. False when the list could not be built (the
    // error box has been shown): the window is then not to be shown. A
    // publication that cannot be read gets one row naming its file, from
    // which it can only be deleted, and a message saying why.
    bool Cargar();
    bool Cargado() const { return m_cargado; }

    // Identities of the logged-in teacher, set before the load.
    int IdUsuarioOriginal() const { return m_idUsuarioOriginal; }
    void setIdUsuarioOriginal(int v) { m_idUsuarioOriginal = v; }
    int IDUsuario() const { return m_idUsuario; }
    void setIDUsuario(int v) { m_idUsuario = v; }
    void setIdCentro(int v) { m_idCentro = v; }
    void setIdCentroOriginal(int v) { m_idCentroOriginal = v; }

    // One item per list row, under the key its row keeps as row data.
    const ColeccionPublicaciones& ColPublicaciones() const { return m_publicaciones; }

    // Grades were saved since the load or the last export: closing asks
    // first.
    bool Modificado() const { return m_modificado; }
    void setModificado(bool v) { m_modificado = v; }

    Ui::frmPublicaciones* ui() const { return m_ui.get(); }

public slots:
    void cmdModificar_Click();
    void cmdEliminar_Click();
    void mnuArchivoImportar_Click();
    void mnuArchivoExportar_Click();
    void mnuImprimir_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Appends the list rows of one publication to the grid.
    void CargarRejilla(plat::db::Recordset& rs, int idPublicacion, bool exportada, const QString& evaluacion,
                       const QString& fecha);
    // Adds one item per list row; adds none when a key is taken.
    void CargarColeccion(plat::db::Recordset& rs, int idPublicacion, const QString& rutaBd, bool exportada);
    // Deletes a publication: register, index rows, items, list rows and
    // its file at rutaBd.
    void EliminarPublicacion(int idPublicacion, const QString& rutaBd);
    // The rows of a publication show it as exported, and so do its items.
    void MarcarExportada(int idPublicacion);
    void HabilitarBotones(bool habilitar);
    void PrepararRejilla();
    // Widens the columns without a stored width to their heading and texts.
    void AjustarColumnas();
    void AjustarTamano();
    void GuardarAnchosColumnas();

    // Lists the publication of the current register row; false when it is
    // left out (its message has been shown).
    bool CargarPublicacion(plat::db::Recordset& registro);
    // The one row and item of a publication that cannot be listed.
    void AgregarIlegible(int idPublicacion, const QString& rutaBd, bool exportada, const QString& evaluacion,
                         const QString& fecha);
    // Removes a publication's items and list rows.
    void QuitarDeLista(int idPublicacion);
    // The item of the current row; nullptr on the heading row.
    const cPublicacion* ItemActual() const;
    // For a publication that cannot be listed: says so and gives true.
    bool RechazarIlegible(const cPublicacion& item) const;
    // Printing needs a publication that can be read.
    void ActualizarImprimir();
    // Shows the entry-mode chooser for a row; conNotas is open on its publication.
    void AbrirSelector(TipoFilaPublicacion tipo, int idSeccion, int idCurso, int idEvaluacion, int idUsuarioOriginal);

    void msgPublicaciones_RowColChange();
    void msgPublicaciones_MouseUp(Qt::MouseButton boton, const QPoint& posicion);
    void descargar();

    std::unique_ptr<Ui::frmPublicaciones> m_ui;
    ColeccionPublicaciones m_publicaciones;
    bool m_cargado = false;
    bool m_modificado = false;
    bool m_rejillaPreparada = false;
    bool m_descargado = false;
    bool m_ocupado = false;
    int m_idUsuarioOriginal = 0;
    int m_idUsuario = 0;
    int m_idCentro = 0;
    int m_idCentroOriginal = 0;
    int m_idPersonal = 0;   // staff id of the last publication listed, for the reports
    std::vector<bool> m_anchoGuardado;   // per visible column: its width was stored
};

} // namespace brumel
