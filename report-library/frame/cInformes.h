#pragma once
// The library's services without state: the catalogue tree, closing a
// wizard, and the report runner.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <optional>

class QTreeWidget;

namespace informes {

class EjecucionInforme;

class cInformes {
public:
    // Fills the tree with the categories of Nodo (through conInformes, open),
    // in their order: each node keyed "c" and its IDNodo, under its parent
    // (a parent not in the tree puts it at the root), with its picture, also
    // kept in objImage under the node's key (the default picture when the
    // file is missing).
    void FillTrvNodos(QTreeWidget* objTrv, QHash<QString, QIcon>& objImage);

    // Closes the open wizard; the catalogue then shows itself again.
    void DecargarAsistente();

    // Runs a report file on the rows of a run and ends the run: the
    // subreports and sort field that the file's name asks for (an explicit
    // strCampoOrden wins), the formulas as the template's parameters, then a
    // preview (intBoton 2) or the default printer (any other). A template
    // or output that fails shows 501 and the reason; the run still ends.
    void MostrarInforme(EjecucionInforme& ejecucion, const QString& strInforme, int intBoton,
                        const std::optional<QStringList>& strFormulas = std::nullopt, bool blnOrdenar = false,
                        const QString& strCampoOrden = QString());
};

} // namespace informes
