#include "PruebaHoja.h"

#include "AlumnosSeccion.h"
#include "CargaPendientes.h"

#include <functional>

using namespace brumel;

namespace {

// A loaded pending subject as a test names it.
struct Pendiente {
    int md;
    QString nombre;
    bool fct;
    int nota = 0;
    int actitud = 0;
    int medida = 0;
    bool evaluado = false;
    bool operator==(const Pendiente&) const = default;
};

// A loaded pupil: his pending subjects in order and his values' ids.
struct Cargado {
    int alumno;
    std::vector<Pendiente> materias;
    std::vector<int> valores;
    bool operator==(const Cargado&) const = default;
};

void PrintTo(const Pendiente& p, std::ostream* os)
{
    *os << "{md " << p.md << " " << p.nombre.toStdString() << (p.fct ? " fct" : "") << " nota " << p.nota
        << " actitud " << p.actitud << " medida " << p.medida << (p.evaluado ? " evaluado" : "") << "}";
}
void PrintTo(const Cargado& c, std::ostream* os)
{
    *os << "pupil " << c.alumno << ": ";
    for (const Pendiente& p : c.materias)
        PrintTo(p, os);
    *os << " values";
    for (int v : c.valores)
        *os << " " << v;
}

// Sean's second pending Matemáticas, taught last year in 2º ESO B.
constexpr int pendienteSeanB = 10;

} // namespace

class CargaPendientesTest : public PruebaHoja {
protected:
    // The pupil list and the model, as a pending sheet reads them.
    std::vector<Cargado> cargar(int usuario, int evaluacion, const OpcionesPendientes& opciones, int* danadas = nullptr)
    {
        const EleccionNotas e = eleccionSegundoEso(usuario, ids::seccion2EsoA, evaluacion, "Evaluación");
        const bool tutor = EsTutor(conNotas(), e.IdUsuarioOriginal, e.IDSeccion);
        Coleccion<cAlumno> alumnos;
        LeerAlumnosSeccion(conNotas(), e, tutor, alumnos, &opciones.tablas);
        CargaPendientes carga(conNotas(), e, tutor, opciones);
        carga.CargarNotas(alumnos);
        if (danadas)
            *danadas = carga.FilasDanadas();
        std::vector<Cargado> cargados;
        for (const cAlumno& a : alumnos) {
            Cargado c{a.IDAlumno, {}, {}};
            for (const cMateria& m : a.Materias()) {
                EXPECT_EQ(m.Alumno_MateriaDetalles, clavePendiente(a.IDAlumno, m.IDMateriaDetalles));
                c.materias.push_back({m.IDMateriaDetalles, m.Nombre, m.Fct, m.Nota, m.Actitud, m.REACDIV, m.Evaluado});
            }
            for (const cValor& v : a.Valores())
                c.valores.push_back(v.IDValor);
            cargados.push_back(c);
        }
        return cargados;
    }

    static int clavePendiente(int alumno, int md)
    {
        return leer("SELECT IDAlumnoPte_MatDet FROM AlumnoPte_MatDet WHERE CodAlumno=? AND CodMatDet=?", {alumno, md})
            .toInt();
    }

    // Another pending row of a pupil, graded in the first and the final evaluation.
    static void agregarPendiente(int id, int alumno, int md, int orden, int nota = 0)
    {
        sql("INSERT INTO AlumnoPte_MatDet VALUES (?, ?, ?, ?)", {id, alumno, md, orden});
        sql("INSERT INTO EvaluacionPte VALUES (?, ?, ?, 0, ?, 0, 0, 0, 0)",
            {ids::filaPendiente(id, ids::evaluacion1), id, ids::evaluacion1, nota});
        sql("INSERT INTO EvaluacionActaPte VALUES (?, ?, ?, 0, ?, 0, 0)",
            {ids::filaPendiente(id, ids::evaluacionFinal), id, ids::evaluacionFinal, nota});
    }
};

// Both pending tables, as each sheet reads them: which pupils, which
// subjects under which names, with which grades, and the values.
TEST_F(CargaPendientesTest, LoadsEachSheetsPupilsSubjectsAndValues)
{
    const int usuarioSinPersonal = 999;
    const Pendiente mates{ids::mdMatematicas1Eso, "Matemáticas (1º ESO)", false, ids::insuficiente, 0, 0, true};
    const Pendiente lengua{ids::mdLengua1Eso, "Lengua (1º ESO)", false, ids::suficiente, ids::actitudBuena, 0, true};
    // Another kind: shown, not graded, named without its course.
    const Pendiente taller{ids::mdTaller1Eso, "Taller de lectura", true};
    const Cargado sean{ids::alumnoSean, {mates}, {}};
    const Cargado pablo{ids::alumnoPablo, {lengua, taller}, {ids::valorPuntualidad}};

    // In the final evaluation every subject is named with its course, the
    // other kind with its stored final grade and measure; values are not taken.
    const Pendiente matesFinal{ids::mdMatematicas1Eso, "Matemáticas (1º ESO)", false};
    const Pendiente lenguaFinal{ids::mdLengua1Eso, "Lengua (1º ESO)", false};
    const Pendiente tallerFinal{ids::mdTaller1Eso, "Taller de lectura (1º ESO)", true, ids::apto, 0, 1, false};
    const Cargado seanFinal{ids::alumnoSean, {matesFinal}, {}};
    const Cargado pabloFinal{ids::alumnoPablo, {lenguaFinal, tallerFinal}, {}};
    const Cargado luciaVacia{ids::alumnaLucia, {}, {}};
    const Cargado martaVacia{ids::alumnaMarta, {}, {}};

    struct Caso {
        const char* nombre;
        std::function<void()> cambio;
        int usuario;
        int evaluacion;
        OpcionesPendientes opciones;
        std::vector<Cargado> esperados;
    } casos[] = {
        // The tutor of an ordinary evaluation gets the pupils with a pending row only.
        {"ordinary, tutor", {}, ids::usuarioTutora, ids::evaluacion1, PendientesOrdinarias, {sean, pablo}},
        {"ordinary, another teacher", {}, ids::usuarioProfesor, ids::evaluacion1, PendientesOrdinarias, {sean, pablo}},
        {"ordinary, no staff record", {}, usuarioSinPersonal, ids::evaluacion1, PendientesOrdinarias, {}},
        // The tutor of a final evaluation gets every pupil of the section.
        {"final, tutor", {}, ids::usuarioTutora, ids::evaluacionFinal, PendientesFinales,
         {luciaVacia, seanFinal, pabloFinal, martaVacia}},
        {"final, another teacher", {}, ids::usuarioProfesor, ids::evaluacionFinal, PendientesFinales,
         {seanFinal, pabloFinal}},
        {"final, no staff record", {}, usuarioSinPersonal, ids::evaluacionFinal, PendientesFinales, {}},
        // Pablo's rows are graded in other evaluations only.
        {"ordinary, rows in another evaluation only",
         [] { sql("DELETE FROM EvaluacionPte WHERE CodNumEvaluacion=1 AND CodAlumnoPte_MatDet IN (5, 6, 7)"); },
         ids::usuarioTutora, ids::evaluacion1, PendientesOrdinarias, {sean}},
        {"final, rows in another evaluation only, tutor",
         [] { sql("DELETE FROM EvaluacionActaPte WHERE CodAlumnoPte_MatDet IN (5, 6, 7)"); }, ids::usuarioTutora,
         ids::evaluacionFinal, PendientesFinales, {luciaVacia, seanFinal, {ids::alumnoPablo, {}, {}}, martaVacia}},
        {"final, rows in another evaluation only, another teacher",
         [] { sql("DELETE FROM EvaluacionActaPte WHERE CodAlumnoPte_MatDet IN (5, 6, 7)"); }, ids::usuarioProfesor,
         ids::evaluacionFinal, PendientesFinales, {seanFinal}},
        // A pupil with a pending value alone stays, without subjects.
        {"ordinary, a value alone",
         [] { sql("DELETE FROM EvaluacionPte WHERE CodNumEvaluacion=1 AND CodAlumnoPte_MatDet IN (5, 6)"); },
         ids::usuarioTutora, ids::evaluacion1, PendientesOrdinarias,
         {sean, {ids::alumnoPablo, {}, {ids::valorPuntualidad}}}},
        {"final, a value alone is no subject",
         [] { sql("DELETE FROM EvaluacionActaPte WHERE CodAlumnoPte_MatDet IN (5, 6)"); }, ids::usuarioProfesor,
         ids::evaluacionFinal, PendientesFinales, {seanFinal, {ids::alumnoPablo, {}, {}}}},
        // One subject pending from two courses: two subjects, each with its course.
        {"ordinary, a subject pending from two courses",
         [] { agregarPendiente(pendienteSeanB, ids::alumnoSean, ids::mdMatematicasB, 2, ids::bien); },
         ids::usuarioTutora, ids::evaluacion1, PendientesOrdinarias,
         {{ids::alumnoSean,
           {mates, {ids::mdMatematicasB, "Matemáticas (2º ESO)", false, ids::bien, 0, 0, false}},
           {}},
          pablo}},
        {"final, a subject pending from two courses",
         [] { agregarPendiente(pendienteSeanB, ids::alumnoSean, ids::mdMatematicasB, 0, ids::bien); },
         ids::usuarioProfesor, ids::evaluacionFinal, PendientesFinales,
         // Orden 0 puts it first.
         {{ids::alumnoSean, {{ids::mdMatematicasB, "Matemáticas (2º ESO)", false, ids::bien}, matesFinal}, {}},
          pabloFinal}},
        // A section without its course names its subjects without one.
        {"ordinary, a section without course",
         [] { sql("UPDATE Seccion SET CodCurso=99 WHERE IDSeccion=?", {ids::seccion1EsoA}); }, ids::usuarioTutora,
         ids::evaluacion1, PendientesOrdinarias,
         {{ids::alumnoSean, {{ids::mdMatematicas1Eso, "Matemáticas", false, ids::insuficiente, 0, 0, true}}, {}},
          {ids::alumnoPablo,
           {{ids::mdLengua1Eso, "Lengua", false, ids::suficiente, ids::actitudBuena, 0, true}, taller},
           {ids::valorPuntualidad}}}},
        // An ordinary sheet drops a subject without a central id, silently.
        {"ordinary, no central subject id",
         [] { sql("UPDATE MateriaDetalles SET CodMateria=0 WHERE IDMateriaDetalles=?", {ids::mdLengua1Eso}); },
         ids::usuarioTutora, ids::evaluacion1, PendientesOrdinarias,
         {sean, {ids::alumnoPablo, {taller}, {ids::valorPuntualidad}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaPublicacion();
        if (c.cambio)
            c.cambio();
        int danadas = -1;
        EXPECT_EQ(cargar(c.usuario, c.evaluacion, c.opciones, &danadas), c.esperados);
        EXPECT_EQ(danadas, 0);
    }
}

// A row the publication cannot complete is left out and counted, in both
// tables; everything else loads.
TEST_F(CargaPendientesTest, LeavesOutAndCountsEachDamagedRow)
{
    const int mdSinNombre = 30;
    const int mdValorSinNombre = 31;
    struct Caso {
        const char* nombre;
        std::function<void()> cambio;
        int alumno;      // whose subjects are checked
        QList<int> mds;  // his pending subjects loaded, in both tables
    } casos[] = {
        {"no MateriaDetalles row", [] { agregarPendiente(20, ids::alumnoSean, 999, 2); }, ids::alumnoSean,
         {ids::mdMatematicas1Eso}},
        {"a MateriaDetalles row without its kind",
         [] {
             sql("INSERT INTO MateriaDetalles VALUES (32, 14, ?, 0, 0, 77)", {ids::seccion1EsoA});
             agregarPendiente(20, ids::alumnoSean, 32, 2);
         },
         ids::alumnoSean, {ids::mdMatematicas1Eso}},
        {"a subject nobody names",
         [&] {
             sql("INSERT INTO MateriaDetalles VALUES (?, 14, ?, 0, 0, ?)",
                 {mdSinNombre, ids::seccion1EsoA, ids::tipoMateriaEso});
             agregarPendiente(20, ids::alumnoSean, mdSinNombre, 2);
         },
         ids::alumnoSean, {ids::mdMatematicas1Eso}},
        {"a second row of one MateriaDetalles",
         [] { agregarPendiente(20, ids::alumnoPablo, ids::mdLengua1Eso, 4, ids::bien); }, ids::alumnoPablo,
         {ids::mdLengua1Eso, ids::mdTaller1Eso}},
    };
    for (const OpcionesPendientes& opciones : {PendientesOrdinarias, PendientesFinales}) {
        const int evaluacion = opciones.valores ? ids::evaluacion1 : ids::evaluacionFinal;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + " in " + opciones.tablas.notas);
            nuevaPublicacion();
            c.cambio();
            int danadas = 0;
            const std::vector<Cargado> cargados = cargar(ids::usuarioProfesor, evaluacion, opciones, &danadas);
            EXPECT_EQ(danadas, 1);
            QList<int> mds;
            for (const Cargado& a : cargados)
                if (a.alumno == c.alumno)
                    for (const Pendiente& p : a.materias)
                        mds << p.md;
            EXPECT_EQ(mds, c.mds);
        }
    }

    // A value nobody names is damage where values are taken, and skipped
    // silently where they are not.
    for (const OpcionesPendientes& opciones : {PendientesOrdinarias, PendientesFinales}) {
        const bool ordinaria = opciones.valores;
        SCOPED_TRACE(opciones.tablas.notas);
        nuevaPublicacion();
        sql("INSERT INTO MateriaDetalles VALUES (?, 33, ?, 0, 0, ?)",
            {mdValorSinNombre, ids::seccion1EsoA, ids::tipoValoresEso});
        agregarPendiente(20, ids::alumnoSean, mdValorSinNombre, 2);
        int danadas = -1;
        const std::vector<Cargado> cargados =
            cargar(ids::usuarioProfesor, ordinaria ? ids::evaluacion1 : ids::evaluacionFinal, opciones, &danadas);
        EXPECT_EQ(danadas, ordinaria ? 1 : 0);
        ASSERT_FALSE(cargados.empty());
        EXPECT_EQ(cargados[0].alumno, ids::alumnoSean);
        EXPECT_TRUE(cargados[0].valores.empty());
    }
}
