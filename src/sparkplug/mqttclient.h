#pragma once
// An MQTT client (libmosquitto) driven by the Qt event loop: the connection's socket is watched
// by socket notifiers (read always, write while the library has bytes to send) and a timer
// keeps the connection alive (pings, time-outs). No thread and no busy loop.
//
// Connecting first checks with a non-blocking TCP connection that the broker can be reached
// (within the connect time-out), so that the library's own connect, which blocks, only runs
// when it returns at once. A connection that drops, or a broker that cannot be reached, is
// tried again after 1 s, then after twice the previous wait, at most every 30 s, until
// disconnectFromBroker().
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;
class QTcpSocket;
class QTimer;
struct mosquitto;
struct mosquitto_message;

namespace krv::sparkplug {

struct BrokerOptions {
    QString host;
    int port = 1883;
    bool tls = false;      // mqtts:// or a CA file given
    QString clientId;
    QString username;
    QString password;
    QString caFile;
    QString certFile;      // client certificate (with keyFile)
    QString keyFile;
    int keepAliveS = 10;
    int connectTimeoutMs = 3000;
    int firstRetryMs = 1000;
    int maxRetryMs = 30000;
};

// "mqtt://HOST:PORT" (1883 by default) or "mqtts://HOST:PORT" (8883, TLS). False with the
// reason for anything else.
bool parseBrokerUrl(const QString &url, BrokerOptions *o, QString *error);

class MqttClient : public QObject
{
    Q_OBJECT
public:
    explicit MqttClient(BrokerOptions options, QObject *parent = nullptr);
    ~MqttClient() override;

    const BrokerOptions &options() const { return m_opt; }

    // The will of the next connection (set it in aboutToConnect for a will that changes with
    // every connection). An empty topic: none.
    void setWill(const QString &topic, const QByteArray &payload, int qos, bool retain);

    // Starts connecting (and keeps reconnecting); connected() tells when the broker accepted.
    void connectToBroker();
    // Sends what is queued and a DISCONNECT, closes the connection and stops reconnecting.
    void disconnectFromBroker();
    bool isConnected() const { return m_connected; }

    // False when not connected or the library refused.
    bool publish(const QString &topic, const QByteArray &payload, int qos = 0, bool retain = false);
    bool subscribe(const QString &pattern, int qos = 0);

    // Messages and bytes published since the start (payload bytes).
    quint64 publishedMessages() const { return m_published; }
    quint64 publishedBytes() const { return m_publishedBytes; }

signals:
    // Right before a connection attempt's CONNECT: the place to set its will.
    void aboutToConnect();
    void connected();
    // A connection ended or an attempt failed; `reason` says why.
    void disconnected(const QString &reason);
    void messageReceived(const QString &topic, const QByteArray &payload);

private:
    static void onConnect(mosquitto *, void *self, int rc);
    static void onDisconnect(mosquitto *, void *self, int rc);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *msg);

    void probe();
    void connectNow();
    void lost(const QString &reason);
    void scheduleRetry();
    void teardown();
    void updateWrite();
    void readReady();
    void writeReady();
    void misc();

    BrokerOptions m_opt;
    mosquitto *m_mosq = nullptr;
    std::unique_ptr<QSocketNotifier> m_read;
    std::unique_ptr<QSocketNotifier> m_write;
    QTimer *m_misc;
    QTimer *m_retry;
    QTimer *m_probeTimeout;
    QTcpSocket *m_probe = nullptr;
    QString m_willTopic;
    QByteArray m_willPayload;
    int m_willQos = 0;
    bool m_willRetain = false;
    bool m_wanted = false;   // connectToBroker() until disconnectFromBroker()
    bool m_connected = false;
    bool m_lossPending = false;
    int m_retryMs = 0;
    quint64 m_published = 0;
    quint64 m_publishedBytes = 0;
};

} // namespace krv::sparkplug
