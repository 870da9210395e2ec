#pragma once
// One row of a result, kept after the result is gone: its values by column
// name, without regard to case, as a recordset gives them.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace plat::db {
class Recordset;
}

namespace brumel {

class FilaLeida {
public:
    // Every row of the result, in its order.
    static std::vector<FilaLeida> Todas(plat::db::Recordset resultado);

    // A column the row lacks is an error of the program: DbError
    // ErrItemNotFound, as a recordset raises it.
    QVariant value(QStringView columna) const;
    int Entero(QStringView columna) const { return value(columna).toInt(); }
    bool Tiene(QStringView columna) const { return indice(columna) >= 0; }

private:
    int indice(QStringView columna) const;

    std::shared_ptr<const QStringList> m_columnas;
    std::vector<QVariant> m_valores;
};

} // namespace brumel
