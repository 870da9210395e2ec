// Names far longer than a window, on a laptop's screen of 1280 x 800
// pixels: a pupil and a subject named with 10,000 characters. Every sheet
// keeps its grade columns in view: its names column and its list are no
// wider than a third of the screen, and a name cut short ends in "…" and
// shows in its tooltip in lines that can be read, from its start as far as
// a screen holds.

#include "ManejoRejilla.h"
#include "PruebaSeleccion.h"
#include "RecorridoHojas.h"
#include "TextosPintados.h"

#include "frmNotaManual.h"
#include "frmNotaManualFinal.h"
#include "frmNotaMateria.h"
#include "frmNotaMateriaFinal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace brumel;

namespace {

using recorrido::crear;

// The first text of the list that holds the name; empty when none does.
QString conNombre(const QStringList& textos, const QString& nombre)
{
    for (const QString& t : textos)
        if (t.contains(nombre))
            return t;
    return {};
}

// The tooltip a widget shows where the pointer rests on it, its lines
// joined again; a line longer than a tooltip's, or more lines than a screen
// holds, fail.
QString tooltip(QWidget* w, QPoint en)
{
    QToolTip::hideText();
    static_cast<void>(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    QHelpEvent ayuda(QEvent::ToolTip, en, w->mapToGlobal(en));
    QApplication::sendEvent(w, &ayuda);
    const QStringList lineas = QToolTip::isVisible() ? QToolTip::text().split('\n') : QStringList();
    for (const QString& linea : lineas)
        EXPECT_LE(linea.size(), 60);
    EXPECT_LE(lineas.size(), 30);
    return lineas.join(' ');
}

// A tooltip that shows the start of a text too long for it, and says so.
bool empiezaYCorta(const QString& tooltip, const QString& texto)
{
    return tooltip.endsWith(QChar(0x2026)) && tooltip.size() > 1000 && texto.startsWith(tooltip.chopped(1));
}

// That of a cell of a grid.
QString tooltip(plat::grid::GradeGrid* notas, int fila, int col)
{
    QTableView* vista = notas->view();
    return tooltip(vista->viewport(), vista->visualRect(vista->model()->index(fila - 1, col)).center());
}

class NombresLargosTest : public PruebaSeleccion {
protected:
    void TearDown() override
    {
        hoja.reset();
        PruebaSeleccion::TearDown();
    }
    std::unique_ptr<HojaAlumnos> hoja;
};

TEST_F(NombresLargosTest, GradeColumnsStayInViewBesideAVeryLongName)
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_EQ(pantalla->geometry().size(), QSize(1280, 800)) << "the test runs on a screen of 1280 x 800";
    const int tercio = 1280 / 3;

    const QString largo = QString("Sánchez de la Vega y Ortega ").repeated(400).left(10000);
    ASSERT_EQ(largo.size(), 10000);
    sql("UPDATE Alumno SET Nombre=? WHERE IDAlumno=?", {largo, ids::alumnaMarta});
    sql("UPDATE Alumno_Materia SET NombreMateria=? WHERE CodMateriaDetalles IN (SELECT IDMateriaDetalles FROM "
        "MateriaDetalles WHERE CodMateria=?)",
        {largo, ids::lengua});

    const recorrido::HojaEnEntrada casos[] = {
        {"by pupil", crear<frmNotaManual>, ids::evaluacion1, largo},
        {"by subject", crear<frmNotaMateria>, ids::evaluacion1, "Matemáticas"},
        {"final by pupil", crear<frmNotaManualFinal>, ids::evaluacionFinal, largo},
        {"final by subject", crear<frmNotaMateriaFinal>, ids::evaluacionFinal, "Matemáticas"},
    };
    for (const recorrido::HojaEnEntrada& c : casos) {
        SCOPED_TRACE(c.nombre);
        hoja.reset();
        hoja = recorrido::abrirHoja(c.crear, eleccionSegundoEso(ids::usuarioTutora, ids::seccion2EsoA, c.evaluacion,
                                                                c.evaluacion == ids::evaluacion1 ? "1ª Evaluación"
                                                                                                 : "Final"));
        ASSERT_NE(hoja, nullptr);

        // The list: the long entry cut short to a third of the screen, whole in its tooltip.
        QComboBox* lista = recorrido::listaHoja(*hoja);
        const QString larga = conNombre(rejilla::entradas(lista), largo);
        ASSERT_FALSE(larga.isEmpty());
        EXPECT_TRUE(empiezaYCorta(lista->itemData(lista->findText(larga), Qt::ToolTipRole).toString().split('\n').join(' '), larga));
        EXPECT_LE(lista->width(), tercio);
        lista->showPopup();
        EXPECT_TRUE(lista->view()->isVisible());
        EXPECT_LE(lista->view()->window()->width(), tercio);
        lista->hidePopup();
        // Closed on the long entry, the box ends it in "…" and holds it
        // whole in its tooltip.
        lista->setCurrentIndex(lista->findText(larga));
        const QStringList enCaja = pintado::textosPintados(*lista);
        ASSERT_EQ(enCaja.size(), 1);
        EXPECT_TRUE(enCaja[0].endsWith(QChar(0x2026)));
        EXPECT_TRUE(larga.startsWith(enCaja[0].chopped(1)));
        EXPECT_TRUE(empiezaYCorta(tooltip(lista, lista->rect().center()), larga));
        lista->setCurrentIndex(lista->findText(conNombre(rejilla::entradas(lista), c.entrada)));

        // The grid: the names column no wider than a third of the screen,
        // every grade column shown inside the view, nothing scrolled.
        plat::grid::GradeGrid* notas = recorrido::notasHoja(*hoja);
        QTableView* vista = notas->view();
        EXPECT_LE(vista->columnWidth(0), tercio);
        EXPECT_EQ(vista->horizontalScrollBar()->value(), 0);
        int mostradas = 0;
        for (int col = 1; col < notas->cols(); ++col) {
            if (vista->isColumnHidden(col))
                continue;
            ++mostradas;
            EXPECT_GE(vista->columnViewportPosition(col), 0) << col;
            EXPECT_LE(vista->columnViewportPosition(col) + vista->columnWidth(col), vista->viewport()->width()) << col;
        }
        EXPECT_GE(mostradas, 2);
        EXPECT_LE(hoja->frameGeometry().width(), 1280);

        // The long name's cell shows it cut short, whole in its tooltip.
        const QString celda = conNombre(rejilla::columna(notas, 0), largo);
        const int fila = int(rejilla::columna(notas, 0).indexOf(celda)) + 1;
        ASSERT_GT(fila, 0);
        EXPECT_TRUE(empiezaYCorta(tooltip(notas, fila, 0), celda));
        EXPECT_TRUE(script.messages.empty());
    }
}

} // namespace
