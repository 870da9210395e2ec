/*
 * Builds the background from its generated form, gives both title labels serif fallbacks and the
 * same text, and paints the gradient band by band; closeEvent refuses closing until PermitirCierre
 * is called.
 */
#include "frmFondo.h"
#include "ui_frmFondo.h"

#include "Imagenes.h"
#include "cCConstantes.h"
#include "modAPI.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace actualizador {

frmFondo::frmFondo(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::frmFondo>())
{
    m_ui->setupUi(this);
    setWindowIcon(IconoPrograma());
    // Every pixel is filled by paintEvent, so no background erase is needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QLabel* etiqueta : {m_ui->lblTitulo_0, m_ui->lblTitulo_1}) {
        QFont letra = etiqueta->font();
        letra.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                           QStringLiteral("DejaVu Serif")});
        etiqueta->setFont(letra);
    }
    PonerTitulos();
    QuitarCerrar(this);
}

frmFondo::~frmFondo() = default;

QColor frmFondo::ColorBanda(int i)
{
    // Blue falls by one unit per 1.8 bands: band 0 gives 255, and band 255 gives lround(113.33) =
    // 113.
    return QColor(0, 0, int(std::lround(255 - i / 1.8)));
}

void frmFondo::PonerTitulos()
{
    const cCConstantes constantes;
    const QString titulo = constantes.SplashAplicacion() + QLatin1Char(' ') + constantes.SplashVersion();
    m_ui->lblTitulo_0->setText(titulo);
    m_ui->lblTitulo_1->setText(titulo);
    setWindowTitle(QStringLiteral("Actualización de ") + constantes.SplashAplicacion());
}

void frmFondo::Mostrar()
{
    // Without a window manager a maximised window keeps its size: give it the screen.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        setGeometry(pantalla->availableGeometry());
    showMaximized();
}

void frmFondo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int alto = height();
    for (int i = 0; i < 256; ++i) {
        // Integer edges tile the height exactly: at 768 rows, band i covers rows 3i to 3i+3.
        const int arriba = i * alto / 256;
        const int abajo = (i + 1) * alto / 256;
        // Below 256 rows some bands are empty (at height 100, band 0 runs from row 0 to row 0);
        // each gets one row, which the next band paints over.
        p.fillRect(0, arriba, width(), std::max(abajo - arriba, 1), ColorBanda(i));
    }
}

void frmFondo::closeEvent(QCloseEvent* event)
{
    if (m_cierrePermitido)
        event->accept();
    else
        event->ignore();
}

} // namespace actualizador
