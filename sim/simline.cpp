/*
 * The simulator's end of the serial line. Bytes come in from a pseudo-terminal or device through a
 * socket notifier, or from TCP clients through readyRead. Each source has its own Inbox, in which
 * receive() cuts 8-byte frames whose CRC matches. process() logs each request, takes the fault
 * plan's verdict, lets every controller handle the request and keeps the first non-empty reply.
 * sendAnswer() then queues that reply in m_outbox with a due time on the microsecond clock
 * m_clock. flushDue() writes whatever is due and restarts a single-shot timer for the rest.
 */
#include "simline.h"
#include "simcontroller.h"
#include "simcrc.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace krv::sim {

namespace {
// Raw mode at 9600 baud with two stop bits (CSTOPB) and modem lines ignored (CLOCAL). VMIN and
// VTIME of zero make read() return at once with whatever is there. If tcgetattr fails, the
// descriptor is left as it was.
void makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return;
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_cflag |= CSTOPB | CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}
} // namespace

// A null controller is not added; further stations come through addController(). The timer is
// single-shot because flushDue() starts it again for each next due chunk.
SimLine::SimLine(SimController *controller, QObject *parent)
    : QObject(parent)
{
    if (controller)
        m_controllers.push_back(controller);
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_sendTimer, &QTimer::timeout, this, &SimLine::flushDue);
    // LoggedFrame::ms and nowUs() both count from here.
    m_clock.start();
}

SimLine::~SimLine()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
}

void SimLine::hangUp()
{
    // The loop runs over a copy because a client's disconnected handler erases that client from
    // m_clients.
    for (QTcpSocket *c : std::vector<QTcpSocket *>(m_clients))
        c->abort();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    // Reset to -1 so that the destructor and writeRaw() leave the closed descriptors alone.
    m_fd = m_slaveFd = -1;
}

bool SimLine::openPty(QString *error)
{
    // Non-blocking master: onReadable() must never wait inside the event loop.
    m_fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0 || ::grantpt(m_fd) != 0 || ::unlockpt(m_fd) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // ptsname_r writes the slave's path, such as a /dev/pts entry, into this buffer.
    char name[128] = {};
    if (::ptsname_r(m_fd, name, sizeof name) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    m_path = QString::fromLocal8Bit(name);
    // Failing to open the slave is not an error; the path is still reported and a client can open
    // it itself.
    m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveFd >= 0)
        makeRaw(m_slaveFd);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimLine::onReadable);
    return true;
}

bool SimLine::openDevice(const QString &path, QString *error)
{
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    makeRaw(m_fd);
    m_path = path;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimLine::onReadable);
    return true;
}

// Any earlier log is dropped first, so a call that fails leaves no file logging at all.
bool SimLine::setLogFile(const QString &path, QString *error)
{
    m_logFile.reset();
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (error)
            *error = QStringLiteral("not a regular file");
        return false;
    }
    auto f = std::make_unique<QFile>(path);
    // Opened for reading as well, so that the last byte can be checked. Append keeps every write
    // at the end whatever the seek did.
    if (!f->open(QIODevice::ReadWrite | QIODevice::Append)) {
        if (error)
            *error = f->errorString();
        return false;
    }
    char last = '\n';
    if (f->size() > 0 && (!f->seek(f->size() - 1) || !f->getChar(&last))) {
        if (error)
            *error = f->errorString();
        return false;
    }
    // A file ending in "...TX 01 03" without a newline gets "\n" first, so the next entry starts
    // on its own line.
    if (last != '\n' && (f->write("\n") != 1 || !f->flush())) {
        if (error)
            *error = f->errorString();
        return false;
    }
    m_logFile = std::move(f);
    return true;
}

// Built from the in-memory log only, so it is empty while frames are not kept or after clearLog().
QList<QByteArray> SimLine::requests() const
{
    QList<QByteArray> out;
    for (const auto &f : m_log)
        if (f.received)
            out << f.bytes;
    return out;
}

// Memory holds between 50001 and 100000 frames once trimming starts. The file gets one line per
// frame, such as "1234 RX 01 03 00 00 00 0a ..." (milliseconds, direction, hex bytes). After one
// failed write or flush the file is closed and later frames go only to memory and the signal.
void SimLine::logFrame(bool received, const QByteArray &bytes)
{
    LoggedFrame f{m_clock.elapsed(), received, bytes};
    if (m_keepFrames) {
        m_log.push_back(f);
        if (m_log.size() > 100000)
            m_log.erase(m_log.begin(), m_log.begin() + 50000);
    }
    if (m_logFile) {
        const QByteArray line = QByteArray::number(f.ms) + (received ? " RX " : " TX ") + bytes.toHex(' ') + '\n';
        if (m_logFile->write(line) != line.size() || !m_logFile->flush()) {
            std::fprintf(stderr, "krv740-sim: the log %s cannot be written (%s); logging stopped\n",
                         qPrintable(m_logFile->fileName()), qPrintable(m_logFile->errorString()));
            m_logFile.reset();
        }
    }
    emit frameLogged(f);
}

bool SimLine::listenTcp(const QString &host, quint16 port, QString *error)
{
    // The server is created once and reused by later calls.
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &SimLine::onTcpConnection);
    }
    QHostAddress address;
    // setAddress takes only a literal address, so a host name is refused here.
    if (!address.setAddress(host)) {
        if (error)
            *error = QStringLiteral("%1 is not an address").arg(host);
        return false;
    }
    if (!m_server->listen(address, port)) {
        if (error)
            *error = m_server->errorString();
        return false;
    }
    return true;
}

QString SimLine::tcpAddress() const
{
    if (!m_server || !m_server->isListening())
        return QString();
    const QHostAddress a = m_server->serverAddress();
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + a.toString() + QLatin1Char(']')
                                                                        : a.toString();
    return QStringLiteral("tcp://%1:%2").arg(host).arg(m_server->serverPort());
}

void SimLine::onTcpConnection()
{
    // All pending connections are taken in one pass.
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        if (int(m_clients.size()) >= m_maxClients) {
            // As many masters as let in: another one is told so and closed, not kept waiting.
            const QString peer = s->peerAddress().toString();
            std::fprintf(stderr, "krv740-sim: refused a client from %s (%d at a time)\n", qPrintable(peer), m_maxClients);
            s->write("krv740-sim: busy, another client is connected\r\n");
            s->disconnectFromHost();
            // The refused socket deletes itself once it is disconnected; it is never added to
            // m_clients.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            continue;
        }
        m_clients.push_back(s);
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Each accepted client gets its own Inbox, so bytes from two masters never merge into one
        // frame. LowDelay turns off Nagle, so short answers go out at once.
        m_tcpInboxes.insert(s, Inbox{});
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            const QByteArray in = s->readAll();
            receive(in.constData(), int(in.size()), s);
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), s), m_clients.end());
            m_tcpInboxes.remove(s);
            s->deleteLater();
        });
    }
}

void SimLine::onReadable()
{
    char buf[512];
    const ssize_t n = ::read(m_fd, buf, sizeof buf);
    // A return of 0 or EAGAIN/EINTR just waits for the next notification.
    if (n <= 0) {
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // Nobody on the other side any more; wait for the next one quietly.
            m_notifier->setEnabled(false);
            // Pausing for 50 ms keeps a persistent read error from spinning the event loop. The
            // null check covers hangUp() having deleted the notifier in the meantime.
            QTimer::singleShot(50, this, [this] { if (m_notifier) m_notifier->setEnabled(true); });
        }
        return;
    }
    receive(buf, int(n));
}

void SimLine::receive(const char *buf, int n, QTcpSocket *from)
{
    // operator[] inserts an empty Inbox for a client it does not know.
    Inbox &in = from ? m_tcpInboxes[from] : m_ptyInbox;
    const qint64 now = nowUs();
    // A pause longer than a few characters ends whatever partial frame was collecting.
    if (!in.bytes.isEmpty() && now - in.lastByteUs > 20000)
        in.bytes.clear();
    if (in.bytes.isEmpty())
        in.firstByteUs = now;
    in.lastByteUs = now;
    in.bytes.append(buf, n);
    // Beyond 4096 buffered bytes of noise only the last 8 are kept, the most one frame can use.
    if (in.bytes.size() > 4096)
        in.bytes = in.bytes.right(8);
    while (in.bytes.size() >= 8) {
        const QByteArray frame = in.bytes.left(8);
        // Requests are fixed at 8 bytes, CRC included. A stray byte ahead of a valid request costs
        // one failed check, and the frame is then found one byte later.
        if (!crc16Matches(frame)) {
            in.bytes.remove(0, 1); // resynchronise on noise
            continue;
        }
        in.bytes.remove(0, 8);
        // On a real line the request's last byte arrives 8 character times after its first.
        const qint64 end = m_wireTiming ? qMax(now, in.firstByteUs + wireMicros(8)) : now;
        in.firstByteUs = now;
        process(frame, end, from);
    }
}

void SimLine::process(const QByteArray &request, qint64 requestEndUs, QTcpSocket *from)
{
    // The request is logged before the fault decision, so requests() lists unanswered ones too.
    // next() counts every request, including those that a silent line ignores.
    logFrame(true, request);
    const Fault fault = m_faults.next();
    if (m_faults.silent || fault == Fault::NoAnswer)
        return;
    // Every station sees every request, as on a multi-drop bus; only the one addressed answers
    // (a request to station 0 reaches all, the first of them answers).
    QByteArray reply;
    // Every controller's handle() runs even after a reply is found, so each station sees each
    // request.
    for (SimController *c : m_controllers) {
        const QByteArray a = c->handle(request);
        if (reply.isEmpty())
            reply = a;
    }
    const QByteArray answer = applyFault(fault, request, reply);
    if (answer.isEmpty())
        return;
    // With wire timing the controller answers only after the frame silence that ends the request.
    const qint64 silence = m_wireTiming ? frameSilenceMicros() : 0;
    // frameSilenceMicros() = 4010 + 1 µs. With wire timing, a 5 ms delay and a request end of
    // 109166 µs, the answer starts at 109166 + 4011 + 5000 = 118177.
    sendAnswer(answer, requestEndUs + silence + qint64(m_delayMs) * 1000, from);
}

void SimLine::sendAnswer(QByteArray answer, qint64 startUs, QTcpSocket *to)
{
    // The answer is logged when it is queued, not when it is written.
    logFrame(false, answer);
    if (!m_wireTiming) {
        if (startUs <= nowUs()) {
            writeTo(answer, to != nullptr, to);
        } else {
            // Without wire timing the whole answer is one queued entry.
            m_outbox.push_back({startUs, answer, to != nullptr, to});
            flushDue();
        }
        return;
    }
    // Pace the answer as a 9600 8N2 line would: byte i is complete at start + (i+1) character times.
    // Bytes are released in groups of eight so the timer runs every ~9 ms.
    if (!m_outbox.empty())
        startUs = qMax(startUs, m_outbox.back().dueUs);
    for (int i = 0; i < answer.size(); i += 8) {
        const int len = qMin(8, int(answer.size()) - i);
        // A 13-byte answer starting at S becomes 8 bytes due at S + 9166 and 5 bytes due at S +
        // wireMicros(13) = S + 14895.
        m_outbox.push_back({startUs + wireMicros(i + len), answer.mid(i, len), to != nullptr, to});
    }
    flushDue();
}

void SimLine::flushDue()
{
    const qint64 now = nowUs();
    // 200 µs of slack: a chunk due 9166 µs ahead gets a 9 ms timer, wakes 166 µs early, and is
    // still sent on that wakeup.
    while (!m_outbox.empty() && m_outbox.front().dueUs <= now + 200) {
        // The due bytes for one receiver at a time.
        const bool toClient = m_outbox.front().toClient;
        const QPointer<QTcpSocket> client = m_outbox.front().client;
        QByteArray out;
        // Only consecutive due chunks for the same receiver are joined into one write, so each
        // client gets only its own bytes.
        while (!m_outbox.empty() && m_outbox.front().dueUs <= now + 200 && m_outbox.front().toClient == toClient
               && m_outbox.front().client == client) {
            out += m_outbox.front().bytes;
            m_outbox.pop_front();
        }
        writeTo(out, toClient, client);
    }
    if (!m_outbox.empty()) {
        const qint64 waitUs = m_outbox.front().dueUs - nowUs();
        // The wait is rounded down to milliseconds; a negative wait becomes 0, which fires on the
        // next event-loop pass.
        m_sendTimer.start(int(qMax<qint64>(0, waitUs / 1000)));
    }
}

void SimLine::writeTo(const QByteArray &bytes, bool toClient, QTcpSocket *client)
{
    if (!toClient) {
        writeRaw(bytes);
        return;
    }
    // The QPointer is null once the socket has been deleted.
    if (client) // gone meanwhile: the answer is lost as on a real line
        client->write(bytes);
}

void SimLine::writeRaw(const QByteArray &bytes)
{
    // Raw bytes go to every connected client as well as to the serial side.
    for (QTcpSocket *c : m_clients)
        c->write(bytes);
    if (m_fd < 0)
        return;
    qint64 off = 0;
    // Partial writes continue from off; EINTR retries the same write.
    while (off < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + off, size_t(bytes.size() - off));
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return; // nobody reading: the answer is lost as on a real line
        }
        off += n;
    }
}

} // namespace krv::sim
