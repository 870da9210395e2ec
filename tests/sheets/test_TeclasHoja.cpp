// Keys, clicks and the wheel on the grade grid, on every family of sheets:
// by pupil, by subject, final and pending, read back from the publication
// after "&Aceptar". Keys typed on a locked cell change nothing: the current
// cell stays where the teacher put it, no other cell's list opens, and Enter
// neither saves nor closes the sheet. A grade typed is kept however the
// cell is left, but by Esc, in the row it was typed in; a click made while
// a list is dropped down acts on the cell clicked. A grade highlighted in a
// dropped-down list is kept however a click closes the list. The wheel never
// changes a grade. The current cell shows where the keys go.

#include "ManejoRejilla.h"
#include "Pointer.h"
#include "PruebaHojaTutora.h"
#include "Wheel.h"

#include "frmNotaManual.h"
#include "frmNotaManualFinal.h"
#include "frmNotaManualFinalpte.h"
#include "frmNotaManualpte.h"
#include "frmNotaMateria.h"
#include "frmNotaMateriaFinal.h"
#include "frmNotaMateriaFinalpte.h"
#include "frmNotaMateriapte.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace brumel;

namespace {

using recorrido::crear;

const QString Lucia = "1   Fernández Gil, Lucía";
const QString Sean = "2   O'Donnell Ruiz, Sean";
const QString Pablo = "3   Navarro Pérez, Pablo";
const QString Marta = "4   Sánchez Ortega, Marta";

class TeclasHojaTest : public PruebaHojaTutora {
protected:
    // The sheet active again, as on a desktop once a list closes (the
    // offscreen platform leaves no window active), and its keyboard.
    QWidget* teclado()
    {
        if (!hoja->isActiveWindow()) {
            hoja->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(hoja.get()));
        }
        QWidget* foco = QApplication::focusWidget();
        EXPECT_NE(foco, nullptr);
        return foco ? foco : hoja.get();
    }
    // A key where the keyboard sends it: the widget with the focus.
    void tecla(Qt::Key tecla)
    {
        QTest::keyClick(teclado(), tecla);
        QTest::qWait(20);
    }
    void letra(char letra)
    {
        QTest::keyClick(teclado(), letra);
        QTest::qWait(20);
    }
    // A click on a grid's cell through the sheet's window, as the mouse's
    // reaches a dropped-down list first.
    void pulsar(plat::grid::GradeGrid* notas, int fila, int col)
    {
        const QPoint en = notas->view()->visualRect(notas->view()->model()->index(fila - 1, col)).center();
        QTest::mouseClick(hoja->windowHandle(), Qt::LeftButton, {}, notas->view()->viewport()->mapTo(hoja.get(), en));
        QTest::qWait(20);
    }

    // Deletes the final grade row of a pupil's subject.
    static void borrarActa(int alumno, int slot)
    {
        sql("DELETE FROM EvaluacionActa WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=?",
            {ids::alumnoMateria(alumno, slot), ids::evaluacionFinal});
    }
    // Gives a pupil's subject the grade "BI" in the evaluation.
    static void ponerBien(const char* tabla, int alumno, int slot, int evaluacion)
    {
        sql(QString("UPDATE %1 SET CodNota=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=?").arg(tabla),
            {ids::bien, ids::alumnoMateria(alumno, slot), evaluacion});
    }
};

// Each locked cell stands in a column where another row shows a grade that
// the typed text starts with: the type-ahead of a list view would make that
// row current, and the next letter would open its list on another grade.
// Where no row matches, Enter would press "&Aceptar".
TEST_F(TeclasHojaTest, KeysOnALockedCellChangeNoGrade)
{
    using namespace ids;
    const int primera = evaluacion1;
    struct Caso {
        const char* nombre;
        recorrido::CrearHoja crear;
        int evaluacion;
        std::function<void()> preparar; // grades the other rows show
        QString entrada;                // the pupil or subject chosen in the list
        int fila, col;                  // the locked cell
        QString tecleado;
    } casos[] = {
        {"by pupil: Marta's Matemáticas, exceptional", crear<frmNotaManual>, primera,
         [] { ponerBien("Evaluacion", alumnaMarta, slotLengua, primera); }, Marta, 1, 1, "BI"},
        {"by subject: Marta's Matemáticas, exceptional", crear<frmNotaMateria>, primera, [] {}, "Matemáticas", 4, 1,
         "BI"},
        {"final by pupil: Marta's Matemáticas, exceptional", crear<frmNotaManualFinal>, evaluacionFinal,
         [] { ponerBien("EvaluacionActa", alumnaMarta, slotLengua, evaluacionFinal); }, Marta, 1, 1, "BI"},
        {"final by subject: Marta's Matemáticas, exceptional", crear<frmNotaMateriaFinal>, evaluacionFinal,
         [] { ponerBien("EvaluacionActa", alumnaLucia, slotMatematicas, evaluacionFinal); }, "Matemáticas", 4, 1, "BI"},
        {"final by pupil: Lucía's Matemáticas, without its final row", crear<frmNotaManualFinal>, evaluacionFinal,
         [] {
             borrarActa(alumnaLucia, slotMatematicas);
             ponerBien("EvaluacionActa", alumnaLucia, slotLengua, evaluacionFinal);
         },
         Lucia, 1, 1, "BI"},
        {"final by subject: Lucía's Matemáticas, without its final row", crear<frmNotaMateriaFinal>, evaluacionFinal,
         [] {
             borrarActa(alumnaLucia, slotMatematicas);
             ponerBien("EvaluacionActa", alumnoSean, slotMatematicas, evaluacionFinal);
         },
         "Matemáticas", 1, 1, "BI"},
        {"final by subject: Sean's measure, without a final grade", crear<frmNotaMateriaFinal>, evaluacionFinal,
         [] {
             ponerBien("EvaluacionActa", alumnoPablo, slotMatematicas, evaluacionFinal);
             sql("UPDATE EvaluacionActa SET RE_AC_DIV=1 WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=?",
                 {alumnoMateria(alumnoPablo, slotMatematicas), evaluacionFinal});
         },
         "Matemáticas", 2, 6, "RA"},
        {"pending by pupil: Pablo's Taller, of another kind", crear<frmNotaManualpte>, primera, [] {}, Pablo, 2, 1,
         "SB"},
        {"pending by subject: the Taller, of another kind", crear<frmNotaMateriapte>, primera, [] {},
         "Taller de lectura (1º ESO)", 1, 1, "SU"},
        {"pending final by subject: a measure without a final grade", crear<frmNotaMateriaFinalpte>, evaluacionFinal,
         [] {}, "Matemáticas (1º ESO)", 1, 6, "AD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // What "&Aceptar" writes when nothing was typed: the carried
        // objectives of an ordinary evaluation, no grade.
        abrir(c.crear, c.evaluacion, c.preparar, c.entrada);
        aceptar();
        const recorrido::Foto sinTeclear = recorrido::foto(conNotas());

        plat::grid::GradeGrid* notas = abrir(c.crear, c.evaluacion, c.preparar, c.entrada);
        ASSERT_NE(notas, nullptr);
        ASSERT_TRUE(notas->cellReadOnly(c.fila, c.col));
        const QStringList columna = rejilla::columna(notas, c.col);
        rejilla::clic(notas, c.fila, c.col);
        ASSERT_EQ(rejilla::lista(notas), nullptr);
        // Each key goes where the keyboard sends it: the widget with the focus.
        for (const QChar letra : c.tecleado)
            QTest::keyClicks(QApplication::focusWidget(), QString(letra));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(20);

        EXPECT_TRUE(hoja->isVisible()) << "Enter closed the sheet";
        EXPECT_EQ(std::make_pair(notas->row(), notas->col()), std::make_pair(c.fila, c.col));
        EXPECT_EQ(rejilla::lista(notas), nullptr);
        EXPECT_EQ(rejilla::columna(notas, c.col), columna);
        aceptar();
        EXPECT_EQ(recorrido::cambiadas(sinTeclear, recorrido::foto(conNotas())), QStringList());
        EXPECT_TRUE(script.messages.empty());
    }
}

// Two colours as the eye tells them: the same but for rounding.
bool parecidos(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

// A cell of a sheet's grid: the row whose column 0 shows that text, and the
// column.
struct Celda {
    QString fila;
    int col;
};

// The grade row of a pupil's subject in an evaluation, as a snapshot names it.
QString FilaNota(const char* tabla, int alumno, int slot, int evaluacion)
{
    return QString("%1:%2").arg(tabla).arg(ids::filaEvaluacion(ids::alumnoMateria(alumno, slot), evaluacion));
}

// A family of sheets as the cases below drive it: the sheet opened for the
// tutor on a pupil or subject, and two cells of its grid.
struct Familia {
    const char* nombre;
    recorrido::CrearHoja crear;
    int evaluacion;
    std::function<void()> preparar; // grades the cells need
    QString entrada;                // the pupil or subject chosen in the list
    Celda a, b;                     // b lies beside a's list when it drops down
    char letraA, letraB;            // each gives its cell another grade
    Qt::Key flechaA;                // highlights another grade in a's dropped-down list
    Qt::Key cambio;                 // the key that shows another pupil or subject
    QString filaA, filaB;           // their grade rows; none for a locked cell
};

// What the teacher does on a sheet, and whether a and b are then stored
// changed.
using Notas = plat::grid::GradeGrid*;
struct Secuencia {
    const char* nombre;
    std::function<void(Notas, const Familia&)> teclear;
    bool cambiaA, cambiaB;
};

class ManejoHojaTest : public TeclasHojaTest {
protected:
    static std::vector<Familia> Familias()
    {
        using namespace ids;
        return {
            {"by pupil", crear<frmNotaManual>, evaluacion1, [] {}, Lucia, {"Matemáticas", 4}, {"Lengua", 1}, 'm', 's',
             Qt::Key_Down, Qt::Key_Down, FilaNota("Evaluacion", alumnaLucia, slotMatematicas, evaluacion1),
             FilaNota("Evaluacion", alumnaLucia, slotLengua, evaluacion1)},
            {"by subject", crear<frmNotaMateria>, evaluacion1, [] {}, "Matemáticas", {Lucia, 4}, {Pablo, 1}, 'm', 's',
             Qt::Key_Down, Qt::Key_Down, FilaNota("Evaluacion", alumnaLucia, slotMatematicas, evaluacion1),
             FilaNota("Evaluacion", alumnoPablo, slotMatematicas, evaluacion1)},
            {"by subject, a locked cell as b", crear<frmNotaMateria>, evaluacion1, [] {}, "Matemáticas", {Lucia, 4},
             {Marta, 1}, 'm', 's', Qt::Key_Down, Qt::Key_Down,
             FilaNota("Evaluacion", alumnaLucia, slotMatematicas, evaluacion1), ""},
            // A support measure needs a final grade.
            {"final by pupil", crear<frmNotaManualFinal>, evaluacionFinal,
             [] { ponerBien("EvaluacionActa", alumnaLucia, slotLengua, evaluacionFinal); }, Lucia, {"Matemáticas", 1},
             {"Lengua", 6}, 'n', 'a', Qt::Key_Down, Qt::Key_Down,
             FilaNota("EvaluacionActa", alumnaLucia, slotMatematicas, evaluacionFinal),
             FilaNota("EvaluacionActa", alumnaLucia, slotLengua, evaluacionFinal)},
            {"final by subject", crear<frmNotaMateriaFinal>, evaluacionFinal,
             [] { ponerBien("EvaluacionActa", alumnoSean, slotMatematicas, evaluacionFinal); }, "Matemáticas",
             {Lucia, 1}, {Sean, 6}, 'n', 'a', Qt::Key_Down, Qt::Key_Down,
             FilaNota("EvaluacionActa", alumnaLucia, slotMatematicas, evaluacionFinal),
             FilaNota("EvaluacionActa", alumnoSean, slotMatematicas, evaluacionFinal)},
            {"pending by pupil", crear<frmNotaManualpte>, evaluacion1, [] {}, Pablo, {"Lengua (1º ESO)", 4},
             {"Taller de lectura", 1}, 'm', 's', Qt::Key_Down, Qt::Key_Up,
             QString("EvaluacionPte:%1").arg(filaPendiente(pendientePabloLengua, evaluacion1)), ""},
        };
    }

    static int filaDe(Notas notas, const Celda& c) { return int(rejilla::columna(notas, 0).indexOf(c.fila)) + 1; }
    void pulsarCelda(Notas notas, const Celda& c) { pulsar(notas, filaDe(notas, c), c.col); }
    // A click on a control of the sheet, through its window.
    void pulsarControl(QWidget* control)
    {
        QTest::mouseClick(hoja->windowHandle(), Qt::LeftButton, {}, control->mapTo(hoja.get(), control->rect().center()));
        QTest::qWait(20);
    }
    // One notch of the wheel, towards the teacher, with the pointer over
    // the middle of a widget or over a cell.
    static void rueda(QWidget* w) { turnWheel(*w, w->rect().center(), -1); }
    static void ruedaSobre(Notas notas, const Celda& c)
    {
        turnWheel(*notas->view()->viewport(), rejilla::centro(notas, filaDe(notas, c), c.col), -1);
    }
    // a's list dropped down by a click.
    void desplegarA(Notas notas, const Familia& f)
    {
        pulsarCelda(notas, f.a);
        ASSERT_NE(rejilla::lista(notas), nullptr);
        ASSERT_TRUE(rejilla::lista(notas)->view()->isVisible());
    }
    // a clicked, which drops its list down, the list closed with Esc and
    // a's letter typed on the box.
    void teclearEnA(Notas notas, const Familia& f)
    {
        desplegarA(notas, f);
        tecla(Qt::Key_Escape);
        letra(f.letraA);
    }

    // Each sequence on a sheet of each family, opened afresh, then
    // "&Aceptar": the grade rows of the publication that differ from those
    // written when nothing is done tell which cells changed.
    void recorrer(const std::vector<Secuencia>& secuencias)
    {
        for (const Familia& f : Familias()) {
            SCOPED_TRACE(f.nombre);
            abrir(f.crear, f.evaluacion, f.preparar, f.entrada);
            aceptar();
            const recorrido::Foto sinTeclear = recorrido::foto(conNotas());

            for (const Secuencia& s : secuencias) {
                SCOPED_TRACE(s.nombre);
                Notas notas = abrir(f.crear, f.evaluacion, f.preparar, f.entrada);
                ASSERT_NE(notas, nullptr);
                ASSERT_GT(filaDe(notas, f.a), 0);
                ASSERT_GT(filaDe(notas, f.b), 0);
                ASSERT_EQ(notas->cellReadOnly(filaDe(notas, f.b), f.b.col), f.filaB.isEmpty());
                s.teclear(notas, f);
                aceptar();

                QStringList esperadas;
                if (s.cambiaA)
                    esperadas << f.filaA;
                if (s.cambiaB && !f.filaB.isEmpty())
                    esperadas << f.filaB;
                esperadas.sort();
                QStringList cambiadas = recorrido::cambiadas(sinTeclear, recorrido::foto(conNotas()));
                cambiadas.sort();
                EXPECT_EQ(cambiadas, esperadas);
                EXPECT_TRUE(script.messages.empty());
            }
        }
    }
};

// Grades typed on one cell and the cell then left, or another cell clicked
// while the first one's list is dropped down, which drops the clicked
// cell's list down as a click with no list open does: only the cell the
// keys were typed on changes, and only if it was left by another way than
// Esc. A cell is left by Tab, a click on another row, or the key that shows
// another pupil or subject.
TEST_F(ManejoHojaTest, AGradeTypedIsKeptInItsOwnRowHoweverTheCellIsLeft)
{
    recorrer({
        {"a's list dropped down, a click on b, which drops b's list down, its letter, Enter",
         [&](Notas notas, const Familia& f) {
             desplegarA(notas, f);
             pulsarCelda(notas, f.b);
             teclado();
             EXPECT_EQ(std::make_pair(notas->row(), notas->col()), std::make_pair(filaDe(notas, f.b), f.b.col));
             // A locked cell drops no list.
             QComboBox* lista = rejilla::lista(notas);
             EXPECT_EQ(lista && lista->view()->isVisible(), !f.filaB.isEmpty());
             letra(f.letraB);
             tecla(Qt::Key_Return);
             EXPECT_TRUE(hoja->isVisible());
         },
         false, true},
        {"a letter in a's dropped-down list, Tab",
         [&](Notas notas, const Familia& f) {
             desplegarA(notas, f);
             letra(f.letraA);
             tecla(Qt::Key_Tab);
         },
         true, false},
        {"a letter on a, Tab",
         [&](Notas notas, const Familia& f) {
             teclearEnA(notas, f);
             tecla(Qt::Key_Tab);
         },
         true, false},
        {"a letter on a, a click on b",
         [&](Notas notas, const Familia& f) {
             teclearEnA(notas, f);
             pulsarCelda(notas, f.b);
         },
         true, false},
        {"a letter on a, the key that shows another pupil or subject",
         [&](Notas notas, const Familia& f) {
             teclearEnA(notas, f);
             const QString antes = recorrido::listaHoja(*hoja)->currentText();
             tecla(f.cambio);
             EXPECT_NE(recorrido::listaHoja(*hoja)->currentText(), antes);
             EXPECT_TRUE(notas->view()->hasFocus()) << "the keys no longer reach the grid";
         },
         true, false},
        {"a letter on a, Esc",
         [&](Notas notas, const Familia& f) {
             teclearEnA(notas, f);
             tecla(Qt::Key_Escape);
         },
         false, false},
    });
}

// A click's own repeats never choose a grade: a double click on a cell
// drops its list down and leaves it as it was, and so does a press on a
// cell dragged down over its list before the button is released.
TEST_F(ManejoHojaTest, ADoubleClickOrAPressDraggedOverTheListChoosesNoGrade)
{
    const auto punto = [&](Notas notas, const Celda& c) {
        return notas->view()->viewport()->mapTo(hoja.get(), rejilla::centro(notas, filaDe(notas, c), c.col));
    };
    recorrer({
        {"a double click on b, Tab",
         [&](Notas notas, const Familia& f) {
             QTest::mouseDClick(hoja->windowHandle(), Qt::LeftButton, {}, punto(notas, f.b));
             QTest::qWait(50);
             tecla(Qt::Key_Tab);
         },
         false, false},
        {"a double click on a", [&](Notas notas, const Familia& f) {
             QTest::mouseDClick(hoja->windowHandle(), Qt::LeftButton, {}, punto(notas, f.a));
             QTest::qWait(50);
         },
         false, false},
        {"a press on a dragged two rows down, Tab",
         [&](Notas notas, const Familia& f) {
             const QPoint en = punto(notas, f.a);
             const QPoint abajo = en + QPoint(0, 2 * notas->view()->rowHeight(0));
             QTest::mousePress(hoja->windowHandle(), Qt::LeftButton, {}, en);
             QTest::qWait(QApplication::doubleClickInterval() + 200);
             QTest::mouseMove(hoja->windowHandle(), abajo);
             QTest::qWait(50);
             QTest::mouseRelease(hoja->windowHandle(), Qt::LeftButton, {}, abajo);
             QTest::qWait(50);
             tecla(Qt::Key_Tab);
         },
         false, false},
    });
}

// The wheel scrolls and never changes a grade: over the grid, over a
// cell's box (also the one Tab opens after a letter) and over a
// dropped-down list.
TEST_F(ManejoHojaTest, TheWheelNeverChangesAGrade)
{
    recorrer({
        {"the wheel over b",
         [&](Notas notas, const Familia& f) {
             ruedaSobre(notas, f.b);
             EXPECT_EQ(rejilla::lista(notas), nullptr);
         },
         false, false},
        {"b's box open, the wheel over it, Tab",
         [&](Notas notas, const Familia& f) {
             pulsarCelda(notas, f.b);
             if (rejilla::lista(notas))
                 tecla(Qt::Key_Escape); // its list closes, the box stays
             if (QComboBox* caja = rejilla::lista(notas))
                 rueda(caja);
             else
                 ruedaSobre(notas, f.b);
             tecla(Qt::Key_Tab);
         },
         false, false},
        {"a letter on a, Tab, the wheel over the box that opens",
         [&](Notas notas, const Familia& f) {
             teclearEnA(notas, f);
             tecla(Qt::Key_Tab);
             if (QComboBox* caja = rejilla::lista(notas))
                 rueda(caja);
         },
         true, false},
        {"a's list dropped down, the wheel over it, Tab",
         [&](Notas notas, const Familia& f) {
             desplegarA(notas, f);
             QAbstractItemView* lista = rejilla::lista(notas)->view();
             const int resaltada = lista->currentIndex().row();
             rueda(lista->viewport());
             EXPECT_EQ(lista->currentIndex().row(), resaltada);
             tecla(Qt::Key_Tab);
         },
         false, false},
    });
}

// A grade highlighted in a's dropped-down list with its letter or an arrow
// is stored, however a click closes the list: on "&Aceptar", on another
// cell, on "<" or ">", on the list of pupils or subjects, on another window.
// A click on a cell acts there; on another control it only closes the list,
// and the next click acts.
TEST_F(ManejoHojaTest, AGradeHighlightedInAListIsKeptHoweverAClickClosesIt)
{
    QWidget otra;
    otra.resize(200, 100);
    const auto conLetra = [&](Notas notas, const Familia& f) {
        desplegarA(notas, f);
        letra(f.letraA);
    };
    const auto conFlecha = [&](Notas notas, const Familia& f) {
        desplegarA(notas, f);
        QAbstractItemView* lista = rejilla::lista(notas)->view();
        const int antes = lista->currentIndex().row();
        QTest::keyClick(lista, f.flechaA);
        ASSERT_NE(lista->currentIndex().row(), antes) << "the arrow highlights no other grade";
    };
    // The click that closes the list only closes it: the sheet stays, the
    // box shows the grade highlighted; the next click acts.
    const auto dosClics = [&](QWidget* control) {
        pulsarControl(control);
        teclado();
        EXPECT_TRUE(hoja->isVisible());
        pulsarControl(control);
    };
    const auto enAceptar = [&](Notas, const Familia&) {
        dosClics(hoja->findChild<QAbstractButton*>("cmdAceptar"));
        EXPECT_FALSE(hoja->isVisible());
    };
    const auto enB = [&](Notas notas, const Familia& f) {
        pulsarCelda(notas, f.b);
        teclado();
        EXPECT_EQ(std::make_pair(notas->row(), notas->col()), std::make_pair(filaDe(notas, f.b), f.b.col));
    };
    const auto enFlecha = [&](Notas, const Familia&) {
        QComboBox* lista = recorrido::listaHoja(*hoja);
        const QString antes = lista->currentText();
        const bool ultima = lista->currentIndex() == lista->count() - 1;
        dosClics(hoja->findChild<QAbstractButton*>(ultima ? "cmdAnterior" : "cmdSiguiente"));
        EXPECT_NE(lista->currentText(), antes);
    };
    const auto enLista = [&](Notas, const Familia&) {
        QComboBox* lista = recorrido::listaHoja(*hoja);
        pulsarControl(lista);
        teclado();
        ASSERT_TRUE(hoja->isVisible());
        rejilla::elegirEnLista(lista, lista->itemText((lista->currentIndex() + 1) % lista->count()));
    };
    const auto enOtraVentana = [&](Notas, const Familia&) {
        otra.show();
        QTest::mouseClick(otra.windowHandle(), Qt::LeftButton, {}, otra.rect().center());
        otra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
        teclado();
        otra.hide();
    };
    using Paso = std::function<void(Notas, const Familia&)>;
    const auto seguidos = [](Paso primero, Paso luego) {
        return [primero, luego](Notas notas, const Familia& f) {
            primero(notas, f);
            luego(notas, f);
        };
    };
    recorrer({
        {"a letter in a's list, a click on \"&Aceptar\"", seguidos(conLetra, enAceptar), true, false},
        {"a letter in a's list, a click on b", seguidos(conLetra, enB), true, false},
        {"a letter in a's list, a click on \"<\" or \">\"", seguidos(conLetra, enFlecha), true, false},
        {"a letter in a's list, a click on the list of pupils or subjects", seguidos(conLetra, enLista), true, false},
        {"a letter in a's list, a click on another window", seguidos(conLetra, enOtraVentana), true, false},
        {"an arrow in a's list, a click on \"&Aceptar\"", seguidos(conFlecha, enAceptar), true, false},
        {"an arrow in a's list, a click on b", seguidos(conFlecha, enB), true, false},
        {"an arrow in a's list, a click on \"<\" or \">\"", seguidos(conFlecha, enFlecha), true, false},
        {"an arrow in a's list, a click on the list of pupils or subjects", seguidos(conFlecha, enLista), true,
         false},
        {"an arrow in a's list, a click on another window", seguidos(conFlecha, enOtraVentana), true, false},
    });
}

// The tutor's observation list beside the grids keeps an entry highlighted
// with a key as the grids' lists do: the click that closes the list, on
// "&Aceptar" or on another window, keeps it, and so do Tab, Shift+Tab and
// Enter, and the pupil's row of the evaluation is stored with it; Esc keeps
// the observation shown before, and so does any way of closing the list
// when no key was pressed. The pointer resting on or crossing another entry
// changes none of this.
TEST_F(ManejoHojaTest, AnObservationHighlightedInItsListIsKeptHoweverTheListCloses)
{
    using namespace ids;
    const struct {
        recorrido::HojaEnEntrada hoja;
        int pagina;   // of the sheet's tabs; -1: it has none
        QString fila; // the pupil's row of the evaluation
    } hojas[] = {
        {{"by pupil, the page \"Tutor\"", crear<frmNotaManual>, evaluacion1, Lucia}, 1,
         QString("Alumno_NumEvaluacion:%1").arg(filaAlumnoEvaluacion(alumnaLucia, evaluacion1))},
        {{"final by pupil", crear<frmNotaManualFinal>, evaluacionFinal, Lucia}, -1,
         QString("Alumno_NumEvaluacion:%1").arg(filaAlumnoEvaluacion(alumnaLucia, evaluacionFinal))},
    };
    QWidget otra;
    otra.resize(200, 100);
    struct Cierre {
        const char* nombre;
        std::function<void(QComboBox*)> cerrar;
        bool guarda; // the entry highlighted
    };
    const auto teclaEnLista = [](Qt::Key tecla, Qt::KeyboardModifiers modificadores = {}) {
        return [=](QComboBox* observacion) { QTest::keyClick(observacion->view(), tecla, modificadores); };
    };
    const Cierre clics[] = {
        {"a click on a button",
         [&](QComboBox* observacion) {
             // "&Aceptar", or the first button that the dropped-down list
             // leaves a spot of: a click on the list would take the entry
             // under it.
             const QRect lista = observacion->view()->window()->geometry();
             QList<QPushButton*> botones = hoja->findChildren<QPushButton*>();
             std::stable_partition(botones.begin(), botones.end(),
                                   [](QPushButton* b) { return b->objectName() == "cmdAceptar"; });
             for (QPushButton* boton : botones) {
                 if (!boton->isVisible() || !boton->isEnabled())
                     continue;
                 const QRect r = boton->rect().adjusted(2, 2, -2, -2);
                 for (const QPoint en : {r.center(), QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y()),
                                         QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom())})
                     if (!lista.contains(boton->mapToGlobal(en))) {
                         QTest::mouseClick(hoja->windowHandle(), Qt::LeftButton, {}, boton->mapTo(hoja.get(), en));
                         QTest::qWait(20);
                         return;
                     }
             }
             FAIL() << "the list covers every button";
         },
         true},
        {"a click on the list of pupils", [&](QComboBox*) { pulsarControl(recorrido::listaHoja(*hoja)); }, true},
        {"another window",
         [&](QComboBox*) {
             otra.show();
             QTest::mouseClick(otra.windowHandle(), Qt::LeftButton, {}, otra.rect().center());
             otra.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
             otra.hide();
         },
         true},
        {"Esc", teclaEnLista(Qt::Key_Escape), false},
    };
    const Cierre teclas[] = {
        {"Tab", teclaEnLista(Qt::Key_Tab), true},
        {"Shift+Tab", teclaEnLista(Qt::Key_Backtab, Qt::ShiftModifier), true},
        {"Enter", teclaEnLista(Qt::Key_Return), true},
    };
    enum class Tecla { Ninguna, Letra, Flecha };
    enum class Puntero {
        Quieto,
        SobreOtra, // over an entry neither shown nor highlighted
        Empujado,  // nudged by a pixel and back, where the click that dropped the list down left it
    };
    struct Caso {
        std::string nombre;
        Tecla tecla;
        Puntero puntero;
        const Cierre* cierre;
    };
    std::vector<Caso> casos;
    for (const Cierre& c : clics) {
        casos.push_back({std::string("a letter, ") + c.nombre, Tecla::Letra, Puntero::Quieto, &c});
        casos.push_back({std::string("an arrow, ") + c.nombre, Tecla::Flecha, Puntero::Quieto, &c});
    }
    for (const Cierre& c : teclas) {
        casos.push_back({std::string("a letter, the pointer over another entry, ") + c.nombre, Tecla::Letra,
                         Puntero::SobreOtra, &c});
        casos.push_back({std::string("no key, the pointer over another entry, ") + c.nombre, Tecla::Ninguna,
                         Puntero::SobreOtra, &c});
    }
    casos.push_back({"a letter, the pointer nudged over the entry under it, Enter", Tecla::Letra, Puntero::Empujado,
                     &teclas[2]});

    for (const auto& h : hojas) {
        SCOPED_TRACE(h.hoja.nombre);
        abrir(h.hoja.crear, h.hoja.evaluacion, [] {}, h.hoja.entrada);
        aceptar();
        const recorrido::Foto sinTocar = recorrido::foto(conNotas());
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            abrir(h.hoja.crear, h.hoja.evaluacion, [] {}, h.hoja.entrada);
            if (h.pagina >= 0)
                hoja->findChild<QTabWidget*>()->setCurrentIndex(h.pagina);
            QComboBox* observacion = hoja->findChild<QComboBox*>("cboObservacion");
            ASSERT_NE(observacion, nullptr);
            ASSERT_GT(observacion->count(), 2);
            const int antes = observacion->currentIndex();
            pulsarControl(observacion);
            QAbstractItemView* lista = observacion->view();
            ASSERT_TRUE(lista->isVisible());
            // Another entry highlighted: by the letter it starts with, or by
            // the arrow that moves from where the list opened.
            const int otraEntrada = antes + 1 < observacion->count() ? antes + 1 : antes - 1;
            if (c.tecla == Tecla::Letra)
                QTest::keyClicks(lista, observacion->itemText(otraEntrada).left(1));
            else if (c.tecla == Tecla::Flecha)
                QTest::keyClick(lista, otraEntrada > antes ? Qt::Key_Down : Qt::Key_Up);
            const int resaltada = lista->currentIndex().row();
            ASSERT_EQ(resaltada != antes, c.tecla != Tecla::Ninguna) << "the key highlights no other entry";
            if (c.puntero == Puntero::SobreOtra) {
                int sobre = 0;
                while (sobre == antes || sobre == resaltada)
                    ++sobre;
                // Across the entry to its middle: a pointer that stays put
                // moves nothing.
                const QRect entrada = lista->visualRect(observacion->model()->index(sobre, 0));
                movePointer(*lista->viewport(), entrada.topLeft() + QPoint(2, 2));
                movePointer(*lista->viewport(), entrada.center());
                EXPECT_EQ(lista->viewport()->grab().toImage().pixelColor(entrada.left(), entrada.center().y()),
                          lista->viewport()->palette().color(QPalette::Active, QPalette::Highlight))
                    << "the entry pointed at is not framed";
            } else if (c.puntero == Puntero::Empujado) {
                const QPoint reposo = lista->viewport()->mapFromGlobal(observacion->mapToGlobal(observacion->rect().center()));
                ASSERT_TRUE(lista->indexAt(reposo).isValid()) << "no entry under the pointer";
                movePointer(*lista->viewport(), reposo + QPoint(1, 0));
                movePointer(*lista->viewport(), reposo);
            }
            EXPECT_EQ(lista->currentIndex().row(), resaltada) << "the pointer moved the highlight";
            c.cierre->cerrar(observacion);
            EXPECT_FALSE(lista->isVisible());
            teclado();
            EXPECT_TRUE(hoja->isVisible()) << "what closes the list only closes it";
            const bool cambia = c.cierre->guarda && c.tecla != Tecla::Ninguna;
            EXPECT_EQ(observacion->currentIndex(), cambia ? resaltada : antes);
            aceptar();
            EXPECT_EQ(recorrido::cambiadas(sinTocar, recorrido::foto(conNotas())),
                      cambia ? QStringList{h.fila} : QStringList());
        }
    }
}

// A click on a row's name (the fixed first column: a subject's, a pupil's)
// makes that row current, whichever cell was current before, and drops no
// list down: a letter typed next and Enter grade that row and no other, in
// its first cell the teacher may change; on a row he may not change they
// grade nothing, and Enter does not save.
TEST_F(ManejoHojaTest, AClickOnARowsNameSendsTheKeysToThatRow)
{
    using namespace ids;
    struct Caso {
        const char* nombre;
        recorrido::CrearHoja crear;
        int evaluacion;
        QString entrada;
        Celda antes;   // the cell current before the click
        QString fila;  // the name clicked
        char letra;
        QString nota;  // the grade row the letter changes; none on a locked row
    } casos[] = {
        {"by pupil", crear<frmNotaManual>, evaluacion1, Lucia, {"Matemáticas", 4}, "Lengua", 's',
         FilaNota("Evaluacion", alumnaLucia, slotLengua, evaluacion1)},
        {"by subject", crear<frmNotaMateria>, evaluacion1, "Matemáticas", {Lucia, 4}, Pablo, 's',
         FilaNota("Evaluacion", alumnoPablo, slotMatematicas, evaluacion1)},
        {"by subject, a locked row", crear<frmNotaMateria>, evaluacion1, "Matemáticas", {Lucia, 4}, Marta, 's', ""},
        {"final by pupil", crear<frmNotaManualFinal>, evaluacionFinal, Lucia, {"Matemáticas", 1}, "Lengua", 'n',
         FilaNota("EvaluacionActa", alumnaLucia, slotLengua, evaluacionFinal)},
        {"final by subject", crear<frmNotaMateriaFinal>, evaluacionFinal, "Matemáticas", {Lucia, 1}, Sean, 'n',
         FilaNota("EvaluacionActa", alumnoSean, slotMatematicas, evaluacionFinal)},
        {"pending by pupil", crear<frmNotaManualpte>, evaluacion1, Pablo, {"Taller de lectura", 1},
         "Lengua (1º ESO)", 's', QString("EvaluacionPte:%1").arg(filaPendiente(pendientePabloLengua, evaluacion1))},
        {"pending by pupil, a locked row", crear<frmNotaManualpte>, evaluacion1, Pablo, {"Lengua (1º ESO)", 4},
         "Taller de lectura", 's', ""},
        {"pending final by pupil", crear<frmNotaManualFinalpte>, evaluacionFinal, Pablo,
         {"Taller de lectura (1º ESO)", 1},
         "Lengua (1º ESO)", 'n',
         QString("EvaluacionActaPte:%1").arg(filaPendiente(pendientePabloLengua, evaluacionFinal))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir(c.crear, c.evaluacion, [] {}, c.entrada);
        aceptar();
        const recorrido::Foto sinTeclear = recorrido::foto(conNotas());

        Notas notas = abrir(c.crear, c.evaluacion, [] {}, c.entrada);
        ASSERT_NE(notas, nullptr);
        const int fila = filaDe(notas, {c.fila, 0});
        ASSERT_GT(fila, 0);
        ASSERT_GT(filaDe(notas, c.antes), 0);
        notas->setFocus();
        notas->setCurrentCell(filaDe(notas, c.antes), c.antes.col);

        pulsar(notas, fila, 0);
        teclado();
        EXPECT_EQ(notas->row(), fila);
        EXPECT_EQ(rejilla::lista(notas), nullptr);
        letra(c.letra);
        tecla(Qt::Key_Return);
        EXPECT_TRUE(hoja->isVisible());
        aceptar();

        EXPECT_EQ(recorrido::cambiadas(sinTeclear, recorrido::foto(conNotas())),
                  c.nota.isEmpty() ? QStringList() : QStringList{c.nota});
        EXPECT_TRUE(script.messages.empty());
    }
}

// The current cell shows the selection highlight only while keys go to the
// grid: as the sheet opens, on its first grade cell, the keyboard is on its
// list, and the cell shows a frame. Under Fusion, which draws an inactive
// selection as an active one.
TEST_F(TeclasHojaTest, TheCurrentCellIsHighlightedOnlyWhileTheGridHasTheKeyboard)
{
    const QString estilo = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    struct Restaurar {
        QString estilo;
        ~Restaurar() { QApplication::setStyle(QStyleFactory::create(estilo)); }
    } restaurar{estilo};

    const recorrido::HojaEnEntrada casos[] = {
        {"by subject", crear<frmNotaMateria>, ids::evaluacion1, "Matemáticas"},
        {"by pupil", crear<frmNotaManual>, ids::evaluacion1, Lucia},
        {"final by pupil", crear<frmNotaManualFinal>, ids::evaluacionFinal, Lucia},
        {"pending by pupil", crear<frmNotaManualpte>, ids::evaluacion1, Pablo},
    };
    for (const recorrido::HojaEnEntrada& c : casos) {
        SCOPED_TRACE(c.nombre);
        plat::grid::GradeGrid* notas = abrir(c.crear, c.evaluacion, [] {}, c.entrada);
        ASSERT_NE(notas, nullptr);
        ASSERT_EQ(std::make_pair(notas->row(), notas->col()), std::make_pair(1, 1));
        QTableView* vista = notas->view();
        const QRect celda = vista->visualRect(vista->model()->index(0, 1));
        const QPoint dentro(celda.right() - 8, celda.center().y()); // clear of the grade's text
        const QPoint borde(celda.left() + 1, celda.center().y());
        const QColor resalte = vista->palette().color(QPalette::Active, QPalette::Highlight);
        ASSERT_FALSE(parecidos(resalte, vista->palette().color(QPalette::Active, QPalette::Base)));
        const auto resaltado = [&](const QImage& imagen, QPoint en) {
            return parecidos(imagen.pixelColor(en), resalte);
        };

        EXPECT_EQ(QApplication::focusWidget(), recorrido::listaHoja(*hoja));
        const QImage conLista = vista->viewport()->grab().toImage();
        EXPECT_FALSE(resaltado(conLista, dentro));
        EXPECT_TRUE(resaltado(conLista, borde));

        vista->setFocus();
        QTRY_VERIFY(vista->hasFocus());
        const QImage conRejilla = vista->viewport()->grab().toImage();
        EXPECT_TRUE(resaltado(conRejilla, dentro));

        // Another window active: the keys go there.
        QWidget otra;
        otra.show();
        otra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
        EXPECT_FALSE(resaltado(vista->viewport()->grab().toImage(), dentro));
    }
}

// The wheel over the tutor's controls beside the grid changes nothing
// either: the values grid and its open box, the observation list, the
// promotion box. Each notch turns towards an entry the control could take.
TEST_F(TeclasHojaTest, TheWheelOverTheTutorsControlsChangesNothing)
{
    using Muescas = std::vector<std::pair<QWidget*, int>>; // control, notches
    struct Caso {
        recorrido::HojaEnEntrada hoja;
        std::function<Muescas()> bajo; // in the order the wheel turns
    } casos[] = {
        {{"by pupil, the page \"Tutor\"", crear<frmNotaManual>, ids::evaluacion1, Lucia},
         [&]() -> Muescas {
             hoja->findChild<QTabWidget*>("tabNotaManual")->setCurrentIndex(1);
             // The first value's box opened with F2, on "Adecuado"; the
             // observation shows the last entry.
             auto* valores = hoja->findChild<plat::grid::GradeGrid*>("qfgNotasTutor");
             valores->view()->setFocus();
             valores->setCurrentCell(1, 1);
             QTest::keyClick(valores->view(), Qt::Key_F2);
             return {{rejilla::lista(valores), 1},
                     {valores->view()->viewport(), 1},
                     {hoja->findChild<QComboBox*>("cboObservacion"), 1}};
         }},
        {{"final by pupil", crear<frmNotaManualFinal>, ids::evaluacionFinal, Lucia},
         [&]() -> Muescas {
             return {{hoja->findChild<QComboBox*>("cboObservacion"), -1},
                     {hoja->findChild<QCheckBox*>("chkPromocion"), -1}};
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hoja.nombre);
        abrir(c.hoja.crear, c.hoja.evaluacion, [] {}, c.hoja.entrada);
        aceptar();
        const recorrido::Foto sinTocar = recorrido::foto(conNotas());

        abrir(c.hoja.crear, c.hoja.evaluacion, [] {}, c.hoja.entrada);
        for (const auto& [control, muescas] : c.bajo()) {
            ASSERT_NE(control, nullptr);
            ASSERT_TRUE(control->isVisible() && control->isEnabled()) << control->objectName().toStdString();
            turnWheel(*control, control->rect().center(), muescas);
        }
        aceptar();
        EXPECT_EQ(recorrido::cambiadas(sinTocar, recorrido::foto(conNotas())), QStringList());
    }
}

} // namespace
