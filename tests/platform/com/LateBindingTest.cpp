/*
 * Tests late binding on a local QObject class whose invokable methods, slots and properties cover
 * each case: method lookup regardless of case, argument conversion, default and null arguments,
 * object pointers, by-reference parameters and property reads. Table cases expect either a result
 * or a ComError number with a non-empty description. Private slots, members inherited from QObject
 * and properties must not be callable as methods. The moc include at the end is needed because the
 * Q_OBJECT class is declared in this source file.
 */
#include "com/LateBinding.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace plat::com;

namespace {

class Calculadora : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Total READ total)
    Q_PROPERTY(QString Nombre READ nombre WRITE setNombre)

public:
    Q_INVOKABLE int Suma(int a, int b) const { return a + b; }
    Q_INVOKABLE QString Saluda(const QString& nombre) const { return "Hola " + nombre; }
    Q_INVOKABLE QVariant Devuelve(const QVariant& v) const { return v; }
    // The default value lets callByName call it with no arguments, which adds 1.
    Q_INVOKABLE void Acumula(int n = 1) { m_total += n; }
    Q_INVOKABLE QString NombreDe(QObject* o) const { return o ? o->objectName() : "nadie"; }
    // Takes the text by non-const reference so callByRef can hand the changed text back; it
    // returns true only when the text is repeated more than once.
    Q_INVOKABLE bool Duplica(QString& texto, int veces) const
    {
        texto = texto.repeated(veces);
        return veces > 1;
    }

    int total() const { return m_total; }
    QString nombre() const { return m_nombre; }
    void setNombre(const QString& n) { m_nombre = n; }

public slots:
    void Reinicia() { m_total = 0; }

private slots:
    // Private, so late binding is expected to refuse it as an unknown member.
    void Oculto() {}

private:
    int m_total = 0;
    QString m_nombre = "calc";
};

// One table row; expected is checked only when error is 0, and error otherwise is the ComError
// number expected.
struct CallCase {
    const char* name;
    QString method;
    QVariantList args;
    QVariant expected; // result when error is 0
    int error;
};

TEST(LateBindingTest, CallByName)
{
    const CallCase cases[] = {
        {"exact name", "Suma", {2, 3}, 5, 0},
        {"any case, converted arguments", "sUMA", {"2", 3.0}, 5, 0},
        {"text result", "Saluda", {"Ana"}, "Hola Ana", 0},
        {"variant passes through", "Devuelve", {QStringList{"a", "b"}}, QStringList{"a", "b"}, 0},
        {"null argument is the default value", "Suma", {QVariant(), 4}, 4, 0},
        {"public slot", "Reinicia", {}, QVariant(), 0},
        {"argument that does not convert", "Suma", {"dos", 3}, {}, ErrTypeMismatch},
        {"too few arguments", "Suma", {2}, {}, ErrWrongArguments},
        {"unknown method", "Resta", {1, 2}, {}, ErrMemberNotFound},
        {"private slot", "Oculto", {}, {}, ErrMemberNotFound},
        {"QObject's own members", "deleteLater", {}, {}, ErrMemberNotFound},
        {"a property is not a method", "Total", {}, {}, ErrMemberNotFound},
    };
    Calculadora calc;
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Success cases compare the result; every other case must throw, and a normal return is a
        // failure.
        if (c.error == 0) {
            EXPECT_EQ(callByName(&calc, c.method, c.args), c.expected);
            continue;
        }
        try {
            callByName(&calc, c.method, c.args);
            ADD_FAILURE() << "no error raised";
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), c.error);
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
}

TEST(LateBindingTest, DefaultAndObjectArguments)
{
    Calculadora calc;
    // With no argument n is 1, and then 10 is added, so Total reads 11 below.
    callByName(&calc, "Acumula");
    callByName(&calc, "acumula", {10});
    EXPECT_EQ(getProperty(&calc, "Total"), 11);
    // invoke takes its arguments directly instead of as a list.
    EXPECT_EQ(invoke(&calc, "Suma", 20, 22), 42);
    EXPECT_EQ(invoke(&calc, "Saluda", "Luis"), "Hola Luis");

    // Objects pass as pointers, whatever their own class.
    Calculadora other;
    other.setObjectName("otra");
    EXPECT_EQ(invoke(&calc, "NombreDe", &other), "otra");
    EXPECT_EQ(callByName(&calc, "NombreDe", {QVariant::fromValue<QObject*>(&other)}), "otra");
    // A null QVariant reaches the QObject* parameter as a null pointer, so the method answers
    // "nadie".
    EXPECT_EQ(callByName(&calc, "NombreDe", {QVariant()}), "nadie");
}

// A parameter taken by reference gives its new value back through callByRef;
// callByName calls the same method and keeps the caller's list as it was.
TEST(LateBindingTest, ByReferenceArguments)
{
    Calculadora calc;
    QVariantList args{"ab", "3"};
    // "3" is converted to int for the call, and both arguments come back into args: the changed
    // text and the converted count, stored as the int 3.
    EXPECT_EQ(callByRef(&calc, "duplica", args), true);
    EXPECT_EQ(args, QVariantList({"ababab", 3}));

    const QVariantList fixed{"ab", 2};
    EXPECT_EQ(callByName(&calc, "Duplica", fixed), true);
    // callByName works on a copy, so the caller's const list keeps "ab".
    EXPECT_EQ(fixed.first(), "ab");

    QVariantList wrong{"ab", "tres"};
    // "tres" cannot convert to int, so the call throws before the method runs.
    EXPECT_THROW(callByRef(&calc, "Duplica", wrong), ComError);
    // A failed call writes nothing back into the caller's list.
    EXPECT_EQ(wrong.first(), "ab");
}

TEST(LateBindingTest, GetProperty)
{
    Calculadora calc;
    EXPECT_EQ(getProperty(&calc, "nombre"), "calc");
    // objectName is QObject's own property and Suma is a method; both are refused like a name that
    // does not exist.
    for (const char* missing : {"Nada", "objectName", "Suma"}) {
        SCOPED_TRACE(missing);
        try {
            getProperty(&calc, missing);
            ADD_FAILURE() << "no error raised";
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), ErrMemberNotFound);
            EXPECT_EQ(e.description(), "El objeto no admite esta propiedad o método");
        }
    }
}

TEST(LateBindingTest, NullObject)
{
    try {
        // A null object is its own error, ErrObjectNotSet, distinct from a missing member.
        callByName(nullptr, "Suma", {1, 2});
        ADD_FAILURE() << "no error raised";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), ErrObjectNotSet);
    }
    EXPECT_THROW(getProperty(nullptr, "Total"), ComError);
}

} // namespace

#include "LateBindingTest.moc"
