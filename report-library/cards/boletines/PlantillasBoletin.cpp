#include "PlantillasBoletin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace informes::boletines {

namespace {

// A4 portrait, in twips.
constexpr int AnchoPagina = 11906;
constexpr int Margen = 850;
constexpr int Ancho = AnchoPagina - 2 * Margen;   // the printable width

enum class Columna { Nota, Actitud, Observacion, Concepto, Procedimiento, Medidas };

// A grade column and its width. A column holds a short grade text
// (centred) or a long description, read from the left, whose line grows to
// hold it; observations are always long, support measures never (they are
// one of three short texts).
struct ColumnaVariante {
    Columna columna;
    int ancho;
    bool larga = false;
};

struct Variante {
    const char* archivo;
    bool final;
    const char* subinforme;   // "54 Sub.rpt", "Observaciones sub.rpt" or none
    std::vector<ColumnaVariante> columnas;
    int alto;                 // of a subject line as designed: one row (300), or room for two; its texts grow it
    bool leyendaValores;      // primary education: the labels of the values
    bool ciclos;              // secondary education: "1º 2º 3º"
};

// A subject line with room for two lines of its texts; a longer text grows it.
constexpr int DosLineas = 420;

const char* const SubMaterias = "54 Sub.rpt";
const char* const SubObservaciones = "Observaciones sub.rpt";

// The card of each file. Ordinary evaluations print the grade slots their
// teaching type fills, each as wide as the texts it holds; final ones the
// final grade, its observation and the support measure. The subject names
// take the rest of the width.
const std::vector<Variante>& Variantes()
{
    using C = Columna;
    const std::vector<ColumnaVariante> finales{{C::Nota, 1500}, {C::Observacion, 3700}, {C::Medidas, 2000}};
    const std::vector<ColumnaVariante> eso{
        {C::Nota, 1500}, {C::Actitud, 1200}, {C::Observacion, 1400}, {C::Concepto, 1300}, {C::Procedimiento, 1500}};
    const std::vector<ColumnaVariante> esoSinObservacion{
        {C::Nota, 1500}, {C::Actitud, 1400}, {C::Concepto, 1400}, {C::Procedimiento, 1500}};
    const std::vector<ColumnaVariante> superiores{{C::Nota, 1500}, {C::Actitud, 1500}};
    static const std::vector<Variante> variantes{
        {"48 Boletin de evaluacion infantil.rpt", false, nullptr,
         {{C::Nota, 2600, true}, {C::Actitud, 1300}, {C::Observacion, 3000}}, DosLineas, false, false},
        {"54 Boletin de evaluacion primaria.rpt", false, SubMaterias,
         {{C::Nota, 1300}, {C::Actitud, 1100}, {C::Observacion, 1420}, {C::Concepto, 1420, true},
          {C::Procedimiento, 1510, true}},
         DosLineas, true, false},
        {"55-56 Boletin final de ciclo primaria.rpt", true, nullptr, finales, DosLineas, false, false},
        {"63 Boletin secundaria con objetivos 5ev.rpt", false, SubMaterias, eso, 380, false, true},
        {"63 Boletin de evaluacion secundariaMOD.rpt", false, SubObservaciones, esoSinObservacion, 380, false, true},
        {"63 Boletin secundaria con objetivos 3ev.rpt", false, SubMaterias, eso, 380, false, true},
        {"63 Boletin de evaluación secundaria 3ev.rpt", false, SubObservaciones, esoSinObservacion, 380, false, true},
        {"64-65 Boletin final curso-ciclo ESO.rpt", true, nullptr, finales, DosLineas, false, false},
        {"70-84 Boletin de Bachillerato y COU.rpt", false, nullptr,
         {{C::Nota, 1300}, {C::Actitud, 1300}, {C::Observacion, 3800}}, DosLineas, false, false},
        {"71-85 Boletin final de Bachillerato y COU.rpt", true, nullptr, finales, DosLineas, false, false},
        {"78 Boletin Formacion Profesional.rpt", false, SubObservaciones, superiores, 300, false, false},
        {"79 Boletin final formacion profesional.rpt", true, nullptr, finales, DosLineas, false, false},
        {"91-97 Boletin ciclos formativos y grado superior.rpt", false, SubObservaciones, superiores, 300, false, false},
        {"92-98 Boletin final ciclos formativos y grado superior.rpt", true, nullptr, finales, DosLineas, false, false},
    };
    return variantes;
}

// The line's column and the heading of each grade column. The headings are
// the grading system's names of its grade types where it has them.
struct Textos {
    const char* campo;
    const char* titulo;   // a column of the card's row
};
Textos TextosDe(Columna c, bool final)
{
    switch (c) {
    case Columna::Nota: return {"Nota", final ? "tituloFinal" : "tituloNota"};
    case Columna::Actitud: return {"NotaActitud", "tituloActitud"};
    case Columna::Observacion: return {"NotaObservacion", "tituloObservacion"};
    case Columna::Concepto: return {"NotaConcepto", "tituloConcepto"};
    case Columna::Procedimiento: return {"NotaProcedimiento", "tituloProcedimiento"};
    case Columna::Medidas: return {"MedidasAdoptadas", "tituloMedidas"};
    }
    return {};
}

QJsonObject Caja(const char* tipo, int x, int y, int w, int h, const char* fuente)
{
    return {{"type", tipo}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"font", fuente}};
}

QJsonObject Texto(const QString& texto, int x, int y, int w, int h, const char* fuente, const char* alineado = nullptr)
{
    QJsonObject e = Caja("text", x, y, w, h, fuente);
    e["text"] = texto;
    if (alineado)
        e["align"] = alineado;
    return e;
}

// Whether a field's box keeps its height (its text fitted to it, smaller or
// cut with "…" when it must) or grows with text written at any length. A
// text that continues below its line (an observation, a description) also
// grows, and is left empty where its line is repeated at the top of a page
// it runs onto: its words print once, in order; the line's name and grades
// repeat.
enum Altura { Fija, Crece, Continua };

QJsonObject Campo(const char* campo, int x, int y, int w, int h, const char* fuente, const char* alineado = nullptr,
                  Altura altura = Fija, const char* fuenteDatos = nullptr)
{
    QJsonObject e = Caja("field", x, y, w, h, fuente);
    e["field"] = campo;
    if (alineado)
        e["align"] = alineado;
    if (altura != Fija)
        e["grow"] = true;
    if (altura == Continua)
        e["repeat"] = false;
    if (fuenteDatos)
        e["source"] = fuenteDatos;
    return e;
}

QJsonObject Linea(int x, int y, int x2, int ancho = 10)
{
    return {{"type", "line"}, {"x", x}, {"y", y}, {"x2", x2}, {"y2", y}, {"width", ancho}};
}

QJsonObject Banda(int alto, const QJsonArray& elementos, const char* fuenteDatos = nullptr)
{
    QJsonObject b{{"height", alto}, {"elements", elementos}};
    if (fuenteDatos)
        b["source"] = fuenteDatos;
    return b;
}

// A band under its heading, which prints above it and again above its
// continuation on every page it runs onto.
QJsonObject ConEncabezado(QJsonObject banda, const QJsonObject& encabezado)
{
    banda["heading"] = encabezado;
    return banda;
}

// A band of a source whose rows with the same value of the column
// `bloque` are kept together on a page.
QJsonObject BandaAgrupada(int alto, const QJsonArray& elementos, const char* fuenteDatos, const char* bloque)
{
    QJsonObject b = Banda(alto, elementos, fuenteDatos);
    b["keepTogether"] = QJsonArray{bloque};
    return b;
}

// The card's row, with the texts the card prints made from its columns.
const char* const ConsultaBoletin =
    "SELECT *, TRIM(IFNULL(apellido1,'') || ' ' || IFNULL(apellido2,'')) || ', ' || IFNULL(Nombre,'') AS alumno, "
    "TRIM(IFNULL(tutornombre,'') || ' ' || IFNULL(tutorapellido1,'') || ' ' || IFNULL(tutorapellido2,'')) AS tutor, "
    "COALESCE(NULLIF(LiteralMateria,''),'Materia') AS tituloMateria, "
    "COALESCE(NULLIF(LiteralNota,''),'Calificación') AS tituloNota, "
    "COALESCE(NULLIF(LiteralActitud,''),'Actitud') AS tituloActitud, "
    "COALESCE(NULLIF(LiteralObservacion,''),'Observaciones') AS tituloObservacion, "
    "COALESCE(NULLIF(LiteralConcepto,''),'Conceptos') AS tituloConcepto, "
    "COALESCE(NULLIF(LiteralProcedimiento,''),'Procedimientos') AS tituloProcedimiento, "
    "'Calificación final' AS tituloFinal, 'Medidas adoptadas' AS tituloMedidas, "
    "CASE promocion WHEN 1 THEN 'Sí' WHEN 2 THEN 'No' ELSE '' END AS textoPromocion, "
    "TRIM(IFNULL(ciclo1,'') || '  ' || IFNULL(ciclo2,'') || '  ' || IFNULL(ciclo3,'')) AS ciclos "
    "FROM [Datos para Boletines] ORDER BY rowid";

// The subject lines of a card in the order they were written: a subject,
// then the lines that hang under it (those naming it as their associated
// subject, whatever their kind), set in beneath it; and the legend of the
// values' grades of primary education ("Actitudes: Valoración /
// Evolución"). A line of its own stands at the left, whatever its kind. A
// subject and the lines under it share their block number, to be kept
// together on a page.
const char* const ConsultaLineas =
    "SELECT codBoletin AS IDBoletin, CASE WHEN IFNULL(codmateriaasociada,0)<>0 THEN '' ELSE Materia END AS materia, "
    "SUM(CASE WHEN IFNULL(codmateriaasociada,0)<>0 THEN 0 ELSE 1 END) OVER (PARTITION BY codBoletin ORDER BY rowid) "
    "AS bloque, "
    "CASE WHEN IFNULL(codmateriaasociada,0)<>0 THEN Materia ELSE '' END AS objetivo, Nota, NotaActitud, NotaObservacion, "
    "NotaConcepto, NotaProcedimiento, MedidasAdoptadas, "
    "TRIM(IFNULL(LiteralValorActitud,'')) || CASE WHEN TRIM(IFNULL(literaltiponota1,''))<>'' "
    "THEN ': ' || TRIM(literaltiponota1) ELSE '' END || CASE WHEN TRIM(IFNULL(LiteralValorActitud2,''))<>'' "
    "THEN ' / ' || TRIM(LiteralValorActitud2) ELSE '' END AS leyenda "
    "FROM [Evaluacion Boletines] ORDER BY rowid";

// The observation texts of a card, one per subject that has one.
const char* const ConsultaObservaciones =
    "SELECT codBoletin AS IDBoletin, Materia, NotaObservacion FROM [Evaluacion Boletines] "
    "WHERE NotaObservacion <> '' ORDER BY rowid";

QJsonObject Plantilla(const Variante& v)
{
    const char* lineas = v.subinforme && QByteArray(v.subinforme) == SubMaterias ? SubMaterias : "lineas";
    const bool observacionesAparte = v.subinforme && QByteArray(v.subinforme) == SubObservaciones;

    QJsonObject fuentes{
        {"main", QJsonObject{{"sql", ConsultaBoletin}}},
        {lineas, QJsonObject{{"sql", ConsultaLineas}, {"link", QJsonArray{"IDBoletin"}}}},
    };
    if (observacionesAparte)
        fuentes[SubObservaciones] = QJsonObject{{"sql", ConsultaObservaciones}, {"link", QJsonArray{"IDBoletin"}}};

    // Title, teaching type and the pupil's box.
    QJsonArray cabecera;
    cabecera.append(Banda(800, {
        QJsonObject{{"type", "parameter"}, {"name", "Titulo1"}, {"x", 0}, {"y", 0}, {"w", Ancho}, {"h", 360},
                    {"font", "titulo"}, {"align", "center"}},
        Campo("NombreTipoEnsenanza", 0, 380, Ancho, 280, "subtitulo", "center"),
        Linea(0, 720, Ancho, 20),
    }));
    const int etiqueta = 1300, valor = 1450, derecha = 7300, valorDerecha = 8700;
    QJsonArray alumno{
        QJsonObject{{"type", "box"}, {"x", 0}, {"y", 40}, {"w", Ancho}, {"h", 1260}, {"width", 10}},
        Texto("Alumno/a:", 150, 120, etiqueta, 280, "etiqueta"),
        Campo("alumno", valor, 120, 5700, 280, "dato"),
        Texto("Nº de orden:", derecha, 120, etiqueta, 280, "etiqueta"),
        Campo("numero", valorDerecha, 120, 1300, 280, "dato"),
        Texto("Curso:", 150, 400, etiqueta, 280, "etiqueta"),
        Campo("Curso", valor, 400, 2600, 280, "dato"),
        Texto("Sección:", 4200, 400, 1000, 280, "etiqueta"),
        Campo("Seccion", 5200, 400, 2000, 280, "dato"),
        Texto("Rama:", derecha, 400, etiqueta, 280, "etiqueta"),
        Campo("rama", valorDerecha, 400, 1300, 280, "dato"),
        Texto("Evaluación:", 150, 680, etiqueta, 280, "etiqueta"),
        Campo("Evaluacion", valor, 680, 2700, 280, "dato"),
        Texto("Fecha:", derecha, 680, etiqueta, 280, "etiqueta"),
        Campo("fecha", valorDerecha, 680, 1300, 280, "dato"),
        Texto("Tutor/a:", 150, 960, etiqueta, 280, "etiqueta"),
        Campo("tutor", valor, 960, 3900, 280, "dato"),
        Texto("Medidas de apoyo:", 5500, 960, 1800, 280, "etiqueta"),
        Campo("medidas", derecha, 960, Ancho - derecha - 100, 280, "dato"),
    };
    if (v.ciclos) {
        alumno.append(Texto("Evaluaciones:", 4200, 680, 1300, 280, "etiqueta"));
        alumno.append(Campo("ciclos", 5500, 680, 1700, 280, "dato"));
    }
    cabecera.append(Banda(1380, alumno));
    cabecera.append(Banda(320, {
        Texto("Sistema de calificación:", 0, 20, 2300, 280, "etiqueta"),
        Campo("sistemacalificacion", 2300, 20, Ancho - 2300, 280, "dato"),
    }));

    // The headings of the subject lines and the lines themselves.
    int anchoColumnas = 0;
    for (const ColumnaVariante& c : v.columnas)
        anchoColumnas += c.ancho;
    const int anchoMateria = Ancho - anchoColumnas;
    const int alto = v.alto;
    // Subject names and long descriptions grow the line; short grades fit
    // its height.
    QJsonArray titulos{Linea(0, 0, Ancho), Campo("tituloMateria", 0, 30, anchoMateria, 380, "columna")};
    QJsonArray celdas{
        Campo("materia", 0, 10, anchoMateria, alto - 20, "linea", nullptr, Crece),
        Campo("objetivo", 300, 10, anchoMateria - 300, alto - 20, "objetivo", nullptr, Crece),
    };
    int x = anchoMateria;
    for (const ColumnaVariante& c : v.columnas) {
        const Textos t = TextosDe(c.columna, v.final);
        titulos.append(Campo(t.titulo, x, 30, c.ancho, 380, "columna", "center"));
        const bool larga = c.larga || c.columna == Columna::Observacion;
        const bool izquierda = larga || c.columna == Columna::Medidas;
        celdas.append(Campo(t.campo, x, 10, c.ancho, alto - 20, "linea", izquierda ? nullptr : "center",
                            larga ? Continua : Fija));
        x += c.ancho;
    }
    titulos.append(Linea(0, 430, Ancho));
    celdas.append(Linea(0, alto - 5, Ancho, 5));

    // Absences and promotion, the observation texts, the tutor's
    // observation and the signature.
    QJsonArray pie;
    QJsonArray faltas{
        Texto("Faltas de asistencia:", 0, 100, 2200, 280, "etiqueta"),
        Campo("ausencias", 2200, 100, 800, 280, "dato"),
        Texto("Retrasos:", 3200, 100, 1100, 280, "etiqueta"),
        Campo("retrasos", 4300, 100, 800, 280, "dato"),
    };
    if (v.final) {
        faltas.append(Texto("Promociona:", 5600, 100, 1400, 280, "etiqueta"));
        faltas.append(Campo("textoPromocion", 7000, 100, 800, 280, "dato"));
    }
    pie.append(Banda(420, faltas));
    // The legend explains the grades above it: it never starts a page.
    if (v.leyendaValores) {
        QJsonObject leyenda = Banda(360, {Campo("leyenda", 0, 40, Ancho, 280, "etiqueta", nullptr, Fija, lineas)});
        leyenda["keepWithPrevious"] = true;
        pie.append(leyenda);
    }
    // Each block of observations under its label, also where it runs on.
    if (observacionesAparte)
        pie.append(ConEncabezado(Banda(520, {
            Campo("Materia", 0, 20, 2800, 480, "columna", nullptr, Crece),
            Campo("NotaObservacion", 2800, 20, Ancho - 2800, 480, "linea", nullptr, Continua),
        }, SubObservaciones), Banda(420, {Texto("Observaciones de las materias:", 0, 120, Ancho, 280, "columna")})));
    pie.append(ConEncabezado(Banda(620, {
        QJsonObject{{"type", "box"}, {"x", 0}, {"y", 0}, {"w", Ancho}, {"h", 580}, {"width", 10}},
        Campo("observacion", 60, 20, Ancho - 120, 540, "linea", nullptr, Crece),
    }), Banda(380, {Texto("Observaciones del tutor/a:", 0, 100, Ancho, 280, "columna")})));
    // The tutor signs under at least the card's last line, never alone.
    QJsonObject firma = Banda(760, {
        Texto("El/La tutor/a", 6000, 120, Ancho - 6000, 280, "etiqueta", "center"),
        Campo("tutor", 6000, 460, Ancho - 6000, 280, "dato", "center"),
    });
    firma["keepWithPrevious"] = true;
    pie.append(firma);

    const QJsonObject fuente{{"family", "DejaVu Sans"}};
    auto tipo = [&](double puntos, bool negrita) {
        QJsonObject f = fuente;
        f["points"] = puntos;
        if (negrita)
            f["bold"] = true;
        return f;
    };
    return {
        {"page", QJsonObject{{"size", "A4"}, {"orientation", "portrait"}, {"left", Margen}, {"top", 700},
                             {"right", Margen}, {"bottom", 700}}},
        {"fonts", QJsonObject{{"titulo", tipo(13, true)}, {"subtitulo", tipo(10, false)}, {"etiqueta", tipo(8, false)},
                              {"dato", tipo(9, true)}, {"columna", tipo(8, true)}, {"linea", tipo(8.5, false)},
                              {"objetivo", tipo(7.5, false)}, {"pie", tipo(7, false)}}},
        {"parameters",
         QJsonObject{{"Titulo1", v.final ? "INFORME DE EVALUACIÓN FINAL" : "INFORME DE EVALUACIÓN"}}},
        {"sources", fuentes},
        {"sortKeys", QJsonObject{{"Alumno", QJsonObject{{"field", "alumno"}}},
                                 {"NombreAlumno", QJsonObject{{"field", "alumno"}}}}},
        // One card a page at least: each card starts a page, and a card
        // that runs onto another page repeats its header there.
        {"groups", QJsonArray{QJsonObject{{"keys", QJsonArray{"IDBoletin"}}, {"pageBreak", true},
                                          {"repeatHeader", true}, {"header", cabecera}, {"footer", pie}}}},
        // The column headings head the subject lines, on every page they run onto.
        {"detail", ConEncabezado(BandaAgrupada(alto, celdas, lineas, "bloque"), Banda(440, titulos))},
        {"pageFooter", Banda(300, {
            Campo("alumno", 0, 60, 6000, 240, "pie"),
            Campo("Evaluacion", 6000, 60, Ancho - 6000, 240, "pie", "right"),
        })},
    };
}

} // namespace

QStringList NombresPlantillasBoletin()
{
    QStringList nombres;
    for (const Variante& v : Variantes())
        nombres << QString::fromUtf8(v.archivo);
    return nombres;
}

QByteArray PlantillaBoletin(const QString& archivo)
{
    for (const Variante& v : Variantes())
        if (archivo == QString::fromUtf8(v.archivo))
            return QJsonDocument(Plantilla(v)).toJson(QJsonDocument::Indented);
    return {};
}

} // namespace informes::boletines
