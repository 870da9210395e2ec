/*
 * Builds the splash from its generated form at its designed size, fills its labels from
 * cCConstantes, centres it on the primary screen and paints the picture with a dark frame. A
 * single-shot timer then closes it and calls siguiente.
 */
#include "frmSplash.h"
#include "ui_frmSplash.h"

#include "Imagenes.h"
#include "cCConstantes.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace actualizador {

frmSplash::frmSplash(std::function<void()> siguiente, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::frmSplash>()), m_siguiente(std::move(siguiente))
{
    m_ui->setupUi(this);
    // A fixed border and no title bar or buttons.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowIcon(IconoPrograma());
    // The picture below is drawn for this same size, so freezing the size keeps the two matched.
    setFixedSize(size());
    m_imagen = ImagenPresentacion(size());
    // The design's fonts are not everywhere: the fallbacks keep the look.
    for (QLabel* etiqueta : {m_ui->lblSplash_0, m_ui->lblSplash_1, m_ui->lblSplash_2}) {
        QFont letra = etiqueta->font();
        letra.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
        etiqueta->setFont(letra);
    }
    PonerTextos();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());

    m_temporizador.setInterval(2500);
    m_temporizador.setSingleShot(true);
    connect(&m_temporizador, &QTimer::timeout, this, &frmSplash::tmrTemporizador_Timer);
    // Started at construction, so the 2500 ms count from here, not from showing.
    m_temporizador.start();
}

frmSplash::~frmSplash() = default;

void frmSplash::PonerTextos()
{
    const cCConstantes constantes;
    m_ui->lblSplash_0->setText(constantes.SplashAplicacion());
    m_ui->lblSplash_1->setText(constantes.SplashVersion());
    m_ui->lblSplash_2->setText(constantes.SplashCopyRight());
    // A label too narrow for its text in the font at hand grows to the right.
    for (QLabel* etiqueta : {m_ui->lblSplash_1, m_ui->lblSplash_2})
        if (etiqueta->sizeHint().width() > etiqueta->width())
            etiqueta->resize(std::min(etiqueta->sizeHint().width(), width() - etiqueta->x() - 8), etiqueta->height());
}

void frmSplash::tmrTemporizador_Timer()
{
    // Stopping guards a direct call against a later timeout; the splash closes before siguiente
    // shows the next windows.
    m_temporizador.stop();
    close();
    if (m_siguiente)
        m_siguiente();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_imagen);
    p.setPen(QColor(0x0b, 0x1f, 0x4d));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace actualizador
