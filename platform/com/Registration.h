#pragma once
// Registering a server library: load it and run its DllRegisterServer or
// DllUnregisterServer export (see ComServer.h). The regsvr32 tool and the
// updater use this.

#include <QString>

namespace plat::com {

struct RegistrationResult {
    enum class Status {
        Ok,
        LoadFailed,        // missing file, or not a loadable library
        EntryPointMissing, // the library does not export the function
        ServerFailed,      // the export ran and reported failure
    };
    Status status = Status::Ok;
    QString message; // what happened, naming the library

    bool ok() const { return status == Status::Ok; }
};

// path may be relative to the working folder; the library is recorded with
// its absolute path. The library stays loaded.
RegistrationResult registerLibrary(const QString& path);
RegistrationResult unregisterLibrary(const QString& path);

} // namespace plat::com
