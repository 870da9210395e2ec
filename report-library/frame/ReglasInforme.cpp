/*
 * Derives a report's subreports and its sort field from the file name alone, checking prefix or
 * substring patterns in a fixed order.
 */
#include "ReglasInforme.h"

#include <initializer_list>

namespace informes {

namespace {

bool cumple(const QString& nombre, const char* patron)
{
    const QString p = QString::fromUtf8(patron);
    // A leading backslash means prefix: the pattern "\54" becomes "54", so "54 Sub.rpt" matches
    // and "Boletin 54.rpt" does not.
    if (p.startsWith(u'\\'))
        return nombre.startsWith(p.mid(1));
    return nombre.contains(p);
}

bool cumpleAlguno(const QString& nombre, std::initializer_list<const char*> patrones)
{
    for (const char* p : patrones)
        if (cumple(nombre, p))
            return true;
    return false;
}

QString nombreDeArchivo(const QString& ruta)
{
    // Either separator counts. With none, corte is -1 and the whole string is the name. Example:
    // "C:\Informes/63 objetivos.rpt" gives "63 objetivos.rpt".
    const qsizetype corte = qMax(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return ruta.mid(corte + 1);
}

} // namespace

ReglasInforme ReglasDe(const QString& strInforme, bool blnOrdenar)
{
    const QString nombre = nombreDeArchivo(strInforme);
    // Example: "63 objetivos.rpt" does not contain "104 Resumen " and does not start with "54". It
    // starts with "63" and contains "objetivos", so it gets "54 Sub.rpt". "63 notas.rpt" gets
    // "Observaciones sub.rpt".
    ReglasInforme reglas;

    // Subreports: the first row that matches.
    if (cumple(nombre, "104 Resumen "))
        reglas.subinformes = {QStringLiteral("suspensos")};
    else if (cumple(nombre, "\\54"))
        reglas.subinformes = {QStringLiteral("54 Sub.rpt")};
    else if (cumpleAlguno(nombre, {"\\91-97", "\\63", "\\78"}))
        reglas.subinformes = {cumple(nombre, "objetivos") && cumple(nombre, "\\63") ? QStringLiteral("54 Sub.rpt")
                                                                                     : QStringLiteral("Observaciones sub.rpt")};

    // Sort field: every rule that matches sets it, so the last one wins.
    if (!blnOrdenar) {
        // Without alphabetical order, only names starting with "104 Resumen Evaluacion.rpt" get a
        // sort field; every other name keeps campoOrden empty.
        if (cumple(nombre, "\\104 Resumen Evaluacion.rpt"))
            reglas.campoOrden = QStringLiteral("+{@OrdenSeccion}");
    } else {
        if (cumpleAlguno(nombre, {"\\104 ", "\\48 ", "\\63 ", "\\64-65 ", "\\70-84 ", "\\71-85 ", "91-97 ", "\\92-98 ",
                                  "\\78 ", "\\79 "}))
            reglas.campoOrden = QStringLiteral("+{@Alumno}");
        // Example: with alphabetical order, "55-56 notas.rpt" gets "+{@NombreAlumno}".
        if (cumpleAlguno(nombre, {"\\54 ", "\\55-56 "}))
            reglas.campoOrden = QStringLiteral("+{@NombreAlumno}");
    }
    return reglas;
}

} // namespace informes
