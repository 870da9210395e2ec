/*
 * Keeps failure records in insertion order, with a map from each record's key to its position in
 * the vector for lookup.
 */
#include "RegistrosSuspensos.h"

namespace informes {

void RegistrosSuspensos::Anadir(const cMatSusp& r)
{
    const Clave clave{r.lngCodOrden, r.lngIDMateria, r.lngIDEvaluacion};
    if (m_indice.emplace(clave, m_registros.size()).second)
        m_registros.push_back(r);
}

cMatSusp* RegistrosSuspensos::Buscar(qint32 codOrden, qint32 idMateria, qint32 idEvaluacion)
{
    const auto it = m_indice.find(Clave{codOrden, idMateria, idEvaluacion});
    // The returned pointer becomes invalid if a later Anadir makes the vector reallocate.
    return it == m_indice.end() ? nullptr : &m_registros[it->second];
}

} // namespace informes
