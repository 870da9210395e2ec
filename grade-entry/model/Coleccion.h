#pragma once
// The keyed collections of the grade model: a sheet's pupils, a pupil's
// subjects and values, a subject's objectives. Items keep the order in which
// they were added and each key (as a rule the decimal text of a record's id)
// names one item only.

#include "Errores.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace brumel {

// The error of adding a key a collection already holds.
inline constexpr int ErrClaveDuplicada = 457;

template <class T>
class Coleccion {
    using Almacen = std::vector<std::unique_ptr<T>>;

public:
    // Walks the items in the order they were added.
    template <class Base, class Ref>
    class Iterador {
    public:
        explicit Iterador(Base it) : m_it(it) {}
        Ref operator*() const { return **m_it; }
        Iterador& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const Iterador& otro) const { return m_it != otro.m_it; }

    private:
        Base m_it;
    };

    Coleccion() = default;
    Coleccion(Coleccion&&) noexcept = default;
    Coleccion& operator=(Coleccion&&) noexcept = default;

    // Adds the item under the key and returns it. A key already held is
    // refused with error 457 and leaves the collection as it was.
    T& agregar(const QString& clave, std::unique_ptr<T> item)
    {
        if (m_indices.contains(clave))
            throw ErrorPrograma(ErrClaveDuplicada,
                                QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
        m_indices.insert(clave, int(m_items.size()));
        m_items.push_back(std::move(item));
        return *m_items.back();
    }
    T& agregar(int clave, std::unique_ptr<T> item) { return agregar(QString::number(clave), std::move(item)); }

    bool contiene(const QString& clave) const { return m_indices.contains(clave); }
    bool contiene(int clave) const { return contiene(QString::number(clave)); }

    // The item under the key; a key not held is error 5.
    T& elemento(const QString& clave) const
    {
        const auto it = m_indices.constFind(clave);
        if (it == m_indices.constEnd())
            throw ErrorPrograma(ErrLlamadaNoValida, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
        return *m_items[std::size_t(*it)];
    }
    T& elemento(int clave) const { return elemento(QString::number(clave)); }

    // Removes the item under the key; the others keep their order. A key
    // not held is error 5.
    void quitar(const QString& clave)
    {
        const auto it = m_indices.constFind(clave);
        if (it == m_indices.constEnd())
            throw ErrorPrograma(ErrLlamadaNoValida, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
        const int indice = *it;
        m_items.erase(m_items.begin() + indice);
        m_indices.erase(it);
        for (auto& i : m_indices)
            if (i > indice)
                --i;
    }
    void quitar(int clave) { quitar(QString::number(clave)); }

    int cantidad() const { return int(m_items.size()); }
    void vaciar()
    {
        m_items.clear();
        m_indices.clear();
    }

    auto begin() { return Iterador<typename Almacen::iterator, T&>(m_items.begin()); }
    auto end() { return Iterador<typename Almacen::iterator, T&>(m_items.end()); }
    auto begin() const { return Iterador<typename Almacen::const_iterator, const T&>(m_items.begin()); }
    auto end() const { return Iterador<typename Almacen::const_iterator, const T&>(m_items.end()); }

private:
    Almacen m_items;
    QHash<QString, int> m_indices;
};

} // namespace brumel
