/*
 * Supplies the clocks and one-shot timers the link waits on. SystemClock measures from one
 * process-wide QElapsedTimer and hands out SystemTimer, a QTimer in whole milliseconds, or on
 * Linux FineTimer, a timerfd watched by a QSocketNotifier with a SystemTimer fallback.
 * VirtualClock keeps its own time and a list of its VirtualTimers; advance and advanceToNext fire
 * due timers one at a time in due-time order, then start order, moving the time to each. Clock and
 * timers unhook from each other on destruction, so either may go first.
 */
#include "link/clock.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <algorithm>
#include <climits>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace krv {

namespace {

class SystemTimer : public LinkTimer
{
public:
    explicit SystemTimer(QObject *parent) : LinkTimer(parent)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &LinkTimer::timeout);
    }
    // Event-loop timers count whole milliseconds: rounded up, never early.
    void start(qint64 us) override { m_timer.start(int(qBound(qint64(0), (us + 999) / 1000, qint64(INT_MAX)))); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

#ifdef Q_OS_LINUX
// A one-shot timer with microsecond resolution: the kernel wakes the event loop through the
// descriptor when the time is up, with no polling in between.
class FineTimer : public LinkTimer
{
public:
    FineTimer(int fd, QObject *parent) : LinkTimer(parent), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &FineTimer::expired);
        connect(&m_fallback, &LinkTimer::timeout, this, &FineTimer::fire);
    }
    ~FineTimer() override
    {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }

    void start(qint64 us) override
    {
        m_fallback.stop();
        // Arming resets the count of expiries not yet read; a zero time would disarm.
        const qint64 ns = qMax<qint64>(1, us * 1000);
        // Only it_value is set and it_interval stays zero, so it fires once; 4500 us becomes 0 s
        // and 4500000 ns.
        itimerspec spec{};
        spec.it_value.tv_sec = time_t(ns / 1000000000);
        spec.it_value.tv_nsec = long(ns % 1000000000);
        // Set before arming, so the expiry or the fallback, whichever comes, passes fire()'s
        // check.
        m_active = true;
        if (::timerfd_settime(m_fd, 0, &spec, nullptr) != 0) // never leave a waiter hanging
            m_fallback.start(us);
    }
    void stop() override
    {
        const itimerspec off{};
        ::timerfd_settime(m_fd, 0, &off, nullptr);
        m_fallback.stop();
        m_active = false;
    }
    bool isActive() const override { return m_active; }

private:
    // Reading the 8-byte expiry count clears the descriptor's readable state; unread, the notifier
    // would keep signalling.
    void expired()
    {
        quint64 expiries = 0;
        // Nothing to read: the timer was re-armed or stopped after the wake-up was queued.
        if (::read(m_fd, &expiries, sizeof expiries) == ssize_t(sizeof expiries))
            fire();
    }
    void fire()
    {
        // Descriptor and fallback both end here; m_active lets only the first through, and nothing
        // after stop().
        if (!m_active)
            return;
        m_active = false;
        emit timeout();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    // No parent: as a member it is destroyed with this timer.
    SystemTimer m_fallback{nullptr};
    bool m_active = false;
};
#endif

qint64 monotonicNs()
{
    // Started on the first call, so every SystemClock origin and reading share one monotonic base.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.nsecsElapsed();
}

} // namespace

class VirtualTimer : public LinkTimer
{
public:
    VirtualTimer(VirtualClock *clock, QObject *parent) : LinkTimer(parent), m_clock(clock)
    {
        m_clock->m_timers.push_back(this);
    }
    ~VirtualTimer() override
    {
        // m_clock is null when the clock was destroyed first.
        if (m_clock) {
            auto &v = m_clock->m_timers;
            v.erase(std::remove(v.begin(), v.end(), this), v.end());
        }
    }
    void start(qint64 us) override
    {
        // Without a clock the wait counts from 0; negative waits are treated as zero.
        m_due = (m_clock ? m_clock->m_now : 0) + qMax<qint64>(0, us);
        m_active = true;
        // The static serial orders timers with equal due times by when they were started.
        m_serial = ++s_serial;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    VirtualClock *m_clock;
    qint64 m_due = 0;
    quint64 m_serial = 0; // timers due at the same time fire in the order they were started
    bool m_active = false;
    static inline quint64 s_serial = 0;
};

Clock *Clock::system()
{
    static SystemClock clock;
    return &clock;
}

SystemClock::SystemClock() : m_originNs(monotonicNs()) {}

qint64 SystemClock::nowUs() const
{
    return (monotonicNs() - m_originNs) / 1000;
}

LinkTimer *SystemClock::createTimer(QObject *parent)
{
    return new SystemTimer(parent);
}

LinkTimer *SystemClock::createFineTimer(QObject *parent)
{
#ifdef Q_OS_LINUX
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd >= 0)
        return new FineTimer(fd, parent);
#endif
    return new SystemTimer(parent);
}

VirtualClock::~VirtualClock()
{
    for (VirtualTimer *t : m_timers)
        t->m_clock = nullptr;
}

LinkTimer *VirtualClock::createTimer(QObject *parent)
{
    return new VirtualTimer(this, parent);
}

int VirtualClock::activeTimers() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](VirtualTimer *t) { return t->m_active; }));
}

bool VirtualClock::fireDue(qint64 until)
{
    VirtualTimer *next = nullptr;
    for (VirtualTimer *t : m_timers) {
        if (!t->m_active || t->m_due > until)
            continue;
        // Earliest due time wins; a tie goes to the lower serial.
        if (!next || t->m_due < next->m_due || (t->m_due == next->m_due && t->m_serial < next->m_serial))
            next = t;
    }
    if (!next)
        return false;
    // qMax keeps the time from ever moving backwards.
    m_now = qMax(m_now, next->m_due);
    // Cleared before the signal, so a handler that restarts this timer leaves it active.
    next->m_active = false;
    emit next->timeout();
    return true;
}

void VirtualClock::advance(qint64 us)
{
    const qint64 target = m_now + qMax<qint64>(0, us);
    // Each round rescans the list, so timers started by a handler are seen. From 0, advance(10)
    // with timers due at 3 and 7 fires 3, then 7, and then sets the time to 10.
    while (fireDue(target)) {
    }
    m_now = target;
}

bool VirtualClock::advanceToNext(qint64 limitUs)
{
    // Unlike advance, the time moves only when a timer fires, and then only to its due time.
    return fireDue(m_now + qMax<qint64>(0, limitUs));
}

} // namespace krv
