/*
 * Limits event processing to one pass per interval; m_since marks the last pass, and the frame
 * paints only during a pass, with painting switched back on at destruction.
 */
#include "system/EventThrottle.h"

#include <QCoreApplication>

namespace plat::sys {

EventThrottle::EventThrottle(QWidget* frame) : m_frame(frame) {}

EventThrottle::~EventThrottle()
{
    if (m_frame)
        m_frame->setUpdatesEnabled(true);
}

void EventThrottle::processEvents()
{
    // An unstarted timer is invalid, so the first call always gets through.
    if (m_since.isValid() && m_since.elapsed() < IntervalMs)
        return;
    if (m_frame)
        m_frame->setUpdatesEnabled(true);   // and so repainted whole in this pass
    QCoreApplication::processEvents();
    if (m_frame)
        m_frame->setUpdatesEnabled(false);
    m_since.start();
}

} // namespace plat::sys
