#pragma once
// Moves a grade sheet from entry to entry of its list (pupils or subjects):
// "<" and ">" choose the previous and the next entry, and the Up and Down
// keys press them wherever the focus is in the sheet, so the control that
// has the focus never sees those two keys. There is no wrap: "<" on the
// first entry and ">" on the last do nothing. Choosing an entry changes the
// list's current index; the sheet shows the entry from the list's
// currentIndexChanged signal, as it does when the teacher picks one. Just
// before, Eligiendo lets the sheet finish what is being typed for the entry
// it leaves, with the focus still where the teacher left it.

#include <QObject>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace brumel {

class NavegacionHoja : public QObject {
    Q_OBJECT
public:
    NavegacionHoja(QWidget& hoja, QComboBox& lista, QAbstractButton& anterior, QAbstractButton& siguiente);
    ~NavegacionHoja() override;

    void Anterior();
    void Siguiente();

signals:
    void Eligiendo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Chooses the entry with the sheet disabled, as a step that refills it.
    void Elegir(int indice);

    QWidget& m_hoja;
    QComboBox& m_lista;
    QAbstractButton& m_anterior;
    QAbstractButton& m_siguiente;
};

} // namespace brumel
