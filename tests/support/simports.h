#pragma once
// Named ports inside the test process, each a line of simulated controllers in memory, all on
// one VirtualClock. A window or a controller session opens them through SessionEnv, so its
// time-outs, pauses, polling and blinking and a generator set's sequence take no real time.
#include "simtime.h"
#include "simwire.h"
#include "link/clocktimer.h"
#include "link/modbuslink.h"
#include "session/controllersession.h"

#include <map>
#include <memory>
#include <vector>

namespace krv::sim {
class GenSet;
}

namespace krv::test {

class SimPorts
{
public:
    SimPorts() = default;
    SimPorts(const SimPorts &) = delete;
    SimPorts &operator=(const SimPorts &) = delete;

    // A port named `name` with `controller` on its line; another station joins the line with
    // line(name).addController(). Any other name does not exist (NotFound when opened).
    SimWire &add(const QString &name, sim::SimController *controller);
    SimWire &line(const QString &name) { return *m_lines.at(name); }
    // The device goes away: an open one is lost, and the name no longer opens.
    void remove(const QString &name);
    VirtualClock &clock() { return m_clock; }
    // The ports and the clock for a session or a window.
    SessionEnv env();
    // The generator set's time follows the clock: step(periodMs) every periodMs.
    void drive(sim::GenSet *set, int periodMs = 100);

    // Runs the event loop on the clock until `done` or `limitMs` of simulated time passed.
    template <typename F>
    bool run(F done, qint64 limitMs = 60000)
    {
        return runOn(&m_clock, done, limitMs);
    }
    void pass(qint64 ms) { passOn(&m_clock, ms); }

private:
    VirtualClock m_clock;
    std::map<QString, std::unique_ptr<SimWire>> m_lines;
    std::vector<std::unique_ptr<ClockTimer>> m_drivers;
};

} // namespace krv::test
