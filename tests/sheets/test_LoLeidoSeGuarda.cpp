// What a sheet loads, its "&Aceptar" can write, through the real sheets of
// every family as the tutor of 2º ESO A opens them:
//   - a subject a final sheet keeps without its final grade row shows no
//     grade and takes no keys, and never keeps the sheet from saving: a save
//     with no edit changes no row, and a grade and a promotion decision
//     given to another pupil are stored (a sheet of pending subjects leaves
//     such a subject out);
//   - a promotion decision stored as anything but 0, 1 or 2 keeps a final
//     sheet from opening, naming where it is; the other sheets, which do not
//     read it, open and leave it as it is;
//   - absences and lateness wider than their boxes are left as stored by a
//     save with no edit.

#include "PruebaFinal.h"
#include "PruebaHojaTutora.h"
#include "PruebaPendientes.h"

#include "ManejoRejilla.h"

#include "frmNotaManual.h"
#include "frmNotaManualFinal.h"
#include "frmNotaManualFinalpte.h"
#include "frmNotaManualpte.h"
#include "frmNotaMateria.h"
#include "frmNotaMateriaFinal.h"
#include "frmNotaMateriaFinalpte.h"
#include "frmNotaMateriapte.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>

using namespace brumel;
using recorrido::crear;

namespace {

const QString Lucia = "1   Fernández Gil, Lucía";
const QString Sean = "2   O'Donnell Ruiz, Sean";
const QString Pablo = "3   Navarro Pérez, Pablo";

// The row of the grid whose column 0 shows the text; 0 when none does.
int FilaDe(const plat::grid::GradeGrid* notas, const QString& texto)
{
    return int(rejilla::columna(notas, 0).indexOf(texto)) + 1;
}

// The rows a snapshot names: "<table>:<id>".
QString Fila(const char* tabla, int id) { return QString("%1:%2").arg(tabla).arg(id); }

// The demo's work-placement module of Lucía, a subject of another kind.
struct ConModulo : PruebaFinal {
    using PruebaFinal::agregarMateriaFct;
};

} // namespace

class LoLeidoSeGuardaTest : public PruebaHojaTutora {
protected:
    QString archivo() const { return QFileInfo(publicacion()).absoluteFilePath(); }
    QCheckBox* promocion() { return hoja->findChild<QCheckBox*>("chkPromocion"); }
    // The rows of before that the publication no longer holds as they were
    // (an ordinary save adds only the rows of the objectives it carries).
    static QStringList cambiadasOPerdidas(const QStringList& antes)
    {
        const QStringList despues = volcado();
        const QSet<QString> ahora(despues.begin(), despues.end());
        QStringList filas;
        for (const QString& fila : antes)
            if (!ahora.contains(fila))
                filas << fila;
        return filas;
    }
    static void borrar(const char* tabla, const char* clave, int fila, int evaluacion = ids::evaluacionFinal)
    {
        sql(QString("DELETE FROM %1 WHERE %2=? AND CodNumEvaluacion=?").arg(tabla, clave), {fila, evaluacion});
    }
};

// Each final sheet with one subject whose final grade row is gone: the
// subject is shown without grades in cells that offer no list, or not at
// all; "&Aceptar" with no edit closes the sheet and changes no row; a grade
// chosen for another pupil, and his decision, land in his rows and no other.
TEST_F(LoLeidoSeGuardaTest, ASubjectWithoutItsFinalRowNeverKeepsTheSheetFromSaving)
{
    using namespace ids;
    const int actaMatesLucia = alumnoMateria(alumnaLucia, slotMatematicas);
    const struct {
        const char* nombre;
        recorrido::CrearHoja crear;
        std::function<void()> preparar; // deletes the final grade row
        QString entrada, materia;       // the list's entry and the grid's row of that subject
        bool mostrada;                  // shown locked, or left out (from the grid and the list)
        QString otraEntrada, otraFila;  // another pupil's subject, given "SB"
        QStringList escritas;           // its grade row, and his pupil's row when he is promoted
    } casos[] = {
        {"final by pupil, a subject", crear<frmNotaManualFinal>,
         [=] { borrar("EvaluacionActa", "CodAlumno_MateriaDetalles", actaMatesLucia); }, Lucia, "Matemáticas",
         true, Sean, "Matemáticas",
         {Fila("EvaluacionActa", filaActa(alumnoMateria(alumnoSean, slotMatematicas), evaluacionFinal)),
          Fila("Alumno_NumEvaluacion", filaAlumnoEvaluacion(alumnoSean, evaluacionFinal))}},
        {"final by pupil, a subject of another kind", crear<frmNotaManualFinal>,
         [] {
             ConModulo::agregarMateriaFct();
             borrar("EvaluacionActa", "CodAlumno_MateriaDetalles", fin::filaModuloLucia);
         },
         Lucia, "Formación en centros de trabajo", true, Sean, "Matemáticas",
         {Fila("EvaluacionActa", filaActa(alumnoMateria(alumnoSean, slotMatematicas), evaluacionFinal)),
          Fila("Alumno_NumEvaluacion", filaAlumnoEvaluacion(alumnoSean, evaluacionFinal))}},
        {"final by subject", crear<frmNotaMateriaFinal>,
         [=] { borrar("EvaluacionActa", "CodAlumno_MateriaDetalles", actaMatesLucia); }, "Matemáticas", Lucia, true,
         "Matemáticas", Sean,
         {Fila("EvaluacionActa", filaActa(alumnoMateria(alumnoSean, slotMatematicas), evaluacionFinal)),
          Fila("Alumno_NumEvaluacion", filaAlumnoEvaluacion(alumnoSean, evaluacionFinal))}},
        {"pending final by pupil", crear<frmNotaManualFinalpte>,
         [] { borrar("EvaluacionActaPte", "CodAlumnoPte_MatDet", pendientePabloLengua); }, Pablo, pte::Lengua,
         false, Sean, pte::Matematicas1, {Fila("EvaluacionActaPte", filaPendiente(evaluacionFinal))}},
        {"pending final by subject", crear<frmNotaMateriaFinalpte>,
         [] { borrar("EvaluacionActaPte", "CodAlumnoPte_MatDet", pendientePabloTaller); }, pte::Lengua, pte::Taller,
         false, pte::Lengua, Pablo,
         {Fila("EvaluacionActaPte", filaPendiente(pendientePabloLengua, evaluacionFinal))}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        plat::grid::GradeGrid* notas = abrir(c.crear, evaluacionFinal, c.preparar, c.entrada);
        ASSERT_NE(notas, nullptr);
        const int fila = FilaDe(notas, c.materia);
        if (c.mostrada) {
            ASSERT_GT(fila, 0);
            for (int col : {1, 5, 6}) {
                EXPECT_TRUE(notas->cellReadOnly(fila, col)) << col;
                EXPECT_EQ(notas->textMatrix(fila, col).trimmed(), "") << col;
            }
            rejilla::clic(notas, fila, 1);
            EXPECT_EQ(rejilla::lista(notas), nullptr);
        } else {
            EXPECT_EQ(fila, 0);
            EXPECT_EQ(recorrido::listaHoja(*hoja)->findText(c.materia), -1);
        }
        const QStringList antes = volcado();
        aceptar();
        EXPECT_EQ(volcado(), antes);
        EXPECT_EQ(script.texts(), QStringList());

        notas = abrir(c.crear, evaluacionFinal, c.preparar, c.otraEntrada);
        ASSERT_NE(notas, nullptr);
        rejilla::elegir(notas, FilaDe(notas, c.otraFila), 1, "SB");
        const bool decide = c.escritas.size() > 1;
        if (decide) {
            ASSERT_TRUE(promocion()->isVisible());
            QTest::mouseClick(promocion(), Qt::LeftButton);
        }
        const recorrido::Foto foto = recorrido::foto(conNotas());
        aceptar();
        QStringList cambiadas = recorrido::cambiadas(foto, recorrido::foto(conNotas()));
        cambiadas.sort();
        QStringList escritas = c.escritas;
        escritas.sort();
        EXPECT_EQ(cambiadas, escritas);
        const auto id = [](const QString& nombre) { return nombre.section(':', 1).toInt(); };
        const QString tabla = c.escritas[0].section(':', 0, 0);
        EXPECT_EQ(leer(QString("SELECT CodNota FROM %1 WHERE rowid=?").arg(tabla), {id(c.escritas[0])}).toInt(),
                  sobresaliente);
        if (decide) {
            EXPECT_EQ(leer("SELECT Promocion FROM Alumno_NumEvaluacion WHERE rowid=?", {id(c.escritas[1])}).toInt(), 1);
        }
    }
}

// Lucía's decision in every evaluation stored as a fraction, a text, bytes
// or a number past the three a decision can be. A final sheet, which shows
// and writes it, is refused at its opening with the type-mismatch or the
// overflow that names the file, the table, the column and the row; nothing
// is written. Every other sheet opens, and its save with no edit leaves
// every row as it was.
TEST_F(LoLeidoSeGuardaTest, APromotionOtherThanItsThreeValuesKeepsAFinalSheetShut)
{
    const QString fila = "de la columna 'Promocion' de la tabla 'Alumno_NumEvaluacion' (fila "
                         "IDAlumno_NumEvaluacion=16) de la base de datos '%1'";
    const struct {
        const char* valor;
        int error;
        QString texto; // %1: the value's place
    } valores[] = {
        {"0.6", 13, "No coinciden los tipos: el valor 0.6 %1 no es un número entero."},
        {"'1x'", 13, "No coinciden los tipos: el valor '1x' %1 no es un número entero."},
        {"X'31'", 13, "No coinciden los tipos: el valor X'31' %1 no es un número entero."},
        {"3", 6, "Desbordamiento: el valor 3 %1 no está entre 0 y 2, los números que el programa admite ahí."},
        {"4294967297", 6,
         "Desbordamiento: el valor 4294967297 %1 no está entre 0 y 2, los números que el programa admite ahí."},
    };
    const struct {
        const char* nombre;
        recorrido::CrearHoja crear;
        int evaluacion;
        bool final;
    } hojas[] = {
        {"final by pupil", crear<frmNotaManualFinal>, ids::evaluacionFinal, true},
        {"final by subject", crear<frmNotaMateriaFinal>, ids::evaluacionFinal, true},
        {"pending final by pupil", crear<frmNotaManualFinalpte>, ids::evaluacionFinal, false},
        {"pending final by subject", crear<frmNotaMateriaFinalpte>, ids::evaluacionFinal, false},
        {"by pupil", crear<frmNotaManual>, ids::evaluacion1, false},
        {"by subject", crear<frmNotaMateria>, ids::evaluacion1, false},
        {"pending by pupil", crear<frmNotaManualpte>, ids::evaluacion1, false},
        {"pending by subject", crear<frmNotaMateriapte>, ids::evaluacion1, false},
    };
    for (const auto& v : valores)
        for (const auto& h : hojas) {
            SCOPED_TRACE(QString("%1, %2").arg(v.valor, h.nombre).toStdString());
            hoja.reset();
            nuevaPublicacion();
            sql(QString("UPDATE Alumno_NumEvaluacion SET Promocion=%1 WHERE CodAlumno=?").arg(v.valor),
                {ids::alumnaLucia});
            const QStringList antes = volcado();
            try {
                hoja = recorrido::abrirHoja(h.crear, eleccionTutora(h.evaluacion));
                ASSERT_FALSE(h.final) << "opened";
                ASSERT_NE(hoja, nullptr);
                aceptar();
            } catch (const plat::db::DbError& e) {
                ASSERT_TRUE(h.final) << e.what();
                EXPECT_EQ(e.number(), v.error);
                EXPECT_EQ(e.description(), v.texto.arg(fila.arg(archivo())));
                EXPECT_FALSE(conNotas().inTransaction());
            }
            EXPECT_EQ(cambiadasOPerdidas(antes), QStringList());
        }
}

// Lucía was absent 1000 times and late 12345 in the first evaluation: the
// tutor's pane of each ordinary sheet shows her, then another pupil, then
// her again, and "&Aceptar" leaves both counts as stored.
TEST_F(LoLeidoSeGuardaTest, CountsWiderThanTheirBoxesAreLeftAsStored)
{
    const struct {
        const char* nombre;
        recorrido::CrearHoja crear;
        QString entrada;
        bool porMateria; // the pane follows the grid's current row, else the list
    } hojas[] = {
        {"by pupil", crear<frmNotaManual>, Lucia, false},
        {"by subject", crear<frmNotaMateria>, "Matemáticas", true},
    };
    const auto contar = [] {
        sql("UPDATE Alumno_NumEvaluacion SET Ausencias=1000, Retrasos=12345 WHERE CodAlumno=? AND CodNumEvaluacion=?",
            {ids::alumnaLucia, ids::evaluacion1});
    };
    for (const auto& h : hojas) {
        SCOPED_TRACE(h.nombre);
        plat::grid::GradeGrid* notas = abrir(h.crear, ids::evaluacion1, contar, h.entrada);
        ASSERT_NE(notas, nullptr);
        const QStringList antes = volcado();
        const auto mostrar = [&](int indice) {
            if (!h.porMateria) {
                recorrido::listaHoja(*hoja)->setCurrentIndex(indice);
                return;
            }
            rejilla::clic(notas, indice + 1, 1);
            if (QComboBox* l = rejilla::lista(notas))
                QTest::keyClick(l->view(), Qt::Key_Escape);
            QTest::qWait(20);
        };
        const auto* ausencias = hoja->findChild<QLineEdit*>("txtAusencias");
        const QString deLucia = ausencias->text();
        mostrar(1);
        EXPECT_NE(ausencias->text(), deLucia);
        mostrar(0);
        EXPECT_EQ(ausencias->text(), deLucia);
        aceptar();
        EXPECT_EQ(cambiadasOPerdidas(antes), QStringList());
        EXPECT_EQ(leer("SELECT Ausencias || ' ' || Retrasos FROM Alumno_NumEvaluacion WHERE CodAlumno=? AND "
                       "CodNumEvaluacion=?",
                       {ids::alumnaLucia, ids::evaluacion1})
                      .toString(),
                  "1000 12345");
    }
}
