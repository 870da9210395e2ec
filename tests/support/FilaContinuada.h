#pragma once
// A row that runs on over pages, checked where the reader sees it: in the
// words of the PDF (pdftotext -bbox). Its continued text is written as
// numbered words (prefix and four digits, from 1), so that the order they
// print in can be read back.

#include "PdfText.h"

#include "report/Template.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace testsupport {

// Passes when there is no fault; otherwise prints them, one a line.
inline ::testing::AssertionResult sinFallos(const QStringList& fallos)
{
    if (fallos.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fallos.join(u'\n').toStdString();
}

// A report's page as its template lays it out, in points: where its body
// ends (its footer starts), the sheet, and the boxes of the footer's texts.
struct Pagina {
    double pie = 0;
    double ancho = 0, alto = 0;
    std::vector<QRectF> cajasDelPie;
};

inline Pagina paginaDe(const plat::report::Template& t)
{
    Pagina p;
    int pie = t.pageHeight - t.marginBottom;
    for (const plat::report::Band& b : t.pageFooter)
        pie -= b.height;
    p.pie = pie / 20.0;
    p.ancho = t.pageWidth / 20.0;
    p.alto = t.pageHeight / 20.0;
    for (const plat::report::Band& b : t.pageFooter) {
        for (const plat::report::Element& e : b.elements)
            for (int i = 0; i < qMax(1, e.count); ++i)
                p.cajasDelPie.push_back(QRectF((t.marginLeft + e.x + i * e.step) / 20.0, (pie + e.y) / 20.0, e.w / 20.0,
                                               e.h / 20.0));
        pie += b.height;
    }
    return p;
}

// The words of a report's PDF that break its page: off the sheet, or below
// the body outside the boxes of the page's footer. Empty when there is none.
inline QStringList fallosBajoElCuerpo(const std::vector<PdfWord>& words, const Pagina& pagina)
{
    QStringList fallos;
    const QRectF hoja(0, 0, pagina.ancho, pagina.alto);
    for (const PdfWord& w : words) {
        if (!hoja.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
            fallos << QStringLiteral("«%1» outside the sheet, page %2").arg(w.text).arg(w.page + 1);
        else if (w.box.bottom() > pagina.pie + 0.5
                 && std::none_of(pagina.cajasDelPie.begin(), pagina.cajasDelPie.end(),
                                 [&](const QRectF& c) { return c.adjusted(-1, -1, 1, 1).contains(w.box); }))
            fallos << QStringLiteral("«%1» below the body, page %2").arg(w.text).arg(w.page + 1);
    }
    return fallos;
}

// The same for the PDF written at pdf from the report file at plantilla.
inline QStringList fallosBajoElCuerpo(const QString& pdf, const QString& plantilla)
{
    return fallosBajoElCuerpo(pdfWords(pdf), paginaDe(plat::report::readTemplate(plantilla)));
}

// The continued text: `count` numbered words.
inline QString palabrasNumeradas(const QString& prefijo, int count)
{
    QStringList palabras;
    for (int i = 1; i <= count; ++i)
        palabras << prefijo + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    return palabras.join(u' ');
}

// Puts a report header of `alto` twips (empty) above the first page of the
// report file at `ruta`: the room it takes sets how much of the first page
// is left for the rows after it.
inline void ocuparPrimeraPagina(const QString& ruta, int alto)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    QJsonObject plantilla = QJsonDocument::fromJson(archivo.readAll()).object();
    archivo.close();
    plantilla["reportHeader"] = QJsonObject{{"height", alto}, {"elements", QJsonArray()}};
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archivo.write(QJsonDocument(plantilla).toJson());
}

// Words in reading order: by page, line, then across.
inline void ordenar(std::vector<const PdfWord*>& palabras)
{
    std::stable_sort(palabras.begin(), palabras.end(), [](const PdfWord* a, const PdfWord* b) {
        if (a->page != b->page)
            return a->page < b->page;
        if (qAbs(a->box.top() - b->box.top()) > 1)
            return a->box.top() < b->box.top();
        return a->box.left() < b->box.left();
    });
}

// The words of a numbered text, in reading order.
inline std::vector<const PdfWord*> numeradas(const std::vector<PdfWord>& words, const QString& prefijo)
{
    const QRegularExpression numerada(QStringLiteral("^%1(\\d{4})$").arg(QRegularExpression::escape(prefijo)));
    std::vector<const PdfWord*> texto;
    for (const PdfWord& w : words)
        if (numerada.match(w.text).hasMatch())
            texto.push_back(&w);
    ordenar(texto);
    return texto;
}

// A fault when the numbered words are not each printed once, in order.
inline QStringList fallosDeOrden(const std::vector<const PdfWord*>& texto, const QString& prefijo, int count)
{
    QStringList leidas;
    for (const PdfWord* w : texto)
        leidas << w->text;
    if (leidas == palabrasNumeradas(prefijo, count).split(u' '))
        return {};
    return {QStringLiteral("the words %1… are not each printed once, in order (%2 of %3 read)")
                .arg(prefijo).arg(leidas.size()).arg(count)};
}

struct FilaContinuada {
    QString nombre;    // a word of the row's identifying line, printed nowhere else
    QString prefijo;   // of the numbered words of its continued text
    int palabras;      // how many
    double pie;        // points from a page's top where its footer starts
    double ancho, alto;  // of the sheet, in points
};

// The faults of a row that runs on: a word outside the sheet, one of the
// row's words on or below the footer, words drawn over others; a numbered
// word missing, printed twice or out of order; a page the text stands on
// without the identifying line just once above it, at the size it had on
// the first, or a page of the row without a line of its text. Empty when
// there is none. `primera` is set to the page the row starts on.
inline QStringList fallosDeFilaContinuada(const std::vector<PdfWord>& words, const FilaContinuada& f,
                                          int* primera = nullptr)
{
    QStringList fallos;
    const QRegularExpression numerada(QStringLiteral("^%1(\\d{4})$").arg(QRegularExpression::escape(f.prefijo)));
    std::vector<const PdfWord*> texto;
    std::map<int, std::vector<const PdfWord*>> nombres;   // by page
    for (const PdfWord& w : words) {
        const QRectF hoja(0, 0, f.ancho, f.alto);
        if (!hoja.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
            fallos << QStringLiteral("«%1» outside the sheet, page %2").arg(w.text).arg(w.page + 1);
        const bool suya = numerada.match(w.text).hasMatch();
        if (suya)
            texto.push_back(&w);
        if (w.text == f.nombre)
            nombres[w.page].push_back(&w);
        if ((suya || w.text == f.nombre) && w.box.bottom() > f.pie + 0.5)
            fallos << QStringLiteral("«%1» on the footer, page %2").arg(w.text).arg(w.page + 1);
    }
    fallos << overlappingWords(words);

    ordenar(texto);
    fallos << fallosDeOrden(texto, f.prefijo, f.palabras);
    if (texto.empty())
        return fallos;

    const int desde = texto.front()->page, hasta = texto.back()->page;
    if (primera)
        *primera = desde;
    std::map<int, const PdfWord*> primeraDe;   // the text's first word on each page
    for (const PdfWord* w : texto)
        primeraDe.emplace(w->page, w);
    const PdfWord* inicio = nombres.count(desde) ? nombres[desde].front() : nullptr;
    for (const auto& [pagina, lista] : nombres)
        if (pagina < desde || pagina > hasta)
            fallos << QStringLiteral("page %1 holds the row's line without its text").arg(pagina + 1);
    for (int p = desde; p <= hasta; ++p) {
        const auto lista = nombres.find(p);
        if (lista == nombres.end() || lista->second.size() != 1) {
            fallos << QStringLiteral("page %1: «%2» %3 times").arg(p + 1).arg(f.nombre)
                          .arg(lista == nombres.end() ? 0 : int(lista->second.size()));
            continue;
        }
        const PdfWord* n = lista->second.front();
        if (!primeraDe.count(p))
            fallos << QStringLiteral("page %1 holds no line of the text").arg(p + 1);
        else if (n->box.top() >= primeraDe[p]->box.bottom())
            fallos << QStringLiteral("page %1: the row's line is below its text").arg(p + 1);
        if (inicio && qAbs(n->box.height() - inicio->box.height()) > 0.3)
            fallos << QStringLiteral("page %1: «%2» %3 points high, %4 where the row began")
                          .arg(p + 1).arg(f.nombre).arg(n->box.height()).arg(inicio->box.height());
    }
    if (hasta - desde < 2)
        fallos << QStringLiteral("the row stands on %1 pages, not three").arg(hasta - desde + 1);
    return fallos;
}

} // namespace testsupport
