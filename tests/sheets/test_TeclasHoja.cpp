// Keys and clicks on the grade grid, on every family of sheets: by pupil,
// by subject, final and pending, read back from the publication after
// "&Aceptar". Keys typed on a locked cell change nothing: the current cell
// stays where the teacher put it, no other cell's list opens, and Enter
// neither saves nor closes the sheet. A grade typed is kept however the
// cell is left, but by Esc, in the row it was typed in; a click made while
// a list is dropped down acts on the cell clicked. The current cell shows
// where the keys go.

#include "ManejoRejilla.h"
#include "PruebaHoja.h"
#include "RecorridoHojas.h"

#include "frmNotaManual.h"
#include "frmNotaManualFinal.h"
#include "frmNotaManualpte.h"
#include "frmNotaMateria.h"
#include "frmNotaMateriaFinal.h"
#include "frmNotaMateriaFinalpte.h"
#include "frmNotaMateriapte.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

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

class TeclasHojaTest : public PruebaHoja {
protected:
    void TearDown() override
    {
        hoja.reset();
        PruebaHoja::TearDown();
    }

    // A fresh publication with the grades given, and the sheet loaded on
    // it for the tutor, showing the pupil or subject chosen; its grade grid.
    plat::grid::GradeGrid* abrir(const recorrido::CrearHoja& crear, int evaluacion,
                                 const std::function<void()>& preparar, const QString& entrada)
    {
        hoja.reset();
        nuevaPublicacion();
        preparar();
        hoja = recorrido::abrirHoja(crear, eleccionSegundoEso(ids::usuarioTutora, ids::seccion2EsoA, evaluacion,
                                                             evaluacion == ids::evaluacion1 ? "1ª Evaluación" : "Final"));
        if (!hoja) {
            ADD_FAILURE() << "nothing to grade";
            return nullptr;
        }
        QComboBox* lista = recorrido::listaHoja(*hoja);
        lista->setCurrentIndex(lista->findText(entrada));
        EXPECT_EQ(lista->currentText(), entrada);
        return recorrido::notasHoja(*hoja);
    }
    // "&Aceptar", which saves and closes the sheet.
    void aceptar()
    {
        if (hoja->isVisible())
            hoja->findChild<QAbstractButton*>("cmdAceptar")->click();
        EXPECT_EQ(hoja->result(), QDialog::Accepted);
        EXPECT_FALSE(hoja->isVisible());
    }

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

    // Gives a pupil's subject the grade "BI" in the evaluation.
    static void ponerBien(const char* tabla, int alumno, int slot, int evaluacion)
    {
        sql(QString("UPDATE %1 SET CodNota=? WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=?").arg(tabla),
            {ids::bien, ids::alumnoMateria(alumno, slot), evaluacion});
    }

    std::unique_ptr<HojaAlumnos> hoja;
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

// Grades typed on one cell and the cell then left, or another cell clicked
// while the first one's list is dropped down: only the cell the keys were
// typed on changes, and only if it was left by another way than Esc. A cell
// is left by Tab, a click on another row, or the key that shows another
// pupil or subject. The grade rows of the publication that "&Aceptar"
// writes otherwise than when nothing is typed tell which cell changed.
TEST_F(TeclasHojaTest, AGradeTypedIsKeptInItsOwnRowHoweverTheCellIsLeft)
{
    using namespace ids;
    const auto fila = [](const char* tabla, int alumno, int slot, int evaluacion) {
        return QString("%1:%2").arg(tabla).arg(filaEvaluacion(alumnoMateria(alumno, slot), evaluacion));
    };
    struct Familia {
        const char* nombre;
        recorrido::CrearHoja crear;
        int evaluacion;
        std::function<void()> preparar; // grades the cells need
        QString entrada; // the pupil or subject chosen in the list
        Celda a, b;      // b lies beside a's list when it drops down
        char letraA, letraB; // each gives its cell another grade
        Qt::Key cambio;  // the key that shows another pupil or subject
        QString filaA, filaB; // their grade rows; none for a locked cell
    } familias[] = {
        {"by pupil", crear<frmNotaManual>, evaluacion1, [] {}, Lucia, {"Matemáticas", 4}, {"Lengua", 1}, 'm', 's',
         Qt::Key_Down, fila("Evaluacion", alumnaLucia, slotMatematicas, evaluacion1),
         fila("Evaluacion", alumnaLucia, slotLengua, evaluacion1)},
        {"by subject", crear<frmNotaMateria>, evaluacion1, [] {}, "Matemáticas", {Lucia, 4}, {Pablo, 1}, 'm', 's',
         Qt::Key_Down, fila("Evaluacion", alumnaLucia, slotMatematicas, evaluacion1),
         fila("Evaluacion", alumnoPablo, slotMatematicas, evaluacion1)},
        {"by subject, a locked cell clicked", crear<frmNotaMateria>, evaluacion1, [] {}, "Matemáticas", {Lucia, 4},
         {Marta, 1}, 'm', 's', Qt::Key_Down, fila("Evaluacion", alumnaLucia, slotMatematicas, evaluacion1), ""},
        // A support measure needs a final grade.
        {"final by subject", crear<frmNotaMateriaFinal>, evaluacionFinal,
         [] { ponerBien("EvaluacionActa", alumnoSean, slotMatematicas, evaluacionFinal); }, "Matemáticas", {Lucia, 1},
         {Sean, 6}, 'n', 'a', Qt::Key_Down, fila("EvaluacionActa", alumnaLucia, slotMatematicas, evaluacionFinal),
         fila("EvaluacionActa", alumnoSean, slotMatematicas, evaluacionFinal)},
        {"pending by pupil", crear<frmNotaManualpte>, evaluacion1, [] {}, Pablo, {"Lengua (1º ESO)", 4},
         {"Taller de lectura", 1}, 'm', 's', Qt::Key_Up,
         QString("EvaluacionPte:%1").arg(filaPendiente(pendientePabloLengua, evaluacion1)), ""},
    };

    using Notas = plat::grid::GradeGrid*;
    const auto filaDe = [](Notas notas, const Celda& c) { return int(rejilla::columna(notas, 0).indexOf(c.fila)) + 1; };
    // The first cell clicked, which drops its list down, the list closed
    // with Esc and its letter typed on the box.
    const auto teclearEnA = [&](Notas notas, const Familia& f) {
        pulsar(notas, filaDe(notas, f.a), f.a.col);
        ASSERT_NE(rejilla::lista(notas), nullptr);
        tecla(Qt::Key_Escape);
        letra(f.letraA);
    };
    struct Secuencia {
        const char* nombre;
        std::function<void(Notas, const Familia&)> teclear;
        bool cambiaA, cambiaB;
    } secuencias[] = {
        {"a's list dropped down, a click on b, its letter, Enter",
         [&](Notas notas, const Familia& f) {
             pulsar(notas, filaDe(notas, f.a), f.a.col);
             ASSERT_NE(rejilla::lista(notas), nullptr);
             pulsar(notas, filaDe(notas, f.b), f.b.col);
             letra(f.letraB);
             tecla(Qt::Key_Return);
         },
         false, true},
        {"a letter in a's dropped-down list, Tab",
         [&](Notas notas, const Familia& f) {
             pulsar(notas, filaDe(notas, f.a), f.a.col);
             ASSERT_NE(rejilla::lista(notas), nullptr);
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
             pulsar(notas, filaDe(notas, f.b), f.b.col);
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
    };

    for (const Familia& f : familias) {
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
            EXPECT_TRUE(hoja->isVisible());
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

// The current cell shows the selection highlight only while keys go to the
// grid: as the sheet opens the keyboard is on its list, and the cell shows
// a frame. Under Fusion, which draws an inactive selection as an active one.
TEST_F(TeclasHojaTest, TheCurrentCellIsHighlightedOnlyWhileTheGridHasTheKeyboard)
{
    const QString estilo = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    struct Restaurar {
        QString estilo;
        ~Restaurar() { QApplication::setStyle(QStyleFactory::create(estilo)); }
    } restaurar{estilo};

    plat::grid::GradeGrid* notas = abrir(crear<frmNotaMateria>, ids::evaluacion1, [] {}, "Matemáticas");
    ASSERT_NE(notas, nullptr);
    ASSERT_EQ(std::make_pair(notas->row(), notas->col()), std::make_pair(1, 1));
    QTableView* vista = notas->view();
    const QRect celda = vista->visualRect(vista->model()->index(0, 1));
    const QPoint dentro(celda.right() - 8, celda.center().y()); // clear of the grade's text
    const QPoint borde(celda.left() + 1, celda.center().y());
    const QColor resalte = vista->palette().color(QPalette::Active, QPalette::Highlight);
    ASSERT_FALSE(parecidos(resalte, vista->palette().color(QPalette::Active, QPalette::Base)));
    const auto resaltado = [&](const QImage& imagen, QPoint en) { return parecidos(imagen.pixelColor(en), resalte); };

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

} // namespace
