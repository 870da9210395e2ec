#pragma once
// The failure records of one build of a summary, in the order they were
// made, each found by its block, its subject (or pupil) and its evaluation.

#include "cMatSusp.h"

#include <QString>
#include <QVariantList>

#include <map>
#include <tuple>
#include <vector>

namespace informes {

class RegistrosSuspensos {
public:
    // Keeps the record under (lngCodOrden, lngIDMateria, lngIDEvaluacion);
    // a second record under the same key is not kept.
    void Anadir(const cMatSusp& registro);
    cMatSusp* Buscar(qint32 codOrden, qint32 idMateria, qint32 idEvaluacion);
    const std::vector<cMatSusp>& EnOrden() const { return m_registros; }

    // A value of each record of the block, section and evaluation, in the
    // order the records were made, as text, at most columnas of them, then
    // empty texts up to columnas.
    template <typename Valor>
    QVariantList Cuentas(qint32 codOrden, qint32 idSeccion, qint32 idEvaluacion, int columnas, Valor valor) const
    {
        QVariantList cuentas;
        for (const cMatSusp& r : m_registros) {
            if (cuentas.size() == columnas)
                break;
            if (r.lngCodOrden == codOrden && r.lngIDSeccion == idSeccion && r.lngIDEvaluacion == idEvaluacion)
                cuentas << QString::number(valor(r));
        }
        while (cuentas.size() < columnas)
            cuentas << QString();
        return cuentas;
    }

private:
    using Clave = std::tuple<qint32, qint32, qint32>;
    std::vector<cMatSusp> m_registros;
    std::map<Clave, size_t> m_indice;
};

} // namespace informes
