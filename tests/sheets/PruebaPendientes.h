#pragma once
// What the tests of the sheets of pending subjects share: the names the
// sheets show for the demo's pending subjects, more pending rows (one
// subject pending from two courses), the pending grade rows as stored, the
// pivot of a sheet by subject as the teacher sees it, and the way from the
// chooser to a sheet by subject and back.

#include "ManejoRejilla.h"
#include "PruebaSeleccion.h"

#include "frmNotaMateria1pte.h"
#include "frmSeleccion.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmSeleccion.h"

#include "denBrumel.h"

#include "db/Database.h"
#include "fixtures/Ids.h"

#include <QComboBox>
#include <QVariant>
#include <functional>
#include <map>

namespace pte {

namespace ids = fixtures::ids;

inline const QString Sean = "2   O'Donnell Ruiz, Sean";
inline const QString Pablo = "3   Navarro Pérez, Pablo";
inline const QString Matematicas1 = "Matemáticas (1º ESO)";
inline const QString Matematicas2 = "Matemáticas (2º ESO)";
inline const QString Lengua = "Lengua (1º ESO)";
inline const QString Taller = "Taller de lectura (1º ESO)";

// Added by agregarParDeCursos: Matemáticas as taught in 2º ESO B, pending
// for Sean and Pablo, and Pablo's Matemáticas of 1º ESO, so that both
// pupils hold both entries of the subject.
inline constexpr int pendienteSeanB = 10;
inline constexpr int pendientePabloB = 11;
inline constexpr int pendientePabloMates = 12;

inline plat::db::Connection& conexion() { return brumel::denBrumel::instancia().conNotas(); }

// A pending row with its grade rows of both ordinary evaluations and the
// final one, all with that grade.
inline void agregarPendiente(int id, int alumno, int md, int orden, int nota = 0)
{
    conexion().execute("INSERT INTO AlumnoPte_MatDet VALUES (?, ?, ?, ?)", {id, alumno, md, orden});
    for (int evaluacion : {ids::evaluacion1, ids::evaluacion2})
        conexion().execute("INSERT INTO EvaluacionPte VALUES (?, ?, ?, 0, ?, 0, 0, 0, 0)",
                           {ids::filaPendiente(id, evaluacion), id, evaluacion, nota});
    conexion().execute("INSERT INTO EvaluacionActaPte VALUES (?, ?, ?, 0, ?, 0, 0)",
                       {ids::filaPendiente(id, ids::evaluacionFinal), id, ids::evaluacionFinal, nota});
}
inline void agregarParDeCursos()
{
    agregarPendiente(pendienteSeanB, ids::alumnoSean, ids::mdMatematicasB, 2, ids::bien);
    agregarPendiente(pendientePabloB, ids::alumnoPablo, ids::mdMatematicasB, 4);
    agregarPendiente(pendientePabloMates, ids::alumnoPablo, ids::mdMatematicas1Eso, 5, ids::notable);
}

// Mark, grade and attitude of a pending subject's grade row in an ordinary evaluation.
inline QVariantList filaPte(int pendiente, int evaluacion = ids::evaluacion1)
{
    plat::db::Recordset rs = conexion().execute(
        "SELECT Evaluado, CodNota, CodNotaActitud FROM EvaluacionPte WHERE CodAlumnoPte_MatDet=? AND "
        "CodNumEvaluacion=?",
        {pendiente, evaluacion});
    return {rs.value(0), rs.value(1), rs.value(2)};
}
// The final grade row of a pending subject: grade, observation grade, measure.
inline QVariantList actaPte(int pendiente)
{
    plat::db::Recordset rs = conexion().execute(
        "SELECT CodNota, CodNotaObservacion, RE_AC_DIV FROM EvaluacionActaPte WHERE CodAlumnoPte_MatDet=? AND "
        "CodNumEvaluacion=?",
        {pendiente, ids::evaluacionFinal});
    return {rs.value(0).toInt(), rs.value(1).toInt(), rs.value(2).toInt()};
}

// Chooses an entry of the subject list from code, as the tests' starting point.
inline void entrada(QComboBox* lista, const QString& texto)
{
    const int i = lista->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    lista->setCurrentIndex(i);
}
// Each entry of the subject list with the pupils its grid shows.
inline std::map<QString, QStringList> pivote(QComboBox* lista, const plat::grid::GradeGrid* notas)
{
    std::map<QString, QStringList> filas;
    for (int i = 0; i < lista->count(); ++i) {
        lista->setCurrentIndex(i);
        filas[lista->currentText()] = rejilla::columna(notas, 0);
    }
    return filas;
}

// Opens a pending row through the chooser by subject: "Siguiente >" in the
// selection window (after its check), the sheet, which its check looks at
// and "&Cancelar" closes, and the selection window again, left with
// "&Salir". The windows shown after the chooser, by name.
template <class Hoja>
QStringList RecorrerPorMaterias(const brumel::FilaNotas& fila,
                                const std::function<void(brumel::frmNotaMateria1pte&)>& revisarVentana,
                                const std::function<void(Hoja&)>& revisarHoja)
{
    QStringList mostradas;
    GuionModal guion({
        [&](QWidget* w) {
            if (auto* s = como<brumel::frmSeleccion>(w)) {
                s->ui()->optMaterias->setChecked(true);
                s->ui()->cmdSeleccion_0->click();
            }
            return 0;
        },
        [&](QWidget* w) {
            mostradas << w->objectName();
            if (auto* v = como<brumel::frmNotaMateria1pte>(w)) {
                revisarVentana(*v);
                v->ui()->cmdNotaManual1_0->click();
            }
            return 0;
        },
        [&](QWidget* w) {
            mostradas << w->objectName();
            if (auto* hoja = como<Hoja>(w)) {
                revisarHoja(*hoja);
                hoja->ui()->cmdCancelar->click();
            }
            return 0;
        },
        [&](QWidget* w) {
            mostradas << w->objectName();
            if (auto* v = como<brumel::frmNotaMateria1pte>(w))
                v->ui()->cmdNotaManual1_1->click();
            return 0;
        },
    });
    brumel::MostrarSeleccion(fila);
    return mostradas;
}

// A pending row of 2º ESO for a teacher.
inline brumel::FilaNotas FilaPendiente(int seccion, int evaluacion, int usuario)
{
    brumel::FilaNotas fila;
    fila.tipo = brumel::TipoFilaPublicacion::Pendiente;
    fila.IDSeccion = seccion;
    fila.IDCurso = ids::curso2Eso;
    fila.IDEvaluacion = evaluacion;
    fila.IdUsuarioOriginal = usuario;
    return fila;
}

} // namespace pte
