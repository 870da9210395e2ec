#pragma once
// Calls by name on objects whose class the caller does not know.
//
// A method is a public Q_INVOKABLE method or public slot, a property a
// Q_PROPERTY; members QObject itself declares are not offered. Names compare
// without regard to case. Arguments are converted to the parameter types;
// a null QVariant passes the type's default value.

#include "ComError.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <type_traits>
#include <utility>

namespace plat::com {

// Runs the method that has that name and takes that many arguments, and gives
// its result (a null QVariant for a void method). Throws ComError: 91 for a
// null object, 438 for an unknown name, 450 for a known name with another
// number of arguments, 13 for an argument that does not convert.
QVariant callByName(QObject* object, const QString& method, const QVariantList& args = {});

// As callByName; afterwards args holds each argument as the method left it,
// so a parameter taken by reference (QString&) hands its new value back, as
// a by-reference argument does.
QVariant callByRef(QObject* object, const QString& method, QVariantList& args);

// The value of a readable property. Throws ComError 91 or 438.
QVariant getProperty(const QObject* object, const QString& name);

namespace detail {
template <typename T>
QVariant toVariant(T&& value)
{
    if constexpr (std::is_constructible_v<QVariant, T&&>)
        return QVariant(std::forward<T>(value));
    else
        return QVariant::fromValue(std::forward<T>(value));
}
} // namespace detail

// callByName with the arguments written out: invoke(obj, "Descifrar", texto).
template <typename... Args>
QVariant invoke(QObject* object, const char* method, Args&&... args)
{
    return callByName(object, QString::fromLatin1(method), QVariantList{detail::toVariant(std::forward<Args>(args))...});
}

} // namespace plat::com
