#include "grid/GradeGrid.h"
#include "grid/ToolTipText.h"

#include "Pointer.h"
#include "Wheel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

using plat::grid::GradeGrid;

// Texts as a failure shows them.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A grade grid as the sheets set it up: a fixed subject column, three grade
// columns, a hidden key column, and three subjects; in a dialog whose
// default button Enter presses, as a sheet's "&Aceptar".
class GradeGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&other);
        layout->addWidget(grid);
        layout->addWidget(&save);
        save.setDefault(true);
        grid->setCols(5);
        grid->setRows(1);
        const char* headings[] = {"Materia", "Nota", "Concepto", "Actitud", ""};
        for (int c = 0; c < 5; ++c) {
            grid->setTextMatrix(0, c, headings[c]);
            grid->setColWidth(c, c == 4 ? 0 : 1500);
        }
        for (const char* subject : {"Matemáticas", "Lengua", "Música"})
            grid->addItem(subject);
        window.resize(700, 320);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QTableView* view() const { return grid->view(); }
    QPoint centre(int row, int col) const
    {
        return view()->visualRect(view()->model()->index(row - 1, col)).center();
    }
    void click(int row, int col) { QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, centre(row, col)); }
    void key(Qt::Key k, QWidget* to = nullptr) { QTest::keyClick(to ? to : view(), k); }
    // The open drop-down editor, if any.
    QComboBox* editor() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* c : view()->viewport()->findChildren<QComboBox*>())
            if (c->isVisible())
                return c;
        return nullptr;
    }
    QStringList entries(QComboBox* c) const
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    void fillGrades(int col)
    {
        grid->comboClear(col);
        grid->comboAddItem(col, " ", 0);
        grid->comboAddItem(col, "SU", 2);
        grid->comboAddItem(col, "BI", 3);
        grid->comboAddItem(col, "SB", 5);
    }
    // A click as the mouse's goes: through the window, so that a list
    // dropped down gets it first.
    static void press(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(widget->window(), at));
    }
    // The window the list dropped down from active again, as on a desktop
    // (the offscreen platform leaves no window active once a list closes).
    void activate()
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void goTo(int row, int col)
    {
        view()->setFocus();
        view()->setCurrentIndex(view()->model()->index(row - 1, col));
    }

    // The texts of the data cells of the grade columns, by row.
    std::vector<QStringList> grades() const
    {
        std::vector<QStringList> l;
        for (int r = 1; r < grid->rows(); ++r)
            l.push_back({grid->textMatrix(r, 1), grid->textMatrix(r, 2), grid->textMatrix(r, 3)});
        return l;
    }

    QDialog window;
    QLineEdit other;
    QPushButton save{"Guardar"};
    GradeGrid* grid = new GradeGrid;
};

TEST_F(GradeGridTest, CountsRowsAndColumnsWithTheHeadingRow)
{
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cols(), 5);
    EXPECT_EQ(grid->textMatrix(0, 1), "Nota");
    EXPECT_EQ(view()->model()->headerData(1, Qt::Horizontal).toString(), "Nota");
    EXPECT_EQ(grid->textMatrix(2, 0), "Lengua");
    EXPECT_EQ(grid->textMatrix(2, 1), "");

    grid->setTextMatrix(3, 4, "14");
    EXPECT_EQ(grid->textMatrix(3, 4), "14");
    EXPECT_THROW(grid->textMatrix(4, 0), std::out_of_range);
    EXPECT_THROW(grid->setTextMatrix(1, 5, "x"), std::out_of_range);

    grid->setRows(2);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 0), "Matemáticas");

    // Cleared, the grid keeps its heading row only, empty, and its columns.
    grid->clear();
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(grid->cols(), 5);
    EXPECT_EQ(grid->textMatrix(0, 1), "");
    grid->addItem("Inglés");
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 0), "Inglés");
}

TEST_F(GradeGridTest, WidthsAreTwipsAndZeroHidesAColumn)
{
    const int dpi = grid->logicalDpiX();
    grid->setColWidth(1, 2000);
    EXPECT_EQ(grid->colWidth(1), 2000);
    EXPECT_EQ(view()->columnWidth(1), (2000 * dpi + 720) / 1440);
    if (dpi == 96) {
        EXPECT_EQ(view()->columnWidth(2), 100); // 1500 twips
    }

    EXPECT_TRUE(view()->isColumnHidden(4));
    EXPECT_EQ(grid->colWidth(4), 0);
    grid->setColWidth(4, 960);
    EXPECT_FALSE(view()->isColumnHidden(4));
    EXPECT_EQ(grid->colWidth(4), 960);

    // A width the user drags is read back in twips; a refill keeps widths.
    view()->horizontalHeader()->resizeSection(2, 60);
    EXPECT_EQ(grid->colWidth(2), 60 * 1440 / dpi);
    grid->clear();
    grid->addItem("Inglés");
    EXPECT_EQ(grid->colWidth(1), 2000);
    EXPECT_EQ(view()->columnWidth(1), (2000 * dpi + 720) / 1440);
}

TEST_F(GradeGridTest, EnterCellNamesTheNewCellAndSkipsFixedColumns)
{
    std::vector<std::pair<int, int>> entered;
    QObject::connect(grid, &GradeGrid::enterCell, [&] { entered.emplace_back(grid->row(), grid->col()); });

    click(2, 3);
    EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(grid->rowSel(), 2);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    key(Qt::Key_Left); // column 0 is fixed: the current cell stays in column 1
    key(Qt::Key_Down);
    EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{2, 3}, {2, 2}, {2, 1}, {3, 1}}));

    // A click on a row's name enters the row at its first cell.
    click(1, 0);
    EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{2, 3}, {2, 2}, {2, 1}, {3, 1}, {1, 1}}));

    // Without fixed columns the first column is a cell like the others.
    grid->setFixedCols(0);
    click(1, 0);
    EXPECT_EQ(entered.back(), std::make_pair(1, 0));
}

TEST_F(GradeGridTest, AChoiceInTheColumnsListIsCommittedAndReported)
{
    fillGrades(1);
    grid->comboAddItem(2, "Adecuado", 11);
    grid->comboAddItem(2, "Poco adecuado", 12);

    struct Edit {
        int row, col, index;
        int32_t data;
        QString text;
    };
    std::vector<Edit> edits;
    QObject::connect(grid, &GradeGrid::afterEdit, [&] {
        const int i = grid->comboListIndex();
        edits.push_back({grid->row(), grid->col(), i, grid->comboItemData(i), grid->textMatrix(grid->row(), grid->col())});
    });

    goTo(2, 1);
    key(Qt::Key_F2);
    QComboBox* list = editor();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(entries(list), QStringList({" ", "SU", "BI", "SB"}));
    key(Qt::Key_Down, list);
    key(Qt::Key_Down, list);
    key(Qt::Key_Return, list);
    QTest::qWait(20);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].row, 2);
    EXPECT_EQ(edits[0].col, 1);
    EXPECT_EQ(edits[0].index, 1);
    EXPECT_EQ(edits[0].data, 2);
    EXPECT_EQ(edits[0].text, "SU");
    EXPECT_EQ(editor(), nullptr);

    // Each column has its own list.
    key(Qt::Key_Right);
    key(Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(entries(editor()), QStringList({"Adecuado", "Poco adecuado"}));
    key(Qt::Key_Escape, editor()); // Esc leaves the cell as it was
    QTest::qWait(20);
    EXPECT_EQ(edits.size(), 1u);
    EXPECT_EQ(grid->textMatrix(2, 2), "");

    // A cell whose list was not rebuilt offers the list last built for its
    // column, and opens on the entry it shows.
    grid->setTextMatrix(3, 1, "SB");
    goTo(3, 1);
    key(Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->currentText(), "SB");
    EXPECT_EQ(grid->comboListIndex(), -1); // nothing chosen in this cell yet
    key(Qt::Key_Return, editor());
    QTest::qWait(20);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[1].index, 3);
    EXPECT_EQ(edits[1].data, 5);
}

TEST_F(GradeGridTest, CommittingNoEntryReportsMinusOne)
{
    fillGrades(1);
    grid->setTextMatrix(1, 1, "NT"); // a grade the list does not offer
    int index = 99;
    QObject::connect(grid, &GradeGrid::afterEdit, [&] { index = grid->comboListIndex(); });
    goTo(1, 1);
    key(Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->currentIndex(), -1);
    key(Qt::Key_Return, editor());
    QTest::qWait(20);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(grid->textMatrix(1, 1), "");
    EXPECT_EQ(grid->comboItemData(-1), 0);
}

TEST_F(GradeGridTest, AReadOnlyCellRefusesEveryEdit)
{
    fillGrades(1);
    grid->setTextMatrix(2, 1, "SB");
    grid->setCellReadOnly(2, 1, true);
    EXPECT_TRUE(grid->cellReadOnly(2, 1));
    EXPECT_FALSE(grid->cellReadOnly(1, 1));
    QSignalSpy edits(grid, &GradeGrid::afterEdit);
    QSignalSpy entered(grid, &GradeGrid::enterCell);

    goTo(2, 1);
    EXPECT_EQ(grid->row(), 2); // it still becomes the current cell
    key(Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);
    QTest::keyClicks(view(), "s");
    EXPECT_EQ(editor(), nullptr);
    click(2, 1);
    click(2, 1);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(grid->textMatrix(2, 1), "SB");
    EXPECT_EQ(edits.count(), 0);
    EXPECT_GT(entered.count(), 0);

    // The cell next to it, in the same column, is edited as usual.
    key(Qt::Key_Up);
    key(Qt::Key_F2);
    EXPECT_NE(editor(), nullptr);
}

// Keys on the current cell, read-only or not: a key never moves the current
// cell but the keys that move, never reaches another cell's list, and Enter
// on a read-only cell never reaches the window. Typing on an editable cell
// opens its own list, which Enter commits.
TEST_F(GradeGridTest, KeysActOnTheCurrentCellOnly)
{
    fillGrades(1);
    QGuiApplication::clipboard()->setText("SU");
    std::vector<std::pair<int, int>> edited;
    QObject::connect(grid, &GradeGrid::afterEdit, [&] { edited.emplace_back(grid->row(), grid->col()); });
    int saved = 0;
    QObject::connect(&save, &QPushButton::clicked, [&] { ++saved; });

    using Cells = std::vector<std::pair<int, int>>;
    const QKeyCombination paste(Qt::ControlModifier, Qt::Key_V);
    struct Case {
        const char* name;
        bool readOnly;
        std::vector<QKeyCombination> keys;
        std::pair<int, int> current; // afterwards
        Cells edited;
        QString text; // of cell 2, 1 afterwards
        bool saved;   // the window's default button was pressed
    } cases[] = {
        {"read-only: a letter another row's text starts with", true, {Qt::Key_S}, {2, 1}, {}, "SB", false},
        {"read-only: another row's grade typed, Enter", true, {Qt::Key_S, Qt::Key_U, Qt::Key_Return}, {2, 1}, {}, "SB", false},
        {"read-only: the list's grade typed, Enter", true, {Qt::Key_B, Qt::Key_I, Qt::Key_Return}, {2, 1}, {}, "SB", false},
        {"read-only: a letter no row starts with, Enter", true, {Qt::Key_X, Qt::Key_Return}, {2, 1}, {}, "SB", false},
        {"read-only: Delete", true, {Qt::Key_Delete}, {2, 1}, {}, "SB", false},
        {"read-only: Backspace", true, {Qt::Key_Backspace}, {2, 1}, {}, "SB", false},
        {"read-only: Space", true, {Qt::Key_Space}, {2, 1}, {}, "SB", false},
        {"read-only: a paste", true, {paste}, {2, 1}, {}, "SB", false},
        {"read-only: Enter", true, {Qt::Key_Return}, {2, 1}, {}, "SB", false},
        {"read-only: Down", true, {Qt::Key_Down}, {3, 1}, {}, "SB", false},
        {"read-only: Right", true, {Qt::Key_Right}, {2, 2}, {}, "SB", false},
        {"editable: a letter another row's text starts with, Enter", false, {Qt::Key_S, Qt::Key_Return}, {2, 1}, {{2, 1}}, "SU", false},
        {"editable: the list's grade typed, Enter", false, {Qt::Key_B, Qt::Key_I, Qt::Key_Return}, {2, 1}, {{2, 1}}, "BI", false},
        {"editable: a letter no entry starts with, Enter", false, {Qt::Key_X, Qt::Key_Return}, {2, 1}, {{2, 1}}, "SB", false},
        {"editable: Delete", false, {Qt::Key_Delete}, {2, 1}, {}, "SB", false},
        {"editable: a paste", false, {paste}, {2, 1}, {}, "SB", false},
        {"editable: Enter", false, {Qt::Key_Return}, {2, 1}, {}, "SB", true},
        {"editable: Down", false, {Qt::Key_Down}, {3, 1}, {}, "SB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setTextMatrix(1, 1, "BI");
        grid->setTextMatrix(2, 1, "SB");
        grid->setTextMatrix(3, 1, "SU");
        grid->setCellReadOnly(2, 1, c.readOnly);
        goTo(2, 1);
        const std::vector<QStringList> before = grades();
        edited.clear();
        saved = 0;

        // Each key goes where the keyboard sends it: the widget with the focus.
        for (const QKeyCombination& k : c.keys)
            QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
        QTest::qWait(20);

        EXPECT_EQ(std::make_pair(grid->row(), grid->col()), c.current);
        EXPECT_EQ(edited, c.edited);
        std::vector<QStringList> expected = before;
        expected[1][0] = c.text;
        EXPECT_EQ(grades(), expected);
        EXPECT_EQ(saved, c.saved ? 1 : 0);
        EXPECT_EQ(editor(), nullptr);
    }
}

// The other ways input could reach a cell: each acts on the current,
// editable cell, or does nothing.
TEST_F(GradeGridTest, OtherInputActsOnTheCurrentEditableCellOnly)
{
    fillGrades(1);
    std::vector<std::pair<int, int>> edited;
    QObject::connect(grid, &GradeGrid::afterEdit, [&] { edited.emplace_back(grid->row(), grid->col()); });
    int saved = 0;
    QObject::connect(&save, &QPushButton::clicked, [&] { ++saved; });
    // The current cell's list dropped down by a click, "s" typed in it, then the key given.
    const auto typeInOpenList = [&](Qt::Key then) {
        click(1, 1);
        ASSERT_NE(editor(), nullptr);
        ASSERT_TRUE(editor()->view()->isVisible());
        QTest::keyClick(editor()->view(), Qt::Key_S);
        QTest::keyClick(editor()->view(), then);
    };

    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        std::pair<int, int> start; // cell 2, 1 is read-only
        std::function<void()> input;
        std::pair<int, int> current; // afterwards
        Cells edited;
        QStringList column; // the grade column afterwards
    } cases[] = {
        {"a letter typed in an open list, Enter", {1, 1}, [&] { typeInOpenList(Qt::Key_Return); }, {1, 1}, {{1, 1}},
         {"SB", "SB", "SU"}},
        {"a letter typed in an open list, Tab", {1, 1}, [&] { typeInOpenList(Qt::Key_Tab); }, {1, 2}, {{1, 1}},
         {"SB", "SB", "SU"}},
        {"a double click on a read-only cell, Enter", {1, 1},
         [&] {
             QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, centre(2, 1));
             key(Qt::Key_Return, QApplication::focusWidget());
         },
         {2, 1}, {}, {"BI", "SB", "SU"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setTextMatrix(1, 1, "BI");
        grid->setTextMatrix(2, 1, "SB");
        grid->setTextMatrix(3, 1, "SU");
        grid->setCellReadOnly(2, 1, true);
        goTo(c.start.first, c.start.second);
        edited.clear();
        saved = 0;

        c.input();
        QTest::qWait(20);

        EXPECT_EQ(std::make_pair(grid->row(), grid->col()), c.current);
        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(QStringList({grid->textMatrix(1, 1), grid->textMatrix(2, 1), grid->textMatrix(3, 1)}), c.column);
        EXPECT_EQ(saved, 0);
        if (QComboBox* open = editor())
            key(Qt::Key_Escape, open);
        QTest::qWait(20);
    }
}

// A text longer than its cell is cut short; its tooltip holds it whole, in
// lines a reader can follow.
TEST_F(GradeGridTest, ATextLongerThanItsCellShowsWholeInItsTooltip)
{
    const QString longName = QString("Matemáticas orientadas a las enseñanzas académicas ").repeated(4);
    grid->setTextMatrix(2, 0, longName);
    struct Case {
        const char* name;
        int row, col;
        QString tooltip;
    } cases[] = {
        {"a name cut short", 2, 0, longName},
        {"a name that fits", 1, 0, ""},
        {"a grade cut short", 2, 1, longName},
    };
    grid->setTextMatrix(2, 1, longName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QToolTip::hideText();
        QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        const QPoint at = centre(c.row, c.col);
        QHelpEvent help(QEvent::ToolTip, at, view()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view()->viewport(), &help);
        const QStringList lines = QToolTip::isVisible() ? QToolTip::text().split('\n') : QStringList();
        EXPECT_EQ(lines.join(' '), c.tooltip);
        for (const QString& line : lines)
            EXPECT_LE(line.size(), plat::grid::ToolTipLineLength) << line.toStdString();
    }
}

// The cell pressed is the cell clicked: its list drops down also when
// entering it widens a column and moves it from under the mouse.
TEST_F(GradeGridTest, AClickOnACellDropsItsListDown)
{
    fillGrades(1);
    // The list is built when the cell is entered, as the sheets do, and the
    // first grade column widened to show its grades whole.
    QObject::connect(grid, &GradeGrid::enterCell, [&] {
        if (grid->col() == 3) {
            grid->comboClear(3);
            grid->comboAddItem(3, "Buena", 7);
            grid->comboAddItem(3, "Mejorable", 8);
            grid->setColWidth(1, 3000);
        }
    });
    int32_t chosen = 0;
    QObject::connect(grid, &GradeGrid::afterEdit, [&] { chosen = grid->comboItemData(grid->comboListIndex()); });

    click(1, 3);
    QComboBox* list = editor();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->view()->isVisible());
    EXPECT_EQ(entries(list), QStringList({"Buena", "Mejorable"}));
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(chosen, 8);
    EXPECT_EQ(grid->textMatrix(1, 3), "Mejorable");
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(GradeGridTest, FocusEventsIgnoreTheCellEditor)
{
    fillGrades(1);
    QSignalSpy got(grid, &GradeGrid::gotFocus);
    QSignalSpy lost(grid, &GradeGrid::lostFocus);
    other.setFocus();
    QTest::qWait(10);
    const int gotBefore = got.count();
    const int lostBefore = lost.count();

    view()->setFocus();
    QTest::qWait(10);
    EXPECT_EQ(got.count(), gotBefore + 1);
    goTo(1, 1);
    key(Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    key(Qt::Key_Return, editor());
    QTest::qWait(20);
    EXPECT_EQ(lost.count(), lostBefore);

    EXPECT_TRUE(view()->hasFocus());

    other.setFocus();
    QTest::qWait(10);
    EXPECT_EQ(lost.count(), lostBefore + 1);
    EXPECT_EQ(got.count(), gotBefore + 1);
}

// What a cell's box shows when the cell is left is its value: the entry
// moved to with a key is committed, and afterEdit names the cell left,
// whichever way it is left; Esc alone puts the old value back, and a box
// left as it opened commits nothing.
TEST_F(GradeGridTest, LeavingACellCommitsWhatItsBoxShows)
{
    struct Edit {
        int row, col;
        QString text;
        bool operator==(const Edit&) const = default;
    };
    std::vector<Edit> edits;
    QObject::connect(grid, &GradeGrid::afterEdit,
                     [&] { edits.push_back({grid->row(), grid->col(), grid->textMatrix(grid->row(), grid->col())}); });

    struct Case {
        const char* name;
        bool moved; // Down on the closed box before leaving
        std::function<void()> leave;
        std::pair<int, int> current; // afterwards
        std::vector<Edit> edits;
        QString text; // of cell 1, 1 afterwards
    } cases[] = {
        {"a click on another cell", true, [&] { click(2, 2); }, {2, 2}, {{1, 1, "SB"}}, "SB"},
        {"Tab", true, [&] { key(Qt::Key_Tab, editor()); }, {1, 2}, {{1, 1, "SB"}}, "SB"},
        {"Shift+Tab", true, [&] { QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier); }, {3, 3},
         {{1, 1, "SB"}}, "SB"},
        {"the focus moving to another control", true, [&] { other.setFocus(); }, {1, 1}, {{1, 1, "SB"}}, "SB"},
        {"the window's default button", true, [&] { QTest::mouseClick(&save, Qt::LeftButton); }, {1, 1},
         {{1, 1, "SB"}}, "SB"},
        {"a move from code", true, [&] { grid->setCurrentCell(3, 1); }, {3, 1}, {{1, 1, "SB"}}, "SB"},
        {"ending the edit from code", true, [&] { grid->commitEdit(); }, {1, 1}, {{1, 1, "SB"}}, "SB"},
        {"a refill", true, [&] { grid->clear(); }, {0, 0}, {{1, 1, "SB"}}, ""},
        {"Esc", true, [&] { key(Qt::Key_Escape, editor()); }, {1, 1}, {}, "BI"},
        {"a box left as it opened", false, [&] { click(2, 2); }, {2, 2}, {}, "BI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->clear();
        for (const char* subject : {"Matemáticas", "Lengua", "Música"})
            grid->addItem(subject);
        fillGrades(1);
        grid->setTextMatrix(1, 1, "BI");
        grid->setTextMatrix(2, 2, "Adecuado");
        goTo(1, 1);
        key(Qt::Key_F2);
        ASSERT_NE(editor(), nullptr);
        if (c.moved)
            key(Qt::Key_Down, editor()); // " ", "SU", "BI", "SB": the box shows "SB"
        edits.clear();

        c.leave();
        QTest::qWait(20);

        EXPECT_EQ(std::make_pair(grid->row(), grid->col()), c.current);
        EXPECT_EQ(edits, c.edits);
        if (grid->rows() > 1) {
            EXPECT_EQ(grid->textMatrix(1, 1), c.text);
            EXPECT_EQ(grid->textMatrix(2, 2), "Adecuado");
        }
        if (QComboBox* open = editor())
            key(Qt::Key_Escape, open);
    }
}

// A press on another cell while a cell's list is dropped down would only
// close the list: it ends that cell's edit, keeping what its box shows (not
// the entry under the mouse), and acts as a click on the cell pressed does
// with no list open: the cell becomes current with the keyboard and drops
// its own list down, so that the keys typed next act there and never on the
// first cell. A press on a row's name makes the row current, with no list.
TEST_F(GradeGridTest, AClickWhileAListIsDroppedDownActsOnTheCellClicked)
{
    fillGrades(1);
    fillGrades(3);
    std::vector<std::pair<int, int>> edited;
    QObject::connect(grid, &GradeGrid::afterEdit, [&] { edited.emplace_back(grid->row(), grid->col()); });
    // The cells pressed lie beside the list, which covers the rows under
    // the first cell.
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        bool typed;  // "s" typed on the closed box before the list dropped down
        int row, col; // the cell clicked
        std::pair<int, int> current; // afterwards
        bool dropped; // the cell current afterwards has its list dropped down
        Cells edited;
        QStringList cells; // 1, 1 (was "BI"), 2, 3 (read-only), 3, 3 and 3, 1 afterwards
    } cases[] = {
        // "s" typed gives "SB" on "BI", "SU" on an empty cell.
        {"an editable cell", false, 3, 3, {3, 3}, true, {{3, 3}}, {"BI", "SB", "SU", ""}},
        {"a read-only cell", false, 2, 3, {2, 3}, false, {}, {"BI", "SB", "", ""}},
        {"a cell without a list", false, 3, 2, {3, 2}, false, {}, {"BI", "SB", "", ""}},
        {"an editable cell, the box changed first", true, 3, 3, {3, 3}, true, {{1, 1}, {3, 3}},
         {"SB", "SB", "SU", ""}},
        // Row 3's first cell, on which "s" then opens the list.
        {"a row's name", false, 3, 0, {3, 1}, false, {{3, 1}}, {"BI", "SB", "", "SU"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setTextMatrix(1, 1, "BI");
        grid->setTextMatrix(2, 3, "SB");
        grid->setTextMatrix(3, 3, "");
        grid->setTextMatrix(3, 1, "");
        grid->setCellReadOnly(2, 3, true);
        goTo(1, 1);
        if (c.typed) {
            QTest::keyClick(view(), Qt::Key_S);
            ASSERT_NE(editor(), nullptr);
            editor()->showPopup();
        } else {
            click(1, 1);
        }
        QComboBox* list = editor();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->view()->isVisible());
        // The mouse passes over another entry on its way out of the list.
        list->view()->setCurrentIndex(list->model()->index(1, 0));
        edited.clear();

        press(view()->viewport(), centre(c.row, c.col));
        activate();
        EXPECT_EQ(std::make_pair(grid->row(), grid->col()), c.current);
        QComboBox* dropped = editor();
        EXPECT_EQ(dropped && dropped->view()->isVisible(), c.dropped);
        QWidget* keys = c.dropped && dropped ? static_cast<QWidget*>(dropped->view()) : view();
        EXPECT_EQ(QApplication::focusWidget(), keys);
        // Each key goes where the keyboard sends it: the widget with the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(20);

        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(QStringList({grid->textMatrix(1, 1), grid->textMatrix(2, 3), grid->textMatrix(3, 3),
                               grid->textMatrix(3, 1)}),
                  c.cells);
        if (QComboBox* open = editor())
            key(Qt::Key_Escape, open);
        QTest::qWait(20);
    }
}

// A click on a row's name, a fixed cell that is never current, makes the
// row current at its first cell shown that is not read-only, else at its
// first cell shown, whichever row was current, and drops no list down: the
// keys typed next act on that cell.
TEST_F(GradeGridTest, AClickOnARowsNameEntersTheRow)
{
    std::vector<std::pair<int, int>> entered;
    QObject::connect(grid, &GradeGrid::enterCell, [&] { entered.emplace_back(grid->row(), grid->col()); });
    struct Case {
        const char* name;
        std::function<void()> prepare; // on row 2
        int col;                       // the cell entered
        QString text;                  // of that cell once "s" and Enter are typed
    } cases[] = {
        {"every cell editable", [] {}, 1, "SU"},
        {"its first cell read-only", [&] { grid->setCellReadOnly(2, 1, true); }, 2, "SU"},
        {"the first grade column hidden", [&] { grid->setColWidth(1, 0); }, 2, "SU"},
        {"every cell shown read-only",
         [&] {
             for (int c = 1; c <= 3; ++c)
                 grid->setCellReadOnly(2, c, true);
         },
         1, ""},
    };
    for (const Case& c : cases) {
        for (int from : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", from row " + std::to_string(from));
            grid->clear();
            for (const char* subject : {"Matemáticas", "Lengua", "Música"})
                grid->addItem(subject);
            for (int col = 1; col <= 3; ++col) {
                fillGrades(col);
                grid->setColWidth(col, 1500);
            }
            c.prepare();
            goTo(from, 3);
            entered.clear();

            click(2, 0);
            EXPECT_EQ(std::make_pair(grid->row(), grid->col()), std::make_pair(2, c.col));
            EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{2, c.col}}));
            EXPECT_EQ(editor(), nullptr);
            EXPECT_TRUE(view()->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::qWait(20);

            for (int row : {1, 2, 3})
                for (int col : {1, 2, 3})
                    EXPECT_EQ(grid->textMatrix(row, col), row == 2 && col == c.col ? c.text : QString())
                        << row << ", " << col;
        }
    }
}

// The wheel never changes a cell: over the cells and over a cell's box it
// scrolls the grid, the box keeping its entry; over a dropped-down list it
// scrolls the list, whose highlight stays; over the cells while a list is
// dropped down it does nothing. The cell is then left with Tab.
TEST_F(GradeGridTest, TheWheelScrollsAndNeverChangesACell)
{
    for (int i = 0; i < 40; ++i)
        grid->addItem(QString("Materia %1").arg(i));
    fillGrades(1);
    // More entries than a dropped-down list shows at once.
    for (int i = 0; i < 80; ++i)
        grid->comboAddItem(2, QString("Nivel %1").arg(i), 100 + i);
    std::vector<std::pair<int, int>> edited;
    QObject::connect(grid, &GradeGrid::afterEdit, [&] { edited.emplace_back(grid->row(), grid->col()); });
    const auto list = [&] { return editor() ? editor()->view() : nullptr; };

    struct Case {
        const char* name;
        int col; // of the current cell, in row 1
        std::function<void()> open;
        std::function<QWidget*()> under; // under the pointer
        bool gridScrolls, listScrolls;
        QString text; // of the cell, left with Tab
        bool edited;
    } cases[] = {
        {"over the cells", 1, [] {}, [&] { return view()->viewport(); }, true, false, "BI", false},
        {"over a cell's box", 1, [&] { key(Qt::Key_F2); }, [&] { return editor(); }, true, false, "BI", false},
        {"over a box an arrow moved", 1,
         [&] {
             key(Qt::Key_F2);
             key(Qt::Key_Up, editor()); // " ", "SU", "BI", "SB"
         },
         [&] { return editor(); }, true, false, "SU", true},
        {"over a dropped-down list", 1, [&] { click(1, 1); }, [&] { return list()->viewport(); }, false, false, "BI",
         false},
        {"over a long dropped-down list", 2, [&] { click(1, 2); }, [&] { return list()->viewport(); }, false, true,
         "Nivel 5", false},
        {"over the cells while a list is dropped down", 1, [&] { click(1, 1); },
         [&] { return view()->viewport(); }, false, false, "BI", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setTextMatrix(1, 1, "BI");
        grid->setTextMatrix(1, 2, "Nivel 5");
        grid->setTopRow(1);
        goTo(1, c.col);
        c.open();
        QWidget* under = c.under();
        ASSERT_NE(under, nullptr);
        const QString shown = editor() ? editor()->currentText() : QString();
        const int highlighted = list() ? list()->currentIndex().row() : -1;
        const int listTop = list() ? list()->verticalScrollBar()->value() : 0;
        edited.clear();

        turnWheel(*under, under->rect().center(), -2);

        EXPECT_EQ(grid->topRow() > 1, c.gridScrolls) << grid->topRow();
        if (editor()) {
            EXPECT_EQ(editor()->currentText(), shown);
        }
        if (list()) {
            EXPECT_EQ(list()->verticalScrollBar()->value() > listTop, c.listScrolls);
            EXPECT_EQ(list()->currentIndex().row(), highlighted);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        activate();
        QTest::qWait(20);
        EXPECT_EQ(grid->textMatrix(1, c.col), c.text);
        using Cells = std::vector<std::pair<int, int>>;
        EXPECT_EQ(edited, (c.edited ? Cells{{1, c.col}} : Cells{}));
        if (QComboBox* open = editor())
            key(Qt::Key_Escape, open);
        QTest::qWait(20);
    }
}

// An entry highlighted in a dropped-down list with a key (a letter, an
// arrow) is what the box shows once the list closes, however it closes but
// by Esc, and what the cell keeps when it is left; with no key pressed the
// cell keeps its value. The pointer resting on or crossing another entry
// moves no highlight, so it changes nothing, nor what Tab, Shift+Tab and
// Enter store. A click on another cell acts there; on another control it
// only closes the list, and the next click acts.
TEST_F(GradeGridTest, AnEntryHighlightedWithAKeyIsKeptHoweverTheListCloses)
{
    fillGrades(1);
    fillGrades(3);
    int saved = 0;
    QObject::connect(&save, &QPushButton::clicked, [&] { ++saved; });
    QWidget another;
    another.resize(200, 100);
    another.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&another));

    // In the list of cell 1, 1, dropped down on "BI": " ", "SU", "BI", "SB".
    const auto typed = [](QComboBox* l) { QTest::keyClick(l->view(), Qt::Key_S); };
    const auto arrowed = [](QComboBox* l) { QTest::keyClick(l->view(), Qt::Key_Down); };
    // The pointer across " " to "SU", or nudged by a pixel and back over
    // the entry under it where the click that dropped the list down left
    // it; the highlight stays where it was, and the entry pointed at is
    // framed.
    const auto pointed = [](QComboBox* l) {
        const int highlighted = l->view()->currentIndex().row();
        ASSERT_NE(highlighted, 0);
        ASSERT_NE(highlighted, 1);
        QWidget* entries = l->view()->viewport();
        const QRect su = l->view()->visualRect(l->model()->index(1, 0));
        movePointer(*entries, l->view()->visualRect(l->model()->index(0, 0)).center());
        movePointer(*entries, su.center());
        EXPECT_EQ(l->view()->currentIndex().row(), highlighted) << "the pointer moved the highlight";
        EXPECT_EQ(entries->grab().toImage().pixelColor(su.left(), su.center().y()),
                  entries->palette().color(QPalette::Active, QPalette::Highlight))
            << "the entry pointed at is not framed";
    };
    const auto nudged = [&](QComboBox* l) {
        QWidget* entries = l->view()->viewport();
        const QPoint rest = entries->mapFromGlobal(view()->viewport()->mapToGlobal(centre(1, 1)));
        ASSERT_TRUE(l->view()->indexAt(rest).isValid()) << "no entry under the pointer";
        const int highlighted = l->view()->currentIndex().row();
        movePointer(*entries, rest + QPoint(1, 0));
        movePointer(*entries, rest);
        EXPECT_EQ(l->view()->currentIndex().row(), highlighted) << "the pointer moved the highlight";
    };
    const auto typedThenPointed = [&](QComboBox* l) {
        typed(l);
        pointed(l);
    };
    const auto typedThenNudged = [&](QComboBox* l) {
        typed(l);
        nudged(l);
    };
    const auto tab = [&] { QTest::keyClick(editor()->view(), Qt::Key_Tab); };
    const auto backtab = [&] { QTest::keyClick(editor()->view(), Qt::Key_Backtab, Qt::ShiftModifier); };
    const auto enter = [&] { QTest::keyClick(editor()->view(), Qt::Key_Return); };
    // A click that only closes the list: the box shows the entry
    // highlighted, and nothing else happens.
    const auto onlyCloses = [&](QWidget* w) {
        press(w, w->rect().center());
        activate();
        EXPECT_EQ(saved, 0);
        EXPECT_FALSE(editor() && editor()->view()->isVisible());
        EXPECT_EQ(editor() ? editor()->currentText() : grid->textMatrix(1, 1), "SB");
        press(w, w->rect().center());
    };

    struct Case {
        const char* name;
        std::function<void(QComboBox*)> highlight;
        std::function<void()> close;
        std::pair<int, int> current; // afterwards
        QString text;                // of cell 1, 1 afterwards
        int saved;
    } cases[] = {
        {"a letter, a click on another cell", typed, [&] { press(view()->viewport(), centre(3, 3)); }, {3, 3},
         "SB", 0},
        {"an arrow, a click on another cell", arrowed, [&] { press(view()->viewport(), centre(3, 3)); }, {3, 3},
         "SB", 0},
        {"a letter, the pointer over another entry, a click on another cell", typedThenPointed,
         [&] { press(view()->viewport(), centre(3, 3)); }, {3, 3}, "SB", 0},
        {"a letter, a click under the rows", typed,
         [&] { press(view()->viewport(), {10, view()->viewport()->height() - 5}); }, {1, 1}, "SB", 0},
        {"a letter, two clicks on the window's button", typed, [&] { onlyCloses(&save); }, {1, 1}, "SB", 1},
        {"an arrow, two clicks on another control", arrowed, [&] { onlyCloses(&other); }, {1, 1}, "SB", 0},
        {"a letter, a click on another window, which takes the keys", typed,
         [&] {
             press(&another, another.rect().center());
             another.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&another));
         },
         {1, 1}, "SB", 0},
        {"an arrow, Esc, a click on another cell", arrowed,
         [&] {
             QTest::keyClick(editor()->view(), Qt::Key_Escape);
             ASSERT_NE(editor(), nullptr);
             EXPECT_EQ(editor()->currentText(), "BI");
             activate();
             press(view()->viewport(), centre(3, 3));
         },
         {3, 3}, "BI", 0},
        {"a letter, Enter", typed, enter, {1, 1}, "SB", 0},
        {"an arrow, Tab", arrowed, tab, {1, 2}, "SB", 0},
        {"a letter, the pointer over another entry, Tab", typedThenPointed, tab, {1, 2}, "SB", 0},
        {"a letter, the pointer over another entry, Shift+Tab", typedThenPointed, backtab, {3, 3}, "SB", 0},
        {"a letter, the pointer over another entry, Enter", typedThenPointed, enter, {1, 1}, "SB", 0},
        {"no key, the pointer over another entry, Tab", pointed, tab, {1, 2}, "BI", 0},
        {"no key, the pointer over another entry, Shift+Tab", pointed, backtab, {3, 3}, "BI", 0},
        {"no key, the pointer over another entry, Enter", pointed, enter, {1, 1}, "BI", 0},
        {"a letter, the pointer nudged over the entry under it, Tab", typedThenNudged, tab, {1, 2}, "SB", 0},
        {"a letter, the pointer nudged over the entry under it, Enter", typedThenNudged, enter, {1, 1}, "SB", 0},
        {"a letter, the edit ended from code", typed, [&] { grid->commitEdit(); }, {1, 1}, "SB", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setTextMatrix(1, 1, "BI");
        grid->setTextMatrix(3, 3, "");
        saved = 0;
        goTo(1, 1);
        click(1, 1);
        QComboBox* list = editor();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->view()->isVisible());
        c.highlight(list);

        c.close();
        activate();
        QTest::qWait(20);

        EXPECT_EQ(std::make_pair(grid->row(), grid->col()), c.current);
        EXPECT_FALSE(editor() && grid->row() == 1 && grid->col() == 1) << "the first cell is still being edited";
        EXPECT_EQ(grid->textMatrix(1, 1), c.text);
        EXPECT_EQ(grid->textMatrix(3, 3), "");
        EXPECT_EQ(saved, c.saved);
        if (QComboBox* open = editor())
            key(Qt::Key_Escape, open);
        QTest::qWait(20);
    }
}

// A grid destroyed while it, or its cell editor, has the focus goes quietly.
TEST_F(GradeGridTest, AGridWithTheFocusCanBeDestroyed)
{
    fillGrades(1);
    int perdidas = 0;
    QObject::connect(grid, &GradeGrid::lostFocus, [&] { ++perdidas; });
    goTo(1, 1);
    QTest::qWait(10);
    key(Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    delete grid;
    grid = nullptr;
    other.setFocus();
    QTest::qWait(10);
    EXPECT_EQ(perdidas, 0);
}

// After a refill no cell is current until one is made current: from code
// it is entered as a click enters it, without an edit and without a list
// dropped down, also when it was current already; a cell being edited that
// is left so keeps what its box shows, as any move leaves it.
TEST_F(GradeGridTest, ACellMadeCurrentFromCodeIsEnteredWithoutAnEdit)
{
    fillGrades(1);
    grid->setTextMatrix(1, 1, "BI");
    std::vector<std::pair<int, int>> entered;
    QObject::connect(grid, &GradeGrid::enterCell, [&] { entered.emplace_back(grid->row(), grid->col()); });
    QSignalSpy edits(grid, &GradeGrid::afterEdit);

    click(2, 2);
    grid->clear();
    for (const char* subject : {"Matemáticas", "Lengua"})
        grid->addItem(subject);
    EXPECT_EQ(grid->row(), 0);

    entered.clear();
    grid->setCurrentCell(2, 3);
    grid->setCurrentCell(2, 3);
    EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{2, 3}, {2, 3}}));
    EXPECT_EQ(editor(), nullptr);

    // A box whose entry moved: leaving it from code commits that entry
    // before the new cell is entered.
    fillGrades(1);
    grid->setTextMatrix(1, 1, "BI");
    goTo(1, 1);
    key(Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    key(Qt::Key_Down, editor());
    entered.clear();
    std::vector<std::pair<int, int>> order;
    QObject::connect(grid, &GradeGrid::afterEdit, [&] { order.emplace_back(grid->row(), grid->col()); });
    QObject::connect(grid, &GradeGrid::enterCell, [&] { order.emplace_back(grid->row(), grid->col()); });
    grid->setCurrentCell(2, 2);
    QTest::qWait(20);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_EQ(grid->textMatrix(1, 1), "SB");
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}})); // the edit, then the cell entered

    EXPECT_THROW(grid->setCurrentCell(1, 0), std::out_of_range); // the fixed column
    EXPECT_THROW(grid->setCurrentCell(3, 1), std::out_of_range);
    EXPECT_EQ(grid->row(), 2);
}

TEST_F(GradeGridTest, TopRowScrollsTheDataRows)
{
    for (int i = 0; i < 40; ++i)
        grid->addItem(QString("Materia %1").arg(i));
    grid->setTopRow(20);
    EXPECT_EQ(grid->topRow(), 20);
    EXPECT_EQ(view()->rowAt(0), 19);
    grid->setTopRow(1);
    EXPECT_EQ(view()->rowAt(0), 0);
    EXPECT_THROW(grid->setTopRow(0), std::out_of_range);
}

} // namespace
