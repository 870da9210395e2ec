/*
 * Prepares and drives the report-card tests. SetUp builds a fresh imported publication extended
 * with the card data, writes the card templates into the Informes folder, points the report engine
 * at motor and catches its output in salida. Construir runs the card generator for a choice made
 * by Primaria or Eso and returns the generator's two result tables as text, and PalabrasPdf reads
 * back the last printed document. enPublicacion and ConstruirConValorAjeno open their own
 * connections to the publication file, either to read one value or to plant a wrongly typed value
 * for one build and then restore it.
 */
#include "PruebaBoletines.h"

#include <QFileInfo>

#include "boletines/GeneradorBoletines.h"
#include "boletines/PlantillasBoletin.h"

#include "ConectarPublicacion.h"
#include "EjecucionInforme.h"
#include "fixtures/Ids.h"
#include "FilaContinuada.h"
#include "fixtures/ProgramFolder.h"
#include "report/ReportData.h"


namespace ids = fixtures::ids;
using informes::boletines::EleccionBoletin;

// The publication is registered with the tutor as teacher and with Bachillerato included, and
// Ampliar adds the card rows while it is created. The templates are written before the session is
// handed over and the report database is opened.
void PruebaBoletines::SetUp()
{
    PruebaInformes::SetUp();
    fixtures::PublicationOptions opciones;
    opciones.teacher = fixtures::Teacher::Tutora;
    opciones.bachillerato = true;
    publicacion = fixtures::registerImportedPublication(carpeta.path(), opciones, QStringLiteral("PUB1.mdb"),
                                                        [this](plat::db::Connection& db) { Ampliar(db); });
    for (const QString& nombre : informes::boletines::NombresPlantillasBoletin()) {
        QFile archivo(ruta(QStringLiteral("Informes/") + nombre));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(informes::boletines::PlantillaBoletin(nombre));
    }
    entregarSesion();
    informes::AbrirBDInformes();
    informes::objConfiguracion().setObjCReport(&motor);
    m_salida = std::make_unique<plat::report::OutputGuard>(&salida);
}

void PruebaBoletines::TearDown()
{
    // Releases the guard before the base fixture tears down, in the reverse order of SetUp.
    m_salida.reset();
    PruebaInformes::TearDown();
}

plat::db::Connection& PruebaBoletines::conPublicacion() { return informes::denInformes::instancia().conPublicacion(); }
plat::db::Connection& PruebaBoletines::conInformes() { return informes::denInformes::instancia().conInformes(); }

// Returns the first column of the first row, or a Null QVariant when the query yields no row.
QVariant PruebaBoletines::enPublicacion(const QString& sql, const QVariantList& valores)
{
    plat::db::Connection con;
    con.setDataSource(publicacion);
    con.open();
    plat::db::Recordset rs = con.execute(sql, valores);
    return rs.isOpen() && !rs.eof() ? rs.value(0) : QVariant();
}

// Saves the matched rows' values in a temporary table keyed by rowid and writes v.valor over them.
// It then expects construir to throw database error 13, with a message naming the value, column,
// table and key and ending with the database's absolute path. A build that succeeds counts as a
// failure.
void PruebaBoletines::ConstruirConValorAjeno(const ValorAjeno& v, const std::function<void()>& construir)
{
    plat::db::Connection con;
    con.setDataSource(publicacion);
    con.open();
    con.execute(QStringLiteral("CREATE TEMP TABLE Antes AS SELECT rowid AS fila, %1 AS valor FROM %2 WHERE %3")
                    .arg(QLatin1String(v.columna), QLatin1String(v.tabla), QLatin1String(v.donde)));
    con.execute(QStringLiteral("UPDATE %1 SET %2=%3 WHERE %4")
                    .arg(QLatin1String(v.tabla), QLatin1String(v.columna), QLatin1String(v.valor),
                         QLatin1String(v.donde)));
    try {
        construir();
        ADD_FAILURE() << "built";
    } catch (const plat::db::DbError& e) {
        EXPECT_EQ(e.number(), 13);
        const QString texto = e.description();
        EXPECT_TRUE(texto.startsWith(
            QStringLiteral("No coinciden los tipos: el valor %1 de la columna '%2' de la tabla '%3' (fila %4=")
                .arg(QLatin1String(v.valor), QLatin1String(v.columna), QLatin1String(v.tabla), QLatin1String(v.clave))))
            << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral(") de la base de datos '%1' no es un número entero.")
                                       .arg(QFileInfo(publicacion).absoluteFilePath())))
            << texto.toStdString();
    }
    // The temporary table exists only on this connection, so the restore has to run on con.
    // Matching by rowid restores the rows even if the WHERE clause no longer selects them after
    // the update.
    con.execute(QStringLiteral("UPDATE %1 SET %2=(SELECT valor FROM Antes WHERE fila=%1.rowid) WHERE rowid IN (SELECT "
                               "fila FROM Antes)")
                    .arg(QLatin1String(v.tabla), QLatin1String(v.columna)));
}

// Returns a WHERE clause, as bytes, that selects Irene's grade rows in one evaluation through her
// Alumno_MateriaDetalles rows.
QByteArray PruebaBoletines::NotasDeIrene(int evaluacion)
{
    return QStringLiteral("CodNumEvaluacion=%1 AND CodAlumno_MateriaDetalles IN (SELECT IDAlumno_MateriaDetalles FROM "
                          "Alumno_MateriaDetalles WHERE CodAlumno=%2)")
        .arg(evaluacion)
        .arg(boletines_prueba::irene)
        .toUtf8();
}

EleccionBoletin PruebaBoletines::Primaria(int evaluacion, bool final)
{
    EleccionBoletin e;
    e.tipoEnsenanza = boletines_prueba::primaria;
    e.nombreTipoEnsenanza = QStringLiteral("Educación Primaria");
    e.curso = boletines_prueba::cursoPrimaria;
    e.seccion = boletines_prueba::primariaA;
    e.evaluacion = evaluacion;
    e.finales = final;
    e.alumnos.tipo = informes::boletines::CondicionAlumnos::Tipo::Seccion;
    e.alumnos.seccion = boletines_prueba::primariaA;
    return e;
}

EleccionBoletin PruebaBoletines::Eso()
{
    EleccionBoletin e;
    e.tipoEnsenanza = ids::eso;
    e.nombreTipoEnsenanza = QStringLiteral("Educación Secundaria Obligatoria");
    e.curso = ids::curso2Eso;
    e.seccion = ids::seccion2EsoA;
    e.evaluacion = ids::evaluacion1;
    e.alumnos.tipo = informes::boletines::CondicionAlumnos::Tipo::Seccion;
    e.alumnos.seccion = ids::seccion2EsoA;
    return e;
}

// Writes the last captured document to palabras.pdf, sets paginas to its page count and checks
// that no word falls below the template page's body. When nothing was captured, it returns an
// empty list with paginas 0.
std::vector<testsupport::PdfWord> PruebaBoletines::PalabrasPdf(int& paginas)
{
    paginas = 0;
    if (salida.documentos.empty())
        return {};
    const QString pdf = QDir(carpeta.path()).filePath(QStringLiteral("palabras.pdf"));
    plat::report::writePdf(salida.documentos.back().documento, pdf);
    paginas = testsupport::pdfPages(pdf).count;
    std::vector<testsupport::PdfWord> palabras = testsupport::pdfWords(pdf);
    EXPECT_TRUE(testsupport::sinFallos(testsupport::fallosBajoElCuerpo(
        palabras, testsupport::paginaDe(plat::report::readTemplate(motor.reportFileName())))));
    return palabras;
}

QString PruebaBoletines::Construir(const EleccionBoletin& eleccion)
{
    informes::ConectarPublicacion(publicacion);
    informes::EjecucionInforme ejecucion;
    informes::boletines::ProgresoBoletines progreso;
    informes::boletines::GeneradorBoletines(conPublicacion(), ejecucion.Conexion(), contador)
        .GenerarBoletines(eleccion, progreso);
    return Volcar(ejecucion.Conexion(), QStringLiteral("Datos para Boletines")) + u'\n'
           + Volcar(ejecucion.Conexion(), QStringLiteral("Evaluacion Boletines"));
}

// Dumps a table in rowid order: a [name] line, a line of column names, then one line per row with
// fields joined by '|'. A row holding 5 and Null reads 5|NULL.
QString PruebaBoletines::Volcar(plat::db::Connection& con, const QString& tabla)
{
    plat::db::Recordset rs = con.execute(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(tabla));
    QStringList columnas;
    for (int c = 0; c < rs.fieldCount(); ++c)
        columnas << rs.fieldName(c);
    QString texto = QStringLiteral("[%1]\n").arg(tabla) + columnas.join(u'|') + u'\n';
    for (; !rs.eof(); rs.moveNext()) {
        QStringList valores;
        for (int c = 0; c < rs.fieldCount(); ++c)
            valores << (rs.value(c).isNull() ? QStringLiteral("NULL") : plat::report::displayText(rs.value(c)));
        texto += valores.join(u'|') + u'\n';
    }
    return texto;
}

int PruebaBoletines::FilasEnReport(const QString& tabla)
{
    return enReport(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla)).toInt();
}
