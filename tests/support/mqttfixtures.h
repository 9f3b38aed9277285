/*
 * Starts and drives real processes around a Sparkplug test: a mosquitto broker with a generated
 * configuration in its own temporary directory, a TCP-only simulator, the publish command, and an
 * in-process MQTT listener. Readiness is checked with waitFor, which keeps the event loop running
 * so that QProcess and socket signals are delivered while it waits. Broker and TcpSim report the
 * URLs a test passes to the other parts. Listener appends every message it gets to its public
 * messages vector, which find, waitFind and the is() matcher search by index, so a test can look
 * for one message after another.
 */
#pragma once
// Real components for the Sparkplug tests and benchmarks: a mosquitto broker of the test's own
// (127.0.0.1, a free port, a generated configuration; never a system broker), krv740-sim
// processes serving stations on TCP, krv740ctl publish, and a subscriber that decodes every
// message with the project's Sparkplug code.
#include "sparkplug/mqttclient.h"
#include "sparkplug/payload.h"
#include "sparkplug/topic.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <unistd.h>

namespace krv::test {

// Searches the sbin directories first, since a user's search path often lacks them, then the plain
// search path; an empty result makes Broker::start fail at waitForStarted.
inline QString mosquittoBinary()
{
    const QString p = QStandardPaths::findExecutable(QStringLiteral("mosquitto"),
                                                     {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return p.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("mosquitto")) : p;
}

inline int freeTcpPort()
{
    // Listening on port 0 lets the system pick an unused port, which is read back before the
    // server is destroyed on return.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Waits (events running) until `done` or `ms` passed.
inline bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // On time-out done is checked once more, so a condition met during the last wait still
        // counts.
        if (t.elapsed() > ms)
            return done();
        QTest::qWait(10);
    }
    return true;
}

class Broker
{
public:
    // `extra`: further configuration lines of the listener (TLS, passwords).
    bool start(const QString &extra = {}, int port = 0)
    {
        // The port is chosen only once and then kept, so a start after stop brings the broker back
        // on the same port and URL, and clients can reconnect to it.
        if (!m_port)
            m_port = port ? port : freeTcpPort();
        QFile conf(m_dir.filePath(QStringLiteral("mosquitto.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        // Listens on loopback only; no persistence and no log output keep each run separate and
        // quiet.
        conf.write(QStringLiteral("listener %1 127.0.0.1\npersistence false\nlog_dest none\n").arg(m_port).toUtf8());
        // Started as root, mosquitto would change to its own user, who cannot read the test's
        // files (certificates, passwords).
        if (::getuid() == 0)
            conf.write("user root\n");
        // Without extra lines anonymous clients are allowed; with them the caller's lines replace
        // that default, so they must give their own access rules.
        conf.write(extra.isEmpty() ? "allow_anonymous true\n" : extra.toUtf8());
        conf.close();
        m_proc = std::make_unique<QProcess>();
        m_proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc->start(mosquittoBinary(), {QStringLiteral("-c"), conf.fileName()});
        if (!m_proc->waitForStarted(5000))
            return false;
        // A started process may not be listening yet: the broker counts as ready once a TCP
        // connection to its port succeeds, tried about every 10 ms with a 100 ms connect wait, for
        // up to 5 s.
        return waitFor(
            [this] {
                QTcpSocket s;
                s.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
                return s.waitForConnected(100);
            },
            5000);
    }
    void stop()
    {
        if (!m_proc)
            return;
        // Asks mosquitto to end with SIGTERM, waits at most 5 s, then releases the process object;
        // a second stop returns at once.
        m_proc->terminate();
        m_proc->waitForFinished(5000);
        m_proc.reset();
    }
    ~Broker() { stop(); }
    int port() const { return m_port; }
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(m_port); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    int m_port = 0;
    std::unique_ptr<QProcess> m_proc;
};

// A krv740-sim serving its stations on TCP only; its standard input takes commands.
class TcpSim
{
public:
    bool start(const QStringList &args)
    {
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        // Port 0 makes the simulator choose its own port, so the URL has to be read from its
        // output.
        m_proc.start(QStringLiteral(KRV740_SIM_BINARY),
                     QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--no-pty")} + args);
        if (!m_proc.waitForStarted(5000))
            return false;
        QByteArray out;
        // Output is gathered until a 'device: ' line appears; the URL is then taken from the 'tcp:
        // ' line in what was gathered, so both lines must have been printed by then.
        const bool ok = waitFor(
            [&] {
                out += m_proc.readAllStandardOutput();
                return out.contains("device: ");
            },
            10000);
        // mid(5) skips the five characters of 'tcp: '; if there are several such lines, the last
        // one wins.
        for (const QByteArray &l : out.split('\n'))
            if (l.startsWith("tcp: "))
                m_url = QString::fromUtf8(l.mid(5)).trimmed();
        return ok && !m_url.isEmpty();
    }
    void command(const QByteArray &line) { m_proc.write(line + '\n'); }
    QString url() const { return m_url; }
    ~TcpSim()
    {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }

private:
    QProcess m_proc;
    QString m_url;
};

// krv740ctl publish as a program; its standard error is kept.
class Publisher
{
public:
    explicit Publisher(const QString &dataHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the program's per-user data directory at the directory the test passes in, so
        // whatever it stores stays there.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        m_proc.setProcessEnvironment(env);
        // Standard error is appended only while the event loop runs (waitFor runs it), so err()
        // holds what arrived up to the last processed events.
        QObject::connect(&m_proc, &QProcess::readyReadStandardError, [this] { m_err += m_proc.readAllStandardError(); });
    }
    // Affects only the next start; a process already running keeps the environment it started
    // with.
    void setEnv(const QString &name, const QString &value)
    {
        QProcessEnvironment env = m_proc.processEnvironment();
        env.insert(name, value);
        m_proc.setProcessEnvironment(env);
    }
    bool start(const QStringList &args)
    {
        m_proc.start(QStringLiteral(KRV740_CTL_BINARY), QStringList{QStringLiteral("publish")} + args);
        return m_proc.waitForStarted(5000);
    }
    void terminate() { m_proc.terminate(); }
    void kill9() { m_proc.kill(); }
    // A process that has already stopped counts as finished at once, because waitForFinished
    // returns false for it.
    bool waitFinished(int ms = 10000) { return m_proc.state() == QProcess::NotRunning || m_proc.waitForFinished(ms); }
    int exitCode() const { return m_proc.exitCode(); }
    QString err() const { return QString::fromUtf8(m_err); }
    qint64 pid() const { return m_proc.processId(); }
    ~Publisher()
    {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }

private:
    QProcess m_proc;
    QByteArray m_err;
};

// One message as the listener got it: topic parsing and payload decoding are tried separately,
// each with its own success flag; atMs is wall-clock time at arrival and bytes is the raw payload
// size.
struct Received {
    QString topicText;
    sparkplug::Topic topic;
    bool parsed = false;
    bool decoded = false;
    sparkplug::Payload payload;
    qint64 atMs = 0;
    qint64 bytes = 0;
};

// Subscribes to everything of a Sparkplug group (again after every reconnection).
class Listener
{
public:
    explicit Listener(sparkplug::BrokerOptions o, const QString &pattern)
        : m_client(std::move(o)), m_pattern(pattern)
    {
        // Subscribing on every connected signal renews the subscription after each reconnection,
        // at QoS 1.
        QObject::connect(&m_client, &sparkplug::MqttClient::connected, [this] { m_client.subscribe(m_pattern, 1); });
        QObject::connect(&m_client, &sparkplug::MqttClient::messageReceived, [this](const QString &t, const QByteArray &b) {
            Received r;
            r.topicText = t;
            r.parsed = sparkplug::parseTopic(t, &r.topic);
            r.decoded = sparkplug::decode(b, &r.payload);
            r.atMs = QDateTime::currentMSecsSinceEpoch();
            r.bytes = b.size();
            messages.push_back(r);
        });
    }
    static sparkplug::BrokerOptions local(int port)
    {
        sparkplug::BrokerOptions o;
        o.host = QStringLiteral("127.0.0.1");
        o.port = port;
        // The process id keeps client ids apart between test processes on one broker; short retry
        // times bring the listener back soon after the broker restarts.
        o.clientId = QStringLiteral("listener-%1").arg(QCoreApplication::applicationPid());
        o.firstRetryMs = 200;
        o.maxRetryMs = 500;
        return o;
    }
    // True only once connected; the extra 200 ms wait happens only then, and the comma expression
    // yields true after it.
    bool connect()
    {
        m_client.connectToBroker();
        // Subscribed once the broker has answered the subscription: a ping round trip later.
        return waitFor([this] { return m_client.isConnected(); }, 5000) && (QTest::qWait(200), true);
    }
    sparkplug::MqttClient &client() { return m_client; }

    // Index of the first message from `from` on that matches.
    int find(const std::function<bool(const Received &)> &match, int from = 0) const
    {
        // A linear scan starting at `from`; -1 when nothing matches, so a caller can chain
        // searches by passing the last index plus one.
        for (int i = from; i < int(messages.size()); ++i)
            if (match(messages[i]))
                return i;
        return -1;
    }
    int waitFind(const std::function<bool(const Received &)> &match, int ms, int from = 0)
    {
        // Keeps the event loop running, so new messages keep arriving while it searches; -1 when
        // none matched within ms.
        int i = -1;
        waitFor([&] { return (i = find(match, from)) >= 0; }, ms);
        return i;
    }

    std::vector<Received> messages;

private:
    sparkplug::MqttClient m_client;
    QString m_pattern;
};

inline std::function<bool(const Received &)> is(sparkplug::MessageType type, const QString &device = {})
{
    return [type, device](const Received &r) {
        // An empty device matches every device of that message type; a topic that failed to parse
        // never matches.
        return r.parsed && r.topic.type == type && (device.isEmpty() || r.topic.device == device);
    };
}

} // namespace krv::test
