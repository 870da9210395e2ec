#include "PlanActualizacion.h"

#include "modAPI.h"

#include "system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <climits>
#include <unistd.h>

namespace actualizador {

namespace {

const QString AppPath = QStringLiteral("$APPPATH");

constexpr int MaximoEnlaces = 40;

// Where a symbolic link leads, as it is written in the link.
QString leerEnlace(const QString& enlace)
{
    QByteArray destino(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(enlace).constData(), destino.data(), size_t(destino.size()));
    return n < 0 ? QString() : QFile::decodeName(destino.left(n));
}

// A cleaned absolute path with every symbolic link on it resolved, one name
// after the other as the system does, a link that leads nowhere included;
// from the first name that does not exist on, the rest is kept as written.
QString resolverRuta(const QString& ruta)
{
    QStringList pendientes = QDir::cleanPath(ruta).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString actual = QStringLiteral("/");
    int enlaces = 0;
    while (!pendientes.isEmpty()) {
        const QString parte = pendientes.takeFirst();
        if (parte == QLatin1String("."))
            continue;
        if (parte == QLatin1String("..")) {
            actual = QFileInfo(actual).path();
            continue;
        }
        const QString siguiente = QDir(actual).filePath(parte);
        const QFileInfo info(siguiente);
        if (info.isSymLink() && ++enlaces <= MaximoEnlaces) {
            const QString destino = leerEnlace(siguiente);
            if (destino.startsWith(QLatin1Char('/')))
                actual = QStringLiteral("/");
            pendientes = destino.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pendientes;
            continue;
        }
        actual = siguiente;
        if (!info.isDir()) {
            // Missing, or a file: nothing below it resolves.
            for (const QString& resto : pendientes)
                actual = QDir(actual).filePath(resto);
            break;
        }
    }
    return QDir::cleanPath(actual);
}

bool dentroDe(const QString& ruta, const QString& raiz)
{
    return ruta.startsWith(raiz == QLatin1String("/") ? raiz : raiz + QLatin1Char('/'));
}

bool dentroOIgual(const QString& ruta, const QString& raiz)
{
    return ruta == raiz || dentroDe(ruta, raiz);
}

// A name below a folder's path, the root "/" included.
QString unidas(const QString& carpeta, const QString& nombre)
{
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta + nombre : carpeta + QLatin1Char('/') + nombre;
}

// A target, resolved, and where it lies.
struct Destino {
    QString ruta;
    Lugar lugar;
};

class Constructor {
public:
    Constructor(const Carpetas& carpetas, Plan& plan) : m_carpetas(carpetas), m_plan(plan)
    {
        // A system or Windows folder inside the program folder is allowed only
        // where it resolves: a link there must not carry targets outside. One
        // that brumel.ini places elsewhere is allowed as it resolves now.
        m_plan.raices << resolverRuta(carpetas.aplicacion);
        for (const QString& carpeta : {carpetas.sistema, carpetas.windows})
            if (!dentroOIgual(carpeta, carpetas.aplicacion))
                m_plan.raices << resolverRuta(carpeta);
        const std::optional<Lugar> sistema = m_plan.lugarDe(resolverRuta(carpetas.sistema), true);
        m_plan.sistemaPermitido = sistema.has_value();
        if (sistema) {
            m_plan.raizSistema = sistema->raiz;
            m_plan.carpetasSistema = sistema->carpetas;
        }
    }

    // Adds the steps of one list; the refusal of its first bad entry, if any.
    std::optional<Rechazo> anadir(const QList<Entrada>& entradas, TipoPaso tipo, const QString& estado)
    {
        for (const Entrada& entrada : entradas) {
            QString motivo;
            const std::optional<Destino> destino = tipo == TipoPaso::Fuente ? destinoFuente(entrada.texto, &motivo)
                                                                             : destinoArchivo(entrada.texto, &motivo);
            if (!motivo.isEmpty())
                return Rechazo{entrada.linea, entrada.texto, motivo};
            if (!destino)
                continue;   // a blank entry, or one without a file name
            const QString nombre = destino->lugar.nombre;
            for (const QString& sufijo : {SufijoNuevo, SufijoAnterior, SufijoDiario, SufijoBloqueoCarpeta})
                if (nombre.endsWith(sufijo))
                    return Rechazo{entrada.linea, entrada.texto,
                                   QStringLiteral("el nombre del archivo termina en \"%1\", que la actualización "
                                                  "reserva para sus archivos de trabajo")
                                       .arg(sufijo)};
            if (tipo == TipoPaso::Libreria && !m_plan.sistemaPermitido)
                return Rechazo{entrada.linea, entrada.texto,
                               QStringLiteral("la carpeta del sistema, donde se registran las librerías, queda "
                                              "fuera de la carpeta de la aplicación")};
            const QString origen = QDir(m_carpetas.actualizacion).filePath(nombre);
            // Only looked at, never opened: a pipe there must not stop the run.
            const QFileInfo fuente(origen);
            if (fuente.isSymLink())
                return Rechazo{entrada.linea, entrada.texto,
                               QStringLiteral("el archivo %1 de la carpeta de la actualización es un enlace "
                                              "simbólico y no se acepta")
                                   .arg(nombre)};
            if (!fuente.exists())
                return Rechazo{entrada.linea, entrada.texto,
                               QStringLiteral("falta el archivo %1 en la carpeta de la actualización").arg(nombre)};
            if (!fuente.isFile())
                return Rechazo{entrada.linea, entrada.texto,
                               QStringLiteral("%1 de la carpeta de la actualización no es un archivo normal")
                                   .arg(nombre)};
            if (QFileInfo(destino->ruta).isDir())
                return Rechazo{entrada.linea, entrada.texto, QStringLiteral("el destino es una carpeta")};

            // A target named twice is replaced once, and registered if any of
            // its entries is a library.
            if (const auto previo = m_indices.constFind(destino->ruta); previo != m_indices.cend()) {
                Paso& paso = m_plan.pasos[*previo];
                if (tipo == TipoPaso::Libreria)
                    paso.tipo = TipoPaso::Libreria;
                continue;
            }
            m_indices.insert(destino->ruta, int(m_plan.pasos.size()));
            m_plan.pasos.push_back({tipo, destino->ruta, destino->lugar, origen,
                                    estado + destino->ruta + QLatin1Char(')'), entrada.linea});
        }
        return std::nullopt;
    }

private:
    // The target of a [FILES], [DLL] or [DLLUnregister] line; nullopt with no
    // reason when the entry does nothing.
    std::optional<Destino> destinoArchivo(const QString& texto, QString* motivo)
    {
        if (texto.isEmpty())
            return std::nullopt;
        QString ruta = SustituirRutas(texto, m_carpetas.sistema, m_carpetas.windows);
        ruta.replace(AppPath, m_carpetas.aplicacion);
        ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (NombreFichero(ruta).isEmpty())
            return std::nullopt;
        if (!ruta.startsWith(QLatin1Char('/'))) {
            *motivo = QStringLiteral("la ruta no es absoluta");
            return std::nullopt;
        }
        if (ruta.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
            *motivo = QStringLiteral("la ruta contiene \"..\"");
            return std::nullopt;
        }
        return confinar(QDir::cleanPath(ruta), motivo);
    }

    std::optional<Destino> destinoFuente(const QString& texto, QString* motivo)
    {
        if (texto.isEmpty())
            return std::nullopt;
        if (texto.contains(QLatin1Char('/')) || texto.contains(QLatin1Char('\\')) || texto == QLatin1String(".") ||
            texto == QLatin1String("..")) {
            *motivo = QStringLiteral("una fuente se indica solo por su nombre de archivo");
            return std::nullopt;
        }
        return confinar(m_carpetas.fuentes() + QLatin1Char('/') + texto, motivo);
    }

    // The target with its folders' links resolved, and its place, if it lies
    // in one of the roots. A link among the folders that leads nowhere is
    // followed as far as it goes, so that one leading outward is refused now,
    // before a folder may appear where it leads.
    std::optional<Destino> confinar(const QString& ruta, QString* motivo)
    {
        const QFileInfo info(ruta);
        const QString real = QDir(resolverRuta(info.path())).filePath(info.fileName());
        if (std::optional<Lugar> lugar = m_plan.lugarDe(real, false)) {
            lugar->nombre = lugar->carpetas.takeLast();
            return Destino{real, *lugar};
        }
        *motivo = QStringLiteral("la ruta queda fuera de la carpeta de la aplicación y de sus carpetas del sistema");
        return std::nullopt;
    }

    const Carpetas& m_carpetas;
    Plan& m_plan;
    QHash<QString, int> m_indices;
};

} // namespace

Carpetas Carpetas::de(const QString& aplicacion, const QString& actualizacion)
{
    const QString programa = QDir::cleanPath(QDir(aplicacion).absolutePath());
    return {programa, plat::sys::systemFolderOf(programa), plat::sys::windowsFolderOf(programa),
            QDir::cleanPath(QDir(actualizacion).absolutePath())};
}

QString Rechazo::mensaje() const
{
    return QStringLiteral("La lista de actualización no es válida en la línea %1 (\"%2\"): %3.")
        .arg(linea)
        .arg(texto, motivo);
}

bool Plan::tieneLibrerias() const
{
    for (const Paso& paso : pasos)
        if (paso.tipo == TipoPaso::Libreria)
            return true;
    return false;
}

QString Plan::ruta(const Lugar& lugar) const
{
    return unidas(rutaCarpeta(lugar), lugar.nombre);
}

// Joined by hand: QDir::filePath would take a name that begins with ':' for
// a path of its own. The journal keeps these paths as written here.
QString Plan::rutaCarpeta(const Lugar& lugar) const
{
    QString ruta = raices[lugar.raiz];
    for (const QString& nombre : lugar.carpetas)
        ruta = unidas(ruta, nombre);
    return ruta;
}

std::optional<Lugar> Plan::lugarDe(const QString& ruta, bool raizIncluida) const
{
    std::optional<Lugar> lugar;
    for (int i = 0; i < raices.size(); ++i) {
        const QString& raiz = raices[i];
        if (!(raizIncluida ? dentroOIgual(ruta, raiz) : dentroDe(ruta, raiz)))
            continue;
        if (!lugar || raiz.size() > raices[lugar->raiz].size())
            lugar = Lugar{i, ruta.mid(raiz.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts), {}};
    }
    return lugar;
}

QString SustituirRutas(const QString& linea, const QString& sistema, const QString& windows)
{
    const QString winSysPath = QStringLiteral("$WINSYSPATH");
    const QString winPath = QStringLiteral("$WINPATH");
    if (linea.contains(winSysPath))
        return QString(linea).replace(winSysPath, sistema);
    if (linea.contains(winPath))
        return QString(linea).replace(winPath, windows);
    return linea;
}

std::optional<Rechazo> PlanActualizacion::construir(const ListaActualizacion& lista, const Carpetas& carpetas,
                                                    Plan& plan)
{
    plan = Plan{};
    plan.totalElementos = lista.totalElementos();
    Constructor constructor(carpetas, plan);
    const struct {
        const QList<Entrada>& entradas;
        TipoPaso tipo;
        const char* estado;
    } listas[] = {
        {lista.strArchivos, TipoPaso::Archivo, "Estado: Copiando archivos... ("},
        {lista.strDLL, TipoPaso::Libreria, "Estado: Registrando archivos... ("},
        {lista.strDLLUnregister, TipoPaso::Archivo, "Estado: Copiando archivos DLL... ("},
        {lista.strFuentes, TipoPaso::Fuente, "Estado: Copiando Fuentes... ("},
    };
    for (const auto& l : listas)
        if (auto rechazo = constructor.anadir(l.entradas, l.tipo, QString::fromUtf8(l.estado))) {
            plan = Plan{};
            return rechazo;
        }
    return std::nullopt;
}

} // namespace actualizador
