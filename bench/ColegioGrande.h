#pragma once
// What the report benchmarks share: a school as big and mixed as a real
// one, imported into a program folder as the program leaves it, and a
// report asked for in its wizard as a teacher does: "Ver Informe" timed to
// the preview window shown with its first page painted, and "Guardar como
// PDF" in that window timed to the finished file.
//
// The school is the tests' school publication (infant, primary and
// secondary sections, objectives, values, recovery grades) with 3º Primaria
// A and 3º ESO A of n pupils each, who take 15 subjects with 10 objectives
// under each, graded in three evaluations. The reports read one of those
// sections.

#include "BenchComun.h"

#include "boletines/PlantillasBoletin.h"
#include "materias/ArchivoMaterias.h"

#include "IndicesPublicacion.h"
#include "cAsignarDatos.h"
#include "cDatosSesion.h"
#include "cConfiguracion.h"
#include "denInformes.h"
#include "frmInforme.h"

#include "fixtures/BrumelDb.h"
#include "fixtures/ProgramFolder.h"
#include "fixtures/ReportDb.h"
#include "fixtures/SchoolIds.h"
#include "fixtures/SchoolPublication.h"
#include "report/Output.h"
#include "system/Messages.h"
#include "system/Modal.h"
#include "system/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bench {

namespace sc = fixtures::school;

// The sizes of the sections, in pupils.
inline constexpr int Tamanos[] = {35, 70, 140, 280};

// Sees the first paint of the pages of a preview window: the viewport of
// the page view inside it. Watching the whole application catches it
// however soon after the window shows it comes.
class PrimeraPagina : public QObject {
public:
    PrimeraPagina() { qApp->installEventFilter(this); }
    ~PrimeraPagina() override { qApp->removeEventFilter(this); }
    bool pintada = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && !pintada)
            if (auto* vista = qobject_cast<QGraphicsView*>(objeto->parent()))
                pintada = vista->viewport() == objeto
                    && qobject_cast<plat::report::PreviewDialog*>(vista->window()) != nullptr;
        return false;
    }
};

class ColegioGrande {
public:
    // The school with sections of `alumnos` pupils. The report library has
    // one session at a time: asking for another size closes this one.
    static ColegioGrande& De(int alumnos)
    {
        if (!actual() || actual()->m_alumnos != alumnos) {
            actual().reset();
            actual().reset(new ColegioGrande(alumnos));
        }
        return *actual();
    }
    // Closes the school there is, before the application ends.
    static void Cerrar() { actual().reset(); }

    // A benchmark of the school, at every size or at those it names.
    struct Medida {
        const char* nombre;
        void (*medir)(benchmark::State&);
        std::vector<int> tamanos = {std::begin(Tamanos), std::end(Tamanos)};
    };
    // Registers each benchmark at its sizes, the sizes one after another,
    // so that each school is made once. Their time is what they measure
    // themselves.
    static void Registrar(const std::vector<Medida>& medidas)
    {
        for (int alumnos : Tamanos)
            for (const Medida& m : medidas)
                if (std::find(m.tamanos.begin(), m.tamanos.end(), alumnos) != m.tamanos.end())
                    benchmark::RegisterBenchmark(m.nombre, m.medir)->Arg(alumnos)->UseManualTime()->Unit(
                        benchmark::kMillisecond);
    }

    ~ColegioGrande()
    {
        m_catalogo->Descargar();
        m_catalogo.reset();
        informes::denInformes::liberar();
        informes::objConfiguracion() = informes::cConfiguracion();
        plat::sys::setProgramFolder({});
    }

    const QString& Publicacion() const { return m_publicacion; }
    QString Ruta(const QString& relativa) const { return QDir(m_carpeta.path()).filePath(relativa); }

    // Chooses an entry of a wizard's list as a click on it does.
    static void Elegir(QComboBox* lista, const QString& texto)
    {
        const int indice = lista->findText(texto);
        if (indice < 0)
            throw std::runtime_error("no entry " + texto.toStdString());
        lista->setCurrentIndex(indice);
        emit lista->activated(indice);
    }

    // Chooses a section and its second evaluation in the four lists that the
    // wizards of the report by subject and of the summary share.
    template <typename Ui>
    static void ElegirSeccion(Ui& ui, const QString& tipo, const QString& curso, const QString& seccion)
    {
        Elegir(ui.cboResumen_0, tipo);
        Elegir(ui.cboResumen_1, curso);
        Elegir(ui.cboResumen_2, seccion);
        Elegir(ui.cboResumen_3, QStringLiteral("2ª Evaluación"));
    }

    // "Ver Informe": pedir makes the wizard show its report in the preview
    // window; the nanoseconds from the request to the first page painted.
    // Once it is painted, conVista gets the window, then the window is
    // closed as the teacher closes it. Messages the wizard shows meanwhile
    // are answered with their first button.
    qint64 VerInforme(const std::function<void()>& pedir,
                      const std::function<void(plat::report::PreviewDialog&)>& conVista = {})
    {
        PrimeraPagina pagina;
        qint64 pintada = -1;
        QElapsedTimer reloj;
        // Nothing is thrown through the wizard's click: the window is closed
        // and the request ends as the teacher ends it.
        const plat::sys::ModalHandlerGuard guardia([&](QWidget* ventana) {
            auto* vista = qobject_cast<plat::report::PreviewDialog*>(ventana);
            QElapsedTimer espera;
            espera.start();
            while (vista && !pagina.pintada && espera.elapsed() < 60000)
                QApplication::processEvents();
            if (vista && pagina.pintada) {
                pintada = reloj.nsecsElapsed();
                if (conVista)
                    conVista(*vista);
            }
            ventana->close();
            return 0;
        });
        reloj.start();
        pedir();
        if (pintada < 0)
            throw std::runtime_error("the wizard showed no report with its first page painted: "
                                     + m_mensajes.texts().join('|').toStdString());
        return pintada;
    }

    // "Guardar como PDF" in the preview window, the file chosen being pdf.
    void GuardarComoPdf(plat::report::PreviewDialog& vista, const QString& pdf)
    {
        m_mensajes.answerFile(pdf);
        vista.saveAsPdfAction()->trigger();
    }

private:
    explicit ColegioGrande(int alumnos) : m_alumnos(alumnos)
    {
        plat::sys::setProgramFolder(m_carpeta.path());
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/config/brumel.ini"), Ruta(QStringLiteral("brumel.ini")));
        QDir(m_carpeta.path()).mkpath(QStringLiteral("Informes"));
        fixtures::createBrumelDb(Ruta(QStringLiteral("Brumel.mdb")));
        fixtures::createReportDb(Ruta(QStringLiteral("Informes/Report.mdb")));
        LlenarInformes();

        // Imported for the tutor of 3º Primaria A, with the indexes the import makes.
        sc::SchoolOptions opciones;
        opciones.largePupils = alumnos;
        m_publicacion = fixtures::registerImportedPublication(
            m_carpeta.path(), [&](const QString& ruta) { sc::createSchoolPublication(ruta, opciones); },
            QStringLiteral("COLEGIO.mdb"));
        brumel::CrearIndicesConsulta(*abrirBase(m_publicacion));

        m_conBrumel.setDataSource(Ruta(QStringLiteral("Brumel.mdb")));
        m_conBrumel.open();
        const sc::SchoolTeacher tutora = sc::schoolTeacher(sc::Teacher::Tutor);
        brumel::cDatosSesion sesion;   // as the grade-entry program hands it over
        sesion.setRutaAplicacion(m_carpeta.path());
        sesion.setIDUsuario(tutora.usuario);
        sesion.setIDUsuarioBrumel(
            m_conBrumel.execute(QStringLiteral("SELECT MAX(IdUsuario) FROM Usuario")).value(0).toInt());
        sesion.setIDPersonal(tutora.personal);
        sesion.setConBrumel(&m_conBrumel);
        informes::cAsignarDatos().ObtenerDatos(&sesion);
        m_catalogo = std::make_unique<informes::frmInforme>();
        m_catalogo->Cargar();   // Report.mdb and the report engine the wizards use
    }

    // The report files as the installation lays them out.
    void LlenarInformes()
    {
        QDirIterator disenos(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes"), {QStringLiteral("*.rpt")});
        while (disenos.hasNext()) {
            const QFileInfo diseno = disenos.nextFileInfo();
            QFile::copy(diseno.filePath(), Ruta(QStringLiteral("Informes/") + diseno.fileName()));
        }
        for (const QString& nombre : informes::boletines::NombresPlantillasBoletin()) {
            QFile archivo(Ruta(QStringLiteral("Informes/") + nombre));
            archivo.open(QIODevice::WriteOnly);
            archivo.write(informes::boletines::PlantillaBoletin(nombre));
        }
        for (const QString& nombre : informes::materias::NombresInformesMaterias())
            QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes/")
                            + (nombre.endsWith(QStringLiteral(" Final.rpt"))
                                   ? QStringLiteral("Informe de ESO, BUP, COU, FP por materias Final.rpt")
                                   : QStringLiteral("Informe de ESO por materias.rpt")),
                        Ruta(QStringLiteral("Informes/") + nombre));
    }

    static std::unique_ptr<ColegioGrande>& actual()
    {
        static std::unique_ptr<ColegioGrande> colegio;
        return colegio;
    }

    int m_alumnos;
    QTemporaryDir m_carpeta;
    QString m_publicacion;
    plat::db::Connection m_conBrumel;
    plat::sys::ScriptedResponder m_mensajes;
    plat::sys::ResponderGuard m_respuestas{&m_mensajes};
    std::unique_ptr<informes::frmInforme> m_catalogo;
};

} // namespace bench
