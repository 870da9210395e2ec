/*
 * Tests ListGrid, a grid whose row 0 holds column headings and whose data rows are appended from
 * tab-separated text. The Lista fixture builds a shown three-column list with its last column
 * hidden, and each test checks one behaviour on a fresh fixture: cell text and per-row data,
 * column widths in twips, whole-row selection with rowColChange reports, mouseUp reports, and the
 * highlight palette. Tests read the underlying view through view() to check what the user actually
 * sees.
 */
#include "grid/ListGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using plat::grid::ListGrid;

namespace {

// A list as the publications window lays it out: three columns, the last
// one hidden, and three data rows.
struct Lista {
    ListGrid grid;
    Lista()
    {
        grid.resize(600, 300);
        grid.setCols(3);
        grid.setRows(1);
        grid.setTextMatrix(0, 0, "Nombre");
        grid.setTextMatrix(0, 1, "Curso");
        grid.setColWidth(0, 1500);
        grid.setColWidth(1, 900);
        grid.setColWidth(2, 0);
        for (const char* fila : {"Ana\t1º\t10", "Luis\t2º\t20", "Eva\t3º\t30"}) {
            grid.addItem(QString::fromUtf8(fila));
            // Row data is built from the new row's index, so data rows 1 to 3 get "clave-1" to
            // "clave-3", which later checks use to follow a row after removals.
            grid.setRowData(grid.rows() - 1, QString("clave-%1").arg(grid.rows() - 1));
        }
        // Showing the grid lets the view lay out its rows, so centroDeFila can locate a row for
        // the mouse tests.
        grid.show();
    }
    QPoint centroDeFila(int fila) const
    {
        // Grid row 0 is the heading, so grid row n is model row n - 1; the click on grid row 2
        // below expects selected indexes in model row 1.
        return grid.view()->visualRect(grid.view()->model()->index(fila - 1, 0)).center();
    }
};

} // namespace

TEST(ListGrid, RowsAreAppendedFromTabSeparatedTextUnderAHeadingRow)
{
    Lista l;
    EXPECT_EQ(l.grid.rows(), 4);
    EXPECT_EQ(l.grid.textMatrix(0, 1), "Curso");
    EXPECT_EQ(l.grid.textMatrix(2, 0), "Luis");
    EXPECT_EQ(l.grid.textMatrix(2, 2), "20") << "a hidden column keeps its text";
    EXPECT_FALSE(l.grid.rowData(0).isValid()) << "the heading row has no row data";
    EXPECT_EQ(l.grid.rowData(3).toString(), "clave-3");

    l.grid.addItem("Sin curso");
    EXPECT_EQ(l.grid.textMatrix(4, 0), "Sin curso");
    EXPECT_EQ(l.grid.textMatrix(4, 1), "") << "missing fields are empty";

    l.grid.removeItem(2);
    // Five rows minus one leaves four, and Eva moves up from row 3 to row 2.
    EXPECT_EQ(l.grid.rows(), 4);
    EXPECT_EQ(l.grid.textMatrix(2, 0), "Eva");
    EXPECT_EQ(l.grid.rowData(2).toString(), "clave-3") << "row data moves with its row";

    // Row 0 is the heading and cannot be removed, row 5 is past the last row 3, and setRows(0)
    // would drop the heading.
    EXPECT_THROW(l.grid.removeItem(0), std::out_of_range);
    EXPECT_THROW(l.grid.textMatrix(5, 0), std::out_of_range);
    EXPECT_THROW(l.grid.setRows(0), std::out_of_range);

    l.grid.setRows(1);
    EXPECT_EQ(l.grid.rows(), 1);
    EXPECT_EQ(l.grid.textMatrix(0, 0), "Nombre") << "the headings stay";
}

TEST(ListGrid, WidthsAreInTwipsAndZeroHidesAColumn)
{
    Lista l;
    const int dpi = l.grid.logicalDpiX();
    EXPECT_EQ(l.grid.colWidth(0), 1500);
    // There are 1440 twips per inch, and adding 720 rounds to the nearest pixel: at 96 dpi, (1500
    // * 96 + 720) / 1440 = 100.
    EXPECT_EQ(l.grid.view()->columnWidth(0), (1500 * dpi + 720) / 1440);
    EXPECT_TRUE(l.grid.view()->isColumnHidden(2));
    EXPECT_EQ(l.grid.colWidth(2), 0);

    l.grid.setColWidth(2, 600);
    EXPECT_FALSE(l.grid.view()->isColumnHidden(2));
    EXPECT_EQ(l.grid.colWidth(2), 600);

    // A width the user drags is read back in twips.
    l.grid.view()->horizontalHeader()->resizeSection(1, 2 * dpi);
    // Two inches is 2 * 1440 = 2880 twips at any dpi.
    EXPECT_EQ(l.grid.colWidth(1), 2880);
}

TEST(ListGrid, AClickMakesTheWholeRowCurrentAndReportsTheChange)
{
    Lista l;
    QSignalSpy cambios(&l.grid, &ListGrid::rowColChange);
    EXPECT_EQ(l.grid.row(), 0);

    QTest::mouseClick(l.grid.view()->viewport(), Qt::LeftButton, {}, l.centroDeFila(2));
    EXPECT_EQ(l.grid.row(), 2);
    EXPECT_EQ(cambios.count(), 1);
    const QModelIndexList seleccion = l.grid.view()->selectionModel()->selectedIndexes();
    EXPECT_EQ(seleccion.size(), 3) << "every cell of the row is selected";
    for (const QModelIndex& i : seleccion)
        EXPECT_EQ(i.row(), 1);

    l.grid.setRow(0);
    EXPECT_EQ(l.grid.row(), 0);
    EXPECT_EQ(cambios.count(), 2) << "a change by code is reported too";

    l.grid.setRow(3);
    l.grid.removeItem(3);
    EXPECT_NE(l.grid.row(), 3);
    // setRow(3) makes the third report, and removing that current row moves the current row and
    // makes the fourth.
    EXPECT_EQ(cambios.count(), 4) << "removing the current row moves the current row";
}

TEST(ListGrid, AReleasedButtonIsReportedWithItsPosition)
{
    Lista l;
    QSignalSpy soltados(&l.grid, &ListGrid::mouseUp);
    QTest::mouseClick(l.grid.view()->viewport(), Qt::RightButton, {}, l.centroDeFila(1));
    ASSERT_EQ(soltados.count(), 1);
    EXPECT_EQ(soltados[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    // The position is compared in global screen coordinates, not viewport ones.
    EXPECT_EQ(soltados[0][1].toPoint(), l.grid.view()->viewport()->mapToGlobal(l.centroDeFila(1)));
}

TEST(ListGrid, WithoutHighlightTheCurrentRowDrawsLikeTheOthers)
{
    Lista l;
    const QPalette normal = l.grid.view()->palette();
    l.grid.setHighlight(ListGrid::Highlight::Never);
    const QPalette sinResalte = l.grid.view()->palette();
    // With Never, the highlight colour equals the base colour, so the current row is not set
    // apart.
    EXPECT_EQ(sinResalte.color(QPalette::Active, QPalette::Highlight), sinResalte.color(QPalette::Active, QPalette::Base));
    l.grid.setHighlight(ListGrid::Highlight::Always);
    EXPECT_EQ(l.grid.view()->palette().color(QPalette::Active, QPalette::Highlight),
              normal.color(QPalette::Active, QPalette::Highlight));
}
