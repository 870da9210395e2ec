/*
 * Stateless services for the windows, and most of them catch their own errors. Those show the
 * current error with MostrarErrorActual and return false, so their callers see only a bool, while
 * IDMax lets errors reach its caller. Next ids come from a MAX query over names checked against a
 * plain-identifier pattern, with a guard against 32-bit overflow. The publication's sections and
 * evaluations are copied into table Aux of the program database, which is made when it is missing.
 * Before slow steps, processEvents lets the windows repaint.
 */
#include "cIFunciones.h"
#include "Errores.h"
#include "Textos.h"
#include "ValoresLeidos.h"

#include "compression/Compression.h"
#include "db/Database.h"
#include "system/CaptionLoader.h"
#include "system/EventThrottle.h"
#include "system/Messages.h"
#include "system/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace brumel {

namespace {
// Table and column names reach these statements from the program's own
// code only; refuse anything that is not a plain name all the same.
QString nombreSeguro(const QString& nombre)
{
    // An optional bracket, a letter or underscore, then letters, digits or underscores.
    // "IDSeccion" and "[Aux]" pass, while "a b" or "x;y" throw before reaching any SQL.
    static const QRegularExpression valido(QStringLiteral("^\\[?[A-Za-z_][A-Za-z0-9_]*\\]?$"));
    if (!valido.match(nombre).hasMatch())
        throw ErrorPrograma(ErrLlamadaNoValida, QStringLiteral("Nombre no válido: %1").arg(nombre));
    return nombre;
}

// One more than the key's largest value, 1 in an empty table. The maximum
// alone is read from the key's index; it is null exactly when no row has a
// value, where a count would read the whole table for every new row. An id
// past the 32 bits the program holds ids in is an overflow, never a small
// or negative id that another row may have.
int SiguienteId(plat::db::Connection& conexion, const QString& tabla, const QString& campo)
{
    plat::db::Recordset rs = conexion.execute(
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(nombreSeguro(campo), nombreSeguro(tabla)));
    // Null means an empty table, or one where every row's key is Null. Either way numbering starts
    // at 1.
    if (rs.value(0).isNull())
        return 1;
    // The origin names the caller's table and column, so a conversion or overflow error points at
    // them rather than at the MAX expression.
    plat::db::FieldOrigin origen;
    origen.file = rs.fieldOrigin(0).file;
    origen.table = tabla;
    origen.column = campo;
    // Fails when the maximum is not a whole number or lies beyond 32 bits.
    const int ultimo = plat::db::toInt32(rs.value(0), origen);
    constexpr int mayor = std::numeric_limits<int>::max();
    // A maximum of 2147483647 would wrap to a negative id if incremented, so the error reports
    // 2147483648 against the int range instead. A maximum of 41 gives 42.
    if (ultimo == mayor)
        throw plat::db::overflowError(QStringLiteral("el número siguiente al mayor de la columna '%1' de la tabla "
                                                     "'%2' de la base de datos '%3', %4,")
                                          .arg(campo, tabla, origen.file)
                                          .arg(qint64(mayor) + 1),
                                      std::numeric_limits<int>::min(), mayor);
    return ultimo + 1;
}

} // namespace

void cIFunciones::CargarTextos(QWidget* form)
{
    plat::sys::loadCaptions(form, TablaTextos());
}

bool cIFunciones::Comprimir(const QString& origen, const QString& destino, int modo)
{
    using namespace plat::compression;
    try {
        // A stale target is removed first. When it cannot be removed, error 75 goes to the catch
        // below, where it is shown.
        if (QFile::exists(destino) && !QFile::remove(destino))
            throw ErrorPrograma(75, QStringLiteral("No se puede sustituir el archivo %1").arg(destino));
        QCoreApplication::processEvents();
        // Only Comprimir_ (-1) compresses; any other mode value decompresses.
        const Result r = modo == Comprimir_ ? compressFile(origen, destino) : decompressFile(origen, destino);
        // A file that decompresses to nothing is no publication either.
        const bool vacio = r.ok() && modo != Comprimir_ && QFileInfo(destino).size() == 0;
        if (r.ok() && !vacio)
            return true;
        // Both cases get the "not a publication" message, and the partial or empty target is
        // deleted.
        if (r.status == Status::WrongFormat || vacio) {
            plat::sys::beep();
            plat::sys::msgBox(Texto(900), plat::sys::Critical | plat::sys::OkOnly);
            QFile::remove(destino);
            return false;
        }
        // A stream that would inflate without bound has written nothing that stays.
        if (r.status == Status::TooLarge || r.status == Status::DiskWouldFill) {
            const InflateBounds limites = inflateBounds();
            const bool grande = r.status == Status::TooLarge;
            plat::sys::beep();
            // Message 4930 names the size limit and 4931 the free space the disk must keep, each
            // with the source path.
            plat::sys::msgBox(Texto(grande ? 4930 : 4931)
                                  .arg(QDir::toNativeSeparators(origen),
                                       sizeText(grande ? limites.maxSize : limites.minFree)),
                              plat::sys::Critical | plat::sys::OkOnly);
            return false;
        }
        // Any other failure becomes error 53, carrying the library's message, and is shown by the
        // catch.
        throw ErrorPrograma(53, r.message);
    } catch (...) {
        MostrarErrorActual();
        return false;
    }
}

// Only the first property named "Data Source Name" or "Data Source" is set. A connection with
// neither is left untouched.
void cIFunciones::EstablecerRutaConexion(plat::db::Connection& conexion, const QString& ruta)
{
    for (const QString& nombre : conexion.propertyNames()) {
        if (nombre == QLatin1String("Data Source Name") || nombre == QLatin1String("Data Source")) {
            conexion.setConnectionProperty(nombre, ruta);
            return;
        }
    }
}

int cIFunciones::IDMax(plat::db::Connection& conexion, const QString& tabla, const QString& campo)
{
    // The connection is closed again only when this call opened it. Cierre's destructor does so
    // even when SiguienteId throws.
    const bool abrir = !conexion.isOpen();
    if (abrir)
        conexion.open();
    struct Cierre {
        plat::db::Connection& c;
        bool activo;
        ~Cierre()
        {
            if (activo)
                c.close();
        }
    } cierre{conexion, abrir};
    return SiguienteId(conexion, tabla, campo);
}

bool cIFunciones::NuevoId(plat::db::Connection& conexion, const QString& tabla, const QString& campo, int& id)
{
    try {
        // SiguienteId throws before the assignment, which is why id keeps its old value on
        // failure.
        id = SiguienteId(conexion, tabla, campo);
        return true;
    } catch (...) {
        MostrarErrorActual();
        return false;
    }
}

QString cIFunciones::NombreArchivoMDB(const QString& ruta)
{
    // Both separators count: stored paths may come from either kind of system.
    if (!ruta.contains(QLatin1Char('/')) && !ruta.contains(QLatin1Char('\\')))
        throw ErrorPrograma(ErrLlamadaNoValida, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    return plat::sys::fileNameOf(ruta);
}

bool cIFunciones::ProcesarAuxiliar(plat::db::Connection& conBrumel, plat::db::Connection& conPublicacion,
                                   int idPublicacion)
{
    // A missing table is made and then filled, and an existing one is filled as it is. Code 2
    // means the lookup already showed its error, so nothing more is tried.
    switch (ExisteTablaAux(conBrumel)) {
    case 0:
        if (!CrearTablaAux(conBrumel))
            return false;
        break;
    case 1:
        break;
    default:
        return false;
    }
    return RellenarTablaAux(conBrumel, conPublicacion, idPublicacion);
}

uint8_t cIFunciones::ExisteTablaAux(plat::db::Connection& conBrumel)
{
    try {
        const QStringList tablas = conBrumel.tableNames();
        QCoreApplication::processEvents();
        for (const QString& tabla : tablas)
            if (tabla.toUpper() == QLatin1String("AUX"))
                return 1;
        return 0;
    } catch (...) {
        MostrarErrorActual();
        return 2;
    }
}

bool cIFunciones::CrearTablaAux(plat::db::Connection& conBrumel)
{
    try {
        // The report library reads the index by these names and types.
        conBrumel.execute(QStringLiteral(
            "CREATE TABLE [Aux] (codPublicacionUsuario INTEGER, IDTipoEnsenanza BYTE, IDCurso BYTE, "
            "IDSeccion SHORT, IDNumEvaluacion SHORT, TipoEnsenanza NVARCHAR(50), Curso NVARCHAR(50), "
            "Seccion NVARCHAR(30), Evaluacion NVARCHAR(50),Final BIT,OrdenTipoEnsenanza BYTE,OrdenCurso BYTE,"
            "OrdenEvaluacion BYTE)"));
        QCoreApplication::processEvents();
        return true;
    } catch (...) {
        MostrarErrorActual();
        return false;
    }
}

bool cIFunciones::RellenarTablaAux(plat::db::Connection& conBrumel, plat::db::Connection& conPublicacion,
                                   int idPublicacion)
{
    try {
        // One row per pair of a section and an evaluation it has, with that section's course and
        // type of teaching joined in.
        plat::db::Recordset rs = conPublicacion.execute(QStringLiteral(
            "SELECT Seccion.IDSeccion, Curso.IDCurso, TipoEnsenanza.IDTipoEnsenanza, NumEvaluacion.IDNumEvaluacion, "
            "NumEvaluacion.Final, Seccion.Descripcion, Curso.Descripcion, TipoEnsenanza.Nombre, "
            "NumEvaluacion.Descripcion, TipoEnsenanza.Orden, Curso.Orden, NumEvaluacion.Orden "
            "FROM Seccion, Curso, TipoEnsenanza, NumEvaluacion, Seccion_NumEvaluacion "
            "WHERE Seccion.codCurso=Curso.IDCurso AND Curso.codTipoEnsenanza=TipoEnsenanza.IDTipoEnsenanza "
            "AND Seccion.IDSeccion=Seccion_NumEvaluacion.codSeccion "
            "AND Seccion_NumEvaluacion.codNumEvaluacion=NumEvaluacion.IDNumEvaluacion"));
        QCoreApplication::processEvents();
        // The publication comes from outside: its ids and orders reach the
        // program database as whole numbers, its names as bound text.
        plat::sys::EventThrottle eventos;
        while (!rs.eof()) {
            // The INSERT has no column list, so the values must keep the order of the columns in
            // CREATE TABLE. Final is written as -1 for yes and 0 for no, and every id and order is
            // converted before anything is inserted.
            conBrumel.execute(QStringLiteral("INSERT INTO AUX VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {idPublicacion, EnteroLeido(rs, QStringLiteral("IDTIPOENSENANZA")),
                               EnteroLeido(rs, QStringLiteral("IDCURSO")),
                               EnteroLeido(rs, QStringLiteral("IDSECCION")),
                               EnteroLeido(rs, QStringLiteral("IDNUMEVALUACION")),
                               TextoLeido(rs.value(QStringLiteral("NOMBRE"))),
                               TextoLeido(rs.value(QStringLiteral("CURSO.DESCRIPCION"))),
                               TextoLeido(rs.value(QStringLiteral("SECCION.DESCRIPCION"))),
                               TextoLeido(rs.value(QStringLiteral("NUMEVALUACION.DESCRIPCION"))),
                               SiNoLeido(rs, QStringLiteral("FINAL")) ? -1 : 0,
                               EnteroLeido(rs, QStringLiteral("TIPOENSENANZA.ORDEN")),
                               EnteroLeido(rs, QStringLiteral("CURSO.ORDEN")),
                               EnteroLeido(rs, QStringLiteral("NUMEVALUACION.ORDEN"))});
            // Window events run once per copied row, so the windows keep repainting over a long
            // publication.
            eventos.processEvents();
            rs.moveNext();
        }
        return true;
    } catch (...) {
        MostrarErrorActual();
        return false;
    }
}

} // namespace brumel
