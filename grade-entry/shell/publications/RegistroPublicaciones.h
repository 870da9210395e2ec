#pragma once
// The statements of the publications list: the register of imported
// publications in the program database, and the list rows that each
// publication database yields.

#include <QString>
#include <QStringList>

namespace plat::db {
class Connection;
class Recordset;
} // namespace plat::db

namespace brumel {

// The register rows of one user at one centre, each with Evaluacion, Fecha,
// Bd, Exportada, CodPublicacionOriginal and IdPublicacion_Usuario. Local ids
// and central codes must all match.
plat::db::Recordset PublicacionesDelUsuario(plat::db::Connection& programa, int idCentro, int idUsuario,
                                            int idUsuarioOriginal, int idCentroOriginal);

// The list rows of a publication: one per section and evaluation ("Normal"),
// and, when the publication has the pending-subject tables, one per section
// and evaluation in which a pupil of the section has a pending subject
// ("Pendiente"). Columns Tipo, Nombre, IDCurso, Curso.Descripcion,
// Seccion.Descripcion, IDSeccion, IDNumEvaluacion, NumEvaluacion.Descripcion
// and IDPersonal, the staff id of the teacher with this central user code
// (a publication lists every teacher of its sections in Personal).
plat::db::Recordset FilasDePublicacion(plat::db::Connection& publicacion, int idUsuarioOriginal);

// The ordinary rows alone, as a publication is listed right after its import
// (the same columns but IDPersonal).
plat::db::Recordset FilasNormalesDePublicacion(plat::db::Connection& publicacion);

// Where this program folder keeps a registered publication: the import
// folder and the file name of the registered path. Listing, modifying,
// exporting and deleting all use it, so that a program folder that was moved
// or copied works on its own files.
QString RutaPublicacion(const QString& bdRegistrada);

// True when a registered publication's file has this name, whatever its
// folder. Names compare as the file system compares them.
bool ArchivoRegistrado(plat::db::Connection& programa, const QString& nombreArchivo);

// The files of the registrations of one central publication at one central
// centre whose grades were not exported yet.
QStringList ArchivosSinExportar(plat::db::Connection& programa, int codPublicacion, int codCentro);

// Removes a publication's register row and its rows of the section index in
// one transaction: both go, or neither (errors reach the caller).
void EliminarRegistroPublicacion(plat::db::Connection& programa, int idPublicacion);

// True when the program database has the section index (it is created by
// the first import).
bool ExisteIndiceSecciones(plat::db::Connection& programa);

} // namespace brumel
