#pragma once
// Waiting in tests on the clock the code under test runs on. With a VirtualClock the event
// loop runs until nothing is left to do and the clock then jumps to its next timer, so waits of
// seconds take no real time; with the system clock it is an ordinary bounded wait.
#include "link/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace krv::test {

// Runs the event loop until `done` or `limitMs` of the clock's time passed. True when `done`.
// With a virtual clock, everything that is ready (posted events, chains of zero-time timers,
// deferred deletes) runs first; only when nothing is left does the clock jump to its next timer.
template <typename F>
bool runOn(Clock *clock, F done, qint64 limitMs = 60000)
{
    auto *virt = dynamic_cast<VirtualClock *>(clock);
    const qint64 end = clock->nowUs() + limitMs * 1000;
    QElapsedTimer real;
    real.start();
    while (!done()) {
        if (!virt) {
            if (clock->nowUs() > end || real.elapsed() > limitMs)
                return done();
            QTest::qWait(1);
            continue;
        }
        // Bounded, so that something that keeps itself busy cannot hold the test forever.
        bool busy = true;
        for (int i = 0; busy && i < 10000; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            busy = QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents);
            if (done())
                return true;
        }
        if (!virt->advanceToNext(end - virt->nowUs()))
            return done();
    }
    return true;
}

// Lets `ms` of the clock's time pass (virtual: at once, firing what falls due on the way).
inline void passOn(Clock *clock, qint64 ms)
{
    const qint64 end = clock->nowUs() + ms * 1000;
    runOn(clock, [&] { return clock->nowUs() >= end; }, ms);
    if (auto *virt = dynamic_cast<VirtualClock *>(clock); virt && virt->nowUs() < end)
        virt->advance(end - virt->nowUs());
    QCoreApplication::processEvents();
}

} // namespace krv::test
