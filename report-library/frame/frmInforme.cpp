/*
 * Runs the catalogue dialog: Cargar opens the report database and registers the window's engine,
 * Activar fills and selects the tree at each show, and Descargar releases both. Handlers run
 * inside atrapar, which stores any exception and rejects the dialog, so the caller rethrows it
 * with LanzarErrorPendiente once the dialog returns.
 */
#include "frmInforme.h"
#include "ui_frmInforme.h"

#include "TextosInforme.h"
#include "VentanaInforme.h"
#include "cConfiguracion.h"
#include "cInformes.h"
#include "denInformes.h"

#include "system/Help.h"
#include "system/Hourglass.h"

#include <QFontMetrics>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>

namespace informes {

namespace {
constexpr int ContextoAyuda = 138;
// Through Pixeles these become 527 by 345 pixels: (7905+7)/15 and (5175+7)/15.
constexpr int AnchoTwips = 7905;
constexpr int AltoTwips = 5175;
} // namespace

frmInforme::frmInforme(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::frmInforme>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    plat::sys::Help::attach(this, ContextoAyuda);
    connect(m_ui->trvNodos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        // Selections made by seleccionarNodo set m_seleccionando, so restoring a category does not
        // query its reports again.
        if (!m_seleccionando && actual)
            trvNodos_NodeClick(actual);
    });
    // A click on the category already chosen shows its reports too.
    connect(m_ui->trvNodos, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* nodo) {
        // When the click also changed the current item, the handler above has already filled the
        // list for this node.
        if (nodo != m_nodoMostrado)
            trvNodos_NodeClick(nodo);
    });
    connect(m_ui->lwlstInformes, &QTreeWidget::itemSelectionChanged, this, &frmInforme::lwlstInformes_ItemClick);
    connect(m_ui->lwlstInformes, &QTreeWidget::itemDoubleClicked, this, &frmInforme::lwlstInformes_DblClick);
    connect(m_ui->cmdInformes_0, &QPushButton::clicked, this, [this] { cmdInformes_Click(0); });
    connect(m_ui->cmdInformes_1, &QPushButton::clicked, this, [this] { cmdInformes_Click(1); });
    connect(m_ui->cmdInformes_2, &QPushButton::clicked, this, [this] { cmdInformes_Click(2); });
}

frmInforme::~frmInforme()
{
    // Clears the shared pointer only if it still points at this window's engine, leaving one
    // registered elsewhere in place.
    if (objConfiguracion().objCReport() == &m_CReport)
        objConfiguracion().setObjCReport(nullptr);
}

template <typename F>
void frmInforme::atrapar(F&& f)
{
    try {
        f();
    } catch (...) {
        m_error = std::current_exception();
        m_clave.clear();
        reject();
    }
}

void frmInforme::LanzarErrorPendiente()
{
    // exchange empties m_error before rethrowing, so a second call does nothing.
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void frmInforme::Cargar()
{
    PrepararVentanaInforme(this, AnchoTwips, AltoTwips);

    plat::sys::Hourglass reloj;
    // Throws before the engine is registered, so a failed load leaves objCReport as it was.
    AbrirBDInformes();
    m_CReport.reset();
    objConfiguracion().setObjCReport(&m_CReport);
}

void frmInforme::Activar()
{
    m_clave.clear();
    if (!m_columnaHecha) {
        // Set once: the viewport width less 7 pixels, the 100 twips through Pixeles.
        m_ui->lwlstInformes->setColumnWidth(0, m_ui->lwlstInformes->viewport()->width() - Pixeles(100));
        m_columnaHecha = true;
    }
    if (m_ui->trvNodos->topLevelItemCount() == 0)
        cInformes().FillTrvNodos(m_ui->trvNodos, m_ilsNodos);
    if (QTreeWidgetItem* primero = m_ui->trvNodos->topLevelItem(0)) {
        seleccionarNodo(primero->data(0, Qt::UserRole).toString());
        primero->setExpanded(true);
    }
    // Tag holds the category key saved by "Siguiente >"; it is empty on the first show.
    const QString elegido = m_ui->trvNodos->property("Tag").toString();
    if (!elegido.isEmpty())
        seleccionarNodo(elegido);
}

void frmInforme::seleccionarNodo(const QString& clave)
{
    // Walks every item depth first and stops at the first match; an unknown key selects nothing.
    QTreeWidgetItemIterator it(m_ui->trvNodos);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave) {
            const QScopedValueRollback<bool> guarda(m_seleccionando, true);
            m_ui->trvNodos->setCurrentItem(*it);
            return;
        }
}

void frmInforme::trvNodos_NodeClick(QTreeWidgetItem* nodo)
{
    atrapar([&] {
        QTreeWidget* lista = m_ui->lwlstInformes;
        lista->clear();
        m_nodoMostrado = nodo;
        // Keys are "c" and the IDNodo, so "c12" gives 12.
        const int idNodo = nodo->data(0, Qt::UserRole).toString().mid(1).toInt();
        plat::db::Recordset rs = denInformes::instancia().conInformes().execute(
            QStringLiteral("SELECT * FROM Informe WHERE codNodo=?"), {idNodo});
        const QFontMetrics medida(lista->font());
        int masAncho = 0;
        for (; !rs.eof(); rs.moveNext()) {
            auto* elemento = new QTreeWidgetItem(lista);
            elemento->setText(0, rs.value(QStringLiteral("Nombre")).toString());
            elemento->setData(0, Qt::UserRole,
                              QStringLiteral("i") + QString::number(rs.int32(QStringLiteral("IDInforme"))));
            elemento->setIcon(0, QIcon(QStringLiteral(":/imagenes/informe.png")));
            masAncho = qMax(masAncho, medida.horizontalAdvance(elemento->text(0)));
        }
        const int ancho = lista->viewport()->width() - Pixeles(100);
        const int necesario = masAncho + lista->iconSize().width() + Pixeles(400);
        // The column keeps the viewport width less 7 pixels unless the widest name, the icon and
        // 27 pixels need more; e.g. a 300-pixel name with a 16-pixel icon needs 343.
        lista->setColumnWidth(0, ancho < necesario ? necesario : ancho);
    });
}

void frmInforme::lwlstInformes_ItemClick()
{
    m_ui->cmdInformes_1->setEnabled(!m_ui->lwlstInformes->selectedItems().isEmpty());
}

void frmInforme::lwlstInformes_DblClick(QTreeWidgetItem* elemento)
{
    if (elemento && elemento->isSelected())
        cmdInformes_Click(1);
}

void frmInforme::cmdInformes_Click(int index)
{
    switch (index) {
    case 0:
        plat::sys::Help::show(ContextoAyuda);
        break;
    case 1: {
        const QList<QTreeWidgetItem*> elegidos = m_ui->lwlstInformes->selectedItems();
        const QTreeWidgetItem* nodo = m_ui->trvNodos->currentItem();
        // Both a selected report and a current category are needed; otherwise the click does
        // nothing.
        if (elegidos.isEmpty() || !nodo)
            return;
        // Saved for Activar, which reselects this category when the catalogue shows again after
        // the wizard.
        m_ui->trvNodos->setProperty("Tag", nodo->data(0, Qt::UserRole));
        m_clave = elegidos.first()->data(0, Qt::UserRole).toString();
        accept();
        break;
    }
    case 2:
        m_clave.clear();
        reject();
        break;
    default:
        break;
    }
}

void frmInforme::Descargar()
{
    hide();
    denInformes::liberar();
    if (objConfiguracion().objCReport() == &m_CReport)
        objConfiguracion().setObjCReport(nullptr);
}

} // namespace informes
