// The evaluation report by subject of 3º ESO A, 35 to 280 pupils, in the
// second evaluation: "Ver Informe" in the wizard to the preview window
// shown with its first page painted (BM_Materias_Ver), and "Guardar como
// PDF" in that window to the finished file (BM_Materias_Pdf), each against
// its baseline (LineaBase.h; its time and the ratio in the counters
// base_ms and ratio). Run with
//   build-release/bin/bench_materias --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// on a Release build.
#include "LineaBase.h"

#include "materias/frmQIAlumnoMateria.h"
#include "ui_frmQIAlumnoMateria.h"

namespace {

using namespace bench;

// The wizard with the section chosen.
struct Materias {
    explicit Materias(int alumnos) : colegio(ColegioGrande::De(alumnos))
    {
        ventana.show();
        QApplication::processEvents();
        ColegioGrande::ElegirSeccion(*ventana.ui(), QStringLiteral("Educación Secundaria Obligatoria"),
                                     QStringLiteral("3º ESO"), QStringLiteral("3º ESO A"));
    }
    std::function<void()> Pedir()
    {
        return [this] { ventana.ui()->cmdResumen_2->click(); };
    }

    ColegioGrande& colegio;
    informes::materias::frmQIAlumnoMateria ventana;
};

// The baseline's report by subject, on landscape A4 pages: a subject's
// pupils, a line each with the five grade texts, 21 lines to a page under
// the section's heading and the subject's name, each subject from a new
// page; the subject and the page number at the foot. In secondary
// education no objective is printed.
InformeBase InformeMaterias(const ColegioGrande& colegio)
{
    enum Fuente { Titulo, Etiqueta, Dato, Materia, Columna, Linea, Pie };
    InformeBase informe(true, {{12, true}, {8, false}, {8.5, true}, {11, true}, {7.5, true}, {8, false}, {7, false}});
    LecturaBase lectura(colegio.Publicacion());
    const int seccion = sc::seccion3EsoA, evaluacion = sc::evaluacion2;

    // The heading: section, course, teaching type, evaluation, school,
    // school year and teacher; the names of the grade columns.
    QStringList cabecera;
    lectura.Filas("SELECT te.Nombre, c.Descripcion, s.Descripcion, n.Descripcion, "
                  "(SELECT NombreCentro FROM CursoEscolar ORDER BY rowid LIMIT 1), "
                  "(SELECT Nombre FROM CursoEscolar ORDER BY rowid LIMIT 1), "
                  "(SELECT TRIM(IFNULL(Nombre,'') || ' ' || IFNULL(Apellido1,'') || ' ' || IFNULL(Apellido2,'')) "
                  "FROM Personal WHERE IDPersonal=?3), te.IDTipoEnsenanza FROM Seccion s JOIN Curso c ON "
                  "c.IDCurso=s.CodCurso JOIN TipoEnsenanza te ON te.IDTipoEnsenanza=c.CodTipoEnsenanza JOIN "
                  "NumEvaluacion n ON n.IDNumEvaluacion=?2 WHERE s.IDSeccion=?1",
                  {seccion, evaluacion, sc::schoolTeacher(sc::Teacher::Tutor).personal}, [&](const FilaBase& f) {
                      for (int c = 0; c < 8; ++c)
                          cabecera << f.Texto(c);
                  });
    // The subject type's, then the grade types' of order 1 to 5.
    QStringList titulos{QStringLiteral("Materia"), QStringLiteral("Calificación"), QStringLiteral("Conceptos"),
                        QStringLiteral("Procedimientos"), QStringLiteral("Actitud"), QStringLiteral("Observaciones")};
    lectura.Filas("SELECT tn.Orden, tn.Nombre, tm.Nombre FROM TipoNota tn JOIN TipoMateria tm ON "
                  "tm.IDTipoMateria=tn.CodTipoMateria JOIN SistemaCalificacion s ON "
                  "s.IDSistemaCalificacion=tm.CodSistemaCalificacion WHERE tm.CodEspecificarTipoMateria=1 AND "
                  "s.CodTipoEnsenanza=?1 AND tn.Orden BETWEEN 1 AND 5",
                  {cabecera.value(7).toInt()}, [&](const FilaBase& f) {
                      if (!f.Texto(1).isEmpty())
                          titulos[f.Entero(0)] = f.Texto(1);
                      if (!f.Texto(2).isEmpty())
                          titulos[0] = f.Texto(2);
                  });

    constexpr int Izquierda = 567, Arriba = 567, Pies = 11906 - 454 - 300, Ancho = 15704, Alto = 400;
    const int columnas[] = {0, 4200, 6500, 8800, 11100, 13400, Ancho};
    const auto caja = [&](int x, int y, int w, int h) { return QRect(Izquierda + x, y, w, h); };
    QString materia;
    int y = 0;
    const auto empezarPagina = [&] {
        informe.NuevaPagina();
        y = Arriba;
        informe.Escribir(caja(0, y, 8000, 340), Titulo, QStringLiteral("INFORME DE EVALUACIÓN POR MATERIAS"));
        informe.Escribir(caja(8000, y, 5200, 340), Etiqueta, cabecera[4], Lado::Derecha);
        informe.Escribir(caja(13200, y, 2504, 340), Etiqueta, cabecera[5], Lado::Derecha);
        informe.Raya(QLine(Izquierda, y + 400, Izquierda + Ancho, y + 400), 15);
        y += 480;
        informe.Marco(caja(0, y + 20, Ancho, 640), 10);
        const std::pair<QString, QString> datos[] = {
            {QStringLiteral("Enseñanza:"), cabecera[0]}, {QStringLiteral("Curso:"), cabecera[1]},
            {QStringLiteral("Sección:"), cabecera[2]},   {QStringLiteral("Evaluación:"), cabecera[3]},
            {QStringLiteral("Profesor/a:"), cabecera[6]}};
        const int x[] = {120, 6200, 10200, 120, 6200};
        for (int i = 0; i < 5; ++i) {
            const int fila = y + (i < 3 ? 60 : 360);
            informe.Escribir(caja(x[i], fila, 1100, 260), Etiqueta, datos[i].first);
            informe.Escribir(caja(x[i] + 1100, fila, 4800, 260), Dato, datos[i].second);
        }
        y += 720;
        informe.Escribir(caja(0, y + 60, Ancho, 360), Materia, titulos[0] + QStringLiteral(": ") + materia);
        y += 460;
        for (int c = 0; c < 6; ++c)
            informe.Celda(caja(columnas[c], y, columnas[c + 1] - columnas[c], 500), 10, Columna,
                          c == 0 ? QStringLiteral("Alumno/a") : titulos[c], c == 0 ? Lado::Izquierda : Lado::Centro);
        y += 500;
    };

    // Every pupil's line of every subject, subject after subject.
    std::vector<QString> materias;   // of each page
    lectura.Filas(
        "WITH m AS (SELECT md.IDMateriaDetalles AS id, t.CodEspecificarTipoMateria AS tipo, (SELECT NombreMateria "
        "FROM Alumno_Materia WHERE CodMateriaDetalles=md.IDMateriaDetalles LIMIT 1) AS nombre FROM MateriaDetalles md "
        "JOIN TipoMateria t ON t.IDTipoMateria=md.CodTipoMateria WHERE md.CodSeccion=?1 AND "
        "t.CodEspecificarTipoMateria IN (1, 4)) "
        "SELECT m.nombre, a.OrdenSeccion || ' ' || TRIM(IFNULL(a.Apellido_1,'') || ' ' || IFNULL(a.Apellido_2,'')) "
        "|| ', ' || IFNULL(a.Nombre,''), nota.Descripcion, concepto.Descripcion, procedimiento.Descripcion, "
        "actitud.Descripcion, observacion.Descripcion FROM m JOIN Alumno_MateriaDetalles d ON "
        "d.CodMateriaDetalles=m.id JOIN Alumno a ON a.IDAlumno=d.CodAlumno JOIN Evaluacion e ON "
        "e.CodAlumno_MateriaDetalles=d.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=?2 "
        "LEFT JOIN Nota nota ON nota.IDNota=e.CodNota LEFT JOIN Nota actitud ON actitud.IDNota=e.CodNotaActitud "
        "LEFT JOIN Nota observacion ON observacion.IDNota=e.CodNotaObservacion "
        "LEFT JOIN Nota concepto ON concepto.IDNota=e.CodNotaConcepto "
        "LEFT JOIN Nota procedimiento ON procedimiento.IDNota=e.CodNotaProcedimiento "
        "WHERE a.CodSeccion=?1 ORDER BY m.tipo, m.nombre COLLATE NOCASE, m.id, a.OrdenSeccion",
        {seccion, evaluacion}, [&](const FilaBase& f) {
            if (materias.empty() || f.Texto(0) != materia || y + Alto > Pies) {
                materia = f.Texto(0);
                empezarPagina();
                materias.push_back(materia);
            }
            for (int c = 0; c < 6; ++c) {
                informe.Marco(caja(columnas[c], y, columnas[c + 1] - columnas[c], Alto), 5);
                informe.Escribir(caja(columnas[c] + 60, y + 12, columnas[c + 1] - columnas[c] - 120, 376), Linea,
                                 f.Texto(c + 1), c == 0 ? Lado::Izquierda : Lado::Centro);
            }
            y += Alto;
        });

    // The foot of each page, once the pages are counted.
    for (size_t p = 0; p < materias.size(); ++p) {
        informe.IrA(p);
        informe.Escribir(caja(0, Pies + 60, 11000, 240), Pie, titulos[0] + QStringLiteral(": ") + materias[p]);
    }
    informe.NumerarPaginas(caja(11704, Pies + 60, 4000, 240), Pie);
    return informe;
}

void BM_Materias_Ver(benchmark::State& state)
{
    Materias materias(int(state.range(0)));
    MedirVista(state, materias.colegio, materias.Pedir(), InformeMaterias);
}

void BM_Materias_Pdf(benchmark::State& state)
{
    Materias materias(int(state.range(0)));
    MedirGuardado(state, materias.colegio, materias.Pedir(), InformeMaterias);
}

} // namespace

int main(int argc, char** argv)
{
    ColegioGrande::Registrar({{"BM_Materias_Ver", BM_Materias_Ver}, {"BM_Materias_Pdf", BM_Materias_Pdf}});
    return ejecutar(argc, argv, ColegioGrande::Cerrar);
}
