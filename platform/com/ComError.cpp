/*
 * Builds the errors that object creation and late-bound calls throw. Each number maps to a fixed
 * Spanish description unless the caller gives one, and the what() text joins the number, the
 * description and, when present, the detail.
 */
#include "ComError.h"

namespace plat::com {

namespace {
// A number outside the listed ones, such as 1000, gets the general automation description rather
// than an empty one.
QString descriptionOf(int number)
{
    switch (number) {
    case ErrInvalidCall:
        return QStringLiteral("Llamada a procedimiento o argumento no válido");
    case ErrOverflow:
        return QStringLiteral("Desbordamiento");
    case ErrTypeMismatch:
        return QStringLiteral("No coinciden los tipos");
    case ErrObjectNotSet:
        return QStringLiteral("Variable de objeto o variable de bloque With no establecida");
    case ErrCantCreateObject:
        return QStringLiteral("El componente ActiveX no puede crear el objeto");
    case ErrMemberNotFound:
        return QStringLiteral("El objeto no admite esta propiedad o método");
    case ErrWrongArguments:
        return QStringLiteral("Número de argumentos incorrecto o asignación de propiedad no válida");
    default:
        return QStringLiteral("Error de automatización");
    }
}

// For 429 with detail "X is not registered" the text is "Error 429: El componente ActiveX no puede
// crear el objeto (X is not registered)"; an empty detail drops the parentheses.
std::string message(int number, const QString& description, const QString& detail)
{
    QString text = QStringLiteral("Error %1: %2").arg(number).arg(description);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    return text.toStdString();
}
} // namespace

ComError::ComError(int number, const QString& detail) : ComError(number, detail, descriptionOf(number)) {}

ComError::ComError(int number, const QString& detail, const QString& description)
    : std::runtime_error(message(number, description, detail)),
      m_number(number),
      m_description(description),
      m_detail(detail)
{
}

} // namespace plat::com
