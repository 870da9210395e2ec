/*
 * Keeps a wizard list's entries and its chosen index apart from any widget, and copies that state
 * into a combo box when asked.
 */
#include "ListaDatos.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace informes {

void ListaDatos::Vaciar()
{
    m_entradas.clear();
    m_indice = -1;
}

void ListaDatos::Anadir(const QString& texto, qint32 dato) { m_entradas.append({texto, dato}); }

void ListaDatos::InsertarPrimera(const QString& texto, qint32 dato)
{
    m_entradas.prepend({texto, dato});
    // Keeps the same entry chosen: index 2 becomes 3 once an entry goes in front.
    if (m_indice >= 0)
        ++m_indice;
}

int ListaDatos::Buscar(qint32 dato) const
{
    for (int i = 0; i < Cantidad(); ++i)
        if (m_entradas[i].dato == dato)
            return i;
    return -1;
}

// With three entries, both Elegir(3) and Elegir(-5) leave nothing chosen.
void ListaDatos::Elegir(int indice) { m_indice = indice >= 0 && indice < Cantidad() ? indice : -1; }

void MostrarEnCombo(const ListaDatos& lista, QComboBox* combo)
{
    const QSignalBlocker bloqueo(combo);
    bool iguales = combo->count() == lista.Cantidad();
    for (int i = 0; iguales && i < lista.Cantidad(); ++i)
        iguales = combo->itemText(i) == lista.TextoEn(i) && combo->itemData(i).toInt() == lista.DatoEn(i);
    // The box is rebuilt only when the texts or ids differ, so an unchanged list keeps its items.
    if (!iguales) {
        combo->clear();
        for (const EntradaLista& e : lista.Entradas())
            combo->addItem(e.texto, e.dato);
    }
    combo->setCurrentIndex(lista.Indice());
    combo->setEnabled(lista.activa);
}

} // namespace informes
