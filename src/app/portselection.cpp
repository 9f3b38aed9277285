/*
 * Decides which numbered ports the port selector lists and opens the one chosen, working through
 * the shared AppContext. Its port map turns a number into a device, session.portNumber holds the
 * current number, and the optional controller opens and closes the link. Probing always goes
 * through m_probe, so probePorts, listPorts and probePort all judge a port by the same rule, and a
 * replacement probe reaches all three.
 */
#include "app/portselection.h"
#include "link/tcptransport.h"
#include "session/controllersession.h"

namespace krv {

namespace {

// A port this user may not open is listed too: choosing it then says why it fails.
bool listed(ModbusLink::OpenResult r)
{
    return r == ModbusLink::OpenResult::Ok || r == ModbusLink::OpenResult::Busy
           || r == ModbusLink::OpenResult::PermissionDenied;
}

} // namespace

PortSelection::PortSelection(AppContext &ctx)
    : m_ctx(ctx), m_probe([this](const QString &dev) {
          // The controller is looked up at each probe rather than when the selection is built, so
          // a controller attached later is the one asked.
          return m_ctx.controller ? m_ctx.controller->probePort(dev) : ModbusLink::probe(dev);
      })
{
}

bool PortSelection::probePort() const
{
    const QString dev = m_ctx.ports.device(m_ctx.session.portNumber);
    // A number that has no device is refused without probing anything.
    if (dev.isEmpty())
        return false;
    return listed(m_probe(dev));
}

QStringList PortSelection::probePorts()
{
    QStringList entries;
    for (int n = 1; n <= PortMap::MaxPorts; ++n) {
        // probePort reads session.portNumber, so the number has to be written before each probe.
        m_ctx.session.portNumber = qint16(n);
        if (m_ctx.controller)
            m_ctx.controller->closePort();
        if (probePort())
            entries << PortMap::entryText(n);
    }
    return entries;
}

QStringList PortSelection::listPorts(const QString &openDevice) const
{
    QStringList entries;
    for (int n = 1; n <= PortMap::MaxPorts; ++n) {
        const QString dev = m_ctx.ports.device(n);
        if (dev.isEmpty())
            continue;
        if (dev == openDevice || listed(m_probe(dev)))
            entries << PortMap::entryText(n);
    }
    return entries;
}

QString PortSelection::deviceOf(const QString &entryText) const
{
    if (TcpTransport::isNetworkPort(entryText))
        return entryText;
    return m_ctx.ports.device(PortMap::entryNumber(entryText));
}

bool PortSelection::selectEntry(const QString &entryText)
{
    if (TcpTransport::isNetworkPort(entryText)) {
        // A network entry never touches portNumber; it fails when there is no controller or when
        // the text does not parse.
        if (!m_ctx.controller || !TcpTransport::parse(entryText, nullptr, nullptr))
            return false;
        return m_ctx.controller->openPort(entryText) == OpenStatus::Ok;
    }
    // The number is clamped to 0..32767 to fit qint16, so 40000 becomes 32767. It is stored even
    // when there is no controller to open the port.
    m_ctx.session.portNumber = qint16(qBound(0, PortMap::entryNumber(entryText), 32767));
    if (!m_ctx.controller)
        return false;
    return m_ctx.controller->openPort(m_ctx.ports.device(m_ctx.session.portNumber)) == OpenStatus::Ok;
}

bool PortSelection::openSelectedPort(const QString &entryText)
{
    if (TcpTransport::isNetworkPort(entryText))
        return m_ctx.controller && m_ctx.controller->ensurePortOpen(entryText);
    m_ctx.session.portNumber = qint16(qBound(0, PortMap::entryNumber(entryText), 32767));
    if (!m_ctx.controller)
        return false;
    return m_ctx.controller->ensurePortOpen(m_ctx.ports.device(m_ctx.session.portNumber));
}

} // namespace krv
