#include "ImportacionPublicacion.h"
#include "AvisosSinConfirmar.h"
#include "CarpetaImportacion.h"
#include "Errores.h"
#include "EsquemaPublicacion.h"
#include "IndicesPublicacion.h"
#include "RegistroPublicaciones.h"
#include "Textos.h"
#include "ValoresLeidos.h"
#include "cIFunciones.h"

#include "system/Messages.h"
#include "system/ProgramFolder.h"
#include "system/files/RegularFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace brumel {

struct ImportacionPublicacion::Entrada {
    bool dialogo = false;
    int idCentro = 0;          // dialog: the chosen centre
    QString nombreCentro;      // dialog: the name it is listed under
    ConfirmarReemplazo confirmar; // dialog: before earlier copies not exported are replaced
    Usuario usuario;           // window: the logged-in teacher
};

namespace {

void procesarEventos() { QCoreApplication::processEvents(); }

// The teacher, centre and evaluation of the publication. Ids and codes are
// checked to be whole numbers here, since they reach the program database.
// A publication without a teacher or without an evaluation fails with a
// "no current record" error.
DatosPublicacion leerDatos(plat::db::Connection& publicacion, bool dialogo)
{
    // The dialog's statement has NumEvaluacion in its FROM list with no
    // condition: a publication without any evaluation has no row there.
    plat::db::Recordset rs = publicacion.execute(
        QStringLiteral("SELECT Usuario.IdUsuario, Usuario.Login, Usuario.Contrasena,Centro_Usuario.codCentro, "
                       "CursoEscolar.NombreCentro, CursoEscolar.Nombre, Personal.codPublicacion "
                       "FROM Usuario, Centro_Usuario, Personal, CursoEscolar%1 "
                       "WHERE Usuario.IdUsuario=Centro_Usuario.CodUsuario AND IdUsuario=Personal.CodUsuario")
            .arg(dialogo ? QStringLiteral(", NumEvaluacion") : QString()));
    procesarEventos();
    DatosPublicacion d;
    d.idUsuario = EnteroLeido(rs, QStringLiteral("IdUsuario"));
    d.login = TextoLeido(rs.value(QStringLiteral("Login")));
    d.contrasena = TextoLeido(rs.value(QStringLiteral("Contrasena")));
    d.codCentro = EnteroLeido(rs, QStringLiteral("codCentro"));
    d.nombreCentro = TextoLeido(rs.value(QStringLiteral("NombreCentro")));
    d.cursoEscolar = TextoLeido(rs.value(QStringLiteral("Nombre")));
    d.codPublicacion = EnteroLeido(rs, QStringLiteral("codPublicacion"));

    const QString deSecciones = QStringLiteral(
        "FROM Seccion, Seccion_NumEvaluacion, NumEvaluacion "
        "WHERE Seccion.IDSeccion=Seccion_NumEvaluacion.codSeccion "
        "AND Seccion_NumEvaluacion.codNumEvaluacion=NumEvaluacion.IDNumEvaluacion LIMIT 1");
    if (dialogo) {
        rs = publicacion.execute(QStringLiteral("SELECT NumEvaluacion.Descripcion ") + deSecciones);
        procesarEventos();
        // No section takes part in an evaluation yet: the first evaluation
        // that has pupil-subject rows names it.
        if (rs.recordCount() == 0) {
            rs = publicacion.execute(QStringLiteral(
                "SELECT NumEvaluacion.Descripcion FROM NumEvaluacion INNER JOIN Alumno_Materia "
                "ON NumEvaluacion.IDNumEvaluacion=Alumno_Materia.codNumEvaluacion LIMIT 1"));
            procesarEventos();
        }
    } else {
        rs = publicacion.execute(QStringLiteral("SELECT NumEvaluacion.IDNumEvaluacion, NumEvaluacion.Descripcion ")
                                 + deSecciones);
        procesarEventos();
    }
    d.evaluacion = TextoLeido(rs.value(QStringLiteral("Descripcion")));
    return d;
}

} // namespace

QString ImportacionPublicacion::RutaDestino(const QString& rutaElegida)
{
    // NombreArchivoMDB first: a path without a folder is an invalid argument.
    return plat::sys::importedFileOf(plat::sys::programFolder(), cIFunciones().NombreArchivoMDB(rutaElegida));
}

ImportacionPublicacion::Informe ImportacionPublicacion::ImportarEnCentro(const QString& rutaElegida, int idCentro,
                                                                         const QString& nombreCentro,
                                                                         ConfirmarReemplazo confirmar)
{
    Entrada e;
    e.dialogo = true;
    e.idCentro = idCentro;
    e.nombreCentro = nombreCentro;
    e.confirmar = std::move(confirmar);
    return importar(rutaElegida, e);
}

ImportacionPublicacion::Informe ImportacionPublicacion::ImportarParaUsuario(const QString& rutaElegida,
                                                                            const Usuario& usuario)
{
    Entrada e;
    e.usuario = usuario;
    return importar(rutaElegida, e);
}

// One import, step by step. It keeps what the steps reserve, read and
// write, so that a refusal or a failure undoes just what was done.
class ImportacionPublicacion::Ejecucion {
public:
    Ejecucion(plat::db::Connection& programa, const Entrada& entrada, const QString& rutaElegida)
        : m_programa(programa), m_e(entrada), m_rutaElegida(rutaElegida), m_idUsuario(entrada.usuario.idUsuario)
    {
    }

    bool YaRegistrada();
    bool DestinoLibre();
    void LeerCentroElegido();
    bool ReservarIds();
    bool Descomprimir();
    void AbrirPublicacion();
    std::optional<QString> Rechazo();
    void VaciarEstadisticas();
    void LeerDatos();
    bool EsPropia();
    bool ReemplazoAceptado();
    bool IndexarSecciones();
    void ReconciliarCentroYUsuario();
    void Registrar();
    // Tells once what the disk did not confirm of what the import wrote.
    void AvisarSinConfirmar() { m_avisos.Mostrar(); }

    // The outcome, once the import has ended, and after undoing what it did.
    Informe Terminar(Resultado resultado)
    {
        m_informe.resultado = resultado;
        return std::move(m_informe);
    }
    Informe Deshacer(Resultado resultado);

private:
    Informe m_informe;
    plat::db::Connection& m_programa;
    const Entrada& m_e;
    const QString m_rutaElegida;
    cIFunciones m_funciones;
    plat::db::Connection m_publicacion;
    bool m_archivoPuesto = false;
    int m_idUsuario;            // the user the publication is registered for
    int m_codCentroElegido = 0; // dialog: the central centre the chosen one is bound to, or 0
    int m_idUsuarioNuevo = 0;   // dialog: the id of a user row the import may add
    QString m_nombreElegido;    // dialog: the name of the centre that takes the import
    AvisosSinConfirmar m_avisos;
};

ImportacionPublicacion::Informe ImportacionPublicacion::importar(const QString& rutaElegida, const Entrada& e)
{
    Ejecucion importacion(m_programa, e, rutaElegida);
    try {
        // The copy is written into the import folder: never where a link there leads.
        if (RechazarEnlaceFuera(CarpetaImportacion()))
            return importacion.Terminar(Resultado::Fallida);
        if (importacion.YaRegistrada())
            return importacion.Terminar(Resultado::YaRegistrada);
        if (!importacion.DestinoLibre())
            return importacion.Terminar(Resultado::Fallida);
        importacion.LeerCentroElegido();
        if (!importacion.ReservarIds() || !importacion.Descomprimir())
            return importacion.Terminar(Resultado::Fallida);
        importacion.AbrirPublicacion();
        // The copy is outside input: nothing else runs on it before its
        // schema has been found to hold data only. It is gone before the
        // teacher reads why.
        if (const std::optional<QString> rechazo = importacion.Rechazo()) {
            Informe informe = importacion.Deshacer(Resultado::Fallida);
            plat::sys::beep();
            plat::sys::msgBox(*rechazo, plat::sys::Critical, Texto(100));
            return informe;
        }
        importacion.VaciarEstadisticas();
        importacion.LeerDatos();

        // Every check runs before anything is written.
        if (!importacion.EsPropia())
            return importacion.Deshacer(Resultado::Rechazada);
        if (!importacion.ReemplazoAceptado())
            return importacion.Deshacer(Resultado::Cancelada);

        // Then all is written in one transaction of the program database.
        if (!importacion.IndexarSecciones())
            return importacion.Deshacer(Resultado::Fallida);
        if (e.dialogo)
            importacion.ReconciliarCentroYUsuario();
        importacion.Registrar();
        importacion.AvisarSinConfirmar();
        return importacion.Terminar(Resultado::Importada);
    } catch (...) {
        const InfoError error = errorActual();
        Informe informe = importacion.Deshacer(Resultado::Fallida);
        MostrarError(error);
        return informe;
    }
}

// The file of a registered publication is never replaced, whoever imported it.
bool ImportacionPublicacion::Ejecucion::YaRegistrada()
{
    m_informe.rutaDestino = RutaDestino(m_rutaElegida);
    QDir().mkpath(CarpetaImportacion());
    return ArchivoRegistrado(m_programa, m_funciones.NombreArchivoMDB(m_informe.rutaDestino));
}

// The copy takes the place of a file of its name that no publication is
// registered under; but not of anything else there: a named pipe, a
// folder, a link that leads out of the program folder (or nowhere) were put
// there by someone else, and stay as they are. False when one stands there
// (the teacher has been told, by its name).
bool ImportacionPublicacion::Ejecucion::DestinoLibre()
{
    const QString& destino = m_informe.rutaDestino;
    if (RechazarEnlaceFuera(destino))
        return false;
    // A link that stays in the program folder is replaced as a file is.
    if (QFileInfo(destino).isSymLink())
        return true;
    if (const plat::sys::FileError error = plat::sys::checkRegularName(destino, plat::sys::FileAction::Replace)) {
        plat::sys::beep();
        plat::sys::msgBox(error.message, plat::sys::Critical | plat::sys::OkOnly, Texto(100));
        return false;
    }
    return true;
}

void ImportacionPublicacion::Ejecucion::LeerCentroElegido()
{
    if (!m_e.dialogo)
        return;
    plat::db::Recordset rs =
        m_programa.execute(QStringLiteral("SELECT IdCentro, CodCentroOriginal FROM Centro WHERE IdCentro=?"),
                           {m_e.idCentro});
    m_codCentroElegido = EnteroLeido(rs, QStringLiteral("CodCentroOriginal"));
}

// The ids of the rows the import adds; false when one cannot be had (the
// failure has been shown).
bool ImportacionPublicacion::Ejecucion::ReservarIds()
{
    if (m_e.dialogo
        && !m_funciones.NuevoId(m_programa, QStringLiteral("Usuario"), QStringLiteral("IdUsuario"), m_idUsuarioNuevo))
        return false;
    return m_funciones.NuevoId(m_programa, QStringLiteral("Publicacion_Usuario"),
                               QStringLiteral("IdPublicacion_Usuario"), m_informe.idPublicacion);
}

// Comprimir shows its own message and removes what it wrote. The copy
// takes the place of a file no publication is registered under: what an
// import stopped half way left there, journal included, which SQLite would
// otherwise play back into the new copy.
bool ImportacionPublicacion::Ejecucion::Descomprimir()
{
    plat::db::Connection::removeJournals(m_informe.rutaDestino);
    if (!m_funciones.Comprimir(m_rutaElegida, m_informe.rutaDestino, cIFunciones::Descomprimir))
        return false;
    m_archivoPuesto = true;
    return true;
}

// The copy opens as the program database does.
void ImportacionPublicacion::Ejecucion::AbrirPublicacion()
{
    m_publicacion.setConnectionString(m_programa.connectionString());
    m_funciones.EstablecerRutaConexion(m_publicacion, m_informe.rutaDestino);
    m_publicacion.open();
}

// Tables and plain indexes only, no generated column where the programs
// write, the tables that grade entry writes by position in the order it
// writes them, keys and references stored as integers, and no two rows
// that a sheet reads one of under one key; otherwise what the teacher is
// told of what was found.
std::optional<QString> ImportacionPublicacion::Ejecucion::Rechazo()
{
    const QString archivo = m_funciones.NombreArchivoMDB(m_rutaElegida);
    if (const auto objeto = ObjetoNoAdmitidoEn(m_publicacion))
        return TextoObjetoNoAdmitido(archivo, *objeto);
    if (const auto columna = ColumnaGeneradaEn(m_publicacion))
        return TextoColumnaGenerada(archivo, *columna);
    if (const auto tabla = TablaConOtraDisposicion(m_publicacion))
        return TextoOtraDisposicion(archivo, *tabla);
    return TextoClavesNoAdmitidas(m_publicacion, archivo);
}

// The copy keeps no planner statistics of the file's own: they would steer
// the queries of every sheet.
void ImportacionPublicacion::Ejecucion::VaciarEstadisticas()
{
    brumel::VaciarEstadisticas(m_publicacion);
}

// Whose the publication is, and its evaluation.
void ImportacionPublicacion::Ejecucion::LeerDatos()
{
    m_informe.datos = leerDatos(m_publicacion, m_e.dialogo);
}

// The dialog takes a publication of the chosen centre's central centre, or
// any if the chosen one is not bound yet; the window, only the logged-in
// teacher's at his centre.
bool ImportacionPublicacion::Ejecucion::EsPropia()
{
    m_nombreElegido = m_e.nombreCentro;
    m_informe.idCentro = m_e.dialogo ? m_e.idCentro : m_e.usuario.idCentro;
    if (!m_e.dialogo)
        return m_informe.datos.idUsuario == m_e.usuario.idUsuarioOriginal
            && m_informe.datos.codCentro == m_e.usuario.idCentroOriginal;

    m_informe.centroEstabaLibre = m_codCentroElegido == 0;
    if (!m_informe.centroEstabaLibre)
        return m_codCentroElegido == m_informe.datos.codCentro;
    // Another centre of this computer may be bound to the publication's
    // centre already: that one takes the import.
    plat::db::Recordset rs = m_programa.execute(
        QStringLiteral("SELECT IDCentro, NombreCentro FROM Centro WHERE codCentroOriginal=?"), {m_informe.datos.codCentro});
    procesarEventos();
    if (rs.recordCount() > 0) {
        m_informe.centroDuplicado = true;
        m_informe.idCentro = EnteroLeido(rs, QStringLiteral("IDCentro"));
        m_nombreElegido = TextoLeido(rs.value(QStringLiteral("NombreCentro")));
    }
    return true;
}

// Grades not yet handed back would vanish from the list: the teacher says
// first whether this copy replaces them.
bool ImportacionPublicacion::Ejecucion::ReemplazoAceptado()
{
    if (!m_e.dialogo || !m_e.confirmar)
        return true;
    const QStringList anteriores =
        ArchivosSinExportar(m_programa, m_informe.datos.codPublicacion, m_informe.datos.codCentro);
    return anteriores.isEmpty() || m_e.confirmar(anteriores);
}

// The copy gets its lookup indexes; then, in the program's transaction,
// its sections and evaluations are indexed for the lists.
bool ImportacionPublicacion::Ejecucion::IndexarSecciones()
{
    CrearIndicesConsulta(m_publicacion);
    m_programa.begin();
    return m_funciones.ProcesarAuxiliar(m_programa, m_publicacion, m_informe.idPublicacion);
}

void ImportacionPublicacion::Ejecucion::ReconciliarCentroYUsuario()
{
    const DatosPublicacion& d = m_informe.datos;
    if (m_informe.centroDuplicado) {
        m_programa.execute(QStringLiteral("DELETE FROM Centro WHERE IDCentro=?"), {m_e.idCentro});
        procesarEventos();
    }
    // Binds a new centre, and refreshes the name and school year of a bound one.
    m_programa.execute(
        QStringLiteral("UPDATE Centro SET CodCentroOriginal=?, NombreCentro=?, CursoEscolar=? WHERE IdCentro=?"),
        {d.codCentro, d.nombreCentro, d.cursoEscolar, m_informe.idCentro});
    procesarEventos();
    m_informe.centroRenombrado = m_nombreElegido != d.nombreCentro;

    // The same teacher keeps one user row: found by login (in any letter
    // case), central code and centre, it takes the published login and password.
    plat::db::Recordset rs = m_programa.execute(
        QStringLiteral("SELECT IdUsuario, nombre FROM Usuario WHERE nombre=? COLLATE NOCASE_UNICODE and CodUsuarioOriginal=? AND CodCentro=?"),
        {d.login, d.idUsuario, m_informe.idCentro});
    procesarEventos();
    if (rs.recordCount() > 0) {
        m_idUsuario = EnteroLeido(rs, QStringLiteral("IdUsuario"));
        m_programa.execute(QStringLiteral("UPDATE Usuario SET Nombre=?, Contrasena=? WHERE IDUsuario=?"),
                           {d.login, d.contrasena, m_idUsuario});
    } else {
        m_idUsuario = m_idUsuarioNuevo;
        m_programa.execute(QStringLiteral("INSERT INTO Usuario VALUES(?, ?, ?, ?, ?)"),
                           {m_idUsuarioNuevo, d.idUsuario, m_informe.idCentro, d.login, d.contrasena});
    }
    procesarEventos();

    // A new copy of a publication replaces the earlier registrations of the
    // same central publication at the same centre; their files stay.
    const QString anteriores = QStringLiteral(
        "SELECT IDPublicacion_Usuario FROM Publicacion_Usuario WHERE CodPublicacionOriginal=? "
        "AND CodCentro IN (SELECT IdCentro FROM Centro WHERE CodCentroOriginal=?)");
    m_programa.execute(QStringLiteral("DELETE FROM AUX WHERE codPublicacionUsuario IN (") + anteriores
                           + QLatin1Char(')'),
                       {d.codPublicacion, d.codCentro});
    m_programa.execute(QStringLiteral("DELETE FROM Publicacion_Usuario WHERE IDPublicacion_Usuario IN (") + anteriores
                           + QLatin1Char(')'),
                       {d.codPublicacion, d.codCentro});
    procesarEventos();
}

// The publication's register row; the window reads the list rows it shows
// for it before the transaction ends. A commit the disk did not confirm is
// done all the same: the copy stays with its registration.
void ImportacionPublicacion::Ejecucion::Registrar()
{
    m_programa.execute(QStringLiteral("INSERT INTO Publicacion_Usuario VALUES(?, ?, ?, ?, ?, 0, ?, ?)"),
                       {m_informe.idPublicacion, m_idUsuario, m_informe.idCentro, m_informe.datos.codPublicacion,
                        QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), m_informe.rutaDestino,
                        m_informe.datos.evaluacion});
    procesarEventos();
    if (!m_e.dialogo) {
        m_informe.filas = FilasNormalesDePublicacion(m_publicacion);
        procesarEventos();
    }
    m_programa.commit();
    m_avisos.Tomar(m_publicacion);
    m_avisos.Tomar(m_programa);
    m_publicacion.close();
}

ImportacionPublicacion::Informe ImportacionPublicacion::Ejecucion::Deshacer(Resultado resultado)
{
    if (m_programa.isOpen() && m_programa.inTransaction())
        m_programa.rollback();
    m_publicacion.close();
    if (m_archivoPuesto)
        QFile::remove(m_informe.rutaDestino);
    return Terminar(resultado);
}

} // namespace brumel
