// The evaluation summary of a section of 35 to 280 pupils in its second
// evaluation, in both layouts: the main one (a row per pupil, 3º ESO A)
// and the matrix (a column per pupil, the first 45, 3º Primaria A). Two
// timings of each: "Ver Informe" in the wizard to the preview window shown
// with its first page painted (BM_Resumen_Ver, BM_Matriz_Ver), and
// "Guardar como PDF" in that window to the finished file (BM_Resumen_Pdf,
// BM_Matriz_Pdf), each against its baseline (LineaBase.h; its time and the
// ratio in the counters base_ms and ratio). The matrix prints 35 columns
// at 35 pupils and 45 from 70 on: how it grows with the section at the same
// output is read from 70 to 280. And the repair of an older publication,
// which lacks the tables Materia and Seccion_MateriaDetalles, at 35 and
// 280 pupils (BM_Reparacion), against one INSERT ... SELECT per table run
// through SQLite directly. Run with
//   build-release/bin/bench_resumen --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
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

// What both layouts print above their rows: the teaching type, course and
// section, the evaluation, and the names of the teaching type's subject
// kinds 1 and 2.
struct CabeceraResumen {
    QString tipo, curso, seccion, evaluacion, area, criterio;
};
CabeceraResumen LeerCabecera(LecturaBase& lectura, int seccion)
{
    CabeceraResumen c;
    lectura.Filas("SELECT te.Nombre, c.Descripcion, s.Descripcion, n.Descripcion, (SELECT tm.Nombre FROM TipoMateria "
                  "tm JOIN SistemaCalificacion sc ON sc.IDSistemaCalificacion=tm.CodSistemaCalificacion WHERE "
                  "sc.CodTipoEnsenanza=te.IDTipoEnsenanza AND tm.CodEspecificarTipoMateria=1 LIMIT 1), (SELECT "
                  "tm.Nombre FROM TipoMateria tm JOIN SistemaCalificacion sc ON "
                  "sc.IDSistemaCalificacion=tm.CodSistemaCalificacion WHERE sc.CodTipoEnsenanza=te.IDTipoEnsenanza "
                  "AND tm.CodEspecificarTipoMateria=2 LIMIT 1) FROM Seccion s JOIN Curso c ON c.IDCurso=s.CodCurso "
                  "JOIN TipoEnsenanza te ON te.IDTipoEnsenanza=c.CodTipoEnsenanza JOIN NumEvaluacion n ON "
                  "n.IDNumEvaluacion=?2 WHERE s.IDSeccion=?1",
                  {seccion, sc::evaluacion2}, [&](const FilaBase& f) {
                      c = {f.Texto(0), f.Texto(1), f.Texto(2), f.Texto(3), f.Texto(4), f.Texto(5)};
                  });
    return c;
}

// The fonts of both layouts: the same kinds, the matrix's smaller.
enum FuenteResumen { Titulo, Seccion, Etiqueta, Cabecera, Pie, Normal, Negrita, Nota, Materia, Alumno, Total, NotaNegrita };
InformeBase InformeResumen(bool matriz)
{
    const double normal = matriz ? 6 : 7, negrita = matriz ? 6.5 : 7, nota = matriz ? 5.5 : 6.5;
    return InformeBase(true, {{12, true}, {9, true}, {8, false}, {6.5, true}, {7, false}, {normal, false},
                              {negrita, true}, {nota, false}, {6, true}, {4.8, false}, {5.5, true}, {5.5, true}});
}

// The title and the section's line at the top of a page of either layout,
// whose width and left margin are given; the height they take.
int EncabezarResumen(InformeBase& informe, const CabeceraResumen& c, int izquierda, int ancho)
{
    constexpr int Arriba = 567;
    informe.Escribir(QRect(izquierda, Arriba, 8000, 340), Titulo, QStringLiteral("RESUMEN DE EVALUACIÓN"));
    informe.Raya(QLine(izquierda, Arriba + 380, izquierda + ancho, Arriba + 380), 15);
    const int y = Arriba + 450;
    const std::pair<QString, QString> datos[] = {
        {QStringLiteral("Enseñanza:"), c.tipo}, {QStringLiteral("Curso:"), c.curso}, {QStringLiteral("Sección:"), c.seccion}};
    const int x[] = {0, 6600, 10000}, etiquetas[] = {1300, 900, 1000}, valores[] = {5200, 2400, 2000};
    for (int i = 0; i < 3; ++i) {
        informe.Escribir(QRect(izquierda + x[i], y, etiquetas[i], 300), Etiqueta, datos[i].first);
        informe.Escribir(QRect(izquierda + x[i] + etiquetas[i], y, valores[i], 300), Seccion, datos[i].second);
    }
    return 450 + 380;
}

// The baseline's main layout, on landscape A4 pages: under the section's
// heading, the names of its first 15 subjects and the evaluation's, on
// every page, a row per pupil by roll
// number with the grade and attitude of each subject, the subjects he
// failed and his absences and lateness, as many rows as a page holds; then
// how many failed each subject.
InformeBase InformePrincipal(const ColegioGrande& colegio)
{
    InformeBase informe = InformeResumen(false);
    LecturaBase lectura(colegio.Publicacion());
    const int seccion = sc::seccion3EsoA;
    const CabeceraResumen cabecera = LeerCabecera(lectura, seccion);

    // The section's subjects (kind 1 and 4), in their order: the short name,
    // or the whole one of those of kind 4.
    QHash<int, int> columnas;
    QStringList materias;
    lectura.Filas("SELECT s.CodMateriaDetalles, CASE WHEN t.CodEspecificarTipoMateria=4 THEN ma.Nombre ELSE "
                  "COALESCE(NULLIF(ma.Abreviatura,''), ma.DescripcionCorta) END FROM Seccion_MateriaDetalles s JOIN "
                  "MateriaDetalles md ON md.IDMateriaDetalles=s.CodMateriaDetalles JOIN Materia ma ON "
                  "ma.IDMateria=md.CodMateria JOIN TipoMateria t ON t.IDTipoMateria=ma.CodTipoMateria WHERE "
                  "s.CodSeccion=?1 AND t.CodEspecificarTipoMateria IN (1, 4) ORDER BY s.Orden LIMIT 15",
                  {seccion}, [&](const FilaBase& f) {
                      columnas.insert(f.Entero(0), int(materias.size()));
                      materias << f.Texto(1);
                  });

    // Each pupil's grades: a failed one counts unless its recovery grade
    // passes, which marks it with "+".
    struct FilaAlumno {
        int id = 0;
        QString orden, nombre, faltas;
        QString notas[15], actitudes[15];
        int suspensas = 0;
    };
    std::vector<FilaAlumno> alumnos;
    int suspensos[15] = {};
    lectura.Filas(
        "SELECT a.IDAlumno, a.OrdenSeccion, TRIM(IFNULL(a.Apellido_1,'') || ' ' || IFNULL(a.Apellido_2,'')) || ', ' "
        "|| IFNULL(a.Nombre,''), n.Ausencias || '/' || n.Retrasos, d.CodMateriaDetalles, nota.Abreviatura || CASE "
        "WHEN nota.Aprobado=0 AND IFNULL(r.Aprobado,0)<>0 THEN '+' ELSE '' END, actitud.Abreviatura, "
        "nota.Aprobado=0 AND IFNULL(r.Aprobado,0)=0 FROM Alumno a JOIN Alumno_NumEvaluacion n ON "
        "n.CodAlumno=a.IDAlumno AND n.CodNumEvaluacion=?2 JOIN Alumno_MateriaDetalles d ON d.CodAlumno=a.IDAlumno "
        "AND d.CodMateriaDetallesAsociada=0 JOIN Evaluacion e ON e.CodAlumno_MateriaDetalles=d.IDAlumno_MateriaDetalles "
        "AND e.CodNumEvaluacion=?2 JOIN Nota nota ON nota.IDNota=e.CodNota LEFT JOIN Nota actitud ON "
        "actitud.IDNota=e.CodNotaActitud LEFT JOIN Nota r ON r.IDNota=e.CodNotaR WHERE a.CodSeccion=?1 "
        "ORDER BY a.OrdenSeccion, a.IDAlumno",
        {seccion, sc::evaluacion2}, [&](const FilaBase& f) {
            const auto columna = columnas.constFind(f.Entero(4));
            if (columna == columnas.constEnd())
                return;
            if (alumnos.empty() || alumnos.back().id != f.Entero(0)) {
                FilaAlumno& nuevo = alumnos.emplace_back();
                nuevo.id = f.Entero(0);
                nuevo.orden = f.Texto(1);
                nuevo.nombre = f.Texto(2);
                nuevo.faltas = f.Texto(3);
            }
            FilaAlumno& alumno = alumnos.back();
            alumno.notas[*columna] = f.Texto(5);
            alumno.actitudes[*columna] = f.Texto(6);
            if (f.Entero(7)) {
                ++alumno.suspensas;
                ++suspensos[*columna];
            }
        });

    constexpr int Izquierda = 567, Ancho = 15704, Pies = 11906 - 454 - 300, Paso = 700;
    const auto caja = [&](int x, int y, int w, int h) { return QRect(Izquierda + x, y, w, h); };
    int y = 0;
    const auto empezarPagina = [&] {
        informe.NuevaPagina();
        y = 567 + EncabezarResumen(informe, cabecera, Izquierda, Ancho);
        informe.Celda(caja(3700, y, 10500, 230), 10, Cabecera, cabecera.area, Lado::Centro);
        y += 230;
        informe.Celda(caja(0, y, 400, 560), 10, Cabecera, QStringLiteral("Nº"), Lado::Centro);
        informe.Celda(caja(400, y, 3300, 560), 10, Cabecera, QStringLiteral("Alumno"));
        for (int m = 0; m < 15; ++m) {
            informe.Marco(caja(3700 + m * Paso, y, Paso, 560), 10);
            informe.EscribirPartido(caja(3700 + m * Paso, y, Paso, 560), Materia, materias.value(m));
        }
        informe.Celda(caja(14200, y, 500, 560), 10, Cabecera, QStringLiteral("Susp."), Lado::Centro);
        informe.Celda(caja(14700, y, 1004, 560), 10, Cabecera, QStringLiteral("Faltas"), Lado::Centro);
        y += 560;
        // The evaluation's heading on every page it runs onto.
        informe.Escribir(caja(400, y, 6000, 260), Negrita, cabecera.evaluacion);
        y += 260;
    };
    empezarPagina();
    for (const FilaAlumno& a : alumnos) {
        if (y + 230 > Pies)
            empezarPagina();
        informe.Celda(caja(0, y, 400, 230), 5, Normal, a.orden, Lado::Derecha);
        informe.Celda(caja(400, y, 3300, 230), 5, Normal, a.nombre);
        for (int m = 0; m < 15; ++m) {
            informe.Celda(caja(3700 + m * Paso, y, 350, 230), 5, Nota, a.notas[m], Lado::Centro);
            informe.Celda(caja(4050 + m * Paso, y, 350, 230), 5, Nota, a.actitudes[m], Lado::Centro);
        }
        informe.Celda(caja(14200, y, 500, 230), 5, Normal, QString::number(a.suspensas), Lado::Centro);
        informe.Celda(caja(14700, y, 1004, 230), 5, Normal, a.faltas, Lado::Centro);
        y += 230;
    }
    if (y + 250 > Pies)
        empezarPagina();
    informe.Celda(caja(400, y, 3300, 250), 10, Negrita, QStringLiteral("Suspensos"));
    for (int m = 0; m < 15; ++m)
        informe.Celda(caja(3700 + m * Paso, y, Paso, 250), 10, Negrita,
                      m < materias.size() ? QString::number(suspensos[m]) : QString(), Lado::Centro);
    informe.NumerarPaginas(QRect(Izquierda + Ancho - 4000, 11906 - 454 - 300 + 60, 4000, 240), Pie);
    return informe;
}

// The baseline's matrix, on landscape A4 pages: a column for each of the
// first 45 pupils by roll number (his initials and number), a row for each
// area with its grades and, under it, a row for each of its criteria with
// theirs, each with how many failed it, as many rows as a page holds (a
// row as high as its name's lines; an area with its criteria on the next
// page when this one cannot hold them and an empty one can); then each
// pupil's failed areas, absences and lateness.
InformeBase InformeMatriz(const ColegioGrande& colegio)
{
    constexpr int Columnas = 45;
    InformeBase informe = InformeResumen(true);
    LecturaBase lectura(colegio.Publicacion());
    const int seccion = sc::seccion3PrimariaA, evaluacion = sc::evaluacion2;
    const CabeceraResumen cabecera = LeerCabecera(lectura, seccion);

    // The pupils of the columns: initials, number, absences and lateness.
    const char* const enColumnas = "WITH a AS (SELECT *, ROW_NUMBER() OVER (ORDER BY OrdenSeccion) - 1 AS columna "
                                   "FROM Alumno WHERE CodSeccion=?1 ORDER BY OrdenSeccion LIMIT 45) ";
    QStringList iniciales, numeros, ausencias, retrasos;
    lectura.Filas((QByteArray(enColumnas)
                   + "SELECT substr(IFNULL(a.Nombre,''),1,1) || substr(IFNULL(a.Apellido_1,''),1,1) || "
                     "substr(IFNULL(a.Apellido_2,''),1,1), a.OrdenSeccion, n.Ausencias, n.Retrasos FROM a LEFT JOIN "
                     "Alumno_NumEvaluacion n ON n.CodAlumno=a.IDAlumno AND n.CodNumEvaluacion=?2 ORDER BY a.columna")
                      .constData(),
                  {seccion, evaluacion}, [&](const FilaBase& f) {
                      iniciales << f.Texto(0);
                      numeros << f.Texto(1);
                      ausencias << f.Texto(2);
                      retrasos << f.Texto(3);
                  });

    // The rows: each area in its order, then the criteria under it in the
    // evaluation in theirs.
    struct Fila {
        QString nombre;
        bool area = false;
        QString notas[Columnas];
        int suspensos = 0;
    };
    std::vector<Fila> filas;
    QHash<int, size_t> filaDe;
    lectura.Filas("SELECT s.CodMateriaDetalles, ma.Nombre, s.CodMateriaDetallesAsociada FROM Seccion_MateriaDetalles s "
                  "JOIN MateriaDetalles md ON md.IDMateriaDetalles=s.CodMateriaDetalles JOIN Materia ma ON "
                  "ma.IDMateria=md.CodMateria JOIN TipoMateria t ON t.IDTipoMateria=ma.CodTipoMateria WHERE "
                  "s.CodSeccion=?1 AND ((t.CodEspecificarTipoMateria=1 AND s.CodMateriaDetallesAsociada=0) OR "
                  "(s.CodMateriaDetallesAsociada<>0 AND s.CodNumEvaluacion=?2)) ORDER BY CASE WHEN "
                  "s.CodMateriaDetallesAsociada=0 THEN (SELECT Orden FROM Seccion_MateriaDetalles WHERE "
                  "CodSeccion=?1 AND CodMateriaDetalles=s.CodMateriaDetalles LIMIT 1) ELSE (SELECT Orden FROM "
                  "Seccion_MateriaDetalles WHERE CodSeccion=?1 AND CodMateriaDetalles=s.CodMateriaDetallesAsociada "
                  "LIMIT 1) END, s.CodMateriaDetallesAsociada<>0, s.Orden",
                  {seccion, evaluacion}, [&](const FilaBase& f) {
                      filaDe.insert(f.Entero(0), filas.size());
                      Fila& fila = filas.emplace_back();
                      fila.nombre = f.Texto(1);
                      fila.area = f.Entero(2) == 0;
                  });

    // The grades of the pupils of the columns; a failed area counts among
    // the pupil's failed areas.
    std::vector<int> areasSuspensas(size_t(iniciales.size()));
    lectura.Filas((QByteArray(enColumnas)
                   + "SELECT d.CodMateriaDetalles, a.columna, nota.Abreviatura, nota.Aprobado=0 FROM a JOIN "
                     "Alumno_MateriaDetalles d ON d.CodAlumno=a.IDAlumno JOIN Evaluacion e ON "
                     "e.CodAlumno_MateriaDetalles=d.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=?2 JOIN Nota "
                     "nota ON nota.IDNota=e.CodNota")
                      .constData(),
                  {seccion, evaluacion}, [&](const FilaBase& f) {
                      const auto fila = filaDe.constFind(f.Entero(0));
                      if (fila == filaDe.constEnd())
                          return;
                      Fila& destino = filas[*fila];
                      destino.notas[f.Entero(1)] = f.Texto(2);
                      if (f.Entero(3)) {
                          ++destino.suspensos;
                          if (destino.area)
                              ++areasSuspensas[size_t(f.Entero(1))];
                      }
                  });

    constexpr int Izquierda = 340, Ancho = 16158, Pies = 11906 - 454 - 300, Paso = 302, Nombre = 2050, Alto = 210;
    const auto caja = [&](int x, int y, int w, int h) { return QRect(Izquierda + x, y, w, h); };
    const int sangria = qRound(informe.AnchoDe(Normal, QStringLiteral("    ")));
    const auto altoDe = [&](const Fila& f) {
        const int ancho = Nombre - (f.area ? 0 : sangria) - 2 * Sangria;
        const int lineas = int(informe.Partir(Normal, ancho, f.nombre).size());
        return std::max(Alto, int(std::ceil(lineas * informe.AltoLinea(Normal))));
    };
    const auto escribirFila = [&](const Fila& f, int y, int alto) {
        const QRect nombre = caja(f.area ? 0 : sangria, y, Nombre - (f.area ? 0 : sangria), alto);
        informe.Marco(caja(0, y, Nombre, alto), 5);
        informe.EscribirPartido(nombre, Normal, f.nombre);
        for (int k = 0; k < Columnas; ++k)
            informe.Celda(caja(Nombre + k * Paso, y, Paso, alto), 5, Nota, f.notas[k], Lado::Centro);
        informe.Celda(caja(15640, y, 500, alto), 5, Normal, QString::number(f.suspensos), Lado::Centro);
    };
    // Every page starts with the section's heading and the evaluation; a
    // page that an area's criteria run onto, with the area's row again.
    int y = 0, arriba = 0;
    const Fila* areaAbierta = nullptr;
    const auto empezarPagina = [&] {
        informe.NuevaPagina();
        y = 567 + EncabezarResumen(informe, cabecera, Izquierda, Ancho);
        informe.Celda(caja(0, y, Nombre, 220), 10, Cabecera, cabecera.area);
        informe.Celda(caja(0, y + 220, Nombre, 220), 10, Normal, cabecera.criterio);
        for (int k = 0; k < Columnas; ++k) {
            informe.Celda(caja(Nombre + k * Paso, y, Paso, 220), 10, Alumno, iniciales.value(k), Lado::Centro);
            informe.Celda(caja(Nombre + k * Paso, y + 220, Paso, 220), 10, Alumno, numeros.value(k), Lado::Centro);
        }
        informe.Celda(caja(15640, y, 500, 440), 10, Total, QStringLiteral("Susp."), Lado::Centro);
        y += 440;
        informe.Escribir(caja(0, y + 40, 6000, 240), Negrita, cabecera.evaluacion);
        y += 280;
        arriba = y;
        if (areaAbierta) {
            escribirFila(*areaAbierta, y, Alto);
            y += Alto;
        }
    };
    // A row that the rest of the page cannot hold starts the next one.
    const auto sitio = [&](int alto) {
        if (y + alto > Pies)
            empezarPagina();
    };
    empezarPagina();
    // An area and its criteria go to the next page together when this one
    // cannot hold them and an empty one can.
    for (size_t i = 0; i < filas.size();) {
        size_t fin = i + 1;
        while (fin < filas.size() && !filas[fin].area)
            ++fin;
        int total = 0;
        for (size_t j = i; j < fin; ++j)
            total += altoDe(filas[j]);
        if (fin - i > 1 && y + total > Pies && total <= Pies - arriba)
            empezarPagina();
        for (size_t j = i; j < fin; ++j) {
            const int alto = altoDe(filas[j]);
            sitio(alto);
            escribirFila(filas[j], y, alto);
            y += alto;
            if (filas[i].area)
                areaAbierta = &filas[i];
        }
        areaAbierta = nullptr;
        i = fin;
    }
    const QString cuentas[] = {QStringLiteral("Áreas suspensas"), QStringLiteral("Faltas de asistencia"),
                               QStringLiteral("Retrasos")};
    for (int c = 0; c < 3; ++c) {
        sitio(Alto);
        informe.Celda(caja(0, y, Nombre, Alto), 10, Negrita, cuentas[c]);
        for (int k = 0; k < Columnas; ++k) {
            const QString valor = k >= iniciales.size() ? QString()
                                  : c == 0             ? QString::number(areasSuspensas[size_t(k)])
                                  : c == 1             ? ausencias[k]
                                                       : retrasos[k];
            informe.Celda(caja(Nombre + k * Paso, y, Paso, Alto), 10, NotaNegrita, valor, Lado::Centro);
        }
        informe.Marco(caja(15640, y, 500, Alto), 10);
        y += Alto;
    }
    informe.NumerarPaginas(QRect(Izquierda + Ancho - 4000, 11906 - 454 - 300 + 60, 4000, 240), Pie);
    return informe;
}

void BM_Resumen_Ver(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), false);
    MedirVista(state, resumen.colegio, resumen.Pedir(), InformePrincipal);
}

void BM_Resumen_Pdf(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), false);
    MedirGuardado(state, resumen.colegio, resumen.Pedir(), InformePrincipal);
}

void BM_Matriz_Ver(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), true);
    MedirVista(state, resumen.colegio, resumen.Pedir(), InformeMatriz);
}

void BM_Matriz_Pdf(benchmark::State& state)
{
    Resumen resumen(int(state.range(0)), true);
    MedirGuardado(state, resumen.colegio, resumen.Pedir(), InformeMatriz);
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

// The repair's baseline, the simplest fast way to make the two tables:
// each made by one INSERT ... SELECT, the sections' subject rows grouped
// in the statement that copies them instead of thinned out after. The
// grouping takes the distinct rows first: grouping every pupil's row
// would sort them all, where the distinct ones are few.
const char* const ReparacionBase =
    "CREATE TABLE Materia (IDMateria INTEGER, Nombre TEXT COLLATE NOCASE, DescripcionCorta TEXT COLLATE NOCASE, "
    "DescripcionLarga TEXT COLLATE NOCASE, codtipoensenanza INTEGER, codtipomateria INTEGER, codMateriaAsociada "
    "INTEGER, optativa INTEGER, Abreviatura TEXT COLLATE NOCASE, lenguaextranjera INTEGER, noacta INTEGER, "
    "modalidad INTEGER, religion INTEGER, diversificacion INTEGER, noboletin INTEGER, clave TEXT COLLATE NOCASE, "
    "especialidad INTEGER, tipomateso INTEGER);"
    "INSERT INTO Materia SELECT DISTINCT md.CodMateria, am.NombreMateria, am.NombreMateria, am.NombreMateria, "
    "c.CodTipoEnsenanza, md.CodTipoMateria, IFNULL(asociada.CodMateria, 0), 0, am.NombreMateria, 0, 0, 0, 0, 0, 0, "
    "' ', 0, 0 FROM Alumno_Materia am JOIN MateriaDetalles md ON md.IDMateriaDetalles=am.CodMateriaDetalles JOIN "
    "Alumno a ON a.IDAlumno=am.CodAlumno JOIN Curso c ON c.IDCurso=a.CodCurso LEFT JOIN MateriaDetalles asociada ON "
    "asociada.IDMateriaDetalles=am.CodMateriaDetallesAsociada;"
    "CREATE TABLE Seccion_MateriaDetalles (codseccion INTEGER, codMateriaDetalles INTEGER, codMateriaDetallesAsociada "
    "INTEGER, codNumEvaluacion INTEGER, orden INTEGER, HorasSemanales TEXT COLLATE NOCASE);"
    "INSERT INTO Seccion_MateriaDetalles SELECT seccion, materia, asociada, evaluacion, MIN(orden), ' ' FROM (SELECT "
    "DISTINCT sa.CodSeccion AS seccion, d.CodMateriaDetalles AS materia, d.CodMateriaDetallesAsociada AS asociada, "
    "d.CodNumEvaluacion AS evaluacion, d.Orden AS orden FROM Alumno_MateriaDetalles d JOIN Seccion_Alumno sa ON "
    "sa.CodAlumno=d.CodAlumno) GROUP BY seccion, materia, asociada, evaluacion;";

// The rows of the two tables the repair makes, each as a line of text, in
// order.
QStringList TablasReparadas(const QString& ruta)
{
    QStringList filas;
    LecturaBase lectura(ruta);
    for (const char* sql : {"SELECT 'Materia', * FROM Materia", "SELECT 'Seccion', * FROM Seccion_MateriaDetalles"})
        lectura.Filas(sql, {}, [&](const FilaBase& f) {
            QStringList valores;
            for (int c = 0; c < 19; ++c)
                valores << f.Texto(c);
            filas << valores.join(u'|');
        });
    filas.sort();
    return filas;
}

// The repair of an older publication, as the summary makes it when it
// connects one, beside its baseline run through SQLite directly, each on a
// file already open, with the program's durability (synchronous EXTRA).
// After the timing, the run checks that both made the same rows.
void BM_Reparacion(benchmark::State& state)
{
    ColegioGrande& colegio = ColegioGrande::De(int(state.range(0)));
    PublicacionAntigua programa(colegio, QStringLiteral("antigua.mdb"));
    PublicacionAntigua base(colegio, QStringLiteral("antigua_base.mdb"));
    MedirConBase(
        state,
        [&] {
            programa.Antigua();   // made older again, untimed
            const auto db = abrirBase(programa.ruta);
            bool reparada = false;
            const qint64 tiempo = Cronometrar([&] { reparada = informes::RepararPublicacion(*db); });
            if (!reparada)
                state.SkipWithError("the publication was not repaired");
            return tiempo;
        },
        [&] {
            base.Antigua();
            sqlite3* db = nullptr;
            sqlite3_open(base.ruta.toUtf8().constData(), &db);
            sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
            const qint64 tiempo = Cronometrar([&] {
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                if (sqlite3_exec(db, ReparacionBase, nullptr, nullptr, nullptr) != SQLITE_OK)
                    state.SkipWithError(sqlite3_errmsg(db));
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            });
            sqlite3_close(db);
            return tiempo;
        });
    const QStringList hechas = TablasReparadas(programa.ruta), hechasBase = TablasReparadas(base.ruta);
    if (hechas.isEmpty() || hechas != hechasBase) {
        qsizetype i = 0;
        while (i < hechas.size() && i < hechasBase.size() && hechas[i] == hechasBase[i])
            ++i;
        state.SkipWithError(QStringLiteral("the baseline makes other rows: the program's %1 rows, the baseline's %2, "
                                           "first differing: \"%3\" and \"%4\"")
                                .arg(hechas.size())
                                .arg(hechasBase.size())
                                .arg(hechas.value(i), hechasBase.value(i))
                                .toStdString()
                                .c_str());
    }
    state.counters["filas"] = double(hechas.size());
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
