#pragma once
// Drives the grade grids of the sheets as a teacher does: a click on a
// cell makes it current and drops its list down; an entry is chosen with
// the keyboard. And reads them as the teacher sees them.

#include "grid/GradeGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace rejilla {

using plat::grid::GradeGrid;

inline QStringList entradas(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// A column as the teacher sees it: the texts of the data rows.
inline QStringList columna(const GradeGrid* g, int col)
{
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        l << g->textMatrix(r, col);
    return l;
}

// The headings of the columns shown.
inline QStringList cabeceras(const GradeGrid* g)
{
    QStringList l;
    for (int c = 0; c < g->cols(); ++c)
        if (!g->view()->isColumnHidden(c))
            l << g->textMatrix(0, c);
    return l;
}

inline QPoint centro(const GradeGrid* g, int fila, int col)
{
    return g->view()->visualRect(g->view()->model()->index(fila - 1, col)).center();
}

inline void clic(GradeGrid* g, int fila, int col)
{
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, centro(g, fila, col));
}

// The drop-down list open in a grid, if any.
inline QComboBox* lista(const GradeGrid* g)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto* c : g->view()->viewport()->findChildren<QComboBox*>())
        if (c->isVisible())
            return c;
    return nullptr;
}

// A click on the name of row fila (column 0), from a cell of row desde:
// the row clicked becomes current and no list drops down.
inline void clicEnNombre(GradeGrid* g, int desde, int fila)
{
    g->setFocus();
    g->setCurrentCell(desde, 1);
    ASSERT_EQ(g->row(), desde);
    clic(g, fila, 0);
    EXPECT_EQ(g->row(), fila);
    EXPECT_EQ(lista(g), nullptr);
}

// Clicks a cell, which drops its list down, and returns the entries.
inline QStringList ofrecidas(GradeGrid* g, int fila, int col)
{
    clic(g, fila, col);
    QComboBox* l = lista(g);
    if (!l)
        return {};
    const QStringList e = entradas(l);
    QTest::keyClick(l->view(), Qt::Key_Escape);
    QTest::qWait(20);
    return e;
}

// Clicks a cell and chooses an entry of its list with the keyboard.
inline void elegir(GradeGrid* g, int fila, int col, const QString& texto)
{
    clic(g, fila, col);
    QComboBox* l = lista(g);
    if (!l) {
        ADD_FAILURE() << "no list at " << fila << "," << col;
        return;
    }
    const int i = l->findText(texto);
    if (i < 0) {
        ADD_FAILURE() << "no entry " << texto.toStdString() << " at " << fila << "," << col;
        QTest::keyClick(l->view(), Qt::Key_Escape);
        return;
    }
    l->view()->setCurrentIndex(l->model()->index(i, 0));
    QTest::keyClick(l->view(), Qt::Key_Return);
    QTest::qWait(20);
}

// Chooses an entry of a window's drop-down list as the teacher does: the
// list dropped down, the entry picked, Enter.
inline void elegirEnLista(QComboBox* c, const QString& texto)
{
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Space);
    const int i = c->findText(texto);
    if (i < 0) {
        ADD_FAILURE() << "no entry " << texto.toStdString();
        return;
    }
    c->view()->setCurrentIndex(c->model()->index(i, 0));
    QTest::keyClick(c->view(), Qt::Key_Return);
    // The window the list dropped down from is active again, as on a desktop.
    QTRY_VERIFY(!c->view()->isVisible());
    c->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(c->window()));
}

} // namespace rejilla
