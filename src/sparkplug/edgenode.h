#pragma once
// A Sparkplug B edge node: polls every controller of an inventory (the lines side by side, the
// stations of a line in turn over its one link) and publishes them on an MQTT broker as devices
// of one node, named by their inventory names.
//
// - Every connection to the broker gets the next bdSeq (0..255), and its will is the NDEATH
//   with that bdSeq. Once connected: NBIRTH (seq 0, bdSeq, "Node Control/Rebirth", node
//   metrics), then a DBIRTH with every metric for each controller that answers.
// - After every poll a DDATA with the metrics that changed, if any (report by exception).
// - A controller that stops answering gets a DDEATH naming the link error ("Link/error"); when
//   it answers again, a new DBIRTH.
// - seq steps on every message after the NBIRTH, wrapping 255 -> 0.
// - NCMD "Node Control/Rebirth" = true: the whole birth sequence again (same bdSeq).
// - DCMD "Commands/<start|stop|test|auto|manual>" = true runs that remote command through the
//   controller's polling cycle, as the monitoring page's buttons do, only when the node was
//   started with commands allowed; a stop while the generator supplies the load needs
//   "Commands/confirm" = true in the same DCMD. Refusals are logged; every command sent is
//   recorded in the history with its origin.
// - A host application that comes online after the NBIRTH (its state on spBv1.0/STATE/<id>,
//   online, time stamped after the birth): the whole birth sequence again, so that a host that
//   starts late learns the fleet.
// - stop() publishes the NDEATH itself and disconnects cleanly.
#include "fleet/inventory.h"
#include "session/controllersession.h"
#include "sparkplug/mqttclient.h"
#include "sparkplug/topic.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace krv {
class HistoryStore;
}

namespace krv::sparkplug {

class EdgeDevice;
struct Payload;

struct EdgeNodeOptions {
    QString group;
    QString node;
    int intervalMs = 1000;
    bool allowCommands = false;
    QString brokerName; // for the history's origin of a command ("mqtt://host:1883")
    // Every value in every DDATA instead of the changed ones (for comparisons only).
    bool reportAll = false;
    // Status read only by each controller's cycle, never ahead of a busy line (for comparisons only).
    bool noStatusAhead = false;
};

class EdgeNode : public QObject
{
    Q_OBJECT
public:
    // Turns a port as written (COMn) into a device; empty when there is none.
    using PortResolver = std::function<QString(const QString &port)>;

    EdgeNode(std::vector<Site> sites, EdgeNodeOptions options, BrokerOptions broker, SessionEnv env = {},
             QObject *parent = nullptr);
    ~EdgeNode() override;

    void setPortResolver(PortResolver r) { m_resolver = std::move(r); }
    // Where remote commands are recorded (none: not recorded).
    void setHistory(HistoryStore *history) { m_history = history; }

    // Opens the lines, starts polling and connects to the broker.
    void start();
    // NDEATH, disconnect, polling stopped.
    void stop();

    MqttClient &client() { return *m_client; }
    int lineCount() const { return int(m_lines.size()); }
    int deviceCount() const { return int(m_devices.size()); }
    // The bdSeq of the current (or last) connection.
    quint64 bdSeq() const { return m_bdSeq; }

signals:
    // One line for the log (standard error of krv740ctl publish).
    void log(const QString &line);

private:
    struct Line;
    void connected();
    void publishNodeBirth();
    void publishDeviceBirth(EdgeDevice *d);
    void publishDeviceData(EdgeDevice *d);
    void publishDeviceDeath(EdgeDevice *d, const QString &error);
    bool send(MessageType type, const QString &device, Payload &p, int qos = 0);
    void message(const QString &topic, const QByteArray &payload);
    void nodeCommand(const Payload &p);
    void deviceCommand(const QString &topic, const QString &device, const Payload &p);
    QByteArray deathPayload() const;
    void record(EdgeDevice *d, int index, const QString &outcome, const QString &origin);

    EdgeNodeOptions m_opt;
    SessionEnv m_env;
    PortResolver m_resolver;
    std::vector<Site> m_sites;
    std::vector<std::unique_ptr<Line>> m_lines;
    std::vector<EdgeDevice *> m_devices;
    std::unique_ptr<MqttClient> m_client;
    HistoryStore *m_history = nullptr;
    Sequence m_seq;
    Sequence m_bdSeqCounter;
    quint64 m_bdSeq = 0;
    bool m_nodeBorn = false;
    qint64 m_birthMs = 0; // time of the last NBIRTH
    // Commands sent for a DCMD, by device and command index: their origin, until the cycle
    // reports them.
    std::vector<std::pair<std::pair<EdgeDevice *, int>, QString>> m_pendingOrigins;
};

} // namespace krv::sparkplug
