/*
 * Resolves members by name at run time through Qt's meta-object system. A method is chosen by
 * case-insensitive name and by argument count, among the public methods and slots that the
 * object's class adds beyond QObject. Each argument is converted into storage of the parameter's
 * exact type, and the method is then invoked by a raw metacall. callByRef copies that storage
 * back, so reference parameters return their new values. getProperty reads the first readable
 * property with the name.
 */
#include "LateBinding.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include <vector>

namespace plat::com {

namespace {

bool sameName(const char* memberName, const QString& name)
{
    // Meta names are read as Latin-1, so "descifrar" matches "Descifrar".
    return QString::fromLatin1(memberName).compare(name, Qt::CaseInsensitive) == 0;
}

bool isCallable(const QMetaMethod& m)
{
    // Signals, constructors and protected or private members are never offered.
    return m.access() == QMetaMethod::Public &&
           (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot);
}

// The type an argument is passed as. A parameter taken by reference
// ("QString&") has no meta type of its own: it gets its referred type.
QMetaType parameterType(const QMetaMethod& method, int index)
{
    const QMetaType type = method.parameterMetaType(index);
    if (type.isValid())
        return type;
    // For "QString&" the name "QString" is looked up; a name with no registered type gives an
    // invalid type.
    QByteArray name = method.parameterTypes().value(index);
    if (name.endsWith('&'))
        name.chop(1);
    return QMetaType::fromName(name);
}

// Calls the method; when back is given, it receives the arguments as the
// method left them.
QVariant call(QObject* object, const QMetaMethod& method, const QVariantList& args, QVariantList* back)
{
    // argv[0] points at the result, argv[i + 1] at argument i, each of its
    // exact parameter type; a QVariant parameter gets the QVariant itself.
    std::vector<QVariant> values;
    // The reserve keeps the addresses from back() stable. Without it, a later push_back could move
    // earlier values and leave argv pointing at freed storage.
    values.reserve(args.size());
    std::vector<void*> argv(args.size() + 1, nullptr);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QMetaType type = parameterType(method, int(i));
        QVariant value = args[i];
        // A QVariant parameter takes the argument as it is, with no conversion.
        if (type.id() != QMetaType::QVariant) {
            // A null argument becomes the parameter type's default value, for example an empty
            // QString or 0.
            if (!value.isValid())
                value = QVariant(type);
            else if (value.metaType() != type && !value.convert(type))
                throw ComError(ErrTypeMismatch, QStringLiteral("argument %1 of %2 must be %3")
                                                    .arg(i + 1)
                                                    .arg(QString::fromLatin1(method.name()),
                                                         QString::fromLatin1(type.name())));
        }
        values.push_back(std::move(value));
        argv[i + 1] = type.id() == QMetaType::QVariant ? static_cast<void*>(&values.back()) : values.back().data();
    }

    const QMetaType returnType = method.returnMetaType();
    QVariant result;
    // A QVariant return gets the result variant itself. Any other non-void type gets storage of
    // that type for the method to fill. A void return leaves argv[0] null.
    if (returnType.id() == QMetaType::QVariant)
        argv[0] = &result;
    else if (returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        argv[0] = result.data();
    }
    // The metacall runs the method synchronously, in this thread, on its exact method index.
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, method.methodIndex(), argv.data());
    // The values handed back are the converted ones, so an int passed to a double parameter comes
    // back as a double.
    if (back)
        *back = QVariantList(values.begin(), values.end());
    return result;
}

QVariant callMatching(QObject* object, const QString& method, const QVariantList& args, QVariantList* back)
{
    if (!object)
        throw ComError(ErrObjectNotSet, method);
    const QMetaObject* meta = object->metaObject();
    bool nameFound = false;
    // Starting at QObject's method count skips deleteLater and every other member that QObject
    // itself declares.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (!isCallable(m) || !sameName(m.name().constData(), method))
            continue;
        nameFound = true;
        // The first overload in meta order with the right count wins. Overloads that differ only
        // in parameter types are not told apart.
        if (m.parameterCount() == args.size())
            return call(object, m, args, back);
    }
    const QString detail = QStringLiteral("%1.%2").arg(QString::fromLatin1(meta->className()), method);
    // For example, calling "Foo" with two arguments when only a one-argument Foo exists gives 450;
    // with no callable Foo at all, 438.
    throw ComError(nameFound ? ErrWrongArguments : ErrMemberNotFound, detail);
}

} // namespace

QVariant callByName(QObject* object, const QString& method, const QVariantList& args)
{
    return callMatching(object, method, args, nullptr);
}

QVariant callByRef(QObject* object, const QString& method, QVariantList& args)
{
    return callMatching(object, method, args, &args);
}

QVariant getProperty(const QObject* object, const QString& name)
{
    if (!object)
        throw ComError(ErrObjectNotSet, name);
    const QMetaObject* meta = object->metaObject();
    // As with methods, the properties QObject declares, such as objectName, are skipped.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.isReadable() && sameName(p.name(), name))
            return p.read(object);
    }
    throw ComError(ErrMemberNotFound, QStringLiteral("%1.%2").arg(QString::fromLatin1(meta->className()), name));
}

} // namespace plat::com
