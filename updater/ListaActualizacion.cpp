/*
 * Turns the bytes of an update list into its sections. The text is decoded, split into lines, and
 * each line is either a header, which changes the current section, or an entry of that section.
 * The header table gives each header its section, and listaDe gives each section the list it
 * fills. Application data is kept as plain text, and lines before the first header are dropped.
 * totalElementos adds up what each list counts for the progress bar.
 */
#include "ListaActualizacion.h"

#include <QStringDecoder>

namespace actualizador {

namespace {

enum class Seccion { Ninguna, DatosAplicacion, Dll, Fuentes, DllSinRegistro, Archivos };

struct Cabecera {
    const char* texto;
    Seccion seccion;
};

const Cabecera Cabeceras[] = {
    {"[APLICATIONDATA]", Seccion::DatosAplicacion}, {"[DLL]", Seccion::Dll},
    {"[FONT]", Seccion::Fuentes},                   {"[DLLUnregister]", Seccion::DllSinRegistro},
    {"[FILES]", Seccion::Archivos},
};

// The section a header line opens, or Ninguna when the line is no header.
Seccion cabecera(const QString& linea)
{
    // The whole line is compared in any letter case, so "[dll]" opens Dll, while "[DLL] "
    // (trailing space) is no header and becomes an entry.
    for (const Cabecera& c : Cabeceras)
        if (linea.compare(QLatin1String(c.texto), Qt::CaseInsensitive) == 0)
            return c.seccion;
    return Seccion::Ninguna;
}

QList<Entrada>* listaDe(ListaActualizacion& lista, Seccion seccion)
{
    switch (seccion) {
    case Seccion::Dll: return &lista.strDLL;
    case Seccion::Fuentes: return &lista.strFuentes;
    case Seccion::DllSinRegistro: return &lista.strDLLUnregister;
    case Seccion::Archivos: return &lista.strArchivos;
    // Ninguna and DatosAplicacion have no Entrada list; the caller handles DatosAplicacion itself.
    default: return nullptr;
    }
}

} // namespace

int ListaActualizacion::totalElementos() const
{
    // An empty list still counts one, so a list with no entries at all totals 4.
    return elementos(strArchivos) + elementos(strDLL) + elementos(strDLLUnregister) + elementos(strFuentes);
}

QString DecodificarTexto(const QByteArray& contenido)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(contenido);
    // A single invalid UTF-8 sequence makes the whole text Latin-1, which maps each byte to one
    // character and cannot fail.
    if (utf8.hasError())
        return QString::fromLatin1(contenido);
    // The byte-order mark is only checked on the UTF-8 path.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

ListaActualizacion LeerLista(const QByteArray& contenido)
{
    ListaActualizacion lista;
    QStringList lineas = DecodificarTexto(contenido).split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();

    Seccion actual = Seccion::Ninguna;
    // i + 1 is the line's number from 1, counting header lines too, so a refusal names the line as
    // it stands in the file.
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas.at(i);
        // The CR is removed after splitting on LF, so CR LF endings work; a CR anywhere else on
        // the line stays in the entry.
        if (linea.endsWith(QLatin1Char('\r')))
            linea.chop(1);
        // The header test comes before any section test, so a header line is never taken as an
        // entry, even right after another header.
        if (const Seccion s = cabecera(linea); s != Seccion::Ninguna) {
            actual = s;
            continue;
        }
        if (actual == Seccion::DatosAplicacion)
            lista.datosAplicacion << linea;
        else if (QList<Entrada>* destino = listaDe(lista, actual))
            destino->append({linea, i + 1});
    }
    return lista;
}

} // namespace actualizador
