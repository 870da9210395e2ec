#include "Instalador.h"

#include "modAPI.h"

#include "system/files/FileOps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace actualizador {

namespace {

// A name taken in the folder, also by a link that leads nowhere.
bool hayEntrada(const QString& ruta)
{
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
}

QString nuevo(const QString& destino) { return destino + SufijoNuevo; }
QString anterior(const QString& destino) { return destino + SufijoAnterior; }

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
          m_registrador(QDir(carpetas.sistema).filePath(NombreRegistrador))
    {
    }

    ResultadoInstalacion ejecutar()
    {
        using Estado = ResultadoInstalacion::Estado;
        if (m_op.programaEnEjecucion && m_op.programaEnEjecucion())
            return {Estado::EnEjecucion, {}, {}, {}};
        if (m_op.progreso)
            m_op.progreso->iniciar(std::min(m_plan.totalElementos, 32766));

        if (!limpiarRestos() || !preparar() || !desregistrar() || !colocar() || !registrar()) {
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

    // Step 1: what an interrupted run left beside the targets.
    bool limpiarRestos()
    {
        QString error;
        for (const Paso& paso : m_plan.pasos) {
            const QString respaldo = anterior(paso.destino);
            if (hayEntrada(respaldo)) {
                const bool ok = hayEntrada(paso.destino) ? QFile::remove(respaldo)
                                                         : plat::sys::renameDurably(respaldo, paso.destino, &error);
                if (!ok)
                    return fallo(QStringLiteral("Borrar archivo: ") + respaldo, error);
            }
            if (hayEntrada(nuevo(paso.destino)) && !QFile::remove(nuevo(paso.destino)))
                return fallo(QStringLiteral("Borrar archivo: ") + nuevo(paso.destino), {});
        }
        if (!m_plan.sistemaPermitido)
            return true;
        for (const QString& resto : {anterior(m_op.registroMaquina), nuevo(m_registrador)})
            if (hayEntrada(resto) && !QFile::remove(resto))
                return fallo(QStringLiteral("Borrar archivo: ") + resto, {});
        return true;
    }

    // Step 2: nothing the program uses changes yet.
    bool preparar()
    {
        if (!prepararRegistrador())
            return false;
        if (m_plan.tieneLibrerias()) {
            m_bloqueoRegistroExistia = hayEntrada(m_op.registroMaquina + QStringLiteral(".lock"));
            if (QFileInfo(m_op.registroMaquina).isFile()) {
                QString error;
                if (!copiar(m_op.registroMaquina, anterior(m_op.registroMaquina),
                            QFile::permissions(m_op.registroMaquina), &error))
                    return fallo(QStringLiteral("Copiar archivo: ") + NombreFichero(m_op.registroMaquina), error);
                m_registroCopiado = true;
                m_registroReal = QFileInfo(m_op.registroMaquina).canonicalFilePath();
            }
        }
        for (const Paso& paso : m_plan.pasos) {
            estado(paso.estado, true);
            // A replaced file keeps its permissions; a new one takes the source's.
            const QFile::Permissions permisos =
                QFile::permissions(QFileInfo(paso.destino).exists() ? paso.destino : paso.origen);
            QString error;
            if (!copiar(paso.origen, nuevo(paso.destino), permisos, &error))
                return fallo(QStringLiteral("Copiar archivo: ") + NombreFichero(paso.origen), error);
        }
        return true;
    }

    // The registration tool goes into the system folder when it is not there,
    // unless that folder lies outside (the plan then holds no library).
    bool prepararRegistrador()
    {
        if (QFileInfo(m_registrador).isFile() || !m_plan.sistemaPermitido)
            return true;
        const QString origen = QDir(m_carpetas.actualizacion).filePath(NombreRegistrador);
        QString error;
        if (QFileInfo(origen).isFile()) {
            const QFile::Permissions permisos = QFile::permissions(origen) | QFile::ExeOwner | QFile::ExeUser;
            if (copiar(origen, nuevo(m_registrador), permisos, &error) &&
                plat::sys::renameDurably(nuevo(m_registrador), m_registrador, &error)) {
                m_registradorAnadido = true;
                return true;
            }
            QFile::remove(nuevo(m_registrador));
        } else {
            error = QStringLiteral("falta %1 en la carpeta de la actualización").arg(NombreRegistrador);
        }
        // Only the libraries need it.
        if (!m_plan.tieneLibrerias())
            return true;
        return fallo(QStringLiteral("Copiar archivo: ") + NombreRegistrador, error);
    }

    static bool copiar(const QString& origen, const QString& destino, QFile::Permissions permisos, QString* error)
    {
        if (!plat::sys::copyFileDurably(origen, destino, error))
            return false;
        if (!QFile::setPermissions(destino, permisos)) {
            *error = QStringLiteral("No se pueden fijar los permisos de %1").arg(destino);
            QFile::remove(destino);
            return false;
        }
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
            Hecho& hecho = m_hechos[i];
            QString error;
            // The machine registry's copy, made before the unregistering, is its
            // only backup: renaming it aside now would overwrite that copy.
            if (hayEntrada(paso.destino) && !esRegistroCopiado(paso)) {
                if (!plat::sys::renameDurably(paso.destino, anterior(paso.destino), &error))
                    return fallo(QStringLiteral("Borrar archivo: ") + paso.destino, error);
                hecho.respaldado = true;
                if (!seguir())
                    return false;
            }
            if (!plat::sys::renameDurably(nuevo(paso.destino), paso.destino, &error))
                return fallo(QStringLiteral("Copiar archivo: ") + NombreFichero(paso.origen), error);
            hecho.colocado = true;
            if (!seguir())
                return false;
        }
        return true;
    }

    bool esRegistroCopiado(const Paso& paso) const
    {
        return m_registroCopiado && QFileInfo(paso.destino).canonicalFilePath() == m_registroReal;
    }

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

    // Step 6.
    void confirmar()
    {
        // A backup that cannot be removed now is removed by the next run.
        for (const Paso& paso : m_plan.pasos)
            QFile::remove(anterior(paso.destino));
        if (m_registroCopiado)
            QFile::remove(anterior(m_op.registroMaquina));
    }

    // Puts the folder back; what could not be put back, or empty.
    QString deshacer()
    {
        QStringList pendiente;
        QString error;
        for (size_t i = m_plan.pasos.size(); i-- > 0;) {
            const Paso& paso = m_plan.pasos[i];
            const Hecho& hecho = m_hechos[i];
            if (hecho.respaldado) {
                if (!plat::sys::renameDurably(anterior(paso.destino), paso.destino, &error))
                    pendiente << error;
            } else if (hecho.colocado && !QFile::remove(paso.destino)) {
                pendiente << paso.destino;
            }
            if (hayEntrada(nuevo(paso.destino)))
                QFile::remove(nuevo(paso.destino));
        }
        if (m_registroCopiado) {
            if (!plat::sys::renameDurably(anterior(m_op.registroMaquina), m_op.registroMaquina, &error))
                pendiente << error;
        } else if (m_plan.tieneLibrerias() && hayEntrada(m_op.registroMaquina) && !QFile::remove(m_op.registroMaquina)) {
            pendiente << m_op.registroMaquina;
        }
        // A tool stopped while it wrote the registry leaves its lock behind.
        const QString bloqueo = m_op.registroMaquina + QStringLiteral(".lock");
        if (m_plan.tieneLibrerias() && !m_bloqueoRegistroExistia && hayEntrada(bloqueo))
            QFile::remove(bloqueo);
        if (m_registradorAnadido && !QFile::remove(m_registrador))
            pendiente << m_registrador;
        return pendiente.join(QStringLiteral("; "));
    }

    const Plan& m_plan;
    const Carpetas& m_carpetas;
    const OpcionesInstalacion& m_op;
    std::vector<Hecho> m_hechos;
    QString m_registrador;
    bool m_registradorAnadido = false;
    bool m_registroCopiado = false;
    QString m_registroReal;   // the machine registry file, links resolved, once copied
    bool m_bloqueoRegistroExistia = false;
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
