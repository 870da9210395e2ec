#include "DiarioActualizacion.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace actualizador {

namespace {

constexpr int Version = 1;

const char* const Estados[] = {"en curso", "completa"};
const char* const Registros[] = {"sin usar", "ausente", "presente"};

QJsonObject objeto(const ArchivoDiario& a)
{
    return {{QStringLiteral("carpeta"), a.carpeta},
            {QStringLiteral("nombre"), a.nombre},
            {QStringLiteral("existia"), a.existia},
            {QStringLiteral("huella"), QString::fromLatin1(a.huella.toHex())}};
}

// A name the journal may hold: a plain file name, and a folder that is an absolute path.
std::optional<ArchivoDiario> archivo(const QJsonValue& valor)
{
    const QJsonObject o = valor.toObject();
    ArchivoDiario a{o.value(QStringLiteral("carpeta")).toString(), o.value(QStringLiteral("nombre")).toString(),
                    o.value(QStringLiteral("existia")).toBool(),
                    QByteArray::fromHex(o.value(QStringLiteral("huella")).toString().toLatin1())};
    if (!a.carpeta.startsWith(QLatin1Char('/')) || a.nombre.isEmpty() || a.nombre.contains(QLatin1Char('/'))
        || a.nombre == QLatin1String(".") || a.nombre == QLatin1String(".."))
        return std::nullopt;
    return a;
}

template <size_t N>
int indice(const char* const (&nombres)[N], const QJsonValue& valor)
{
    for (size_t i = 0; i < N; ++i)
        if (valor.toString() == QLatin1String(nombres[i]))
            return int(i);
    return -1;
}

} // namespace

QByteArray Huella(const QByteArray& contenido)
{
    return QCryptographicHash::hash(contenido, QCryptographicHash::Sha256);
}

QByteArray Diario::texto() const
{
    QJsonArray lista;
    for (const ArchivoDiario& a : archivos)
        lista.append(objeto(a));
    const QJsonObject raiz{
        {QStringLiteral("diario"), Version},
        {QStringLiteral("estado"), QLatin1String(Estados[int(estado)])},
        {QStringLiteral("archivos"), lista},
        {QStringLiteral("registro"), QLatin1String(Registros[int(registro)])},
        {QStringLiteral("archivoRegistro"), objeto(archivoRegistro)},
        {QStringLiteral("registradorAnadido"), registradorAnadido},
        {QStringLiteral("archivoRegistrador"), objeto(archivoRegistrador)},
    };
    return QJsonDocument(raiz).toJson();
}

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
    if (raiz.value(QStringLiteral("diario")).toInt() != Version)
        return malo(QStringLiteral("es de otra versión del programa de actualización"));
    Diario diario;
    const int estado = indice(Estados, raiz.value(QStringLiteral("estado")));
    const int registro = indice(Registros, raiz.value(QStringLiteral("registro")));
    const auto registroArchivo = archivo(raiz.value(QStringLiteral("archivoRegistro")));
    const auto registrador = archivo(raiz.value(QStringLiteral("archivoRegistrador")));
    if (estado < 0 || registro < 0 || (registro != int(Registro::SinUsar) && !registroArchivo)
        || (raiz.value(QStringLiteral("registradorAnadido")).toBool() && !registrador))
        return malo(QStringLiteral("está incompleto"));
    diario.estado = Estado(estado);
    diario.registro = Registro(registro);
    diario.archivoRegistro = registroArchivo.value_or(ArchivoDiario{});
    diario.registradorAnadido = raiz.value(QStringLiteral("registradorAnadido")).toBool();
    diario.archivoRegistrador = registrador.value_or(ArchivoDiario{});
    for (const QJsonValue& valor : raiz.value(QStringLiteral("archivos")).toArray()) {
        const auto a = archivo(valor);
        if (!a)
            return malo(QStringLiteral("nombra un archivo que no es válido"));
        diario.archivos.push_back(*a);
    }
    return diario;
}

} // namespace actualizador
