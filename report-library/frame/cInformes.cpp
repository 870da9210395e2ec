/*
 * Builds the catalogue tree from the Nodo table and runs report files on the engine registered in
 * objConfiguracion. FillTrvNodos reads conInformes, which must already be open, and puts each
 * node's icon both on the item and in the caller's hash. MostrarInforme takes its engine from the
 * configuration record, so a catalogue window must have registered one first.
 */
#include "cInformes.h"
#include "Asistentes.h"
#include "EjecucionInforme.h"
#include "ReglasInforme.h"
#include "TextosInforme.h"
#include "cConfiguracion.h"
#include "denInformes.h"

#include "com/ComError.h"
#include "report/ReportEngine.h"
#include "system/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QTreeWidget>

namespace informes {

void cInformes::FillTrvNodos(QTreeWidget* objTrv, QHash<QString, QIcon>& objImage)
{
    plat::db::Recordset rs =
        denInformes::instancia().conInformes().execute(QStringLiteral("SELECT * FROM Nodo ORDER BY Orden"));
    const QDir carpeta(objConfiguracion().RutaAplicacion());
    const QIcon porDefecto = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    QHash<QString, QTreeWidgetItem*> nodos;
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 padre = rs.int32(QStringLiteral("codPadre"));
        // A codPadre of 0 or less gives an empty key, which no node has, so the lookup below
        // yields null; e.g. codPadre 4 gives "c4".
        const QString clavePadre = padre > 0 ? QStringLiteral("c") + QString::number(padre) : QString();
        const QString clave = QStringLiteral("c") + QString::number(rs.int32(QStringLiteral("IDNodo")));

        // Pictures are named as on Windows ("Informes\x.bmp") or as here.
        QString imagen = rs.value(QStringLiteral("Imagen")).toString();
        imagen.replace(u'\\', u'/');
        const QString archivo = carpeta.filePath(imagen);
        // An empty name, a missing file, or a file read as an icon with no sizes all fall back to
        // the standard folder icon.
        const QIcon icono = !imagen.isEmpty() && QFileInfo(archivo).isFile() ? QIcon(archivo) : QIcon();
        objImage.insert(clave, icono.isNull() || icono.availableSizes().isEmpty() ? porDefecto : icono);

        // Rows come in Orden, so a parent listed after its child is not yet in nodos and the child
        // lands at the root.
        QTreeWidgetItem* arriba = nodos.value(clavePadre);
        auto* nodo = arriba ? new QTreeWidgetItem(arriba) : new QTreeWidgetItem(objTrv);
        nodo->setText(0, rs.value(QStringLiteral("Nombre")).toString());
        nodo->setData(0, Qt::UserRole, clave);
        nodo->setIcon(0, objImage.value(clave));
        nodos.insert(clave, nodo);
    }
}

void cInformes::DecargarAsistente() { CerrarAsistente(); }

void cInformes::MostrarInforme(EjecucionInforme& ejecucion, const QString& strInforme, int intBoton,
                               const std::optional<QStringList>& strFormulas, bool blnOrdenar,
                               const QString& strCampoOrden)
{
    plat::report::ReportEngine* motor = objConfiguracion().objCReport();
    if (!motor)
        throw plat::com::ComError(plat::com::ErrObjectNotSet, QStringLiteral("objCReport"));

    motor->reset();
    motor->setReportFileName(strInforme);
    const ReglasInforme reglas = ReglasDe(strInforme, blnOrdenar);
    for (const QString& subinforme : reglas.subinformes)
        motor->connectSubreport(subinforme);
    if (!reglas.campoOrden.isEmpty())
        motor->setSortField(reglas.campoOrden);
    // Set after the rules' sort field, so an explicit field replaces it.
    if (!strCampoOrden.isEmpty())
        motor->setSortField(strCampoOrden);
    // Any intBoton other than 2, e.g. 0 or 1, prints.
    motor->setDestination(intBoton == 2 ? plat::report::ReportEngine::Destination::Window
                                        : plat::report::ReportEngine::Destination::Printer);
    const int formulas = strFormulas ? int(strFormulas->size()) : 0;
    // Formulas go to slots 1..n in list order; e.g. three strings fill slots 1, 2 and 3.
    for (int i = 0; i < formulas; ++i)
        motor->setFormula(i + 1, strFormulas->at(i));
    motor->setWindowTitle(QStringLiteral("VOREL CENTRAL"));
    motor->setPageZoom(90);

    // Every row is read before the run ends; the preview needs none of them.
    motor->render(ejecucion.Conexion());
    ejecucion.Terminar();
    // Output is tried only when rendering left no error; the check after it reports an error from
    // either step.
    if (motor->lastErrorNumber() == 0)
        motor->output();
    if (motor->lastErrorNumber() != 0)
        plat::sys::msgBox(TextoRecurso(501) + QLatin1Char(' ') + motor->lastErrorString(), plat::sys::Critical,
                          TextoRecurso(100));

    // Walks down from slot n to 0, blanking each slot set above and slot 0 as well.
    for (int i = formulas; i >= 0; --i)
        motor->setFormula(i, QString());
    if (blnOrdenar)
        motor->setSortField(QString());
}

} // namespace informes
