/*
 * Connects simulated controllers to one in-memory transport: the transport calls answer for each
 * request, and the wire logs both directions, applies the next scripted fault, and sends the reply
 * back through the transport after a computed delay.
 */
#include "simwire.h"

namespace krv::test {

SimWire::SimWire(sim::SimController *controller, MemoryTransport *transport)
{
    if (controller)
        m_controllers.push_back(controller);
    if (transport)
        attach(transport);
}

void SimWire::attach(MemoryTransport *transport)
{
    m_transport = transport;
    // Log timestamps come from the transport's clock, so a wire that never had a transport logs
    // time 0.
    m_clock = transport->clock();
    // The lambda captures the transport, so replies go to the transport that was attached when the
    // responder was set.
    m_transport->setResponder([this, transport](const QByteArray &request) { return answer(transport, request); });
}

void SimWire::detach()
{
    if (!m_transport)
        return;
    // The responder is cleared first, so once the line is hung up, requests no longer reach the
    // controllers.
    m_transport->setResponder({});
    m_transport->hangUp();
    m_transport = nullptr;
}

QList<QByteArray> SimWire::requests() const
{
    QList<QByteArray> out;
    for (const auto &f : m_log)
        if (f.received)
            out << f.bytes;
    return out;
}

void SimWire::logFrame(bool received, const QByteArray &bytes)
{
    m_log.push_back({m_clock ? m_clock->nowUs() / 1000 : 0, received, bytes});
}

QByteArray SimWire::answer(MemoryTransport *transport, const QByteArray &request)
{
    logFrame(true, request);
    if (m_onRequest)
        m_onRequest(request);
    // A fault is taken for every request, even while the wire is silent, so the fault sequence
    // advances with the request count.
    const sim::Fault fault = m_faults.next();
    if (m_faults.silent || fault == sim::Fault::NoAnswer)
        return {};
    // Every station sees every request, as on a multi-drop bus; the one addressed answers.
    QByteArray handled;
    for (sim::SimController *c : m_controllers) {
        const QByteArray a = c->handle(request);
        if (handled.isEmpty())
            handled = a;
    }
    // The fault can alter or empty the reply; an empty result sends nothing and logs no reply.
    const QByteArray reply = sim::applyFault(fault, request, handled);
    if (reply.isEmpty())
        return {};
    logFrame(false, reply);
    qint64 delay = m_delayUs;
    if (m_wireTiming) // the request on the wire, the frame silence, then the answer on the wire
        delay += sim::SimLine::wireMicros(request.size()) + sim::SimLine::frameSilenceMicros()
                 + sim::SimLine::wireMicros(reply.size());
    transport->deliver(reply, delay);
    // The reply goes out through deliver with its delay, so the responder's direct result stays
    // empty.
    return {};
}

} // namespace krv::test
