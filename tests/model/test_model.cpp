/*
 * Tests the record model. Coleccion keeps items in the order they were added and finds them by a
 * numeric or text key. It refuses duplicate and unknown keys with an ErrorPrograma of a given
 * number, and it removes and re-adds items. New records start with zero codes and with
 * sub-collections that are the same object on every call. Each grade field name reaches only its
 * own member, on both subjects and objectives, while a cValor takes only the grade and attitude
 * fields.
 */
#include "cAlumno.h"
#include "cConstCol.h"

#include <gtest/gtest.h>

using namespace brumel;

namespace {
// Each item goes to agregar as an owned pointer.
std::unique_ptr<cMateria> materia(int id, const QString& nombre)
{
    auto m = std::make_unique<cMateria>();
    m->IDMateria = id;
    m->Nombre = nombre;
    return m;
}

// Lists the names in iteration order, which the tests compare to the order of addition.
QStringList nombres(const Coleccion<cMateria>& materias)
{
    QStringList n;
    for (const cMateria& m : materias)
        n << m.Nombre;
    return n;
}
} // namespace

TEST(Coleccion, KeepsTheOrderOfAdditionAndFindsByKey)
{
    Coleccion<cMateria> materias;
    materias.agregar(12, materia(12, "Lengua"));
    materias.agregar(3, materia(3, "Matemáticas"));
    // A large key, to check that keys are not positions: 40000 is the third item of three.
    materias.agregar(40000, materia(40000, "Música"));

    EXPECT_EQ(nombres(materias), QStringList({"Lengua", "Matemáticas", "Música"}));
    // The text "3" finds the item added under the number 3.
    EXPECT_EQ(materias.elemento("3").Nombre, "Matemáticas");
    EXPECT_EQ(materias.elemento(40000).IDMateria, 40000);
    EXPECT_TRUE(materias.contiene(12));
    EXPECT_FALSE(materias.contiene(4));
}

TEST(Coleccion, RefusesADuplicateKeyAndAnUnknownOne)
{
    Coleccion<cMateria> materias;
    materias.agregar(12, materia(12, "Lengua"));
    try {
        // A duplicate key is refused even with a different object; afterwards the count is still 1
        // and key 12 still holds the first item.
        materias.agregar(12, materia(99, "Otra"));
        FAIL() << "a duplicate key was accepted";
    } catch (const ErrorPrograma& e) {
        EXPECT_EQ(e.numero(), ErrClaveDuplicada);
    }
    EXPECT_EQ(materias.cantidad(), 1);
    EXPECT_EQ(materias.elemento(12).IDMateria, 12);

    try {
        materias.elemento(13);
        FAIL() << "an unknown key gave an item";
    } catch (const ErrorPrograma& e) {
        EXPECT_EQ(e.numero(), ErrLlamadaNoValida);
    }

    // Emptying also frees the keys, so 12 can be added again without a duplicate error.
    materias.vaciar();
    EXPECT_EQ(materias.cantidad(), 0);
    materias.agregar(12, materia(12, "Lengua")); // the key is free again
}

TEST(Coleccion, RemovesAnItemAndKeepsFindingTheOthers)
{
    Coleccion<cMateria> materias;
    materias.agregar(12, materia(12, "Lengua"));
    materias.agregar(3, materia(3, "Matemáticas"));
    materias.agregar(7, materia(7, "Música"));

    materias.quitar(12);
    EXPECT_EQ(nombres(materias), QStringList({"Matemáticas", "Música"}));
    EXPECT_FALSE(materias.contiene(12));
    EXPECT_EQ(materias.elemento(7).Nombre, "Música");
    EXPECT_EQ(materias.elemento(3).Nombre, "Matemáticas");
    // Removing an absent key throws instead of doing nothing.
    EXPECT_THROW(materias.quitar(12), ErrorPrograma);

    // A re-added key goes to the end, not back to its old place.
    materias.agregar(12, materia(12, "Lengua")); // back, now last
    EXPECT_EQ(nombres(materias), QStringList({"Matemáticas", "Música", "Lengua"}));
    EXPECT_EQ(materias.elemento(12).Nombre, "Lengua");
}

TEST(Registros, StartEmptyAndUnmodified)
{
    cMateria m;
    EXPECT_EQ(m.IDProfesor, 0);
    EXPECT_EQ(m.IDProfesorAsociado, 0);
    for (CampoNota c : {CampoNota::Nota, CampoNota::Actitud, CampoNota::Observacion, CampoNota::Concepto,
                        CampoNota::Procedimiento, CampoNota::NotaR, CampoNota::ActitudR, CampoNota::ObservacionR,
                        CampoNota::ConceptoR, CampoNota::ProcedimientoR})
        EXPECT_EQ(m.codigo(c), 0) << NombreCampo(c).toStdString();
    // Comparing addresses proves the accessor hands back the same sub-collection each time, so
    // changes to it persist.
    EXPECT_EQ(&m.Objetivos(), &m.Objetivos());
    EXPECT_EQ(m.Objetivos().cantidad(), 0);

    cAlumno a;
    EXPECT_EQ(a.Promocion, DecisionPromocion::SinDecision);
    EXPECT_EQ(&a.Materias(), &a.Materias());
    EXPECT_EQ(&a.Valores(), &a.Valores());
    EXPECT_EQ(a.Estado, cConstCol::NoModificado);

    // Fixes the numeric values of the states at compile time.
    static_assert(cConstCol::NoModificado == 0 && cConstCol::NUEVO == 1 && cConstCol::Modificado == 2
                  && cConstCol::Eliminado == 3);
}

// The grids set and read the grade codes by the name of the member their
// column stands for: each name must reach its own member, and no other.
TEST(Registros, EachGradeNameReachesItsOwnMember)
{
    struct Caso {
        const char* nombre;
        // A pointer to the member each name must reach, read back below with .*.
        int32_t CodigosNota::*miembro;
    } casos[] = {
        {"Nota", &CodigosNota::Nota},
        {"Actitud", &CodigosNota::Actitud},
        {"Observacion", &CodigosNota::Observacion},
        {"Concepto", &CodigosNota::Concepto},
        {"Procedimiento", &CodigosNota::Procedimiento},
        {"NotaR", &CodigosNota::NotaR},
        {"ActitudR", &CodigosNota::ActitudR},
        {"ObservacionR", &CodigosNota::ObservacionR},
        {"ConceptoR", &CodigosNota::ConceptoR},
        {"procedimientor", &CodigosNota::ProcedimientoR},
    };
    // Raised before each write, so each case stores a distinct nonzero value from 101 to 110.
    int codigo = 100;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto campo = CampoPorNombre(caso.nombre);
        ASSERT_TRUE(campo.has_value());
        // The lookup and the name check ignore case, as the lower-case "procedimientor" case
        // shows.
        EXPECT_EQ(NombreCampo(*campo).compare(caso.nombre, Qt::CaseInsensitive), 0);

        cMateria materia;
        cObjetivo objetivo;
        ++codigo;
        materia.codigo(*campo) = codigo;
        objetivo.codigo(*campo) = codigo;
        EXPECT_EQ(materia.*caso.miembro, codigo);
        EXPECT_EQ(objetivo.*caso.miembro, codigo);
        // Counts the nonzero members of a fresh subject: exactly one proves that the write reached
        // no other member.
        int distintos = 0;
        for (const Caso& otro : casos)
            distintos += materia.*otro.miembro != 0;
        EXPECT_EQ(distintos, 1) << "another member changed too";
    }
    // A name that belongs to no grade member gives no field rather than a default one.
    EXPECT_FALSE(CampoPorNombre("REACDIV").has_value());
}

TEST(Registros, AValueCarriesOnlyGradeAndAttitude)
{
    cValor valor;
    valor.codigo(CampoNota::Nota) = 1;
    valor.codigo(CampoNota::Actitud) = 2;
    valor.codigo(CampoNota::NotaR) = 3;
    valor.codigo(CampoNota::ActitudR) = 4;
    EXPECT_EQ(valor.Nota, 1);
    EXPECT_EQ(valor.Actitud, 2);
    EXPECT_EQ(valor.NotaR, 3);
    EXPECT_EQ(valor.ActitudR, 4);
    // Any field other than the grade and attitude codes and their R forms throws
    // ErrMiembroInexistente instead of being stored.
    for (CampoNota otro : {CampoNota::Observacion, CampoNota::Concepto, CampoNota::ProcedimientoR}) {
        try {
            valor.codigo(otro) = 9;
            ADD_FAILURE() << NombreCampo(otro).toStdString() << " was accepted";
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.numero(), ErrMiembroInexistente);
        }
    }
}
