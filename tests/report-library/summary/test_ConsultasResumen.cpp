// The queries every summary builder shares, run on small publications:
// the chosen sections, the evaluations a build covers, the sections with
// grades.

#include "PruebaResumen.h"

#include "ConsultasResumen.h"
#include "ReparacionPublicacion.h"

#include "fixtures/Ids.h"

namespace {

namespace ids = fixtures::ids;
using informes::EleccionResumen;
using informes::ListaIds;
using namespace pruebas;

class ConsultasResumenTest : public PruebaResumen {
protected:
    // Closes the current publication before pointing the connection at a fresh copy with the
    // change applied, then repairs it the way a build would before querying.
    void conectar(const QString& archivo, const Enmienda& enmienda = {}, bool bachillerato = false)
    {
        conPublicacion().close();
        conPublicacion().setDataSource(publicacion(archivo, enmienda, bachillerato));
        conPublicacion().open();
        informes::RepararPublicacion(conPublicacion());
    }
    // Runs a query on the publication and collects the given column of every row it returns.
    ListaIds ids(const QString& sql, const QString& columna)
    {
        plat::db::Recordset rs = conPublicacion().execute(sql);
        return informes::IdsDe(rs, columna);
    }
    // Only generando is set; course, section, evaluation and recovery keep their defaults unless a
    // case sets them.
    static EleccionResumen sinEleccion()
    {
        EleccionResumen e;
        e.generando = true;
        return e;
    }
};

TEST_F(ConsultasResumenTest, TheChosenSectionsOfTheTeachingTypes)
{
    // Built with the Bachillerato option, so its sections are there for the mixed cases.
    conectar("SECCIONES.mdb", {}, true);
    const struct {
        ListaIds tipos;
        std::optional<qint32> curso, seccion;
        bool recuperacion;
        ListaIds secciones;
    } casos[] = {
        {{ids::eso}, {}, {}, false, {ids::seccion2EsoA, ids::seccion2EsoB, ids::seccion1EsoA}},
        {{ids::eso, ids::bachillerato}, {}, {}, true, {ids::seccion2EsoA, ids::seccion1BachilleratoA}},
        {{ids::bachillerato}, ids::curso2Bachillerato, {}, false, {ids::seccion2BachilleratoA}},
        {{ids::eso}, ids::curso2Eso, ids::seccion2EsoB, false, {ids::seccion2EsoB}},
        {{ids::eso}, ids::curso2Eso, ids::seccion2EsoB, true, {}},
        {{}, {}, {}, false, {}},   // no type: nothing, and no error
    };
    for (const auto& c : casos) {
        EleccionResumen e = sinEleccion();
        e.curso = c.curso;
        e.seccion = c.seccion;
        e.recuperacion = c.recuperacion;
        ListaIds halladas = ids(informes::ConsultaSecciones(e, c.tipos), "IDSeccion");
        // Both lists are sorted, so only the set of sections counts, not the order the query
        // returns them in.
        std::sort(halladas.begin(), halladas.end());
        ListaIds esperadas = c.secciones;
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(halladas, esperadas) << informes::TextoIds(c.tipos).toStdString();
    }
}

// In recovery mode a build covers the evaluations in which a pupil of its
// own teaching types failed a grade, in the same order as any other build:
// ordinary ones by their order number, then the final ones.
TEST_F(ConsultasResumenTest, RecoveryCoversTheFailedEvaluationsOfTheBuildsTypesInOrder)
{
    conectar("RECUPERACION.mdb", [](auto& db) {
        // Moving the first evaluation's order number to 3 makes the expected ordinary sequence
        // evaluation 2 before evaluation 1.
        db.execute("UPDATE NumEvaluacion SET Orden=3 WHERE IDNumEvaluacion=1");   // the first comes last
        PonerNota(db, ids::alumnoSean, ids::slotMatematicas, ids::evaluacion2, ids::insuficiente);
        PonerNotaFinal(db, ids::alumnoSean, ids::slotMatematicas, ids::evaluacionFinal, ids::insuficiente);
        BachilleratoConNotas(db);
    }, true);
    const struct {
        ListaIds tipos;
        std::optional<qint32> evaluacion;
        ListaIds evaluaciones;
    } casos[] = {
        {{ids::eso}, {}, {ids::evaluacion2, ids::evaluacion1, ids::evaluacionFinal}},
        {{ids::eso}, ids::evaluacion1, {ids::evaluacion1}},
        {{ids::bachillerato}, {}, {ids::evaluacion1}},   // Bruno failed in the first
    };
    for (const auto& c : casos) {
        EleccionResumen e = sinEleccion();
        e.recuperacion = true;
        e.evaluacion = c.evaluacion;
        plat::db::Recordset rs = conPublicacion().execute(informes::ConsultaEvaluaciones(e, c.tipos));
        // Not sorted: the order the query returns is exactly what this test checks.
        ListaIds halladas;
        for (; !rs.eof(); rs.moveNext())
            halladas << rs.value("IDNumEvaluacion").toInt();
        EXPECT_EQ(halladas, c.evaluaciones) << informes::TextoIds(c.tipos).toStdString();
    }
}

TEST_F(ConsultasResumenTest, OnlySectionsWithSubjectsPupilsAndGradesHaveData)
{
    const struct {
        const char* caso;
        Enmienda enmienda;
        ListaIds evaluaciones;
        ListaIds secciones;
    } casos[] = {
        {"graded in the first evaluation", {}, {ids::evaluacion1}, {ids::seccion2EsoA}},
        {"nothing graded", {}, {ids::evaluacion2}, {}},
        {"a final grade only", {}, {ids::evaluacion2, ids::evaluacionFinal}, {ids::seccion2EsoA}},
        {"no evaluation", {}, {}, {}},
        {"graded values, no subject of kind 1 or 4",
         [](auto& db) {
             db.execute("UPDATE MateriaDetalles SET CodTipoMateria=? WHERE CodSeccion=?",
                        {ids::tipoValoresEso, ids::seccion2EsoB});
             PonerNota(db, ids::alumnoHugo, ids::slotMatematicas, ids::evaluacion1, ids::adecuado);
         },
         {ids::evaluacion1},
         {ids::seccion2EsoA}},
        {"graded subjects of kind 1",
         [](auto& db) { PonerNota(db, ids::alumnoHugo, ids::slotMatematicas, ids::evaluacion1, ids::bien); },
         {ids::evaluacion1},
         {ids::seccion2EsoA, ids::seccion2EsoB}},
        {"graded, without evaluations of its own",
         [](auto& db) {
             PonerNota(db, ids::alumnoHugo, ids::slotMatematicas, ids::evaluacion1, ids::bien);
             db.execute("DELETE FROM Seccion_NumEvaluacion WHERE CodSeccion=?", {ids::seccion2EsoB});
         },
         {ids::evaluacion1},
         {ids::seccion2EsoA}},
        {"graded, its pupils gone from Alumno",
         [](auto& db) {
             PonerNota(db, ids::alumnoHugo, ids::slotMatematicas, ids::evaluacion1, ids::bien);
             db.execute("DELETE FROM Alumno WHERE CodSeccion=?", {ids::seccion2EsoB});
         },
         {ids::evaluacion1},
         {ids::seccion2EsoA}},
    };
    int n = 0;
    for (const auto& c : casos) {
        // Each case gets its own file, DATOS1.mdb onwards, since each applies a different change.
        conectar(QStringLiteral("DATOS%1.mdb").arg(++n), c.enmienda);
        ListaIds halladas = informes::SeccionesConDatos(conPublicacion(), sinEleccion(), {ids::eso}, c.evaluaciones);
        // Only the result is sorted, so each case's expected list must already be written in
        // ascending order.
        std::sort(halladas.begin(), halladas.end());
        EXPECT_EQ(halladas, c.secciones) << c.caso;
    }
}

} // namespace
