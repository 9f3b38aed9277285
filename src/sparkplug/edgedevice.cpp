#include "sparkplug/edgedevice.h"
#include "config/parametermodel.h"
#include "config/transfer.h"
#include "link/modbuslink.h"
#include "monitor/pollingcycle.h"
#include "sparkplug/devicemetrics.h"

#include <QDateTime>
#include <QTimer>

namespace krv::sparkplug {

namespace {
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool portGone(LinkError e)
{
    return e == LinkError::PortLost || e == LinkError::NotOpen || e == LinkError::OpenFailed
           || e == LinkError::PortBusy || e == LinkError::PermissionDenied;
}
} // namespace

EdgeDevice::EdgeDevice(Site site, ModbusLink &link, int intervalMs, QObject *parent)
    : QObject(parent), m_site(std::move(site)), m_link(link), m_session(link)
{
    m_session.stationAddress().set(m_site.station);
    // Metrics are for machines: their texts (state line, lists) are the English ones.
    m_session.values().language = Language::English;
    PollingCycle &cycle = m_session.polling();
    cycle.sampleTimer().setInterval(intervalMs);
    connect(&cycle, &PollingCycle::liveDecoded, this, [this](const LiveReadings &r) {
        m_liveOk = true;
        m_current.merge(readoutMetrics(r, m_session.polling().sensorTypeIndex(), nowMs()));
    });
    connect(&cycle, &PollingCycle::statusDecoded, this, [this](const StatusReading &s) {
        m_statusOk = true;
        m_current.merge(statusMetrics(s, nowMs()));
        m_statusWatch.start();
    });
    // The read ahead waits at most for the transaction on the line, a read-out at 9600 baud.
    constexpr int LongestWaitMs = 150;
    m_statusWatch.setSingleShot(true);
    m_statusWatch.setInterval(qMax(intervalMs / 2, intervalMs - LongestWaitMs));
    connect(&m_statusWatch, &QTimer::timeout, this, &EdgeDevice::statusDue);
    connect(&cycle, &PollingCycle::cycleFinished, this, &EdgeDevice::cycleFinished);
    connect(&cycle, &PollingCycle::remoteCommandSent, this, &EdgeDevice::commandSent);
    // The link is the line's: only this station's failures name this controller's error.
    connect(&m_link, &ModbusLink::transactionResult, this, [this](const LinkResult &r) {
        if (!r && (r.station == m_site.station || r.station == 0)) {
            m_lastError = r.diagnosis();
            // No port (a gateway that refuses or drops every connection, a device gone) is no
            // line noise to wait out: the controller is offline at the end of this cycle.
            m_portGone = m_portGone || portGone(r.error);
        }
    });
}

EdgeDevice::~EdgeDevice()
{
    stop();
}

void EdgeDevice::start()
{
    m_session.identifyForPolling([this](const Identification &r) {
        if (r.identified)
            startConfigRead();
        m_session.polling().sampleTimer().start();
        m_session.polling().tick();
    });
}

void EdgeDevice::stop()
{
    m_statusWatch.stop();
    m_session.polling().sampleTimer().stop();
    m_session.polling().cancel();
    m_session.abandonIdentification();
}

void EdgeDevice::failPort(const QString &why)
{
    stop();
    m_lastError = why;
    goOffline();
}

bool EdgeDevice::generatorOnLoad() const
{
    const Metric *m = m_current.find(QStringLiteral("Lamps/gens_on_load"));
    return m && m->value.toBool();
}

void EdgeDevice::cycleFinished(bool reidentification)
{
    const bool liveOk = m_liveOk, statusOk = m_statusOk;
    m_liveOk = m_statusOk = false;
    const bool portGone = m_portGone;
    m_portGone = false;
    if (m_session.linkLost() || (portGone && !liveOk && !statusOk)) {
        goOffline();
        return;
    }
    if (reidentification) {
        startConfigRead();
        return;
    }
    if (!liveOk || !statusOk)
        return;
    if (!m_configOk) {
        startConfigRead();
        return;
    }
    m_lastError.clear();
    if (!m_online) {
        m_current.merge(moduleMetrics(m_session.moduleType(), m_session.moduleVersion(), m_site.port, m_site.station,
                                      nowMs()));
        m_current.merge(m_config);
        m_current.merge(commandMetrics(nowMs()));
        m_current.set(linkErrorMetric(QString(), nowMs()));
        m_online = true;
        emit cameOnline();
        return;
    }
    emit changed();
}

void EdgeDevice::statusDue()
{
    // A cycle that is not waiting for the line reads the status itself at its next tick.
    PollingCycle &cycle = m_session.polling();
    if (!m_statusAhead || !m_online || m_watchPending || !cycle.cycleRunning() || m_session.linkLost())
        return;
    m_watchPending = true;
    cycle.readStatusAhead([this](bool ok) {
        m_watchPending = false;
        if (ok && m_online)
            emit changed();
    });
}

void EdgeDevice::startConfigRead()
{
    // One transfer holds a link at a time: another controller of the line reading its
    // configuration makes this one wait for a later cycle.
    if (m_configOk || m_reader || transferRunning(&m_link))
        return;
    m_model = std::make_unique<ParameterModel>(Language::English);
    TransferEnv env = sessionTransfer(m_session, m_model.get(), &m_session.values());
    env.openPort = [] { return true; };
    env.closePort = [] {};
    m_reader = std::make_unique<ConfigReader>(env);
    ConfigReader *reader = m_reader.get();
    reader->setFailurePrompt(
        [reader](std::function<void(bool)> answer) { answer(reader->attempts() < ConfigReadAttempts); });
    connect(reader, &ConfigReader::finished, this, &EdgeDevice::configRead);
    if (!reader->read())
        QTimer::singleShot(0, this, [this] { configRead(false); });
}

void EdgeDevice::configRead(bool ok)
{
    if (ok) {
        m_config = configMetrics(*m_model, nowMs());
        m_configOk = true;
    }
    // The reader is done with from the event loop, not inside its own signal.
    QTimer::singleShot(0, this, [this] {
        m_reader.reset();
        m_model.reset();
    });
}

void EdgeDevice::goOffline()
{
    m_configOk = false; // a controller that comes back may have another configuration
    if (!m_online)
        return;
    m_online = false;
    if (m_lastError.isEmpty())
        m_lastError = QStringLiteral("no answer");
    emit wentOffline(m_lastError);
}

} // namespace krv::sparkplug
