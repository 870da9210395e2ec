#pragma once
// The update list "Actualizacion.lst": which files of the update's folder go
// where. Sections begin with a header line; every other line is an entry of
// the current section, taken exactly as written (no trimming). Lines before
// the first header belong to no section and are skipped.
//
//   [APLICATIONDATA]  five texts by position (application, version,
//                     copyright, program file, application); they change nothing
//   [DLL]             libraries to unregister, replace and register again
//   [FONT]            font file names for the fonts folder
//   [DLLUnregister]   files to replace only (no registration despite the name)
//   [FILES]           files to replace
//
// A header is a whole line equal to one of these in any letter case, and is
// always a header: one right after another, or on the last line, leaves its
// section empty; a header given twice adds to its section. The text is UTF-8,
// or Latin-1 when it is not valid UTF-8; lines end in LF or CR LF.
// Placeholders are left as written: they are replaced once the program
// folder is known (PlanActualizacion).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace actualizador {

// One entry line and where it stands in the file (from 1), so that a refusal
// can name it.
struct Entrada {
    QString texto;
    int linea = 0;
};

struct ListaActualizacion {
    QStringList datosAplicacion;      // [APLICATIONDATA], read and not used
    QList<Entrada> strDLL;            // [DLL]
    QList<Entrada> strFuentes;        // [FONT]
    QList<Entrada> strDLLUnregister;  // [DLLUnregister]
    QList<Entrada> strArchivos;       // [FILES]

    // The elements a list counts for the progress bar: a list without
    // entries still counts one (empty) element.
    static int elementos(const QList<Entrada>& lista) { return lista.isEmpty() ? 1 : int(lista.size()); }
    int totalElementos() const;
};

// The name of the list file in the update's folder.
inline constexpr const char* NombreLista = "Actualizacion.lst";

// Reads the text of an update list.
ListaActualizacion LeerLista(const QByteArray& contenido);

// The text of a file of the list: UTF-8 (a leading byte-order mark is
// dropped), or Latin-1 when it is not valid UTF-8.
QString DecodificarTexto(const QByteArray& contenido);

} // namespace actualizador
