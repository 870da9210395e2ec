/*
 * Checks that LectorFilasPublicacion returns one pupil's subject rows through Filas and, for each
 * row key, its grade row through Notas. The reader is built over the grades connection from a
 * table set, an evaluation, a list of pupils and a row selection. Each returned row is flattened
 * into a Leido, and the whole list is compared in order with the expected one, so an extra,
 * missing or reordered row fails the case. Danadas must report 0 each time.
 */
#include "PruebaHoja.h"

#include "LectorFilasPublicacion.h"

using namespace brumel;

namespace {

// The defaulted == compares all six members, so a row with grade 0 differs from one with no grade
// row.
struct Leido {
    int clave;
    int idMateriaDetalles;
    int especie;
    int idMateria;
    int idSeccion;
    QVariant nota; // CodNota of its grade row; Null when it has none
    bool operator==(const Leido&) const = default;
};

// Found by googletest through argument lookup, so a failing comparison prints each row readably.
void PrintTo(const Leido& l, std::ostream* os)
{
    *os << "{" << l.clave << ", md " << l.idMateriaDetalles << ", kind " << l.especie << ", subject " << l.idMateria
        << ", section " << l.idSeccion << ", grade " << (l.nota.isNull() ? "none" : l.nota.toString().toStdString())
        << "}";
}

} // namespace

class LectorFilasPublicacionTest : public PruebaHoja {};

// One reader serves the sheets of ordinary and of pending subjects, in
// ordinary and final evaluations: each takes its pupil's rows and grade rows
// from its own tables, with the kind and subject of each row.
TEST_F(LectorFilasPublicacionTest, ReadsThePupilsRowsOfEachSheetFromItsTables)
{
    const auto fila = [](int slot) { return ids::alumnoMateria(ids::alumnoSean, slot); };
    const Leido matematicas{fila(ids::slotMatematicas), ids::mdMatematicasA, 1, ids::matematicas, ids::seccion2EsoA, {}};
    const Leido lengua{fila(ids::slotLengua), ids::mdLenguaA, 1, ids::lengua, ids::seccion2EsoA, {}};
    // Value rows come back as kind 3, with their value id in the subject field.
    const Leido puntualidad{fila(ids::slotPuntualidad), ids::mdPuntualidadA, 3, ids::valorPuntualidad,
                            ids::seccion2EsoA, {}};
    const Leido participacion{fila(ids::slotParticipacion), ids::mdParticipacionA, 3, ids::valorParticipacion,
                              ids::seccion2EsoA, {}};
    // The pending row has its own key and the first-year section, not one built by
    // ids::alumnoMateria.
    const Leido pendiente{ids::pendienteSean, ids::mdMatematicas1Eso, 1, ids::matematicas, ids::seccion1EsoA, {}};
    // Takes its Leido by value, so the shared expectations stay gradeless; con(x, 0) means a grade
    // row whose CodNota is 0.
    const auto con = [](Leido l, int nota) {
        l.nota = nota;
        return l;
    };
    struct Caso {
        const char* nombre;
        TablasFilas tablas;
        SeleccionFilas seleccion;
        int evaluacion;
        std::vector<Leido> filas;
    } casos[] = {
        {"ordinary subjects, first evaluation", FilasOrdinarias, {}, ids::evaluacion1,
         {con(matematicas, ids::insuficiente), con(lengua, ids::suficiente), con(puntualidad, ids::pocoAdecuado),
          con(participacion, ids::adecuado)}},
        {"ordinary subjects of one teacher", FilasOrdinarias, {false, ids::personalProfesor}, ids::evaluacion1,
         {con(matematicas, ids::insuficiente)}},
        {"ordinary subjects, final evaluation", FilasFinales, {}, ids::evaluacionFinal,
         {con(matematicas, 0), con(lengua, 0), con(puntualidad, 0), con(participacion, 0)}},
        {"pending subjects, first evaluation", FilasPendientes, {true, 0}, ids::evaluacion1,
         {con(pendiente, ids::insuficiente)}},
        {"pending subjects, final evaluation", FilasPendientesFinales, {true, 0}, ids::evaluacionFinal,
         {con(pendiente, 0)}},
        {"pending subjects, an evaluation without their grade rows", FilasPendientes, {true, 0},
         ids::evaluacionExtraordinaria, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both pupils are loaded, but only Sean's rows are asked for, so none of Lucía's may
        // appear.
        LectorFilasPublicacion lector(conNotas(), c.tablas, c.evaluacion, {ids::alumnaLucia, ids::alumnoSean},
                                      c.seleccion);
        std::vector<Leido> leidas;
        for (const FilaMateria& f : lector.Filas(ids::alumnoSean)) {
            // A null pointer means the row has no grade row, and the grade is then left as a null
            // QVariant.
            const FilaLeida* notas = lector.Notas(f.clave);
            leidas.push_back({f.clave, f.idMateriaDetalles, f.especie, f.detalles.idMateria, f.detalles.idSeccion,
                              notas ? notas->value(u"CodNota") : QVariant()});
        }
        // In the last case Filas yields no row at all, not rows without grades.
        EXPECT_EQ(leidas, c.filas);
        EXPECT_EQ(lector.Danadas(), 0);
    }
}
