#pragma once
// A network port (tcp://) inside the test process whose far end misbehaves as a serial device
// server can: it accepts and closes at once, closes half-way through an answer, resets the
// connection when a request arrives, or never answers; or it turns a new connection away as busy
// while it still holds one just closed (as krv740-sim and many device servers do). The answers
// come from simulated controllers, on a clock of the test.
//
// It acts as a socket does: its notifications (connected, bytes, the far end closing) run from
// the clock's timers, and it reports a lost connection the way every transport does. Opening it
// again or destroying it from inside one of its own notifications is what crashes a real socket;
// such a re-entry is counted (reentries()) instead, for the tests to check.
#include "link/clock.h"
#include "link/transport.h"
#include "session/controllersession.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace krv::sim {
class SimController;
}

namespace krv::test {

enum class PeerFault {
    None,           // a good device server
    AcceptAndClose, // every connection closed by the far end as soon as it is made
    CloseMidAnswer, // half an answer, then the far end closes
    Reset,          // the connection is reset when a request arrives
    NeverAnswer,    // connected, silent
};

// What a device server remembers across connections: which one it serves, when the last closed.
struct PeerServer {
    std::vector<sim::SimController *> controllers;
    PeerFault fault = PeerFault::None;
    // A new connection within this time after the last one closed (or while one is open) is
    // told "busy" and closed; 0: any number of connections at once.
    qint64 holdUs = 0;
    qint64 lastCloseUs = -1;
    int open = 0;
    int connections = 0; // connections made (accepted or turned away)
    int busyRefusals = 0;
    QList<QByteArray> requests;
};

class PeerTransport : public Transport
{
public:
    PeerTransport(QString name, PeerServer *server, Clock *clock);
    ~PeerTransport() override;

    OpenStatus open(QString *error = nullptr) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool isReady() const override { return m_open && m_connected; }
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void clearInput() override { m_inbox.clear(); }
    QString name() const override { return m_name; }
    int replyAllowanceMs() const override { return 200; }
    bool isNetwork() const override { return true; }
    bool closedAsBusy() const override { return m_turnedAway; }

    // Opens or destructions made from inside a notification of any PeerTransport so far.
    static int &reentries();

private:
    // Runs `notify` after `us` as the socket's own notification.
    void later(qint64 us, std::function<void()> notify);
    void onConnected();
    void peerClosed(const QString &why);
    void drop(); // the connection ends on this side (no report)

    QString m_name;
    PeerServer *m_server;
    Clock *m_clock;
    bool m_open = false;
    bool m_connected = false;
    bool m_turnedAway = false;
    bool m_inNotification = false;
    quint64 m_connection = 0; // notifications of an earlier connection are dropped
    QByteArray m_inbox;
};

// `env` with the network ports of `servers` served by PeerTransports.
SessionEnv withPeers(SessionEnv env, const std::map<QString, PeerServer *> &servers);

} // namespace krv::test
