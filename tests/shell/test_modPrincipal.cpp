#include "Errores.h"
#include "modPrincipal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <gtest/gtest.h>

using brumel::CompararVersiones;

TEST(CompararVersionesTest, ComparesPartByPart)
{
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
    brumel::AjustarAnchoLista(combo);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_GE(combo.view()->minimumWidth(),
              combo.fontMetrics().horizontalAdvance("    Bachillerato de Ciencias"));
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_FALSE(combo.itemData(i, Qt::ToolTipRole).isValid()) << "an entry shown whole has no tooltip";

    QComboBox vacio;
    const int antes = vacio.view()->minimumWidth();
    brumel::AjustarAnchoLista(vacio);
    EXPECT_EQ(vacio.view()->minimumWidth(), antes);
}

// However long an entry is, the list and its drop-down stay within a third
// of the screen; the entry shows whole in its tooltip.
TEST(AjustarAnchoListaTest, AnEntryWiderThanAThirdOfTheScreenIsCutShortAndWholeInItsTooltip)
{
    QComboBox combo;
    const QString largo = QString("Sánchez de la Vega y Ortega ").repeated(40);
    combo.addItems({"Ana Pérez", largo});
    brumel::AjustarAnchoLista(combo);
    const int tercio = combo.screen()->geometry().width() / 3;
    ASSERT_GT(combo.fontMetrics().horizontalAdvance(largo), tercio);
    EXPECT_EQ(combo.itemData(1, Qt::ToolTipRole).toString(), largo);
    EXPECT_FALSE(combo.itemData(0, Qt::ToolTipRole).isValid());
    EXPECT_LE(combo.view()->minimumWidth(), tercio);
    EXPECT_LE(combo.view()->window()->maximumWidth(), tercio);
    EXPECT_LE(combo.maximumWidth(), tercio);
}
