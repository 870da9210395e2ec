// Opening and saving the ordinary grade sheets, by pupil and by subject, of
// one section of a publication that holds several such sections graded over
// three evaluations, against a baseline that reads the same rows with a few
// joins and writes the same UPDATEs as prepared statements, each in one
// transaction; and, by subject, the change of subject against reading that
// subject's rows. Sections of 40 pupils with 12 subjects of 6 objectives,
// and of 35 pupils with 15 subjects of 10 objectives; and the sheet by pupil
// of a large school opened and saved through its window. Run on a Release
// build with
//   build-release/bin/bench_hoja_ordinaria --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// Each opening (BM_AbrirHoja, BM_AbrirHojaMateria, BM_AbrirVentana) and
// each save (BM_GuardarHoja, BM_GuardarHojaMateria, BM_GuardarVentana) runs
// its baseline, the join read or the UPDATEs, right after it in every
// iteration, so that both meet the same load of the machine: its time is
// the program's, the counters base_ms and ratio the baseline's and the
// ratio of the two. A change of subject (BM_CambiarMateria) compares with
// BM_LeerMateriaBase of the same size.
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
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

namespace ids = fixtures::ids;
using bench::Tamano;

constexpr int SeccionAbierta = 3; // the third of the generated sections

// Sections of 40 pupils with 12 subjects of 6 objectives, of 35 with 15
// subjects of 10, both six to a publication; and a large school's
// publication of three sections of 35 pupils with 16 subjects and 150
// objectives (52,920 grade rows).
const Tamano Tamanos[] = {{6, 40, 12, 72}, {6, 35, 15, 150}, bench::SeccionesEscuela(3)};
constexpr int Escuela = 2;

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
};

// A program folder with the publication of one size, made once: the copy
// the program works on, with the indexes an import gives it, and the
// baseline's copy.
struct Carpeta {
    QTemporaryDir dir;
    QString programa;
    QString base;

    explicit Carpeta(const Tamano& t)
    {
        const QString generada = dir.filePath("generada.mdb");
        bench::CrearPublicacionGenerada(generada, t);
        programa = dir.filePath("BdImport/Grande.mdb");
        base = dir.filePath("base.mdb");
        QDir(dir.path()).mkpath("BdImport");
        QFile::copy(generada, programa);
        QFile::copy(generada, base);
        brumel::CrearIndicesConsulta(*bench::abrirBase(programa));
        const auto db = bench::abrirBase(base);
        for (const char* indice : IndicesBase)
            db->execute(indice);
        db->execute("ANALYZE");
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
    explicit Programa(Carpeta& c) : m_respuestas(&m_script)
    {
        plat::sys::setProgramFolder(c.dir.path());
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/config/brumel.ini"), c.dir.filePath("brumel.ini"));
        brumel::AbrirPublicacion(conNotas(), c.programa);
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
    explicit Base(const Carpeta& c) { sqlite3_open(c.base.toUtf8().constData(), &db); }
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
    explicit LecturaBase(const Carpeta& c) : m_base(c) {}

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

// The baseline of a save: every pupil, value, subject and objective of the
// section written back with prepared UPDATEs in one transaction.
class GuardadoBase {
public:
    GuardadoBase(const Carpeta& c, const Tamano& t) : m_base(c), m_tamano(t)
    {
        // The keys of the section's rows in the first evaluation, in the order written.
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
        for (int a = 1; a <= m_tamano.alumnos; ++a)
            m_alumno({a % 4, 0, 0, idAlumno(SeccionAbierta, a), ids::evaluacion1});
        for (const Fila& f : m_filas) {
            if (f.valor)
                m_valor({f.nota, 0, ids::evaluacion1, f.clave});
            else
                m_notas({f.nota, 0, 0, 0, 0, ids::evaluacion1, f.clave});
        }
    }

private:
    struct Fila {
        int clave, nota;
        bool valor;
    };
    Base m_base;
    Tamano m_tamano;
    std::vector<Fila> m_filas;
    Sentencia m_alumno{m_base.db, "UPDATE Alumno_NumEvaluacion SET Ausencias=? ,Retrasos=? ,CodNotaObservacion=? "
                                  "WHERE CodAlumno=? AND CodNumEvaluacion=?"};
    Sentencia m_valor{m_base.db, "UPDATE Evaluacion SET Evaluado=-1,CodNota=?,CodNotaActitud=? WHERE "
                                 "CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?"};
    Sentencia m_notas{m_base.db, "UPDATE Evaluacion SET Evaluado=-1,CodNota=?,CodNotaActitud=?, "
                                 "CodNotaObservacion=?,CodNotaConcepto=?,CodNotaProcedimiento=? WHERE "
                                 "CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?"};
};

// The rows of one subject or objective for the section's pupils, with
// their names and the texts of their grades, in one statement: the
// entries in turn, as the change of subject takes them.
void BM_LeerMateriaBase(benchmark::State& state)
{
    const Tamano t = Tamanos[state.range(0)];
    Base base(carpeta(int(state.range(0))));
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
    Programa programa(carpeta(int(state.range(0))));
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
        [&] { base.Leer(); });
    if (alumnos != Tamanos[state.range(0)].alumnos)
        state.SkipWithError("the sheet did not load every pupil");
}
void BM_AbrirHoja(benchmark::State& state) { BM_Abrir<brumel::frmNotaManual>(state); }
void BM_AbrirHojaMateria(benchmark::State& state) { BM_Abrir<brumel::frmNotaMateria>(state); }

// Saving: "&Aceptar" of a sheet just opened, as a teacher saves once per
// opening, beside the UPDATEs.
template <class Hoja>
void BM_Guardar(benchmark::State& state)
{
    Programa programa(carpeta(int(state.range(0))));
    GuardadoBase base(carpeta(int(state.range(0))), Tamanos[state.range(0)]);
    bench::MedirConBase(
        state,
        [&] {
            Hoja hoja(eleccion());
            hoja.Cargar();
            const qint64 guardado = bench::Cronometrar([&] { hoja.cmdAceptar_Click(); });
            if (hoja.result() != QDialog::Accepted)
                state.SkipWithError("the save failed");
            return guardado;
        },
        [&] { base.Escribir(); });
}
void BM_GuardarHoja(benchmark::State& state) { BM_Guardar<brumel::frmNotaManual>(state); }
void BM_GuardarHojaMateria(benchmark::State& state) { BM_Guardar<brumel::frmNotaMateria>(state); }

// A change of subject: the next entry of the list, subjects and objectives
// in turn, its pupils' rows filled and the first made current, which shows
// him on the tutor's page.
void BM_CambiarMateria(benchmark::State& state)
{
    Programa programa(carpeta(int(state.range(0))));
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
    std::unique_ptr<QWidget> ventana = brumel::HojaCargada(std::make_unique<brumel::frmNotaManual>(eleccion()), eleccion());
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
    Programa programa(carpeta(int(state.range(0))));
    LecturaBase base(carpeta(int(state.range(0))));
    bench::MedirConBase(
        state,
        [&] {
            std::unique_ptr<QDialog> hoja;
            return bench::Cronometrar([&] { hoja = VentanaMostrada(state); });
        },
        [&] { base.Leer(); });
}

// A click on "&Aceptar" of a window just shown: the sheet written and the
// window closed, beside the UPDATEs.
void BM_GuardarVentana(benchmark::State& state)
{
    Programa programa(carpeta(int(state.range(0))));
    GuardadoBase base(carpeta(int(state.range(0))), Tamanos[state.range(0)]);
    bench::MedirConBase(
        state,
        [&]() -> qint64 {
            std::unique_ptr<QDialog> hoja = VentanaMostrada(state);
            if (!hoja)
                return 0;
            auto* aceptar = hoja->findChild<QAbstractButton*>(QStringLiteral("cmdAceptar"));
            const qint64 guardado = bench::Cronometrar([&] {
                aceptar->click();
                QCoreApplication::processEvents();
            });
            if (hoja->result() != QDialog::Accepted || hoja->isVisible())
                state.SkipWithError("the save failed");
            return guardado;
        },
        [&] { base.Escribir(); });
}

} // namespace

// Argument: the size, 0 for the sections of 40 × 12 × 6, 1 for those of
// 35 × 15 × 10, 2 for the large school. Each operation's time is measured
// apart from its preparation and its baseline's.
BENCHMARK(BM_AbrirHoja)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_AbrirHojaMateria)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_AbrirVentana)->Arg(Escuela)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_LeerMateriaBase)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CambiarMateria)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GuardarHoja)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_GuardarHojaMateria)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_GuardarVentana)->Arg(Escuela)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
