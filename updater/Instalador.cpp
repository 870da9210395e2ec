#include "Instalador.h"

#include "DiarioActualizacion.h"
#include "modAPI.h"

#include "system/files/Folder.h"
#include "system/files/LockFile.h"
#include "system/files/NewFile.h"
#include "system/files/TemporaryFiles.h"

#include "registry/Registry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace actualizador {

namespace {

using plat::sys::FileError;
using plat::sys::Folder;

QString nuevo(const QString& nombre) { return nombre + SufijoNuevo; }
QString anterior(const QString& nombre) { return nombre + SufijoAnterior; }

// The digest of a regular file of a folder; empty when it cannot be read.
QByteArray HuellaDe(const Folder& c, const QString& nombre)
{
    QByteArray contenido;
    return plat::sys::readRegularFileIn(c, nombre, contenido) ? QByteArray() : Huella(contenido);
}

// The journal's temporary copy, before it takes the journal's name.
const QString DiarioNuevo = NombreDiario + SufijoNuevo;

// What the lock of a registry file adds to its name, and the side name
// beside a lock that tools of earlier versions used to remove a stale one.
const QString SufijoBloqueo = QStringLiteral(".lock");
const QString SufijoLadoBloqueo = QStringLiteral(".rmlock");

// The errors of a file system that keeps no second name for a file (FAT,
// exFAT, many network shares), or not one more for this file.
bool sinEnlaces(int codigo)
{
    for (const int sinEnlace : {EPERM, EXDEV, ENOTSUP, EOPNOTSUPP, EMLINK})
        if (codigo == sinEnlace)
            return true;
    return false;
}

// A folder's path through its descriptor, as this process, or a child that
// inherits the descriptor, reaches it without going by its path again.
QString aTraves(const Folder& carpeta) { return QStringLiteral("/proc/self/fd/%1").arg(carpeta.fd()); }

} // namespace

class Instalador::Ejecucion {
public:
    Ejecucion(const Plan& plan, const Carpetas& carpetas, const OpcionesInstalacion& opciones)
        : m_plan(plan), m_carpetas(carpetas), m_op(opciones),
          m_lugarSistema{plan.raizSistema, plan.carpetasSistema, {}},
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

        if (!abrirRaices())
            return {Estado::Fallida, m_paso, m_motivo, {}};
        if (!tomarCarpeta())
            return {ocupada() ? Estado::Ocupada : Estado::Fallida, m_paso, m_motivo, {}};
        if (!recuperar()) {
            if (m_diarioRechazado)
                return {Estado::DiarioRechazado, m_paso, m_motivo, {}};
            return {Estado::SinRestaurar, m_paso, m_motivo,
                    QStringLiteral("la actualización interrumpida anterior sigue a medias")};
        }
        if (!limpiarRestos() || !antesDeCopiar() || !preparar() || !bloqueosPropios()
            || !escribirDiario() || !colocarRegistrador() || !desregistrar() || !colocar() || !registrar()
            || !bloqueosPropios() || !colocarRegistro() || !bloqueosPropios()
            || !completar()) {
            if (m_interrumpida)
                return {Estado::Interrumpida, m_paso, m_motivo, {}};
            const QString pendiente = deshacer(m_diario);
            return {pendiente.isEmpty() ? Estado::Fallida : Estado::SinRestaurar, m_paso, m_motivo, pendiente};
        }
        if (!confirmar(m_diario, true))
            return {Estado::Interrumpida, {}, {}, {}};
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

    // After every change: the test hook may stop the run there, as a crash would.
    bool hecho(const QString& cambio)
    {
        ++m_cambios;
        if (m_op.continuarTras && !m_op.continuarTras(m_cambios, cambio)) {
            m_interrumpida = true;
            return false;
        }
        return true;
    }

    // A change followed by the sync of its folder, each a step of its own.
    bool duradero(const Folder& c, FileError error, const QString& cambio, const QString& paso)
    {
        if (error)
            return fallo(paso, error.message);
        if (!hecho(cambio))
            return false;
        if ((error = c.sync()))
            return fallo(paso, error.message);
        return hecho(QStringLiteral("sincronizar ") + c.path());
    }

    // A file of the system folder, as the journal names it.
    static Lugar enSistema(const QString& nombre) { return {-1, {}, nombre}; }

    // The allowed folders, and the system folder, each opened once. A
    // system folder that cannot be opened is only needed by the libraries.
    bool abrirRaices()
    {
        for (const QString& raiz : m_plan.raices) {
            FileError error;
            m_raices.push_back(Folder::open(raiz, &error));
            if (!m_raices.back().isOpen())
                return fallo(QStringLiteral("Abrir carpeta: ") + raiz, error.message);
        }
        if (m_plan.sistemaPermitido)
            m_sistema = carpeta(m_lugarSistema, &m_errorSistema);
        return true;
    }

    // How old another machine's lock must look to be watched, and taken over
    // once seen unrenewed.
    qint64 caducaAjeno() const
    {
        return m_op.bloqueoAjenoCaducaMs > 0 ? m_op.bloqueoAjenoCaducaMs
                                             : plat::registry::Registry::OtherMachineLockStaleMs;
    }

    // Step 0: the program folder is this run's alone, from before anything
    // in it is looked at to the end. Its lock, renewed, tells another run of
    // any user, or of another machine that shares the folder.
    bool tomarCarpeta()
    {
        const Folder& programa = m_raices.front();
        const QString paso = QStringLiteral("Bloquear carpeta: ") + programa.path();
        m_bloqueoCarpeta = std::make_unique<plat::sys::LockFile>(programa, NombreBloqueoCarpeta);
        m_bloqueoCarpeta->setOtherMachineStaleAfter(caducaAjeno());
        const QString bloqueo = programa.pathOf(NombreBloqueoCarpeta);
        switch (m_bloqueoCarpeta->tryLock()) {
        case plat::sys::LockFile::State::Held:
            return true;
        case plat::sys::LockFile::State::HeldHere: {
            const qint64 pid = m_bloqueoCarpeta->holderPid();
            const QString quien =
                pid > 0 ? QStringLiteral("%1 (proceso %2) en este equipo")
                              .arg(m_bloqueoCarpeta->holderProgram().isEmpty() ? QStringLiteral("otro programa")
                                                                               : m_bloqueoCarpeta->holderProgram())
                              .arg(pid)
                        : QStringLiteral("otro programa de este equipo");
            return fallo(paso, QStringLiteral("la carpeta %1 la está actualizando %2, según %3; podrá iniciar "
                                              "de nuevo la actualización cuando termine")
                                   .arg(programa.path(), quien, bloqueo));
        }
        case plat::sys::LockFile::State::OtherMachine:
            return fallo(paso, QStringLiteral("la carpeta %1 la está actualizando el equipo %2, según %3; podrá "
                                              "iniciar de nuevo la actualización cuando ese equipo termine, o "
                                              "pasados %4 segundos desde que dejó de hacerlo")
                                   .arg(programa.path(), m_bloqueoCarpeta->holder(), bloqueo)
                                   .arg(caducaAjeno() / 1000));
        default:
            return fallo(paso, m_bloqueoCarpeta->error().message);
        }
    }

    // Another run, here or on another machine, holds the program folder.
    bool ocupada() const
    {
        using State = plat::sys::LockFile::State;
        return m_bloqueoCarpeta && (m_bloqueoCarpeta->state() == State::HeldHere
                                    || m_bloqueoCarpeta->state() == State::OtherMachine);
    }

    // Whether the run's locks are still its own: a renewal that failed may
    // have let another machine take one over, and the run stops before its
    // next write.
    bool bloqueosPropios()
    {
        for (const plat::sys::LockFile* bloqueo : {m_bloqueoCarpeta.get(), m_bloqueoRegistro.get()})
            if (bloqueo)
                if (const FileError error = bloqueo->verify())
                    return fallo(QStringLiteral("Mantener el bloqueo: ") + bloqueo->path(), error.message);
        return true;
    }

    bool antesDeCopiar()
    {
        if (m_op.antesDeCopiar)
            m_op.antesDeCopiar();
        return true;
    }

    // The folder of a place, walked anew from its allowed folder.
    Folder carpeta(const Lugar& l, FileError* error) const
    {
        return m_raices[size_t(l.raiz)].walk(l.carpetas, error);
    }

    // The system folder opened at the start, once more: the registry and
    // the registration tool are reached only through it.
    Folder sistema(FileError* error) const
    {
        if (m_sistema.isOpen())
            return m_sistema.walk({}, error);
        if (error)
            *error = m_errorSistema;
        return {};
    }

    // What the registration tool leaves of the registry's working copy when
    // it is stopped mid-write: its temporary copies beside it (with the mark
    // of the file service, or the bare random ending an earlier tool gave
    // them), and its lock (with the side name an earlier tool's lock used).
    // Their names are the working copy's own.
    QStringList restosDelRegistrador(const Folder& s) const
    {
        const QString copia = nuevo(m_lugarRegistro.nombre);
        QStringList restos;
        for (const QString& nombre : s.entries())
            if (nombre == copia + SufijoBloqueo || nombre == copia + SufijoBloqueo + SufijoLadoBloqueo
                || plat::sys::isTemporaryOf(nombre, copia) || plat::sys::isFreeNameOf(nombre, copia + QLatin1Char('.')))
                if (const auto entrada = s.entry(nombre); entrada && entrada->kind != Folder::Kind::Folder)
                    restos << nombre;
        return restos;
    }

    // The system folder, as long as it is still the one at its place: a
    // link or another folder put there since stops the step.
    bool verificarSistema(const QString& paso)
    {
        if (!m_sistema.isOpen())
            return fallo(paso, m_errorSistema.message);
        FileError error;
        const Folder ahora = carpeta(m_lugarSistema, &error);
        if (!ahora.isOpen())
            return fallo(paso, error.message);
        if (!ahora.sameFolder(m_sistema))
            return fallo(paso, QStringLiteral("la carpeta del sistema '%1' ya no es la que se abrió al empezar la "
                                              "actualización")
                                   .arg(m_sistema.path()));
        return true;
    }

    // Step 1: a journal left by a run cut short is carried out to its end.
    bool recuperar()
    {
        const Folder& programa = m_raices.front();
        const QString paso =
            QStringLiteral("Recuperar la actualización interrumpida: ") + programa.pathOf(NombreDiario);
        if (!programa.entry(NombreDiario))
            return true;
        // Until it is known to be this update's own, nothing is done for it.
        m_diarioRechazado = true;
        QByteArray texto;
        if (const FileError error = plat::sys::readRegularFileIn(programa, NombreDiario, texto))
            return fallo(paso, error.message);
        QString motivo;
        std::optional<Diario> diario = Diario::leer(texto, &motivo);
        if (diario)
            motivo = diario->ajeno(m_plan, m_lugarRegistro.nombre, NombreRegistrador);
        if (!motivo.isEmpty())
            return fallo(paso, QStringLiteral("el diario %1").arg(motivo));
        m_diarioRechazado = false;
        if (diario->estado == Diario::Estado::Completa) {
            confirmar(*diario, false);
            if (programa.entry(NombreDiario))
                return fallo(paso, QStringLiteral("no se han podido borrar las copias que guarda"));
            return true;
        }
        motivo = deshacer(*diario);
        return motivo.isEmpty() || fallo(paso, motivo);
    }

    // Removes a leftover, if there.
    static FileError quitarSiEsta(const Folder& c, const QString& nombre)
    {
        return c.entry(nombre) ? c.remove(nombre) : FileError{};
    }

    // Step 1, for one file no journal names: its backup goes back where the
    // file is missing, else away, and its temporary copy away.
    bool limpiarResto(const Lugar& l)
    {
        FileError error;
        const Folder c = carpeta(l, &error);
        if (!c.isOpen())
            // A folder that is not there holds no leftovers; any other failure stops the run.
            return error.code == ENOENT || fallo(QStringLiteral("Borrar archivo: ") + m_plan.ruta(l), error.message);
        bool cambiado = false;
        if (c.entry(anterior(l.nombre))) {
            error = c.entry(l.nombre) ? c.remove(anterior(l.nombre)) : c.rename(anterior(l.nombre), l.nombre);
            if (error)
                return fallo(QStringLiteral("Borrar archivo: ") + c.pathOf(anterior(l.nombre)), error.message);
            cambiado = true;
        }
        if (c.entry(nuevo(l.nombre))) {
            if ((error = c.remove(nuevo(l.nombre))))
                return fallo(QStringLiteral("Borrar archivo: ") + c.pathOf(nuevo(l.nombre)), error.message);
            cambiado = true;
        }
        if (cambiado && (error = c.sync()))
            return fallo(QStringLiteral("Borrar archivo: ") + m_plan.ruta(l), error.message);
        return true;
    }

    bool limpiarRestos()
    {
        const Folder& programa = m_raices.front();
        if (const FileError error = quitarSiEsta(programa, DiarioNuevo))
            return fallo(QStringLiteral("Borrar archivo: ") + programa.pathOf(DiarioNuevo), error.message);
        for (const Paso& paso : m_plan.pasos)
            if (!limpiarResto(paso.lugar))
                return false;
        if (!m_plan.sistemaPermitido)
            return true;
        if (!limpiarResto(m_lugarRegistro) || !limpiarResto(m_plan.enSistema(NombreRegistrador)))
            return false;
        if (!m_sistema.isOpen())
            return true;
        const QStringList restos = restosDelRegistrador(m_sistema);
        for (const QString& resto : restos)
            if (const FileError error = m_sistema.remove(resto))
                return fallo(QStringLiteral("Borrar archivo: ") + m_sistema.pathOf(resto), error.message);
        if (const FileError error = restos.isEmpty() ? FileError{} : m_sistema.sync())
            return fallo(QStringLiteral("Borrar archivo: ") + m_sistema.path(), error.message);
        return true;
    }

    // Copies a file of a folder (a source of the update, or the registry),
    // which must be a regular file there and not a link, to a new file of the
    // given name in a folder, synced and read back. Without a mode the copy
    // takes the source's.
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
        if (m_plan.tieneLibrerias() && !prepararRegistro())
            return false;
        for (const Paso& paso : m_plan.pasos) {
            const Lugar& l = paso.lugar;
            estado(paso.estado, true);
            const QString pasoCopia = QStringLiteral("Copiar archivo: ") + NombreFichero(paso.origen);
            const Folder c = carpeta(l, &error);
            if (!c.isOpen())
                return fallo(pasoCopia, error.message);
            ArchivoDiario archivo{l, false, {}, {}};
            // A replaced file keeps its permissions; a new one takes the source's.
            std::optional<mode_t> modo;
            if (const auto actual = c.entry(l.nombre)) {
                archivo.existia = true;
                if (actual->kind == Folder::Kind::File) {
                    modo = actual->mode;
                    archivo.huellaAnterior = HuellaDe(c, l.nombre);
                }
            }
            error = copiar(m_origenes, NombreFichero(paso.origen), c, nuevo(l.nombre), paso.destino, modo);
            if (!error)
                archivo.huellaNueva = HuellaDe(c, nuevo(l.nombre));
            if (!error && !esRegistro(l))
                m_diario.archivos.push_back(archivo);
            if (!duradero(c, error, QStringLiteral("copiar ") + c.pathOf(nuevo(l.nombre)), pasoCopia))
                return false;
        }
        return true;
    }

    // The registration tool is copied into the system folder, under its
    // temporary name, when it is not there, unless that folder lies outside
    // (the plan then holds no library). It takes its name once the journal
    // says so.
    bool prepararRegistrador()
    {
        if (!m_plan.sistemaPermitido)
            return true;
        const QString paso = QStringLiteral("Copiar archivo: ") + NombreRegistrador;
        if (m_sistema.isOpen() && m_sistema.entry(NombreRegistrador))
            return true;
        if (!verificarSistema(paso))
            // Only the libraries need it.
            return !m_plan.tieneLibrerias();
        FileError error;
        const QString nombre = nuevo(NombreRegistrador);
        if (const auto fuente = m_origenes.entry(NombreRegistrador)) {
            if (!(error = copiar(m_origenes, NombreRegistrador, m_sistema, nombre, m_sistema.pathOf(NombreRegistrador),
                                 fuente->mode | S_IXUSR))) {
                m_diario.registradorAnadido = true;
                m_diario.archivoRegistrador = {enSistema(NombreRegistrador), false, {}, HuellaDe(m_sistema, nombre)};
                return duradero(m_sistema, {}, QStringLiteral("copiar ") + m_sistema.pathOf(nombre), paso);
            }
        } else {
            error.message = QStringLiteral("falta %1 en la carpeta de la actualización").arg(NombreRegistrador);
        }
        if (!m_plan.tieneLibrerias())
            return true;
        return fallo(paso, error.message);
    }

    // The machine registry, when the run writes it: taken for the run
    // (its lock held until the run ends, so that nobody else writes it
    // meanwhile), and its working copy made through the system folder, synced
    // and read back. The update's own registry, when it is a target, is the
    // working copy itself.
    bool prepararRegistro()
    {
        const QString nombre = m_lugarRegistro.nombre;
        const QString paso = QStringLiteral("Copiar archivo: ") + nombre;
        if (!verificarSistema(paso))
            return false;
        // Its lock, as every program of the folder takes it, through the folder opened.
        const QString bloqueo = nombre + SufijoBloqueo;
        const qint64 caduca = caducaAjeno();
        m_bloqueoRegistro = std::make_unique<plat::sys::LockFile>(m_sistema, bloqueo);
        // Renewed through the whole run, however long it takes.
        m_bloqueoRegistro->setOtherMachineStaleAfter(caduca);
        switch (m_bloqueoRegistro->tryLock(2000)) {
        case plat::sys::LockFile::State::Held:
            break;
        case plat::sys::LockFile::State::HeldHere:
            return fallo(paso, QStringLiteral("el registro %1 está bloqueado por otro programa")
                                   .arg(m_sistema.pathOf(nombre)));
        case plat::sys::LockFile::State::OtherMachine:
            // A shared folder: the lock counts while its holder renews it, and for a while after.
            return fallo(paso, QStringLiteral("el registro %1 está bloqueado desde el equipo %2, según %3; podrá "
                                              "iniciar de nuevo la actualización cuando ese equipo lo libere, o "
                                              "pasados %4 segundos desde que dejó de usarlo")
                                   .arg(m_sistema.pathOf(nombre), m_bloqueoRegistro->holder(),
                                        m_sistema.pathOf(bloqueo))
                                   .arg(caduca / 1000));
        default:
            return fallo(paso, m_bloqueoRegistro->error().message);
        }
        const auto registro = m_sistema.entry(nombre);
        m_diario.registro = registro ? Diario::Registro::Presente : Diario::Registro::Ausente;
        m_diario.archivoRegistro = {enSistema(nombre), registro.has_value(),
                                    registro && registro->kind == Folder::Kind::File ? HuellaDe(m_sistema, nombre)
                                                                                     : QByteArray(),
                                    {}};
        const bool esDestino = std::any_of(m_plan.pasos.cbegin(), m_plan.pasos.cend(),
                                           [this](const Paso& paso) { return paso.lugar == m_lugarRegistro; });
        if (!registro || esDestino)
            return true;
        const FileError error =
            copiar(m_sistema, nombre, m_sistema, nuevo(nombre), m_sistema.pathOf(nuevo(nombre)), registro->mode);
        return duradero(m_sistema, error, QStringLiteral("copiar ") + m_sistema.pathOf(nuevo(nombre)), paso);
    }

    // Step 3, and 7: the journal, whole or not at all, under its name.
    bool escribirDiario()
    {
        const Folder& programa = m_raices.front();
        const QString paso = QStringLiteral("Escribir archivo: ") + programa.pathOf(NombreDiario);
        const QByteArray texto = m_diario.texto();
        plat::sys::NewFile copia(programa, DiarioNuevo, programa.pathOf(NombreDiario));
        FileError error = copia.create(0600);
        if (!error)
            error = copia.write(texto.constData(), texto.size());
        if (!error)
            error = copia.finish();
        if (error)
            return fallo(paso, error.message);
        copia.keep();
        return duradero(programa, programa.rename(DiarioNuevo, NombreDiario),
                        QStringLiteral("renombrar ") + programa.pathOf(NombreDiario), paso);
    }

    // The registration tool the run added takes its name, after the journal.
    bool colocarRegistrador()
    {
        if (!m_diario.registradorAnadido)
            return true;
        const QString paso = QStringLiteral("Copiar archivo: ") + NombreRegistrador;
        if (!verificarSistema(paso))
            return false;
        return duradero(m_sistema, m_sistema.rename(nuevo(NombreRegistrador), NombreRegistrador),
                        QStringLiteral("renombrar ") + m_sistema.pathOf(NombreRegistrador), paso);
    }

    bool completar()
    {
        m_diario.estado = Diario::Estado::Completa;
        return escribirDiario();
    }

    // Step 4.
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

    // The machine registry as a target of a run that writes it: it takes its
    // place last, with the registrations.
    bool esRegistro(const Lugar& l) const { return m_plan.tieneLibrerias() && l == m_lugarRegistro; }

    // Step 5: the old file keeps its backup name as a second name, and the
    // new one takes the target's name in one step.
    bool colocar()
    {
        auto archivo = m_diario.archivos.cbegin();
        for (const Paso& paso : m_plan.pasos) {
            const Lugar& l = paso.lugar;
            if (esRegistro(l))
                continue;
            const bool existia = (archivo++)->existia;
            FileError error;
            const Folder c = carpeta(l, &error);
            if (!c.isOpen())
                return fallo(QStringLiteral("Copiar archivo: ") + NombreFichero(paso.origen), error.message);
            if (!colocarEn(c, l.nombre, existia, NombreFichero(paso.origen)))
                return false;
        }
        return true;
    }

    // Puts a new file in place in a folder: the old one, if there, first
    // gets its backup name as a second name, or, on a file system without
    // hard links, a copy under it, synced and read back; either way the
    // target is never missing.
    bool colocarEn(const Folder& c, const QString& nombre, bool existia, const QString& origen)
    {
        const QString pasoAnterior = QStringLiteral("Borrar archivo: ") + c.pathOf(nombre);
        const QString pasoCopia = QStringLiteral("Copiar archivo: ") + origen;
        if (existia) {
            FileError error = c.link(nombre, anterior(nombre));
            QString cambio = QStringLiteral("enlazar ");
            if (error && sinEnlaces(error.code)) {
                const auto actual = c.entry(nombre);
                error = copiar(c, nombre, c, anterior(nombre), c.pathOf(anterior(nombre)),
                               actual ? std::optional<mode_t>(actual->mode) : std::nullopt);
                cambio = QStringLiteral("copiar ");
            }
            if (!duradero(c, error, cambio + c.pathOf(anterior(nombre)), pasoAnterior))
                return false;
        }
        return duradero(c, c.rename(nuevo(nombre), nombre), QStringLiteral("renombrar ") + c.pathOf(nombre),
                        pasoCopia);
    }

    // The registry's working copy, with every registration in it, takes the
    // registry's place.
    bool colocarRegistro()
    {
        if (m_diario.registro == Diario::Registro::SinUsar)
            return true;
        const QString nombre = m_lugarRegistro.nombre;
        const QString paso = QStringLiteral("Copiar archivo: ") + nombre;
        if (!verificarSistema(paso))
            return false;
        // A run whose unregistering found nothing to do may not have made one.
        if (!m_sistema.entry(nuevo(nombre)))
            return true;
        // The journal learns what the registry will be before it changes.
        m_diario.archivoRegistro.huellaNueva = HuellaDe(m_sistema, nuevo(nombre));
        if (!escribirDiario())
            return false;
        return colocarEn(m_sistema, nombre, m_diario.archivoRegistro.existia, nombre);
    }

    // Step 6.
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

    // Runs the tool of the system folder through the folder opened at the
    // start, never following a link at its name, with the machine registry
    // named through that folder too; waits for it and checks its exit code.
    bool ejecutarRegistrador(const QStringList& argumentos, const QString& paso)
    {
        if (!verificarSistema(paso))
            return false;
        const auto herramienta = m_sistema.entry(NombreRegistrador);
        if (!herramienta || herramienta->kind != Folder::Kind::File)
            return fallo(paso, QStringLiteral("%1 no es un archivo normal de la carpeta del sistema")
                                   .arg(m_sistema.pathOf(NombreRegistrador)));
        // The folder as the tool sees it: the descriptor it inherits.
        const int fd = m_sistema.fd();
        const QString carpetaHeredada = aTraves(m_sistema);
        const QString copiaRegistro = nuevo(m_lugarRegistro.nombre);
        std::vector<QByteArray> textos{QFile::encodeName(NombreRegistrador)};
        for (const QString& argumento : argumentos)
            textos.push_back(argumento.toLocal8Bit());
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("BRUMEL_MACHINE_REGISTRY"), carpetaHeredada + QLatin1Char('/') + copiaRegistro);
        const std::size_t argc = textos.size();
        for (const QString& variable : entorno.toStringList())
            textos.push_back(variable.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (std::size_t i = 0; i < textos.size(); ++i)
            (i < argc ? argv : envp).push_back(textos[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const QByteArray nombre = QFile::encodeName(NombreRegistrador);

        QProcess proceso;
        proceso.setStandardOutputFile(QProcess::nullDevice());
        // In the child: the folder stays open across the exec, becomes its
        // working folder, and the tool is started from it by name.
        proceso.setChildProcessModifier([fd, &argv, &envp, &nombre] {
            ::fcntl(fd, F_SETFD, 0);
            if (::fchdir(fd) == 0)
                ::execveat(fd, nombre.constData(), argv.data(), envp.data(), AT_SYMLINK_NOFOLLOW);
            ::_exit(127);
        });
        proceso.start(carpetaHeredada + QLatin1Char('/') + NombreRegistrador, argumentos);
        if (!proceso.waitForStarted(10000))
            return fallo(paso, QStringLiteral("no se ha podido iniciar %1: %2")
                                   .arg(m_sistema.pathOf(NombreRegistrador), proceso.errorString()));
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
            QString motivo =
                QStringLiteral("el programa de registro ha terminado con el código %1").arg(proceso.exitCode());
            // What the tool says names the registry, not its working copy.
            QString salida = QString::fromLocal8Bit(proceso.readAllStandardError()).trimmed();
            salida.replace(carpetaHeredada + QLatin1Char('/') + copiaRegistro,
                           m_sistema.pathOf(m_lugarRegistro.nombre));
            salida.replace(carpetaHeredada, m_sistema.path());
            if (!salida.isEmpty())
                motivo += QStringLiteral(" (") + salida + QLatin1Char(')');
            return fallo(paso, motivo);
        }
        return hecho(paso);
    }

    // Step 7, and the end of a run the journal says was complete: the
    // backups, the registry's copy, what the tool left of it and the journal
    // go. A file that cannot be removed now keeps the journal for the next
    // run. False only when the test hook stopped the run.
    bool confirmar(const Diario& diario, bool conHitos)
    {
        bool completo = true;
        const auto quitar = [&](const Folder& c, FileError error, const QStringList& nombres) {
            bool cambiado = false;
            for (const QString& nombre : nombres)
                if (c.isOpen() && c.entry(nombre)) {
                    error = c.remove(nombre);
                    cambiado = cambiado || !error;
                    if (!error && conHitos && !hecho(QStringLiteral("borrar ") + c.pathOf(nombre)))
                        return false;
                }
            completo = completo && !error;
            if (cambiado && c.sync())
                completo = false;
            return !cambiado || !conHitos || hecho(QStringLiteral("sincronizar ") + c.path());
        };
        for (const ArchivoDiario& a : diario.archivos) {
            FileError error;
            const Folder c = carpeta(a.lugar, &error);
            if (!quitar(c, error, {anterior(a.lugar.nombre), nuevo(a.lugar.nombre)}))
                return false;
        }
        if (diario.registro != Diario::Registro::SinUsar) {
            FileError error;
            const Folder s = sistema(&error);
            const QString& registro = m_lugarRegistro.nombre;
            if (!quitar(s, error,
                        QStringList{anterior(registro), nuevo(registro)}
                            + (s.isOpen() ? restosDelRegistrador(s) : QStringList())))
                return false;
        }
        const Folder& programa = m_raices.front();
        if (!completo || programa.remove(NombreDiario))
            return true;
        if (conHitos && !hecho(QStringLiteral("borrar ") + programa.pathOf(NombreDiario)))
            return false;
        programa.sync();
        return !conHitos || hecho(QStringLiteral("sincronizar ") + programa.path());
    }

    // Puts one target back as the journal recorded it. A backup there goes
    // away while the old file is still in place (one file with it, or, where
    // the backup is a copy, its recorded contents), and goes back over the
    // target where the target is the file the run put there, or missing. A
    // new target goes only when it is the file the run put there. A target
    // that is neither is left as it is, and said so. Then the target's
    // temporary copy goes, and what else of the run is given.
    static FileError deshacerArchivo(const Folder& c, const ArchivoDiario& a, const QStringList& restos)
    {
        const QString& nombre = a.lugar.nombre;
        const auto es = [&](const QByteArray& huella) {
            return !huella.isEmpty() && c.entry(nombre) && HuellaDe(c, nombre) == huella;
        };
        FileError error;
        bool cambiado = false;
        if (c.entry(anterior(nombre))) {
            if (c.entry(nombre) && (c.sameFile(nombre, anterior(nombre)) || es(a.huellaAnterior)))
                error = c.remove(anterior(nombre));
            else if (!c.entry(nombre) || es(a.huellaNueva))
                error = c.rename(anterior(nombre), nombre);
            else
                error = plat::sys::fileError(plat::sys::FileAction::Replace, c.pathOf(nombre),
                                             QStringLiteral("no es el archivo que dejó la actualización "
                                                            "interrumpida"));
            cambiado = !error;
        } else if (!a.existia && es(a.huellaNueva)) {
            error = c.remove(nombre);
            cambiado = !error;
        }
        for (const QString& resto : QStringList{nuevo(nombre)} + restos)
            if (!error && c.entry(resto)) {
                error = c.remove(resto);
                cambiado = true;
            }
        if (!error && cambiado)
            error = c.sync();
        return error;
    }

    // Puts the folder back as the journal says it was; what could not be put
    // back, or empty (and the journal is gone).
    QString deshacer(const Diario& diario) const
    {
        QStringList pendiente;
        const auto deshacerEn = [&](const Folder& c, const FileError& error, const ArchivoDiario& a,
                                    const QStringList& restos) {
            const FileError fallo = c.isOpen() ? deshacerArchivo(c, a, restos) : error;
            if (fallo)
                pendiente << fallo.message;
        };
        FileError error;
        const Folder s = diario.registro != Diario::Registro::SinUsar || diario.registradorAnadido ? sistema(&error)
                                                                                                  : Folder();
        if (diario.registro != Diario::Registro::SinUsar)
            deshacerEn(s, error, diario.archivoRegistro, s.isOpen() ? restosDelRegistrador(s) : QStringList());
        for (auto a = diario.archivos.rbegin(); a != diario.archivos.rend(); ++a) {
            FileError errorCarpeta;
            const Folder c = carpeta(a->lugar, &errorCarpeta);
            deshacerEn(c, errorCarpeta, *a, {});
        }
        if (diario.registradorAnadido)
            deshacerEn(s, error, diario.archivoRegistrador, {});
        const Folder& programa = m_raices.front();
        if (pendiente.isEmpty() && programa.entry(NombreDiario)) {
            if (const FileError fallo = programa.remove(NombreDiario))
                pendiente << fallo.message;
            else
                programa.sync();
        }
        return pendiente.join(QStringLiteral("; "));
    }

    const Plan& m_plan;
    const Carpetas& m_carpetas;
    const OpcionesInstalacion& m_op;
    std::vector<Folder> m_raices;
    Folder m_origenes;              // the update's folder
    const Lugar m_lugarSistema;     // the system folder, as the plan resolved it
    const Lugar m_lugarRegistro;
    Folder m_sistema;               // opened once, at the start
    FileError m_errorSistema;       // why it could not be
    std::unique_ptr<plat::sys::LockFile> m_bloqueoCarpeta;    // held from the start to the run's end
    std::unique_ptr<plat::sys::LockFile> m_bloqueoRegistro;   // held from the registry's copy to the run's end
    Diario m_diario;                // what this run has changed, or is about to
    bool m_interrumpida = false;
    bool m_diarioRechazado = false; // the journal left by an earlier run is not this update's
    int m_cambios = 0;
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
