/*
 * Carries the link's RTU frames over a TCP socket to a device server. open() only starts
 * connecting and arms a connect timer on the link's clock; onConnected makes the transport ready.
 * A timer expiry or a socket error goes through fail(), which reports a connect failure if the
 * connection never came up and a loss if it had. The first bytes received are kept so that a
 * server closing with a line of text can be reported as busy.
 */
#include "link/tcptransport.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace krv {

namespace {

NetworkTiming &defaultTiming()
{
    // The constructor copies these, so setDefaults affects only transports made afterwards.
    static NetworkTiming t;
    return t;
}

bool isPrintableLine(const QByteArray &bytes)
{
    // Any byte outside printable ASCII other than CR, LF and tab means line data such as an RTU
    // answer, not a notice.
    if (bytes.trimmed().isEmpty())
        return false;
    for (char c : bytes)
        if ((c < 0x20 || c > 0x7e) && c != '\r' && c != '\n' && c != '\t')
            return false;
    return true;
}

} // namespace

NetworkTiming NetworkTiming::defaults()
{
    return defaultTiming();
}

void NetworkTiming::setDefaults(const NetworkTiming &t)
{
    defaultTiming() = t;
}

TcpTransport::TcpTransport(const QString &host, quint16 port, QObject *parent, Clock *clock)
    : Transport(parent), m_socket(new QTcpSocket(this)), m_connectTimer(clock->createTimer(this)), m_host(host), m_port(port),
      m_timing(NetworkTiming::defaults())
{
    connect(m_connectTimer, &LinkTimer::timeout, this, &TcpTransport::onConnectTimeout);
    connect(m_socket, &QTcpSocket::connected, this, &TcpTransport::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpTransport::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpTransport::onSocketError);
}

TcpTransport::~TcpTransport()
{
    // Disconnected first so that signals raised by the abort reach no slot of this object while it
    // is being destroyed.
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
}

bool TcpTransport::isNetworkPort(const QString &text)
{
    return text.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive);
}

bool TcpTransport::parse(const QString &text, QString *host, quint16 *port)
{
    if (!isNetworkPort(text))
        return false;
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // QUrl::port() is -1 when no port is given, so a missing port fails here. User info, a path
    // other than "/", a query or a fragment are also refused.
    if (!url.isValid() || url.host().isEmpty() || url.port() < 1 || !url.userInfo().isEmpty()
        || !(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return false;
    if (host)
        *host = url.host();
    if (port)
        *port = quint16(url.port());
    return true;
}

QString TcpTransport::name() const
{
    const bool v6 = m_host.contains(QLatin1Char(':'));
    return QStringLiteral("tcp://%1:%2").arg(v6 ? QLatin1Char('[') + m_host + QLatin1Char(']') : m_host).arg(m_port);
}

QString TcpTransport::peerText() const
{
    return name().mid(6);
}

OpenStatus TcpTransport::open(QString *)
{
    // Aborts any earlier connection and starts a new epoch. Ok is returned at once, and failures
    // arrive later through signals.
    close();
    m_recent.clear();
    m_closedWithNotice = false;
    m_connected = false;
    m_open = true;
    m_socket->connectToHost(m_host, m_port);
    // The qint64 cast keeps the product from overflowing int for large settings.
    m_connectTimer->start(qint64(m_timing.connectTimeoutMs) * 1000);
    return OpenStatus::Ok;
}

void TcpTransport::close()
{
    beginEpoch();
    m_connectTimer->stop();
    m_open = false;
    m_connected = false;
    m_socket->abort();
}

bool TcpTransport::isOpen() const
{
    return m_open;
}

bool TcpTransport::isReady() const
{
    // isOpen() is already true while connecting; writes wait for the connection as well.
    return m_open && m_connected;
}

qint64 TcpTransport::write(const QByteArray &bytes)
{
    if (!isReady())
        return -1;
    return m_socket->write(bytes);
}

QByteArray TcpTransport::readAll()
{
    return m_socket->readAll();
}

void TcpTransport::clearInput()
{
    m_socket->readAll();
}

void TcpTransport::onConnected()
{
    m_connectTimer->stop();
    m_connected = true;
    // Low delay turns off Nagle's algorithm, so a short request is sent without waiting for more
    // data.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit ready();
}

void TcpTransport::onReadyRead()
{
    // A short tail of what arrived: a server refusing the connection says why in a line of text.
    if (m_recent.size() < 256)
        m_recent += m_socket->peek(256 - m_recent.size());
    emit bytesArrived();
}

void TcpTransport::onConnectTimeout()
{
    // The timer can still fire after the connection came up or the transport was closed.
    if (!m_open || m_connected)
        return;
    fail(QStringLiteral("no connection to %1 within %2 ms").arg(peerText()).arg(m_timing.connectTimeoutMs));
}

void TcpTransport::onSocketError()
{
    // close() aborts the socket, and the errors that follow are ignored here.
    if (!m_open)
        return;
    QString why;
    switch (m_socket->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        why = QStringLiteral("connection refused by %1 (nothing listening?)").arg(peerText());
        break;
    case QAbstractSocket::HostNotFoundError:
        why = QStringLiteral("host %1 not found").arg(m_host);
        break;
    case QAbstractSocket::RemoteHostClosedError:
        why = QStringLiteral("%1 closed the connection").arg(peerText());
        // Counted as busy only when everything received was printable text; its first line is
        // added to the reason.
        m_closedWithNotice = isPrintableLine(m_recent);
        if (m_closedWithNotice)
            why += QStringLiteral(": ") + QString::fromLatin1(m_recent.trimmed().split('\n').value(0).trimmed());
        break;
    default:
        why = QStringLiteral("%1: %2").arg(peerText(), m_socket->errorString());
        break;
    }
    fail(why);
}

void TcpTransport::fail(const QString &why)
{
    // Called inside the socket's own signals: the socket is only aborted here, and whoever hears
    // of it (and may reconnect or destroy this transport) hears it from the event loop.
    const bool wasConnected = m_connected;
    close();
    if (wasConnected)
        reportLost(why);
    else
        reportConnectFailed(why);
}

} // namespace krv
