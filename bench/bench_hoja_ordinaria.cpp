// Opening and saving the ordinary grade sheets, by pupil and by subject, of
// one section of a publication that holds three such sections graded over
// three evaluations, at three section sizes (20, 35 and 70 pupils, each
// with 16 subjects and 150 objectives), to show how each grows with the
// class: against a baseline that reads the same rows with a few joins, or
// writes the same UPDATEs as prepared statements and finds and inserts the
// carried rows with INSERT ... SELECT, each in one transaction; and, by
// subject, the change of subject against reading that subject's rows; and
// the sheet by pupil opened and saved through its window. Run on a Release
// build with
//   build-release/bin/bench_hoja_ordinaria --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// Each opening (BM_AbrirHoja, BM_AbrirHojaMateria: the sheet loaded;
// BM_AbrirVentana: the window made, loaded, shown and painted) and each
// save (BM_GuardarHoja, BM_GuardarHojaMateria: "&Aceptar" of a loaded
// sheet; BM_GuardarVentana: its click in the window shown, to the window
// closed) runs with its baseline, the join read or the writes, in every
// iteration, one after the other and in turns first, so that both meet the
// same load of the machine: its time is the program's, the counters
// base_ms and ratio the baseline's and the ratio of the two. Before each
// save both sides change the same grades (every graded row's attitude
// grade takes its grade's code), so that a save that skips an UPDATE
// leaves the section otherwise. A save writes
// every row of the sheet and, as the section carries failed objectives
// into the next evaluation, which here lacks them, inserts their rows there
// (the counter insertadas); each iteration saves on a fresh copy of the
// publication as it was, synced before the timing, and the run fails when
// the baseline's save leaves the section otherwise than the program's. A
// change of subject (BM_CambiarMateria) compares with BM_LeerMateriaBase
// of the same size.
#include "BenchComun.h"
#include "SeccionesGeneradas.h"

#include "BdPublicacion.h"
#include "HojaAlumnos.h"
#include "IndicesPublicacion.h"
#include "denBrumel.h"
#include "frmNotaManual.h"
#include "frmNotaMateria.h"
#include "ui_frmNotaManual.h"
#include "ui_frmNotaMateria.h"

#include "fixtures/Ids.h"
#include "grid/GradeGrid.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

namespace ids = fixtures::ids;
using bench::Tamano;

constexpr int SeccionAbierta = 3; // the third of the generated sections

// Sections of 20, 35 and 70 pupils, three to a publication, each pupil
// with 16 subjects and 150 objectives (at 35, 52,920 grade rows).
const Tamano Tamanos[] = {bench::SeccionesEscuela(3, 20), bench::SeccionesEscuela(3, 35),
                          bench::SeccionesEscuela(3, 70)};

int idSeccion(int s) { return bench::idSeccionGenerada(s); }
int idAlumno(int s, int a) { return bench::idAlumnoGenerado(s, a); }

// The lookup keys of the baseline: the simplest fast way has them.
const char* const IndicesBase[] = {
    "CREATE INDEX b1 ON Evaluacion (CodAlumno_MateriaDetalles, CodNumEvaluacion)",
    "CREATE INDEX b2 ON Alumno_MateriaDetalles (CodAlumno, CodMateriaDetallesAsociada)",
    "CREATE INDEX b3 ON Alumno_Materia (CodMateriaDetalles)",
    "CREATE INDEX b4 ON MateriaDetalles (CodMateria)",
    "CREATE INDEX b5 ON Alumno_NumEvaluacion (CodAlumno, CodNumEvaluacion)",
    "CREATE INDEX b6 ON Alumno (CodSeccion)",
    "CREATE INDEX b7 ON Alumno_MateriaDetalles (CodAlumno, CodMateriaDetalles, CodNumEvaluacion)",
};

// A program folder with the publication of one size, made once: the copy
// the program works on, with the indexes an import gives it, and the
// baseline's copy; and a pair of such copies for the saves, where the next
// evaluation lacks the rows of the objectives of the open section, so that
// the failed ones are carried there.
struct Carpeta {
    QTemporaryDir dir;
    QString programa;
    QString base;
    // The copies for the saves as they are before the first, each saved on
    // a copy of its own (guardado, guardadoBase) made afresh for every save.
    QString paraGuardar;
    QString paraGuardarBase;
    QString guardado;
    QString guardadoBase;

    explicit Carpeta(const Tamano& t)
    {
        const QString generada = dir.filePath("generada.mdb");
        bench::CrearPublicacionGenerada(generada, t);
        QDir(dir.path()).mkpath("BdImport");
        programa = dir.filePath("BdImport/Grande.mdb");
        base = dir.filePath("base.mdb");
        paraGuardar = dir.filePath("para_guardar.mdb");
        paraGuardarBase = dir.filePath("para_guardar_base.mdb");
        guardado = dir.filePath("BdImport/Guardado.mdb");
        guardadoBase = dir.filePath("guardado_base.mdb");
        for (const QString& copia : {programa, paraGuardar})
            CopiaDelPrograma(generada, copia);
        for (const QString& copia : {base, paraGuardarBase})
            CopiaDeBase(generada, copia);
        for (const QString& copia : {paraGuardar, paraGuardarBase})
            SinObjetivosSiguientes(copia);
    }

private:
    static void CopiaDelPrograma(const QString& generada, const QString& copia)
    {
        QFile::copy(generada, copia);
        brumel::CrearIndicesConsulta(*bench::abrirBase(copia));
    }
    static void CopiaDeBase(const QString& generada, const QString& copia)
    {
        QFile::copy(generada, copia);
        const auto db = bench::abrirBase(copia);
        for (const char* indice : IndicesBase)
            db->execute(indice);
        db->execute("ANALYZE");
    }
    static void SinObjetivosSiguientes(const QString& copia)
    {
        const auto db = bench::abrirBase(copia);
        const QString filas = "SELECT f.IDAlumno_MateriaDetalles FROM Alumno_MateriaDetalles f JOIN Alumno a ON "
                              "a.IDAlumno=f.CodAlumno WHERE a.CodSeccion=? AND f.CodNumEvaluacion=? AND "
                              "f.CodMateriaDetallesAsociada<>0";
        const QVariantList valores{idSeccion(SeccionAbierta), ids::evaluacion2};
        db->begin();
        db->execute("DELETE FROM Evaluacion WHERE CodAlumno_MateriaDetalles IN (" + filas + ")", valores);
        db->execute("DELETE FROM Alumno_MateriaDetalles WHERE IDAlumno_MateriaDetalles IN (" + filas + ")", valores);
        db->commit();
        db->execute("VACUUM");
    }
};

Carpeta& carpeta(int tamano)
{
    static std::map<int, std::unique_ptr<Carpeta>> carpetas;
    auto& c = carpetas[tamano];
    if (!c)
        c = std::make_unique<Carpeta>(Tamanos[tamano]);
    return *c;
}

brumel::EleccionNotas eleccion()
{
    brumel::EleccionNotas e;
    e.IDTipoEnsenanza = ids::eso;
    e.IDCurso = ids::curso2Eso;
    e.IDSeccion = idSeccion(SeccionAbierta);
    e.IDEvaluacion = ids::evaluacion1;
    e.TipoEnsenanza = "Educación Secundaria Obligatoria";
    e.Curso = "2º ESO";
    e.Seccion = "2º ESO E";
    e.Evaluacion = "1ª Evaluación";
    e.IDPersonalUsuario = ids::personalTutora;
    e.IdUsuarioOriginal = ids::usuarioTutora;
    return e;
}

// The program as the publications window leaves it: its folder and the
// publication open on conNotas.
class Programa {
public:
    // On the copy for the openings, or on that for the saves.
    Programa(Carpeta& c, const QString& publicacion) : m_respuestas(&m_script)
    {
        plat::sys::setProgramFolder(c.dir.path());
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/config/brumel.ini"), c.dir.filePath("brumel.ini"));
        brumel::AbrirPublicacion(conNotas(), publicacion);
    }
    ~Programa()
    {
        brumel::denBrumel::liberar();
        plat::sys::setProgramFolder({});
    }
    static plat::db::Connection& conNotas() { return brumel::denBrumel::instancia().conNotas(); }

private:
    plat::sys::ScriptedResponder m_script;
    plat::sys::ResponderGuard m_respuestas;
};

// --- The baseline, straight through SQLite on its own copy of the
// publication.

class Sentencia {
public:
    Sentencia(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    Sentencia(sqlite3* db, const std::string& sql) : Sentencia(db, sql.c_str()) {}
    ~Sentencia() { sqlite3_finalize(m_st); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    // Runs with the values and reads every column of every row.
    int operator()(std::initializer_list<int> valores)
    {
        sqlite3_reset(m_st);
        int i = 1;
        for (int v : valores)
            sqlite3_bind_int(m_st, i++, v);
        int filas = 0;
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            ++filas;
            for (int c = 0; c < sqlite3_column_count(m_st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_type(m_st, c) == SQLITE_TEXT ? sqlite3_column_text(m_st, c)
                                                                                       : nullptr);
        }
        return filas;
    }

private:
    sqlite3_stmt* m_st = nullptr;
};

struct Base {
    sqlite3* db = nullptr;
    explicit Base(const QString& ruta) { sqlite3_open(ruta.toUtf8().constData(), &db); }
    ~Base() { sqlite3_close(db); }
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
};

class Transaccion {
public:
    explicit Transaccion(sqlite3* db) : m_db(db) { sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr); }
    ~Transaccion() { sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

private:
    sqlite3* m_db;
};

const char* const ColumnasNotas = "e.Evaluado, e.CodNota, e.CodNotaActitud, e.CodNotaObservacion, e.CodNotaConcepto, "
                                  "e.CodNotaProcedimiento, e.CodNotaR, e.CodNotaActitudR, e.CodNotaObservacionR, "
                                  "e.CodNotaConceptoR, e.CodNotaProcedimientoR, e.Recuperacion";

// The baseline of an opening: the sheet's rows in six statements, in one
// transaction: pupils, their evaluation rows, their main rows and
// objectives with kind, subject and grades, the names, the grades offered.
class LecturaBase {
public:
    explicit LecturaBase(const Carpeta& c) : m_base(c.base) {}

    void Leer()
    {
        const int seccion = idSeccion(SeccionAbierta);
        const Transaccion pasada(m_base.db);
        m_alumnos({seccion});
        m_numEval({seccion, ids::evaluacion1});
        m_materias({ids::evaluacion1, seccion, ids::evaluacion1});
        m_objetivos({ids::evaluacion1, seccion, ids::evaluacion1});
        m_nombres({seccion});
        m_notas({});
    }

private:
    Base m_base;
    Sentencia m_alumnos{m_base.db, "SELECT IDAlumno, Ltrim(Rtrim(Apellido_1 || ' ' || Apellido_2)) || ', ' || Nombre, "
                                   "OrdenSeccion FROM Alumno WHERE CodSeccion=? ORDER BY OrdenSeccion"};
    Sentencia m_numEval{m_base.db, "SELECT n.CodAlumno, n.Ausencias, n.Retrasos, n.CodNotaObservacion FROM "
                                   "Alumno_NumEvaluacion n JOIN Alumno a ON a.IDAlumno=n.CodAlumno WHERE "
                                   "a.CodSeccion=? AND n.CodNumEvaluacion=?"};
    Sentencia m_materias{
        m_base.db,
        std::string("SELECT f.*, md.CodMateria, md.CodPersonal, md.CodPersonalAsociado, md.CodSeccion, "
                    "t.CodEspecificarTipoMateria, ")
            + ColumnasNotas
            + " FROM Alumno a JOIN Alumno_MateriaDetalles f ON f.CodAlumno=a.IDAlumno JOIN MateriaDetalles md ON "
              "md.IDMateriaDetalles=f.CodMateriaDetalles JOIN TipoMateria t ON t.IDTipoMateria=md.CodTipoMateria LEFT "
              "JOIN Evaluacion e ON e.CodAlumno_MateriaDetalles=f.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=? "
              "WHERE a.CodSeccion=? AND f.CodMateriaDetallesAsociada=0 AND (f.CodNumEvaluacion=0 OR "
              "f.CodNumEvaluacion=?) ORDER BY a.OrdenSeccion, f.Orden"};
    Sentencia m_objetivos{
        m_base.db,
        std::string("SELECT f.*, md.CodMateria, s.CodMateria, ") + ColumnasNotas
            + " FROM Alumno a JOIN Alumno_MateriaDetalles f ON f.CodAlumno=a.IDAlumno JOIN MateriaDetalles md ON "
              "md.IDMateriaDetalles=f.CodMateriaDetalles JOIN MateriaDetalles s ON "
              "s.IDMateriaDetalles=f.CodMateriaDetallesAsociada JOIN Evaluacion e ON "
              "e.CodAlumno_MateriaDetalles=f.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=? WHERE a.CodSeccion=? "
              "AND f.CodMateriaDetallesAsociada>0 AND f.CodNumEvaluacion=? ORDER BY a.OrdenSeccion, "
              "f.CodMateriaDetallesAsociada, f.Orden"};
    Sentencia m_nombres{m_base.db, "SELECT DISTINCT md.CodMateria, am.NombreMateria FROM MateriaDetalles md JOIN "
                                   "Alumno_Materia am ON am.CodMateriaDetalles=md.IDMateriaDetalles WHERE "
                                   "md.CodSeccion=?"};
    Sentencia m_notas{m_base.db, "SELECT IDNota, DescripcionCorta, Aprobado FROM Nota"};
};

// The first column of the first row of sql, a whole number.
int Entero(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const int valor = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return valor;
}

// Copies original over copia and syncs the copy and its folder, so that
// no save finds the copy's writes still to be flushed.
void Copiar(const QString& original, const QString& copia)
{
    QFile::remove(copia);
    if (!QFile::copy(original, copia))
        throw std::runtime_error("cannot copy " + original.toStdString());
    bench::SincronizarRuta(copia);
    bench::SincronizarRuta(QFileInfo(copia).absolutePath());
}

// A subject row the program's save carried into the next evaluation.
struct Llevada {
    int alumno, materia, asociada, evaluacion, orden;
    bool operator==(const Llevada&) const = default;
};

// The subject rows that a save inserted into the copy at ruta: those whose
// ids lie beyond the largest of its original.
class Insertadas {
public:
    explicit Insertadas(const QString& original)
        : m_ultimaFila(Entero(Base(original).db, "SELECT MAX(IDAlumno_MateriaDetalles) FROM Alumno_MateriaDetalles"))
    {
    }
    std::vector<Llevada> En(const QString& ruta) const
    {
        const Base base(ruta);
        std::vector<Llevada> filas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(base.db,
                           "SELECT CodAlumno, CodMateriaDetalles, CodMateriaDetallesAsociada, CodNumEvaluacion, Orden "
                           "FROM Alumno_MateriaDetalles WHERE IDAlumno_MateriaDetalles>? ORDER BY IDAlumno_MateriaDetalles",
                           -1, &st, nullptr);
        sqlite3_bind_int(st, 1, m_ultimaFila);
        while (sqlite3_step(st) == SQLITE_ROW)
            filas.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 2),
                             sqlite3_column_int(st, 3), sqlite3_column_int(st, 4)});
        sqlite3_finalize(st);
        return filas;
    }

private:
    int m_ultimaFila;
};

// The statements of the baseline's save that carry failed objectives, on
// the section ?1 saved in the evaluation ?2: the next ordinary evaluation of
// the section, then each statement's work.
const std::string Siguiente =
    "WITH siguiente AS (SELECT IDNumEvaluacion AS id FROM NumEvaluacion WHERE Final=0 AND Orden>(SELECT Orden FROM "
    "NumEvaluacion WHERE IDNumEvaluacion=?2) AND IDNumEvaluacion IN (SELECT CodNumEvaluacion FROM "
    "Seccion_NumEvaluacion WHERE CodSeccion=?1) ORDER BY Orden LIMIT 1) ";
// An objective is carried, in a section that carries them, when its
// subject does not pass and either its recovery grade fails or, without
// one, its own grade fails and it is not in recovery; unless the next
// evaluation has its row. Its new row keeps its order; the ids follow the
// largest. The joins go from the pupils to their subjects, and from the
// subjects that do not pass to their objectives.
const std::string Llevar =
    Siguiente
    + "INSERT INTO Alumno_MateriaDetalles SELECT (SELECT MAX(IDAlumno_MateriaDetalles) FROM Alumno_MateriaDetalles) "
      "+ ROW_NUMBER() OVER (ORDER BY a.OrdenSeccion, m.Orden, o.Orden), o.CodAlumno, o.CodMateriaDetalles, "
      "o.CodMateriaDetallesAsociada, siguiente.id, o.Orden, -1, -1, 0 FROM siguiente CROSS JOIN Alumno a CROSS JOIN "
      "Seccion s ON s.IDSeccion=a.CodSeccion AND s.AcumularObjetivos<>0 CROSS JOIN Alumno_MateriaDetalles m ON "
      "m.CodAlumno=a.IDAlumno AND m.CodMateriaDetallesAsociada=0 AND m.CodNumEvaluacion IN (0, ?2) CROSS JOIN "
      "Evaluacion em ON em.CodAlumno_MateriaDetalles=m.IDAlumno_MateriaDetalles AND em.CodNumEvaluacion=?2 CROSS JOIN "
      "Alumno_MateriaDetalles o ON o.CodAlumno=a.IDAlumno AND o.CodMateriaDetallesAsociada=m.CodMateriaDetalles AND "
      "o.CodNumEvaluacion=?2 CROSS JOIN Evaluacion eo ON eo.CodAlumno_MateriaDetalles=o.IDAlumno_MateriaDetalles AND "
      "eo.CodNumEvaluacion=?2 CROSS JOIN Nota nota ON nota.IDNota=eo.CodNota LEFT JOIN Nota recuperacion ON "
      "recuperacion.IDNota=eo.CodNotaR WHERE a.CodSeccion=?1 AND NOT EXISTS (SELECT 1 FROM Nota WHERE "
      "IDNota=em.CodNota AND Aprobado<>0) AND CASE WHEN eo.CodNotaR>0 THEN recuperacion.Aprobado=0 ELSE "
      "nota.Aprobado=0 AND eo.Recuperacion=0 END AND NOT EXISTS (SELECT 1 FROM Alumno_MateriaDetalles n WHERE "
      "n.CodAlumno=o.CodAlumno AND n.CodNumEvaluacion=siguiente.id AND n.CodMateriaDetalles=o.CodMateriaDetalles)";
// The row of the evaluation of each pupil with a row carried there, where
// he lacks it; the carried rows are those beyond the row ?1.
const char* const FilasEvaluacionSiguiente =
    "INSERT INTO Alumno_NumEvaluacion SELECT (SELECT MAX(IDAlumno_NumEvaluacion) FROM Alumno_NumEvaluacion) + "
    "ROW_NUMBER() OVER (ORDER BY CodAlumno), CodAlumno, CodNumEvaluacion, 0, 0, 0, 0, -1 FROM (SELECT DISTINCT "
    "d.CodAlumno, d.CodNumEvaluacion FROM Alumno_MateriaDetalles d WHERE d.IDAlumno_MateriaDetalles>?1 AND NOT "
    "EXISTS (SELECT 1 FROM Alumno_NumEvaluacion n WHERE n.CodAlumno=d.CodAlumno AND "
    "n.CodNumEvaluacion=d.CodNumEvaluacion))";
// An empty grade row for each carried row.
const char* const NotasLlevadas =
    "INSERT INTO Evaluacion SELECT (SELECT MAX(IDEvaluacion) FROM Evaluacion) + ROW_NUMBER() OVER (ORDER BY "
    "IDAlumno_MateriaDetalles), IDAlumno_MateriaDetalles, CodNumEvaluacion, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1 "
    "FROM Alumno_MateriaDetalles WHERE IDAlumno_MateriaDetalles>?1";

// The baseline of a save, on a copy of its own opened beforehand with the
// program's durability (synchronous EXTRA), in one transaction: every
// pupil, value, subject and objective of the section written back with
// prepared UPDATEs, then the failed objectives carried into the next
// evaluation, where they lack their rows, found and inserted with one
// INSERT ... SELECT, their grade rows with another (and the pupils' rows
// of that evaluation, where missing, with a third), each new row's id
// after the largest. Its statements are
// prepared within the save, as the program's are on a connection just
// opened.
class GuardadoBase {
public:
    GuardadoBase(const QString& ruta, const Tamano& t) : m_base(ruta), m_tamano(t)
    {
        sqlite3_exec(m_base.db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
        // The keys of the section's rows in the first evaluation, in the
        // order written, and their grades: what the sheet holds when saved.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_base.db,
                           "SELECT f.IDAlumno_MateriaDetalles, e.CodNota, t.CodEspecificarTipoMateria FROM Alumno a "
                           "JOIN Alumno_MateriaDetalles f ON f.CodAlumno=a.IDAlumno JOIN MateriaDetalles md ON "
                           "md.IDMateriaDetalles=f.CodMateriaDetalles JOIN TipoMateria t ON "
                           "t.IDTipoMateria=md.CodTipoMateria JOIN Evaluacion e ON "
                           "e.CodAlumno_MateriaDetalles=f.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=1 WHERE "
                           "a.CodSeccion=? ORDER BY a.OrdenSeccion, f.Orden",
                           -1, &st, nullptr);
        sqlite3_bind_int(st, 1, idSeccion(SeccionAbierta));
        while (sqlite3_step(st) == SQLITE_ROW)
            m_filas.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 2) == 3});
        sqlite3_finalize(st);
    }

    void Escribir()
    {
        const Transaccion pasada(m_base.db);
        Sentencia alumno(m_base.db, "UPDATE Alumno_NumEvaluacion SET Ausencias=? ,Retrasos=? ,CodNotaObservacion=? "
                                    "WHERE CodAlumno=? AND CodNumEvaluacion=?");
        Sentencia valor(m_base.db, "UPDATE Evaluacion SET Evaluado=-1,CodNota=?,CodNotaActitud=? WHERE "
                                   "CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?");
        Sentencia notas(m_base.db, "UPDATE Evaluacion SET Evaluado=-1,CodNota=?,CodNotaActitud=?, "
                                   "CodNotaObservacion=?,CodNotaConcepto=?,CodNotaProcedimiento=? WHERE "
                                   "CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?");
        for (int a = 1; a <= m_tamano.alumnos; ++a)
            alumno({a % 4, 0, 0, idAlumno(SeccionAbierta, a), ids::evaluacion1});
        for (const Fila& f : m_filas) {
            // The attitude grade changed as the program's sheet changes it.
            if (f.valor)
                valor({f.nota, f.nota, ids::evaluacion1, f.clave});
            else
                notas({f.nota, f.nota, 0, 0, 0, ids::evaluacion1, f.clave});
        }
        const int ultima = Entero(m_base.db, "SELECT MAX(IDAlumno_MateriaDetalles) FROM Alumno_MateriaDetalles");
        Sentencia(m_base.db, Llevar)({idSeccion(SeccionAbierta), ids::evaluacion1});
        Sentencia(m_base.db, FilasEvaluacionSiguiente)({ultima});
        Sentencia(m_base.db, NotasLlevadas)({ultima});
    }

private:
    struct Fila {
        int clave, nota;
        bool valor;
    };
    Base m_base;
    Tamano m_tamano;
    std::vector<Fila> m_filas;
};

// What a save leaves of the section in the copy at ruta: every subject row
// of its pupils with its grade rows, and their evaluation rows, without
// the ids new rows take, each a line of text, in order.
QStringList EstadoSeccion(const QString& ruta)
{
    const Base base(ruta);
    QStringList filas;
    for (const char* sql :
         {"SELECT d.CodAlumno, d.CodMateriaDetalles, d.CodMateriaDetallesAsociada, d.CodNumEvaluacion, d.Orden, "
          "d.Marca1, d.Marca2, d.NotaExcepcional, e.CodNumEvaluacion, e.Evaluado, e.CodNota, e.CodNotaActitud, "
          "e.CodNotaObservacion, e.CodNotaConcepto, e.CodNotaProcedimiento, e.CodNotaR, e.CodNotaActitudR, "
          "e.CodNotaObservacionR, e.CodNotaConceptoR, e.CodNotaProcedimientoR, e.Recuperacion, e.Marca FROM Alumno a "
          "JOIN Alumno_MateriaDetalles d ON d.CodAlumno=a.IDAlumno LEFT JOIN Evaluacion e ON "
          "e.CodAlumno_MateriaDetalles=d.IDAlumno_MateriaDetalles WHERE a.CodSeccion=?",
          "SELECT 'n', n.CodAlumno, n.CodNumEvaluacion, n.Ausencias, n.Retrasos, n.CodNotaObservacion, n.Promocion, "
          "n.Marca FROM Alumno a JOIN Alumno_NumEvaluacion n ON n.CodAlumno=a.IDAlumno WHERE a.CodSeccion=?"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(base.db, sql, -1, &st, nullptr);
        sqlite3_bind_int(st, 1, idSeccion(SeccionAbierta));
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList valores;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                valores << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            filas << valores.join(u'|');
        }
        sqlite3_finalize(st);
    }
    filas.sort();
    return filas;
}

// A sheet whose grades the bench changes as a teacher would, before its save.
template <class Hoja>
class HojaEditada : public Hoja {
public:
    using Hoja::Hoja;
    // Every graded row's attitude grade takes its grade's code, as the
    // baseline's save writes it.
    void Editar()
    {
        const auto cambiar = [](auto& fila) { fila.Actitud = fila.Nota; };
        for (brumel::cAlumno& alumno : this->m_alumnos) {
            for (brumel::cValor& valor : alumno.Valores())
                cambiar(valor);
            for (brumel::cMateria& materia : alumno.Materias()) {
                cambiar(materia);
                for (brumel::cObjetivo& objetivo : materia.Objetivos())
                    cambiar(objetivo);
            }
        }
    }
};

// A save of the program beside the baseline's, each on a copy of its own
// made afresh and synced, untimed, before every save. The run fails when a
// save of the program carries nothing, or not the same rows every time,
// and when the baseline's save leaves the section otherwise than the
// program's: a grade, a carried row or its grade row missing, extra or
// different.
class Guardados {
public:
    Guardados(benchmark::State& state, Carpeta& c)
        : m_state(state), m_carpeta(c), m_insertadas(c.paraGuardar)
    {
        Copiar(c.paraGuardar, c.guardado);
        m_programa.emplace(c, c.guardado);
    }

    // Times guardar, the program's save, on its copy as it was.
    qint64 Programa(const std::function<qint64()>& guardar)
    {
        ::Programa::conNotas().close();
        Copiar(m_carpeta.paraGuardar, m_carpeta.guardado);
        brumel::AbrirPublicacion(::Programa::conNotas(), m_carpeta.guardado);
        const qint64 tiempo = guardar();
        const std::vector<Llevada> llevadas = m_insertadas.En(m_carpeta.guardado);
        if (llevadas.empty())
            m_state.SkipWithError("the save carried no objective into the next evaluation");
        else if (!m_llevadas.empty() && llevadas != m_llevadas)
            m_state.SkipWithError("the saves carried different rows");
        m_llevadas = llevadas;
        return tiempo;
    }
    // Times the baseline's save on its copy as it was.
    qint64 Base()
    {
        Copiar(m_carpeta.paraGuardarBase, m_carpeta.guardadoBase);
        GuardadoBase base(m_carpeta.guardadoBase, Tamanos[m_state.range(0)]);
        return bench::Cronometrar([&] { base.Escribir(); });
    }
    ~Guardados()
    {
        m_state.counters["insertadas"] = double(m_llevadas.size());
        ::Programa::conNotas().close();
        const QStringList programa = EstadoSeccion(m_carpeta.guardado), base = EstadoSeccion(m_carpeta.guardadoBase);
        if (programa != base) {
            QStringList soloPrograma, soloBase;
            std::set_difference(programa.begin(), programa.end(), base.begin(), base.end(), std::back_inserter(soloPrograma));
            std::set_difference(base.begin(), base.end(), programa.begin(), programa.end(), std::back_inserter(soloBase));
            m_state.SkipWithError(QStringLiteral("the baseline's save leaves the section otherwise: %1 rows only the "
                                                 "program's has (first \"%2\"), %3 only the baseline's (first \"%4\")")
                                      .arg(soloPrograma.size())
                                      .arg(soloPrograma.value(0))
                                      .arg(soloBase.size())
                                      .arg(soloBase.value(0))
                                      .toStdString()
                                      .c_str());
        }
    }

private:
    benchmark::State& m_state;
    Carpeta& m_carpeta;
    Insertadas m_insertadas;
    std::optional<::Programa> m_programa;
    std::vector<Llevada> m_llevadas;
};

// The rows of one subject or objective for the section's pupils, with
// their names and the texts of their grades, in one statement: the
// entries in turn, as the change of subject takes them.
void BM_LeerMateriaBase(benchmark::State& state)
{
    const Tamano t = Tamanos[state.range(0)];
    Base base(carpeta(int(state.range(0))).base);
    const std::string filas =
        std::string("SELECT a.IDAlumno, Ltrim(Rtrim(a.Apellido_1 || ' ' || a.Apellido_2)) || ', ' || a.Nombre, "
                    "a.OrdenSeccion, ")
        + ColumnasNotas
        + ", n1.DescripcionCorta, n2.DescripcionCorta, n3.DescripcionCorta, n4.DescripcionCorta, n5.DescripcionCorta "
          "FROM Alumno a JOIN Alumno_MateriaDetalles f ON f.CodAlumno=a.IDAlumno JOIN MateriaDetalles md ON "
          "md.IDMateriaDetalles=f.CodMateriaDetalles JOIN Evaluacion e ON "
          "e.CodAlumno_MateriaDetalles=f.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=? LEFT JOIN Nota n1 ON "
          "n1.IDNota=e.CodNota LEFT JOIN Nota n2 ON n2.IDNota=e.CodNotaConcepto LEFT JOIN Nota n3 ON "
          "n3.IDNota=e.CodNotaProcedimiento LEFT JOIN Nota n4 ON n4.IDNota=e.CodNotaActitud LEFT JOIN Nota n5 ON "
          "n5.IDNota=e.CodNotaObservacion WHERE a.CodSeccion=? AND md.CodMateria=? AND (f.CodNumEvaluacion=0 OR "
          "f.CodNumEvaluacion=?) ORDER BY a.OrdenSeccion";
    Sentencia materia(base.db, filas);
    std::vector<int> entradas;
    for (int m = 1; m <= t.materias; ++m) {
        entradas.push_back(2000 + m);
        for (int k = 1; k <= t.objetivosDe(m); ++k)
            entradas.push_back(30000 + 100 * m + k);
    }
    const int seccion = idSeccion(SeccionAbierta);
    std::size_t i = 0;
    for (auto _ : state) {
        const Transaccion pasada(base.db);
        i = (i + 1) % entradas.size();
        if (materia({ids::evaluacion1, seccion, entradas[i], ids::evaluacion1}) != t.alumnos)
            state.SkipWithError("not every pupil's row was read");
    }
}

// --- The program, each operation with its baseline right after it.

// Opening: the model, the list and the grids of its first entry, beside
// the join read.
template <class Hoja>
void BM_Abrir(benchmark::State& state)
{
    Programa programa(carpeta(int(state.range(0))), carpeta(int(state.range(0))).programa);
    LecturaBase base(carpeta(int(state.range(0))));
    int alumnos = 0;
    bench::MedirConBase(
        state,
        [&] {
            return bench::Cronometrar([&] {
                Hoja hoja(eleccion());
                if (!hoja.Cargar())
                    state.SkipWithError("the sheet did not open");
                alumnos = hoja.ColAlumnos().cantidad();
            });
        },
        [&] { return bench::Cronometrar([&] { base.Leer(); }); });
    if (alumnos != Tamanos[state.range(0)].alumnos)
        state.SkipWithError("the sheet did not load every pupil");
}
void BM_AbrirHoja(benchmark::State& state) { BM_Abrir<brumel::frmNotaManual>(state); }
void BM_AbrirHojaMateria(benchmark::State& state) { BM_Abrir<brumel::frmNotaMateria>(state); }

// Saving: "&Aceptar" of a sheet just opened, as a teacher saves once per
// opening, beside the UPDATEs and INSERTs.
template <class Hoja>
void BM_Guardar(benchmark::State& state)
{
    Guardados guardados(state, carpeta(int(state.range(0))));
    bench::MedirConBase(
        state,
        [&] {
            return guardados.Programa([&] {
                HojaEditada<Hoja> hoja(eleccion());
                hoja.Cargar();
                hoja.Editar();
                const qint64 guardado = bench::Cronometrar([&] { hoja.cmdAceptar_Click(); });
                if (hoja.result() != QDialog::Accepted)
                    state.SkipWithError("the save failed");
                return guardado;
            });
        },
        [&] { return guardados.Base(); });
}
void BM_GuardarHoja(benchmark::State& state) { BM_Guardar<brumel::frmNotaManual>(state); }
void BM_GuardarHojaMateria(benchmark::State& state) { BM_Guardar<brumel::frmNotaMateria>(state); }

// A change of subject: the next entry of the list, subjects and objectives
// in turn, its pupils' rows filled and the first made current, which shows
// him on the tutor's page.
void BM_CambiarMateria(benchmark::State& state)
{
    Programa programa(carpeta(int(state.range(0))), carpeta(int(state.range(0))).programa);
    brumel::frmNotaMateria hoja(eleccion());
    if (!hoja.Cargar()) {
        state.SkipWithError("the sheet did not open");
        return;
    }
    QComboBox* lista = hoja.ui()->cboMaterias;
    int entrada = 0;
    for (auto _ : state) {
        entrada = (entrada + 1) % lista->count();
        lista->setCurrentIndex(entrada);
    }
    if (hoja.ui()->qfgNotasAlumno->rows() != Tamanos[state.range(0)].alumnos + 1)
        state.SkipWithError("the grid does not show every pupil");
}

// --- The sheet by pupil through its window, as the selection window opens
// it and a teacher saves it.

// Counts the times a widget is painted.
class Pintadas : public QObject {
public:
    explicit Pintadas(QWidget* widget) { widget->installEventFilter(this); }
    int veces = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        veces += event->type() == QEvent::Paint;
        return false;
    }
};

// The window made, loaded and titled for the choice, shown, laid out and
// painted, its grid at the first pupil; none if it did not open.
std::unique_ptr<QDialog> VentanaMostrada(benchmark::State& state)
{
    std::unique_ptr<QWidget> ventana =
        brumel::HojaCargada(std::make_unique<HojaEditada<brumel::frmNotaManual>>(eleccion()), eleccion());
    if (!ventana) {
        state.SkipWithError("the sheet did not open");
        return nullptr;
    }
    auto* hoja = static_cast<brumel::frmNotaManual*>(ventana.get());
    const Pintadas rejilla(hoja->ui()->qfgNotasAlumno->view()->viewport());
    hoja->show();
    QCoreApplication::processEvents();
    if (rejilla.veces == 0)
        state.SkipWithError("the grid was not painted");
    return std::unique_ptr<QDialog>(static_cast<QDialog*>(ventana.release()));
}

// The window shown, beside the join read; closing it is not timed.
void BM_AbrirVentana(benchmark::State& state)
{
    Programa programa(carpeta(int(state.range(0))), carpeta(int(state.range(0))).programa);
    LecturaBase base(carpeta(int(state.range(0))));
    bench::MedirConBase(
        state,
        [&] {
            std::unique_ptr<QDialog> hoja;
            return bench::Cronometrar([&] { hoja = VentanaMostrada(state); });
        },
        [&] { return bench::Cronometrar([&] { base.Leer(); }); });
}

// A click on "&Aceptar" of a window just shown: the sheet written and the
// window closed, beside the UPDATEs and INSERTs.
void BM_GuardarVentana(benchmark::State& state)
{
    Guardados guardados(state, carpeta(int(state.range(0))));
    bench::MedirConBase(
        state,
        [&] {
            return guardados.Programa([&]() -> qint64 {
                std::unique_ptr<QDialog> hoja = VentanaMostrada(state);
                if (!hoja)
                    return 0;
                static_cast<HojaEditada<brumel::frmNotaManual>*>(hoja.get())->Editar();
                auto* aceptar = hoja->findChild<QAbstractButton*>(QStringLiteral("cmdAceptar"));
                const qint64 guardado = bench::Cronometrar([&] {
                    aceptar->click();
                    QCoreApplication::processEvents();
                });
                if (hoja->result() != QDialog::Accepted || hoja->isVisible())
                    state.SkipWithError("the save failed");
                return guardado;
            });
        },
        [&] { return guardados.Base(); });
}

} // namespace

// Argument: the size, 0, 1 and 2 for the sections of 20, 35 and 70 pupils.
// Each operation's time is measured apart from its preparation and its
// baseline's.
BENCHMARK(BM_AbrirHoja)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_AbrirHojaMateria)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_AbrirVentana)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_LeerMateriaBase)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CambiarMateria)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GuardarHoja)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_GuardarHojaMateria)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_GuardarVentana)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
