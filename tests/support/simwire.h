#pragma once
// The simulated controller on an in-memory line: each request the link writes is answered by
// the controller model (with the simulator's faults), on the link's clock. Offers the parts of
// SimLine's interface that tests use, so a test moves between the two by its harness alone.
#include "simcontroller.h"
#include "simfaults.h"
#include "simline.h"
#include "link/memorytransport.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <vector>

namespace krv::test {

class SimWire
{
public:
    SimWire(sim::SimController *controller, MemoryTransport *transport);
    // Answers the requests written to `transport` from now on (a port opened again); the
    // faults, the silence and the log stay.
    void attach(MemoryTransport *transport);
    // The device goes away for good: the attached transport is hung up and answers no more.
    void detach();
    // Another station on the same line: every controller sees every request, the one
    // addressed answers.
    void addController(sim::SimController *controller) { m_controllers.push_back(controller); }

    void setWireTiming(bool on) { m_wireTiming = on; }
    void setResponseDelayMs(int ms) { m_delayUs = qint64(ms) * 1000; }
    void setFaultEvery(sim::Fault f, int n) { m_faults.periodic = f; m_faults.every = n; m_faults.count = 0; }
    void injectOnce(sim::Fault f) { m_faults.once = f; }
    void setSilent(bool on) { m_faults.silent = on; }
    bool silent() const { return m_faults.silent; }

    // Puts bytes on the line towards the link (noise, stray answers), after `afterUs`.
    void injectRaw(const QByteArray &bytes, qint64 afterUs = 0)
    {
        if (m_transport)
            m_transport->deliver(bytes, afterUs);
    }
    // The device goes away.
    void hangUp()
    {
        if (m_transport)
            m_transport->hangUp();
    }

    // Called with every request as it arrives, before it is answered.
    void setRequestHook(std::function<void(const QByteArray &request)> hook) { m_onRequest = std::move(hook); }

    const std::vector<sim::LoggedFrame> &log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    QList<QByteArray> requests() const;
    MemoryTransport *transport() const { return m_transport; }

private:
    QByteArray answer(MemoryTransport *transport, const QByteArray &request);
    void logFrame(bool received, const QByteArray &bytes);

    std::vector<sim::SimController *> m_controllers;
    QPointer<MemoryTransport> m_transport;
    Clock *m_clock = nullptr;
    sim::FaultPlan m_faults;
    bool m_wireTiming = false;
    qint64 m_delayUs = 0;
    std::vector<sim::LoggedFrame> m_log;
    std::function<void(const QByteArray &)> m_onRequest;
};

} // namespace krv::test
