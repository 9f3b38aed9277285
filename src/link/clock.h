#pragma once
// Time as the link sees it: a monotonic clock in microseconds and one-shot timers on it.
// SystemClock runs on the event loop's timers; VirtualClock stands still until its owner
// advances it, so that waits of seconds take no real time (tests).
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <vector>

namespace krv {

// A one-shot timer. start() restarts it; timeout() is emitted once when it runs out.
class LinkTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(qint64 us) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowUs() const = 0;
    // A new stopped timer owned by `parent`.
    virtual LinkTimer *createTimer(QObject *parent) = 0;
    // A timer for short waits that must end close to their time (the silence between frames,
    // 4 ms at 9600 baud): finer than the event loop's milliseconds where the system allows it.
    virtual LinkTimer *createFineTimer(QObject *parent) { return createTimer(parent); }
    // The clock of the event loop, shared by everyone who asks for it.
    static Clock *system();
};

class SystemClock : public Clock
{
public:
    SystemClock();
    qint64 nowUs() const override;
    LinkTimer *createTimer(QObject *parent) override;
    // On Linux a timerfd watched by the event loop (one descriptor per timer); elsewhere, or when
    // no descriptor can be had, an ordinary timer.
    LinkTimer *createFineTimer(QObject *parent) override;

private:
    qint64 m_originNs;
};

class VirtualClock : public Clock
{
public:
    VirtualClock() = default;
    ~VirtualClock() override;
    qint64 nowUs() const override { return m_now; }
    LinkTimer *createTimer(QObject *parent) override;

    // Moves the time forward by `us`, firing every timer that runs out on the way in time order
    // (a timer started by a handler fires too when it falls inside the step).
    void advance(qint64 us);
    // Moves the time to the next timer that runs out, but not beyond `limitUs` from now, and
    // fires it. False when no timer is due within the limit (the time then stays).
    bool advanceToNext(qint64 limitUs);
    // Active timers waiting on this clock.
    int activeTimers() const;

private:
    friend class VirtualTimer;
    bool fireDue(qint64 until);
    qint64 m_now = 0;
    std::vector<class VirtualTimer *> m_timers;
};

} // namespace krv
