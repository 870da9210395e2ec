/*
 * Builds the keys of publication list rows and keeps the rows in a vector searched linearly by
 * key. Each lookup recomputes every item's Clave from its fields, so changing an item's ids, type
 * or Legible flag through the non-const Item or the iterators changes its key in place.
 */
#include "cPublicacion.h"
#include "Errores.h"

#include <algorithm>

namespace brumel {

namespace {
constexpr int ErrClaveRepetida = 457;
}

QString ClavePublicacion(TipoFilaPublicacion tipo, int idPublicacion, int idSeccion, int idEvaluacion)
{
    // Example: publication 12, section 3, evaluation 2 of pending grades gives "C12-3-2P"; the
    // same row of ordinary grades gives "C12-3-2N".
    return QStringLiteral("C%1-%2-%3%4")
        .arg(idPublicacion)
        .arg(idSeccion)
        .arg(idEvaluacion)
        .arg(tipo == TipoFilaPublicacion::Normal ? QLatin1Char('N') : QLatin1Char('P'));
}

QString cPublicacion::Clave() const
{
    // An unreadable item's key ignores section, evaluation and type, so a publication can have at
    // most one unreadable item in a collection.
    if (!m_legible)
        return QStringLiteral("C%1").arg(m_idPublicacion);
    return ClavePublicacion(m_tipo, m_idPublicacion, m_idSeccion, m_idEvaluacion);
}

bool ColeccionPublicaciones::Contiene(const QString& clave) const
{
    return std::any_of(m_items.begin(), m_items.end(), [&](const cPublicacion& p) { return p.Clave() == clave; });
}

void ColeccionPublicaciones::Add(const cPublicacion& item)
{
    if (Contiene(item.Clave()))
        throw ErrorPrograma(ErrClaveRepetida, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
    m_items.push_back(item);
}

const cPublicacion& ColeccionPublicaciones::Item(const QString& clave) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const cPublicacion& p) { return p.Clave() == clave; });
    if (it == m_items.end())
        throw ErrorPrograma(ErrLlamadaNoValida, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    return *it;
}

cPublicacion& ColeccionPublicaciones::Item(const QString& clave)
{
    // The const overload does the search and raises the error; casting the const away is sound
    // here because *this is itself non-const.
    return const_cast<cPublicacion&>(std::as_const(*this).Item(clave));
}

void ColeccionPublicaciones::Remove(const QString& clave)
{
    // Removes every item with the key; an absent key leaves the collection unchanged and raises
    // nothing.
    std::erase_if(m_items, [&](const cPublicacion& p) { return p.Clave() == clave; });
}

} // namespace brumel
