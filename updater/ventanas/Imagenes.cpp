#include "Imagenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace actualizador {

namespace {

const QColor AzulNoche(0x0b, 0x1f, 0x4d);
const QColor AzulMedio(0x1d, 0x4f, 0xa3);
const QColor AzulClaro(0x5d, 0x9c, 0xec);

// Two arrows chasing each other round a circle: the sign of an update.
void flechasCirculares(QPainter& p, QPointF centro, qreal radio, qreal grosor, const QColor& color)
{
    p.save();
    QPen pluma(color, grosor, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pluma);
    p.setBrush(Qt::NoBrush);
    const QRectF circulo(centro.x() - radio, centro.y() - radio, 2 * radio, 2 * radio);
    for (int mitad = 0; mitad < 2; ++mitad) {
        const qreal inicio = 200 + 180 * mitad;   // degrees, counter-clockwise from three o'clock
        const qreal arco = -140;
        p.drawArc(circulo, int(inicio * 16), int(arco * 16));
        // The head sits where the arc ends, pointing along it.
        p.save();
        p.translate(centro);
        p.rotate(-(inicio + arco));
        const qreal punta = grosor * 1.6;
        QPainterPath cabeza;
        cabeza.moveTo(radio - punta, 0);
        cabeza.lineTo(radio + punta, 0);
        cabeza.lineTo(radio, punta * 1.4);
        cabeza.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(cabeza);
        p.restore();
    }
    p.restore();
}

} // namespace

QPixmap ImagenPresentacion(QSize tamano)
{
    QPixmap imagen(tamano);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, tamano.width(), tamano.height());
    fondo.setColorAt(0, AzulMedio);
    fondo.setColorAt(1, AzulNoche);
    p.fillRect(imagen.rect(), fondo);

    // A soft light behind the title.
    QRadialGradient luz(QPointF(tamano.width() * 0.5, tamano.height() * 0.25), tamano.width() * 0.6);
    luz.setColorAt(0, QColor(255, 255, 255, 60));
    luz.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(imagen.rect(), luz);

    // Large faint arrows below the title, a band along the bottom.
    flechasCirculares(p, QPointF(tamano.width() * 0.78, tamano.height() * 0.72), tamano.height() * 0.17,
                      tamano.height() * 0.035, QColor(255, 255, 255, 60));
    p.fillRect(QRectF(0, tamano.height() - 6, tamano.width(), 6), AzulClaro);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(40, tamano.height() * 0.48), QPointF(tamano.width() - 40, tamano.height() * 0.48));
    return imagen;
}

QPixmap Logotipo(int lado)
{
    // A round blue badge, lit from the top left, with the arrows in white.
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro(lado / 2.0, lado / 2.0);
    QRadialGradient relieve(QPointF(lado * 0.35, lado * 0.3), lado * 0.75);
    relieve.setColorAt(0, AzulClaro);
    relieve.setColorAt(1, AzulNoche);
    p.setPen(QPen(QColor(255, 255, 255, 180), std::max(1.0, lado / 32.0)));
    p.setBrush(relieve);
    p.drawEllipse(centro, lado / 2.0 - 1, lado / 2.0 - 1);
    flechasCirculares(p, centro, lado * 0.26, lado * 0.085, Qt::white);
    return imagen;
}

QIcon IconoPrograma()
{
    QIcon icono;
    for (int lado : {16, 24, 32, 48, 64})
        icono.addPixmap(Logotipo(lado));
    return icono;
}

} // namespace actualizador
