/*
 * Runs a Sparkplug edge node. It groups the configured sites by the device their port resolves to,
 * and gives each group one line with a shared link and one EdgeDevice per controller. Each broker
 * connection takes a new bdSeq and sets a death will with it. Once connected, the node subscribes
 * to node commands, device commands and host states, then publishes its birth and a birth for each
 * controller already online. Device signals drive DBIRTH, DDATA and DDEATH, which are sent only
 * while both the node and the device are born. Accepted commands are queued on the device's
 * polling cycle and tracked in m_pendingOrigins until commandSent reports them.
 */
#include "sparkplug/edgenode.h"
#include "history/historystore.h"
#include "link/modbuslink.h"
#include "monitor/pollingcycle.h"
#include "monitor/remotecommands.h"
#include "sparkplug/devicemetrics.h"
#include "sparkplug/edgedevice.h"
#include "sparkplug/payload.h"

#include <QDateTime>
#include <QTimer>
#include <map>

namespace krv::sparkplug {

namespace {
// A port that cannot be opened is tried again this often.
constexpr int PortRetryMs = 5000;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// The controllers of one port, polled in turn over the link of one controller session.
struct EdgeNode::Line {
    explicit Line(const SessionEnv &env) : port(nullptr, nullptr, env) {}
    // Empty when the site's port could not be resolved to a device on this machine.
    QString device;
    QString written; // the port as the inventory writes it
    // Used to open the port and provide the link; each EdgeDevice builds its own session on that
    // link.
    ControllerSession port;
    std::vector<std::unique_ptr<EdgeDevice>> devices;
    // Single-shot timer that runs the open step again after a failed open.
    QTimer retry;
};

EdgeNode::EdgeNode(std::vector<Site> sites, EdgeNodeOptions options, BrokerOptions broker, SessionEnv env,
                   QObject *parent)
    : QObject(parent), m_opt(std::move(options)), m_env(std::move(env)), m_sites(std::move(sites)),
      m_client(std::make_unique<MqttClient>(std::move(broker)))
{
    connect(m_client.get(), &MqttClient::aboutToConnect, this, [this] {
        // Every connection has a bdSeq of its own; its will is the death with that number.
        m_bdSeq = m_bdSeqCounter.take();
        // A new connection counts as unborn until publishNodeBirth succeeds.
        m_nodeBorn = false;
        m_client->setWill(topic(m_opt.group, MessageType::NDeath, m_opt.node), deathPayload(), 1, false);
    });
    connect(m_client.get(), &MqttClient::connected, this, &EdgeNode::connected);
    connect(m_client.get(), &MqttClient::disconnected, this, [this](const QString &why) {
        // After a disconnect nothing counts as published, so the next connection births the node
        // and its devices again.
        m_nodeBorn = false;
        for (EdgeDevice *d : m_devices)
            d->born = false;
        emit log(QStringLiteral("broker: %1").arg(why));
    });
    connect(m_client.get(), &MqttClient::messageReceived, this, &EdgeNode::message);
}

EdgeNode::~EdgeNode()
{
    for (EdgeDevice *d : m_devices)
        d->stop();
}

void EdgeNode::start()
{
    // std::map orders the lines by device name, and sites that resolve to the same device share
    // one line and one link.
    std::map<QString, std::vector<Site>> byDevice;
    for (const Site &s : m_sites) {
        const QString device = m_resolver ? m_resolver(s.port) : s.port;
        // An unresolved port gets the key "?"+port, so each missing port still forms a line of its
        // own instead of merging with others under an empty key.
        byDevice[device.isEmpty() ? QStringLiteral("?") + s.port : device].push_back(s);
    }
    for (auto &[device, sites] : byDevice) {
        auto line = std::make_unique<Line>(m_env);
        // A key beginning with "?" marks a line that has no device to open.
        line->device = device.startsWith(QLatin1Char('?')) ? QString() : device;
        // The first site's port text names the line in log messages.
        line->written = sites.front().port;
        line->retry.setSingleShot(true);
        for (const Site &s : sites) {
            // Every device polls through the line's link, so the controllers of one port share one
            // request queue.
            auto d = std::make_unique<EdgeDevice>(s, line->port.link(), m_opt.intervalMs);
            EdgeDevice *dev = d.get();
            // The every-value comparison publishes at the cycle's polls only.
            dev->setStatusAhead(!m_opt.noStatusAhead && !m_opt.reportAll);
            connect(dev, &EdgeDevice::cameOnline, this, [this, dev] {
                emit log(QStringLiteral("%1: answers (%2, version %3)")
                             .arg(dev->site().name, dev->session().moduleTypeName())
                             .arg(dev->session().moduleVersion()));
                publishDeviceBirth(dev);
            });
            connect(dev, &EdgeDevice::changed, this, [this, dev] { publishDeviceData(dev); });
            connect(dev, &EdgeDevice::wentOffline, this, [this, dev](const QString &error) {
                emit log(QStringLiteral("%1: no longer answers: %2").arg(dev->site().name, error));
                publishDeviceDeath(dev, error);
            });
            connect(dev, &EdgeDevice::commandSent, this, [this, dev](int index, bool ok) {
                // Only the first pending entry for this device and command index is resolved and
                // removed.
                for (auto it = m_pendingOrigins.begin(); it != m_pendingOrigins.end(); ++it) {
                    if (it->first.first != dev || it->first.second != index)
                        continue;
                    record(dev, index, ok ? QStringLiteral("ok") : QStringLiteral("failed"), it->second);
                    emit log(QStringLiteral("%1: command %2 %3").arg(dev->site().name, QLatin1String(remoteCommand(index).verb),
                                                                     ok ? QStringLiteral("confirmed") : QStringLiteral("failed")));
                    m_pendingOrigins.erase(it);
                    break;
                }
            });
            m_devices.push_back(dev);
            line->devices.push_back(std::move(d));
        }
        Line *l = line.get();
        // open runs once right away and again on each retry. On success it starts every device of
        // the line; on failure it takes each device offline with the reason and rearms the timer.
        auto open = [this, l] {
            QString why;
            if (l->device.isEmpty())
                why = QStringLiteral("there is no port %1 on this machine").arg(l->written);
            else if (l->port.openPort(l->device, &why) == OpenStatus::Ok) {
                for (auto &d : l->devices)
                    d->start();
                return;
            } else {
                // The link's own diagnosis replaces openPort's text when it has one.
                const QString d = l->port.link().openResult().diagnosis();
                if (!d.isEmpty())
                    why = d;
            }
            // PortRetryMs / 1000 gives the "5 s" in the message.
            emit log(QStringLiteral("%1: %2; trying again in %3 s").arg(l->written, why).arg(PortRetryMs / 1000));
            for (auto &d : l->devices)
                d->failPort(why);
            l->retry.start(PortRetryMs);
        };
        connect(&l->retry, &QTimer::timeout, this, open);
        m_lines.push_back(std::move(line));
        open();
    }
    // The broker connection starts only after every line has opened or been scheduled for a retry.
    // Device births wait for the node birth in any case.
    m_client->connectToBroker();
}

void EdgeNode::stop()
{
    for (EdgeDevice *d : m_devices)
        d->stop();
    if (m_client->isConnected()) {
        // A clean end: the broker does not send the will, so the death is published here.
        m_client->publish(topic(m_opt.group, MessageType::NDeath, m_opt.node), deathPayload(), 1, false);
    }
    m_client->disconnectFromBroker();
    m_nodeBorn = false;
}

QByteArray EdgeNode::deathPayload() const
{
    Payload p;
    p.timestampMs = nowMs();
    // The death carries the current connection's bdSeq, the same number as the will.
    p.metrics.push_back(makeMetric(metric::BdSeq, DataType::Int64, qint64(m_bdSeq), p.timestampMs));
    return encode(p);
}

void EdgeNode::connected()
{
    emit log(QStringLiteral("broker: connected to %1:%2 (bdSeq %3)")
                 .arg(m_client->options().host)
                 .arg(m_client->options().port)
                 .arg(m_bdSeq));
    m_client->subscribe(topic(m_opt.group, MessageType::NCmd, m_opt.node), 1);
    // The "+" wildcard covers every device of this node, and below, every host.
    m_client->subscribe(topic(m_opt.group, MessageType::DCmd, m_opt.node, QStringLiteral("+")), 1);
    m_client->subscribe(stateTopic(QStringLiteral("+")), 1);
    publishNodeBirth();
}

void EdgeNode::publishNodeBirth()
{
    const qint64 t = nowMs();
    // Kept so that message() can ignore host states from before this birth.
    m_birthMs = t;
    Payload p;
    p.timestampMs = t;
    // The sequence restarts at each node birth, so NBIRTH takes the counter's first value.
    m_seq.reset();
    p.metrics.push_back(makeMetric(metric::BdSeq, DataType::Int64, qint64(m_bdSeq), t));
    p.metrics.push_back(makeMetric(metric::Rebirth, DataType::Boolean, false, t));
    p.metrics.push_back(makeMetric(metric::Lines, DataType::Int32, int(m_lines.size()), t));
    p.metrics.push_back(makeMetric(metric::Controllers, DataType::Int32, int(m_devices.size()), t));
    p.metrics.push_back(makeMetric(QStringLiteral("Node/commands_allowed"), DataType::Boolean, m_opt.allowCommands, t));
    // All devices are marked unborn first. Those online are born again below, and the others are
    // born when they come online.
    for (EdgeDevice *d : m_devices)
        d->born = false;
    // If the NBIRTH is not sent, no device birth is attempted.
    m_nodeBorn = send(MessageType::NBirth, {}, p);
    if (!m_nodeBorn)
        return;
    for (EdgeDevice *d : m_devices)
        if (d->online())
            publishDeviceBirth(d);
}

bool EdgeNode::send(MessageType type, const QString &device, Payload &p, int qos)
{
    // A message not sent for lack of a connection takes no sequence number.
    if (!m_client->isConnected())
        return false;
    p.seq = m_seq.take();
    return m_client->publish(topic(m_opt.group, type, m_opt.node, device), encode(p), qos, false);
}

void EdgeNode::publishDeviceBirth(EdgeDevice *d)
{
    if (!m_nodeBorn)
        return;
    Payload p;
    p.timestampMs = nowMs();
    p.metrics = d->metrics().metrics();
    // A DBIRTH carries every metric, and the set counts as published only when the send succeeds.
    if (send(MessageType::DBirth, d->site().name, p)) {
        d->born = true;
        d->published = d->metrics();
    }
}

void EdgeNode::publishDeviceData(EdgeDevice *d)
{
    if (!m_nodeBorn || !d->born)
        return;
    // Only metrics that differ from what was last published are sent.
    QList<Metric> changed = d->metrics().changedFrom(d->published);
    // reportAll sends every metric except the Config/ and Commands/ ones, which only a birth
    // carries.
    if (m_opt.reportAll) {
        changed.clear();
        for (const Metric &m : d->metrics().metrics())
            if (!m.name.startsWith(QLatin1String("Config/")) && !m.name.startsWith(metric::CommandPrefix))
                changed.push_back(m);
    }
    if (changed.isEmpty())
        return;
    Payload p;
    p.timestampMs = nowMs();
    p.metrics = changed;
    // published is updated only after a successful send, so the changes of a failed DDATA are sent
    // again next time.
    if (send(MessageType::DData, d->site().name, p))
        for (const Metric &m : changed)
            d->published.set(m);
}

void EdgeNode::publishDeviceDeath(EdgeDevice *d, const QString &error)
{
    if (!m_nodeBorn || !d->born)
        return;
    // born is cleared before sending, so the device's next online state brings a DBIRTH even if
    // this death is not sent.
    d->born = false;
    Payload p;
    p.timestampMs = nowMs();
    p.metrics.push_back(linkErrorMetric(error, p.timestampMs));
    send(MessageType::DDeath, d->site().name, p);
}

void EdgeNode::message(const QString &topicText, const QByteArray &bytes)
{
    bool online = false;
    qint64 since = 0;
    if (parseHostState(topicText, bytes, &online, &since)) {
        // A state kept by the broker from before this birth is no news.
        if (online && since > m_birthMs && m_client->isConnected()) {
            emit log(QStringLiteral("%1: a host came online; births again").arg(topicText));
            publishNodeBirth();
        }
        return;
    }
    Topic t;
    // Messages for another group or node, and unparsable topics, are dropped.
    if (!parseTopic(topicText, &t) || t.group != m_opt.group || t.node != m_opt.node)
        return;
    Payload p;
    if (!decode(bytes, &p)) {
        emit log(QStringLiteral("%1: not a Sparkplug payload; ignored").arg(topicText));
        return;
    }
    if (t.type == MessageType::NCmd)
        nodeCommand(p);
    else if (t.type == MessageType::DCmd)
        deviceCommand(topicText, t.device, p);
}

void EdgeNode::nodeCommand(const Payload &p)
{
    const Metric *m = p.find(metric::Rebirth);
    // Only a non-null, true Rebirth causes a birth.
    if (!m || m->isNull() || !m->value.toBool())
        return;
    emit log(QStringLiteral("rebirth asked"));
    if (m_client->isConnected())
        publishNodeBirth();
}

void EdgeNode::deviceCommand(const QString &topicText, const QString &device, const Payload &p)
{
    EdgeDevice *d = nullptr;
    // If two sites share a name, the last one in m_devices receives the command.
    for (EdgeDevice *x : m_devices)
        if (x->site().name == device)
            d = x;
    if (!d) {
        emit log(QStringLiteral("%1: no such controller; command ignored").arg(topicText));
        return;
    }
    const Metric *confirm = p.find(metric::Confirm);
    // A confirm in the payload applies to every command in the same payload.
    const bool confirmed = confirm && !confirm->isNull() && confirm->value.toBool();
    for (const Metric &m : p.metrics) {
        if (!m.name.startsWith(metric::CommandPrefix) || m.name == metric::Confirm || m.isNull() || !m.value.toBool())
            continue;
        // "Commands/start" gives "start" for the lookup.
        const int index = remoteCommandIndex(m.name.mid(metric::CommandPrefix.size()));
        if (index < 0) {
            emit log(QStringLiteral("%1: unknown command %2; ignored").arg(topicText, m.name));
            continue;
        }
        const QString verb = QLatin1String(remoteCommand(index).verb);
        if (!m_opt.allowCommands) {
            emit log(QStringLiteral("%1: command %2 refused: commands from the network are off (--allow-commands)")
                         .arg(topicText, verb));
            continue;
        }
        // The rules of the monitoring page's buttons: only for a controller that answers, and a
        // stop that would drop the load only when confirmed.
        if (!d->online()) {
            emit log(QStringLiteral("%1: command %2 refused: the controller does not answer").arg(topicText, verb));
            // This refusal is recorded in the history, while a refusal because commands are off is
            // only logged.
            record(d, index, QStringLiteral("refused: the controller does not answer"), topicText);
            continue;
        }
        // generatorOnLoad reads the device's latest gens_on_load lamp metric.
        if (verb == QLatin1String("stop") && d->generatorOnLoad() && !confirmed) {
            emit log(QStringLiteral("%1: command stop refused: the generator set supplies the load and %2 is not set")
                         .arg(topicText, metric::Confirm));
            record(d, index, QStringLiteral("refused: on load, not confirmed"), topicText);
            continue;
        }
        emit log(QStringLiteral("%1: command %2 accepted").arg(topicText, verb));
        // A command not sent yet is replaced by a later one, as a second button press within
        // one poll replaces the first.
        for (auto it = m_pendingOrigins.begin(); it != m_pendingOrigins.end();) {
            // Every pending command of this device is replaced, whatever its index, and each one
            // is recorded as replaced.
            if (it->first.first == d) {
                record(d, it->first.second, QStringLiteral("replaced by %1 before it was sent").arg(verb), it->second);
                it = m_pendingOrigins.erase(it);
            } else {
                ++it;
            }
        }
        // The origin topic is kept so that commandSent can record the outcome against it.
        m_pendingOrigins.push_back({{d, index}, topicText});
        d->session().polling().requestRemoteCommand(index);
    }
}

void EdgeNode::record(EdgeDevice *d, int index, const QString &outcome, const QString &origin)
{
    // Without a history store, outcomes are only logged.
    if (!m_history)
        return;
    HistoryEvent e;
    e.timeMs = nowMs();
    e.kind = EventKind::Command;
    e.text = QLatin1String(remoteCommand(index).verb);
    // Gives, for example, "ok; from Sparkplug DCMD <topic> via <brokerName>".
    e.detail = QStringLiteral("%1; from Sparkplug DCMD %2 via %3").arg(outcome, origin, m_opt.brokerName);
    e.source.module = d->session().moduleTypeName();
    e.source.station = d->site().station;
    e.source.port = d->site().port;
    e.source.program = QStringLiteral("krv740ctl publish");
    // A failure to record is logged and does not affect the command.
    if (!m_history->add(e))
        emit log(QStringLiteral("not recorded in the history: %1").arg(m_history->errorString()));
}

} // namespace krv::sparkplug
