#include "ComError.h"

namespace plat::com {

namespace {
QString descriptionOf(int number)
{
    switch (number) {
    case ErrInvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow:
        return QStringLiteral("Overflow");
    case ErrTypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case ErrCantCreateObject:
        return QStringLiteral("ActiveX component can't create object");
    case ErrMemberNotFound:
        return QStringLiteral("Object doesn't support this property or method");
    case ErrWrongArguments:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    default:
        return QStringLiteral("Automation error");
    }
}

std::string message(int number, const QString& description, const QString& detail)
{
    QString text = QStringLiteral("Error %1: %2").arg(number).arg(description);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    return text.toStdString();
}
} // namespace

ComError::ComError(int number, const QString& detail)
    : std::runtime_error(message(number, descriptionOf(number), detail)),
      m_number(number),
      m_description(descriptionOf(number)),
      m_detail(detail)
{
}

} // namespace plat::com
