/*
 * Copies a recordset into rows that outlive it. Todas reads the column names and origins once into
 * a shared Columnas, and each row keeps that pointer together with its own values in column order.
 * A lookup by name goes through indice, which tries an exact match first and then one without
 * regard to case; requerir turns a miss into fieldNotFound. Numero converts a value with a
 * fixed-width converter and gives it the column's origin with the row's key.
 */
#include "FilaLeida.h"

namespace brumel {

std::vector<FilaLeida> FilaLeida::Todas(plat::db::Recordset resultado)
{
    std::vector<FilaLeida> filas;
    // A result that is not open gives no rows.
    if (!resultado.isOpen())
        return filas;
    auto columnas = std::make_shared<Columnas>();
    for (int c = 0; c < resultado.fieldCount(); ++c) {
        columnas->nombres.append(resultado.fieldName(c));
        columnas->origenes.push_back(resultado.fieldOrigin(c));
    }
    const int cuantas = int(columnas->nombres.size());
    // recordCount only sizes the reservation; the loop stops at eof whatever the count.
    filas.reserve(size_t(resultado.recordCount()));
    for (; !resultado.eof(); resultado.moveNext()) {
        FilaLeida& fila = filas.emplace_back();
        // Every row of one result shares one Columnas, so the names are stored once per result.
        fila.m_columnas = columnas;
        fila.m_valores.reserve(size_t(cuantas));
        for (int c = 0; c < cuantas; ++c)
            fila.m_valores.push_back(resultado.value(c));
    }
    return filas;
}

int FilaLeida::indice(QStringView columna) const
{
    // A default-constructed row has no columns, so every lookup misses and requerir raises
    // fieldNotFound.
    if (!m_columnas)
        return -1;
    const QStringList& nombres = m_columnas->nombres;
    // Callers mostly spell a column as the table does.
    for (int c = 0; c < nombres.size(); ++c)
        if (columna == nombres.at(c))
            return c;
    // This second pass runs only if no exact match was found. So "codnota" finds "CodNota" here,
    // and when two columns differ only in case, the exact spelling still picks its own column.
    for (int c = 0; c < nombres.size(); ++c)
        if (columna.compare(nombres.at(c), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int FilaLeida::requerir(QStringView columna) const
{
    const int c = indice(columna);
    if (c < 0)
        throw plat::db::fieldNotFound(
            columna.toString(), m_columnas && !m_columnas->origenes.empty() ? m_columnas->origenes.front().file : QString());
    return c;
}

QVariant FilaLeida::value(QStringView columna) const { return m_valores[size_t(requerir(columna))]; }

template <class Convertir>
auto FilaLeida::Numero(QStringView columna, Convertir convertir) const
{
    const int c = requerir(columna);
    // The origin handed to convertNamingFailure is built in a lambda. It copies the column's
    // origin and adds the key of this row, taken from the row's values, so the failure names the
    // exact row.
    return plat::db::convertNamingFailure(convertir, m_valores[size_t(c)], [&] {
        plat::db::FieldOrigin origen = m_columnas->origenes[size_t(c)];
        origen.row = plat::db::rowKey(m_columnas->origenes, m_valores, c);
        return origen;
    });
}

int32_t FilaLeida::Entero(QStringView columna) const { return Numero(columna, plat::db::toInt32); }
int16_t FilaLeida::Entero16(QStringView columna) const { return Numero(columna, plat::db::toInt16); }
uint8_t FilaLeida::Byte(QStringView columna) const { return Numero(columna, plat::db::toByte); }

int32_t FilaLeida::EnteroEntre(QStringView columna, int32_t menor, int32_t mayor) const
{
    // The bounds are captured by value, so the converter carries them without outliving the call.
    return Numero(columna, [=](const QVariant& valor, const plat::db::FieldOrigin& origen) {
        return plat::db::toInt32Between(valor, origen, menor, mayor);
    });
}

} // namespace brumel
