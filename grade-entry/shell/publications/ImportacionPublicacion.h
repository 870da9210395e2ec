#pragma once
// The import of a publication file: decompress it into the import folder,
// check whom it belongs to, then index its sections and evaluations,
// reconcile centre and user and register it, all in one transaction of the
// program database. A refused or failed import leaves no index row, no
// register row and no file behind. One whose commits are in their files,
// though the disk did not confirm them, is done: it keeps its copy and its
// registration, and says once what the disk did not confirm. One stopped half way (a kill, a power
// cut) registers nothing either: the copy it was writing keeps a temporary
// name, which the next start of the program removes, and a copy already in
// place is replaced, with its journal, by the next import of its file.
//
// Two entry points share it: the import dialog (no login; it binds centres
// and creates or updates the user) and the publications window (for the
// logged-in user and centre only). The windows show the outcome.

#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace brumel {

// The publication's teacher, centre and evaluation, as the import reads them.
struct DatosPublicacion {
    int idUsuario = 0;        // the teacher's code in the central system
    QString login;
    QString contrasena;       // as published, enciphered
    int codCentro = 0;        // the centre's code in the central system
    QString nombreCentro;
    QString cursoEscolar;
    int codPublicacion = 0;   // the publication's code in the central system
    QString evaluacion;
};

class ImportacionPublicacion {
public:
    enum class Resultado {
        YaRegistrada,   // a registered publication has the file name; nothing was done
        Rechazada,      // the publication belongs to another centre or user; the file is gone
        Fallida,        // the failure has been shown; nothing is left behind
        Cancelada,      // the teacher kept the earlier copy; nothing is left behind
        Importada,
    };

    struct Informe {
        Resultado resultado = Resultado::Fallida;
        QString rutaDestino;
        int idPublicacion = 0;
        DatosPublicacion datos;
        // Import dialog: the centre the publication went to, and what the
        // reconciliation changed there.
        int idCentro = 0;
        bool centroDuplicado = false;   // the chosen centre was new and has been dropped for idCentro
        bool centroEstabaLibre = false; // the chosen centre was not yet bound to a central centre
        bool centroRenombrado = false;  // the centre now has the publication's name
        // Publications window: the new publication's ordinary list rows.
        plat::db::Recordset filas;
    };

    // The logged-in teacher, for the publications window's import.
    struct Usuario {
        int idUsuario = 0;
        int idCentro = 0;
        int idUsuarioOriginal = 0;
        int idCentroOriginal = 0;
    };

    // conPublicacion: the open program database; its provider and password
    // open the publication too.
    explicit ImportacionPublicacion(plat::db::Connection& programa) : m_programa(programa) {}

    // Where a chosen file is imported to: its name in the import folder.
    static QString RutaDestino(const QString& rutaElegida);

    // Asked before an import replaces earlier registrations of the same
    // publication whose grades were not exported (their file names); true
    // to go on.
    using ConfirmarReemplazo = std::function<bool(const QStringList& archivos)>;

    // The import dialog's: into the chosen centre (id, and the name the
    // dialog lists it under). Without confirmar, earlier registrations are
    // replaced without asking.
    Informe ImportarEnCentro(const QString& rutaElegida, int idCentro, const QString& nombreCentro,
                             ConfirmarReemplazo confirmar = {});
    // The publications window's: only a publication of this user and centre.
    Informe ImportarParaUsuario(const QString& rutaElegida, const Usuario& usuario);

private:
    struct Entrada;
    class Ejecucion;
    Informe importar(const QString& rutaElegida, const Entrada& entrada);

    plat::db::Connection& m_programa;
};

} // namespace brumel
