#pragma once
// A simulated controller on an in-memory line and a link opened on it: no pseudo-terminal.
// With a VirtualClock, time-outs and delays take no real time: run() advances the clock
// whenever nothing else is left to do.
#include "simcontroller.h"
#include "simtime.h"
#include "simwire.h"
#include "link/clock.h"
#include "link/memorytransport.h"
#include "link/modbuslink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <memory>

namespace krv::test {

struct MemoryHarness {
    explicit MemoryHarness(const sim::SimOptions &opt = {}, Clock *clk = nullptr)
        : clock(clk ? clk : Clock::system()), controller(opt), link(nullptr, clock),
          transport(attach(link, clock, &error)), line(&controller, transport)
    {
        ok = link.isOpen();
    }

    // Runs the event loop, advancing a virtual clock to its next timer whenever the loop is idle,
    // until `done` or `limitMs` of (virtual or real) time passed. True when `done`.
    template <typename F>
    bool run(F done, qint64 limitMs = 60000)
    {
        return runOn(clock, done, limitMs);
    }
    // Lets `ms` of time pass (virtual: at once, firing what falls due).
    void pass(qint64 ms) { passOn(clock, ms); }

    Clock *clock;
    QString error;
    sim::SimController controller;
    ModbusLink link;
    MemoryTransport *transport; // owned by the link
    SimWire line;
    bool ok = false;

private:
    static MemoryTransport *attach(ModbusLink &link, Clock *clock, QString *error)
    {
        auto t = std::make_unique<MemoryTransport>(clock);
        MemoryTransport *raw = t.get();
        link.open(std::move(t), error);
        return raw;
    }
};

} // namespace krv::test
