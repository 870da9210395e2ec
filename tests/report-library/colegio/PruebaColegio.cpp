/*
 * Builds the school fixture and reads back what its wizards produce. SetUp registers the school
 * publication built from escuela, points every user row of the register at it, and acts as the
 * tutor. It then fills the Informes folder with every report design, loads the catalogue and
 * installs an output guard over salida, where reports are recorded. Each Pedir method clears
 * salida and the script's messages, drives one wizard by keystrokes and clicks its report button.
 * Informe, Paginas and TextoPdf then read the single recorded document, and FilaCon, Textos, En
 * and Donde search the rows Paginas builds. TearDown releases the guard and catalogue before the
 * base teardown.
 */
#include "PruebaColegio.h"

#include "boletines/PlantillasBoletin.h"
#include "materias/ArchivoMaterias.h"

#include "frmInforme.h"
#include "boletines/frmQIBoletinFinal.h"
#include "frmQIResumenEvaluacion.h"
#include "materias/frmQIAlumnoMateria.h"
#include "ui_frmQIAlumnoMateria.h"
#include "ui_frmQIBoletinFinal.h"
#include "ui_frmQIResumenEvaluacion.h"

#include "../cards/ListasPrueba.h"

#include "FilaContinuada.h"
#include "PdfText.h"
#include "cConfiguracion.h"
#include "report/ReportEngine.h"
#include "fixtures/ProgramFolder.h"

#include <QApplication>
#include <QCollator>
#include <QDirIterator>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace sc = fixtures::school;

PruebaColegio::PruebaColegio() = default;
PruebaColegio::~PruebaColegio() = default;

void PruebaColegio::SetUp()
{
    PruebaInformes::SetUp();
    // The lambda creates the publication file at the path it is given, following the options in
    // escuela. The registered path ends up in publicacion, which EnPublicacion opens later.
    publicacion = fixtures::registerImportedPublication(
        carpeta.path(), [this](const QString& ruta) { sc::createSchoolPublication(ruta, escuela); },
        QStringLiteral("COLEGIO.mdb"));
    // There is no WHERE clause, so every row of the register goes to the same Brumel user.
    conBrumel.execute(QStringLiteral("UPDATE Publicacion_Usuario SET CodUsuario=?"), {sesion.IDUsuarioBrumel});
    // From here on, the session acts as the tutor teacher: its user and staff ids are both taken
    // from the fixture's tutor.
    const sc::SchoolTeacher tutora = sc::schoolTeacher(sc::Teacher::Tutor);
    sesion.IDUsuario = tutora.usuario;
    sesion.IDPersonal = tutora.personal;

    // The report files as the installation lays them out.
    QDirIterator disenos(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes"), {QStringLiteral("*.rpt")});
    while (disenos.hasNext()) {
        const QString origen = disenos.next();
        QFile::copy(origen, ruta(QStringLiteral("Informes/") + disenos.fileName()));
    }
    // The summary design gets two more copies, named with suffixes 2 and 3, beside the original.
    for (const char* copia : {"2", "3"})
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes/104 Resumen Evaluacion.rpt"),
                    ruta(QStringLiteral("Informes/104 Resumen Evaluacion%1.rpt").arg(QLatin1String(copia))));
    // Card templates are written from bytes held in memory rather than copied from the resources.
    // If any file cannot be created, the ASSERT stops SetUp.
    for (const QString& nombre : informes::boletines::NombresPlantillasBoletin()) {
        QFile archivo(ruta(QStringLiteral("Informes/") + nombre));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(informes::boletines::PlantillaBoletin(nombre));
    }
    for (const QString& nombre : informes::materias::NombresInformesMaterias()) {
        // A name ending in " Final.rpt" gets the final design, and every other subject report name
        // gets the ESO design. For example, "X Final.rpt" is a copy of the final design and
        // "X.rpt" is a copy of the ESO one.
        const QString diseno = nombre.endsWith(QStringLiteral(" Final.rpt"))
                                   ? QStringLiteral("Informe de ESO, BUP, COU, FP por materias Final.rpt")
                                   : QStringLiteral("Informe de ESO por materias.rpt");
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes/") + diseno, ruta(QStringLiteral("Informes/") + nombre));
    }

    // The session set up above is handed on before the catalogue loads.
    entregarSesion();
    m_catalogo = std::make_unique<informes::frmInforme>();
    m_catalogo->Cargar();   // Report.mdb and the report engine the runner uses
    // The guard keeps a pointer to salida, so it is the first thing released in TearDown.
    m_guardia = std::make_unique<plat::report::OutputGuard>(&salida);
}

void PruebaColegio::TearDown()
{
    // Teardown runs in reverse order of creation. The null check covers a SetUp that stopped
    // before the catalogue was made.
    m_guardia.reset();
    if (m_catalogo)
        m_catalogo->Descargar();
    m_catalogo.reset();
    PruebaInformes::TearDown();
}

namespace {

// The click lands 8 px in from the left edge at mid-height rather than at the centre.
void Pulsar(QAbstractButton* boton) { QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(8, boton->height() / 2)); }

// The alphabetical order, on its tab.
void Alfabetico(QTabWidget* pestanas, QRadioButton* opcion)
{
    // Tab index 1 holds the order options. Processing events lets the tab show before its option
    // is clicked, and the ASSERT fails if the click did not check it.
    pestanas->setCurrentIndex(1);
    QApplication::processEvents();
    Pulsar(opcion);
    ASSERT_TRUE(opcion->isChecked());
}

} // namespace

void PruebaColegio::PedirResumen(const Eleccion& e)
{
    // Clearing both lists first means Informe's one-document check and the empty-message check
    // cover only this request.
    salida.documentos.clear();
    script.messages.clear();
    informes::frmQIResumenEvaluacion w;
    w.Cargar();
    w.show();
    // Keys are typed only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ElegirConTeclas(w.ui()->cboResumen_0, QString::fromUtf8(e.tipo));
    ElegirConTeclas(w.ui()->cboResumen_1, QString::fromUtf8(e.curso));
    ElegirConTeclas(w.ui()->cboResumen_2, QString::fromUtf8(e.seccion));
    ElegirConTeclas(w.ui()->cboResumen_3, QString::fromUtf8(e.evaluacion));
    if (e.formatoEso)
        Pulsar(w.ui()->chkSoloMaterias);
    if (e.alfabetico)
        Alfabetico(w.ui()->tabResumen, w.ui()->optResumen_1);
    QTest::mouseClick(w.ui()->cmdResumen_2, Qt::LeftButton);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

void PruebaColegio::PedirBoletines(const Eleccion& e)
{
    salida.documentos.clear();
    script.messages.clear();
    informes::boletines::frmQIBoletinFinal w;
    w.show();
    QApplication::processEvents();
    ElegirConTeclas(w.ui()->cboTipoEnsenanza, QString::fromUtf8(e.tipo));
    ElegirConTeclas(w.ui()->cboCursos, QString::fromUtf8(e.curso));
    ElegirConTeclas(w.ui()->cboSecciones, QString::fromUtf8(e.seccion));
    ElegirConTeclas(w.ui()->cboEvaluaciones, QString::fromUtf8(e.evaluacion));
    if (e.alfabetico)
        Alfabetico(w.ui()->tabAlumnos, w.ui()->optAlumnos_0);
    QTest::mouseClick(w.ui()->cmdInformes_2, Qt::LeftButton);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

void PruebaColegio::PedirMaterias(const Eleccion& e)
{
    salida.documentos.clear();
    script.messages.clear();
    informes::materias::frmQIAlumnoMateria w;
    w.show();
    QApplication::processEvents();
    ElegirConTeclas(w.ui()->cboResumen_0, QString::fromUtf8(e.tipo));
    ElegirConTeclas(w.ui()->cboResumen_1, QString::fromUtf8(e.curso));
    ElegirConTeclas(w.ui()->cboResumen_2, QString::fromUtf8(e.seccion));
    ElegirConTeclas(w.ui()->cboResumen_3, QString::fromUtf8(e.evaluacion));
    if (e.alfabetico)
        Alfabetico(w.ui()->tabResumen, w.ui()->optResumen_1);
    QTest::mouseClick(w.ui()->cmdResumen_2, Qt::LeftButton);
    EXPECT_TRUE(script.messages.empty()) << script.texts().join('|').toStdString();
}

const plat::report::Document& PruebaColegio::Informe()
{
    // When nothing was recorded, this static empty document gives callers a valid reference after
    // the failed expectation. When several were recorded, the last one is returned.
    static const plat::report::Document ninguno;
    EXPECT_EQ(salida.documentos.size(), 1u) << script.texts().join('|').toStdString();
    return salida.documentos.empty() ? ninguno : salida.documentos.back();
}

std::vector<Pagina> PruebaColegio::Paginas()
{
    // A text printed on several lines reads as one, the blanks that set
    // its lines in aside.
    static const QRegularExpression enOtraLinea(QStringLiteral("\\n *"));
    std::vector<Pagina> paginas;
    for (const plat::report::Page& p : Informe().pages) {
        // Texts by the top of their box, then left to right.
        std::map<int, std::vector<std::pair<int, QString>>> lineas;
        for (const plat::report::DrawOp& op : p.ops)
            if (op.kind == plat::report::DrawOp::Kind::Text && !op.text.isEmpty())
                lineas[op.rect.top()].push_back(
                    {op.rect.left(), QString(op.text).replace(enOtraLinea, QStringLiteral(" "))});
        Pagina pagina;
        for (auto& [y, textos] : lineas) {
            // The stable sort keeps drawing order for texts that start at the same x.
            std::stable_sort(textos.begin(), textos.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            Fila fila;
            for (const auto& [x, texto] : textos)
                fila.push_back({x, texto});
            pagina.push_back(fila);
        }
        // A page with no text still adds an empty Pagina, so indexes match the document's pages.
        paginas.push_back(pagina);
    }
    return paginas;
}

QString PruebaColegio::TextoPdf()
{
    // Each call overwrites the same file in the test folder.
    const QString pdf = ruta(QStringLiteral("informe.pdf"));
    plat::report::writePdf(Informe(), pdf);
    // A failed check is only recorded, and the text is returned regardless.
    EXPECT_TRUE(testsupport::sinFallos(
        testsupport::fallosBajoElCuerpo(pdf, informes::objConfiguracion().objCReport()->reportFileName())));
    return testsupport::pdfText(pdf);
}

QVariant PruebaColegio::EnPublicacion(const QString& sql, const QVariantList& valores)
{
    // Each call opens a new connection of its own, separate from conBrumel. It returns a null
    // QVariant when the statement gives no open row, as an UPDATE does.
    plat::db::Connection con;
    con.setDataSource(publicacion);
    con.open();
    plat::db::Recordset rs = con.execute(sql, valores);
    return rs.isOpen() && !rs.eof() ? rs.value(0) : QVariant();
}

QList<sc::SchoolPupil> PruebaColegio::PorOrdenAlfabetico(int seccion)
{
    QList<sc::SchoolPupil> alumnos = sc::schoolPupils(seccion);
    // Comparison is in Spanish collation ignoring case: first surname, then second surname, then
    // name. "Úbeda" therefore sorts with the U's, before "Vañó". Full ties keep the order
    // schoolPupils returned.
    QCollator espanol{QLocale(QLocale::Spanish, QLocale::Spain)};
    espanol.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(alumnos.begin(), alumnos.end(), [&](const sc::SchoolPupil& a, const sc::SchoolPupil& b) {
        for (const auto& [x, y] : {std::pair{a.apellido1, b.apellido1}, std::pair{a.apellido2, b.apellido2},
                                   std::pair{a.nombre, b.nombre}})
            if (const int c = espanol.compare(x, y); c != 0)
                return c < 0;
        return false;
    });
    return alumnos;
}

// Matching goes through Donde, so a cell matches only when its trimmed text equals the search text
// exactly. The first row from the top wins.
const Fila* FilaCon(const Pagina& pagina, const QString& texto)
{
    for (const Fila& f : pagina)
        if (Donde(f, texto) >= 0)
            return &f;
    return nullptr;
}

QStringList Textos(const Fila& fila)
{
    QStringList textos;
    for (const Celda& c : fila)
        textos << c.texto;
    return textos;
}

QString En(const Fila& fila, int x)
{
    // x must match exactly; there is no tolerance.
    for (const Celda& c : fila)
        if (c.x == x)
            return c.texto;
    return {};
}

int Donde(const Fila& fila, const QString& texto)
{
    // Only the cell's text is trimmed, not the search text. The x of the first matching cell is
    // returned.
    for (const Celda& c : fila)
        if (c.texto.trimmed() == texto)
            return c.x;
    return -1;
}
