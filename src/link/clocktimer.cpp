#include "link/clocktimer.h"

namespace krv {

ClockTimer::ClockTimer(Clock *clock, QObject *parent)
    : QObject(parent), m_clock(clock ? clock : Clock::system()), m_timer(m_clock->createTimer(this))
{
    connect(m_timer, &LinkTimer::timeout, this, &ClockTimer::onTimeout);
}

void ClockTimer::start()
{
    const qint64 us = qint64(m_intervalMs) * 1000;
    m_dueUs = m_clock->nowUs() + us;
    m_timer->start(us);
}

void ClockTimer::start(int ms)
{
    setInterval(ms);
    start();
}

void ClockTimer::onTimeout()
{
    if (!m_singleShot) {
        // The next timeout one interval after this one was due, so the ticks do not drift by
        // the time their handlers take; a tick that fell far behind is not made up for.
        const qint64 us = qint64(m_intervalMs) * 1000;
        const qint64 now = m_clock->nowUs();
        m_dueUs += us;
        if (m_dueUs <= now)
            m_dueUs = now + us;
        m_timer->start(m_dueUs - now);
    }
    emit timeout();
}

} // namespace krv
