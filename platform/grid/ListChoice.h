#pragma once
// How an entry of a value list is chosen: by a key or a click, never by
// the wheel or the pointer passing by. The wheel over the closed box leaves
// its entry and goes on to the box's parents (a grid scrolls). In the
// dropped-down list the highlight moves with keys only (a letter, an arrow,
// PgUp/PgDn, Home/End): the pointer resting on or crossing an entry leaves
// it where it is, only framing the entry under it, and a click on an entry
// chooses that entry. The entry highlighted is the one the list dropped
// down on until a key moves it.
// Once the list closes, however it closes (a click anywhere, another window
// taking the keys, Tab, Shift+Tab, Enter), the box shows the entry a key
// highlighted last, as the teacher saw it chosen, or what it showed before
// when no key did; Esc keeps what the box showed before. Tab and Shift+Tab
// then go on to the box, which passes the keyboard on as they do.

#include <QObject>

#include <functional>

class QComboBox;
class QKeyEvent;

namespace plat::grid {

class HoverFrame;

class ListChoice : public QObject {
public:
    // closed runs each time the list closes, once the box shows the entry
    // kept, with that entry (-1 when no key highlighted one).
    explicit ListChoice(QComboBox* box, std::function<void(int kept)> closed = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key pressed in the dropped-down list; true when it is handled here.
    bool listKey(QKeyEvent& key);
    // Puts the list's highlight back on the entry highlighted by the last
    // key, else on the one the list dropped down on.
    void highlightKept();
    void listClosed();

    QComboBox* m_box;
    HoverFrame* m_hover; // the entry under the pointer
    std::function<void(int)> m_closed;
    bool m_byKey = false; // the list's highlight is moving by a key
    int m_keyed = -1;     // the entry highlighted last by a key
    int m_opened = -1;    // the entry the box showed when the list dropped down
};

// The rules above for a list of values that a sheet shows beside its
// grids: an entry kept counts as chosen (the box's activated()).
void keepHighlightAsChoice(QComboBox* box);

} // namespace plat::grid
