#pragma once
// One row of a result, kept after the result is gone: its values by column
// name, without regard to case, as a recordset gives them, and where each
// was read, so that a number too wide for its field fails naming it.

#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace brumel {

class FilaLeida {
public:
    // Every row of the result, in its order.
    static std::vector<FilaLeida> Todas(plat::db::Recordset resultado);

    // A column the row lacks is an error of the program: DbError
    // ErrItemNotFound, as a recordset raises it.
    QVariant value(QStringView columna) const;
    // The column as a whole number of 32 or 16 bits or a byte: one that does
    // not fit fails with an overflow error (plat::db::toInt32).
    int32_t Entero(QStringView columna) const;
    int16_t Entero16(QStringView columna) const;
    uint8_t Byte(QStringView columna) const;
    // A whole number of a field that holds only those from menor to mayor;
    // any other is an overflow.
    int32_t EnteroEntre(QStringView columna, int32_t menor, int32_t mayor) const;
    // A yes/no column read as a whole number: any but 0 is yes, Null is no.
    bool SiNo(QStringView columna) const { return Entero(columna) != 0; }
    bool Tiene(QStringView columna) const { return indice(columna) >= 0; }

private:
    struct Columnas {
        QStringList nombres;
        std::vector<plat::db::FieldOrigin> origenes;
    };
    int indice(QStringView columna) const;
    int requerir(QStringView columna) const;
    // The column converted to a number of fixed width, naming where it was read.
    template <class Convertir>
    auto Numero(QStringView columna, Convertir convertir) const;

    std::shared_ptr<const Columnas> m_columnas;
    std::vector<QVariant> m_valores;
};

} // namespace brumel
