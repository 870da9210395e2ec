#pragma once
// How an entry of a value list is chosen: by a key or a click, never by
// the wheel or a pointer passing by. The wheel over the closed box leaves
// its entry and goes on to the box's parents (a grid scrolls). The entry
// a key highlights in the dropped-down list is kept: once the list closes,
// however it closes (a click anywhere, another window taking the keys,
// Tab, Enter), the box shows the entry a letter or an arrow highlighted
// last, as the teacher saw it chosen; Esc keeps what the box showed
// before, and an entry the pointer merely passes over is not taken.

#include <QObject>

#include <functional>

class QComboBox;

namespace plat::grid {

class ListChoice : public QObject {
public:
    // closed runs each time the list closes, once the box shows the entry
    // kept, with that entry (-1 when no key highlighted one).
    explicit ListChoice(QComboBox* box, std::function<void(int kept)> closed = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listClosed();

    QComboBox* m_box;
    std::function<void(int)> m_closed;
    bool m_byKey = false; // the list's highlight is moving by a key
    int m_keyed = -1;     // the entry highlighted last by a key
};

// The rules above for a list of values that a sheet shows beside its
// grids: an entry kept counts as chosen (the box's activated()).
void keepHighlightAsChoice(QComboBox* box);

} // namespace plat::grid
