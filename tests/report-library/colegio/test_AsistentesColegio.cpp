// The report cards and the report by subject of the school's publication,
// asked for in their wizards as a teacher does: every pupil of the section
// gets his card or his line, in the order chosen, and no box interrupts.

#include "PruebaColegio.h"

#include "../cards/ListasPrueba.h"

#include "boletines/frmQIBoletinFinal.h"
#include "materias/frmQIAlumnoMateria.h"
#include "ui_frmQIAlumnoMateria.h"
#include "ui_frmQIBoletinFinal.h"

#include "TextoEnCaja.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

namespace sc = fixtures::school;
using informes::boletines::frmQIBoletinFinal;
using informes::materias::frmQIAlumnoMateria;

struct Seccion {
    int id;
    const char* tipo;
    const char* curso;
    const char* nombre;
};

const Seccion secciones[] = {
    {sc::seccion3AnosA, "Educación Infantil", "Infantil 3 años", "Infantil 3 años A"},
    {sc::seccion1PrimariaA, "Educación Primaria", "1º Primaria", "1º Primaria A"},
};

class AsistentesColegioTest : public PruebaColegio {
protected:
    // Where each pupil's name first appears in the report's texts; -1 when
    // it does not.
    std::vector<int> Puestos(const QList<sc::SchoolPupil>& alumnos)
    {
        QStringList textos;
        for (const plat::report::Page& p : Informe().pages)
            for (const plat::report::DrawOp& op : p.ops)
                if (op.kind == plat::report::DrawOp::Kind::Text)
                    textos << QString(op.text).replace(u'\n', u' ').trimmed();
        std::vector<int> puestos;
        for (const sc::SchoolPupil& a : alumnos) {
            // The name alone, or after the roll number.
            int puesto = -1;
            for (int i = 0; i < textos.size() && puesto < 0; ++i)
                if (textos[i] == a.displayName() || textos[i] == QString::number(a.orden) + u' ' + a.displayName())
                    puesto = i;
            puestos.push_back(puesto);
        }
        return puestos;
    }

    // The texts of the report that run out of their boxes.
    QStringList Desbordados()
    {
        QStringList fuera;
        const plat::report::Document& informe = Informe();
        for (const plat::report::Page& p : informe.pages)
            for (const plat::report::DrawOp& op : p.ops)
                if (!testsupport::textoEnSuCaja(informe, op))
                    fuera << op.text;
        return fuera;
    }

    void EnOrden(const QList<sc::SchoolPupil>& alumnos)
    {
        const std::vector<int> puestos = Puestos(alumnos);
        for (size_t i = 0; i < puestos.size(); ++i) {
            EXPECT_GE(puestos[i], 0) << alumnos[int(i)].displayName().toStdString() << " is in the report";
            if (i > 0) {
                EXPECT_GT(puestos[i], puestos[i - 1]) << alumnos[int(i)].displayName().toStdString() << " after "
                                                     << alumnos[int(i) - 1].displayName().toStdString();
            }
        }
    }
};

// The cards of every section in alphabetical order: a card for every
// pupil graded in the evaluation, Úbeda after Quílez and before Vañó.
TEST_F(AsistentesColegioTest, CardsComeInAlphabeticalOrder)
{
    for (const Seccion& s : secciones) {
        SCOPED_TRACE(s.nombre);
        PedirBoletines({s.tipo, s.curso, s.nombre, "1ª Evaluación", false, true});
        QList<sc::SchoolPupil> alumnos = PorOrdenAlfabetico(s.id);
        alumnos.removeIf([](const sc::SchoolPupil& a) { return a.id == sc::nuevo; });
        EnOrden(alumnos);
        // Each name prints whole in its card's header and its footer, the
        // longest ones smaller; no text runs out of its box.
        QStringList textos;
        for (const plat::report::Page& p : Informe().pages)
            for (const plat::report::DrawOp& op : p.ops)
                textos << QString(op.text).replace(u'\n', u' ');
        for (const sc::SchoolPupil& a : alumnos)
            EXPECT_GE(textos.count(a.displayName()), 2) << a.displayName().toStdString();
        EXPECT_EQ(Desbordados(), QStringList());
    }
}

// A range of pupils chosen in the lists takes in a pupil without a second
// surname, between the bounds or as one of them, and the accented names
// the alphabetical order puts within it.
TEST_F(AsistentesColegioTest, ACardRangeTakesInEveryPupilBetweenItsBounds)
{
    const struct {
        const char* desde;
        const char* hasta;
        QStringList esperados;
    } casos[] = {
        {"Núñez Peñalver, Úrsula", "Ortí D'Amico, Dídac",
         {"Núñez Peñalver, Úrsula", "O'Connor, Connor", "Ortí D'Amico, Dídac"}},
        {"O'Connor, Connor", "O'Connor, Connor", {"O'Connor, Connor"}},
        {"Torró Zapata, Fátima", "Vañó Benítez, Júlia",
         {"Torró Zapata, Fátima", "Úbeda Núñez, Inés", "Vañó Benítez, Júlia"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        salida.documentos.clear();
        script.messages.clear();
        frmQIBoletinFinal w;
        w.show();
        QApplication::processEvents();
        ElegirConTeclas(w.ui()->cboTipoEnsenanza, QStringLiteral("Educación Primaria"));
        ElegirConTeclas(w.ui()->cboSecciones, QStringLiteral("1º Primaria A"));
        ElegirConTeclas(w.ui()->cboEvaluaciones, QStringLiteral("1ª Evaluación"));
        ElegirConTeclas(w.ui()->cboAlumnos_0, QString::fromUtf8(c.desde));
        ElegirConTeclas(w.ui()->cboAlumnos_1, QString::fromUtf8(c.hasta));
        QTest::mouseClick(w.ui()->cmdInformes_2, Qt::LeftButton);
        EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
        QStringList impresos;
        for (const sc::SchoolPupil& a : sc::schoolPupils(sc::seccion1PrimariaA))
            if (Puestos({a})[0] >= 0)
                impresos << a.displayName();
        QStringList esperados = c.esperados;
        std::sort(impresos.begin(), impresos.end());
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(impresos, esperados);
    }
}

// The report by subject of every section in alphabetical order.
TEST_F(AsistentesColegioTest, SubjectReportListsPupilsInAlphabeticalOrder)
{
    for (const Seccion& s : secciones) {
        SCOPED_TRACE(s.nombre);
        PedirMaterias({s.tipo, s.curso, s.nombre, "1ª Evaluación", false, true});
        QList<sc::SchoolPupil> alumnos = PorOrdenAlfabetico(s.id);
        alumnos.removeIf([](const sc::SchoolPupil& a) { return a.id == sc::nuevo; });
        EnOrden(alumnos);
        // A name or a description that wraps keeps within its row.
        EXPECT_EQ(Desbordados(), QStringList());
    }
}

// A build of many pupils: 3º Primaria A of the school's large sections,
// whose pupils have 165 lines each on their cards.
class ConstruccionLargaTest : public PruebaColegio {
protected:
    ConstruccionLargaTest() { escuela.largePupils = 150; }
};

// While the cards are built the progress frame shows the pupil and subject
// being built, and the window looks at its events at most every 100 ms, so
// that repainting costs nothing beside the work; a "Cancelar" clicked
// meanwhile still stops the build within 100 ms.
TEST_F(ConstruccionLargaTest, TheProgressShowsAndCancelStopsTheBuildWithin100Ms)
{
    frmQIBoletinFinal w;
    w.show();
    QApplication::processEvents();
    ElegirConTeclas(w.ui()->cboTipoEnsenanza, QStringLiteral("Educación Primaria"));
    ElegirConTeclas(w.ui()->cboCursos, QStringLiteral("3º Primaria"));
    ElegirConTeclas(w.ui()->cboSecciones, QStringLiteral("3º Primaria A"));
    ElegirConTeclas(w.ui()->cboEvaluaciones, QStringLiteral("2ª Evaluación"));
    Ui::frmQIBoletinFinal& ui = *w.ui();

    // What the window shows each time it looks at its events during the
    // build. After the second time another thread clicks "Cancelar" while
    // the build works, as a teacher's click comes.
    struct Vista {
        qint64 ms;
        QString alumno, posicion;
        int barra;
    };
    std::vector<Vista> vistas;
    QElapsedTimer reloj;
    std::atomic<qint64> pulsado{-1};
    qint64 atendido = -1;
    QString alumnoAtendido;
    std::thread teclado;
    QTimer mirar;
    mirar.setInterval(0);
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        if (!w.Generando())
            return;
        if (!reloj.isValid())
            reloj.start();
        vistas.push_back({reloj.elapsed(), ui.lblProgreso_0->text(), ui.lblProgreso_2->text(), ui.prgProgreso_0->value()});
        if (vistas.size() == 2)
            teclado = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                pulsado = reloj.elapsed();
                QMetaObject::invokeMethod(ui.cmdCancelProgres, "click", Qt::QueuedConnection);
            });
    });
    QObject::connect(ui.cmdCancelProgres, &QPushButton::clicked, [&] {
        atendido = reloj.elapsed();
        alumnoAtendido = ui.lblProgreso_0->text();
    });
    mirar.start();
    QTest::mouseClick(ui.cmdInformes_2, Qt::LeftButton);
    mirar.stop();
    ASSERT_TRUE(teclado.joinable()) << "the build ended before it could be cancelled";
    teclado.join();

    ASSERT_EQ(script.messages.size(), 1u) << script.texts().join('|').toStdString();
    EXPECT_EQ(script.messages[0].text, "Operación cancelada");
    EXPECT_TRUE(salida.documentos.empty());
    ASSERT_GE(atendido, 0) << "the click was seen during the build";
    EXPECT_LE(atendido - pulsado, 100) << "from the click until the build sees it";
    EXPECT_EQ(ui.lblProgreso_0->text(), alumnoAtendido) << "no pupil is built after it";

    ASSERT_GE(vistas.size(), 2u);
    EXPECT_NE(vistas.front().alumno, vistas.back().alumno) << "the progress moves on from pupil to pupil";
    for (size_t i = 0; i < vistas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vistas[i].posicion, QStringLiteral("%1 / 150").arg(vistas[i].barra));
        if (i > 0) {
            EXPECT_GT(vistas[i].barra, vistas[i - 1].barra);
            EXPECT_GE(vistas[i].ms - vistas[i - 1].ms, 100) << "events at most every 100 ms";
        }
    }
}

} // namespace
