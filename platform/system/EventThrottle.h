#pragma once
// Long work on the windows' thread (a report build, an import) lets the
// windows process their events as it goes, so that they repaint and see a
// "Cancelar". Doing so for every row costs more than the work itself (a
// repaint of a progress frame takes milliseconds): this lets them in at
// most once every 100 ms, which is still soon enough for a click.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace plat::sys {

class EventThrottle {
public:
    static constexpr int IntervalMs = 100;

    // The widgets of frame (when given) are painted only while the events
    // are let in: one that repaints at once when its value changes, as a
    // QProgressBar does, waits for the next time like the rest.
    explicit EventThrottle(QWidget* frame = nullptr);
    ~EventThrottle();
    EventThrottle(const EventThrottle& other) : EventThrottle(other.m_frame) {}
    EventThrottle& operator=(const EventThrottle&) = delete;

    // Processes the pending events the first time, and afterwards when
    // IntervalMs have passed since the last time.
    void processEvents();

private:
    QPointer<QWidget> m_frame;
    QElapsedTimer m_since;
};

} // namespace plat::sys
