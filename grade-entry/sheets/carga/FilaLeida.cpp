#include "FilaLeida.h"

#include "db/Database.h"

namespace brumel {

std::vector<FilaLeida> FilaLeida::Todas(plat::db::Recordset resultado)
{
    std::vector<FilaLeida> filas;
    if (!resultado.isOpen())
        return filas;
    auto columnas = std::make_shared<QStringList>();
    for (int c = 0; c < resultado.fieldCount(); ++c)
        columnas->append(resultado.fieldName(c));
    filas.reserve(size_t(resultado.recordCount()));
    for (; !resultado.eof(); resultado.moveNext()) {
        FilaLeida& fila = filas.emplace_back();
        fila.m_columnas = columnas;
        fila.m_valores.reserve(size_t(columnas->size()));
        for (int c = 0; c < columnas->size(); ++c)
            fila.m_valores.push_back(resultado.value(c));
    }
    return filas;
}

int FilaLeida::indice(QStringView columna) const
{
    if (!m_columnas)
        return -1;
    // Callers mostly spell a column as the table does.
    for (int c = 0; c < m_columnas->size(); ++c)
        if (columna == m_columnas->at(c))
            return c;
    for (int c = 0; c < m_columnas->size(); ++c)
        if (columna.compare(m_columnas->at(c), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant FilaLeida::value(QStringView columna) const
{
    const int c = indice(columna);
    if (c < 0)
        throw plat::db::DbError(plat::db::ErrItemNotFound,
                                QStringLiteral("Field \"%1\" is not in the recordset.").arg(columna));
    return m_valores[size_t(c)];
}

} // namespace brumel
