/*
 * Fixture methods for the summary report tests, built on PruebaInformes. SetUp stores the session,
 * opens the report database and copies the installed templates into Informes/, adding two more
 * copies of the main summary layout. The other methods create publications through the fixtures
 * library, expose denInformes' two connections, read the summary staging tables back as text or as
 * a count, and build a base EleccionResumen from the fixture ids.
 */
#include "PruebaResumen.h"

#include "DespachoResumen.h"

#include "fixtures/Ids.h"
#include "fixtures/ProgramFolder.h"

#include <QDirIterator>

namespace ids = fixtures::ids;

void PruebaResumen::SetUp()
{
    PruebaInformes::SetUp();
    entregarSesion();
    informes::AbrirBDInformes();
    // The templates as the installation lays them out: the main layout also
    // under the names of an evaluation with id 0.
    QDirIterator plantillas(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes"), {QStringLiteral("*.rpt")});
    while (plantillas.hasNext()) {
        const QString origen = plantillas.next();
        QFile::copy(origen, ruta(QStringLiteral("Informes/") + plantillas.fileName()));
    }
    // The copies are named "104 Resumen Evaluacion2.rpt" and "104 Resumen Evaluacion3.rpt".
    for (const char* copia : {"2", "3"})
        QFile::copy(QStringLiteral(BRUMEL_RESOURCES_DIR "/informes/104 Resumen Evaluacion.rpt"),
                    ruta(QStringLiteral("Informes/104 Resumen Evaluacion%1.rpt").arg(QLatin1String(copia))));
}

// Registers an imported publication in the program folder, with the given teacher, stage and
// amendment, and returns what registerImportedPublication returns.
QString PruebaResumen::registrar(const QString& archivo, const pruebas::Enmienda& enmienda, fixtures::Teacher profesor,
                                 bool bachillerato)
{
    fixtures::PublicationOptions opciones;
    opciones.teacher = profesor;
    opciones.bachillerato = bachillerato;
    opciones.amend = enmienda;
    return fixtures::registerImportedPublication(carpeta.path(), opciones, archivo);
}

QString PruebaResumen::publicacion(const QString& archivo, const pruebas::Enmienda& enmienda, bool bachillerato)
{
    fixtures::PublicationOptions opciones;
    opciones.bachillerato = bachillerato;
    opciones.amend = enmienda;
    const QString destino = ruta(archivo);
    // An earlier file of the same name is removed first, so createPublication starts from no file.
    QFile::remove(destino);
    fixtures::createPublication(destino, opciones);
    return destino;
}

plat::db::Connection& PruebaResumen::conPublicacion() { return informes::denInformes::instancia().conPublicacion(); }
plat::db::Connection& PruebaResumen::conInformes() { return informes::denInformes::instancia().conInformes(); }

// Each non-empty staging table becomes a "## name" line followed by one line per row in rowid
// order. Fields are joined by | and nulls are written as NULL. Empty tables are skipped, so when
// every table is empty the result is an empty string.
QString PruebaResumen::filasIntermedias()
{
    QString texto;
    for (const QString& tabla : informes::TablasResumen()) {
        plat::db::Recordset rs = conInformes().execute(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(tabla));
        if (rs.recordCount() == 0)
            continue;
        texto += QStringLiteral("## ") + tabla + u'\n';
        for (; !rs.eof(); rs.moveNext()) {
            QStringList valores;
            for (int c = 0; c < rs.fieldCount(); ++c)
                valores << (rs.value(c).isNull() ? QStringLiteral("NULL") : rs.value(c).toString());
            texto += valores.join(u'|') + u'\n';
        }
    }
    return texto;
}

int PruebaResumen::cuantasFilasIntermedias()
{
    int total = 0;
    // The sum of COUNT(*) over the tables that TablasResumen names.
    for (const QString& tabla : informes::TablasResumen())
        total += conInformes().execute(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla)).value(0).toInt();
    return total;
}

// A choice that generates the first evaluation for one section, with objectives, and with
// tiposResto holding only the same type as tipo.
informes::EleccionResumen PruebaResumen::eleccionBase()
{
    informes::EleccionResumen e;
    e.tipo = ids::eso;
    e.curso = ids::curso2Eso;
    e.seccion = ids::seccion2EsoA;
    e.evaluacion = ids::evaluacion1;
    e.primeraEvaluacion = true;
    e.generando = true;
    e.tiposResto = {ids::eso};
    e.objetivos = true;
    return e;
}
