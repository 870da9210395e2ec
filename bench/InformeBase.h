#pragma once
// A report as the report benchmarks' baselines make it, the simplest fast
// way: pages of texts at their points, and frames and lines, in twips from
// the page's top left corner, laid out by the baseline's own simple rules
// from the rows its own queries read. Drawn as the program draws a page:
// each line of text at a point, the pen changed once for each width, the
// font only when it changes; into a PDF written through a buffered file
// that is then synced, with its folder, or into a preview that keeps every
// page and paints the first.

#include "BenchComun.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLine>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QRect>
#include <QWidget>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bench {

// The room a text keeps from the sides of its box.
inline constexpr int Sangria = 40;

enum class Lado { Izquierda, Centro, Derecha };

class InformeBase {
public:
    struct Texto {
        QPointF punto;   // where its baseline starts
        int fuente;
        QString texto;   // one line
    };
    // The frames and lines of one pen width.
    struct Trazos {
        std::vector<QRect> marcos;
        std::vector<QLine> lineas;
    };
    struct Pagina {
        std::vector<Texto> textos;
        std::map<int, Trazos> trazos;   // by pen width
    };

    // fuentes: the size in points and the weight of each font, of the
    // report's one family.
    InformeBase(bool apaisado, const std::vector<std::pair<double, bool>>& fuentes) : m_apaisado(apaisado)
    {
        for (const auto& [puntos, negrita] : fuentes) {
            QFont fuente(QStringLiteral("DejaVu Sans"));
            fuente.setPixelSize(qRound(puntos * 20));
            fuente.setBold(negrita);
            fuente.setHintingPreference(QFont::PreferNoHinting);
            fuente.setKerning(false);
            fuente.setStyleStrategy(QFont::PreferNoShaping);
            m_fuentes.push_back(fuente);
            m_medidas.emplace_back(fuente);
        }
    }

    bool Apaisado() const { return m_apaisado; }
    const std::vector<Pagina>& Paginas() const { return m_paginas; }
    std::vector<Pagina>& Paginas() { return m_paginas; }
    const QFont& Fuente(int f) const { return m_fuentes[size_t(f)]; }

    // What is written goes onto the page last begun, or onto the one gone
    // back to.
    void NuevaPagina()
    {
        m_paginas.emplace_back();
        m_actual = m_paginas.size() - 1;
    }
    void IrA(size_t pagina) { m_actual = pagina; }
    Pagina& Actual() { return m_paginas[m_actual]; }

    // From the top of one line of text to the next.
    qreal AltoLinea(int fuente) const { return m_medidas[size_t(fuente)].height(); }
    qreal AnchoDe(int fuente, const QString& texto) const { return m_medidas[size_t(fuente)].horizontalAdvance(texto); }

    // The text on one line in its box, from the box's top, aligned within
    // the box's sides.
    void Escribir(const QRect& caja, int fuente, const QString& texto, Lado lado = Lado::Izquierda)
    {
        if (!texto.isEmpty())
            Linea(caja, caja.top(), fuente, texto, lado);
    }
    // The text broken into the lines that fit the box's width, one under
    // another from the box's top; gives how many.
    int EscribirPartido(const QRect& caja, int fuente, const QString& texto, Lado lado = Lado::Izquierda)
    {
        const QStringList& lineas = Partir(fuente, caja.width() - 2 * Sangria, texto);
        qreal arriba = caja.top();
        for (const QString& linea : lineas) {
            Linea(caja, arriba, fuente, linea, lado);
            arriba += AltoLinea(fuente);
        }
        return int(lineas.size());
    }
    // A framed box, with its text on one line.
    void Celda(const QRect& caja, int ancho, int fuente, const QString& texto, Lado lado = Lado::Izquierda)
    {
        Marco(caja, ancho);
        Escribir(caja, fuente, texto, lado);
    }
    // "Página n de m" in the box on every page, once the pages are made.
    void NumerarPaginas(const QRect& caja, int fuente)
    {
        const QString total = QString::number(m_paginas.size());
        for (size_t p = 0; p < m_paginas.size(); ++p) {
            IrA(p);
            Escribir(caja, fuente, QStringLiteral("Página %1 de %2").arg(p + 1).arg(total), Lado::Derecha);
        }
    }
    void Marco(const QRect& caja, int ancho) { Actual().trazos[ancho].marcos.push_back(caja); }
    void Raya(const QLine& linea, int ancho) { Actual().trazos[ancho].lineas.push_back(linea); }

    // The lines a text breaks into between its words to fit a width, each
    // text measured once.
    const QStringList& Partir(int fuente, int ancho, const QString& texto)
    {
        const auto clave = std::make_tuple(fuente, ancho, texto);
        auto it = m_partidos.find(clave);
        if (it != m_partidos.end())
            return it->second;
        const QFontMetricsF& medida = m_medidas[size_t(fuente)];
        QStringList lineas;
        QString linea;
        for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts)) {
            const QString junta = linea.isEmpty() ? palabra : linea + u' ' + palabra;
            if (!linea.isEmpty() && medida.horizontalAdvance(junta) > ancho) {
                lineas << linea;
                linea = palabra;
            } else {
                linea = junta;
            }
        }
        if (!linea.isEmpty())
            lineas << linea;
        return m_partidos.emplace(clave, lineas).first->second;
    }

private:
    void Linea(const QRect& caja, qreal arriba, int fuente, const QString& texto, Lado lado)
    {
        const QFontMetricsF& medida = m_medidas[size_t(fuente)];
        qreal x = caja.left() + Sangria;
        if (lado != Lado::Izquierda) {
            const qreal sobra = caja.width() - 2 * Sangria - medida.horizontalAdvance(texto);
            x += lado == Lado::Derecha ? sobra : sobra / 2;
        }
        Actual().textos.push_back({QPointF(x, arriba + medida.ascent()), fuente, texto});
    }

    bool m_apaisado;
    std::vector<QFont> m_fuentes;
    std::vector<QFontMetricsF> m_medidas;
    std::vector<Pagina> m_paginas;
    size_t m_actual = 0;
    std::map<std::tuple<int, int, QString>, QStringList> m_partidos;
};

// Draws a page; the painter's units are twips.
inline void DibujarPagina(QPainter& pintor, const InformeBase& informe, const InformeBase::Pagina& pagina)
{
    for (const auto& [ancho, trazos] : pagina.trazos) {
        pintor.setPen(QPen(Qt::black, ancho));
        pintor.drawRects(trazos.marcos.data(), int(trazos.marcos.size()));
        pintor.drawLines(trazos.lineas.data(), int(trazos.lineas.size()));
    }
    int fuente = -1;
    for (const InformeBase::Texto& t : pagina.textos) {
        if (t.fuente != fuente)
            pintor.setFont(informe.Fuente(fuente = t.fuente));
        pintor.drawText(t.punto, t.texto);
    }
}

// Writes the report as a PDF at ruta through a buffered file, then syncs
// the file and its folder, as the program's save does; throws on a failure.
inline void EscribirPdf(const InformeBase& informe, const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + ruta.toStdString());
    {
        QPdfWriter escritor(&archivo);
        escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                           informe.Apaisado() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF()));
        escritor.setResolution(1440);   // one unit a twip
        QPainter pintor(&escritor);
        for (size_t p = 0; p < informe.Paginas().size(); ++p) {
            if (p > 0)
                escritor.newPage();
            DibujarPagina(pintor, informe, informe.Paginas()[p]);
        }
    }
    if (!archivo.flush())
        throw std::runtime_error("cannot write " + ruta.toStdString());
    archivo.close();
    SincronizarRuta(ruta);
    SincronizarRuta(QFileInfo(ruta).absolutePath());
}

// The baseline's preview: every page recorded, the first one painted at
// the zoom of the program's preview (90 %) in a window of its size.
class VistaBase : public QWidget {
public:
    explicit VistaBase(const InformeBase& informe)
    {
        m_paginas.resize(informe.Paginas().size());
        for (size_t p = 0; p < m_paginas.size(); ++p) {
            QPainter pintor(&m_paginas[p]);
            pintor.scale(m_paginas[p].logicalDpiX() / 1440.0, m_paginas[p].logicalDpiY() / 1440.0);
            DibujarPagina(pintor, informe, informe.Paginas()[p]);
        }
        resize(1000, 720);
    }
    bool pintada = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.fillRect(rect(), Qt::gray);
        if (m_paginas.empty())
            return;
        const double escala = 0.9 * logicalDpiX() / m_paginas.front().logicalDpiX();
        pintor.translate(10, 10);
        pintor.scale(escala, escala);
        pintor.fillRect(m_paginas.front().boundingRect(), Qt::white);
        pintor.drawPicture(0, 0, m_paginas.front());
        pintada = true;
    }

private:
    std::vector<QPicture> m_paginas;
};

inline void MostrarVista(const InformeBase& informe)
{
    VistaBase vista(informe);
    vista.show();
    while (!vista.pintada)
        QApplication::processEvents();
}

} // namespace bench
