// Loading and saving the ordinary grade sheet of a large section (40 pupils,
// 12 subjects of 6 objectives each, 2 values) against a baseline that runs
// the same SELECTs and UPDATEs through SQLite's prepared statements in one
// transaction, on the same file. Run with
//   build/bin/bench_hoja_ordinaria
// and compare each operation with its baseline.
#include "BenchComun.h"

#include "AlumnosSeccion.h"
#include "CargaNotas.h"
#include "GuardadoNotas.h"

#include "fixtures/Ids.h"
#include "fixtures/Publication.h"

#include <QTemporaryDir>
#include <sqlite3.h>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace ids = fixtures::ids;

constexpr int Alumnos = 40;
constexpr int Materias = 12;
constexpr int ObjetivosPorMateria = 6;
constexpr int Valores = 2;
constexpr int Seccion = 20;
constexpr int Evaluacion1 = ids::evaluacion1;

int mdMateria(int s) { return 1000 + s; }
int mdObjetivo(int s, int k) { return 1100 + s * 10 + k; }
int mdValor(int v) { return 1300 + v; }
int filaDe(int alumno, int slot) { return alumno * 1000 + slot; }

// A publication with the demo data and, beside it, the large section.
struct Publicacion {
    QTemporaryDir dir;
    QString ruta;

    Publicacion()
    {
        ruta = dir.filePath("Grande.mdb");
        fixtures::createPublication(ruta);
        const auto db = bench::abrirBase(ruta);
        db->begin();
        db->execute("INSERT INTO Seccion VALUES (?, '2º ESO C', ?, ?, ?, 0, 0, '')",
                    {Seccion, ids::curso2Eso, ids::personalTutora, ids::modeloSecciones});
        for (int e : {ids::evaluacion1, ids::evaluacion2})
            db->execute("INSERT INTO Seccion_NumEvaluacion VALUES (?, ?, '2026/12/18')", {Seccion, e});
        for (int s = 1; s <= Materias; ++s) {
            db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                        {mdMateria(s), 2000 + s, Seccion, ids::personalProfesor, ids::tipoMateriaEso});
            for (int k = 1; k <= ObjetivosPorMateria; ++k)
                db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                            {mdObjetivo(s, k), 3000 + s * 10 + k, Seccion, ids::personalProfesor,
                             ids::tipoObjetivosEso});
        }
        for (int v = 1; v <= Valores; ++v)
            db->execute("INSERT INTO MateriaDetalles VALUES (?, ?, ?, ?, 0, ?)",
                        {mdValor(v), 4000 + v, Seccion, ids::personalTutora, ids::tipoValoresEso});

        for (int a = 1; a <= Alumnos; ++a) {
            const int alumno = 1000 + a;
            db->execute("INSERT INTO Alumno VALUES (?, ?, 'Apellido', 'Segundo', ?, ?, ?)",
                        {alumno, QString("Alumno %1").arg(a), Seccion, ids::curso2Eso, a});
            for (int e : {ids::evaluacion1, ids::evaluacion2})
                db->execute("INSERT INTO Alumno_NumEvaluacion VALUES (?, ?, ?, 0, 0, 0, 0, -1)",
                            {alumno * 10 + e, alumno, e});
            const auto fila = [&](int slot, int md, int asociada, int evaluacion, int orden, int nota) {
                const int id = filaDe(alumno, slot);
                db->execute("INSERT INTO Alumno_MateriaDetalles VALUES (?, ?, ?, ?, ?, ?, -1, -1, 0)",
                            {id, alumno, md, asociada, evaluacion, orden});
                db->execute("INSERT INTO Alumno_Materia VALUES (?, ?, ?, ?, ?, 1)",
                            {alumno, md, asociada, QString("Materia %1").arg(md), evaluacion});
                db->execute("INSERT INTO Evaluacion VALUES (?, ?, ?, -1, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1)",
                            {id * 10 + Evaluacion1, id, Evaluacion1, nota});
            };
            for (int s = 1; s <= Materias; ++s) {
                fila(s, mdMateria(s), 0, 0, s, ids::bien);
                for (int k = 1; k <= ObjetivosPorMateria; ++k)
                    fila(100 + s * 10 + k, mdObjetivo(s, k), mdMateria(s), Evaluacion1, k, ids::conseguido);
            }
            for (int v = 1; v <= Valores; ++v)
                fila(900 + v, mdValor(v), 0, 0, 50 + v, ids::adecuado);
        }
        db->commit();
    }
};

brumel::EleccionNotas eleccion()
{
    brumel::EleccionNotas e;
    e.IDTipoEnsenanza = ids::eso;
    e.IDCurso = ids::curso2Eso;
    e.IDSeccion = Seccion;
    e.IDEvaluacion = Evaluacion1;
    e.IDPersonalUsuario = ids::personalTutora;
    e.IdUsuarioOriginal = ids::usuarioTutora;
    return e;
}

brumel::Coleccion<brumel::cAlumno> cargar(plat::db::Connection& db)
{
    brumel::Coleccion<brumel::cAlumno> alumnos;
    brumel::LeerAlumnosSeccion(db, eleccion(), true, alumnos);
    brumel::CargaNotas(db, eleccion(), true).CargarNotas(alumnos);
    return alumnos;
}

void BM_CargarHoja(benchmark::State& state)
{
    Publicacion pub;
    const auto db = bench::abrirBase(pub.ruta);
    int filas = 0;
    for (auto _ : state) {
        const auto alumnos = cargar(*db);
        filas = alumnos.cantidad();
    }
    if (filas != Alumnos)
        state.SkipWithError("the sheet did not load every pupil");
}

void BM_GuardarHoja(benchmark::State& state)
{
    Publicacion pub;
    const auto db = bench::abrirBase(pub.ruta);
    const auto alumnos = cargar(*db);
    for (auto _ : state)
        brumel::GuardadoNotas(*db, eleccion()).Guardar(alumnos);
}

// --- The baseline: the same statements, prepared once, in one transaction.

class Sentencia {
public:
    Sentencia(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Sentencia() { sqlite3_finalize(m_st); }
    // Runs with the values and gives every row read.
    std::vector<std::vector<int>> operator()(std::initializer_list<int> valores)
    {
        sqlite3_reset(m_st);
        int i = 1;
        for (int v : valores)
            sqlite3_bind_int(m_st, i++, v);
        std::vector<std::vector<int>> filas;
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            std::vector<int>& fila = filas.emplace_back();
            for (int c = 0; c < sqlite3_column_count(m_st); ++c)
                fila.push_back(sqlite3_column_int(m_st, c));
            benchmark::DoNotOptimize(sqlite3_column_text(m_st, 0));
        }
        return filas;
    }
    sqlite3_stmt* st() const { return m_st; }

private:
    sqlite3_stmt* m_st = nullptr;
};

// The large section's publication, opened straight through SQLite.
struct Base {
    Publicacion pub;
    sqlite3* db = nullptr;
    Base() { sqlite3_open(pub.ruta.toUtf8().constData(), &db); }
    ~Base() { sqlite3_close(db); }
};

// One pass of a baseline: its statements in one transaction, committed as
// the pass ends.
class Transaccion {
public:
    explicit Transaccion(sqlite3* db) : m_db(db) { sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr); }
    ~Transaccion() { sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

private:
    sqlite3* m_db;
};

const char* const SqlEvaluacion =
    "SELECT Evaluado, CodNota, CodNotaActitud, CodNotaObservacion, CodNotaConcepto, CodNotaProcedimiento, CodNotaR, "
    "CodNotaActitudR, CodNotaObservacionR, CodNotaConceptoR, CodNotaProcedimientoR, Recuperacion FROM Evaluacion "
    "WHERE CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?";

void BM_CargarBase(benchmark::State& state)
{
    Base base;
    Sentencia alumnos(base.db, "SELECT IDAlumno, Ltrim(Rtrim(Apellido_1 || ' ' || Apellido_2)) || ', ' || Nombre AS "
                               "Nombre FROM Alumno WHERE codSeccion=? ORDER BY OrdenSeccion");
    Sentencia numEval(base.db, "SELECT Ausencias,Retrasos,CodNotaObservacion FROM Alumno_NumEvaluacion WHERE "
                               "CodAlumno=? AND CodNumEvaluacion=?");
    Sentencia principales(base.db, "SELECT * FROM "
                                   "Alumno_MateriaDetalles WHERE CodAlumno=? AND CodMateriaDetallesAsociada=0 AND "
                                   "(CodNumEvaluacion=0 OR CodNumEvaluacion=?)  ORDER BY Orden");
    Sentencia especie(base.db, "SELECT CodEspecificarTipoMateria FROM TipoMateria WHERE IDTipoMateria IN (SELECT "
                               "CodTipoMateria FROM MateriaDetalles WHERE IDMateriaDetalles=?)");
    Sentencia nombreValor(base.db, "SELECT DISTINCT CodMateria, NombreMateria FROM Alumno_Materia, MateriaDetalles "
                                   "WHERE MateriaDetalles.IdMateriaDetalles= Alumno_Materia.CodMateriaDetalles AND "
                                   "CodMateriaDetalles=?");
    Sentencia notas(base.db, SqlEvaluacion);
    Sentencia seccion(base.db, "SELECT CodSeccion FROM MateriaDetalles WHERE IdMateriaDetalles IN(SELECT "
                               "CodMateriaDetalles FROM Alumno_Materia WHERE CodMateriaDetalles=? OR "
                               "CodMateriaDetallesAsociada=?) AND CodSeccion=?");
    Sentencia detalles(base.db, "SELECT CodPersonal, CodPersonalAsociado, CodMateria, CodSeccion FROM MateriaDetalles "
                                "WHERE IDMateriaDetalles=?");
    Sentencia nombre(base.db, "SELECT NombreMateria FROM Alumno_Materia WHERE CodMateriaDetalles IN(SELECT "
                              "IdMateriaDetalles FROM MateriaDetalles WHERE CodMateria=?)");
    Sentencia objetivos(base.db, "SELECT * FROM Alumno_MateriaDetalles WHERE CodNumEvaluacion=? AND CodAlumno=? AND "
                                 "CodMateriaDetallesAsociada > 0 AND (CodMateriaDetallesAsociada IN (SELECT "
                                 "IDMateriaDetalles FROM MateriaDetalles WHERE CodMateria=?)) ORDER BY CodAlumno, "
                                 "CodMateriaDetallesAsociada, Orden");
    Sentencia materiaDe(base.db, "SELECT CodMateria FROM MateriaDetalles WHERE IDMateriaDetalles=?");
    Sentencia nombreObjetivo(base.db, "SELECT NombreMateria FROM Alumno_Materia WHERE codMateriaDetalles=?");

    for (auto _ : state) {
        const Transaccion pasada(base.db);
        for (const auto& a : alumnos({Seccion})) {
            const int alumno = a[0];
            numEval({alumno, Evaluacion1});
            for (const auto& f : principales({alumno, Evaluacion1})) {
                const int id = f[0], md = f[2];
                if (especie({md}).at(0).at(0) == 3) {
                    nombreValor({md});
                    notas({Evaluacion1, id});
                    continue;
                }
                seccion({md, md, Seccion});
                notas({Evaluacion1, id});
                const int materia = detalles({md}).at(0).at(2);
                nombre({materia});
                for (const auto& o : objetivos({Evaluacion1, alumno, materia})) {
                    notas({Evaluacion1, o[0]});
                    materiaDe({o[2]});
                    nombreObjetivo({o[2]});
                    materiaDe({o[3]});
                }
            }
        }
    }
}

void BM_GuardarBase(benchmark::State& state)
{
    Base base;
    Sentencia alumno(base.db, "UPDATE Alumno_NumEvaluacion SET Ausencias=? ,Retrasos=? ,CodNotaObservacion=? WHERE "
                              "CodAlumno=? AND CodNumEvaluacion=?");
    Sentencia aprobado(base.db, "SELECT Aprobado FROM Nota WHERE IDNota=?");
    Sentencia estado(base.db, "SELECT Recuperacion FROM Evaluacion WHERE CodNumEvaluacion=? AND "
                              "CodAlumno_MateriaDetalles=?");
    Sentencia valor(base.db, "UPDATE Evaluacion SET Evaluado=-1,CodNotaR=0,CodNotaActitudR=0,CodNota=?,"
                             "CodNotaActitud=? WHERE CodNumEvaluacion=? AND CodAlumno_MateriaDetalles=?");
    Sentencia notas(base.db, "UPDATE Evaluacion SET Evaluado=-1,CodNota=?,CodNotaActitud=?, CodNotaObservacion=?,"
                             "CodNotaConcepto=?,CodNotaProcedimiento=? WHERE CodNumEvaluacion=? AND "
                             "CodAlumno_MateriaDetalles=?");

    for (auto _ : state) {
        const Transaccion pasada(base.db);
        for (int a = 1; a <= Alumnos; ++a) {
            const int id = 1000 + a;
            alumno({0, 0, 0, id, Evaluacion1});
            for (int v = 1; v <= Valores; ++v) {
                aprobado({ids::adecuado});
                estado({Evaluacion1, filaDe(id, 900 + v)});
                valor({ids::adecuado, 0, Evaluacion1, filaDe(id, 900 + v)});
            }
            for (int s = 1; s <= Materias; ++s) {
                aprobado({ids::bien});
                estado({Evaluacion1, filaDe(id, s)});
                notas({ids::bien, 0, 0, 0, 0, Evaluacion1, filaDe(id, s)});
                for (int k = 1; k <= ObjetivosPorMateria; ++k) {
                    const int fila = filaDe(id, 100 + s * 10 + k);
                    aprobado({ids::bien});
                    estado({Evaluacion1, fila});
                    notas({ids::conseguido, 0, 0, 0, 0, Evaluacion1, fila});
                }
            }
        }
    }
}

} // namespace

BENCHMARK(BM_CargarBase)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CargarHoja)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GuardarBase)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GuardarHoja)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) { return bench::ejecutar(argc, argv); }
