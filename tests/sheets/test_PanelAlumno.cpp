// The page "Tutor" of the ordinary sheets, by pupil and by subject: its
// absence and lateness boxes show a stored count whole, however long, keep
// to their limit of three digits for what the teacher types, and write a
// count back only when the teacher typed one.

#include "PruebaHoja.h"
#include "RecorridoHojas.h"

#include "PanelAlumno.h"
#include "frmNotaManual.h"
#include "frmNotaMateria.h"
#include "ui_PanelAlumno.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace brumel;

namespace {

// An ordinary sheet as these tests drive it: opened for the tutor, and the
// ways it shows a pupil on its page "Tutor".
struct Hoja {
    const char* nombre;
    recorrido::CrearHoja crear;
    // Shows the pupil.
    std::function<void(HojaAlumnos&, int alumno)> mostrar;
    // Shows another pupil and then the one shown again, the keyboard in the box.
    std::function<void(HojaAlumnos&, QLineEdit* caja)> irYVolver;
};

// The grid's row of a pupil on a sheet by subject.
int FilaDe(HojaAlumnos& h, int alumno)
{
    plat::grid::GradeGrid* notas = recorrido::notasHoja(h);
    for (int f = 1; f < notas->rows(); ++f)
        if (notas->textMatrix(f, notas->cols() - 1) == QString::number(alumno))
            return f;
    return 0;
}

std::vector<Hoja> Hojas()
{
    return {
        {"by pupil", recorrido::crear<frmNotaManual>,
         [](HojaAlumnos& h, int alumno) { recorrido::listaHoja(h)->setCurrentIndex(alumno - 1); },
         [](HojaAlumnos&, QLineEdit* caja) {
             QTest::keyClick(caja, Qt::Key_Down);
             QTest::keyClick(caja, Qt::Key_Up);
         }},
        {"by subject", recorrido::crear<frmNotaMateria>,
         [](HojaAlumnos& h, int alumno) { recorrido::notasHoja(h)->setCurrentCell(FilaDe(h, alumno), 1); },
         [](HojaAlumnos& h, QLineEdit*) {
             plat::grid::GradeGrid* notas = recorrido::notasHoja(h);
             const int fila = notas->row();
             notas->setCurrentCell(fila == 1 ? 2 : 1, 1);
             notas->setCurrentCell(fila, 1);
         }},
    };
}

class PanelAlumnoTest : public PruebaHoja {
protected:
    void TearDown() override
    {
        hoja.reset();
        PruebaHoja::TearDown();
    }

    // The sheet opened for the tutor in the first evaluation, showing Sean
    // on its page "Tutor".
    bool abrirEnSean(const Hoja& h)
    {
        hoja = recorrido::abrirHoja(h.crear, eleccion(ids::usuarioTutora));
        if (!hoja)
            return false;
        hoja->findChild<QTabWidget*>("tabNotaManual")->setCurrentIndex(1);
        h.mostrar(*hoja, ids::alumnoSean);
        return panel().Mostrado() && panel().Mostrado()->IDAlumno == ids::alumnoSean;
    }
    PanelAlumno& panel() { return *hoja->findChild<PanelAlumno*>(); }
    QLineEdit* ausencias() { return panel().ui()->txtAusencias; }
    QLineEdit* retrasos() { return panel().ui()->txtRetrasos; }

    // Sean's counts in the first evaluation as SQL writes them, storage class included.
    static QStringList cuentasSean()
    {
        plat::db::Recordset rs = conNotas().execute(
            "SELECT quote(Ausencias), quote(Retrasos) FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND "
            "CodNumEvaluacion=?",
            {ids::alumnoSean, ids::evaluacion1});
        return {rs.value(0).toString(), rs.value(1).toString()};
    }

    std::unique_ptr<HojaAlumnos> hoja;
};

} // namespace

// A count wider than the boxes' three digits shows whole; a save writes it
// back as stored, storage class included, unless the teacher typed one.
TEST_F(PanelAlumnoTest, AStoredCountShowsWholeAndASaveKeepsItUnlessOneIsTyped)
{
    struct Caso {
        const char* nombre;
        std::function<void(const Hoja&)> accion;
        QStringList escritas; // Ausencias, Retrasos
    } casos[] = {
        {"saved without touching the boxes", [](const Hoja&) {}, {"1000", "12345"}},
        {"the boxes entered and left",
         [this](const Hoja&) {
             ausencias()->setFocus();
             retrasos()->setFocus();
             recorrido::listaHoja(*hoja)->setFocus();
         },
         {"1000", "12345"}},
        {"another pupil shown and back with the keyboard in a box",
         [this](const Hoja& h) {
             ausencias()->setFocus();
             h.irYVolver(*hoja, ausencias());
         },
         {"1000", "12345"}},
        {"a count typed over it",
         [this](const Hoja&) {
             ausencias()->setFocus();
             ausencias()->selectAll();
             QTest::keyClicks(ausencias(), "7");
         },
         {"7", "12345"}},
    };
    for (const Hoja& h : Hojas()) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(h.nombre) + ", " + c.nombre);
            sql("UPDATE Alumno_NumEvaluacion SET Ausencias=1000, Retrasos=12345 WHERE CodAlumno=? AND "
                "CodNumEvaluacion=?",
                {ids::alumnoSean, ids::evaluacion1});
            ASSERT_TRUE(abrirEnSean(h));
            EXPECT_EQ(ausencias()->text(), "1000");
            EXPECT_EQ(retrasos()->text(), "12345");
            c.accion(h);
            EXPECT_EQ(ausencias()->text(), c.escritas[0]);
            hoja->findChild<QAbstractButton*>("cmdAceptar")->click();
            ASSERT_EQ(hoja->result(), QDialog::Accepted);
            EXPECT_EQ(cuentasSean(), c.escritas);
        }
    }
}

// What the teacher types keeps to three digits: no key and no paste makes
// a box's text longer than that, nor a longer text any longer, and from a
// longer text keys may only take characters away.
TEST_F(PanelAlumnoTest, WhatIsTypedKeepsToThreeDigits)
{
    struct Caso {
        const char* nombre;
        int guardadas; // Sean's absences as stored
        std::function<void(QLineEdit*)> teclear;
        QString texto;
    } casos[] = {
        {"four digits typed over the box", 0,
         [](QLineEdit* c) {
             c->selectAll();
             QTest::keyClicks(c, "1234");
         },
         "123"},
        {"a digit typed after a longer count", 1000,
         [](QLineEdit* c) {
             c->end(false);
             QTest::keyClicks(c, "5");
         },
         "1000"},
        {"a digit typed over one digit of a longer count", 1000,
         [](QLineEdit* c) {
             c->home(false);
             c->cursorForward(true);
             QTest::keyClicks(c, "9");
         },
         "1000"},
        {"Backspace at the end of a longer count", 1000, [](QLineEdit* c) {
             c->end(false);
             QTest::keyClick(c, Qt::Key_Backspace);
         },
         "100"},
        {"Delete at the start of a longer count", 12345, [](QLineEdit* c) {
             c->home(false);
             QTest::keyClick(c, Qt::Key_Delete);
         },
         "2345"},
        {"two digits taken from a longer count, then one typed", 12345,
         [](QLineEdit* c) {
             c->end(false);
             QTest::keyClick(c, Qt::Key_Backspace);
             QTest::keyClick(c, Qt::Key_Backspace);
             QTest::keyClicks(c, "9");
         },
         "123"},
        {"four digits pasted over a longer count", 1000,
         [](QLineEdit* c) {
             QGuiApplication::clipboard()->setText("9999");
             c->selectAll();
             QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
         },
         "1000"},
        {"a count typed over a longer one", 12345,
         [](QLineEdit* c) {
             c->selectAll();
             QTest::keyClicks(c, "42");
         },
         "42"},
    };
    for (const Hoja& h : Hojas()) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(h.nombre) + ", " + c.nombre);
            sql("UPDATE Alumno_NumEvaluacion SET Ausencias=? WHERE CodAlumno=? AND CodNumEvaluacion=?",
                {c.guardadas, ids::alumnoSean, ids::evaluacion1});
            ASSERT_TRUE(abrirEnSean(h));
            ausencias()->setFocus();
            c.teclear(ausencias());
            EXPECT_EQ(ausencias()->text(), c.texto);
            retrasos()->setFocus();
            EXPECT_EQ(hoja->ColAlumnos().elemento(ids::alumnoSean).Ausencias, c.texto.toInt());
        }
    }
}
