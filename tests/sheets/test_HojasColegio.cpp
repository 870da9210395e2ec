// The grade sheets on the school publication (infant, primary and
// secondary education at once), reached as a teacher reaches them: the
// chooser, the selection window of the publication row, the sheet. Each
// sheet lists the pupils it should under their names, and an edit saves
// into its own row and nowhere else.

#include "ManejoRejilla.h"
#include "PruebaSeleccion.h"
#include "RecorridoHojas.h"

#include "AlumnosSeccion.h"
#include "HojaAlumnos.h"
#include "VentanaSeleccion.h"
#include "frmSeleccion.h"
#include "ui_VentanaSeleccion.h"
#include "ui_frmSeleccion.h"

#include "fixtures/SchoolIds.h"
#include "fixtures/SchoolPublication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QScreen>

#include <functional>

namespace {

namespace sc = fixtures::school;
using brumel::FilaNotas;
using brumel::HojaAlumnos;
using brumel::TipoFilaPublicacion;
using recorrido::cambiadas;
using recorrido::Foto;
using recorrido::listaHoja;
using recorrido::notasHoja;
using rejilla::columna;
using rejilla::elegir;
using rejilla::entradas;

// Central user codes of the tutors who have no login in the publication:
// the sheets know a teacher by his staff row.
constexpr int usuarioZubizarreta = 7003;
constexpr int usuarioChateau = 7004;

constexpr auto Normal = TipoFilaPublicacion::Normal;
constexpr auto Pendiente = TipoFilaPublicacion::Pendiente;

// A publication row as the publications window hands it to grade entry.
struct Fila {
    TipoFilaPublicacion tipo;
    bool porMaterias;
    int usuario;
    int curso, seccion, evaluacion;
    bool recuperacion = false;
};

// The pupils of a section as the sheets name them, in roll order.
QStringList textos(int seccion, const QList<int>& soloEstos = {})
{
    QStringList l;
    for (const sc::SchoolPupil& p : sc::schoolPupils(seccion))
        if (soloEstos.isEmpty() || soloEstos.contains(p.id))
            l << brumel::TextoAlumno(QString::number(p.orden), p.displayName());
    return l;
}

// Chooses the list entry with that text.
void entrada(HojaAlumnos& h, const QString& texto)
{
    QComboBox* l = listaHoja(h);
    const int i = l->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString() << " in " << entradas(l).join(" | ").toStdString();
    l->setCurrentIndex(i);
}

class HojasColegioTest : public ProgramaPrueba {
protected:
    void SetUp() override
    {
        ProgramaPrueba::SetUp();
        QDir(carpeta.path()).mkpath("BdImport");
        sc::createSchoolPublication(ruta("BdImport/COLEGIO.mdb"));
        brumel::AbrirPublicacion(conNotas(), ruta("BdImport/COLEGIO.mdb"));
    }
    static plat::db::Connection& conNotas() { return brumel::denBrumel::instancia().conNotas(); }

    // Goes from the chooser to the row's sheet, runs enHoja on it and
    // leaves it with "&Aceptar" (or "&Cancelar"), then leaves the selection
    // window. The class of the sheet shown; empty when none was.
    QString Recorrer(const Fila& f, const std::function<void(HojaAlumnos&)>& enHoja, bool aceptar)
    {
        QString hoja;
        int selecciones = 0;
        plat::sys::ModalHandlerGuard guardia([&](QWidget* w) {
            if (auto* s = qobject_cast<brumel::frmSeleccion*>(w)) {
                (f.porMaterias ? s->ui()->optMaterias : s->ui()->optAlumnos)->setChecked(true);
                s->ui()->cmdSeleccion_0->click();
            } else if (auto* v = qobject_cast<brumel::VentanaSeleccion*>(w)) {
                if (selecciones++ == 0) {
                    if (f.recuperacion) {
                        EXPECT_TRUE(v->ui()->chkRecuperacion->isVisible());
                    }
                    v->ui()->chkRecuperacion->setChecked(f.recuperacion);
                    v->ui()->cmdNotaManual1_0->click();
                } else {
                    v->ui()->cmdNotaManual1_1->click();
                }
            } else if (auto* h = qobject_cast<HojaAlumnos*>(w)) {
                hoja = QString::fromLatin1(h->metaObject()->className()).section("::", -1);
                enHoja(*h);
                h->findChild<QAbstractButton*>(aceptar ? "cmdAceptar" : "cmdCancelar")->click();
                EXPECT_FALSE(h->isVisible()) << "the sheet stayed open";
            } else {
                ADD_FAILURE() << "unexpected window " << w->metaObject()->className();
                w->close();
            }
            return 0;
        });
        FilaNotas fila;
        fila.tipo = f.tipo;
        fila.IDCurso = f.curso;
        fila.IDSeccion = f.seccion;
        fila.IDEvaluacion = f.evaluacion;
        fila.IdUsuarioOriginal = f.usuario;
        brumel::MostrarSeleccion(fila);
        return hoja;
    }

    static Foto foto() { return recorrido::foto(conNotas()); }
    static QVariant leer(const QString& consulta, const QVariantList& valores = {})
    {
        plat::db::Recordset rs = conNotas().execute(consulta, valores);
        return rs.recordCount() > 0 ? rs.value(0) : QVariant();
    }
    // A grade of the section's grading system by the short text the lists show.
    static int nota(const QString& corta, int seccion)
    {
        return leer("SELECT IDNota FROM Nota WHERE DescripcionCorta=? AND CodSistemaCalificacion IN (SELECT "
                    "IDSistemaCalificacion FROM SistemaCalificacion WHERE CodTipoEnsenanza IN (SELECT "
                    "CodTipoEnsenanza FROM Curso WHERE IDCurso IN (SELECT CodCurso FROM Seccion WHERE IDSeccion=?)))",
                    {corta, seccion})
            .toInt();
    }
};

// Every sheet, ordinary, recovery, final, extraordinary and pending, by
// pupil and by subject, for a tutor and for a teacher who is not one,
// opens on the school's sections and names each pupil it should, the one
// without a second surname too.
TEST_F(HojasColegioTest, EverySheetListsItsPupilsByName)
{
    const QList<int> pendientes = {sc::lluis, sc::chloe};
    struct Caso {
        const char* nombre;
        Fila fila;
        const char* hoja;
        const char* materia; // by subject: the entry whose pupils are checked
        QStringList alumnos;
    } casos[] = {
        {"tutor, by pupil", {Normal, false, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion1},
         "frmNotaManual", nullptr, textos(sc::seccion1PrimariaA)},
        {"tutor, by subject", {Normal, true, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion2},
         "frmNotaMateria", "Matemáticas", textos(sc::seccion1PrimariaA)},
        {"English teacher, by subject",
         {Normal, true, sc::usuarioPuig, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion1},
         "frmNotaMateria", "Lengua Extranjera: Inglés", textos(sc::seccion1PrimariaA)},
        {"English teacher, by pupil", {Normal, false, sc::usuarioPuig, sc::curso3Anos, sc::seccion3AnosA, sc::evaluacion1},
         "frmNotaManual", nullptr, textos(sc::seccion3AnosA)},
        {"recovery, by pupil",
         {Normal, false, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion1, true},
         "frmNotaManual", nullptr, textos(sc::seccion1PrimariaA)},
        {"final, by pupil", {Normal, false, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacionFinal},
         "frmNotaManualFinal", nullptr, textos(sc::seccion1PrimariaA)},
        {"final, by subject",
         {Normal, true, sc::usuarioPuig, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacionFinal},
         "frmNotaMateriaFinal", "Lengua Extranjera: Inglés", textos(sc::seccion1PrimariaA)},
        {"extraordinary, by pupil",
         {Normal, false, usuarioChateau, sc::curso1Eso, sc::seccion1EsoA, sc::evaluacionExtraordinaria},
         "frmNotaManualFinal", nullptr, textos(sc::seccion1EsoA)},
        {"pending, by pupil", {Pendiente, false, usuarioChateau, sc::curso2Eso, sc::seccion2EsoA, sc::evaluacion1},
         "frmNotaManualpte", nullptr, textos(sc::seccion2EsoA, pendientes)},
        {"pending, by subject", {Pendiente, true, sc::usuarioPuig, sc::curso2Eso, sc::seccion2EsoA, sc::evaluacion2},
         "frmNotaMateriapte", "Matemáticas (1º ESO)", textos(sc::seccion2EsoA, pendientes)},
        {"pending final, by pupil",
         {Pendiente, false, usuarioChateau, sc::curso2Eso, sc::seccion2EsoA, sc::evaluacionFinal},
         "frmNotaManualFinalpte", nullptr, textos(sc::seccion2EsoA, pendientes)},
        {"pending extraordinary, by subject",
         {Pendiente, true, sc::usuarioPuig, sc::curso2Eso, sc::seccion2EsoA, sc::evaluacionExtraordinaria},
         "frmNotaMateriaFinalpte", "Matemáticas (1º ESO)", textos(sc::seccion2EsoA, pendientes)},
    };
    ASSERT_TRUE(textos(sc::seccion1PrimariaA).contains("2   O'Connor, Connor"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList vistos;
        const QString hoja = Recorrer(c.fila, [&](HojaAlumnos& h) {
            if (!c.materia) {
                vistos = entradas(listaHoja(h));
                return;
            }
            entrada(h, QString::fromUtf8(c.materia));
            vistos = columna(notasHoja(h), 0);
        }, false);
        EXPECT_EQ(hoja, c.hoja);
        EXPECT_EQ(vistos, c.alumnos);
        EXPECT_TRUE(script.messages.empty()) << script.messages.front().text.toStdString();
        script.messages.clear();
    }
}

// One edit on each kind of sheet: "&Aceptar" writes it into the pupil's own
// row, no other row of the publication changes, and the sheet opened again
// shows it.
TEST_F(HojasColegioTest, AnEditSavesIntoItsOwnRowAndShowsAgain)
{
    const int connor = sc::connor;
    const int joan = sc::alumno(6, 2);   // 1º ESO A, roll number 2
    const int didac = sc::alumno(6, 1);  // 1º ESO A, roll number 1
    const int angela = sc::alumno(1, 2); // Infantil 3 años A, roll number 2
    struct Caso {
        const char* nombre;
        Fila fila;
        const char* entrada; // the pupil or subject chosen in the list
        int fila_, col;
        const char* texto;
        const char* tabla; // the row that must take the grade
        const char* columnaTabla;
        int id;
    } casos[] = {
        {"ordinary, by pupil", {Normal, false, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion1},
         "2   O'Connor, Connor", 3, 1, "EX", "Evaluacion", "CodNota", sc::filaAlumno(connor, 2) * 10 + 1},
        {"ordinary, by subject, teacher of one subject",
         {Normal, true, sc::usuarioPuig, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion2},
         "Lengua Extranjera: Inglés", 2, 1, "NM", "Evaluacion", "CodNota", sc::filaAlumno(connor, 5) * 10 + 2},
        {"an objective of the second evaluation, by subject",
         {Normal, true, usuarioZubizarreta, sc::curso3Anos, sc::seccion3AnosA, sc::evaluacion2},
         "     Reconoce y expresa sus emociones", 2, 1, "NA", "Evaluacion", "CodNota",
         (sc::filaAlumno(angela, 61) + 10) * 10 + 2},
        {"recovery, by subject", {Normal, true, usuarioChateau, sc::curso1Eso, sc::seccion1EsoA, sc::evaluacion1, true},
         "Religión", 1, 1, "7", "Evaluacion", "CodNotaR", sc::filaAlumno(didac, 9) * 10 + 1},
        {"final, by pupil", {Normal, false, usuarioChateau, sc::curso1Eso, sc::seccion1EsoA, sc::evaluacionFinal},
         "2   Ortí D'Amico, Joan", 2, 1, "6", "EvaluacionActa", "CodNota", sc::filaAlumno(joan, 2) * 10 + 6},
        {"extraordinary, by subject",
         {Normal, true, usuarioChateau, sc::curso1Eso, sc::seccion1EsoA, sc::evaluacionExtraordinaria},
         "Matemáticas", 2, 1, "5", "EvaluacionActa", "CodNota", sc::filaAlumno(joan, 2) * 10 + 7},
        {"pending, by pupil", {Pendiente, false, usuarioChateau, sc::curso2Eso, sc::seccion2EsoA, sc::evaluacion2},
         "1   Sant'Anna Ribes, Lluís", 2, 1, "8", "EvaluacionPte", "CodNota", (sc::lluis * 10 + 2) * 10 + 2},
        {"pending final, by subject",
         {Pendiente, true, sc::usuarioPuig, sc::curso2Eso, sc::seccion2EsoA, sc::evaluacionFinal},
         "Matemáticas (1º ESO)", 2, 1, "5", "EvaluacionActaPte", "CodNota", (sc::chloe * 10 + 1) * 10 + 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Foto antes = foto();
        Recorrer(c.fila, [&](HojaAlumnos& h) {
            entrada(h, QString::fromUtf8(c.entrada));
            EXPECT_NE(notasHoja(h)->textMatrix(c.fila_, c.col), c.texto) << "already there";
            elegir(notasHoja(h), c.fila_, c.col, c.texto);
        }, true);
        const QString clave = QStringLiteral("%1:%2").arg(c.tabla).arg(c.id);
        EXPECT_EQ(cambiadas(antes, foto()), QStringList{clave});
        EXPECT_EQ(leer(QStringLiteral("SELECT %1 FROM %2 WHERE ID%2=?").arg(c.columnaTabla, c.tabla), {c.id}).toInt(),
                  nota(c.texto, c.fila.seccion));

        QString visto;
        Recorrer(c.fila, [&](HojaAlumnos& h) {
            entrada(h, QString::fromUtf8(c.entrada));
            visto = notasHoja(h)->textMatrix(c.fila_, c.col);
        }, false);
        EXPECT_EQ(visto, c.texto);
        EXPECT_TRUE(script.messages.empty()) << script.messages.front().text.toStdString();
        script.messages.clear();
    }
}

// The tutor's own entries: a value and the absences on the page "Tutor",
// the promotion in the final evaluation; each into the pupil's rows only.
TEST_F(HojasColegioTest, TheTutorsEntriesSaveIntoThePupilsRows)
{
    const int joan = sc::alumno(6, 2);
    struct Caso {
        const char* nombre;
        Fila fila;
        const char* alumno;
        std::function<void(HojaAlumnos&)> editar;
        QStringList filas; // the rows that change
        QString consulta;  // reads what was saved
        QVariant guardado;
    } casos[] = {
        {"a value and the absences",
         {Normal, false, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion1},
         "2   O'Connor, Connor",
         [](HojaAlumnos& h) {
             h.findChild<QTabWidget*>("tabNotaManual")->setCurrentIndex(1);
             elegir(h.findChild<plat::grid::GradeGrid*>("qfgNotasTutor"), 1, 1, "S");
             QLineEdit* ausencias = h.findChild<QLineEdit*>("txtAusencias");
             ausencias->setFocus();
             ausencias->selectAll();
             QTest::keyClicks(ausencias, "9");
         },
         {QStringLiteral("Alumno_NumEvaluacion:%1").arg(sc::connor * 10 + 1),
          QStringLiteral("Evaluacion:%1").arg(sc::filaAlumno(sc::connor, 81) * 10 + 1)},
         QStringLiteral("SELECT (SELECT Ausencias FROM Alumno_NumEvaluacion WHERE IDAlumno_NumEvaluacion=%1) || '/' || "
                        "(SELECT DescripcionCorta FROM Nota WHERE IDNota=(SELECT CodNota FROM Evaluacion WHERE "
                        "IDEvaluacion=%2))")
             .arg(sc::connor * 10 + 1)
             .arg(sc::filaAlumno(sc::connor, 81) * 10 + 1),
         QStringLiteral("9/S")},
        {"the promotion",
         {Normal, false, usuarioChateau, sc::curso1Eso, sc::seccion1EsoA, sc::evaluacionFinal},
         "2   Ortí D'Amico, Joan",
         [](HojaAlumnos& h) {
             QCheckBox* promocion = h.findChild<QCheckBox*>("chkPromocion");
             ASSERT_TRUE(promocion->isChecked());
             promocion->click();
         },
         {QStringLiteral("Alumno_NumEvaluacion:%1").arg(joan * 10 + 6)},
         QStringLiteral("SELECT Promocion FROM Alumno_NumEvaluacion WHERE IDAlumno_NumEvaluacion=%1").arg(joan * 10 + 6),
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Foto antes = foto();
        Recorrer(c.fila, [&](HojaAlumnos& h) {
            entrada(h, QString::fromUtf8(c.alumno));
            c.editar(h);
        }, true);
        QStringList filas = cambiadas(antes, foto());
        filas.sort();
        QStringList esperadas = c.filas;
        esperadas.sort();
        EXPECT_EQ(filas, esperadas);
        EXPECT_EQ(leer(c.consulta).toString(), c.guardado.toString());
        EXPECT_TRUE(script.messages.empty()) << script.messages.front().text.toStdString();
        script.messages.clear();
    }
}

// A grid wider than the sheet's window: the window widens to show every
// column as far as the screen allows, and the names stay in view, by pupil
// and by subject (the first row's cell is current before the window shows).
// The list's drop-down shows every entry whole up to a third of the
// screen's width; a longer one is whole in its tooltip, in lines.
TEST_F(HojasColegioTest, TheSheetShowsTheNamesAndWidensToItsColumns)
{
    struct Caso {
        const char* nombre;
        Fila fila;
    } casos[] = {
        {"by pupil", {Normal, false, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion1}},
        {"by subject", {Normal, true, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacion1}},
        {"final, by pupil",
         {Normal, false, sc::usuarioIbanez, sc::curso1Primaria, sc::seccion1PrimariaA, sc::evaluacionFinal}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Recorrer(c.fila, [&](HojaAlumnos& h) {
            QTableView* vista = notasHoja(h)->view();
            EXPECT_EQ(vista->columnViewportPosition(0), 0) << "the names scrolled out of view";
            int columnas = 0;
            for (int col = 0; col < vista->model()->columnCount(); ++col)
                if (!vista->isColumnHidden(col))
                    columnas += vista->columnWidth(col);
            const int pantalla = h.screen()->availableGeometry().width();
            if (columnas + (h.frameGeometry().width() - vista->viewport()->width()) <= pantalla)
                EXPECT_GE(vista->viewport()->width(), columnas);
            else
                EXPECT_EQ(h.frameGeometry().width(), pantalla);
            QComboBox* lista = listaHoja(h);
            EXPECT_LE(lista->view()->window()->maximumWidth(), h.screen()->geometry().width() / 3);
            for (int i = 0; i < lista->count(); ++i) {
                const QString texto = lista->itemText(i);
                if (lista->view()->minimumWidth() < lista->fontMetrics().horizontalAdvance(texto)) {
                    EXPECT_EQ(lista->itemData(i, Qt::ToolTipRole).toString().split('\n').join(' '), texto);
                }
            }
        }, false);
    }
}

} // namespace
