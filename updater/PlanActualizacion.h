#pragma once
// What one run will do, worked out from the update list once the program
// folder is chosen, before anything is touched.
//
// Placeholders are replaced on a copy of the list, as written and in any
// line of [DLL], [DLLUnregister] and [FILES]: "$WINSYSPATH" by the system
// folder, or, in a line without it, "$WINPATH" by the Windows folder (only one
// kind per line), then "$APPPATH" by the program folder. Letter case counts.
// A [FONT] line is a bare file name that goes to <Windows folder>/Fonts.
//
// Every target must then be absolute, without "..", and lie, once the
// symbolic links of its existing folders are resolved, inside the resolved
// program folder. The system, Windows and fonts folders are no exception: one
// that is a link leading out of the program folder is refused like any other
// folder outside. Only a system or Windows folder that brumel.ini itself
// places outside the program folder is allowed as well, resolved once; a link
// inside it that leads out of it is refused. Libraries are registered in the
// machine registry of the system folder, so they are refused while that
// folder lies outside. A target's file name may not end in one of the
// installer's suffixes, so that its backups and journal never meet another
// file. Its
// source is the regular file of the same name in the update's folder, not a
// link. One entry that breaks a rule refuses the whole list, naming its line.
// Blank entries and entries whose file name is empty (a path ending in a
// separator) do nothing.

#include "ListaActualizacion.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace actualizador {

// What the installer adds to a target's name for the new file beside it and
// for the old file while it is replaced, and the ending of its journal.
inline const QString SufijoNuevo = QStringLiteral(".duruzevodevu-nuevo");
inline const QString SufijoAnterior = QStringLiteral(".duruzevodevu-anterior");
inline const QString SufijoDiario = QStringLiteral(".duruzevodevu-diario");
// The ending of the lock a run holds on the program folder.
inline const QString SufijoBloqueoCarpeta = QStringLiteral(".duruzevodevu-bloqueo");

// The folders a run works with, without trailing separators.
struct Carpetas {
    QString aplicacion;    // the program folder the user chose
    QString sistema;       // its system folder
    QString windows;       // its Windows folder
    QString actualizacion; // the update's own folder, where the new files are

    QString fuentes() const { return windows + QStringLiteral("/Fonts"); }
    // The folders of a program folder, as its brumel.ini names them.
    static Carpetas de(const QString& aplicacion, const QString& actualizacion);
};

enum class TipoPaso {
    Archivo,   // [FILES] and [DLLUnregister]: replaced
    Libreria,  // [DLL]: unregistered, replaced and registered again
    Fuente,    // [FONT]: replaced in the fonts folder
};

// Where a target lies, as the installer reaches it without following a
// link: from one of the plan's allowed folders (raiz, an index into
// Plan::raices, the deepest that holds it), down the folders named in
// carpetas, to the file nombre.
struct Lugar {
    int raiz = -1;
    QStringList carpetas;
    QString nombre;

    bool operator==(const Lugar&) const = default;
};

struct Paso {
    TipoPaso tipo = TipoPaso::Archivo;
    QString destino;  // absolute target path, its folders' links resolved
    Lugar lugar;      // where destino lies
    QString origen;   // the new file in the update's folder
    QString estado;   // status text shown while the entry is handled
    int linea = 0;
};

// A refused list: which line and why.
struct Rechazo {
    int linea = 0;
    QString texto;
    QString motivo;

    QString mensaje() const;
};

struct Plan {
    std::vector<Paso> pasos;  // in the order of the lists: files, libraries, DLLUnregister, fonts
    int totalElementos = 0;   // what the progress bar counts
    // The system folder lies inside the allowed folders: the registration
    // tool may be put there.
    bool sistemaPermitido = true;
    // The allowed folders, resolved: the program folder, and a system or
    // Windows folder that brumel.ini places outside it. Every target lies
    // below one of them.
    QStringList raices;
    // The system folder, resolved, while sistemaPermitido: the allowed folder
    // that holds it (or is it) and the folders below that one down to it.
    int raizSistema = -1;
    QStringList carpetasSistema;

    bool tieneLibrerias() const;
    // The place of a file of the system folder (only while sistemaPermitido).
    Lugar enSistema(const QString& nombre) const { return {raizSistema, carpetasSistema, nombre}; }
    // The path of a place, as the plan resolved it, and of its folder.
    QString ruta(const Lugar& lugar) const;
    QString rutaCarpeta(const Lugar& lugar) const;
    // Where a resolved path lies below the deepest allowed folder that holds
    // it (or that it is, when raizIncluida): that folder and every name below
    // it, as folders; nothing when it lies in none.
    std::optional<Lugar> lugarDe(const QString& ruta, bool raizIncluida) const;
};

// "$WINSYSPATH" by sistema or else "$WINPATH" by windows (both without a trailing separator).
QString SustituirRutas(const QString& linea, const QString& sistema, const QString& windows);

class PlanActualizacion {
public:
    // The plan, or the refusal of the first entry that breaks a rule.
    static std::optional<Rechazo> construir(const ListaActualizacion& lista, const Carpetas& carpetas, Plan& plan);
};

} // namespace actualizador
