#pragma once
// Base fixture of the summary's tests: the report library's test program
// folder (PruebaInformes) with the session handed over, Report.mdb open on
// conInformes and the summary's templates in Informes/, plus publications
// made from the demo data with a test's own changes.

#include "PruebaInformes.h"
#include "PublicacionesResumen.h"

#include "EleccionResumen.h"

#include "fixtures/Publication.h"

namespace plat::db {
class Connection;
}

class PruebaResumen : public PruebaInformes {
protected:
    void SetUp() override;

    // A publication of the teacher registered in the program folder as an
    // import leaves it; returns its file.
    QString registrar(const QString& archivo, const pruebas::Enmienda& enmienda = {},
                      fixtures::Teacher profesor = fixtures::Teacher::Tutora, bool bachillerato = false);
    // A publication file that is not registered.
    QString publicacion(const QString& archivo, const pruebas::Enmienda& enmienda = {}, bool bachillerato = false);

    plat::db::Connection& conPublicacion();
    plat::db::Connection& conInformes();

    // Every row of the summary's staging tables as conInformes sees it,
    // table by table: "## table", then one line per row, values joined by "|".
    QString filasIntermedias();
    int cuantasFilasIntermedias();

    // The choices of a build of 2º ESO A in the first evaluation, for a
    // teacher of ESO only.
    static informes::EleccionResumen eleccionBase();
};
