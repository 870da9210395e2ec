#include "db/Database.h"

#include <cmath>
#include <limits>

namespace plat::db {

namespace {

// " de la columna 'C' de la tabla 'T' de la base de datos 'F'", or, for a
// value the statement computes, " de 'name' leído de la base de datos 'F'";
// what is not known is left out.
QString whereRead(const FieldOrigin& origin)
{
    QString where;
    if (!origin.table.isEmpty() && !origin.column.isEmpty())
        where = QStringLiteral(" de la columna '%1' de la tabla '%2'").arg(origin.column, origin.table);
    else if (!origin.name.isEmpty())
        where = QStringLiteral(" de '%1' leído").arg(origin.name);
    if (!origin.file.isEmpty())
        where += QStringLiteral(" de la base de datos '%1'").arg(origin.file);
    return where;
}

template <class T>
T fixedWidth(const QVariant& value, const FieldOrigin& origin)
{
    constexpr qint64 lowest = std::numeric_limits<T>::min();
    constexpr qint64 highest = std::numeric_limits<T>::max();
    if (value.isNull())
        return 0;
    const auto overflow = [&] {
        return overflowError(QStringLiteral("el valor %1%2").arg(value.toString(), whereRead(origin)), lowest, highest);
    };
    qint64 number = 0;
    if (value.typeId() == QMetaType::Double) {
        // A real number is rounded as QVariant rounds it, within the range
        // where that is defined.
        const double real = value.toDouble();
        if (std::isnan(real))
            return 0;
        if (real <= double(lowest) - 1 || real >= double(highest) + 1)
            throw overflow();
        number = value.toLongLong();
    } else {
        // A text that is no number reads as 0.
        bool ok = false;
        number = value.toLongLong(&ok);
        if (!ok)
            return 0;
    }
    if (number < lowest || number > highest)
        throw overflow();
    return T(number);
}

} // namespace

DbError overflowError(const QString& what, qint64 lowest, qint64 highest)
{
    return DbError(ErrOverflow, QStringLiteral("Desbordamiento: %1 no está entre %2 y %3, los números que el "
                                               "programa admite ahí.")
                                    .arg(what)
                                    .arg(lowest)
                                    .arg(highest));
}

qint32 toInt32(const QVariant& value, const FieldOrigin& origin) { return fixedWidth<qint32>(value, origin); }
qint16 toInt16(const QVariant& value, const FieldOrigin& origin) { return fixedWidth<qint16>(value, origin); }
quint8 toByte(const QVariant& value, const FieldOrigin& origin) { return fixedWidth<quint8>(value, origin); }

} // namespace plat::db
