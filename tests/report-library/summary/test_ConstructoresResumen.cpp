// The summary's builders on small publications: every staging row they
// write, compared with the rows expected (esperado/<case>.txt).

#include "PruebaResumen.h"

#include <QFileInfo>

#include "ContextoResumen.h"
#include "DespachoResumen.h"
#include "MatrizInfPri.h"
#include "ReparacionPublicacion.h"
#include "ResumenPrincipal.h"

#include "PdfText.h"
#include "fixtures/Ids.h"
#include "fixtures/SqlScript.h"

namespace {

namespace ids = fixtures::ids;
using informes::ConstructorResumen;
using informes::EleccionResumen;
using namespace pruebas;

// The final grades of 2º ESO A: Lucía passes both subjects, Sean fails
// Matemáticas, Pablo has no grade in Matemáticas, Marta keeps her
// exceptional grade and passes Lengua.
void NotasFinales(plat::db::Connection& db)
{
    const int f = ids::evaluacionFinal;
    PonerNotaFinal(db, ids::alumnaLucia, ids::slotMatematicas, f, ids::suficiente);
    PonerNotaFinal(db, ids::alumnaLucia, ids::slotLengua, f, ids::bien);
    PonerNotaFinal(db, ids::alumnoSean, ids::slotMatematicas, f, ids::insuficiente);
    PonerNotaFinal(db, ids::alumnoSean, ids::slotLengua, f, ids::suficiente);
    PonerNotaFinal(db, ids::alumnoPablo, ids::slotLengua, f, ids::notable);
    PonerNotaFinal(db, ids::alumnaMarta, ids::slotLengua, f, ids::sobresaliente);
}

// In the extraordinary evaluation only Sean is graded; a second Lucía
// Fernández Gil (roll 5), who failed Matemáticas in the final evaluation, and
// Iker (roll 6), who does not take Lengua, join the section.
void Extraordinaria(plat::db::Connection& db)
{
    NotasFinales(db);
    NuevoAlumno(db, 7, "Lucía", "Fernández", "Gil", ids::seccion2EsoA, 5);
    PonerNotaFinal(db, 7, ids::slotMatematicas, ids::evaluacionFinal, ids::insuficiente);
    PonerNotaFinal(db, 7, ids::slotLengua, ids::evaluacionFinal, ids::suficiente);
    NuevoAlumno(db, 8, "Iker", "Zubiri", "Arana", ids::seccion2EsoA, 6);
    QuitarFila(db, 8, ids::slotLengua);
    PonerNotaFinal(db, 8, ids::slotMatematicas, ids::evaluacionFinal, ids::bien);
    PonerNotaFinal(db, ids::alumnoSean, ids::slotMatematicas, ids::evaluacionExtraordinaria, ids::suficiente);
}

// Pablo fails Lengua and has no row of it but one left out (-1); Sean's
// Lengua row of the first evaluation is gone.
void Marcas(plat::db::Connection& db)
{
    PonerNota(db, ids::alumnoPablo, ids::slotLengua, ids::evaluacion1, -1);
    db.execute("DELETE FROM Evaluacion WHERE IDEvaluacion=?",
               {ids::filaEvaluacion(ids::alumnoMateria(ids::alumnoSean, ids::slotLengua), ids::evaluacion1)});
}

// 2º ESO B with sixteen subjects graded in the first evaluation; Elena
// (roll 1, as Hugo) does not take the sixteenth.
void DieciseisMaterias(plat::db::Connection& db)
{
    NuevasMaterias(db, ids::seccion2EsoB, 14);
    db.execute("UPDATE Alumno SET OrdenSeccion=1 WHERE IDAlumno=?", {ids::alumnaElena});
    QuitarFila(db, ids::alumnaElena, 31 + 13);
    int nota = 0;
    for (int alumno : {ids::alumnoHugo, ids::alumnaElena})
        for (int slot : {1, 2, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44})
            if (!(alumno == ids::alumnaElena && slot == 44))
                PonerNota(db, alumno, slot, ids::evaluacion1, ids::insuficiente + (nota++ % 5));
}

void TreintaYUnaMaterias(plat::db::Connection& db)
{
    NuevasMaterias(db, ids::seccion2EsoB, 29);
    PonerNota(db, ids::alumnoHugo, 31 + 28, ids::evaluacion1, ids::bien);
}

// 2º ESO B with 46 pupils, the 46th (by roll number) 146.
void CuarentaYSeisEnSegundoB(plat::db::Connection& db)
{
    for (int i = 3; i <= 46; ++i)
        NuevoAlumno(db, 100 + i, QStringLiteral("Nombre%1").arg(i), QStringLiteral("Apellido%1").arg(i),
                    QStringLiteral("Segundo"), ids::seccion2EsoB, i);
}

// Only the pupil beyond the 45 columns has a grade, in Lengua: there is a
// matrix, and its Lengua row is there, empty.
void SoloFueraDeLasColumnas(plat::db::Connection& db)
{
    CuarentaYSeisEnSegundoB(db);
    PonerNota(db, 146, ids::slotLengua, ids::evaluacion1, ids::suficiente);
}

// 2º ESO B with 46 pupils, all graded in Matemáticas in the first evaluation.
void CuarentaYSeisAlumnos(plat::db::Connection& db)
{
    CuarentaYSeisEnSegundoB(db);
    plat::db::Recordset alumnos = db.execute("SELECT CodAlumno FROM Seccion_Alumno WHERE CodSeccion=?", {ids::seccion2EsoB});
    for (; !alumnos.eof(); alumnos.moveNext()) {
        const int a = alumnos.value(0).toInt();
        PonerNota(db, a, ids::slotMatematicas, ids::evaluacion1, a % 2 ? ids::suficiente : ids::insuficiente);
    }
    // Only the pupil beyond the 45 columns has a grade in Lengua: its row
    // is there, empty.
    PonerNota(db, 146, ids::slotLengua, ids::evaluacion1, ids::suficiente);
}

// 2º ESO A with 46 pupils (the 46th, 146, by roll number), in which only
// 146 takes Opera con fracciones and both objectives of Lengua in the
// first evaluation: Marta's rows of them are his, the others' are gone.
// Their rows are there, empty, in their places under their subjects.
void AsociadasFueraDeLasColumnas(plat::db::Connection& db)
{
    for (int i = 5; i <= 46; ++i)
        NuevoAlumno(db, 100 + i, QStringLiteral("Nombre%1").arg(i), QStringLiteral("Apellido%1").arg(i),
                    QStringLiteral("Primero"), ids::seccion2EsoA, i);
    for (int slot : {ids::slotFracciones1, ids::slotComprension1, ids::slotExpresion1}) {
        for (int alumno : {ids::alumnaLucia, ids::alumnoSean, ids::alumnoPablo})
            QuitarFila(db, alumno, slot);
        db.execute("UPDATE Alumno_MateriaDetalles SET CodAlumno=146 WHERE IDAlumno_MateriaDetalles=?",
                   {ids::alumnoMateria(ids::alumnaMarta, slot)});
    }
}

// Three pupils in 2º ESO A (Marta leaves), Pablo without the objective
// "Opera con fracciones", Lengua renamed with an apostrophe.
void TresAlumnos(plat::db::Connection& db)
{
    QuitarAlumno(db, ids::alumnaMarta);
    QuitarFila(db, ids::alumnoPablo, ids::slotFracciones1);
    RenombrarMateria(db, ids::lengua, QStringLiteral("Lengua d'Oc"));
}

struct Caso {
    const char* nombre;
    Enmienda enmienda;
    std::function<void(EleccionResumen&)> elegir;
    ConstructorResumen constructor = ConstructorResumen::Principal;
    informes::ListaIds tipos{ids::eso};
    bool bachillerato = false;
    int resultado = informes::HayDatos;
    QStringList cortadas = {};
};

class ConstructoresResumenTest : public PruebaResumen {};

TEST_F(ConstructoresResumenTest, EveryStagingRowOfABuildIsTheExpectedOne)
{
    const auto nada = [](EleccionResumen&) {};
    const Caso casos[] = {
        // Grade ids the grades of the build do not hold (99) show nothing.
        {"ordinaria",
         [](auto& db) {
             RenombrarMateria(db, ids::lengua, QStringLiteral("Lengua d'Oc"));
             PonerNota(db, ids::alumnoPablo, ids::slotMatematicas, ids::evaluacion1, ids::suficiente, 99);
             PonerNota(db, ids::alumnoSean, ids::slotMatematicas, ids::evaluacion1, ids::insuficiente,
                       ids::actitudMejorable, 99);
         },
         nada},
        {"final", NotasFinales, [](EleccionResumen& e) { e.evaluacion = ids::evaluacionFinal; }},
        {"marcar_ordinaria", Marcas, [](EleccionResumen& e) { e.marcar = true; }},
        {"sin_marcar_ordinaria", Marcas, nada},
        {"extraordinaria_marcar", Extraordinaria,
         [](EleccionResumen& e) { e.evaluacion = ids::evaluacionExtraordinaria; e.marcar = true; }},
        {"extraordinaria_poda", Extraordinaria,
         [](EleccionResumen& e) { e.evaluacion = ids::evaluacionExtraordinaria; }},
        {"recuperacion",
         [](auto& db) { PonerNota(db, ids::alumnoPablo, ids::slotLengua, ids::evaluacion1, ids::insuficiente); },
         [](EleccionResumen& e) { e.recuperacion = true; e.marcar = true; }},
        {"cuatro_mas", BachilleratoConNotas,
         [](EleccionResumen& e) {
             e.tipo = ids::bachillerato;
             e.curso = ids::curso1Bachillerato;
             e.seccion = ids::seccion1BachilleratoA;
             e.tiposResto = {ids::eso, ids::bachillerato};
         },
         ConstructorResumen::Principal, {ids::bachillerato}, true},
        {"alfabetico", {}, [](EleccionResumen& e) { e.alfabetico = true; }},
        {"dieciseis_materias", DieciseisMaterias,
         [](EleccionResumen& e) { e.seccion = ids::seccion2EsoB; e.marcar = true; }},
        {"treinta_y_una_materias", TreintaYUnaMaterias, [](EleccionResumen& e) { e.seccion = ids::seccion2EsoB; },
         ConstructorResumen::Principal, {ids::eso}, false, informes::HayDatos, {"2º ESO B"}},
        // A teacher of primary education only, with the ESO format: the
        // grades of types 1 and 2 are read.
        {"solo_primaria", EsoComoPrimaria,
         [](EleccionResumen& e) {
             e.tipo = 2;
             e.soloMaterias = true;
             e.tiposInfPri = {2};
             e.tiposResto = {};
         },
         ConstructorResumen::Principal, {2}},
        {"sin_ordinarias",
         [](auto& db) {
             NotasFinales(db);
             db.execute("DELETE FROM NumEvaluacion WHERE Final=0");
             db.execute("DELETE FROM Seccion_NumEvaluacion WHERE CodNumEvaluacion IN (1, 2)");
         },
         [](EleccionResumen& e) { e.evaluacion = ids::evaluacionFinal; }},
        // Every evaluation of the section, the second neither ordinary nor final.
        {"ni_ordinaria_ni_final",
         [](auto& db) { db.execute("UPDATE NumEvaluacion SET Final=1 WHERE IDNumEvaluacion=2"); },
         [](EleccionResumen& e) { e.evaluacion.reset(); }},
        // Two ordinary subject types for ESO: the first names the header.
        {"tipos_materia_repetidos",
         [](auto& db) { fixtures::insertRow(db, "TipoMateria", {7, "Asignatura", ids::sistemaEso, 1}); }, nada},
        // ESO without an ordinary subject type: an empty name.
        {"sin_tipo_ordinario",
         [](auto& db) { db.execute("UPDATE TipoMateria SET CodEspecificarTipoMateria=4 WHERE IDTipoMateria=1"); },
         nada},
        {"matriz_tres", TresAlumnos, [](EleccionResumen& e) { e.marcar = true; }, ConstructorResumen::Matriz},
        {"matriz_cuarenta_y_seis", CuarentaYSeisAlumnos, [](EleccionResumen& e) { e.seccion = ids::seccion2EsoB; },
         ConstructorResumen::Matriz, {ids::eso}, false, informes::HayDatos, {"2º ESO B"}},
        {"matriz_cuarenta_y_seis_alfabetica", CuarentaYSeisAlumnos,
         [](EleccionResumen& e) {
             e.seccion = ids::seccion2EsoB;
             e.alfabetico = true;
         },
         ConstructorResumen::Matriz, {ids::eso}, false, informes::HayDatos, {"2º ESO B"}},
        {"matriz_solo_fuera_de_columnas", SoloFueraDeLasColumnas,
         [](EleccionResumen& e) { e.seccion = ids::seccion2EsoB; }, ConstructorResumen::Matriz, {ids::eso}, false,
         informes::HayDatos, {"2º ESO B"}},
        {"matriz_asociadas_fuera_de_columnas", AsociadasFueraDeLasColumnas, nada, ConstructorResumen::Matriz,
         {ids::eso}, false, informes::HayDatos, {"2º ESO A"}},
        {"matriz_alfabetica", {}, [](EleccionResumen& e) { e.alfabetico = true; }, ConstructorResumen::Matriz},
        // ESO without objectives' kind beside Bachillerato, which has none
        // either: each type's names, none taken from the other.
        {"matriz_dos_tipos",
         Juntas({BachilleratoConNotas,
                 [](auto& db) { db.execute("DELETE FROM TipoMateria WHERE IDTipoMateria=?", {ids::tipoObjetivosEso}); }}),
         [](EleccionResumen& e) {
             e.tipo.reset();
             e.curso.reset();
             e.seccion.reset();
         },
         ConstructorResumen::Matriz, {ids::eso, ids::bachillerato}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        conPublicacion().close();
        conPublicacion().setDataSource(publicacion(QStringLiteral("%1.mdb").arg(c.nombre), c.enmienda, c.bachillerato));
        conPublicacion().open();
        ASSERT_TRUE(informes::RepararPublicacion(conPublicacion()));
        for (const QString& tabla : informes::TablasResumen())
            conInformes().execute(QStringLiteral("DELETE FROM [%1]").arg(tabla));

        EleccionResumen eleccion = eleccionBase();
        c.elegir(eleccion);
        QStringList cortadas;
        const informes::ContextoResumen contexto{conPublicacion(), conInformes(), eleccion, &cortadas};
        qint32 bloque = 0;
        const int resultado = c.constructor == ConstructorResumen::Matriz
                                  ? informes::GenerarResumenInfPri(contexto, c.tipos)
                                  : informes::GenerarResumenEvaluacion(contexto, c.tipos, bloque);
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(cortadas, c.cortadas);
        EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
        EXPECT_TRUE(testsupport::matchesExpected(filasIntermedias(),
                                                 QStringLiteral(ESPERADO_DIR "/%1.txt").arg(c.nombre)));
        script.messages.clear();
    }
}

// A stored number that is no whole number where the summary reads one (a
// grade, whether it passes; the matrix reads grades through their Nota row)
// stops the builder with the type mismatch that
// names the value, its column, table and row; the builder's rows are taken
// back.
TEST_F(ConstructoresResumenTest, AValueThatIsNoWholeNumberStopsTheBuildNamingItsRow)
{
    const struct {
        const char* tabla;
        const char* columna;
        const char* valor;
        const char* donde;
        const char* clave;
        ConstructorResumen constructor;
    } casos[] = {
        {"Evaluacion", "CodNota", "1.5", "CodNumEvaluacion=1 AND CodNota=2", "IDEvaluacion",
         ConstructorResumen::Principal},
        {"Nota", "Aprobado", "'1x'", "IDNota=2", "IDNota", ConstructorResumen::Principal},
        {"Nota", "Aprobado", "0.5", "IDNota=3", "IDNota", ConstructorResumen::Matriz},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1.%2 = %3").arg(c.tabla, c.columna, c.valor).toStdString());
        conPublicacion().close();
        const QString archivo = publicacion(QStringLiteral("%1_%2.mdb").arg(c.tabla, c.columna), [&](auto& db) {
            db.execute(QString("UPDATE %1 SET %2=%3 WHERE %4").arg(c.tabla, c.columna, c.valor, c.donde));
        });
        conPublicacion().setDataSource(archivo);
        conPublicacion().open();
        ASSERT_TRUE(informes::RepararPublicacion(conPublicacion()));
        script.messages.clear();
        const EleccionResumen eleccion = eleccionBase();
        const informes::ContextoResumen contexto{conPublicacion(), conInformes(), eleccion, nullptr};
        qint32 bloque = 0;
        const int resultado = c.constructor == ConstructorResumen::Matriz
                                  ? informes::GenerarResumenInfPri(contexto, {ids::eso})
                                  : informes::GenerarResumenEvaluacion(contexto, {ids::eso}, bloque);
        EXPECT_EQ(resultado, informes::FalloConstructor);
        ASSERT_EQ(script.messages.size(), 1u);
        const QString texto = script.messages[0].text;
        EXPECT_TRUE(texto.startsWith("Error 13"));
        EXPECT_TRUE(texto.contains(QString("No coinciden los tipos: el valor %1 de la columna '%2' de la tabla '%3' "
                                           "(fila %4=")
                                       .arg(c.valor, c.columna, c.tabla, c.clave)))
            << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(
            QString(") de la base de datos '%1' no es un número entero.").arg(QFileInfo(archivo).absoluteFilePath())))
            << texto.toStdString();
        EXPECT_EQ(cuantasFilasIntermedias(), 0);
    }
}

} // namespace
