#include "simwire.h"

namespace krv::test {

SimWire::SimWire(sim::SimController *controller, MemoryTransport *transport)
    : m_controller(controller), m_transport(transport)
{
    m_transport->setResponder([this](const QByteArray &request) { return answer(request); });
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
    m_log.push_back({m_transport->clock()->nowUs() / 1000, received, bytes});
}

QByteArray SimWire::answer(const QByteArray &request)
{
    logFrame(true, request);
    const sim::Fault fault = m_faults.next();
    if (m_faults.silent || fault == sim::Fault::NoAnswer)
        return {};
    const QByteArray reply = sim::applyFault(fault, request, m_controller->handle(request));
    if (reply.isEmpty())
        return {};
    logFrame(false, reply);
    qint64 delay = m_delayUs;
    if (m_wireTiming) // the request on the wire, the frame silence, then the answer on the wire
        delay += sim::SimLine::wireMicros(request.size()) + sim::SimLine::frameSilenceMicros()
                 + sim::SimLine::wireMicros(reply.size());
    m_transport->deliver(reply, delay);
    return {};
}

} // namespace krv::test
