// Every text of a report fitted to its box by one rule, checked where the
// reader sees it: in the PDF's words and their boxes (pdftotext -bbox),
// against the boxes the layout gave the texts.

#include "ReportTestSupport.h"

#include "FilaContinuada.h"
#include "PdfText.h"

#include "report/Fonts.h"
#include "report/Layout.h"
#include "report/Output.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QtMath>

#include <algorithm>
#include <map>

namespace plat::report::test {
namespace {

// A teacher's observation of more than 5,000 characters, in paragraphs,
// each sentence numbered.
QString observacion()
{
    QString texto;
    for (int i = 1; texto.size() < 5000; ++i)
        texto += QStringLiteral("Semana %1: trabaja con constancia, participa en clase y entrega sus tareas a tiempo.%2")
                     .arg(i)
                     .arg(i % 4 == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
    return texto.trimmed();
}

// A name of 300 characters.
QString nombre()
{
    const QStringList partes{"María", "de", "los", "Ángeles", "Fernández", "de", "la", "Vega",
                             "Castellanos-Montenegro", "y", "Ruiz", "de", "Alarcón"};
    QString texto;
    for (int i = 0; texto.size() < 300; ++i)
        texto += (texto.isEmpty() ? QString() : QStringLiteral(" ")) + partes[i % partes.size()];
    return texto.left(300).trimmed();
}

struct Caja {
    const char* nombre;
    int w, h;
    double puntos;
    bool crece;
};
const Caja cajas[] = {
    {"celda", 700, 230, 6.5, false},     // a grade cell of the summary
    {"cabecera", 5700, 280, 9, false},   // a name in a card's header
    {"alta", 3000, 450, 8, false},       // a box of a few lines
    {"crece", 4000, 300, 8.5, true},     // free text in a body row
};

// Twips to the points of a PDF.
QRectF enPuntos(const QRect& r) { return QRectF(r.x() / 20.0, r.y() / 20.0, r.width() / 20.0, r.height() / 20.0); }

QString sinBlancos(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }

class FittingTest : public ReportTest {
protected:
    // A page with a header and a footer, and a body band that prints each
    // row's text in the box; a growing box comes with a frame around its
    // row and a text under it.
    QString plantilla(const Caja& caja)
    {
        QJsonArray elementos;
        QJsonObject campo{{"type", "field"}, {"field", "texto"}, {"x", 200}, {"y", 20}, {"w", caja.w},
                          {"h", caja.h},     {"font", "f"}};
        if (caja.crece) {
            campo["grow"] = true;
            elementos.append(QJsonObject{{"type", "box"}, {"x", 100}, {"y", 0}, {"w", caja.w + 200},
                                         {"h", caja.h + 340}, {"width", 10}});
        }
        elementos.append(campo);
        if (caja.crece)
            elementos.append(QJsonObject{{"type", "text"}, {"text", "Fin de la fila"}, {"x", 200}, {"y", caja.h + 40},
                                         {"w", 3000}, {"h", 280}, {"font", "pie"}});
        const QJsonObject plantilla{
            {"page", QJsonObject{{"size", "A4"}}},
            {"fonts", QJsonObject{{"f", QJsonObject{{"family", "DejaVu Sans"}, {"points", caja.puntos}}},
                                  {"pie", QJsonObject{{"family", "DejaVu Sans"}, {"points", 7}}}}},
            {"sources", QJsonObject{{"main", QJsonObject{{"sql", "SELECT texto FROM Textos ORDER BY rowid"}}}}},
            {"pageHeader", QJsonObject{{"height", 400},
                                       {"elements", QJsonArray{QJsonObject{{"type", "text"}, {"text", "Cabecera"},
                                                                           {"x", 0}, {"y", 0}, {"w", 3000},
                                                                           {"h", 300}, {"font", "pie"}}}}}},
            {"detail", QJsonObject{{"height", caja.crece ? caja.h + 340 : caja.h + 40}, {"elements", elementos}}},
            {"pageFooter",
             QJsonObject{{"height", 300},
                         {"elements", QJsonArray{QJsonObject{{"type", "page"}, {"format", "Página {page} de {pages}"},
                                                             {"x", 6000}, {"y", 20}, {"w", 4000}, {"h", 260},
                                                             {"font", "pie"}, {"align", "right"}}}}}},
        };
        const QString ruta = path(QString::fromUtf8(caja.nombre) + ".rpt");
        QFile archivo(ruta);
        EXPECT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(QJsonDocument(plantilla).toJson());
        return ruta;
    }

    // Lays out a report of one row, whose text prints in the box.
    bool maquetar(const Caja& caja, const QString& texto)
    {
        db.execute("DELETE FROM Textos");
        db.execute("INSERT INTO Textos VALUES (?)", {texto});
        engine.reset();
        engine.setReportFileName(plantilla(caja));
        return engine.render(db);
    }

    ReportEngine engine;
};

TEST_F(FittingTest, EveryWordIsDrawnInsideItsBoxOrEndsWithAnEllipsis)
{
    db.execute("CREATE TABLE Textos (texto TEXT)");
    const std::map<QString, QString> textos{
        {"corto", "Bien"},
        {"palabra", "Electroencefalografista"},
        {"encabezado", "Lengua Castellana y Literatura y Educación para la Ciudadanía y los Derechos Humanos"},
        {"observacion", observacion()},
        {"nombre", nombre()},
    };
    ASSERT_GT(textos.at("observacion").size(), 5000);
    ASSERT_TRUE(textos.at("observacion").contains('\n'));
    ASSERT_EQ(textos.at("nombre").size(), 300);
    // Which texts each fixed box cuts; a growing box cuts none.
    const std::map<QString, QStringList> cortados{
        {"celda", {"encabezado", "observacion", "nombre"}},
        {"cabecera", {"observacion", "nombre"}},
        {"alta", {"observacion", "nombre"}},
        {"crece", {}},
    };

    for (const Caja& caja : cajas) {
        for (const auto& [clave, texto] : textos) {
            SCOPED_TRACE(std::string(caja.nombre) + " × " + clave.toStdString());
            ASSERT_TRUE(maquetar(caja, texto)) << engine.lastErrorString().toStdString();
            const Document& d = engine.document();
            writePdf(d, path("texto.pdf"));
            const std::vector<testsupport::PdfWord> palabras = testsupport::pdfWords(path("texto.pdf"));
            EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosBajoElCuerpo(
                palabras, testsupport::paginaDe(readTemplate(engine.reportFileName())))));

            // The field's texts, page by page (font 0 is the field's).
            QStringList impreso;
            const int pie = d.height - 567 - 300;
            for (size_t p = 0; p < d.pages.size(); ++p)
                for (const DrawOp& op : d.pages[p].ops)
                    if (op.kind == DrawOp::Kind::Text && op.font == 0 && !op.text.isEmpty()) {
                        impreso << op.text;
                        EXPECT_GE(op.shrink, MinimumShrink);
                        EXPECT_LE(op.rect.top() + op.rect.height(), pie) << "above the page footer";
                    }
            ASSERT_FALSE(impreso.isEmpty());
            const QString todo = impreso.join(u'\n');
            const bool cortado = cortados.at(caja.nombre).contains(clave);
            EXPECT_EQ(todo.endsWith(Ellipsis), cortado) << todo.right(60).toStdString();
            EXPECT_EQ(todo.count(Ellipsis), cortado ? 1 : 0);
            if (cortado) {
                // What is printed is the start of the text; nothing after the cut.
                QString inicio = sinBlancos(todo);
                inicio.chop(1);
                EXPECT_TRUE(sinBlancos(texto).startsWith(inicio)) << todo.toStdString();
                EXPECT_LT(inicio.size(), sinBlancos(texto).size());
            } else {
                EXPECT_EQ(sinBlancos(todo), sinBlancos(texto)) << "every word printed";
            }

            // Every word of the PDF inside the box of a text that holds it,
            // the words of each text in the order it gives them.
            std::map<const DrawOp*, QStringList> enCaja;
            for (const testsupport::PdfWord& w : palabras) {
                const DrawOp* duena = nullptr;
                for (const DrawOp& op : d.pages.at(size_t(w.page)).ops)
                    if (op.kind == DrawOp::Kind::Text && enPuntos(op.rect).adjusted(-1, -1, 1, 1).contains(w.box))
                        duena = &op;
                ASSERT_NE(duena, nullptr) << "«" << w.text.toStdString() << "» outside every box, on page "
                                          << w.page + 1;
                enCaja[duena] << w.text;
            }
            for (const auto& [op, dentro] : enCaja)
                EXPECT_EQ(dentro.join(u' '), op->text.simplified()) << "the words of a text in its box";
            EXPECT_EQ(testsupport::overlappingWords(palabras), QStringList()) << "no word over another";

            if (clave == "palabra" && caja.w == 700) {
                ASSERT_EQ(impreso.size(), 1);
                EXPECT_TRUE(impreso[0].contains('\n')) << "a word too wide even at 60 % is broken inside itself";
            }
            if (caja.crece) {
                // The row holds its text: the frame stretches round it on
                // every page, the text under it moves down below it.
                for (const Page& page : d.pages) {
                    const DrawOp* marco = nullptr;
                    for (const DrawOp& op : page.ops)
                        if (op.kind == DrawOp::Kind::Box)
                            marco = &op;
                    for (const DrawOp& op : page.ops)
                        if (op.kind == DrawOp::Kind::Text && op.font == 0 && !op.text.isEmpty()) {
                            ASSERT_NE(marco, nullptr);
                            EXPECT_TRUE(marco->rect.contains(op.rect)) << "the frame stretches round the text";
                        }
                }
                // A page the text runs on from is full: its last line ends
                // less than two lines above the page footer.
                for (size_t p = 0; p + 1 < d.pages.size(); ++p)
                    for (const DrawOp& op : d.pages[p].ops)
                        if (op.kind == DrawOp::Kind::Text && op.font == 0 && !op.text.isEmpty()) {
                            const qreal fin = op.textTop + (op.text.count('\n') + 1) * op.lineHeight;
                            EXPECT_GT(fin, pie - 2 * op.lineHeight) << "page " << p + 1 << " is full";
                        }
                const Page& ultima = d.pages.back();
                int debajo = -1, campo = -1;
                for (const DrawOp& op : ultima.ops)
                    if (op.kind == DrawOp::Kind::Text && op.text == "Fin de la fila")
                        debajo = op.rect.top();
                    else if (op.kind == DrawOp::Kind::Text && op.font == 0)
                        campo = op.rect.top() + op.rect.height();
                EXPECT_GE(debajo, campo) << "what is under a growing text moves down";
                EXPECT_EQ(d.pages.size() > 1, clave == "observacion") << "only the observation runs onto more pages";
            }
        }
    }
}

// The rule itself: a text prints at the largest size, down to 60 %, at
// which it fits its box broken between words; it takes more lines before
// it takes a smaller size, and a single word too wide is the one thing
// that prints smaller on one line.
TEST_F(FittingTest, ALongerTextTakesMoreLinesBeforeASmallerSize)
{
    const FontSpec linea{QStringLiteral("DejaVu Sans"), 8, false};
    const FontSpec materia{QStringLiteral("DejaVu Sans"), 6, true};
    const struct {
        const char* texto;
        FontSpec fuente;
        int w, h;
        int lineas;
        bool reducido;
    } casos[] = {
        {"Bien", linea, 2100, 376, 1, false},
        {"Domina los contenidos del área", linea, 2100, 376, 2, false},
        {"Matemáticas", materia, 620, 560, 1, true},
        {"Lengua Castellana y Literatura", materia, 620, 560, 4, true},
        {"Necesita mejorar", linea, 1200, 376, 2, false},
        {"Necesita mejorar", linea, 1200, 190, 1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        const FittedText fit = fitText(texto, c.fuente, c.w, c.h);
        EXPECT_EQ(fit.lines.size(), c.lineas) << fit.lines.join('|').toStdString();
        EXPECT_EQ(fit.shrink < 1.0, c.reducido) << fit.shrink;
        EXPECT_FALSE(fit.cut);
        EXPECT_EQ(fit.lines.join(' '), texto);
        const QFontMetricsF medida(makeFont(c.fuente, fit.shrink));
        for (const QString& l : fit.lines)
            EXPECT_LE(medida.horizontalAdvance(l), c.w) << l.toStdString();
        EXPECT_LE(fit.height(), c.h);
        if (c.reducido) {
            // One pixel larger no longer fits.
            const qreal mayor = fit.shrink + 1.0 / (c.fuente.points * 20);
            const FittedText siguiente = fitText(texto, FontSpec{c.fuente.family, c.fuente.points * mayor,
                                                                 c.fuente.bold}, c.w, c.h);
            EXPECT_TRUE(siguiente.shrink < 1.0 || siguiente.cut) << "no smaller than it must";
        }
    }
    // A box of no height that grows takes every line at the font's size.
    const FittedText crece = fitText(observacion(), linea, 4000, 0);
    EXPECT_EQ(crece.shrink, 1.0);
    EXPECT_FALSE(crece.cut);
    EXPECT_GT(crece.lines.size(), 20);
}

// Whether a word of the PDF is written in Arabic letters.
bool arabe(const QString& palabra)
{
    return std::any_of(palabra.begin(), palabra.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

// A paragraph keeps its direction on every line it is broken into, also on
// one that begins with a word of the other direction: in a paragraph that
// reads left to right the words of a line go from left to right in the
// order written, in one that reads right to left from right to left.
TEST_F(FittingTest, AWrappedLineKeepsItsParagraphsDirection)
{
    const struct {
        const char* caso;
        const char* primera;   // the first line, as the box is made to hold it
        const char* resto;     // the rest of the paragraph, from the first word of the second line
        bool derechaAIzquierda;
    } casos[] = {
        {"de izquierda a derecha", "Observación: el alumno", "محمد العربي participa. CJK: 漢字", false},
        {"de derecha a izquierda", "الطالب محمد العربي", "participa مع الصف", true},
    };
    db.execute("CREATE TABLE Textos (texto TEXT)");
    const FontSpec fuente{QStringLiteral("DejaVu Sans"), 8.5, false};
    const QFontMetricsF medida(makeFont(fuente));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString primera = QString::fromUtf8(c.primera), resto = QString::fromUtf8(c.resto);
        const QString texto = primera + u' ' + resto;
        // Room for the first line and not for the next word after it.
        const int ancho = qCeil(medida.horizontalAdvance(primera)) + 2 * TextPadding + 10;
        ASSERT_GT(medida.horizontalAdvance(primera + u' ' + resto.section(u' ', 0, 0)), ancho - 2 * TextPadding);
        const Caja caja{"direccion", ancho, 300, fuente.points, true};
        ASSERT_TRUE(maquetar(caja, texto)) << engine.lastErrorString().toStdString();
        const Document& d = engine.document();
        const DrawOp* op = nullptr;
        for (const DrawOp& o : d.pages.at(0).ops)
            if (o.kind == DrawOp::Kind::Text && o.font == 0)
                op = &o;
        ASSERT_NE(op, nullptr);
        const QStringList lineas = op->text.split(u'\n');
        ASSERT_GE(lineas.size(), 2);
        ASSERT_EQ(lineas[0], primera);
        ASSERT_TRUE(lineas[1].startsWith(resto.section(u' ', 0, 0))) << lineas[1].toStdString();
        ASSERT_NE(QString(lineas[1]).isRightToLeft(), c.derechaAIzquierda) << "the line alone would read the other way";

        writePdf(d, path("direccion.pdf"));
        EXPECT_TRUE(testsupport::sinFallos(
            testsupport::fallosBajoElCuerpo(path("direccion.pdf"), engine.reportFileName())));
        // The words of the second line, by where the PDF draws them.
        const qreal arriba = (op->textTop + op->lineHeight) / 20.0, abajo = (op->textTop + 2 * op->lineHeight) / 20.0;
        qreal latina = -1, arabeMasALaIzquierda = 1e9, arabeMasALaDerecha = -1;
        for (const testsupport::PdfWord& w : testsupport::pdfWords(path("direccion.pdf"))) {
            const qreal medio = w.box.center().y();
            if (w.page != 0 || medio < arriba || medio > abajo)
                continue;
            if (arabe(w.text)) {
                arabeMasALaIzquierda = qMin(arabeMasALaIzquierda, w.box.left());
                arabeMasALaDerecha = qMax(arabeMasALaDerecha, w.box.left());
            } else if (w.text.contains(QStringLiteral("participa"))) {
                latina = w.box.left();
            }
        }
        ASSERT_GE(latina, 0) << "the Latin word is on the second line";
        ASSERT_GE(arabeMasALaDerecha, 0) << "so are the Arabic ones";
        // Left to right: "محمد العربي" comes first, at the left, then
        // "participa.". Right to left: "participa" comes first, at the right.
        EXPECT_LT(arabeMasALaDerecha, latina) << "the Arabic words left of the Latin one";
        EXPECT_LT(arabeMasALaIzquierda, latina);
    }
}

} // namespace
} // namespace plat::report::test
