// A publication's table definitions are data too. Each case makes the demo
// publication as a central system could write it, with a rule of its own
// in a table's definition, imports it as the teacher does, and then saves,
// carries objectives or exports as the program does; every row of the
// publication is read back before and after.
//   - No conflict clause of a table (REPLACE, IGNORE, FAIL, ROLLBACK, on a
//     table or a column constraint) deletes, replaces or skips a row: the
//     clash fails in Spanish, naming the file, and nothing is written.
//   - A generated column in a table the program writes is refused at import,
//     and so are keys not stored as integers and rows held twice under the
//     key a sheet reads them by.
//   - A number too wide for the field it is read into fails as an overflow.
//   - Planner statistics of the file's are emptied.
//   - The exceptional grade's flag may stand in column 7, 8 or 9.

#include "PruebaSeleccion.h"

#include "AlumnosSeccion.h"
#include "CargaFinal.h"
#include "CargaNotas.h"
#include "CargaPendientes.h"
#include "ExportarPublicacion.h"
#include "GuardadoFinal.h"
#include "GuardadoNotas.h"
#include "GuardadoPendientes.h"
#include "ImportacionPublicacion.h"
#include "Textos.h"
#include "cIFunciones.h"

#include "fixtures/BrumelDb.h"
#include "fixtures/SqlScript.h"
#include "fixtures/TransportFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <sqlite3.h>

using namespace brumel;
using Resultado = ImportacionPublicacion::Resultado;

namespace {

const int filaMatesSean = ids::alumnoMateria(ids::alumnoSean, ids::slotMatematicas);
const int filaEcuaciones2Lucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotEcuaciones2);

// What a case does with the imported publication.
enum class Accion {
    GuardarSinCambios,  // the tutor's ordinary sheet of the first evaluation, "&Aceptar" at once
    PonerNotaRepetida,  // the same in the second evaluation, after Lucía's Matemáticas gets her first grade
    LlevarObjetivo,     // the first evaluation after Sean fails Matemáticas and Fracciones: it is carried
    GuardarFinal,       // the tutor's final sheet
    GuardarPendientes,  // the tutor's sheet of pending subjects, first evaluation
    GuardarPendientesFinal,
    Exportar,
};

} // namespace

class TablasPublicacionTest : public PruebaSeleccion {
protected:
    void SetUp() override
    {
        PruebaSeleccion::SetUp();
        conNotas().close();
        fixtures::createBrumelDb(ruta("Brumel.mdb"));
        fixtures::addCentro(ruta("Brumel.mdb"), {1, "IES Río Ebro", ids::centro, "2026/2027"});
        plat::db::Connection& programa = denBrumel::instancia().conPublicacion();
        cIFunciones().EstablecerRutaConexion(programa, ruta("Brumel.mdb"));
        programa.open();
    }

    static plat::db::Connection& programa() { return denBrumel::instancia().conPublicacion(); }
    QString copia() const { return QFileInfo(publicacion()).absoluteFilePath(); }

    // The demo publication, changed as cambiar does, imported by the import
    // dialog's way into the centre: afterwards, an imported copy is open on
    // conNotas. Any earlier import is forgotten first.
    ImportacionPublicacion::Informe importar(const std::function<void(plat::db::Connection&)>& cambiar)
    {
        conNotas().close();
        for (const char* tabla : {"Publicacion_Usuario", "Usuario", "Aux"})
            if (programa().tableNames().contains(QLatin1String(tabla), Qt::CaseInsensitive))
                programa().execute(QString("DELETE FROM %1").arg(QLatin1String(tabla)));
        QFile::remove(publicacion());
        script.messages.clear();
        fixtures::PublicationOptions opciones;
        opciones.amend = cambiar;
        const QString archivo = fixtures::createChangedPublicationFile(ruta("Importar"), "PUB1.mdb", opciones, {});
        ImportacionPublicacion::Informe informe =
            ImportacionPublicacion(programa()).ImportarEnCentro(archivo, 1, "IES Río Ebro");
        if (informe.resultado == Resultado::Importada)
            AbrirPublicacion(conNotas(), publicacion());
        return informe;
    }

    static EleccionNotas eleccion(int evaluacion)
    {
        return eleccionSegundoEso(ids::usuarioTutora, ids::seccion2EsoA, evaluacion, "Evaluación");
    }

    static Coleccion<cAlumno> cargarOrdinaria(const EleccionNotas& e)
    {
        Coleccion<cAlumno> alumnos;
        LeerAlumnosSeccion(conNotas(), e, true, alumnos);
        CargaNotas(conNotas(), e, true).CargarNotas(alumnos);
        return alumnos;
    }
    static Coleccion<cAlumno> cargarFinal(const EleccionNotas& e)
    {
        Coleccion<cAlumno> alumnos;
        LeerAlumnosSeccion(conNotas(), e, true, alumnos);
        CargaFinal(conNotas(), e, true).CargarNotas(alumnos, ReglasPromocion(ModoPromocion::Promocion, true, false));
        return alumnos;
    }
    static Coleccion<cAlumno> cargarPendientes(const EleccionNotas& e, const OpcionesPendientes& opciones)
    {
        Coleccion<cAlumno> alumnos;
        LeerAlumnosSeccion(conNotas(), e, true, alumnos, &opciones.tablas);
        CargaPendientes(conNotas(), e, true, opciones).CargarNotas(alumnos);
        return alumnos;
    }

    // Loads and saves the sheet of the action as its window does; errors reach the caller.
    void guardar(Accion accion)
    {
        switch (accion) {
        case Accion::GuardarSinCambios: {
            const EleccionNotas e = eleccion(ids::evaluacion1);
            GuardadoNotas(conNotas(), e).Guardar(cargarOrdinaria(e));
            break;
        }
        case Accion::PonerNotaRepetida: {
            const EleccionNotas e = eleccion(ids::evaluacion2);
            Coleccion<cAlumno> alumnos = cargarOrdinaria(e);
            const int filaMatesLucia = ids::alumnoMateria(ids::alumnaLucia, ids::slotMatematicas);
            alumnos.elemento(ids::alumnaLucia).Materias().elemento(ids::matematicas).Nota =
                leer("SELECT CodNota FROM Evaluacion WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
                     {filaMatesLucia})
                    .toInt();
            GuardadoNotas(conNotas(), e).Guardar(alumnos);
            break;
        }
        case Accion::LlevarObjetivo: {
            const EleccionNotas e = eleccion(ids::evaluacion1);
            Coleccion<cAlumno> alumnos = cargarOrdinaria(e);
            cMateria& matematicas = alumnos.elemento(ids::alumnoSean).Materias().elemento(ids::matematicas);
            matematicas.Nota = ids::insuficiente;
            matematicas.Objetivos().elemento(ids::objetivoFracciones).Nota = ids::noConseguido;
            GuardadoNotas(conNotas(), e).Guardar(alumnos);
            break;
        }
        case Accion::GuardarFinal: {
            const EleccionNotas e = eleccion(ids::evaluacionFinal);
            GuardarNotasFinales(conNotas(), cargarFinal(e), e.IDEvaluacion, true);
            break;
        }
        case Accion::GuardarPendientes: {
            const EleccionNotas e = eleccion(ids::evaluacion1);
            GuardarNotasPendientes(conNotas(), cargarPendientes(e, PendientesOrdinarias), e.IDEvaluacion);
            break;
        }
        case Accion::GuardarPendientesFinal: {
            const EleccionNotas e = eleccion(ids::evaluacionFinal);
            GuardarNotasFinales(conNotas(), cargarPendientes(e, PendientesFinales), e.IDEvaluacion, false,
                                ActaPendientes);
            break;
        }
        case Accion::Exportar:
            break;
        }
    }

    // The export of the imported copy, kept afterwards, into the folder
    // "destino"; the local copy is not open meanwhile.
    void exportar()
    {
        conNotas().close();
        QDir(carpeta.path()).mkpath("destino");
        const int id = programa().execute("SELECT IDPublicacion_Usuario FROM Publicacion_Usuario").value(0).toInt();
        script.answerMessage(plat::sys::ResNo);
        script.answerFile(ruta("destino/PUB1.mdb"));
        ExportarPublicacion(programa(), {[] {}, [] {}, [](bool) {}}).Ejecutar(id, copia());
        conNotas().open();
    }

    // "La base de datos '<copy>' no admite el cambio: ya hay una fila con el
    // mismo valor en '<columns>'."
    QString repetida(const QString& columnas) const
    {
        return QString("La base de datos '%1' no admite el cambio: ya hay una fila con el mismo valor en '%2'.")
            .arg(copia(), columnas);
    }
};

namespace {

// A rule of a table: a UNIQUE constraint over the columns, of the table or,
// for its first column alone, of that column; and its conflict clause.
enum class Forma { Tabla, Columna };
const char* const Clausulas[] = {"REPLACE", "IGNORE", "FAIL", "ROLLBACK"};

// A table the program writes, made so that the action's statements clash
// with a row already there: the rows are first made to keep the rule (the
// rule's columns empty, which UNIQUE lets repeat), and the action then
// writes the same value into two rows, or one already there.
struct Escenario {
    const char* nombre;
    const char* tabla;
    QStringList columnas;
    QStringList preparar;
    Accion accion;
    bool soloTabla = false; // the rule of one column would clash without the action's edit
};

const std::vector<Escenario>& Escenarios()
{
    static const std::vector<Escenario> escenarios = {
        {"a grade row rewritten unchanged", "Evaluacion", {"CodNotaObservacion", "CodNumEvaluacion"},
         {"UPDATE Evaluacion SET CodNotaObservacion=NULL"}, Accion::GuardarSinCambios},
        {"a grade entered", "Evaluacion", {"CodAlumno_MateriaDetalles", "CodNota"},
         {"UPDATE Evaluacion SET CodNota=NULL WHERE CodNota=0"}, Accion::PonerNotaRepetida, true},
        {"a pupil's row rewritten unchanged", "Alumno_NumEvaluacion", {"CodNotaObservacion", "CodNumEvaluacion"},
         {"UPDATE Alumno_NumEvaluacion SET CodNotaObservacion=NULL"}, Accion::GuardarSinCambios},
        {"a promotion decision", "Alumno_NumEvaluacion", {"Promocion", "CodNumEvaluacion"},
         {"UPDATE Alumno_NumEvaluacion SET Promocion=NULL"}, Accion::GuardarFinal},
        {"a final grade row", "EvaluacionActa", {"RE_AC_DIV", "CodNumEvaluacion"},
         {"UPDATE EvaluacionActa SET RE_AC_DIV=NULL"}, Accion::GuardarFinal},
        {"a pending grade row", "EvaluacionPte", {"CodNotaObservacion", "CodNumEvaluacion"},
         {"UPDATE EvaluacionPte SET CodNotaObservacion=NULL"}, Accion::GuardarPendientes},
        {"a pending final grade row", "EvaluacionActaPte", {"RE_AC_DIV", "CodNumEvaluacion"},
         {"UPDATE EvaluacionActaPte SET RE_AC_DIV=NULL"}, Accion::GuardarPendientesFinal},
        // The carrying inserts -1 where Lucía's rows of the second evaluation
        // alone hold it.
        {"a carried objective's row", "Alumno_MateriaDetalles", {"Marca1", "CodNumEvaluacion"},
         {QString("UPDATE Alumno_MateriaDetalles SET Marca1=NULL WHERE IDAlumno_MateriaDetalles<>%1")
              .arg(filaEcuaciones2Lucia)},
         Accion::LlevarObjetivo},
        {"a carried objective's grade row", "Evaluacion", {"Marca", "CodNumEvaluacion"},
         {QString("UPDATE Evaluacion SET Marca=NULL WHERE NOT (CodAlumno_MateriaDetalles=%1 AND CodNumEvaluacion=%2)")
              .arg(filaEcuaciones2Lucia)
              .arg(ids::evaluacion2)},
         Accion::LlevarObjetivo},
        {"a carried pupil's row", "Alumno_NumEvaluacion", {"Marca", "CodNumEvaluacion"},
         {QString("DELETE FROM Alumno_NumEvaluacion WHERE CodAlumno=%1 AND CodNumEvaluacion=%2")
              .arg(ids::alumnoSean)
              .arg(ids::evaluacion2),
          QString("UPDATE Alumno_NumEvaluacion SET Marca=NULL WHERE NOT (CodAlumno=%1 AND CodNumEvaluacion=%2)")
              .arg(ids::alumnaLucia)
              .arg(ids::evaluacion2)},
         Accion::LlevarObjetivo},
        // A second row, of no user of the publication, with the mark empty.
        {"the export's mark", "Centro_Usuario", {"Exportar"},
         {QString("INSERT INTO Centro_Usuario VALUES (%1, 999, NULL)").arg(ids::centro)}, Accion::Exportar},
    };
    return escenarios;
}

// The definition of a table with the rule added.
QString ConRegla(QString sql, const Escenario& e, Forma forma, const char* clausula)
{
    if (forma == Forma::Tabla) {
        sql.insert(sql.lastIndexOf(')'), QString(", UNIQUE (%1) ON CONFLICT %2").arg(e.columnas.join(", "), clausula));
    } else {
        const QRegularExpression columna("\\b" + e.columnas[0] + " INTEGER\\b");
        sql.replace(columna, e.columnas[0] + " INTEGER UNIQUE ON CONFLICT " + clausula);
    }
    return sql;
}

// The columns SQLite names when the rule fails.
QString Nombradas(const Escenario& e, Forma forma)
{
    QStringList nombres;
    for (const QString& c : forma == Forma::Tabla ? e.columnas : e.columnas.mid(0, 1))
        nombres << QString(e.tabla) + "." + c;
    return nombres.join(", ");
}

} // namespace

// Every conflict clause, on a table and on a column constraint of each table
// the program writes, through the save of each kind of sheet (with and
// without an edit), the carrying of objectives and the export: the import
// takes the publication, the action fails with the Spanish message that
// names the file and the rule's columns, and no row is deleted, replaced,
// skipped or written; the carrying leaves that objective out with 7900
// followed by the same message, and the rest of the save is stored.
TEST_F(TablasPublicacionTest, NoConflictClauseOfATableDeletesOrSkipsARow)
{
    for (const Escenario& e : Escenarios())
        for (Forma forma : {Forma::Tabla, Forma::Columna}) {
            if (forma == Forma::Columna && e.soloTabla)
                continue;
            for (const char* clausula : Clausulas) {
                SCOPED_TRACE(QString("%1, %2 %3").arg(e.nombre, forma == Forma::Tabla ? "table" : "column", clausula)
                                 .toStdString());
                const ImportacionPublicacion::Informe informe = importar([&](plat::db::Connection& db) {
                    for (const QString& s : e.preparar)
                        db.execute(s);
                    fixtures::redefineTable(db, e.tabla, [&](QString sql) { return ConRegla(sql, e, forma, clausula); });
                });
                ASSERT_EQ(informe.resultado, Resultado::Importada) << script.texts().join('|').toStdString();
                ASSERT_TRUE(leer("SELECT sql FROM sqlite_schema WHERE name=?", {e.tabla})
                                .toString()
                                .contains(QString("ON CONFLICT ") + clausula));
                const QStringList antes = volcado();
                const QString esperado = repetida(Nombradas(e, forma));
                script.messages.clear();
                if (e.accion == Accion::LlevarObjetivo) {
                    // The objective is left out whole, 7900 says why, and
                    // the rest of the save is stored.
                    EXPECT_NO_THROW(guardar(e.accion));
                    // One message for each objective the pupil carries.
                    EXPECT_FALSE(script.texts().isEmpty());
                    for (const QString& texto : script.texts())
                        EXPECT_EQ(texto, Texto(7900) + "\n\n" + esperado);
                    EXPECT_EQ(leer("SELECT COUNT(*) FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND "
                                   "CodMateriaDetalles=? AND CodNumEvaluacion=?",
                                   {ids::alumnoSean, ids::mdFraccionesA, ids::evaluacion2})
                                  .toInt(),
                              0);
                    continue;
                }
                if (e.accion == Accion::Exportar) {
                    exportar();
                    EXPECT_EQ(script.texts().last(), "Error 2067: " + esperado);
                    EXPECT_FALSE(QFile::exists(ruta("destino/PUB1.mdb")));
                    EXPECT_EQ(programa().execute("SELECT Exportada FROM Publicacion_Usuario").value(0).toInt(), 0);
                } else {
                    try {
                        guardar(e.accion);
                        ADD_FAILURE() << "the save went through";
                    } catch (const plat::db::DbError& error) {
                        EXPECT_EQ(error.number(), 2067);
                        EXPECT_EQ(error.description(), esperado);
                    }
                    EXPECT_FALSE(conNotas().inTransaction());
                }
                EXPECT_EQ(volcado(), antes);
            }
        }
}

// A generated column, stored or virtual, in any table the program writes is
// refused at import with its own message, even where a plain column beside
// it keeps the count of the columns a row is inserted with; nothing is
// registered or left.
TEST_F(TablasPublicacionTest, AGeneratedColumnWhereTheProgramWritesIsRefusedAtImport)
{
    const struct {
        const char* tabla;
        const char* columna;
    } casos[] = {
        {"Evaluacion", "CodNota"},         {"Alumno_NumEvaluacion", "CodNotaObservacion"},
        {"Alumno_MateriaDetalles", "Orden"}, {"EvaluacionActa", "RE_AC_DIV"},
        {"EvaluacionPte", "CodNota"},      {"EvaluacionActaPte", "RE_AC_DIV"},
        {"Centro_Usuario", "Exportar"},
    };
    for (const auto& c : casos)
        for (const char* clase : {"VIRTUAL", "STORED"}) {
            SCOPED_TRACE(QString("%1.%2 %3").arg(c.tabla, c.columna, clase).toStdString());
            const ImportacionPublicacion::Informe informe = importar([&](plat::db::Connection& db) {
                fixtures::redefineTable(db, c.tabla, [&](QString sql) {
                    return sql.replace(QRegularExpression(QString("\\b%1 INTEGER\\b").arg(c.columna)),
                                       QString("%1 INTEGER GENERATED ALWAYS AS (0) %2, Relleno INTEGER")
                                           .arg(c.columna, clase));
                });
            });
            EXPECT_EQ(informe.resultado, Resultado::Fallida);
            EXPECT_EQ(script.texts(), QStringList{Texto(4960).arg("PUB1.mdb", c.tabla, c.columna)});
            EXPECT_EQ(programa().execute("SELECT COUNT(*) FROM Publicacion_Usuario").value(0).toInt(), 0);
            EXPECT_FALSE(QFile::exists(publicacion()));
        }
}

// A number that does not fit the field the program reads it into fails as
// an overflow that names the file, the table and the column, before the
// sheet shows anything or the save writes anything: never the value its
// lower bits make (Sean's row 2^32 + 101 is not Lucía's row 101, a grade
// 2^32 + 2 is not grade 2). An objective whose carrying needs an id past
// 2^31 - 1 is left out with 7900 followed by the overflow, and the rest of
// the save is stored.
TEST_F(TablasPublicacionTest, ANumberTooWideForItsFieldFailsAsAnOverflow)
{
    const QString sinCabida = "no está entre %1 y %2, los números que el programa admite ahí.";
    const QString de32 = sinCabida.arg(-2147483647 - 1).arg(2147483647);
    const struct {
        const char* nombre;
        QStringList cambios;
        Accion accion;
        QString mensaje;   // %1 the copy
    } casos[] = {
        {"a pupil-subject row's id",
         {"UPDATE Evaluacion SET CodAlumno_MateriaDetalles=4294967397 WHERE CodAlumno_MateriaDetalles=201",
          "UPDATE EvaluacionActa SET CodAlumno_MateriaDetalles=4294967397 WHERE CodAlumno_MateriaDetalles=201",
          "UPDATE Alumno_MateriaDetalles SET IDAlumno_MateriaDetalles=4294967397 WHERE IDAlumno_MateriaDetalles=201"},
         Accion::GuardarSinCambios,
         "Desbordamiento: el valor 4294967397 de la columna 'IDAlumno_MateriaDetalles' de la tabla "
         "'Alumno_MateriaDetalles' (fila IDAlumno_MateriaDetalles=4294967397) de la base de datos '%1' " + de32},
        {"a grade code",
         {"UPDATE Evaluacion SET CodNota=4294967298 WHERE CodAlumno_MateriaDetalles=201 AND CodNumEvaluacion=1"},
         Accion::GuardarSinCambios,
         "Desbordamiento: el valor 4294967298 de la columna 'CodNota' de la tabla 'Evaluacion' (fila "
         "IDEvaluacion=2011) de la base de datos '%1' " + de32},
        {"absences of 16 bits", {"UPDATE Alumno_NumEvaluacion SET Ausencias=32768 WHERE CodAlumno=2"},
         Accion::GuardarSinCambios,
"Desbordamiento: el valor 32768 de la columna 'Ausencias' de la tabla 'Alumno_NumEvaluacion' (fila "
         "IDAlumno_NumEvaluacion=21) de la base de datos '%1' " + sinCabida.arg(-32768).arg(32767)},
        {"an objective's order of 16 bits",
         {"UPDATE Alumno_MateriaDetalles SET Orden=65538 WHERE IDAlumno_MateriaDetalles=213"},
         Accion::GuardarSinCambios,
"Desbordamiento: el valor 65538 de la columna 'Orden' de la tabla 'Alumno_MateriaDetalles' (fila "
         "IDAlumno_MateriaDetalles=213) de la base de datos '%1' " + sinCabida.arg(-32768).arg(32767)},
        {"a support measure of a byte", {"UPDATE EvaluacionActa SET RE_AC_DIV=257 WHERE CodAlumno_MateriaDetalles=101"},
         Accion::GuardarFinal,
"Desbordamiento: el valor 257 de la columna 'RE_AC_DIV' de la tabla 'EvaluacionActa' (fila "
         "IDEvaluacionActa=1016) de la base de datos '%1' " + sinCabida.arg(0).arg(255)},
        {"a pending grade code", {"UPDATE EvaluacionPte SET CodNota=4294967298 WHERE CodAlumnoPte_MatDet=1"},
         Accion::GuardarPendientes,
         "Desbordamiento: el valor 4294967298 de la columna 'CodNota' de la tabla 'EvaluacionPte' (fila "
         "IDEvaluacionPte=11) de la base de datos '%1' " + de32},
        {"the next grade row id", {"UPDATE Evaluacion SET IDEvaluacion=2147483647 WHERE IDEvaluacion=5011"},
         Accion::LlevarObjetivo,
         "Desbordamiento: el número siguiente al mayor de la columna 'IDEvaluacion' de la tabla 'Evaluacion' de la "
         "base de datos '%1', 2147483648, " + de32},
        {"the highest pupil-subject row id",
         {"UPDATE Alumno_MateriaDetalles SET IDAlumno_MateriaDetalles=4294967897 WHERE IDAlumno_MateriaDetalles=501"},
         Accion::LlevarObjetivo,
         "Desbordamiento: el valor 4294967897 de la columna 'IDAlumno_MateriaDetalles' de la tabla "
         "'Alumno_MateriaDetalles' de la base de datos '%1' " + de32},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(importar([&](plat::db::Connection& db) {
                      for (const QString& s : c.cambios)
                          db.execute(s);
                  }).resultado,
                  Resultado::Importada);
        const QStringList antes = volcado();
        if (c.accion == Accion::LlevarObjetivo) {
            // The objective that would take the id is left out, naming the
            // overflow after 7900; the rest of the save is stored.
            script.messages.clear();
            EXPECT_NO_THROW(guardar(c.accion));
            EXPECT_EQ(script.texts(), QStringList{Texto(7900) + "\n\n" + c.mensaje.arg(copia())});
            EXPECT_EQ(leer("SELECT COUNT(*) FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetalles=? "
                           "AND CodNumEvaluacion=?",
                           {ids::alumnoSean, ids::mdFraccionesA, ids::evaluacion2})
                          .toInt(),
                      0);
            EXPECT_EQ(leer("SELECT CodNota FROM Evaluacion WHERE CodAlumno_MateriaDetalles=? AND CodNumEvaluacion=1",
                           {filaMatesSean})
                          .toInt(),
                      ids::insuficiente);
            continue;
        }
        try {
            guardar(c.accion);
            ADD_FAILURE() << "no overflow";
        } catch (const plat::db::DbError& error) {
            EXPECT_EQ(error.number(), 6);
            EXPECT_EQ(error.description(), c.mensaje.arg(copia()));
        }
        EXPECT_EQ(volcado(), antes);
    }

    // The import reads the teacher's central code as a whole number too.
    const ImportacionPublicacion::Informe informe = importar([](plat::db::Connection& db) {
        for (const char* sql : {"UPDATE Usuario SET IdUsuario=4294967597", "UPDATE Centro_Usuario SET CodUsuario=4294967597",
                                "UPDATE Personal SET CodUsuario=4294967597 WHERE CodUsuario=301"})
            db.execute(sql);
    });
    EXPECT_EQ(informe.resultado, Resultado::Fallida);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, "Error 6: Desbordamiento: el valor 4294967597 de la columna 'IdUsuario' de la "
                                       "tabla 'Usuario' (fila IdUsuario=4294967597) de la base de datos '" + copia()
                                           + "' " + de32);
    EXPECT_EQ(programa().execute("SELECT COUNT(*) FROM Publicacion_Usuario").value(0).toInt(), 0);
    EXPECT_FALSE(QFile::exists(publicacion()));
}

// Statistics that claim the program's lookup indexes select nothing would
// have every save statement scan its whole table: the import empties them,
// and the save finds its rows through the index.
TEST_F(TablasPublicacionTest, PlannerStatisticsOfTheFileAreEmptied)
{
    ASSERT_EQ(importar([](plat::db::Connection& db) {
                  db.execute("ANALYZE");
                  db.execute("DELETE FROM sqlite_stat1");
                  db.execute("INSERT INTO sqlite_stat1 VALUES ('Evaluacion', 'IX_Brumel_Evaluacion', "
                             "'400000 400000 400000')");
                  db.execute("INSERT INTO sqlite_stat1 VALUES ('Evaluacion', NULL, '10')");
              }).resultado,
              Resultado::Importada);
    EXPECT_EQ(leer("SELECT COUNT(*) FROM sqlite_stat1").toInt(), 0);
    plat::db::Recordset plan = conNotas().execute(
        "EXPLAIN QUERY PLAN UPDATE OR ABORT Evaluacion SET CodNota=? WHERE CodNumEvaluacion=? AND "
        "CodAlumno_MateriaDetalles=?",
        {0, 1, filaMatesSean});
    EXPECT_TRUE(plan.value(QStringLiteral("detail")).toString().contains("USING INDEX IX_Brumel_Evaluacion"))
        << plan.value(QStringLiteral("detail")).toString().toStdString();
}

// The exceptional grade's flag of Alumno_MateriaDetalles may stand in any of
// the last three columns: the import takes the table, the sheet still reads
// Marta's exceptional grade by the flag's name, and an objective carried
// into the next evaluation gets -1, -1 and 0 in columns 7, 8 and 9.
TEST_F(TablasPublicacionTest, TheExceptionalGradesFlagMayStandInColumnSevenEightOrNine)
{
    const QString ultimas = "Marca1 INTEGER,\n  Marca2 INTEGER,\n  NotaExcepcional INTEGER";
    for (const QString& orden : {QString("NotaExcepcional INTEGER,\n  Marca1 INTEGER,\n  Marca2 INTEGER"),
                                 QString("Marca1 INTEGER,\n  NotaExcepcional INTEGER,\n  Marca2 INTEGER"), ultimas}) {
        SCOPED_TRACE(orden.toStdString());
        const ImportacionPublicacion::Informe informe = importar([&](plat::db::Connection& db) {
            fixtures::redefineTable(db, "Alumno_MateriaDetalles", [&](QString sql) {
                if (!sql.contains(ultimas))
                    throw std::runtime_error("the schema's last columns have moved");
                return sql.replace(ultimas, orden);
            });
        });
        ASSERT_EQ(informe.resultado, Resultado::Importada) << script.texts().join('|').toStdString();
        const Coleccion<cAlumno> alumnos = cargarOrdinaria(eleccion(ids::evaluacion1));
        EXPECT_EQ(alumnos.elemento(ids::alumnaMarta).Materias().elemento(ids::matematicas).NotaExcepcional,
                  ids::matriculaHonor);

        guardar(Accion::LlevarObjetivo);
        plat::db::Recordset llevada = conNotas().execute(
            "SELECT * FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetalles=? AND CodNumEvaluacion=?",
            {ids::alumnoSean, ids::mdFraccionesA, ids::evaluacion2});
        ASSERT_EQ(llevada.recordCount(), 1);
        EXPECT_EQ((QVariantList{llevada.value(6), llevada.value(7), llevada.value(8)}),
                  (QVariantList{qint64(-1), qint64(-1), qint64(0)}));
        EXPECT_EQ(llevada.value("NotaExcepcional").toInt(), orden == ultimas ? 0 : -1);
    }
}

// The saves and the carrying of objectives find their rows by comparing a
// key or reference column with the number the sheet read, where the loads
// compared it with another table's column. Whatever a column's declared
// type (none, TEXT, BLOB, or ANY in a STRICT table, which keeps a text as
// it is), a key or reference stored as anything but an integer (and an id
// stored as nothing) is refused at import, naming the table and column;
// nothing is registered or left behind. Integers in any declared type, and
// an empty reference, import, and a grade entered is stored.
TEST_F(TablasPublicacionTest, AKeyNotStoredAsAnIntegerIsRefusedAtImport)
{
    const struct {
        const char* tabla;
        const char* columna;
        const char* tipo;     // the column's declared type
        const char* valor;    // what the column holds, made from its number c
        bool rechazada;
        bool estricta = false; // the table is STRICT
    } casos[] = {
        {"Evaluacion", "CodAlumno_MateriaDetalles", "ANY", "CAST(c AS TEXT)", true, true},
        {"Seccion_NumEvaluacion", "CodSeccion", "", "CAST(c AS TEXT)", true},
        {"Evaluacion", "CodAlumno_MateriaDetalles", "", "CAST(c AS TEXT)", true},
        {"Evaluacion", "CodAlumno_MateriaDetalles", "TEXT", "c", true},
        {"Evaluacion", "CodNumEvaluacion", "VARCHAR(10)", "c || '.0'", true},
        {"Evaluacion", "CodNumEvaluacion", "", "c * 1.0", true},
        {"Alumno_NumEvaluacion", "CodAlumno", "", "CAST(c AS TEXT)", true},
        {"Alumno_MateriaDetalles", "CodMateriaDetalles", "", "CAST(c AS TEXT)", true},
        {"Alumno_MateriaDetalles", "IDAlumno_MateriaDetalles", "INT PRIMARY KEY",
         "CASE WHEN c=201 THEN c + 0.5 ELSE c END", true},
        {"Alumno_MateriaDetalles", "IDAlumno_MateriaDetalles", "INT PRIMARY KEY",
         "CASE WHEN c=201 THEN NULL ELSE c END", true},
        {"EvaluacionActa", "CodAlumno_MateriaDetalles", "BLOB", "CAST(c AS BLOB)", true},
        {"EvaluacionPte", "CodAlumnoPte_MatDet", "TEXT", "' ' || c", true},
        {"EvaluacionActaPte", "CodNumEvaluacion", "", "CAST(c AS TEXT)", true},
        {"Nota", "CodCurso", "", "CAST(c AS TEXT)", true},
        {"MateriaDetalles", "CodSeccion", "ANY", "CAST(c AS TEXT)", true, true},
        // Stored as integers, or an empty reference.
        {"Evaluacion", "CodAlumno_MateriaDetalles", "ANY", "c", false, true},
        {"Evaluacion", "CodAlumno_MateriaDetalles", "", "c", false},
        {"Evaluacion", "CodAlumno_MateriaDetalles", "LONG", "CAST(c AS TEXT)", false},
        {"Seccion_NumEvaluacion", "CodSeccion", "", "c", false},
        {"MateriaDetalles", "CodPersonalAsociado", "INTEGER", "NULL", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1.%2 '%3' %4").arg(c.tabla, c.columna, c.tipo, c.valor).toStdString());
        const ImportacionPublicacion::Informe informe = importar([&](plat::db::Connection& db) {
            fixtures::redefineTable(db, c.tabla, [&](QString sql) {
                const QString antes = QString("\\b%1 INTEGER( PRIMARY KEY)?\\b").arg(c.columna);
                if (!sql.contains(QRegularExpression(antes)))
                    throw std::runtime_error("the schema's column has changed");
                sql.replace(QRegularExpression(antes), QString("%1 %2").arg(c.columna, c.tipo));
                if (c.estricta)
                    sql.append(" STRICT");
                return sql;
            });
            db.execute(QString("UPDATE %1 SET %2=(SELECT %3 FROM (SELECT %2 AS c))").arg(c.tabla, c.columna, c.valor));
        });
        if (c.rechazada) {
            EXPECT_EQ(informe.resultado, Resultado::Fallida);
            EXPECT_EQ(script.texts(), QStringList{Texto(4961).arg("PUB1.mdb", c.tabla, c.columna)});
            EXPECT_EQ(programa().execute("SELECT COUNT(*) FROM Publicacion_Usuario").value(0).toInt(), 0);
            EXPECT_TRUE(QDir(QFileInfo(publicacion()).absolutePath()).isEmpty());
            continue;
        }
        ASSERT_EQ(informe.resultado, Resultado::Importada) << script.texts().join('|').toStdString();
        const EleccionNotas e = eleccion(ids::evaluacion1);
        Coleccion<cAlumno> alumnos = cargarOrdinaria(e);
        cMateria& matematicas = alumnos.elemento(ids::alumnoSean).Materias().elemento(ids::matematicas);
        const int nueva = matematicas.Nota == ids::insuficiente ? ids::insuficiente + 1 : ids::insuficiente;
        matematicas.Nota = nueva;
        GuardadoNotas(conNotas(), e).Guardar(alumnos);
        EXPECT_EQ(leer("SELECT CodNota FROM Evaluacion WHERE CodAlumno_MateriaDetalles+0=? AND CodNumEvaluacion+0=?",
                       {filaMatesSean, ids::evaluacion1})
                      .toInt(),
                  nueva);
    }
}

// Rows that a sheet reads one of by their key, and saves by that key, held
// twice: the sheet would show the first and its save write the first's
// values over the second's (a grade, absences, an observation nobody saw).
// A publication with such rows in any table of the kind is refused at
// import, naming the table, the key's columns and their values; nothing is
// registered or left behind.
TEST_F(TablasPublicacionTest, RowsHeldTwiceUnderTheKeyASheetReadsThemByAreRefusedAtImport)
{
    const struct {
        const char* tabla;
        QStringList clave;
        const char* id;   // the rows' id, given anew to the second row; null when it is the key
    } casos[] = {
        {"Evaluacion", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion"}, "IDEvaluacion"},
        {"EvaluacionActa", {"CodAlumno_MateriaDetalles", "CodNumEvaluacion"}, "IDEvaluacionActa"},
        {"Alumno_NumEvaluacion", {"CodAlumno", "CodNumEvaluacion"}, "IDAlumno_NumEvaluacion"},
        {"EvaluacionPte", {"CodAlumnoPte_MatDet", "CodNumEvaluacion"}, "IDEvaluacionPte"},
        {"EvaluacionActaPte", {"CodAlumnoPte_MatDet", "CodNumEvaluacion"}, "IDEvaluacionActaPte"},
        {"Alumno_MateriaDetalles", {"IDAlumno_MateriaDetalles"}, nullptr},
        {"AlumnoPte_MatDet", {"IDAlumnoPte_MatDet"}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        QStringList valores;
        const ImportacionPublicacion::Informe informe = importar([&](plat::db::Connection& db) {
            if (!c.id) // the id, no longer the rowid, may repeat
                fixtures::redefineTable(db, c.tabla, [&](QString sql) {
                    return sql.replace(c.clave[0] + " INTEGER PRIMARY KEY", c.clave[0] + " INTEGER");
                });
            // The last row again, as a second row under its key.
            const QString ultima = QString("SELECT * FROM %1 ORDER BY rowid DESC LIMIT 1").arg(c.tabla);
            plat::db::Recordset rs = db.execute(ultima);
            for (const QString& columna : c.clave)
                valores << rs.value(columna).toString();
            db.execute(QString("CREATE TEMP TABLE Copia AS ") + ultima);
            if (c.id)
                db.execute(QString("UPDATE Copia SET %2=(SELECT MAX(%2) + 1 FROM %1)").arg(c.tabla, c.id));
            db.execute(QString("INSERT INTO %1 SELECT * FROM Copia").arg(c.tabla));
            db.execute("DROP TABLE Copia");
        });
        EXPECT_EQ(informe.resultado, Resultado::Fallida);
        EXPECT_EQ(script.texts(),
                  QStringList{Texto(4962).arg("PUB1.mdb", c.tabla, c.clave.join(", "), valores.join(", "))});
        EXPECT_EQ(programa().execute("SELECT COUNT(*) FROM Publicacion_Usuario").value(0).toInt(), 0);
        EXPECT_TRUE(QDir(QFileInfo(publicacion()).absolutePath()).isEmpty());
    }
}

namespace {

// PRAGMA integrity_check of the file at ruta, run by SQLite alone, as any
// other program that opens the file runs it.
QString Integridad(const QString& ruta)
{
    sqlite3* db = nullptr;
    QString resultado = "cannot open";
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        QStringList lineas;
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* salida, int, char** valores, char**) {
                static_cast<QStringList*>(salida)->append(QString::fromUtf8(valores[0]));
                return 0;
            },
            &lineas, nullptr);
        resultado = lineas.join('\n');
    }
    sqlite3_close(db);
    return resultado;
}

} // namespace

// The central system's indexes over texts of a NOCASE column are in the
// order of SQLite's own NOCASE. The program keeps that collation on the
// file, so a save that writes such a table (Evaluacion.Marca, an index on
// CodNota and Marca) and the export's mark on Centro_Usuario (an index on
// Exportar and Nota) work over accented texts, and the file stays sound for
// any other program: the copy and the exported file pass integrity_check.
TEST_F(TablasPublicacionTest, ANoCaseIndexOverAccentedTextKeepsTheSaveAndTheExportWorking)
{
    ASSERT_EQ(importar([](plat::db::Connection& db) {
                  fixtures::redefineTable(db, "Evaluacion", [](QString sql) {
                      return sql.replace(QRegularExpression("\\bMarca INTEGER\\b"), "Marca TEXT COLLATE NOCASE");
                  });
                  db.execute("UPDATE Evaluacion SET Marca=CASE IDEvaluacion % 6 WHEN 0 THEN 'É' WHEN 1 THEN 'é' "
                             "WHEN 2 THEN 'ä' WHEN 3 THEN 'Ä' WHEN 4 THEN 'Ñ' ELSE 'ñ' END");
                  db.execute("CREATE INDEX IxNotaMarca ON Evaluacion (CodNota, Marca)");
                  fixtures::redefineTable(db, "Centro_Usuario", [](QString sql) {
                      return sql.replace("Exportar INTEGER,", "Exportar INTEGER,\n  Nota TEXT COLLATE NOCASE,");
                  });
                  db.execute("UPDATE Centro_Usuario SET Nota='Ñandú'");
                  db.execute("INSERT INTO Centro_Usuario VALUES (7001, 7001, 0, 'ñandú'), (7002, 7002, 0, 'É'), "
                             "(7003, 7003, 0, 'é')");
                  db.execute("CREATE INDEX IxExportarNota ON Centro_Usuario (Exportar, Nota)");
              }).resultado,
              Resultado::Importada)
        << script.texts().join('|').toStdString();
    // The indexes as the central system's SQLite orders them.
    conNotas().close();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(copia().toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "REINDEX IxNotaMarca; REINDEX IxExportarNota", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    conNotas().open();

    const QStringList antes = volcado();
    guardar(Accion::GuardarSinCambios);
    for (const QString& fila : antes)
        EXPECT_TRUE(volcado().contains(fila)) << fila.toStdString();
    guardar(Accion::LlevarObjetivo);
    EXPECT_EQ(leer("SELECT COUNT(*) FROM Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetalles=? AND "
                   "CodNumEvaluacion=?",
                   {ids::alumnoSean, ids::mdFraccionesA, ids::evaluacion2})
                  .toInt(),
              1);
    conNotas().close();
    EXPECT_EQ(Integridad(copia()), "ok");
    conNotas().open();

    script.messages.clear();
    exportar();
    EXPECT_EQ(programa().execute("SELECT Exportada FROM Publicacion_Usuario").value(0).toInt(), -1)
        << script.texts().join('|').toStdString();
    EXPECT_EQ(leer("SELECT COUNT(*) FROM Centro_Usuario WHERE Exportar=-1").toInt(), 4);
    conNotas().close();
    EXPECT_EQ(Integridad(copia()), "ok");
    ASSERT_TRUE(cIFunciones().Comprimir(ruta("destino/PUB1.mdb"), ruta("vuelta.mdb"), 0));
    EXPECT_EQ(Integridad(ruta("vuelta.mdb")), "ok");
    conNotas().open();
}
