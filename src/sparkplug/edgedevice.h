#pragma once
// One controller of an edge node: its controller session on the line's link, its polling cycle,
// the configuration read once per birth, and its metrics as last read. It tells the edge node
// when it can be born (identified, configuration read, one good poll), when it has new values
// and when it stopped answering, with the link error that says why.
//
// Alarms first: on a line with more stations than fit into the interval each cycle waits its
// turn, so while its cycle waits a controller's status (lamps, alarm lists) is read ahead of the
// line's queued read-outs once an interval has nearly passed since its last status read, and a
// change goes out at once.
#include "fleet/inventory.h"
#include "session/controllersession.h"
#include "sparkplug/payload.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace krv {
class ConfigReader;
class ModbusLink;
class ParameterModel;
}

namespace krv::sparkplug {

class EdgeDevice : public QObject
{
    Q_OBJECT
public:
    // Attempts of the configuration read, as krv740ctl read makes them.
    static constexpr int ConfigReadAttempts = 3;

    EdgeDevice(Site site, ModbusLink &link, int intervalMs, QObject *parent = nullptr);
    ~EdgeDevice() override;

    // Identifies the controller and starts polling.
    void start();
    void stop();
    // The port cannot be used at all (it could not be opened): the controller is offline with
    // that reason until start() is called again.
    void failPort(const QString &why);
    // Off: the status is read only by the cycle (for comparisons).
    void setStatusAhead(bool on) { m_statusAhead = on; }

    const Site &site() const { return m_site; }
    ControllerSession &session() { return m_session; }
    bool online() const { return m_online; }
    // Every metric as last read (birth set).
    const MetricSet &metrics() const { return m_current; }
    QString lastError() const { return m_lastError; }
    bool generatorOnLoad() const;

    // What the edge node has published of this controller in the current broker session.
    bool born = false;
    MetricSet published;

signals:
    void cameOnline();
    void changed();
    void wentOffline(const QString &error);
    void commandSent(int index, bool ok);

private:
    void cycleFinished(bool reidentification);
    void startConfigRead();
    void configRead(bool ok);
    void goOffline();
    void statusDue();

    Site m_site;
    ModbusLink &m_link;
    ControllerSession m_session;
    std::unique_ptr<ParameterModel> m_model;
    std::unique_ptr<ConfigReader> m_reader;
    MetricSet m_config;     // read for this birth
    bool m_configOk = false;
    MetricSet m_current;
    bool m_liveOk = false;  // this cycle's reads
    bool m_statusOk = false;
    bool m_online = false;
    QString m_lastError;
    QTimer m_statusWatch;   // an interval (less the longest wait for the line) after a status read
    bool m_watchPending = false;
    bool m_statusAhead = true;
    bool m_portGone = false; // this cycle found no port
};

} // namespace krv::sparkplug
