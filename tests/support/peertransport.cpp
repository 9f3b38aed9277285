/*
 * Implements the misbehaving network port: every event of the far end (connection made, answer
 * bytes, far end closing) is a one-shot timer on the test's clock, tagged with the connection it
 * belongs to. open starts a connection that completes ConnectUs later; write passes the request to
 * the server's controllers and schedules the answer or the fault. drop ends a connection and
 * advances the connection number, which drops every notification still pending for it. The
 * PeerServer keeps open counts and the last close time across transports.
 */
#include "peertransport.h"
#include "simcontroller.h"

#include <QPointer>

namespace krv::test {

namespace {
constexpr qint64 ConnectUs = 1000; // the connection is made 1 ms after it is asked for
constexpr qint64 AnswerUs = 5000;  // an answer arrives 5 ms after its request
} // namespace

// One counter shared by all instances, held in a function-local static so it needs no separate
// definition.
int &PeerTransport::reentries()
{
    static int n = 0;
    return n;
}

PeerTransport::PeerTransport(QString name, PeerServer *server, Clock *clock)
    : m_name(std::move(name)), m_server(server), m_clock(clock)
{
}

PeerTransport::~PeerTransport()
{
    // A destructor running while one of this transport's notifications is still on the stack
    // counts as a re-entry.
    if (m_inNotification)
        ++reentries();
    drop();
}

void PeerTransport::later(qint64 us, std::function<void()> notify)
{
    LinkTimer *timer = m_clock->createTimer(this);
    // The connection number is captured when the notification is scheduled; if the transport was
    // closed or reopened since, the notification does nothing.
    connect(timer, &LinkTimer::timeout, this, [this, timer, connection = m_connection, notify = std::move(notify)] {
        timer->deleteLater();
        if (connection != m_connection || !m_open)
            return;
        // notify may destroy this transport, so the flag is reset only when the object still
        // exists.
        QPointer<PeerTransport> self(this);
        m_inNotification = true;
        notify();
        if (self)
            m_inNotification = false;
    });
    timer->start(us);
}

OpenStatus PeerTransport::open(QString *)
{
    if (m_inNotification)
        ++reentries();
    // Reopening first ends any current connection, so the notifications still pending for it are
    // dropped.
    close();
    beginEpoch();
    m_open = true;
    m_turnedAway = false;
    // Ok is returned at once, but isReady stays false until the connection completes 1 ms later.
    later(ConnectUs, [this] { onConnected(); });
    return OpenStatus::Ok;
}

void PeerTransport::onConnected()
{
    PeerServer &s = *m_server;
    ++s.connections;
    const qint64 now = m_clock->nowUs();
    // Example: holdUs 2000000, last close at 10000000 us, now 11000000 us: 1 s since the close is
    // under the hold, so busy; while another connection is open it is busy whatever the time.
    const bool busy = s.holdUs > 0 && (s.open > 0 || (s.lastCloseUs >= 0 && now - s.lastCloseUs < s.holdUs));
    m_connected = true;
    m_turnedAway = busy;
    // A turned-away connection also counts as open until drop, so it can make the next connection
    // busy too.
    ++s.open;
    if (busy) {
        ++s.busyRefusals;
        m_inbox += "busy, another client is connected\n";
    }
    emit ready();
    if (busy) {
        later(0, [this] { peerClosed(QStringLiteral("%1 closed the connection: busy, another client is connected").arg(m_name.mid(6))); });
        return;
    }
    if (s.fault == PeerFault::AcceptAndClose)
        later(0, [this] { peerClosed(QStringLiteral("%1 closed the connection").arg(m_name.mid(6))); });
}

void PeerTransport::peerClosed(const QString &why)
{
    drop();
    beginEpoch();
    reportLost(why);
}

void PeerTransport::drop()
{
    // Only a completed connection changes the server's open count and close time; the connection
    // number advances in every case.
    if (m_connected) {
        --m_server->open;
        m_server->lastCloseUs = m_clock->nowUs();
    }
    m_connected = false;
    m_open = false;
    ++m_connection;
}

void PeerTransport::close()
{
    beginEpoch();
    drop();
    m_inbox.clear();
}

qint64 PeerTransport::write(const QByteArray &bytes)
{
    if (!isReady())
        return -1;
    PeerServer &s = *m_server;
    // A turned-away connection swallows the request: it reaches neither the controllers nor the
    // request log.
    if (m_turnedAway)
        return bytes.size(); // to a device server that is closing this connection
    s.requests << bytes;
    QByteArray answer;
    // Every controller sees the request, as on a shared line; the first non-empty answer is the
    // one sent.
    for (sim::SimController *c : s.controllers) {
        const QByteArray a = c->handle(bytes);
        if (answer.isEmpty())
            answer = a;
    }
    switch (s.fault) {
    case PeerFault::None:
    case PeerFault::AcceptAndClose:
        if (!answer.isEmpty())
            later(AnswerUs, [this, answer] {
                m_inbox += answer;
                emit bytesArrived();
            });
        break;
    case PeerFault::CloseMidAnswer:
        // Half the answer, at least one byte: an 8-byte answer delivers 4 bytes before the close.
        later(AnswerUs, [this, half = answer.left(qMax<qsizetype>(1, answer.size() / 2))] {
            m_inbox += half;
            emit bytesArrived();
            peerClosed(QStringLiteral("%1 closed the connection").arg(m_name.mid(6)));
        });
        break;
    case PeerFault::Reset:
        // The reset comes 1 ms after the request (AnswerUs / 5).
        later(AnswerUs / 5, [this] { peerClosed(QStringLiteral("%1: Connection reset by peer").arg(m_name.mid(6))); });
        break;
    case PeerFault::NeverAnswer:
        break;
    }
    return bytes.size();
}

QByteArray PeerTransport::readAll()
{
    QByteArray out;
    // Swapping hands over the buffer and leaves the inbox empty for the next bytes.
    out.swap(m_inbox);
    return out;
}

SessionEnv withPeers(SessionEnv env, const std::map<QString, PeerServer *> &servers)
{
    // Names found in servers get a PeerTransport; any other name goes to the previous opener, or
    // gives null if there is none. The map is copied into the lambda, but the PeerServers it
    // points to must outlive the environment.
    env.openTransport = [inner = env.openTransport, servers, clock = env.clock](const QString &name) -> std::unique_ptr<Transport> {
        const auto it = servers.find(name);
        if (it != servers.end())
            return std::make_unique<PeerTransport>(name, it->second, clock);
        return inner ? inner(name) : nullptr;
    };
    return env;
}

} // namespace krv::test
