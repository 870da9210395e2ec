#include "db/Database.h"

namespace plat::db {

DbError::DbError(int number, const QString& description)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString())
    , m_number(number)
    , m_description(description)
{
}

} // namespace plat::db
