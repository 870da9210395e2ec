// Reports of the school's publication whose rows break over pages, asked for
// in their wizards as a teacher does, previewed and saved with "Guardar como
// PDF", and read back from the PDF: no word below a page's body or off the
// sheet, the preview's pages those of the PDF, every word of a long text
// once and in order under a line that names its row on every page it runs
// onto, and headings, signatures and totals in company.
//
// Long texts are written into the publication as numbered words (prefix
// and four digits): grades' descriptions, a surname. A page is made to end
// where a case wants by a report header as tall as the room to take away,
// measured on the report laid out without it.

#include "PruebaColegio.h"

#include "FilaContinuada.h"
#include "PdfText.h"
#include "cConfiguracion.h"
#include "db/Database.h"
#include "report/Output.h"
#include "report/ReportEngine.h"
#include "system/Messages.h"
#include "system/Modal.h"

#include <QAction>
#include <QRegularExpression>
#include <QPrintPreviewWidget>

#include <functional>
#include <map>

namespace {

namespace sc = fixtures::school;
using testsupport::PdfWord;

// A text written as numbered words, and the words that must name its row
// above it on every page it runs onto after its first.
struct Numerado {
    const char* prefijo;
    int palabras;
    QStringList nombres;
    bool esNombre = false;   // the row's name: its first words print again where the row runs on
};

enum class Asistente { Resumen, Boletines, Materias };

// Where a page must end, measured on the report laid out without a
// report's header: the height of the header that makes it so (in twips).
using Relleno = std::function<int(const plat::report::Document&, int cuerpo)>;
// What a case checks beyond the common rules, in the PDF's words on the
// report's page: faults.
using Comprobacion = std::function<QStringList(const std::vector<PdfWord>&, const testsupport::Pagina&)>;

struct Caso {
    const char* nombre;
    Asistente asistente;
    Eleccion eleccion;
    std::function<void(plat::db::Connection&)> enmienda;
    std::vector<Numerado> numerados;
    Relleno relleno;
    Comprobacion comprobacion;
};

// A case as a failure names it.
inline void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// Grades with long descriptions, added to the publication.
enum : int { larga1 = 901, larga2, larga3 };

QString Numeradas(const char* prefijo, int palabras) { return testsupport::palabrasNumeradas(prefijo, palabras); }

// A grade of a grading system and kind of grade whose description is texto.
void NotaLarga(plat::db::Connection& db, int id, int sistema, int tipoNota, const QString& texto)
{
    db.execute("INSERT INTO Nota (IDNota, Descripcion, DescripcionCorta, Abreviatura, Aprobado, NotaExcepcional, "
               "CodSistemaCalificacion, CodTipoNota, CodModelo, CodCurso, CodNumEvaluacion, CodMateria, CodPersonal) "
               "VALUES (?, ?, 'Larga', 'L', -1, 0, ?, ?, 0, 0, 0, 0, 0)",
               {id, texto, sistema, tipoNota});
}

// Gives the pupil's grade row in a subject (by its place in the section's
// list) and evaluation that grade in a column of Evaluacion.
void Calificar(plat::db::Connection& db, int alumno, int puesto, int evaluacion, const char* columna, int nota)
{
    db.execute(QStringLiteral("UPDATE Evaluacion SET %1=? WHERE IDEvaluacion=?").arg(QLatin1String(columna)),
               {nota, sc::filaAlumno(alumno, puesto) * 10 + evaluacion});
}

// Gives the pupil's tutor observation in an evaluation that grade.
void ObservarTutor(plat::db::Connection& db, int alumno, int evaluacion, int nota)
{
    db.execute("UPDATE Alumno_NumEvaluacion SET CodNotaObservacion=? WHERE IDAlumno_NumEvaluacion=?",
               {nota, alumno * 10 + evaluacion});
}

void Apellido(plat::db::Connection& db, int alumno, const QString& apellido)
{
    db.execute("UPDATE Alumno SET Apellido_1=? WHERE IDAlumno=?", {apellido, alumno});
}

// Grading systems and kinds of grade of the school (fixtures/SchoolPublication.cpp).
constexpr int sistemaInfantil = 11, sistemaPrimaria = 12;
constexpr int valoracionInfantil = 1111, observacionInfantil = 1112;
constexpr int conceptosPrimaria = 1212, observacionPrimaria = 1215, logroPrimaria = 1221;
// Places in the sections' lists: the first area, and the criterion under
// Lengua of primary education.
constexpr int primeraArea = 1, leeEnVozAlta = 61;
// English in infant education, social sciences in primary.
constexpr int inglesInfantil = 4, socialesPrimaria = 4;

// The words of each page, in reading order.
std::map<int, std::vector<const PdfWord*>> PorPagina(const std::vector<PdfWord>& palabras)
{
    std::vector<const PdfWord*> todas;
    for (const PdfWord& w : palabras)
        todas.push_back(&w);
    testsupport::ordenar(todas);
    std::map<int, std::vector<const PdfWord*>> paginas;
    for (const PdfWord* w : todas)
        paginas[w->page].push_back(w);
    return paginas;
}

// The faults of a numbered text: a word missing, twice or out of order (a
// name's first words again at the top of a page aside); a page between its
// first and its last without a word of it; a page after its first without
// each of its names above its first word there.
QStringList FallosDeNumerado(const std::vector<PdfWord>& palabras, const Numerado& t)
{
    QStringList fallos;
    std::map<int, std::vector<const PdfWord*>> texto;
    for (const PdfWord* w : testsupport::numeradas(palabras, QString::fromUtf8(t.prefijo)))
        texto[w->page].push_back(w);
    std::vector<const PdfWord*> leidas;
    std::map<int, const PdfWord*> primeraDe;   // of each page, the text's first word there
    int ultima = 0;
    for (const auto& [pagina, enPagina] : texto) {
        bool arriba = true;
        for (const PdfWord* w : enPagina) {
            const int n = w->text.right(4).toInt();
            if (t.esNombre && arriba && n <= ultima)
                continue;
            arriba = false;
            primeraDe.emplace(pagina, w);
            leidas.push_back(w);
            ultima = qMax(ultima, n);
        }
    }
    fallos << testsupport::fallosDeOrden(leidas, QString::fromUtf8(t.prefijo), t.palabras);
    if (leidas.empty())
        return fallos;
    const std::map<int, std::vector<const PdfWord*>> paginas = PorPagina(palabras);
    for (int p = leidas.front()->page; p <= leidas.back()->page; ++p) {
        if (!primeraDe.count(p)) {
            fallos << QStringLiteral("page %1 holds no word of %2…").arg(p + 1).arg(t.prefijo);
            continue;
        }
        if (p == leidas.front()->page)
            continue;
        const double arriba = primeraDe[p]->box.top();
        const std::vector<const PdfWord*>& enPagina = paginas.at(p);
        for (const QString& nombre : t.nombres)
            if (std::none_of(enPagina.begin(), enPagina.end(), [&](const PdfWord* w) {
                    return w->text == nombre && w->box.bottom() <= arriba + 0.5;
                }))
                fallos << QStringLiteral("page %1: %2… goes on without «%3» above it").arg(p + 1).arg(t.prefijo, nombre);
    }
    if (leidas.front()->page == leidas.back()->page)
        fallos << QStringLiteral("%1… does not run onto another page").arg(t.prefijo);
    return fallos;
}

// The words of each subject of the report by subject, which starts the
// pages it stands on, named in their footer.
std::vector<std::vector<PdfWord>> PorMateria(const std::vector<PdfWord>& palabras, const testsupport::Pagina& pagina)
{
    std::map<int, QString> pie;
    for (const PdfWord& w : palabras)
        if (w.box.top() >= pagina.pie && !w.text.contains(QRegularExpression(QStringLiteral("^\\d+$|^Página$|^de$"))))
            pie[w.page] += w.text + u' ';
    std::vector<std::vector<PdfWord>> materias;
    QString actual;
    for (const PdfWord& w : palabras) {
        if (materias.empty() || pie[w.page] != actual) {
            actual = pie[w.page];
            materias.emplace_back();
        }
        materias.back().push_back(w);
    }
    return materias;
}

// The pages that hold a word, and whether each also holds every other.
QStringList FallosDeCompania(const std::vector<PdfWord>& palabras, const QString& palabra, const QStringList& con)
{
    QStringList fallos;
    int vista = 0;
    for (const auto& [pagina, enPagina] : PorPagina(palabras)) {
        const auto en = [&](const QString& texto) {
            return std::any_of(enPagina.begin(), enPagina.end(), [&](const PdfWord* w) { return w->text == texto; });
        };
        if (!en(palabra))
            continue;
        ++vista;
        for (const QString& otra : con)
            if (!en(otra))
                fallos << QStringLiteral("page %1: «%2» without «%3»").arg(pagina + 1).arg(palabra, otra);
    }
    if (vista == 0)
        fallos << QStringLiteral("«%1» not printed").arg(palabra);
    return fallos;
}

// The card's signature whole on each page it stands on: the tutor's name,
// which the card's header repeats on every page, printed a second time
// only under "El/La tutor/a", never on a page of its own.
QStringList FallosDeFirma(const std::vector<PdfWord>& palabras, const QString& tutor)
{
    QStringList fallos;
    for (const auto& [pagina, enPagina] : PorPagina(palabras)) {
        const auto cuantas = [&](const QString& texto) {
            return std::count_if(enPagina.begin(), enPagina.end(), [&](const PdfWord* w) { return w->text == texto; });
        };
        if (cuantas(tutor) != 1 + cuantas(QStringLiteral("El/La")))
            fallos << QStringLiteral("page %1: «%2» %3 times, «El/La» %4").arg(pagina + 1).arg(tutor)
                          .arg(cuantas(tutor)).arg(cuantas(QStringLiteral("El/La")));
    }
    return fallos;
}

// Every page headed by a card's header: its word on every page, above the
// first word of a numbered text there.
QStringList FallosDeCabecera(const std::vector<PdfWord>& palabras, const QString& cabecera, const QString& prefijo)
{
    QStringList fallos;
    for (const auto& [pagina, enPagina] : PorPagina(palabras)) {
        const auto cabeza = std::find_if(enPagina.begin(), enPagina.end(),
                                         [&](const PdfWord* w) { return w->text == cabecera; });
        const auto texto = std::find_if(enPagina.begin(), enPagina.end(),
                                        [&](const PdfWord* w) { return w->text.startsWith(prefijo); });
        if (cabeza == enPagina.end())
            fallos << QStringLiteral("page %1 without «%2»").arg(pagina + 1).arg(cabecera);
        else if (texto != enPagina.end() && (*cabeza)->box.bottom() > (*texto)->box.top() + 0.5)
            fallos << QStringLiteral("page %1: %2… above «%3»").arg(pagina + 1).arg(prefijo, cabecera);
    }
    return fallos;
}

// The top of the first text of the first page that reads texto, in twips;
// -1 when none does.
int ArribaDe(const plat::report::Document& d, const QString& texto)
{
    for (const plat::report::DrawOp& op : d.pages.at(0).ops)
        if (op.kind == plat::report::DrawOp::Kind::Text && QString(op.text).replace(u'\n', u' ').trimmed() == texto)
            return op.rect.top();
    ADD_FAILURE() << texto.toStdString() << " not on the first page";
    return -1;
}

// The pupils of the cases, with surnames no other pupil has.
const int parvulo = sc::alumno(1, 2);      // Infantil 3 años A, number 2
const int lucia = sc::alumno(2, 2);        // Infantil 5 años A, number 2
const int primariaB = sc::alumno(4, 1);    // 1º Primaria B, number 1
const int ainhoa = sc::ainhoa;             // 1º Primaria A, number 1
const int maria = sc::maria;               // 1º Primaria A, number 3
const int alumnoEso = sc::alumno(6, 1);    // 1º ESO A, number 1

const Eleccion infantil{"Educación Infantil", "Infantil 3 años", "Infantil 3 años A", "1ª Evaluación"};
const Eleccion infantil5{"Educación Infantil", "Infantil 5 años", "Infantil 5 años A", "1ª Evaluación"};
const Eleccion primaria{"Educación Primaria", "1º Primaria", "1º Primaria A", "1ª Evaluación"};
const Eleccion primariaGrupoB{"Educación Primaria", "1º Primaria", "1º Primaria B", "1ª Evaluación"};
const Eleccion eso{"Educación Secundaria Obligatoria", "1º ESO", "1º ESO A", "1ª Evaluación"};

// The rows of the matrix's totals, the last one last.
const QStringList totales{"suspensas", "asistencia", "Retrasos"};

// The matrix's page ends `filas` rows of 210 twips before the end of its
// totals, 100 twips into the first that does not fit.
Relleno AntesDelFinDeLosTotales(int filas)
{
    return [filas](const plat::report::Document& d, int cuerpo) {
        const int fin = ArribaDe(d, QStringLiteral("Retrasos")) + 210;
        return cuerpo - (fin - filas * 210 + 100);
    };
}

// A subject's observation in a card, of a length that leaves about a line
// and a half of a page under it (the windows come once a page of the
// observation's column), where the tutor's label, frame and signature once
// ended a page with the name alone on the next.
Caso ObservacionYFirma(const char* nombre, int palabras)
{
    return {nombre, Asistente::Boletines, infantil5,
            [palabras](plat::db::Connection& db) {
                NotaLarga(db, larga1, sistemaInfantil, observacionInfantil, Numeradas("obs", palabras));
                Calificar(db, lucia, inglesInfantil, sc::evaluacion1, "CodNotaObservacion", larga1);
            },
            {{"obs", palabras, {"Inglés"}}}, nullptr,
            [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) {
                return FallosDeFirma(palabras, QStringLiteral("Ibáñez"));
            }};
}

// The tutor's observation of a card, so many blank lines and then a line of
// words, that start a page the card runs onto: the blank lines that would
// keep the words from that page under the card's header are left out, and
// the header heads it as every page of a card.
Caso ObservacionDelTutorTrasBlancas(const char* nombre, int blancas)
{
    return {nombre, Asistente::Boletines, infantil5,
            [blancas](plat::db::Connection& db) {
                NotaLarga(db, larga1, sistemaInfantil, observacionInfantil,
                          QString(blancas, u'\n') + Numeradas("tut", 8));
                ObservarTutor(db, lucia, sc::evaluacion1, larga1);
            },
            {}, nullptr,
            [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) {
                QStringList fallos = FallosDeCabecera(palabras, QStringLiteral("Alumno/a:"), QStringLiteral("tut"));
                const std::vector<const PdfWord*> tutor = testsupport::numeradas(palabras, "tut");
                fallos << testsupport::fallosDeOrden(tutor, "tut", 8);
                // Lucía's card comes first, on the first page.
                if (!tutor.empty() && tutor.front()->page == 0)
                    fallos << "the tutor's observation does not start a page the card runs onto";
                return fallos;
            }};
}

std::vector<Caso> Casos()
{
    const QString zubiri = QStringLiteral("Zubiaurre");
    return {
        ObservacionYFirma("boletin_infantil_firma_tras_dos_paginas_y_media", 474),
        ObservacionYFirma("boletin_infantil_firma_tras_tres_paginas_y_media", 652),
        ObservacionYFirma("boletin_infantil_firma_tras_cuatro_paginas_y_media", 829),
        ObservacionDelTutorTrasBlancas("boletin_infantil_observacion_del_tutor_tras_57_lineas_en_blanco", 57),
        ObservacionDelTutorTrasBlancas("boletin_infantil_observacion_del_tutor_tras_63_lineas_en_blanco", 63),
        ObservacionDelTutorTrasBlancas("boletin_infantil_observacion_del_tutor_tras_69_lineas_en_blanco", 69),
        {"boletin_primaria_leyenda_con_la_ultima_linea", Asistente::Boletines, primariaGrupoB,
         [](plat::db::Connection& db) {
             NotaLarga(db, larga1, sistemaPrimaria, observacionPrimaria, Numeradas("obs", 88));
             Calificar(db, primariaB, socialesPrimaria, sc::evaluacion1, "CodNotaObservacion", larga1);
         },
         {},
         nullptr,
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) {
             // The legend of the values' grades with the card's last line.
             return FallosDeCompania(palabras, "Hábitos", {"Faltas"});
         }},
        {"materias_infantil_descripcion_larga", Asistente::Materias, infantil,
         [](plat::db::Connection& db) {
             Apellido(db, parvulo, QStringLiteral("Zumalakarregi"));
             NotaLarga(db, larga1, sistemaInfantil, valoracionInfantil, Numeradas("des", 30));
             NotaLarga(db, larga2, sistemaInfantil, observacionInfantil, Numeradas("obs", 500));
             Calificar(db, parvulo, primeraArea, sc::evaluacion1, "CodNota", larga1);
             Calificar(db, parvulo, primeraArea, sc::evaluacion1, "CodNotaObservacion", larga2);
         },
         {{"obs", 500, {"Zumalakarregi"}}},
         nullptr,
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) {
             // The description prints once, where the row begins.
             return testsupport::fallosDeOrden(testsupport::numeradas(palabras, "des"), "des", 30);
         }},
        {"materias_primaria_descripcion_mas_alta_que_una_pagina", Asistente::Materias, primaria,
         [zubiri](plat::db::Connection& db) {
             Apellido(db, ainhoa, zubiri);
             NotaLarga(db, larga1, sistemaPrimaria, conceptosPrimaria, Numeradas("con", 150));
             NotaLarga(db, larga2, sistemaPrimaria, observacionPrimaria, Numeradas("obs", 600));
             NotaLarga(db, larga3, sistemaPrimaria, logroPrimaria, Numeradas("cri", 900));
             Calificar(db, ainhoa, primeraArea, sc::evaluacion1, "CodNotaConcepto", larga1);
             Calificar(db, ainhoa, primeraArea, sc::evaluacion1, "CodNotaObservacion", larga2);
             Calificar(db, ainhoa, leeEnVozAlta, sc::evaluacion1, "CodNotaObservacion", larga3);
         },
         {{"con", 150, {zubiri}}, {"obs", 600, {zubiri}}, {"cri", 900, {zubiri, "Lee"}}},
         nullptr, nullptr},
        {"materias_eso_nombre_mas_alto_que_una_pagina", Asistente::Materias, eso,
         [](plat::db::Connection& db) { Apellido(db, alumnoEso, Numeradas("ape", 390)); },
         {}, nullptr,
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina& pagina) {
             // The pupil's line in each subject is named by its first line
             // on every page it runs onto.
             QStringList fallos;
             int conNombre = 0;
             for (const std::vector<PdfWord>& materia : PorMateria(palabras, pagina)) {
                 // Of the alternative subjects the pupil takes one.
                 if (testsupport::numeradas(materia, "ape").empty())
                     continue;
                 ++conNombre;
                 for (const QString& f : FallosDeNumerado(materia, {"ape", 390, {"ape0001"}, true}))
                     fallos << QStringLiteral("subject %1: %2").arg(conNombre).arg(f);
             }
             if (conNombre != 11)
                 fallos << QStringLiteral("the name in %1 subjects, not 11").arg(conNombre);
             return fallos;
         }},
        {"materias_doscientas_lineas_en_blanco", Asistente::Materias, primaria,
         [zubiri](plat::db::Connection& db) {
             Apellido(db, ainhoa, zubiri);
             const QString blancas(200, u'\n');
             NotaLarga(db, larga1, sistemaPrimaria, observacionPrimaria,
                       Numeradas("obs", 3).replace(u' ', blancas) + blancas);
             Calificar(db, ainhoa, primeraArea, sc::evaluacion1, "CodNotaObservacion", larga1);
         },
         {{"obs", 3, {zubiri}}}, nullptr, nullptr},
        {"boletin_criterio_que_sigue", Asistente::Boletines, primaria,
         [](plat::db::Connection& db) {
             NotaLarga(db, larga1, sistemaPrimaria, logroPrimaria, Numeradas("cri", 1000));
             Calificar(db, maria, leeEnVozAlta, sc::evaluacion1, "CodNotaObservacion", larga1);
         },
         {{"cri", 1000, {"Lengua", "Lee"}}}, nullptr, nullptr},
        {"boletin_observacion_vacia_y_firma_en_pagina_casi_llena", Asistente::Boletines, primaria, nullptr, {},
         [](const plat::report::Document& d, int cuerpo) {
             // After the legend, less room than the heading of the tutor's
             // observation, its empty frame and the signature need.
             return cuerpo - (ArribaDe(d, QStringLiteral("Observaciones del tutor/a:")) - 100) - 1000;
         },
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) {
             // The signature with the heading, and with the legend, the
             // card's last line.
             QStringList fallos = FallosDeCompania(palabras, "El/La", {"tutor/a:", "Hábitos"});
             if (testsupport::hasWord(palabras, 0, "El/La") || !testsupport::hasWord(palabras, 0, "Lengua"))
                 fallos << "the first card does not run onto a second page";
             return fallos;
         }},
        {"resumen_principal_acaba_antes_de_los_totales", Asistente::Resumen, eso, nullptr, {},
         [](const plat::report::Document& d, int cuerpo) {
             return cuerpo - ArribaDe(d, QStringLiteral("Suspensos")) - 100;
         },
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) {
             QStringList fallos = FallosDeCompania(palabras, "Suspensos", {"Evaluación"});
             const sc::SchoolPupil ultimo = sc::schoolPupils(sc::seccion1EsoA).last();
             fallos << FallosDeCompania(palabras, "Suspensos", {ultimo.nombre.section(u' ', 0, 0)});
             if (testsupport::hasWord(palabras, 0, "Suspensos"))
                 fallos << "the totals do not go onto a second page";
             return fallos;
         }},
        {"resumen_principal_acaba_tras_el_encabezado", Asistente::Resumen, eso, nullptr, {},
         [](const plat::report::Document& d, int cuerpo) {
             return cuerpo - (ArribaDe(d, QStringLiteral("1ª Evaluación")) + 260) - 100;
         },
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) {
             const sc::SchoolPupil primero = sc::schoolPupils(sc::seccion1EsoA).first();
             QStringList fallos = FallosDeCompania(palabras, "Evaluación", {primero.apellido1});
             if (testsupport::hasWord(palabras, 0, "Evaluación"))
                 fallos << "the heading stays on the first page";
             return fallos;
         }},
        {"matriz_acaba_una_fila_antes_del_fin_de_los_totales", Asistente::Resumen, primaria, nullptr, {},
         AntesDelFinDeLosTotales(1),
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) { return FallosDeCompania(palabras, "Retrasos", totales + QStringList{"Evaluación", "Valores"}); }},
        {"matriz_acaba_dos_filas_antes_del_fin_de_los_totales", Asistente::Resumen, primaria, nullptr, {},
         AntesDelFinDeLosTotales(2),
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) { return FallosDeCompania(palabras, "asistencia", totales + QStringList{"Evaluación", "Valores"}); }},
        {"matriz_acaba_tres_filas_antes_del_fin_de_los_totales", Asistente::Resumen, primaria, nullptr, {},
         AntesDelFinDeLosTotales(3),
         [](const std::vector<PdfWord>& palabras, const testsupport::Pagina&) { return FallosDeCompania(palabras, "suspensas", totales + QStringList{"Evaluación", "Valores"}); }},
    };
}

class PaginasColegioTest : public PruebaColegio, public ::testing::WithParamInterface<Caso> {
protected:
    PaginasColegioTest() { escuela.amend = GetParam().enmienda; }

    void Pedir(const Caso& c)
    {
        switch (c.asistente) {
        case Asistente::Resumen: PedirResumen(c.eleccion); break;
        case Asistente::Boletines: PedirBoletines(c.eleccion); break;
        case Asistente::Materias: PedirMaterias(c.eleccion); break;
        }
    }

    // The case asked for with "Ver Informe" in the preview window, whose
    // "Guardar como PDF" writes pdf; the preview's number of pages.
    int VerYGuardar(const Caso& c, const QString& pdf)
    {
        plat::report::OutputGuard escritorio(&plat::report::desktopOutput());
        int paginas = -1;
        plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
            auto* vista = qobject_cast<plat::report::PreviewDialog*>(ventana);
            EXPECT_NE(vista, nullptr);
            if (!vista)
                return 0;
            vista->findChild<QPrintPreviewWidget*>()->updatePreview();
            paginas = vista->pageCount();
            script.answerFile(pdf);
            vista->saveAsPdfAction()->trigger();
            vista->close();
            return 0;
        });
        Pedir(c);
        return paginas;
    }

    static QString Archivo() { return informes::objConfiguracion().objCReport()->reportFileName(); }
};

TEST_P(PaginasColegioTest, EveryPageKeepsItsRules)
{
    const Caso& c = GetParam();
    if (c.relleno) {
        Pedir(c);
        const plat::report::Template plantilla = plat::report::readTemplate(Archivo());
        const int cuerpo = qRound(testsupport::paginaDe(plantilla).pie * 20);
        const int alto = c.relleno(Informe(), cuerpo);
        ASSERT_GT(alto, 0);
        testsupport::ocuparPrimeraPagina(Archivo(), alto);
    }
    const QString pdf = ruta(QStringLiteral("%1.pdf").arg(QLatin1String(c.nombre)));
    const int vista = VerYGuardar(c, pdf);
    const std::vector<PdfWord> palabras = testsupport::pdfWords(pdf);
    const int paginas = testsupport::pdfPages(pdf).count;

    EXPECT_EQ(vista, paginas) << "the preview's pages are the PDF's";
    const testsupport::Pagina pagina = testsupport::paginaDe(plat::report::readTemplate(Archivo()));
    EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosBajoElCuerpo(palabras, pagina)));
    EXPECT_TRUE(testsupport::sinFallos(testsupport::overlappingWords(palabras)));
    for (const Numerado& t : c.numerados) {
        EXPECT_TRUE(testsupport::sinFallos(FallosDeNumerado(palabras, t))) << t.prefijo;
    }
    if (c.comprobacion) {
        EXPECT_TRUE(testsupport::sinFallos(c.comprobacion(palabras, pagina)));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, PaginasColegioTest, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

} // namespace
