// The report cards of 3º Primaria A, 35 to 280 pupils, in the second
// evaluation: "Ver Informe" in the wizard, with its progress frame, to the
// preview window shown with its first page painted (BM_Boletines_Ver), and
// "Guardar como PDF" in that window to the finished file
// (BM_Boletines_Pdf), each against its baseline (LineaBase.h; its time and
// the ratio in the counters base_ms and ratio). Run with
//   build-release/bin/bench_boletines --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// on a Release build.
#include "LineaBase.h"

#include "boletines/frmQIBoletinFinal.h"
#include "ui_frmQIBoletinFinal.h"

namespace {

using namespace bench;

// The wizard with the cards of the section chosen.
struct Boletines {
    explicit Boletines(int alumnos) : colegio(ColegioGrande::De(alumnos))
    {
        ventana.show();
        QApplication::processEvents();
        ColegioGrande::Elegir(ventana.ui()->cboTipoEnsenanza, QStringLiteral("Educación Primaria"));
        ColegioGrande::Elegir(ventana.ui()->cboCursos, QStringLiteral("3º Primaria"));
        ColegioGrande::Elegir(ventana.ui()->cboSecciones, QStringLiteral("3º Primaria A"));
        ColegioGrande::Elegir(ventana.ui()->cboEvaluaciones, QStringLiteral("2ª Evaluación"));
    }
    std::function<void()> Pedir()
    {
        return [this] { ventana.ui()->cmdInformes_2->click(); };
    }

    ColegioGrande& colegio;
    informes::boletines::frmQIBoletinFinal ventana;
};

// The baseline's report cards, on portrait A4 pages: a card per pupil in
// alphabetical order, from a new page, under a heading that every page of
// it repeats (the pupil, his section, the evaluation and its date, the
// tutor, the grading system and the column names); a line per area with
// its grade texts, then one per criterion under it, each line as high as
// its longest text's lines, an area and its criteria kept on one page; at
// the end the absences, the legend of the work habits, the tutor's
// observation and signature. The pupil and the evaluation at every foot.
InformeBase InformeBoletines(const ColegioGrande& colegio)
{
    enum Fuente { Titulo, Subtitulo, Etiqueta, Dato, Columna, Linea, Objetivo, Pie };
    InformeBase informe(false, {{13, true}, {10, false}, {8, false}, {9, true}, {8, true}, {8.5, false}, {7.5, false},
                                {7, false}});
    LecturaBase lectura(colegio.Publicacion());
    const int seccion = sc::seccion3PrimariaA, evaluacion = sc::evaluacion2, tipo = sc::primaria;

    // The names of the grading system and of its kinds: the areas' and the
    // criteria's, joined, for the first column; the areas' grade types of
    // order 1 to 5 for the others; the work habits' with their two grade
    // types for the legend.
    QString sistema, tipoEnsenanza;
    lectura.Filas("SELECT s.Nombre, te.Nombre FROM SistemaCalificacion s JOIN TipoEnsenanza te ON "
                  "te.IDTipoEnsenanza=s.CodTipoEnsenanza WHERE s.CodTipoEnsenanza=?1 ORDER BY s.rowid LIMIT 1",
                  {tipo}, [&](const FilaBase& f) {
                      sistema = f.Texto(0);
                      tipoEnsenanza = f.Texto(1);
                  });
    QStringList areas;
    QString titulos[6] = {{}, QStringLiteral("Calificación"), QStringLiteral("Conceptos"), QStringLiteral("Procedimientos"),
                          QStringLiteral("Actitud"), QStringLiteral("Observaciones")};
    QString habitos, habito[3];
    lectura.Filas("SELECT tm.IDTipoMateria, tm.Nombre, tm.CodEspecificarTipoMateria, tn.Orden, tn.Nombre, tn.Materia FROM "
                  "TipoMateria tm JOIN SistemaCalificacion s ON s.IDSistemaCalificacion=tm.CodSistemaCalificacion "
                  "LEFT JOIN TipoNota tn ON tn.CodTipoMateria=tm.IDTipoMateria WHERE s.CodTipoEnsenanza=?1 "
                  "ORDER BY tm.IDTipoMateria, tn.IDTipoNota",
                  {tipo}, [&, ultimo = -1](const FilaBase& f) mutable {
                      const int kind = f.Entero(2), orden = f.Entero(3);
                      if ((kind == 1 || kind == 2) && f.Entero(0) != ultimo)
                          areas << f.Texto(1);
                      ultimo = f.Entero(0);
                      if (kind == 1 && f.Entero(5) == -1 && orden >= 1 && orden <= 5 && !f.Texto(4).isEmpty())
                          titulos[orden] = f.Texto(4);
                      if (kind == 3) {
                          habitos = f.Texto(1);
                          if (orden == 1 || orden == 2)
                              habito[orden] = f.Texto(4);
                      }
                  });
    titulos[0] = areas.join(u'/');
    const QString leyenda = habitos + (habito[1].isEmpty() ? QString() : QStringLiteral(": ") + habito[1])
        + (habito[2].isEmpty() ? QString() : QStringLiteral(" / ") + habito[2]);

    // What every card of the section shows: course, section, branch ("X"
    // in primary education when no pupil of the section takes a subject
    // of the work habits that hangs under no other), the evaluation, its
    // date and the tutor.
    QStringList comunes;
    lectura.Filas(
        "SELECT c.Descripcion, s.Descripcion, CASE WHEN EXISTS (SELECT 1 FROM MateriaDetalles md CROSS JOIN "
        "TipoMateria t ON t.IDTipoMateria=md.CodTipoMateria CROSS JOIN Alumno_Materia am ON "
        "am.CodMateriaDetalles=md.IDMateriaDetalles WHERE md.CodSeccion=s.IDSeccion AND "
        "am.CodMateriaDetallesAsociada=0 AND t.CodEspecificarTipoMateria=3) THEN s.Rama ELSE 'X' END, "
        "ne.Descripcion, substr(sn.Fecha,9,2) || '/' || substr(sn.Fecha,6,2) || '/' || substr(sn.Fecha,1,4), "
        "TRIM(IFNULL(p.Nombre,'') || ' ' || IFNULL(p.Apellido1,'') || ' ' || IFNULL(p.Apellido2,'')) FROM Seccion s "
        "JOIN Curso c ON c.IDCurso=s.CodCurso JOIN NumEvaluacion ne ON ne.IDNumEvaluacion=?2 LEFT JOIN "
        "Seccion_NumEvaluacion sn ON sn.CodSeccion=s.IDSeccion AND sn.CodNumEvaluacion=?2 LEFT JOIN Personal p ON "
        "p.IDPersonal=s.CodTutor WHERE s.IDSeccion=?1",
        {seccion, evaluacion}, [&](const FilaBase& f) {
            for (int c = 0; c < 6; ++c)
                comunes << f.Texto(c);
        });
    enum { Curso, Seccion, Rama, Evaluacion, Fecha, Tutor };

    // The pupils, in alphabetical order, each with what his card shows of
    // him: name, number, support measure, absences, lateness and the
    // tutor's observation.
    struct Tarjeta {
        int id;
        QString nombre, numero, medida, ausencias, retrasos, observacion;
    };
    std::vector<Tarjeta> tarjetas;
    QHash<int, size_t> tarjetaDe;
    lectura.Filas(
        "SELECT a.IDAlumno, TRIM(IFNULL(a.Apellido_1,'') || ' ' || IFNULL(a.Apellido_2,'')) || ', ' || "
        "IFNULL(a.Nombre,''), a.OrdenSeccion, CASE (SELECT RE_AC_DIV FROM Seccion_Alumno WHERE CodSeccion=?1 AND "
        "CodAlumno=a.IDAlumno ORDER BY rowid LIMIT 1) WHEN 1 THEN 'Refuerzo Educativo' WHEN 2 THEN 'Adaptación "
        "Curricular' WHEN 3 THEN 'Diversificación' END, n.Ausencias, n.Retrasos, observacion.Descripcion FROM Alumno "
        "a JOIN Alumno_NumEvaluacion n ON n.CodAlumno=a.IDAlumno AND n.CodNumEvaluacion=?2 LEFT JOIN Nota observacion "
        "ON observacion.IDNota=n.CodNotaObservacion WHERE a.CodSeccion=?1 ORDER BY IFNULL(a.Apellido_1,'') COLLATE "
        "ESPANOL, IFNULL(a.Apellido_2,'') COLLATE ESPANOL, IFNULL(a.Nombre,'') COLLATE ESPANOL, a.IDAlumno",
        {seccion, evaluacion}, [&](const FilaBase& f) {
            tarjetas.push_back({f.Entero(0), f.Texto(1), f.Texto(2), f.Texto(3), f.Texto(4), f.Texto(5), f.Texto(6)});
            tarjetaDe.insert(f.Entero(0), tarjetas.size() - 1);
        });

    // Each pupil's lines: an area, then the criteria under it, by their
    // order; the short texts of the grade and the attitude, the whole
    // ones of the observation, the concept and the procedure. The names
    // are read in one pass over the table that holds them, which has no
    // lookup by pupil.
    struct LineaTarjeta {
        bool criterio;
        QString textos[6];   // name, grade, attitude, observation, concept, procedure
    };
    std::vector<std::vector<LineaTarjeta>> lineas(tarjetas.size());
    lectura.Filas(
        "SELECT d.CodAlumno, d.CodMateriaDetallesAsociada<>0, am.NombreMateria, nota.DescripcionCorta, "
        "actitud.DescripcionCorta, observacion.Descripcion, concepto.Descripcion, procedimiento.Descripcion FROM "
        "Alumno_Materia am CROSS JOIN Alumno a ON a.IDAlumno=am.CodAlumno CROSS JOIN Alumno_MateriaDetalles d ON "
        "d.CodAlumno=am.CodAlumno AND d.CodMateriaDetalles=am.CodMateriaDetalles AND d.CodNumEvaluacion IN (0, ?2) "
        "LEFT JOIN "
        "Alumno_MateriaDetalles area ON area.CodAlumno=d.CodAlumno AND area.CodMateriaDetalles=d.CodMateriaDetallesAsociada "
        "AND area.CodNumEvaluacion IN (0, ?2) LEFT JOIN Evaluacion e ON "
        "e.CodAlumno_MateriaDetalles=d.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=?2 LEFT JOIN Nota nota ON "
        "nota.IDNota=e.CodNota LEFT JOIN Nota actitud ON actitud.IDNota=e.CodNotaActitud LEFT JOIN Nota observacion ON "
        "observacion.IDNota=e.CodNotaObservacion LEFT JOIN Nota concepto ON concepto.IDNota=e.CodNotaConcepto LEFT "
        "JOIN Nota procedimiento ON procedimiento.IDNota=e.CodNotaProcedimiento WHERE a.CodSeccion=?1 ORDER BY "
        "d.CodAlumno, IFNULL(area.Orden, d.Orden), d.CodMateriaDetallesAsociada<>0, d.Orden",
        {seccion, evaluacion}, [&](const FilaBase& f) {
            const auto tarjeta = tarjetaDe.constFind(f.Entero(0));
            if (tarjeta == tarjetaDe.constEnd())
                return;
            LineaTarjeta& l = lineas[*tarjeta].emplace_back(LineaTarjeta{f.Entero(1) != 0, {}});
            for (int c = 0; c < 6; ++c)
                l.textos[c] = f.Texto(c + 2);
        });

    constexpr int Izquierda = 850, Ancho = 11906 - 2 * Izquierda, Arriba = 700, Pies = 16838 - 700 - 300, Alto = 420;
    // The columns: the name, then grade, attitude, observation, concept
    // and procedure; the last three hold long texts, read from the left.
    const int anchos[] = {0, 1300, 1100, 1420, 1420, 1510};
    const int titulo[] = {0, 1, 4, 5, 2, 3};
    int xs[7] = {0, Ancho - 1300 - 1100 - 1420 - 1420 - 1510};
    for (int c = 1; c < 6; ++c)
        xs[c + 1] = xs[c] + anchos[c];
    const auto caja = [&](int x, int y, int w, int h) { return QRect(Izquierda + x, y, w, h); };

    int y = 0;
    const Tarjeta* tarjeta = nullptr;
    std::vector<const Tarjeta*> tarjetaDePagina;
    const auto empezarPagina = [&] {
        informe.NuevaPagina();
        tarjetaDePagina.push_back(tarjeta);
        const Tarjeta& t = *tarjeta;
        y = Arriba;
        informe.Escribir(caja(0, y, Ancho, 360), Titulo, QStringLiteral("INFORME DE EVALUACIÓN"), Lado::Centro);
        informe.Escribir(caja(0, y + 380, Ancho, 280), Subtitulo, tipoEnsenanza, Lado::Centro);
        informe.Raya(QLine(Izquierda, y + 720, Izquierda + Ancho, y + 720), 20);
        y += 800;
        informe.Marco(caja(0, y + 40, Ancho, 1260), 10);
        struct Campo {
            const char* etiqueta;
            int x, fila, ancho;
            QString valor;
            int anchoValor;
        };
        const Campo datos[] = {{"Alumno/a:", 150, 120, 1300, t.nombre, 5700},
                               {"Nº de orden:", 7300, 120, 1300, t.numero, 1300},
                               {"Curso:", 150, 400, 1300, comunes[Curso], 2600},
                               {"Sección:", 4200, 400, 1000, comunes[Seccion], 2000},
                               {"Rama:", 7300, 400, 1300, comunes[Rama], 1300},
                               {"Evaluación:", 150, 680, 1300, comunes[Evaluacion], 2700},
                               {"Fecha:", 7300, 680, 1300, comunes[Fecha], 1300},
                               {"Tutor/a:", 150, 960, 1300, comunes[Tutor], 3900},
                               {"Medidas de apoyo:", 5500, 960, 1800, t.medida, Ancho - 7400}};
        for (const Campo& dato : datos) {
            informe.Escribir(caja(dato.x, y + dato.fila, dato.ancho, 280), Etiqueta, QString::fromUtf8(dato.etiqueta));
            informe.Escribir(caja(dato.x + dato.ancho, y + dato.fila, dato.anchoValor, 280), Dato, dato.valor);
        }
        y += 1380;
        informe.Escribir(caja(0, y + 20, 2300, 280), Etiqueta, QStringLiteral("Sistema de calificación:"));
        informe.Escribir(caja(2300, y + 20, Ancho - 2300, 280), Dato, sistema);
        y += 320;
        informe.Raya(QLine(Izquierda, y, Izquierda + Ancho, y), 10);
        for (int c = 0; c < 6; ++c)
            informe.Escribir(caja(xs[c], y + 30, c ? anchos[c] : xs[1], 380), Columna, titulos[titulo[c]],
                             c ? Lado::Centro : Lado::Izquierda);
        informe.Raya(QLine(Izquierda, y + 430, Izquierda + Ancho, y + 430), 10);
        y += 440;
    };
    // A band that the rest of the page cannot hold starts the next one.
    const auto sitio = [&](int alto) {
        if (y + alto > Pies)
            empezarPagina();
    };
    // How high a line prints: its texts that grow take the lines they need.
    const auto altoDe = [&](const LineaTarjeta& l) {
        const int nombre = l.criterio ? Objetivo : Linea;
        qreal texto = informe.Partir(nombre, xs[1] - (l.criterio ? 300 : 0) - 2 * Sangria, l.textos[0]).size()
            * informe.AltoLinea(nombre);
        for (int c = 3; c < 6; ++c)
            texto = std::max(texto, informe.Partir(Linea, anchos[c] - 2 * Sangria, l.textos[c]).size()
                                        * informe.AltoLinea(Linea));
        return Alto + std::max(0, int(std::ceil(texto)) - (Alto - 20));
    };

    for (size_t t = 0; t < tarjetas.size(); ++t) {
        tarjeta = &tarjetas[t];
        empezarPagina();
        const std::vector<LineaTarjeta>& suyas = lineas[t];
        for (size_t i = 0; i < suyas.size();) {
            // An area and its criteria, kept on one page.
            size_t fin = i + 1;
            int bloque = altoDe(suyas[i]);
            while (fin < suyas.size() && suyas[fin].criterio)
                bloque += altoDe(suyas[fin++]);
            sitio(bloque);
            for (; i < fin; ++i) {
                const LineaTarjeta& l = suyas[i];
                const int alto = altoDe(l);
                sitio(alto);
                const int sangria = l.criterio ? 300 : 0;
                informe.EscribirPartido(caja(sangria, y + 10, xs[1] - sangria, Alto - 20), l.criterio ? Objetivo : Linea,
                                        l.textos[0]);
                for (int c = 1; c < 6; ++c) {
                    const QRect celda = caja(xs[c], y + 10, anchos[c], Alto - 20);
                    if (c < 3)
                        informe.Escribir(celda, Linea, l.textos[c], Lado::Centro);
                    else
                        informe.EscribirPartido(celda, Linea, l.textos[c]);
                }
                informe.Raya(QLine(Izquierda, y + alto - 5, Izquierda + Ancho, y + alto - 5), 5);
                y += alto;
            }
        }
        sitio(420);
        informe.Escribir(caja(0, y + 100, 2200, 280), Etiqueta, QStringLiteral("Faltas de asistencia:"));
        informe.Escribir(caja(2200, y + 100, 800, 280), Dato, tarjeta->ausencias);
        informe.Escribir(caja(3200, y + 100, 1100, 280), Etiqueta, QStringLiteral("Retrasos:"));
        informe.Escribir(caja(4300, y + 100, 800, 280), Dato, tarjeta->retrasos);
        y += 420;
        sitio(360);
        informe.Escribir(caja(0, y + 40, Ancho, 280), Etiqueta, leyenda);
        y += 360;
        sitio(1000);
        informe.Escribir(caja(0, y + 100, Ancho, 280), Columna, QStringLiteral("Observaciones del tutor/a:"));
        informe.Marco(caja(0, y + 380, Ancho, 580), 10);
        informe.EscribirPartido(caja(60, y + 400, Ancho - 120, 540), Linea, tarjeta->observacion);
        y += 1000;
        sitio(760);
        informe.Escribir(caja(6000, y + 120, Ancho - 6000, 280), Etiqueta, QStringLiteral("El/La tutor/a"), Lado::Centro);
        informe.Escribir(caja(6000, y + 460, Ancho - 6000, 280), Dato, comunes[Tutor], Lado::Centro);
        y += 760;
    }
    for (size_t p = 0; p < tarjetaDePagina.size(); ++p) {
        informe.IrA(p);
        informe.Escribir(caja(0, Pies + 60, 6000, 240), Pie, tarjetaDePagina[p]->nombre);
        informe.Escribir(caja(6000, Pies + 60, Ancho - 6000, 240), Pie, comunes[Evaluacion], Lado::Derecha);
    }
    return informe;
}

void BM_Boletines_Ver(benchmark::State& state)
{
    Boletines boletines(int(state.range(0)));
    MedirVista(state, boletines.colegio, boletines.Pedir(), InformeBoletines);
}

void BM_Boletines_Pdf(benchmark::State& state)
{
    Boletines boletines(int(state.range(0)));
    MedirGuardado(state, boletines.colegio, boletines.Pedir(), InformeBoletines);
}

} // namespace

int main(int argc, char** argv)
{
    ColegioGrande::Registrar({{"BM_Boletines_Ver", BM_Boletines_Ver}, {"BM_Boletines_Pdf", BM_Boletines_Pdf}});
    return ejecutar(argc, argv, ColegioGrande::Cerrar);
}
