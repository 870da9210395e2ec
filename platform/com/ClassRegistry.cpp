#include "ClassRegistry.h"
#include "ComError.h"
#include "ComServer.h"

#include "registry/RegistryKey.h"

#include <QLibrary>

namespace plat::com {

QString classKeyPath(const QString& progId)
{
    return QStringLiteral("Classes\\") + progId;
}

std::optional<QString> registeredLibrary(const QString& progId)
{
    if (!isValidProgId(progId))
        return std::nullopt;
    const auto key = registry::RegistryKey::open(registry::Root::LocalMachine, classKeyPath(progId));
    if (!key)
        return std::nullopt;
    const auto library = key->value(QStringLiteral("Library"));
    if (!library || library->isEmpty())
        return std::nullopt;
    return library;
}

QObject* createObject(const QString& progId)
{
    const auto path = registeredLibrary(progId);
    if (!path)
        throw ComError(ErrCantCreateObject, QStringLiteral("%1 is not registered").arg(progId));

    QLibrary library(*path);
    // Objects of the library may outlive any handle to it: never unload.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        throw ComError(ErrCantCreateObject, library.errorString());
    const auto factory = reinterpret_cast<GetClassObjectFunction>(library.resolve(kGetClassObjectExport));
    if (!factory)
        throw ComError(ErrCantCreateObject,
                       QStringLiteral("%1 does not export %2").arg(*path, QLatin1String(kGetClassObjectExport)));

    void* object = nullptr;
    const QByteArray id = progId.toUtf8();
    if (factory(id.constData(), &object) != ServerOk || !object)
        throw ComError(ErrCantCreateObject, QStringLiteral("%1 does not create %2").arg(*path, progId));
    return static_cast<QObject*>(object);
}

} // namespace plat::com
