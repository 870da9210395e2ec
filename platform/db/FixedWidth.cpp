#include "db/Database.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace plat::db {

namespace {

// " de la columna 'C' de la tabla 'T' (fila K) de la base de datos 'F'",
// or, for a value the statement computes, " de 'name' leído de la base de
// datos 'F'"; what is not known is left out.
QString whereRead(const FieldOrigin& origin)
{
    QString where;
    if (!origin.table.isEmpty() && !origin.column.isEmpty())
        where = QStringLiteral(" de la columna '%1' de la tabla '%2'").arg(origin.column, origin.table);
    else if (!origin.name.isEmpty())
        where = QStringLiteral(" de '%1' leído").arg(origin.name);
    if (!origin.row.isEmpty())
        where += QStringLiteral(" (fila %1)").arg(origin.row);
    if (!origin.file.isEmpty())
        where += QStringLiteral(" de la base de datos '%1'").arg(origin.file);
    return where;
}

// The text of a whole number as the number itself writes it: an optional
// minus and digits without a leading zero ("0" alone; never "-0", "+1",
// " 1" or "01").
bool ownDecimalForm(const QString& text)
{
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    if (start == text.size())
        return false;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return text[start] != u'0' || (text.size() == 1);
}

// The whole number value holds, between lowest and highest.
qint64 wholeNumber(const QVariant& value, const FieldOrigin& origin, qint64 lowest, qint64 highest)
{
    if (value.isNull())
        return 0;
    const auto overflow = [&] {
        return overflowError(QStringLiteral("el valor %1%2").arg(describeValue(value), whereRead(origin)), lowest,
                             highest);
    };
    const auto mismatch = [&] {
        return typeMismatchError(value, origin);
    };
    qint64 number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Bool:
        number = value.toLongLong();
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(highest))
            throw overflow();
        number = qint64(value.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        // A real number is taken only when it holds a whole number: 2.5 is
        // neither 2 nor 3.
        const double real = value.toDouble();
        if (std::isnan(real) || (std::isfinite(real) && std::trunc(real) != real))
            throw mismatch();
        if (real < double(lowest) || real > double(highest))
            throw overflow();
        number = qint64(real);
        break;
    }
    case QMetaType::QString: {
        // A text only in the form the number itself is written: "12", not
        // "12x", "12.0", " 12" or "012".
        const QString text = value.toString();
        if (!ownDecimalForm(text))
            throw mismatch();
        bool ok = false;
        number = text.toLongLong(&ok);
        if (!ok)   // beyond 64 bits
            throw overflow();
        break;
    }
    default:
        // Bytes, dates and anything else are no number, whatever they hold.
        throw mismatch();
    }
    if (number < lowest || number > highest)
        throw overflow();
    return number;
}

template <class T>
T fixedWidth(const QVariant& value, const FieldOrigin& origin)
{
    return T(wholeNumber(value, origin, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

} // namespace

QString describeValue(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    case QMetaType::QByteArray:
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toByteArray().toHex().toUpper()));
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same number: 0.6, not
        // 0.59999999999999998.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

DbError overflowError(const QString& what, qint64 lowest, qint64 highest)
{
    return DbError(ErrOverflow, QStringLiteral("Desbordamiento: %1 no está entre %2 y %3, los números que el "
                                               "programa admite ahí.")
                                    .arg(what)
                                    .arg(lowest)
                                    .arg(highest));
}

DbError typeMismatchError(const QVariant& value, const FieldOrigin& origin)
{
    return DbError(ErrTypeMismatch, QStringLiteral("No coinciden los tipos: el valor %1%2 no es un número entero.")
                                        .arg(describeValue(value), whereRead(origin)));
}

qint32 toInt32(const QVariant& value, const FieldOrigin& origin) { return fixedWidth<qint32>(value, origin); }
qint16 toInt16(const QVariant& value, const FieldOrigin& origin) { return fixedWidth<qint16>(value, origin); }
quint8 toByte(const QVariant& value, const FieldOrigin& origin) { return fixedWidth<quint8>(value, origin); }

qint32 toInt32Between(const QVariant& value, const FieldOrigin& origin, qint32 lowest, qint32 highest)
{
    return qint32(wholeNumber(value, origin, lowest, highest));
}

} // namespace plat::db
