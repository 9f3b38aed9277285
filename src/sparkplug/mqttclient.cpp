/*
 * Drives a libmosquitto client from the Qt event loop, with no thread of the library's own.
 * connectToBroker first probes the broker with a plain TCP connection bounded by connectTimeoutMs.
 * Only when the probe succeeds does connectNow build a fresh mosquitto client. Socket notifiers
 * then pump reads and writes, and a one-second timer runs the library's housekeeping. Failures
 * after the probe go through lost, which defers teardown to the event loop, emits disconnected and
 * schedules a retry whose delay doubles up to maxRetryMs. m_wanted says whether a connection is
 * desired; disconnectFromBroker clears it, which stops retries.
 */
#include "sparkplug/mqttclient.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <mosquitto.h>
#include <poll.h>

namespace krv::sparkplug {

namespace {
void initLibrary()
{
    // mosquitto_lib_init runs once per process, when the first client is built.
    static const bool done = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)done;
}

QByteArray local(const QString &s)
{
    return s.toLocal8Bit();
}

// Empty strings become null. For mosquitto_new, a null id makes the library pick a random one,
// which it allows only with a clean session, as requested below.
const char *orNull(const QByteArray &b)
{
    return b.isEmpty() ? nullptr : b.constData();
}
} // namespace

bool parseBrokerUrl(const QString &url, BrokerOptions *o, QString *error)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts")) || u.host().isEmpty()
        || (!u.path().isEmpty() && u.path() != QLatin1String("/"))) {
        *error = QStringLiteral("the broker must be given as mqtt://HOST:PORT or mqtts://HOST:PORT, not %1").arg(url);
        return false;
    }
    o->tls = scheme == QLatin1String("mqtts");
    o->host = u.host();
    o->port = u.port(o->tls ? 8883 : 1883);
    if (o->port < 1 || o->port > 65535) {
        *error = QStringLiteral("the broker's port must be 1..65535");
        return false;
    }
    return true;
}

MqttClient::MqttClient(BrokerOptions options, QObject *parent)
    : QObject(parent), m_opt(std::move(options)), m_misc(new QTimer(this)), m_retry(new QTimer(this)),
      m_probeTimeout(new QTimer(this))
{
    initLibrary();
    // This is the delay before the first retry; scheduleRetry doubles it after each failure.
    m_retryMs = m_opt.firstRetryMs;
    // misc runs the library's keep-alive handling, for which once a second is enough with
    // keep-alive periods in whole seconds.
    m_misc->setInterval(1000);
    connect(m_misc, &QTimer::timeout, this, &MqttClient::misc);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &MqttClient::probe);
    m_probeTimeout->setSingleShot(true);
    // When the probe gets no answer in time, its socket is abandoned, the failure is reported and
    // a retry is scheduled.
    connect(m_probeTimeout, &QTimer::timeout, this, [this] {
        if (m_probe) {
            m_probe->abort();
            m_probe->deleteLater();
            m_probe = nullptr;
        }
        emit disconnected(QStringLiteral("no connection to %1:%2 within %3 ms")
                              .arg(m_opt.host)
                              .arg(m_opt.port)
                              .arg(m_opt.connectTimeoutMs));
        scheduleRetry();
    });
}

MqttClient::~MqttClient()
{
    teardown();
}

// The will is stored and applied at each connectNow, so each connection can carry a different
// will.
void MqttClient::setWill(const QString &topic, const QByteArray &payload, int qos, bool retain)
{
    m_willTopic = topic;
    m_willPayload = payload;
    m_willQos = qos;
    m_willRetain = retain;
}

void MqttClient::connectToBroker()
{
    m_wanted = true;
    // An explicit connect restarts the backoff at firstRetryMs. Nothing new starts while a client
    // or a probe already exists.
    m_retryMs = m_opt.firstRetryMs;
    if (!m_mosq && !m_probe)
        probe();
}

void MqttClient::probe()
{
    // This stops a retry timer that fires after a disconnect, or while a connection is up or being
    // probed, from doing anything.
    if (!m_wanted || m_mosq || m_probe)
        return;
    m_probe = new QTcpSocket(this);
    // Once the TCP probe succeeds, its socket is dropped and the library opens its own connection.
    connect(m_probe, &QTcpSocket::connected, this, [this] {
        m_probeTimeout->stop();
        m_probe->abort();
        m_probe->deleteLater();
        m_probe = nullptr;
        connectNow();
    });
    connect(m_probe, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Errors from a probe that has already been given up are ignored.
        if (!m_probe)
            return;
        m_probeTimeout->stop();
        const QString why = m_probe->errorString();
        m_probe->deleteLater();
        m_probe = nullptr;
        emit disconnected(QStringLiteral("cannot connect to %1:%2: %3").arg(m_opt.host).arg(m_opt.port).arg(why));
        scheduleRetry();
    });
    // The timeout starts before connecting, so a lookup or connect that never finishes is still
    // bounded.
    m_probeTimeout->start(m_opt.connectTimeoutMs);
    m_probe->connectToHost(m_opt.host, quint16(m_opt.port));
}

void MqttClient::connectNow()
{
    // A fresh library client for every connection: nothing of a dropped one carries over.
    const QByteArray id = local(m_opt.clientId);
    // This object is the callback userdata, which the static callbacks cast back.
    m_mosq = mosquitto_new(orNull(id), true, this);
    if (!m_mosq)
        return lost(QStringLiteral("out of memory"));
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(m_mosq, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(m_mosq, &MqttClient::onDisconnect);
    mosquitto_message_callback_set(m_mosq, &MqttClient::onMessage);
    if (!m_opt.username.isEmpty())
        mosquitto_username_pw_set(m_mosq, local(m_opt.username).constData(),
                                  m_opt.password.isEmpty() ? nullptr : m_opt.password.toUtf8().constData());
    if (m_opt.tls || !m_opt.caFile.isEmpty()) {
        const QByteArray ca = local(m_opt.caFile), cert = local(m_opt.certFile), key = local(m_opt.keyFile);
        // A given CA file is the trust anchor; without one, the directory /etc/ssl/certs is used.
        const int rc = mosquitto_tls_set(m_mosq, orNull(ca), ca.isEmpty() ? "/etc/ssl/certs" : nullptr, orNull(cert),
                                         orNull(key), nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return lost(QStringLiteral("TLS set-up: %1").arg(QString::fromLocal8Bit(mosquitto_strerror(rc))));
    }
    // A listener of aboutToConnect can still call setWill for this connection, because the will is
    // registered just below.
    emit aboutToConnect();
    if (!m_willTopic.isEmpty())
        mosquitto_will_set(m_mosq, m_willTopic.toUtf8().constData(), int(m_willPayload.size()),
                           m_willPayload.constData(), m_willQos, m_willRetain);
    // Success here only means the socket is open and CONNECT is queued; connected is emitted from
    // onConnect once the broker accepts.
    const int rc = mosquitto_connect(m_mosq, local(m_opt.host).constData(), m_opt.port, m_opt.keepAliveS);
    if (rc != MOSQ_ERR_SUCCESS) {
        // MOSQ_ERR_ERRNO means the reason is in errno.
        const QString why = rc == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(strerror(errno))
                                                 : QString::fromLocal8Bit(mosquitto_strerror(rc));
        return lost(QStringLiteral("cannot connect to %1:%2: %3").arg(m_opt.host).arg(m_opt.port).arg(why));
    }
    const int fd = mosquitto_socket(m_mosq);
    // Notifiers watch the library's socket. The write notifier is enabled through updateWrite only
    // while the library has data queued, so it does not fire on an idle writable socket.
    m_read = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_read.get(), &QSocketNotifier::activated, this, &MqttClient::readReady);
    m_write = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(m_write.get(), &QSocketNotifier::activated, this, &MqttClient::writeReady);
    updateWrite();
    m_misc->start();
}

void MqttClient::onConnect(mosquitto *, void *self, int rc)
{
    auto *c = static_cast<MqttClient *>(self);
    // A non-zero CONNACK code is a refusal. It is handled as a loss, so retries continue with
    // backoff.
    if (rc != 0) {
        c->lost(QStringLiteral("the broker refused the connection: %1")
                    .arg(QString::fromLocal8Bit(mosquitto_connack_string(rc))));
        return;
    }
    c->m_connected = true;
    // An accepted connection resets the backoff.
    c->m_retryMs = c->m_opt.firstRetryMs;
    emit c->connected();
}

void MqttClient::onDisconnect(mosquitto *, void *self, int rc)
{
    auto *c = static_cast<MqttClient *>(self);
    // A disconnect after disconnectFromBroker is expected and is not reported.
    if (c->m_wanted)
        c->lost(QStringLiteral("connection lost (%1)").arg(QString::fromLocal8Bit(mosquitto_strerror(rc))));
}

void MqttClient::onMessage(mosquitto *, void *self, const mosquitto_message *msg)
{
    auto *c = static_cast<MqttClient *>(self);
    // The topic and payload are copied because the library owns the message only for the duration
    // of the callback.
    emit c->messageReceived(QString::fromUtf8(msg->topic),
                            QByteArray(static_cast<const char *>(msg->payload), msg->payloadlen));
}

// The library is never torn down inside its own call: a lost connection is handled from the
// event loop.
void MqttClient::lost(const QString &reason)
{
    // Several failures in one pass give a single report.
    if (m_lossPending)
        return;
    m_lossPending = true;
    // The notifiers are disabled at once, so no read or write reaches the library before the
    // deferred teardown.
    if (m_read)
        m_read->setEnabled(false);
    if (m_write)
        m_write->setEnabled(false);
    QTimer::singleShot(0, this, [this, reason] {
        m_lossPending = false;
        teardown();
        // If disconnectFromBroker ran in between, the client is torn down without a report or a
        // retry.
        if (!m_wanted)
            return;
        emit disconnected(reason);
        scheduleRetry();
    });
}

void MqttClient::scheduleRetry()
{
    if (!m_wanted)
        return;
    // With firstRetryMs 1000 and maxRetryMs 8000, the waits are 1000, 2000, 4000, 8000, 8000 ms.
    m_retry->start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, m_opt.maxRetryMs);
}

void MqttClient::teardown()
{
    m_connected = false;
    m_misc->stop();
    // The notifiers are released before mosquitto_destroy closes the socket they watch.
    m_read.reset();
    m_write.reset();
    if (m_mosq) {
        mosquitto_destroy(m_mosq);
        m_mosq = nullptr;
    }
}

void MqttClient::disconnectFromBroker()
{
    m_wanted = false;
    m_retry->stop();
    m_probeTimeout->stop();
    if (m_probe) {
        m_probe->abort();
        m_probe->deleteLater();
        m_probe = nullptr;
    }
    // A DISCONNECT is sent only over an accepted connection; otherwise the client is simply
    // destroyed.
    if (m_mosq && m_connected) {
        mosquitto_disconnect(m_mosq);
        // What is still queued (a last message, the DISCONNECT) goes out now, for at most 1 s.
        const int fd = mosquitto_socket(m_mosq);
        // Up to 20 polls of 50 ms each flush the queued bytes, stopping when nothing is left to
        // write or a write fails.
        for (int i = 0; i < 20 && fd >= 0 && mosquitto_want_write(m_mosq); ++i) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 50) > 0 && mosquitto_loop_write(m_mosq, 10) != MOSQ_ERR_SUCCESS)
                break;
        }
    }
    teardown();
}

bool MqttClient::publish(const QString &topic, const QByteArray &payload, int qos, bool retain)
{
    // Nothing is queued while not connected, so the caller must publish again after the next
    // connected signal.
    if (!m_mosq || !m_connected)
        return false;
    const int rc = mosquitto_publish(m_mosq, nullptr, topic.toUtf8().constData(), int(payload.size()),
                                     payload.constData(), qos, retain);
    // The library only queues the message; enabling the write notifier lets the event loop send
    // it.
    updateWrite();
    if (rc != MOSQ_ERR_SUCCESS)
        return false;
    ++m_published;
    // Only messages the library accepted are counted, and only their payload bytes.
    m_publishedBytes += quint64(payload.size());
    return true;
}

bool MqttClient::subscribe(const QString &pattern, int qos)
{
    if (!m_mosq || !m_connected)
        return false;
    const int rc = mosquitto_subscribe(m_mosq, nullptr, pattern.toUtf8().constData(), qos);
    updateWrite();
    return rc == MOSQ_ERR_SUCCESS;
}

void MqttClient::updateWrite()
{
    // The notifier is left alone during a pending loss, so the disabled notifiers stay off.
    if (m_write && m_mosq && !m_lossPending)
        m_write->setEnabled(mosquitto_want_write(m_mosq));
}

void MqttClient::readReady()
{
    if (!m_mosq || m_lossPending)
        return;
    // The library reads what the socket holds and runs the callbacks, onMessage among them, inside
    // this call.
    const int rc = mosquitto_loop_read(m_mosq, 100);
    // A failure after disconnectFromBroker, or while a loss is already pending, is not reported
    // again.
    if (rc != MOSQ_ERR_SUCCESS && !m_lossPending && m_wanted)
        return lost(rc == MOSQ_ERR_CONN_LOST ? QStringLiteral("the broker closed the connection")
                                             : QString::fromLocal8Bit(mosquitto_strerror(rc)));
    updateWrite();
}

void MqttClient::writeReady()
{
    if (!m_mosq || m_lossPending)
        return;
    const int rc = mosquitto_loop_write(m_mosq, 100);
    if (rc != MOSQ_ERR_SUCCESS && !m_lossPending && m_wanted)
        return lost(QString::fromLocal8Bit(mosquitto_strerror(rc)));
    updateWrite();
}

void MqttClient::misc()
{
    if (!m_mosq || m_lossPending)
        return;
    // A keep-alive failure reported here becomes a loss like any other.
    const int rc = mosquitto_loop_misc(m_mosq);
    if (rc != MOSQ_ERR_SUCCESS && !m_lossPending && m_wanted)
        return lost(QString::fromLocal8Bit(mosquitto_strerror(rc)));
    updateWrite();
}

} // namespace krv::sparkplug
