#pragma once
// Base fixture of the report-card tests: the program folder of the report
// library's tests with the tutora's publication registered (extended with
// the cards' data of DatosBoletines), the session handed over, Report.mdb
// open on conInformes, the report-card files in Informes/, and a report
// engine whose output is recorded instead of shown.

#include "PruebaInformes.h"

#include "DatosBoletines.h"

#include "boletines/EleccionBoletin.h"
#include "boletines/ProgresoBoletines.h"

#include "PdfText.h"
#include "report/Output.h"
#include "report/ReportEngine.h"

#include <QStringList>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

// Texts as the failures of the tests show them.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

// Keeps what the runner shows or prints, and can write it as a PDF.
class SalidaGrabada : public plat::report::ReportOutput {
public:
    void preview(const plat::report::Document& d, int) override { documentos.push_back({d, true}); }
    void print(const plat::report::Document& d) override { documentos.push_back({d, false}); }
    struct Salida {
        plat::report::Document documento;
        bool vista;
    };
    std::vector<Salida> documentos;
};

// A progress that asks to cancel once it has been told of a number of pupils.
class ProgresoPrueba : public informes::boletines::ProgresoBoletines {
public:
    void Alumno(const QString& nombre, int, int) override
    {
        alumnos << nombre;
        if (cancelarTras > 0 && alumnos.size() >= cancelarTras)
            cancelado = true;
    }
    bool Cancelado() const override { return cancelado; }
    void Empezar() override { ++empezados; }
    void Terminar() override { ++terminados; }
    QStringList alumnos;
    int cancelarTras = 0;
    bool cancelado = false;
    int empezados = 0, terminados = 0;
};

class PruebaBoletines : public PruebaInformes {
protected:
    void SetUp() override;
    void TearDown() override;
    // The rows added to the fixture publication as it is made.
    virtual void Ampliar(plat::db::Connection& publicacion) { boletines_prueba::AmpliarPublicacion(publicacion); }

    plat::db::Connection& conPublicacion();
    plat::db::Connection& conInformes();
    // A statement on the registered publication, through a connection of its own.
    QVariant enPublicacion(const QString& sql, const QVariantList& valores = {});

    // A value of the publication that is no whole number where the reports
    // read one: the SQL of the value (valor) set into the column of the
    // rows that donde selects.
    struct ValorAjeno {
        const char* tabla;
        const char* columna;
        const char* valor;
        const char* donde;
        const char* clave; // the key that names the row: "IDEvaluacion", "rowid"
    };
    // Builds with the value set, and puts it back as it was: the build must
    // stop with error 13 naming the value, its column, table, row and file.
    void ConstruirConValorAjeno(const ValorAjeno& v, const std::function<void()>& construir);
    // The condition of Irene's grade rows of an evaluation, for donde.
    static QByteArray NotasDeIrene(int evaluacion);

    // A choice of 3º Primaria A or 2º ESO A as the wizard would hand it.
    static informes::boletines::EleccionBoletin Primaria(int evaluacion, bool final);
    static informes::boletines::EleccionBoletin Eso();

    // Builds the cards of a choice in a report run and returns both staging
    // tables as text; the run is rolled back afterwards.
    QString Construir(const informes::boletines::EleccionBoletin& eleccion);
    // A staging table's rows as text: a line of column names, then one line
    // per row in the order written ("NULL" for Null).
    static QString Volcar(plat::db::Connection& con, const QString& tabla);
    // Rows of a staging table as another connection sees them.
    int FilasEnReport(const QString& tabla);
    // The last report shown, written as a PDF and read back: its words where
    // the PDF draws them, and its number of pages.
    std::vector<testsupport::PdfWord> PalabrasPdf(int& paginas);

    QString publicacion;   // the path of the registered publication
    SalidaGrabada salida;
    plat::report::ReportEngine motor;
    qint32 contador = 0;   // the wizard's counter of subject lines

private:
    std::unique_ptr<plat::report::OutputGuard> m_salida;
};
