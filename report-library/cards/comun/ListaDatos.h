#pragma once
// A drop-down list of a report wizard as its handlers see it: entries with a
// 32-bit data value each (an id), the entry chosen (-1 for none) and whether
// the list can be used. The wizards keep their lists here, apart from the
// window, and show them in combo boxes with MostrarEnCombo.

#include <QList>
#include <QString>

class QComboBox;

namespace informes {

struct EntradaLista {
    QString texto;
    qint32 dato = 0;
};

class ListaDatos {
public:
    // Removes every entry; nothing is chosen.
    void Vaciar();
    void Anadir(const QString& texto, qint32 dato);
    void InsertarPrimera(const QString& texto, qint32 dato);

    int Cantidad() const { return int(m_entradas.size()); }
    const QList<EntradaLista>& Entradas() const { return m_entradas; }
    QString TextoEn(int indice) const { return m_entradas.at(indice).texto; }
    qint32 DatoEn(int indice) const { return m_entradas.at(indice).dato; }
    // The first entry with that data value; -1 when there is none.
    int Buscar(qint32 dato) const;

    int Indice() const { return m_indice; }
    // Chooses an entry (-1: none); an index outside the list chooses none.
    void Elegir(int indice);
    bool HayEleccion() const { return m_indice >= 0; }
    qint32 Dato() const { return DatoEn(m_indice); }     // of the entry chosen
    QString Texto() const { return TextoEn(m_indice); }  // of the entry chosen

    bool activa = true;

private:
    QList<EntradaLista> m_entradas;
    int m_indice = -1;
};

// Shows the list in a combo box: its entries (the data value as item data),
// the entry chosen and whether it can be used. The box's signals are held
// meanwhile, so showing a list never runs a handler.
void MostrarEnCombo(const ListaDatos& lista, QComboBox* combo);

} // namespace informes
