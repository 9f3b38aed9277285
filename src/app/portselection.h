#pragma once
// The port selector's rules: which of the ports 1..16 are listed, and opening the chosen one.
//
// Port n is the n-th device of AppContext::ports (link/portmap.h). A port is listed when it can
// be opened and closed again, or when another program holds it (Busy); it then fails when
// chosen. The widget (portCombo on the setup page) shows entries() and reports failures.
// An entry may also be a network port, tcp://HOST:PORT (the setup page's network entry).
#include "session/appcontext.h"
#include "link/modbuslink.h"

#include <QStringList>
#include <functional>

namespace krv {

class PortSelection
{
public:
    using Probe = std::function<ModbusLink::OpenResult(const QString &device)>;

    explicit PortSelection(AppContext &ctx);
    // Replaces the controller session's probe (tests).
    void setProbe(Probe probe) { m_probe = std::move(probe); }

    // fillPortList without the selection of the first entry: closes the port, probes the
    // ports 1..16 of AppContext::ports and returns the entries "COM" & n that are listed.
    // Leaves session.portNumber at the last port probed (16).
    QStringList probePorts();
    // The entries of the ports there are now, without closing the open port: `openDevice`, the
    // device the link has open, is listed without being probed. portNumber is left alone.
    QStringList listPorts(const QString &openDevice) const;
    // probePort for session.portNumber.
    bool probePort() const;

    // A choice in portCombo: portNumber <- the entry's port number, close the port, open that port.
    // False when the port cannot be opened (the port then stays closed).
    bool selectEntry(const QString &entryText);
    // openSelectedPort: true at once when a port is open (whichever it is); otherwise opens
    // the port of `entryText` (the selector's current text). Silent.
    bool openSelectedPort(const QString &entryText);

    // Device of an entry, empty when none.
    QString deviceOf(const QString &entryText) const;

private:
    AppContext &m_ctx;
    Probe m_probe;
};

} // namespace krv
