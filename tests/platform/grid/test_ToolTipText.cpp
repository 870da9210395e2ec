#include "grid/ToolTipText.h"

#include <QStringList>
#include <QTextDocument>
#include <gtest/gtest.h>

using plat::grid::ToolTipLineLength;
using plat::grid::ToolTipMaxLines;
using plat::grid::toolTipText;

// A long text breaks into lines no longer than a line, at spaces where it
// has them, and loses nothing but the spaces it breaks at; a text of more
// lines than a screen holds shows its start, ending in "…".
TEST(ToolTipTextTest, ALongTextBreaksIntoLinesAtSpaces)
{
    const QString nombre = QString("Sánchez de la Vega y Ortega ").repeated(360).trimmed(); // about 10,000 characters
    const QString sinEspacios = QString("x").repeated(2 * ToolTipLineLength + 5);
    const QString treintaLineas = QString("x").repeated(ToolTipMaxLines * ToolTipLineLength);
    struct Case {
        const char* name;
        QString text;
        QStringList lines; // empty: only checked for length and content
        bool cut = false;
    } cases[] = {
        {"a short text", "Lengua Castellana y Literatura", {"Lengua Castellana y Literatura"}},
        {"a line's worth", QString("a").repeated(ToolTipLineLength), {QString("a").repeated(ToolTipLineLength)}},
        {"two lines", "Matemáticas orientadas a las enseñanzas académicas de segundo curso de bachillerato",
         {"Matemáticas orientadas a las enseñanzas académicas de", "segundo curso de bachillerato"}},
        {"a word longer than a line", sinEspacios,
         {sinEspacios.left(ToolTipLineLength), sinEspacios.mid(ToolTipLineLength, ToolTipLineLength), "xxxxx"}},
        {"as many lines as a screen holds", treintaLineas, {}},
        {"one character more", treintaLineas + "x", {}, true},
        {"a name of 10,000 characters", nombre, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = toolTipText(c.text).split('\n');
        if (!c.lines.isEmpty())
            EXPECT_EQ(lines, c.lines);
        EXPECT_LE(lines.size(), ToolTipMaxLines);
        for (const QString& line : lines)
            EXPECT_LE(line.size(), ToolTipLineLength);
        const QString joined = lines.join(c.text.contains(' ') ? " " : "");
        if (c.cut) {
            EXPECT_EQ(lines.size(), ToolTipMaxLines);
            EXPECT_TRUE(joined.endsWith(QChar(0x2026)));
            EXPECT_TRUE(c.text.startsWith(joined.chopped(1)));
        } else {
            EXPECT_EQ(joined, c.text);
        }
    }
}

// A name is shown as written, also when it looks like markup.
TEST(ToolTipTextTest, MarkupIsShownAsWritten)
{
    const QString nombre = "<b>Ana</b> <img src=\"/etc/passwd\"> " + QString("López ").repeated(20);
    const QString texto = toolTipText(nombre);
    QTextDocument documento;
    documento.setHtml(texto);
    EXPECT_EQ(documento.toPlainText().simplified(), nombre.simplified());
}
