#pragma once
// The report catalogue: the report categories as a tree and, for the
// category chosen, its reports; "Siguiente >" goes on to the chosen
// report's wizard. It opens the report database on conInformes and holds
// the report engine that the runner uses while it is loaded.

#include "report/ReportEngine.h"

#include <QDialog>
#include <QHash>
#include <QIcon>

#include <exception>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class frmInforme;
}

namespace informes {

class frmInforme : public QDialog {
    Q_OBJECT
public:
    explicit frmInforme(QWidget* parent = nullptr);
    ~frmInforme() override;

    // Load: icon, captions, the report database, the engine. Throws.
    void Cargar();
    // What the window does each time it shows: the tree is filled once, the
    // first category is selected, then the one chosen before a wizard (the
    // list keeps what it showed).
    void Activar();
    // Unload: closes the report database and releases the data environment.
    void Descargar();

    // The key of the report the teacher went on with ("Siguiente >"); empty
    // when the catalogue was left.
    QString ClaveElegida() const { return m_clave; }
    // An error met by a handler of the window ends the catalogue; it is
    // raised again here, outside the window's event handling.
    void LanzarErrorPendiente();

    Ui::frmInforme* ui() const { return m_ui.get(); }
    // The pictures of the tree's nodes, by node key.
    const QHash<QString, QIcon>& ilsNodos() const { return m_ilsNodos; }

public slots:
    void trvNodos_NodeClick(QTreeWidgetItem* nodo);
    void lwlstInformes_ItemClick();
    void lwlstInformes_DblClick(QTreeWidgetItem* elemento);
    // 0 help, 1 "Siguiente >", 2 "Salir".
    void cmdInformes_Click(int index);

private:
    template <typename F>
    void atrapar(F&& f);
    void seleccionarNodo(const QString& clave);

    std::unique_ptr<Ui::frmInforme> m_ui;
    QHash<QString, QIcon> m_ilsNodos;
    plat::report::ReportEngine m_CReport;
    QString m_clave;
    std::exception_ptr m_error;
    bool m_seleccionando = false;             // a node is being selected by the window itself
    QTreeWidgetItem* m_nodoMostrado = nullptr; // the category whose reports the list shows
    bool m_columnaHecha = false;
};

// Twips of the window layouts, in pixels of the screen (15 twips a pixel).
inline int Pixeles(int twips) { return (twips + 7) / 15; }

} // namespace informes
