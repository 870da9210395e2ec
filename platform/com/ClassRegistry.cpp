#include "ClassRegistry.h"
#include "ComError.h"
#include "ComServer.h"

#include "registry/RegistryKey.h"
#include "system/ProgramFolder.h"
#include "system/files/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cerrno>

namespace plat::com {

namespace {

// The folders a class's library may be loaded from: the program folder and
// its system folder (which the settings file may place elsewhere), links
// followed.
QStringList ownFolders()
{
    QStringList folders;
    for (const QString& folder : {sys::programFolder(), sys::systemFolder()})
        if (const QString real = QFileInfo(folder).canonicalFilePath(); !real.isEmpty())
            folders << real;
    return folders;
}

// Whether a path lies, once its links are followed, in one of the folders;
// for a name where nothing is, where it would lie. A link that leads
// nowhere lies nowhere.
bool liesIn(const QString& path, const QStringList& folders)
{
    const QFileInfo file(path);
    QString real = file.canonicalFilePath();
    if (real.isEmpty() && !file.isSymLink()) {
        if (const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath(); !folder.isEmpty())
            real = folder + QLatin1Char('/') + file.fileName();
    }
    if (real.isEmpty())
        return false;
    for (const QString& folder : folders)
        if (real.startsWith(folder + QLatin1Char('/')))
            return true;
    return false;
}

// Something of the folders at path, whatever it is: whether it can be
// loaded is told when it is.
bool isOwnLibrary(const QString& path, const QStringList& folders)
{
    return QFileInfo::exists(path) && liesIn(path, folders);
}

// Why the library at path cannot be loaded, before the loader opens it:
// it would wait for ever on a pipe, and names neither the file nor the
// cause in Spanish. Empty when it is a regular file.
sys::FileError unloadable(const QString& path)
{
    if (!QFileInfo::exists(path))
        return sys::fileError(sys::FileAction::Load, path, ENOENT);
    return sys::checkRegularName(path, sys::FileAction::Load, sys::Links::Follow);
}

} // namespace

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

    // A program folder that was moved or copied keeps the registry of the
    // folder it came from, which names that folder's libraries: the library
    // of the same name in this folder's system folder, or in the folder
    // itself, serves instead, and the registry learns it. A library outside
    // this folder is never loaded.
    const QStringList folders = ownFolders();
    const bool registeredHere = liesIn(*library, folders);
    if (registeredHere && QFileInfo::exists(*library))
        return library;
    const QString name = QFileInfo(*library).fileName();
    for (const QString& folder : {sys::systemFolder(), sys::programFolder()}) {
        const QString own = QDir(folder).filePath(name);
        if (name.isEmpty() || !isOwnLibrary(own, folders))
            continue;
        try {
            registry::RegistryKey::create(registry::Root::LocalMachine, classKeyPath(progId))
                .setValue(QStringLiteral("Library"), own);
        } catch (const registry::RegistryError&) {
            // A registry that cannot be written is asked again next time.
        }
        return own;
    }
    // Nothing by that name here: the library registered in this folder is
    // named when it cannot be loaded.
    if (registeredHere)
        return library;
    return std::nullopt;
}

ComError notRegistered(const QString& progId)
{
    const QString detail = QStringLiteral("%1 is not registered").arg(progId);
    const QString unreadable = registry::Registry::readError(registry::Root::LocalMachine);
    return unreadable.isEmpty() ? ComError(ErrCantCreateObject, detail)
                                : ComError(ErrCantCreateObject, detail, unreadable);
}

QObject* createObject(const QString& progId)
{
    const auto path = registeredLibrary(progId);
    if (!path)
        throw notRegistered(progId);

    // A library that cannot be loaded is named, with the cause, in Spanish.
    if (const sys::FileError refused = unloadable(*path))
        throw ComError(ErrCantCreateObject, progId, refused.message);
    QLibrary library(*path);
    // Objects of the library may outlive any handle to it: never unload.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        throw ComError(ErrCantCreateObject, library.errorString(),
                       sys::fileError(sys::FileAction::Load, *path,
                                      QStringLiteral("el archivo está dañado o no es una biblioteca"))
                           .message);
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
