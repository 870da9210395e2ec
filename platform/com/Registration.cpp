#include "Registration.h"
#include "ComServer.h"

#include <QFileInfo>
#include <QLibrary>

namespace plat::com {

namespace {

RegistrationResult runExport(const QString& path, const char* exportName)
{
    using Status = RegistrationResult::Status;
    // A bare file name would be searched on the library path, not here.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QLibrary library(absolute);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        return {Status::LoadFailed, library.errorString()};
    const auto function = reinterpret_cast<RegisterFunction>(library.resolve(exportName));
    if (!function)
        return {Status::EntryPointMissing,
                QStringLiteral("%1 does not export %2").arg(absolute, QLatin1String(exportName))};
    if (const int code = function(); code != ServerOk) {
        // A library of ours says why it could not write the registry.
        if (code == ServerFailed && !lastServerError().isEmpty())
            return {Status::ServerFailed, lastServerError()};
        return {Status::ServerFailed,
                QStringLiteral("%1 in %2 failed with code %3").arg(QLatin1String(exportName), absolute).arg(code)};
    }
    return {Status::Ok, QStringLiteral("%1 in %2 succeeded").arg(QLatin1String(exportName), absolute)};
}

} // namespace

RegistrationResult registerLibrary(const QString& path)
{
    return runExport(path, kRegisterExport);
}

RegistrationResult unregisterLibrary(const QString& path)
{
    return runExport(path, kUnregisterExport);
}

} // namespace plat::com
