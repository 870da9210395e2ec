#pragma once
// What a library that serves classes by programmatic id provides, and the
// helpers such a library uses to provide it.
//
// A server library exports four C functions, each returning ServerOk (0) on
// success and a non-zero code on failure:
//   int DllRegisterServer(void)    records the library's classes in the class registry
//   int DllUnregisterServer(void)  removes them
//   int DllGetClassObject(const char* progId, void** object)
//        stores a new object of the class progId (UTF-8, any case) in *object,
//        as a QObject*; the caller owns it
//   int DllCanUnloadNow(void)      ServerOk when none of its objects is alive
//
// A library defines all four by naming its classes:
//
//   const plat::com::ServerClass kClasses[] = {
//       plat::com::serverClass<cCifralia>("Cifralia.cCifralia"),
//   };
//   BRUMEL_COM_SERVER(kClasses)

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <span>

namespace plat::com {

enum ServerCode : int {
    ServerOk = 0,
    ServerFailed = 1,       // registration could not be written
    ServerClassUnknown = 2, // DllGetClassObject: the library does not serve that id
    ServerInUse = 3,        // DllCanUnloadNow: objects of the library are alive
};

inline constexpr const char* kRegisterExport = "DllRegisterServer";
inline constexpr const char* kUnregisterExport = "DllUnregisterServer";
inline constexpr const char* kGetClassObjectExport = "DllGetClassObject";
inline constexpr const char* kCanUnloadNowExport = "DllCanUnloadNow";

using RegisterFunction = int (*)();
using GetClassObjectFunction = int (*)(const char* progId, void** object);
using CanUnloadNowFunction = int (*)();

// A programmatic id names one registry key: not empty, no backslash.
bool isValidProgId(const QString& progId);

// The file of the loaded shared library that holds address.
QString libraryPathOf(const void* address);

// Records each id with libraryPath (made absolute) as its library.
int registerServerClasses(const QString& libraryPath, const QStringList& progIds);
// Removes the ids from the class registry.
int unregisterServerClasses(const QStringList& progIds);
// Why the last of the two above that failed in this process could not write
// the registry, in Spanish; empty when none did.
QString lastServerError();

struct ServerClass {
    const char* progId;
    QObject* (*create)();
};

template <typename T>
constexpr ServerClass serverClass(const char* progId)
{
    return {progId, []() -> QObject* { return new T; }};
}

// State of one server library: it counts the objects it has handed out.
struct ServerState {
    std::atomic<int> liveObjects{0};
};

// Bodies of the four exports, for BRUMEL_COM_SERVER.
int registerServer(const ServerState& state, std::span<const ServerClass> classes);
int unregisterServer(std::span<const ServerClass> classes);
int getClassObject(ServerState& state, std::span<const ServerClass> classes, const char* progId, void** object);
int canUnloadNow(const ServerState& state);

} // namespace plat::com

// The state has internal linkage, so its address always lies in the library
// that expands the macro: registration finds that library's file from it.
#define BRUMEL_COM_SERVER(classes)                                                                          \
    namespace {                                                                                             \
    plat::com::ServerState brumelComServerState;                                                            \
    }                                                                                                       \
    extern "C" Q_DECL_EXPORT int DllRegisterServer(void)                                                    \
    {                                                                                                       \
        return plat::com::registerServer(brumelComServerState, std::span<const plat::com::ServerClass>(classes)); \
    }                                                                                                       \
    extern "C" Q_DECL_EXPORT int DllUnregisterServer(void)                                                  \
    {                                                                                                       \
        return plat::com::unregisterServer(std::span<const plat::com::ServerClass>(classes));              \
    }                                                                                                       \
    extern "C" Q_DECL_EXPORT int DllGetClassObject(const char* progId, void** object)                       \
    {                                                                                                       \
        return plat::com::getClassObject(brumelComServerState, std::span<const plat::com::ServerClass>(classes), \
                                         progId, object);                                                   \
    }                                                                                                       \
    extern "C" Q_DECL_EXPORT int DllCanUnloadNow(void)                                                      \
    {                                                                                                       \
        return plat::com::canUnloadNow(brumelComServerState);                                               \
    }
