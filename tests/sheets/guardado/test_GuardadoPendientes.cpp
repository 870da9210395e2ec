#include "PruebaHoja.h"

#include "AlumnosSeccion.h"
#include "CargaPendientes.h"
#include "GuardadoPendientes.h"

#include "db/Database.h"

#include <QFile>
#include <functional>

using namespace brumel;

class GuardadoPendientesTest : public PruebaHoja {
protected:
    // The tutor's pending model of the evaluation, as the sheet loads it.
    Coleccion<cAlumno> cargar(int evaluacion = ids::evaluacion1)
    {
        const EleccionNotas e = eleccion(ids::usuarioTutora, ids::seccion2EsoA, evaluacion);
        Coleccion<cAlumno> alumnos;
        LeerAlumnosSeccion(conNotas(), e, true, alumnos, &PendientesOrdinarias.tablas);
        CargaPendientes(conNotas(), e, true, PendientesOrdinarias).CargarNotas(alumnos);
        return alumnos;
    }
    // Evaluado, CodNota and CodNotaActitud of a pending grade row.
    static QVariantList fila(int pendiente, int evaluacion = ids::evaluacion1)
    {
        plat::db::Recordset rs = conNotas().execute(
            "SELECT Evaluado, CodNota, CodNotaActitud FROM EvaluacionPte WHERE CodAlumnoPte_MatDet=? AND "
            "CodNumEvaluacion=?",
            {pendiente, evaluacion});
        return {rs.value(0), rs.value(1), rs.value(2)};
    }
    // Every row of the tables a pending save must leave alone.
    static QStringList intocables()
    {
        QStringList filas;
        for (const char* tabla : {"Evaluacion", "Alumno_NumEvaluacion", "EvaluacionActaPte", "AlumnoPte_MatDet"})
            for (plat::db::Recordset rs = conNotas().execute(QString("SELECT * FROM %1 ORDER BY 1").arg(tabla));
                 !rs.eof(); rs.moveNext()) {
                QStringList campos;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    campos << rs.value(i).toString();
                filas << QString(tabla) + ":" + campos.join(',');
            }
        return filas;
    }
};

// What each subject's grade row holds after the save: the five grades as
// the sheet held them; Evaluado set by a grade, kept without one.
TEST_F(GuardadoPendientesTest, WritesTheGradesAndMarksGradedRows)
{
    using Cambio = std::function<void(Coleccion<cAlumno>&)>;
    const auto materia = [](Coleccion<cAlumno>& a, int alumno, int md) -> cMateria& {
        return a.elemento(alumno).Materias().elemento(md);
    };
    const int lenguaPablo = ids::pendientePabloLengua;
    struct Caso {
        const char* nombre;
        std::function<void()> antes; // on the publication, before the load
        int evaluacion;
        Cambio cambio;
        int pendiente;
        QVariantList esperada; // Evaluado, CodNota, CodNotaActitud
    } casos[] = {
        {"a grade given", {}, ids::evaluacion2,
         [&](Coleccion<cAlumno>& a) { materia(a, ids::alumnoPablo, ids::mdLengua1Eso).Nota = ids::notable; },
         lenguaPablo, {ids::Si, ids::notable, 0}},
        {"a grade cleared keeps Evaluado", {}, ids::evaluacion1,
         [&](Coleccion<cAlumno>& a) { materia(a, ids::alumnoSean, ids::mdMatematicas1Eso).Nota = 0; },
         ids::pendienteSean, {ids::Si, 0, 0}},
        {"an attitude alone leaves Evaluado as stored", {}, ids::evaluacion2,
         [&](Coleccion<cAlumno>& a) {
             materia(a, ids::alumnoPablo, ids::mdLengua1Eso).Actitud = ids::actitudMejorable;
         },
         lenguaPablo, {ids::No, 0, ids::actitudMejorable}},
        {"an untouched grade whose row is not marked",
         [] { sql("UPDATE EvaluacionPte SET Evaluado=0 WHERE CodAlumnoPte_MatDet=5 AND CodNumEvaluacion=1"); },
         ids::evaluacion1, [](Coleccion<cAlumno>&) {}, lenguaPablo, {ids::Si, ids::suficiente, ids::actitudBuena}},
        // The taller is of another kind: its row keeps what it holds.
        {"a subject of another kind", {}, ids::evaluacion1,
         [&](Coleccion<cAlumno>& a) { materia(a, ids::alumnoPablo, ids::mdTaller1Eso).Nota = ids::noApto; },
         ids::pendientePabloTaller, {ids::Si, ids::apto, 0}},
        // Values are never written.
        {"a value", {}, ids::evaluacion1,
         [](Coleccion<cAlumno>& a) {
             cValor& v = a.elemento(ids::alumnoPablo).Valores().elemento(ids::valorPuntualidad);
             v.Nota = ids::pocoAdecuado;
             v.Actitud = ids::actitudBuena;
         },
         ids::pendientePabloPuntualidad, {ids::Si, ids::adecuado, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        if (c.antes)
            c.antes();
        Coleccion<cAlumno> alumnos = cargar(c.evaluacion);
        // The tutor's pupils, observations and absences, whatever the model holds.
        for (cAlumno& a : alumnos) {
            a.Ausencias = 9;
            a.Observacion = ids::obsHabitoEstudio;
        }
        c.cambio(alumnos);
        const QStringList antes = intocables();

        GuardarNotasPendientes(conNotas(), alumnos, c.evaluacion);
        EXPECT_EQ(fila(c.pendiente, c.evaluacion), c.esperada);
        EXPECT_EQ(intocables(), antes);
        EXPECT_FALSE(conNotas().inTransaction());
    }
}

// A statement that fails undoes the whole save: the publication's file is
// byte for byte what it was, and the error reaches the sheet.
TEST_F(GuardadoPendientesTest, AFailingStatementLeavesThePublicationAsItWas)
{
    Coleccion<cAlumno> alumnos = cargar();
    for (cAlumno& a : alumnos)
        for (cMateria& m : a.Materias())
            m.Nota = ids::sobresaliente;
    sql("CREATE TEMP TRIGGER rechazo BEFORE UPDATE ON EvaluacionPte WHEN OLD.CodAlumnoPte_MatDet=5 "
        "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END");
    const auto contenido = [this] {
        QFile f(publicacion());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray antes = contenido();

    EXPECT_THROW(GuardarNotasPendientes(conNotas(), alumnos, ids::evaluacion1), plat::db::DbError);
    EXPECT_FALSE(conNotas().inTransaction());
    EXPECT_EQ(contenido(), antes);
    EXPECT_EQ(fila(ids::pendienteSean), (QVariantList{ids::Si, ids::insuficiente, 0}));

    sql("DROP TRIGGER rechazo");
    GuardarNotasPendientes(conNotas(), alumnos, ids::evaluacion1);
    EXPECT_EQ(fila(ids::pendienteSean), (QVariantList{ids::Si, ids::sobresaliente, 0}));
}
