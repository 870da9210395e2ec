#include "Instalador.h"

#include "modAPI.h"

#include "system/files/Folder.h"
#include "system/files/NewFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <sys/stat.h>

namespace actualizador {

namespace {

using plat::sys::FileError;
using plat::sys::Folder;

QString nuevo(const QString& nombre) { return nombre + SufijoNuevo; }
QString anterior(const QString& nombre) { return nombre + SufijoAnterior; }

// What the run did to one target, so that it can be undone.
struct Hecho {
    bool respaldado = false;  // the target has been renamed to its backup
    bool colocado = false;    // the new file has taken the target's name
};

} // namespace

class Instalador::Ejecucion {
public:
    Ejecucion(const Plan& plan, const Carpetas& carpetas, const OpcionesInstalacion& opciones)
        : m_plan(plan), m_carpetas(carpetas), m_op(opciones), m_hechos(plan.pasos.size()),
          m_registrador(QDir(carpetas.sistema).filePath(NombreRegistrador)),
          m_lugarRegistrador(plan.enSistema(NombreRegistrador)),
          m_lugarRegistro(plan.enSistema(NombreFichero(opciones.registroMaquina)))
    {
    }

    ResultadoInstalacion ejecutar()
    {
        using Estado = ResultadoInstalacion::Estado;
        if (m_op.programaEnEjecucion && m_op.programaEnEjecucion())
            return {Estado::EnEjecucion, {}, {}, {}};
        if (m_op.progreso)
            m_op.progreso->iniciar(std::min(m_plan.totalElementos, 32766));

        if (!abrirRaices() || !limpiarRestos() || !preparar() || !desregistrar() || !colocar() || !registrar()) {
            if (m_interrumpida)
                return {Estado::Interrumpida, m_paso, m_motivo, {}};
            const QString pendiente = deshacer();
            return {pendiente.isEmpty() ? Estado::Fallida : Estado::SinRestaurar, m_paso, m_motivo, pendiente};
        }
        confirmar();
        if (m_op.progreso)
            m_op.progreso->completar();
        return {Estado::Completa, {}, {}, {}};
    }

private:
    bool fallo(const QString& paso, const QString& motivo)
    {
        m_paso = paso;
        m_motivo = motivo;
        return false;
    }

    void estado(const QString& texto, bool avanzar)
    {
        if (m_op.progreso)
            m_op.progreso->estado(texto, avanzar);
    }

    // The allowed folders, each opened once.
    bool abrirRaices()
    {
        for (const QString& raiz : m_plan.raices) {
            FileError error;
            m_raices.push_back(Folder::open(raiz, &error));
            if (!m_raices.back().isOpen())
                return fallo(QStringLiteral("Abrir carpeta: ") + raiz, error.message);
        }
        if (m_op.antesDeCopiar)
            m_op.antesDeCopiar();
        return true;
    }

    // The folder of a place, walked anew from its allowed folder. The system
    // folder's places are only walked while the plan allows that folder.
    Folder carpeta(const Lugar& l, FileError* error) const
    {
        return m_raices[size_t(l.raiz)].walk(l.carpetas, error);
    }

    // A rename in a folder, made to last.
    static FileError renombrar(const Folder& c, const QString& de, const QString& a)
    {
        if (FileError error = c.rename(de, a))
            return error;
        return c.sync();
    }

    // Step 1, for one file: its backup goes back where the file is missing,
    // else away, and its temporary copy away.
    bool limpiarResto(const Lugar& l)
    {
        FileError error;
        const Folder c = carpeta(l, &error);
        if (!c.isOpen())
            // A folder that is not there holds no leftovers; any other failure stops the run.
            return error.code == ENOENT || fallo(QStringLiteral("Borrar archivo: ") + m_plan.ruta(l), error.message);
        if (c.entry(anterior(l.nombre))) {
            error = c.entry(l.nombre) ? c.remove(anterior(l.nombre)) : renombrar(c, anterior(l.nombre), l.nombre);
            if (error)
                return fallo(QStringLiteral("Borrar archivo: ") + c.pathOf(anterior(l.nombre)), error.message);
        }
        if (c.entry(nuevo(l.nombre)))
            if ((error = c.remove(nuevo(l.nombre))))
                return fallo(QStringLiteral("Borrar archivo: ") + c.pathOf(nuevo(l.nombre)), error.message);
        return true;
    }

    bool limpiarRestos()
    {
        for (const Paso& paso : m_plan.pasos)
            if (!limpiarResto(paso.lugar))
                return false;
        if (!m_plan.sistemaPermitido)
            return true;
        return limpiarResto(m_lugarRegistro) && limpiarResto(m_lugarRegistrador);
    }

    // Copies a source of the update's folder, which must be a regular file
    // there and not a link, to a new file of the given name in a folder,
    // synced and read back. Without a mode the copy takes the source's.
    static FileError copiar(const Folder& origenes, const QString& origen, const Folder& destino,
                            const QString& nombre, const QString& mostrado, std::optional<mode_t> modo)
    {
        if (!modo)
            if (const auto fuente = origenes.entry(origen))
                modo = fuente->mode;
        plat::sys::NewFile copia(destino, nombre, mostrado);
        FileError error = copia.create(modo);
        if (!error)
            error = copia.copyFrom(origenes, origen);
        if (!error)
            error = copia.finish();
        if (!error)
            copia.keep();
        return error;
    }

    // Step 2: nothing the program uses changes yet.
    bool preparar()
    {
        FileError error;
        m_origenes = Folder::open(m_carpetas.actualizacion, &error);
        if (!m_origenes.isOpen())
            return fallo(QStringLiteral("Abrir carpeta: ") + m_carpetas.actualizacion, error.message);
        if (!prepararRegistrador())
            return false;
        if (m_plan.tieneLibrerias() && !respaldarRegistro())
            return false;
        for (size_t i = 0; i < m_plan.pasos.size(); ++i) {
            const Paso& paso = m_plan.pasos[i];
            const Lugar& l = paso.lugar;
            estado(paso.estado, true);
            const QString pasoCopia = QStringLiteral("Copiar archivo: ") + NombreFichero(paso.origen);
            const Folder c = carpeta(l, &error);
            if (!c.isOpen())
                return fallo(pasoCopia, error.message);
            // A replaced file keeps its permissions; a new one takes the source's.
            std::optional<mode_t> modo;
            if (const auto actual = c.entry(l.nombre); actual && actual->kind == Folder::Kind::File)
                modo = actual->mode;
            if ((error = copiar(m_origenes, NombreFichero(paso.origen), c, nuevo(l.nombre), paso.destino, modo)))
                return fallo(pasoCopia, error.message);
        }
        return true;
    }

    // The registration tool goes into the system folder when it is not there,
    // unless that folder lies outside (the plan then holds no library).
    bool prepararRegistrador()
    {
        if (QFileInfo(m_registrador).isFile() || !m_plan.sistemaPermitido)
            return true;
        FileError error;
        if (const auto fuente = m_origenes.entry(NombreRegistrador)) {
            const Folder sistema = carpeta(m_lugarRegistrador, &error);
            const mode_t modo = fuente->mode | S_IXUSR;
            if (sistema.isOpen()
                && !(error = copiar(m_origenes, NombreRegistrador, sistema, nuevo(m_lugarRegistrador.nombre),
                                    sistema.pathOf(m_lugarRegistrador.nombre), modo))) {
                if (!(error = renombrar(sistema, nuevo(m_lugarRegistrador.nombre), m_lugarRegistrador.nombre))) {
                    m_registradorAnadido = true;
                    return true;
                }
                sistema.remove(nuevo(m_lugarRegistrador.nombre));
            }
        } else {
            error.message = QStringLiteral("falta %1 en la carpeta de la actualización").arg(NombreRegistrador);
        }
        // Only the libraries need it.
        if (!m_plan.tieneLibrerias())
            return true;
        return fallo(QStringLiteral("Copiar archivo: ") + NombreRegistrador, error.message);
    }

    // The machine registry, kept in memory and copied aside, the copy synced
    // and read back. Without a copy nothing may change.
    bool respaldarRegistro()
    {
        const QString paso = QStringLiteral("Copiar archivo: ") + NombreFichero(m_op.registroMaquina);
        FileError error;
        const Folder sistema = carpeta(m_lugarRegistro, &error);
        if (!sistema.isOpen())
            return fallo(paso, error.message);
        const QString nombre = m_lugarRegistro.nombre;
        m_bloqueoRegistroExistia = sistema.entry(nombre + QStringLiteral(".lock")).has_value();
        const auto registro = sistema.entry(nombre);
        if (!registro) {
            m_registro = Registro::Ausente;
            return true;
        }
        if ((error = plat::sys::readRegularFileIn(sistema, nombre, m_registroOriginal)))
            return fallo(paso, error.message);
        plat::sys::NewFile copia(sistema, anterior(nombre), sistema.pathOf(anterior(nombre)));
        error = copia.create(registro->mode);
        if (!error)
            error = copia.write(m_registroOriginal.constData(), m_registroOriginal.size());
        if (!error)
            error = copia.finish();
        if (error)
            return fallo(paso, error.message);
        copia.keep();
        m_registro = Registro::Copiado;
        return true;
    }

    // Step 3.
    bool desregistrar()
    {
        for (const Paso& paso : m_plan.pasos)
            if (paso.tipo == TipoPaso::Libreria && QFileInfo(paso.destino).isFile()) {
                estado(paso.estado, false);
                if (!ejecutarRegistrador({paso.destino, QStringLiteral("/u"), QStringLiteral("/s")},
                                         QStringLiteral("Desregistrar archivo: ") + paso.destino))
                    return false;
            }
        return true;
    }

    // Step 4.
    bool colocar()
    {
        for (size_t i = 0; i < m_plan.pasos.size(); ++i) {
            const Paso& paso = m_plan.pasos[i];
            const Lugar& l = paso.lugar;
            Hecho& hecho = m_hechos[i];
            FileError error;
            const Folder c = carpeta(l, &error);
            if (!c.isOpen())
                return fallo(QStringLiteral("Copiar archivo: ") + NombreFichero(paso.origen), error.message);
            // The machine registry's copy, made before the unregistering, is its
            // only backup: renaming it aside now would overwrite that copy.
            if (c.entry(l.nombre) && !esRegistroCopiado(l)) {
                if ((error = renombrar(c, l.nombre, anterior(l.nombre))))
                    return fallo(QStringLiteral("Borrar archivo: ") + paso.destino, error.message);
                hecho.respaldado = true;
                if (!seguir())
                    return false;
            }
            if ((error = renombrar(c, nuevo(l.nombre), l.nombre)))
                return fallo(QStringLiteral("Copiar archivo: ") + NombreFichero(paso.origen), error.message);
            hecho.colocado = true;
            if (!seguir())
                return false;
        }
        return true;
    }

    bool esRegistroCopiado(const Lugar& l) const { return m_registro == Registro::Copiado && l == m_lugarRegistro; }

    bool seguir()
    {
        ++m_renombrados;
        if (m_op.continuarTrasRenombrar && !m_op.continuarTrasRenombrar(m_renombrados)) {
            m_interrumpida = true;
            return false;
        }
        return true;
    }

    // Step 5.
    bool registrar()
    {
        for (const Paso& paso : m_plan.pasos)
            if (paso.tipo == TipoPaso::Libreria) {
                estado(paso.estado, false);
                if (!ejecutarRegistrador({paso.destino, QStringLiteral("/s")},
                                         QStringLiteral("Registrar archivo: ") + paso.destino))
                    return false;
            }
        return true;
    }

    // Runs the tool by its path with an argument list, waits for it and checks its exit code.
    bool ejecutarRegistrador(const QStringList& argumentos, const QString& paso)
    {
        QProcess proceso;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("BRUMEL_MACHINE_REGISTRY"), m_op.registroMaquina);
        proceso.setProcessEnvironment(entorno);
        proceso.setWorkingDirectory(m_carpetas.sistema);
        proceso.setStandardOutputFile(QProcess::nullDevice());
        proceso.start(m_registrador, argumentos);
        if (!proceso.waitForStarted(10000))
            return fallo(paso, QStringLiteral("no se ha podido iniciar %1: %2").arg(m_registrador, proceso.errorString()));
        QElapsedTimer reloj;
        reloj.start();
        while (proceso.state() != QProcess::NotRunning && !proceso.waitForFinished(50)) {
            if (reloj.elapsed() >= m_op.tiempoRegistroMs) {
                proceso.kill();
                proceso.waitForFinished(5000);
                return fallo(paso, QStringLiteral("el programa de registro no ha terminado en %1 segundos")
                                       .arg(m_op.tiempoRegistroMs / 1000.0));
            }
            if (m_op.progreso)
                m_op.progreso->refrescar();
        }
        if (proceso.exitStatus() != QProcess::NormalExit)
            return fallo(paso, QStringLiteral("el programa de registro ha terminado de forma anómala"));
        if (proceso.exitCode() != 0) {
            QString motivo = QStringLiteral("el programa de registro ha terminado con el código %1").arg(proceso.exitCode());
            if (const QString salida = QString::fromLocal8Bit(proceso.readAllStandardError()).trimmed(); !salida.isEmpty())
                motivo += QStringLiteral(" (") + salida + QLatin1Char(')');
            return fallo(paso, motivo);
        }
        return true;
    }

    // Removes a name beside a file, if there; a failure is left to the next run.
    void quitar(const Lugar& l, const QString& nombre) const
    {
        FileError error;
        const Folder c = carpeta(l, &error);
        if (c.isOpen() && c.entry(nombre))
            c.remove(nombre);
    }

    // Step 6. A backup that cannot be removed now is removed by the next run.
    void confirmar()
    {
        for (const Paso& paso : m_plan.pasos)
            quitar(paso.lugar, anterior(paso.lugar.nombre));
        if (m_registro == Registro::Copiado)
            quitar(m_lugarRegistro, anterior(m_lugarRegistro.nombre));
    }

    // The registry's copy goes back only while it still holds what the
    // registry held when the run began; otherwise the registry is left as
    // it is and the reason returned.
    QString restaurarRegistro()
    {
        FileError error;
        const Folder sistema = carpeta(m_lugarRegistro, &error);
        if (!sistema.isOpen())
            return error.message;
        const QString nombre = m_lugarRegistro.nombre;
        QByteArray copia;
        if ((error = plat::sys::readRegularFileIn(sistema, anterior(nombre), copia)))
            return error.message;
        if (copia != m_registroOriginal)
            return QStringLiteral("la copia de %1 ya no coincide con el registro original y no se ha repuesto")
                .arg(sistema.pathOf(anterior(nombre)));
        if ((error = renombrar(sistema, anterior(nombre), nombre)))
            return error.message;
        return {};
    }

    // Puts the folder back; what could not be put back, or empty.
    QString deshacer()
    {
        QStringList pendiente;
        for (size_t i = m_plan.pasos.size(); i-- > 0;) {
            const Lugar& l = m_plan.pasos[i].lugar;
            const Hecho& hecho = m_hechos[i];
            FileError error;
            const Folder c = carpeta(l, &error);
            if (!c.isOpen()) {
                if (hecho.respaldado || hecho.colocado)
                    pendiente << error.message;
                continue;
            }
            // A backup put back is synced by its rename; a removal is synced here.
            bool quitado = false;
            if (hecho.respaldado) {
                error = renombrar(c, anterior(l.nombre), l.nombre);
            } else if (hecho.colocado) {
                error = c.remove(l.nombre);
                quitado = true;
            }
            if (error)
                pendiente << error.message;
            if (c.entry(nuevo(l.nombre))) {
                c.remove(nuevo(l.nombre));
                quitado = true;
            }
            if (quitado)
                c.sync();
        }
        if (m_registro == Registro::Copiado) {
            if (const QString motivo = restaurarRegistro(); !motivo.isEmpty())
                pendiente << motivo;
        } else if (m_registro == Registro::Ausente) {
            // Only a registry this run's registering made goes.
            FileError error;
            const Folder sistema = carpeta(m_lugarRegistro, &error);
            if (sistema.isOpen() && sistema.entry(m_lugarRegistro.nombre)
                && (error = sistema.remove(m_lugarRegistro.nombre)))
                pendiente << error.message;
        }
        // A tool stopped while it wrote the registry leaves its lock behind.
        if (!m_bloqueoRegistroExistia)
            quitar(m_lugarRegistro, m_lugarRegistro.nombre + QStringLiteral(".lock"));
        if (m_registradorAnadido) {
            FileError error;
            const Folder sistema = carpeta(m_lugarRegistrador, &error);
            if (!sistema.isOpen() || (error = sistema.remove(m_lugarRegistrador.nombre)))
                pendiente << error.message;
        }
        return pendiente.join(QStringLiteral("; "));
    }

    const Plan& m_plan;
    const Carpetas& m_carpetas;
    const OpcionesInstalacion& m_op;
    std::vector<Hecho> m_hechos;
    std::vector<Folder> m_raices;
    Folder m_origenes;              // the update's folder
    QString m_registrador;
    const Lugar m_lugarRegistrador;  // in the system folder, as the plan resolved it
    const Lugar m_lugarRegistro;
    bool m_registradorAnadido = false;
    // What the run found of the registry, and of its lock, when it began
    // (only a run with libraries looks). Until known they were there, so
    // that a run stopped early removes neither.
    enum class Registro {
        SinTocar,  // not looked at yet, or its copy could not be made: left as it is
        Ausente,   // not there: one the registering makes goes when undone
        Copiado,   // there, and copied aside
    };
    Registro m_registro = Registro::SinTocar;
    QByteArray m_registroOriginal;  // what the registry held when the run began
    bool m_bloqueoRegistroExistia = true;
    bool m_interrumpida = false;
    int m_renombrados = 0;
    QString m_paso;
    QString m_motivo;
};

Instalador::Instalador(const Plan& plan, const Carpetas& carpetas, OpcionesInstalacion opciones)
    : m_plan(plan), m_carpetas(carpetas), m_opciones(std::move(opciones))
{
}

Instalador::~Instalador() = default;

ResultadoInstalacion Instalador::instalar()
{
    return Ejecucion(m_plan, m_carpetas, m_opciones).ejecutar();
}

} // namespace actualizador
