#pragma once
// The port selector's rules: which of the ports 1..16 are listed, and opening the chosen one.
//
// Port n is the n-th device of AppContext::ports (link/portmap.h). A port is listed when it can
// be opened and closed again, or when another program holds it (Busy); it then fails when
// chosen. The widget (COM_Combo on the setup page) shows entries() and reports failures.
// An entry may also be a network port, tcp://HOST:PORT (the setup page's network entry).
#include "app/appcontext.h"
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

    // Fill_Port_List without the selection of the first entry: closes the port, probes the
    // ports 1..16 of AppContext::ports and returns the entries "COM" & n that are listed.
    // Leaves session.Com_Port at the last port probed (16).
    QStringList Fill_Port_List();
    // The entries of the ports there are now, without closing the open port: `openDevice`, the
    // device the link has open, is listed without being probed. Com_Port is left alone.
    QStringList listPorts(const QString &openDevice) const;
    // Probe_Port for session.Com_Port.
    bool Probe_Port() const;

    // COM_Combo click: Com_Port <- the entry's port number, close the port, open that port.
    // False when the port cannot be opened (the port then stays closed).
    bool selectEntry(const QString &entryText);
    // Open_Selected_Port: true at once when a port is open (whichever it is); otherwise opens
    // the port of `entryText` (the selector's current text). Silent.
    bool Open_Selected_Port(const QString &entryText);

    // Device of an entry, empty when none.
    QString deviceOf(const QString &entryText) const;

private:
    AppContext &m_ctx;
    Probe m_probe;
};

} // namespace krv
