#pragma once
// Creation of objects by programmatic id ("Cifralia.cCifralia").
//
// The class registry lives in the machine root of the registry: each class is
// the key "Classes\<ProgId>" whose value "Library" is the absolute path of the
// shared library that serves it. Ids compare without regard to case.

#include "ComError.h"

#include <QObject>
#include <QString>

#include <optional>

namespace plat::com {

// "Classes\<progId>"
QString classKeyPath(const QString& progId);

// The library registered for progId, as this program folder has it: the
// registered file when it lies in the program folder or its system folder
// (links followed); otherwise the file of the same name in the system
// folder or the program folder, which the registry is then rewritten to
// name; otherwise the registered name when it lies in those folders, with
// nothing there. nullopt when the id is not registered or its library is
// neither here nor to be here. What the name holds (a library, a pipe, a
// damaged file) is not looked at.
std::optional<QString> registeredLibrary(const QString& progId);

// The error for a class the machine registry does not name (429). When the
// registry is there but cannot be read (a link, which it refuses, a pipe, a
// damaged file), no class is found in it: the description then names the
// file and why, rather than only that the object cannot be made.
ComError notRegistered(const QString& progId);

// Loads the class's library (it stays loaded for the rest of the run) and
// asks it for a new object. The caller owns the object: delete it, or give it
// a parent. Throws ComError 429 when the id is not registered (as
// notRegistered says), or its library cannot be loaded or does not create
// the object. A library that cannot be loaded (missing, not a regular file,
// damaged) is named in the error's description, with the cause ("No se puede
// cargar '…': no es un archivo normal, sino una tubería."); it is never
// opened when it is no regular file.
QObject* createObject(const QString& progId);

} // namespace plat::com
