#pragma once
// Base fixture of the report wizards run on the second test publication
// (fixtures/SchoolPublication.h), which no wizard was built against: the
// report library's program folder with that publication imported for
// Mª Ángeles Ibáñez, every report file the installation lays out, the
// catalogue loaded, and the reports recorded instead of shown. A report is
// read back as rows of texts (the cells that share a line of a page) and
// as a PDF.

#include "PruebaInformes.h"

#include "fixtures/SchoolIds.h"
#include "fixtures/SchoolPublication.h"

#include "report/Document.h"
#include "report/Output.h"

#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

namespace informes {
class frmInforme;
}

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

// What the wizards show or print, kept to be read.
class InformesGrabados : public plat::report::ReportOutput {
public:
    void preview(const plat::report::Document& d, int) override { documentos.push_back(d); }
    void print(const plat::report::Document& d) override { documentos.push_back(d); }
    std::vector<plat::report::Document> documentos;
};

// What a teacher chooses in a report wizard.
struct Eleccion {
    const char* tipo;
    const char* curso;
    const char* seccion;
    const char* evaluacion;
    bool formatoEso = false;   // the summary's "Sacar las materias y notas de actitud (formato ESO)"
    bool alfabetico = false;
};

// A text of a page and where its box starts, in twips from the left.
struct Celda {
    int x;
    QString texto;
};
// A line of a page: the texts printed on it, left to right.
using Fila = std::vector<Celda>;
// The lines of a page, top to bottom.
using Pagina = std::vector<Fila>;

class PruebaColegio : public PruebaInformes {
protected:
    PruebaColegio();
    ~PruebaColegio() override;
    void SetUp() override;
    void TearDown() override;

    // The evaluation summary, the report cards or the report by subject of
    // a choice, asked for in its wizard as a teacher does, with "Ver
    // Informe"; no message comes.
    void PedirResumen(const Eleccion& e);
    void PedirBoletines(const Eleccion& e);
    void PedirMaterias(const Eleccion& e);

    // The one report the last command produced; a failure when there is
    // none or more than one.
    const plat::report::Document& Informe();
    // Its pages as lines of texts.
    std::vector<Pagina> Paginas();
    // Its PDF read back as text, pages ended by "[página]".
    QString TextoPdf();

    // A statement on the registered publication; the first value.
    QVariant EnPublicacion(const QString& sql, const QVariantList& valores = {});

    // The pupils of a section in alphabetical order of their surnames and
    // name, as a Spanish class list runs (accents and case aside).
    static QList<fixtures::school::SchoolPupil> PorOrdenAlfabetico(int seccion);

    fixtures::school::SchoolOptions escuela;   // how the publication is made, set before SetUp
    QString publicacion;
    InformesGrabados salida;

private:
    std::unique_ptr<informes::frmInforme> m_catalogo;
    std::unique_ptr<plat::report::OutputGuard> m_guardia;
};

// The first line of a page that holds the text; nullptr when none does.
const Fila* FilaCon(const Pagina& pagina, const QString& texto);
// The texts of a line, left to right.
QStringList Textos(const Fila& fila);
// The text of a line whose box starts at x; empty when none does.
QString En(const Fila& fila, int x);
// Where the text starts on the line; -1 when it is not there.
int Donde(const Fila& fila, const QString& texto);
