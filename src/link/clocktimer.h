#pragma once
// A repeating (or single-shot) timer in milliseconds on a Clock, with QTimer's habits: the
// polling cycle's and the window's timers run on the session's clock, so a VirtualClock drives
// them as it drives the link's time-outs.
#include "link/clock.h"

#include <QObject>

namespace krv {

class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(Clock *clock = Clock::system(), QObject *parent = nullptr);

    void setInterval(int ms) { m_intervalMs = qMax(0, ms); }
    int interval() const { return m_intervalMs; }
    void setSingleShot(bool on) { m_singleShot = on; }
    bool isSingleShot() const { return m_singleShot; }
    bool isActive() const { return m_timer->isActive(); }
    Clock *clock() const { return m_clock; }

    // (Re)starts: the first timeout after one interval.
    void start();
    void start(int ms);
    void stop() { m_timer->stop(); }

signals:
    void timeout();

private:
    void onTimeout();

    Clock *m_clock;
    LinkTimer *m_timer;
    int m_intervalMs = 0;
    bool m_singleShot = false;
    qint64 m_dueUs = 0;
};

} // namespace krv
