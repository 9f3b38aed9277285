#pragma once
// RTU frames over a TCP connection, as transparent serial device servers carry them:
// the same bytes (CRC included) that would go over the RS-485 line.
//
// open() starts connecting and returns at once; the transport is ready once connected.
// A connection that does not come up within the connect time-out, or is refused, fails
// with connectFailed(); a connection that drops later is lost().
#include "link/clock.h"
#include "link/transport.h"


class QTcpSocket;

namespace krv {

// Timing of network ports; process-wide defaults that new transports take.
struct NetworkTiming {
    int connectTimeoutMs = 3000;
    // Added to every reply time-out: the round trip through the network and the device server.
    int replyAllowanceMs = 200;

    static NetworkTiming defaults();
    static void setDefaults(const NetworkTiming &t);
};

class TcpTransport : public Transport
{
    Q_OBJECT
public:
    // `host` and `port` as in tcp://HOST:PORT; the connect time-out runs on `clock`.
    TcpTransport(const QString &host, quint16 port, QObject *parent = nullptr, Clock *clock = Clock::system());
    ~TcpTransport() override;

    // "tcp://HOST:PORT" split into its parts; false when the text is not of that form
    // (a port of 1..65535 and a host are required; IPv6 hosts in brackets).
    static bool parse(const QString &text, QString *host, quint16 *port);
    static bool isNetworkPort(const QString &text);

    OpenStatus open(QString *error = nullptr) override;
    void close() override;
    bool isOpen() const override;
    bool isReady() const override;
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void clearInput() override;
    QString name() const override;
    int replyAllowanceMs() const override { return m_timing.replyAllowanceMs; }
    bool isNetwork() const override { return true; }
    // Only text came before the close: a device server's notice ("busy, another client is
    // connected"), never an answer of the line.
    bool closedAsBusy() const override { return m_closedWithNotice; }

    void setTiming(const NetworkTiming &t) { m_timing = t; }
    const NetworkTiming &timing() const { return m_timing; }

private:
    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onConnectTimeout();
    void fail(const QString &why);
    QString peerText() const;

    QTcpSocket *m_socket;
    LinkTimer *m_connectTimer;
    QString m_host;
    quint16 m_port;
    NetworkTiming m_timing;
    bool m_connected = false;
    bool m_open = false;
    // Text a refusing server sent before closing (a short line), for the error shown.
    QByteArray m_recent;
    bool m_closedWithNotice = false;
};

} // namespace krv
