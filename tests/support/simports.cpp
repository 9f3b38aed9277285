/*
 * Keeps named simulated lines on one virtual clock and hands out an opener that builds a new
 * in-memory transport on each open, attached to the line of that name.
 */
#include "simports.h"
#include "genset.h"
#include "link/memorytransport.h"

namespace krv::test {

SimWire &SimPorts::add(const QString &name, sim::SimController *controller)
{
    // Adding a name that already exists replaces its wire.
    auto &wire = m_lines[name];
    wire = std::make_unique<SimWire>(controller, nullptr);
    return *wire;
}

void SimPorts::remove(const QString &name)
{
    const auto it = m_lines.find(name);
    if (it == m_lines.end())
        return;
    // Detaching hangs up any attached transport before the wire is destroyed.
    it->second->detach();
    m_lines.erase(it);
}

SessionEnv SimPorts::env()
{
    SessionEnv env;
    env.clock = &m_clock;
    // Captures this, so the SimPorts must outlive every environment it hands out; an unknown port
    // still gets a transport, one whose open reports NotFound.
    env.openTransport = [this](const QString &port) -> std::unique_ptr<Transport> {
        auto t = std::make_unique<MemoryTransport>(&m_clock);
        t->setName(port);
        const auto it = m_lines.find(port);
        if (it == m_lines.end())
            t->setOpenStatus(OpenStatus::NotFound);
        else
            it->second->attach(t.get());
        return t;
    };
    return env;
}

void SimPorts::drive(sim::GenSet *set, int periodMs)
{
    auto timer = std::make_unique<ClockTimer>(&m_clock);
    // The set is the connection's context, so stepping stops if the set is destroyed; the timer
    // itself lives as long as the SimPorts.
    QObject::connect(timer.get(), &ClockTimer::timeout, set, [set, periodMs] { set->step(periodMs); });
    timer->start(periodMs);
    m_drivers.push_back(std::move(timer));
}

} // namespace krv::test
