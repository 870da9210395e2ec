/*
 * Converts an update journal to JSON text and back, and checks a read journal against a Plan.
 * texto writes the version, the state and registry as words from fixed tables, and each entry as a
 * '/'-joined path with hex digests. leer refuses malformed JSON, another version, unknown words
 * and any entry whose path is not plain names. ajeno then refuses a journal naming anything the
 * plan does not target, or naming something twice. Huella is the SHA-256 digest kept for each
 * file.
 */
#include "DiarioActualizacion.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace actualizador {

namespace {

// 2: names relative to their allowed folder, and both digests of a target.
constexpr int Version = 2;

// Both tables are indexed by their enum's value: texto writes Estados[int(estado)], and leer turns
// the position back into the enum. Their order must therefore match Diario::Estado and
// Diario::Registro, or existing journals change meaning.
const char* const Estados[] = {"en curso", "completa"};
const char* const Registros[] = {"sin usar", "ausente", "presente"};

// Joins the folders and the name with '/'. Folders {"lib","x"} with name "a.so" give "lib/x/a.so",
// and no folders give the bare name.
QString rutaDe(const Lugar& l)
{
    return (QStringList(l.carpetas) << l.nombre).join(QLatin1Char('/'));
}

QString noEsDeLaActualizacion(const QString& ruta)
{
    return QStringLiteral("nombra \"%1\", que no es un archivo de esta actualización").arg(ruta);
}

// raiz is written only for plan targets; the registry and the tool are written without it. Digests
// are written as hex, and an empty digest as "".
QJsonObject objeto(const ArchivoDiario& a, bool conRaiz)
{
    QJsonObject o{{QStringLiteral("ruta"), rutaDe(a.lugar)},
                  {QStringLiteral("existia"), a.existia},
                  {QStringLiteral("huellaAnterior"), QString::fromLatin1(a.huellaAnterior.toHex())},
                  {QStringLiteral("huellaNueva"), QString::fromLatin1(a.huellaNueva.toHex())}};
    if (conRaiz)
        o.insert(QStringLiteral("raiz"), a.lugar.raiz);
    return o;
}

// An entry as the journal holds it: a path of plain names below its folder
// (an allowed folder given by its number, or, without one, the system
// folder, where it is a bare name). Anything else is refused with its text.
std::optional<ArchivoDiario> archivo(const QJsonValue& valor, bool conRaiz, QString* motivo)
{
    const QJsonObject o = valor.toObject();
    const QString ruta = o.value(QStringLiteral("ruta")).toString();
    // split keeps empty parts. An empty path, a leading or trailing '/', or "a//b" therefore all
    // yield an empty name and are refused.
    QStringList nombres = ruta.split(QLatin1Char('/'));
    const bool plano = std::none_of(nombres.cbegin(), nombres.cend(), [](const QString& n) {
        return n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..");
    });
    const QJsonValue raiz = o.value(QStringLiteral("raiz"));
    // With conRaiz, raiz must be a JSON number giving a non-negative int through toInt(-1).
    // Without it, the path must be one bare name. So "bin/Brumel" with raiz 0 passes as a target,
    // but the same path for the registry is refused.
    if (!plano || (conRaiz ? !raiz.isDouble() || raiz.toInt(-1) < 0 : nombres.size() != 1)) {
        *motivo = noEsDeLaActualizacion(ruta);
        return std::nullopt;
    }
    ArchivoDiario a;
    // -1 marks the system folder. Whether a numbered folder exists is not checked here but through
    // ajeno's comparison with the plan's steps.
    a.lugar.raiz = conRaiz ? raiz.toInt() : -1;
    a.lugar.nombre = nombres.takeLast();
    a.lugar.carpetas = nombres;
    a.existia = o.value(QStringLiteral("existia")).toBool();
    a.huellaAnterior = QByteArray::fromHex(o.value(QStringLiteral("huellaAnterior")).toString().toLatin1());
    a.huellaNueva = QByteArray::fromHex(o.value(QStringLiteral("huellaNueva")).toString().toLatin1());
    return a;
}

// The position of the value's text in a table, or -1 when it is not one of the table's words. A
// non-string value reads as empty text, which matches no entry.
template <size_t N>
int indice(const char* const (&nombres)[N], const QJsonValue& valor)
{
    for (size_t i = 0; i < N; ++i)
        if (valor.toString() == QLatin1String(nombres[i]))
            return int(i);
    return -1;
}

} // namespace

// The SHA-256 digest of the contents, which is 32 bytes.
QByteArray Huella(const QByteArray& contenido)
{
    return QCryptographicHash::hash(contenido, QCryptographicHash::Sha256);
}

QByteArray Diario::texto() const
{
    QJsonArray lista;
    for (const ArchivoDiario& a : archivos)
        lista.append(objeto(a, true));
    QJsonObject raiz{
        {QStringLiteral("diario"), Version},
        {QStringLiteral("estado"), QLatin1String(Estados[int(estado)])},
        {QStringLiteral("archivos"), lista},
        {QStringLiteral("registro"), QLatin1String(Registros[int(registro)])},
        {QStringLiteral("registradorAnadido"), registradorAnadido},
    };
    // The registry and tool entries are written under the same conditions under which leer expects
    // them, so a journal written here reads back.
    if (registro != Registro::SinUsar)
        raiz.insert(QStringLiteral("archivoRegistro"), objeto(archivoRegistro, false));
    if (registradorAnadido)
        raiz.insert(QStringLiteral("archivoRegistrador"), objeto(archivoRegistrador, false));
    return QJsonDocument(raiz).toJson();
}

// Checks run in order, and the first failure sets *motivo and returns nullopt, so motivo must not
// be null. A bad entry gets its reason from archivo itself.
std::optional<Diario> Diario::leer(const QByteArray& texto, QString* motivo)
{
    const auto malo = [&](const QString& porque) -> std::optional<Diario> {
        *motivo = porque;
        return std::nullopt;
    };
    QJsonParseError error{};
    const QJsonDocument documento = QJsonDocument::fromJson(texto, &error);
    if (error.error != QJsonParseError::NoError || !documento.isObject())
        return malo(QStringLiteral("no es un diario de actualización"));
    const QJsonObject raiz = documento.object();
    // A missing "diario" key reads as 0, so it is reported as another version, not as incomplete.
    if (raiz.value(QStringLiteral("diario")).toInt() != Version)
        return malo(QStringLiteral("es de otra versión del programa de actualización"));
    Diario diario;
    const int estado = indice(Estados, raiz.value(QStringLiteral("estado")));
    const int registro = indice(Registros, raiz.value(QStringLiteral("registro")));
    // "archivos" must be an array, though it may be empty.
    if (estado < 0 || registro < 0 || !raiz.value(QStringLiteral("archivos")).isArray())
        return malo(QStringLiteral("está incompleto"));
    diario.estado = Estado(estado);
    diario.registro = Registro(registro);
    diario.registradorAnadido = raiz.value(QStringLiteral("registradorAnadido")).toBool();
    if (diario.registro != Registro::SinUsar) {
        const auto a = archivo(raiz.value(QStringLiteral("archivoRegistro")), false, motivo);
        if (!a)
            return std::nullopt;
        diario.archivoRegistro = *a;
    }
    if (diario.registradorAnadido) {
        const auto a = archivo(raiz.value(QStringLiteral("archivoRegistrador")), false, motivo);
        if (!a)
            return std::nullopt;
        diario.archivoRegistrador = *a;
    }
    // One bad entry refuses the whole journal; no partial journal is returned.
    for (const QJsonValue& valor : raiz.value(QStringLiteral("archivos")).toArray()) {
        const auto a = archivo(valor, true, motivo);
        if (!a)
            return std::nullopt;
        diario.archivos.push_back(*a);
    }
    return diario;
}

// Returns the first reason found, or empty text. Every entry must be a target of some plan step,
// and none may appear twice. When the plan has libraries, the registry's place is refused as an
// entry, because the registry is tracked only through archivoRegistro.
QString Diario::ajeno(const Plan& plan, const QString& nombreRegistro, const QString& nombreRegistrador) const
{
    // The registry is a target of its own while the plan has libraries.
    const Lugar lugarRegistro = plan.enSistema(nombreRegistro);
    // Places already met, searched linearly, to catch an entry named twice.
    std::vector<Lugar> vistos;
    for (const ArchivoDiario& a : archivos) {
        const bool esDestino = std::any_of(plan.pasos.cbegin(), plan.pasos.cend(),
                                           [&](const Paso& paso) { return paso.lugar == a.lugar; });
        if (!esDestino || (plan.tieneLibrerias() && a.lugar == lugarRegistro))
            return noEsDeLaActualizacion(rutaDe(a.lugar));
        if (std::find(vistos.cbegin(), vistos.cend(), a.lugar) != vistos.cend())
            return QStringLiteral("nombra dos veces \"%1\"").arg(rutaDe(a.lugar));
        vistos.push_back(a.lugar);
    }
    // Only the name is compared, since archivo has already made these entries single names of the
    // system folder. A registry entry is accepted only when the plan has libraries, and a tool
    // entry only when the system folder is allowed.
    if (registro != Registro::SinUsar && (!plan.tieneLibrerias() || archivoRegistro.lugar.nombre != nombreRegistro))
        return noEsDeLaActualizacion(archivoRegistro.lugar.nombre);
    if (registradorAnadido
        && (!plan.sistemaPermitido || archivoRegistrador.lugar.nombre != nombreRegistrador))
        return noEsDeLaActualizacion(archivoRegistrador.lugar.nombre);
    return {};
}

} // namespace actualizador
