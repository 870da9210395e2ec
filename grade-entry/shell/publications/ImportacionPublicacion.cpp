#include "ImportacionPublicacion.h"
#include "EliminarTodo.h"
#include "Errores.h"
#include "IndicesPublicacion.h"
#include "RegistroPublicaciones.h"
#include "ValoresLeidos.h"
#include "cIFunciones.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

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
    d.idUsuario = EnteroLeido(rs.value(QStringLiteral("IdUsuario")));
    d.login = TextoLeido(rs.value(QStringLiteral("Login")));
    d.contrasena = TextoLeido(rs.value(QStringLiteral("Contrasena")));
    d.codCentro = EnteroLeido(rs.value(QStringLiteral("codCentro")));
    d.nombreCentro = TextoLeido(rs.value(QStringLiteral("NombreCentro")));
    d.cursoEscolar = TextoLeido(rs.value(QStringLiteral("Nombre")));
    d.codPublicacion = EnteroLeido(rs.value(QStringLiteral("codPublicacion")));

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
    return CarpetaImportacion() + QLatin1Char('/') + cIFunciones().NombreArchivoMDB(rutaElegida);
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

ImportacionPublicacion::Informe ImportacionPublicacion::importar(const QString& rutaElegida, const Entrada& e)
{
    Informe informe;
    cIFunciones funciones;
    plat::db::Connection publicacion;
    bool archivoPuesto = false;
    const auto deshacer = [&] {
        if (m_programa.isOpen() && m_programa.inTransaction())
            m_programa.rollback();
        publicacion.close();
        if (archivoPuesto)
            QFile::remove(informe.rutaDestino);
    };

    try {
        informe.rutaDestino = RutaDestino(rutaElegida);
        QDir().mkpath(CarpetaImportacion());

        // The file of a registered publication is never replaced, whoever
        // imported it.
        if (ArchivoRegistrado(m_programa, funciones.NombreArchivoMDB(informe.rutaDestino))) {
            informe.resultado = Resultado::YaRegistrada;
            return informe;
        }

        int codCentroElegido = 0;
        if (e.dialogo) {
            plat::db::Recordset rs = m_programa.execute(
                QStringLiteral("SELECT CodCentroOriginal FROM Centro WHERE IdCentro=?"), {e.idCentro});
            codCentroElegido = EnteroLeido(rs.value(0));
        }

        int idUsuarioNuevo = 0;
        if (e.dialogo && !funciones.NuevoId(m_programa, QStringLiteral("Usuario"), QStringLiteral("IdUsuario"),
                                            idUsuarioNuevo))
            return informe;
        if (!funciones.NuevoId(m_programa, QStringLiteral("Publicacion_Usuario"),
                               QStringLiteral("IdPublicacion_Usuario"), informe.idPublicacion))
            return informe;

        // Comprimir shows its own message and removes what it wrote.
        if (!funciones.Comprimir(rutaElegida, informe.rutaDestino, cIFunciones::Descomprimir))
            return informe;
        archivoPuesto = true;

        publicacion.setConnectionString(m_programa.connectionString());
        funciones.EstablecerRutaConexion(publicacion, informe.rutaDestino);
        publicacion.open();
        informe.datos = leerDatos(publicacion, e.dialogo);

        // Every check runs before anything is written.
        QString nombreElegido = e.nombreCentro;
        informe.idCentro = e.dialogo ? e.idCentro : e.usuario.idCentro;
        bool propia = true;
        if (e.dialogo) {
            informe.centroEstabaLibre = codCentroElegido == 0;
            if (informe.centroEstabaLibre) {
                // Another centre of this computer may be bound to the
                // publication's centre already: that one takes the import.
                plat::db::Recordset rs = m_programa.execute(
                    QStringLiteral("SELECT IDCentro, NombreCentro FROM Centro WHERE codCentroOriginal=?"),
                    {informe.datos.codCentro});
                procesarEventos();
                if (rs.recordCount() > 0) {
                    informe.centroDuplicado = true;
                    informe.idCentro = EnteroLeido(rs.value(QStringLiteral("IDCentro")));
                    nombreElegido = TextoLeido(rs.value(QStringLiteral("NombreCentro")));
                }
            } else {
                propia = codCentroElegido == informe.datos.codCentro;
            }
        } else {
            propia = informe.datos.idUsuario == e.usuario.idUsuarioOriginal
                && informe.datos.codCentro == e.usuario.idCentroOriginal;
        }
        if (!propia) {
            deshacer();
            informe.resultado = Resultado::Rechazada;
            return informe;
        }
        // Grades not yet handed back would vanish from the list: the teacher
        // says first whether this copy replaces them.
        if (e.dialogo && e.confirmar) {
            const QStringList anteriores =
                ArchivosSinExportar(m_programa, informe.datos.codPublicacion, informe.datos.codCentro);
            if (!anteriores.isEmpty() && !e.confirmar(anteriores)) {
                deshacer();
                informe.resultado = Resultado::Cancelada;
                return informe;
            }
        }

        CrearIndicesConsulta(publicacion);
        m_programa.begin();
        if (!funciones.ProcesarAuxiliar(m_programa, publicacion, informe.idPublicacion)) {
            deshacer();
            return informe;
        }
        int idUsuario = e.usuario.idUsuario;
        if (e.dialogo)
            reconciliarCentroYUsuario(e, informe, nombreElegido, idUsuarioNuevo, idUsuario);

        m_programa.execute(QStringLiteral("INSERT INTO Publicacion_Usuario VALUES(?, ?, ?, ?, ?, 0, ?, ?)"),
                           {informe.idPublicacion, idUsuario, informe.idCentro, informe.datos.codPublicacion,
                            QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), informe.rutaDestino,
                            informe.datos.evaluacion});
        procesarEventos();
        if (!e.dialogo) {
            informe.filas = FilasNormalesDePublicacion(publicacion);
            procesarEventos();
        }
        m_programa.commit();
        publicacion.close();
        informe.resultado = Resultado::Importada;
        return informe;
    } catch (...) {
        const InfoError error = errorActual();
        deshacer();
        informe.resultado = Resultado::Fallida;
        MostrarError(error);
        return informe;
    }
}

void ImportacionPublicacion::reconciliarCentroYUsuario(const Entrada& e, Informe& informe,
                                                        const QString& nombreElegido, int idUsuarioNuevo,
                                                        int& idUsuario)
{
    const DatosPublicacion& d = informe.datos;
    if (informe.centroDuplicado) {
        m_programa.execute(QStringLiteral("DELETE FROM Centro WHERE IDCentro=?"), {e.idCentro});
        procesarEventos();
    }
    // Binds a new centre, and refreshes the name and school year of a bound one.
    m_programa.execute(
        QStringLiteral("UPDATE Centro SET CodCentroOriginal=?, NombreCentro=?, CursoEscolar=? WHERE IdCentro=?"),
        {d.codCentro, d.nombreCentro, d.cursoEscolar, informe.idCentro});
    procesarEventos();
    informe.centroRenombrado = nombreElegido != d.nombreCentro;

    // The same teacher keeps one user row: found by login (in any letter
    // case), central code and centre, it takes the published login and password.
    plat::db::Recordset rs = m_programa.execute(
        QStringLiteral("SELECT IdUsuario, nombre FROM Usuario WHERE nombre=? and CodUsuarioOriginal=? AND CodCentro=?"),
        {d.login, d.idUsuario, informe.idCentro});
    procesarEventos();
    if (rs.recordCount() > 0) {
        idUsuario = EnteroLeido(rs.value(QStringLiteral("IdUsuario")));
        m_programa.execute(QStringLiteral("UPDATE Usuario SET Nombre=?, Contrasena=? WHERE IDUsuario=?"),
                           {d.login, d.contrasena, idUsuario});
    } else {
        idUsuario = idUsuarioNuevo;
        m_programa.execute(QStringLiteral("INSERT INTO Usuario VALUES(?, ?, ?, ?, ?)"),
                           {idUsuarioNuevo, d.idUsuario, informe.idCentro, d.login, d.contrasena});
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

} // namespace brumel
