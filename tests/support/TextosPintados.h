/*
 * Collects the texts a widget paints: textosPintados renders the widget onto a LienzoTextos of the
 * widget's size, whose engine MotorTextos drops every drawing call except text items, which it
 * appends in the order painted.
 */
#pragma once
// The texts a widget draws, as its paint event draws them: the widget is
// rendered onto a device whose engine keeps each text it is given and draws
// nothing else.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QWidget>

namespace pintado {

class MotorTextos : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating any of them on this engine, so text
    // reaches drawTextItem.
    MotorTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { textos << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList textos;
};

class LienzoTextos : public QPaintDevice {
public:
    explicit LienzoTextos(QSize tamano) : m_tamano(tamano) {}
    ~LienzoTextos() override = default;
    QPaintEngine* paintEngine() const override { return &m_motor; }
    QStringList textos() const { return m_motor.textos; }

protected:
    int metric(PaintDeviceMetric metrica) const override
    {
        switch (metrica) {
        case PdmWidth:
            return m_tamano.width();
        case PdmHeight:
            return m_tamano.height();
        case PdmWidthMM:
            // Millimetres at the 96 dots per inch reported below: 960 pixels give 254 mm.
            return m_tamano.width() * 254 / 960;
        case PdmHeightMM:
            return m_tamano.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a pixel ratio of 1, the scaled ratio is the scale factor itself.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_tamano;
    // Mutable because paintEngine() is const yet hands out a non-const engine; it lives as long as
    // the canvas, so each textosPintados call starts with an empty list.
    mutable MotorTextos m_motor;
};

inline QStringList textosPintados(QWidget& widget)
{
    LienzoTextos lienzo(widget.size());
    widget.render(&lienzo);
    return lienzo.textos();
}

} // namespace pintado
