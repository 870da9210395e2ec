/*
 * Provides the bodies of a server library's exports. Registration writes each programmatic id's
 * key with the library's absolute path, and the path is found from the address of the library's
 * own state. Creation looks the id up in the class table without regard to case and counts each
 * object it hands out until that object is destroyed, so canUnloadNow reports ServerInUse while
 * any object lives. A registry failure leaves its message in a process-wide string, which
 * lastServerError reads.
 */
#include "ComServer.h"
#include "ClassRegistry.h"

#include "registry/RegistryKey.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace plat::com {

namespace {
QStringList progIdsOf(std::span<const ServerClass> classes)
{
    QStringList ids;
    for (const ServerClass& c : classes)
        ids << QString::fromUtf8(c.progId);
    return ids;
}
} // namespace

bool isValidProgId(const QString& progId)
{
    // An id of only spaces counts as empty. A backslash is refused because it would split
    // "Classes\<id>" into nested keys.
    return !progId.trimmed().isEmpty() && !progId.contains(QLatin1Char('\\'));
}

QString libraryPathOf(const void* address)
{
    Dl_info info{};
    // dladdr gives 0 when the address lies in no loaded object. The path is then empty, and
    // registerServerClasses returns ServerFailed for it.
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}

namespace {
QString& serverError()
{
    static QString error;
    return error;
}
} // namespace

QString lastServerError() { return serverError(); }

int registerServerClasses(const QString& libraryPath, const QStringList& progIds)
{
    if (libraryPath.isEmpty())
        return ServerFailed;
    const QString absolute = QFileInfo(libraryPath).absoluteFilePath();
    try {
        for (const QString& id : progIds) {
            // An invalid id stops the loop where it is, so the ids before it stay written.
            if (!isValidProgId(id))
                return ServerFailed;
            registry::RegistryKey::create(registry::Root::LocalMachine, classKeyPath(id))
                .setValue(QStringLiteral("Library"), absolute);
        }
    } catch (const registry::RegistryError& e) {
        serverError() = QString::fromStdString(e.what());
        return ServerFailed;
    }
    return ServerOk;
}

int unregisterServerClasses(const QStringList& progIds)
{
    try {
        // Invalid ids are skipped here rather than treated as failures.
        for (const QString& id : progIds)
            if (isValidProgId(id))
                registry::RegistryKey::deleteKey(registry::Root::LocalMachine, classKeyPath(id));
    } catch (const registry::RegistryError& e) {
        serverError() = QString::fromStdString(e.what());
        return ServerFailed;
    }
    return ServerOk;
}

int registerServer(const ServerState& state, std::span<const ServerClass> classes)
{
    return registerServerClasses(libraryPathOf(&state), progIdsOf(classes));
}

int unregisterServer(std::span<const ServerClass> classes)
{
    return unregisterServerClasses(progIdsOf(classes));
}

int getClassObject(ServerState& state, std::span<const ServerClass> classes, const char* progId, void** object)
{
    if (!object)
        return ServerFailed;
    *object = nullptr;
    if (!progId)
        return ServerClassUnknown;
    for (const ServerClass& c : classes) {
        if (qstricmp(c.progId, progId) != 0)
            continue;
        QObject* created = nullptr;
        try {
            // A factory that throws is reported as ServerFailed, so no exception leaves the C
            // export.
            created = c.create();
        } catch (...) {
            return ServerFailed;
        }
        ++state.liveObjects;
        // The lambda holds the state by reference. The state is a namespace-scope object of the
        // library that expanded the server macro.
        QObject::connect(created, &QObject::destroyed, [&state] { --state.liveObjects; });
        *object = created;
        return ServerOk;
    }
    return ServerClassUnknown;
}

int canUnloadNow(const ServerState& state)
{
    // Only a count of exactly zero allows unloading.
    return state.liveObjects.load() == 0 ? ServerOk : ServerInUse;
}

} // namespace plat::com
