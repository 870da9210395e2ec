#pragma once
// A frame around the entry of a dropped-down list under the pointer: where
// a click would choose, shown apart from the highlight, which only keys
// move. It takes no events; the pointer leaving the list, the list
// scrolling or closing take it away until the pointer moves again.

#include <QWidget>

class QAbstractItemView;
class QModelIndex;

namespace plat::grid {

class HoverFrame : public QWidget {
public:
    explicit HoverFrame(QAbstractItemView* list);
    // Frames the entry, or nothing for an invalid index.
    void point(const QModelIndex& entry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractItemView* m_list;
};

} // namespace plat::grid
