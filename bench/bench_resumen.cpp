// The evaluation summary of a section of 35 to 280 pupils in its second
// evaluation, in both layouts: the main one (a row per pupil, 3º ESO A)
// and the matrix (a column per pupil, the first 45, 3º Primaria A). Two
// timings of each: "Ver Informe" in the wizard to the preview window shown
// with its first page painted (BM_Resumen_Ver, BM_Matriz_Ver), and
// "Guardar como PDF" in that window to the finished file (BM_Resumen_Pdf,
// BM_Matriz_Pdf), each against its baseline (LineaBase.h; its time and the
// ratio in the counters base_ms and ratio). And the repair of an older
// publication, which lacks the tables Materia and Seccion_MateriaDetalles,
// at 35 and 280 pupils (BM_Reparacion), against the same statements run
// through SQLite directly. Run with
//   build-release/bin/bench_resumen
// on a Release build.
#include "LineaBase.h"

#include "ReparacionPublicacion.h"
#include "frmQIResumenEvaluacion.h"
#include "ui_frmQIResumenEvaluacion.h"

namespace {

using namespace bench;

// The wizard with the section of a layout chosen.
struct Resumen {
    Resumen(int alumnos, bool matriz) : colegio(ColegioGrande::De(alumnos))
    {
        ventana.Cargar();
        ventana.show();
        QApplication::processEvents();
        if (matriz)
            ColegioGrande::ElegirSeccion(*ventana.ui(), QStringLiteral("Educación Primaria"),
                                         QStringLiteral("3º Primaria"), QStringLiteral("3º Primaria A"));
        else
            ColegioGrande::ElegirSeccion(*ventana.ui(), QStringLiteral("Educación Secundaria Obligatoria"),
                                         QStringLiteral("3º ESO"), QStringLiteral("3º ESO A"));
    }
    std::function<void()> Pedir()
    {
        return [this] { ventana.ui()->cmdResumen_2->click(); };
    }

    ColegioGrande& colegio;
    informes::frmQIResumenEvaluacion ventana;
};

// The main layout: each subject's name, then a row per pupil with his
// absences and the grade and attitude of each subject.
const Filas FilasPrincipal{
    {QStringLiteral("SELECT (SELECT NombreMateria FROM Alumno_Materia m WHERE m.CodMateriaDetalles=md.IDMateriaDetalles "
                    "LIMIT 1) FROM MateriaDetalles md JOIN TipoMateria t ON t.IDTipoMateria=md.CodTipoMateria "
                    "WHERE md.CodSeccion=?1 AND t.CodEspecificarTipoMateria=1 ORDER BY md.IDMateriaDetalles"),
     QStringLiteral("SELECT a.Apellido_1, a.Apellido_2, a.Nombre, a.OrdenSeccion, n.Ausencias, n.Retrasos FROM "
                    "Alumno a JOIN Alumno_NumEvaluacion n ON n.CodAlumno=a.IDAlumno AND n.CodNumEvaluacion=?2 "
                    "WHERE a.CodSeccion=?1 ORDER BY a.OrdenSeccion"),
     QStringLiteral("SELECT nota.Abreviatura, actitud.Abreviatura") + NotasDeSeccion
         + QStringLiteral("LEFT JOIN Nota nota ON nota.IDNota=e.CodNota "
                          "LEFT JOIN Nota actitud ON actitud.IDNota=e.CodNotaActitud "
                          "WHERE a.CodSeccion=?1 AND d.CodMateriaDetallesAsociada=0 ORDER BY a.OrdenSeccion, d.Orden")},
    sc::seccion3EsoA};

// The matrix: the first 45 pupils by roll number with their initials and
// absences, the name of each area and objective, and each one's grade.
const QString Columnas =
    QStringLiteral("WITH a AS (SELECT * FROM Alumno WHERE CodSeccion=?1 ORDER BY OrdenSeccion LIMIT 45) ");
const Filas FilasMatriz{
    {Columnas
         + QStringLiteral("SELECT a.OrdenSeccion, substr(a.Nombre, 1, 1) || substr(a.Apellido_1, 1, 1) || "
                          "substr(a.Apellido_2, 1, 1), n.Ausencias, n.Retrasos FROM a JOIN Alumno_NumEvaluacion n ON "
                          "n.CodAlumno=a.IDAlumno AND n.CodNumEvaluacion=?2 ORDER BY a.OrdenSeccion"),
     QStringLiteral("SELECT ma.Nombre FROM Seccion_MateriaDetalles s JOIN MateriaDetalles md ON "
                    "md.IDMateriaDetalles=s.CodMateriaDetalles JOIN Materia ma ON ma.IDMateria=md.CodMateria WHERE "
                    "s.CodSeccion=?1 AND s.CodNumEvaluacion IN (0, ?2) ORDER BY s.CodMateriaDetallesAsociada, s.Orden"),
     Columnas
         + QStringLiteral("SELECT nota.Abreviatura FROM a JOIN Alumno_MateriaDetalles d ON d.CodAlumno=a.IDAlumno "
                          "JOIN Evaluacion e ON e.CodAlumno_MateriaDetalles=d.IDAlumno_MateriaDetalles AND "
                          "e.CodNumEvaluacion=?2 LEFT JOIN Nota nota ON nota.IDNota=e.CodNota "
                          "ORDER BY d.CodMateriaDetalles, a.OrdenSeccion")},
    sc::seccion3PrimariaA};

void BM_Resumen_Ver(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), false);
    MedirVista(state, resumen.colegio, resumen.Pedir(), FilasPrincipal);
}

void BM_Resumen_Pdf(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), false);
    MedirGuardado(state, resumen.colegio, resumen.Pedir(), FilasPrincipal);
}

void BM_Matriz_Ver(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), true);
    MedirVista(state, resumen.colegio, resumen.Pedir(), FilasMatriz);
}

void BM_Matriz_Pdf(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), true);
    MedirGuardado(state, resumen.colegio, resumen.Pedir(), FilasMatriz);
}

// A copy of the school's publication as an older one is: without the
// tables the repair makes.
struct PublicacionAntigua {
    PublicacionAntigua(const ColegioGrande& colegio, const QString& nombre) : ruta(colegio.Ruta(nombre))
    {
        QFile::remove(ruta);
        QFile::copy(colegio.Publicacion(), ruta);
        Antigua();
    }
    // Takes the tables away again.
    void Antigua()
    {
        const auto db = abrirBase(ruta);
        for (const char* tabla : {"Materia", "Seccion_MateriaDetalles"})
            db->execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(tabla));
    }
    QString ruta;
};

// The repair of an older publication, as the summary makes it when it
// connects one (the connection opened beforehand), beside the same
// statements run through SQLite directly.
void BM_Reparacion(benchmark::State& state)
{
    ColegioGrande& colegio = ColegioGrande::De(int(state.range(0)));
    PublicacionAntigua programa(colegio, QStringLiteral("antigua.mdb"));
    PublicacionAntigua base(colegio, QStringLiteral("antigua_base.mdb"));
    MedirConBase(
        state,
        [&] {
            // Both copies made older again, untimed.
            programa.Antigua();
            base.Antigua();
            const auto db = abrirBase(programa.ruta);
            bool reparada = false;
            const qint64 tiempo = Cronometrar([&] { reparada = informes::RepararPublicacion(*db); });
            if (!reparada)
                state.SkipWithError("the publication was not repaired");
            return tiempo;
        },
        [&] {
            sqlite3* db = nullptr;
            sqlite3_open(base.ruta.toUtf8().constData(), &db);
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const QString& sentencia :
                 informes::SentenciasTablaMateria() + informes::SentenciasTablaSeccionMateriaDetalles())
                if (sqlite3_exec(db, sentencia.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                    state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
}

} // namespace

int main(int argc, char** argv)
{
    ColegioGrande::Registrar({{"BM_Resumen_Ver", BM_Resumen_Ver},
                              {"BM_Resumen_Pdf", BM_Resumen_Pdf},
                              {"BM_Matriz_Ver", BM_Matriz_Ver},
                              {"BM_Matriz_Pdf", BM_Matriz_Pdf},
                              {"BM_Reparacion", BM_Reparacion, {35, 280}}});
    return ejecutar(argc, argv, ColegioGrande::Cerrar);
}
