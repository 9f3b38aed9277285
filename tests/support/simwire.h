#pragma once
// The simulated controller on an in-memory line: each request the link writes is answered by
// the controller model (with the simulator's faults), on the link's clock. Offers the parts of
// SimLine's interface that tests use, so a test moves between the two by its harness alone.
#include "simcontroller.h"
#include "simfaults.h"
#include "simline.h"
#include "link/memorytransport.h"

#include <QList>
#include <vector>

namespace krv::test {

class SimWire
{
public:
    SimWire(sim::SimController *controller, MemoryTransport *transport);

    void setWireTiming(bool on) { m_wireTiming = on; }
    void setResponseDelayMs(int ms) { m_delayUs = qint64(ms) * 1000; }
    void setFaultEvery(sim::Fault f, int n) { m_faults.periodic = f; m_faults.every = n; m_faults.count = 0; }
    void injectOnce(sim::Fault f) { m_faults.once = f; }
    void setSilent(bool on) { m_faults.silent = on; }
    bool silent() const { return m_faults.silent; }

    // Puts bytes on the line towards the link (noise, stray answers), after `afterUs`.
    void injectRaw(const QByteArray &bytes, qint64 afterUs = 0) { m_transport->deliver(bytes, afterUs); }
    // The device goes away.
    void hangUp() { m_transport->hangUp(); }

    const std::vector<sim::LoggedFrame> &log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    QList<QByteArray> requests() const;
    MemoryTransport *transport() const { return m_transport; }

private:
    QByteArray answer(const QByteArray &request);
    void logFrame(bool received, const QByteArray &bytes);

    sim::SimController *m_controller;
    MemoryTransport *m_transport;
    sim::FaultPlan m_faults;
    bool m_wireTiming = false;
    qint64 m_delayUs = 0;
    std::vector<sim::LoggedFrame> m_log;
};

} // namespace krv::test
