// Keys typed on a locked cell, on every family of sheets: by pupil, by
// subject, final and pending. The current cell stays where the teacher
// put it, no other cell's list opens, Enter neither saves nor closes the
// sheet, and "&Aceptar" then writes no grade of any pupil.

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
#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

using namespace brumel;

namespace {

using recorrido::crear;

const QString Marta = "4   Sánchez Ortega, Marta";
const QString Pablo = "3   Navarro Pérez, Pablo";

class TeclasCeldaBloqueadaTest : public PruebaHoja {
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
TEST_F(TeclasCeldaBloqueadaTest, KeysOnALockedCellChangeNoGrade)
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

} // namespace
