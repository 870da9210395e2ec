/*
 * Tests two helpers of the program's main module: CompararVersiones, which compares two three-part
 * dotted versions and throws ErrorPrograma on a malformed one, and AjustarAnchoLista, which sizes
 * a combo box and its drop-down to its entries. The version cases give the expected result for
 * each ordering. The list cases check the widths, the cap at a third of the screen, and tooltips
 * that hold a long entry in lines of at most 60 characters. They also check the text painted in
 * the closed box, read back through pintado::textosPintados.
 */
#include "Errores.h"
#include "modPrincipal.h"

#include "TextosPintados.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <ostream>

using brumel::CompararVersiones;

// Texts as a failure shows them.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

TEST(CompararVersionesTest, ComparesPartByPart)
{
    // Each case gives the expected code: 1 when both are equal, 2 when the program's version is
    // below the base, 0 when above. 6.10.0 against 6.9.99 gives 0, so parts compare as numbers,
    // not as text.
    struct Case {
        const char* programa;
        const char* base;
        int esperado;
    } cases[] = {
        {"6.0.9", "6.0.9", 1},  {"6.0.9", "6.0.10", 2}, {"6.0.9", "6.1.0", 2}, {"6.0.9", "7.0.0", 2},
        {"6.0.9", "6.0.8", 0},  {"6.0.9", "5.9.255", 0}, {"6.10.0", "6.9.99", 0}, {"0.0.0", "255.255.255", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompararVersiones(c.programa, c.base), c.esperado) << c.programa << " vs " << c.base;
}

TEST(CompararVersionesTest, MalformedVersionsRaiseAnError)
{
    // Each entry breaks the three-part form: too few or too many parts, an empty part, a
    // non-digit, a leading space, a part above 255, a sign, or another separator. Both argument
    // orders must throw.
    const char* malformadas[] = {"6.0", "6", "", "6.0.9.1", "6..9", "6.x.9", "6.0.9a", " 6.0.9",
                                 "256.0.0", "6.0.-1", "6.0.+9", "6,0,9"};
    for (const char* v : malformadas) {
        EXPECT_THROW(CompararVersiones("6.0.9", v), brumel::ErrorPrograma) << v;
        EXPECT_THROW(CompararVersiones(v, "6.0.9"), brumel::ErrorPrograma) << v;
    }
}

TEST(AjustarAnchoListaTest, WidensToTheLongestEntryAndLeavesNoSelection)
{
    QComboBox combo;
    combo.addItems({"1º A", "Bachillerato de Ciencias", "2º B"});
    // After sizing, no entry is selected (index -1), and the drop-down is at least as wide as the
    // longest entry with four spaces of room.
    brumel::AjustarAnchoLista(combo);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_GE(combo.view()->minimumWidth(),
              combo.fontMetrics().horizontalAdvance("    Bachillerato de Ciencias"));
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_FALSE(combo.itemData(i, Qt::ToolTipRole).isValid()) << "an entry shown whole has no tooltip";

    // An empty box has no longest entry, so its drop-down's minimum width must stay as it was.
    QComboBox vacio;
    const int antes = vacio.view()->minimumWidth();
    brumel::AjustarAnchoLista(vacio);
    EXPECT_EQ(vacio.view()->minimumWidth(), antes);
}

// However long an entry is, the list and its drop-down stay within a third
// of the screen; the entry shows whole in its tooltip, in lines.
TEST(AjustarAnchoListaTest, AnEntryWiderThanAThirdOfTheScreenIsCutShortAndWholeInItsTooltip)
{
    QComboBox combo;
    const QString largo = QString("Sánchez de la Vega y Ortega ").repeated(40);
    combo.addItems({"Ana Pérez", largo});
    brumel::AjustarAnchoLista(combo);
    const int tercio = combo.screen()->geometry().width() / 3;
    // This assertion makes sure the entry really exceeds a third of the screen, so the checks
    // below test the cap rather than pass trivially.
    ASSERT_GT(combo.fontMetrics().horizontalAdvance(largo), tercio);
    // Joined back with single spaces, the tooltip's lines must give the entry exactly, so the
    // lines break only where a space stood.
    const QStringList lineas = combo.itemData(1, Qt::ToolTipRole).toString().split('\n');
    EXPECT_EQ(lineas.join(' '), largo);
    for (const QString& linea : lineas)
        EXPECT_LE(linea.size(), 60);
    EXPECT_FALSE(combo.itemData(0, Qt::ToolTipRole).isValid());
    // All three widths are capped: the list's minimum, the drop-down window's maximum and the
    // box's own maximum.
    EXPECT_LE(combo.view()->minimumWidth(), tercio);
    EXPECT_LE(combo.view()->window()->maximumWidth(), tercio);
    EXPECT_LE(combo.maximumWidth(), tercio);
}

// The closed box shows its entry cut short with "…" at the width it has, and
// its tooltip shows the entry whole, in lines; an entry that fits shows as
// it is, without a tooltip. Both follow the entry chosen.
TEST(AjustarAnchoListaTest, TheClosedBoxCutsItsEntryShortAndShowsItWholeInItsTooltip)
{
    QComboBox combo;
    const QString largo = QString("Sánchez de la Vega y Ortega ").repeated(40).trimmed();
    combo.addItems({"Ana Pérez", largo});
    brumel::AjustarAnchoLista(combo);
    // The box must be shown and exposed so that it has a real width and paints, since
    // textosPintados reads what it draws.
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));

    struct Case {
        const char* name;
        int index;
        bool cut;
    } cases[] = {{"a long name", 1, true}, {"a name that fits", 0, false}, {"the long name again", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combo.setCurrentIndex(c.index);
        const QStringList drawn = pintado::textosPintados(combo);
        ASSERT_EQ(drawn.size(), 1);
        if (c.cut) {
            // A cut entry ends with the ellipsis U+2026, the text before it is a prefix of the
            // entry, and the drawn text fits within the box's width.
            EXPECT_TRUE(drawn[0].endsWith(QChar(0x2026))) << drawn[0].toStdString();
            EXPECT_TRUE(largo.startsWith(drawn[0].chopped(1)));
            EXPECT_LT(combo.fontMetrics().horizontalAdvance(drawn[0]), combo.width());
        } else {
            EXPECT_EQ(drawn[0], "Ana Pérez");
        }

        // Any tooltip from the previous case is hidden and awaited first, so that visibility below
        // can come only from this help event.
        QToolTip::hideText();
        QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        const QPoint at = combo.rect().center();
        // A tooltip help event at the box's centre, sent directly, does what hovering would; an
        // entry that fits must show no tooltip, which gives an empty list.
        QHelpEvent help(QEvent::ToolTip, at, combo.mapToGlobal(at));
        QApplication::sendEvent(&combo, &help);
        const QStringList lines = QToolTip::isVisible() ? QToolTip::text().split('\n') : QStringList();
        EXPECT_EQ(lines.join(' '), c.cut ? largo : QString());
        for (const QString& line : lines)
            EXPECT_LE(line.size(), 60);
    }
}
