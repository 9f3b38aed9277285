/*
 * Measures the fleet window against a broker of its own. runOnce builds a FleetWindow, waits for
 * its status label to read Connected, then starts this same executable as a child process in
 * publisher mode. fleetPublisher runs a TestPublisher, which on connecting births five edge nodes
 * and one device per controller, then spreads DDATA over 100 ten-millisecond slots each second.
 * runOnce times the table until every row is online, then samples CPU and message rate over three
 * cumulative view phases. fleetViewBench runs this twice in one process, with batch time 0 and 250
 * ms, and prints the runs side by side.
 */
#include "bench_fleetview.h"
#include "benchbroker.h"
#include "benchcommon.h"
#include "config/parametermodel.h"
#include "mqttfixtures.h"
#include "sparkplug/devicemetrics.h"
#include "sparkplug/fleetmodel.h"
#include "sparkplug/ui/fleetwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace krv::bench {

namespace {

using namespace krv::sparkplug;

// Devices go to edge nodes by d % Nodes, so device 7 is published under edge3.
constexpr int Nodes = 5;
const QString Group = QStringLiteral("bench");

QString deviceName(int device)
{
    // Padded to four digits: device 0 is site-0001, so the phase-2 filter text site-01 is the
    // start of site-0100 to site-0199.
    return QStringLiteral("site-%1").arg(device + 1, 4, 10, QLatin1Char('0'));
}

// Every metric the edge node births a controller with: read-outs of a running set, lamps and
// lists, module, the factory configuration, the commands.
MetricSet birthMetrics(int device, qint64 now)
{
    LiveReadings r;
    // The run-time readout gets a clock-style string; every other value readout gets 100 plus its
    // index.
    for (int i = 0; i < ValueReadoutCount; ++i)
        r.set(Readout(i), i == int(Readout::RunTime) ? QStringLiteral("1234:05:09") : QString::number(100 + i));
    r.set(Readout::StateLine, QStringLiteral("Generator on load"));
    MetricSet m = readoutMetrics(r, 0, now);
    m.merge(statusMetrics(StatusReading{}, now));
    m.merge(moduleMetrics(ModuleType::AMF, 20, QStringLiteral("tcp://10.0.%1.1:4001").arg(device / 10), device % 10 + 1, now));
    // Built once and reused for every device, since nothing in it depends on the device.
    static const MetricSet config = [] {
        const ParameterModel model(Language::English);
        return configMetrics(model, 0);
    }();
    m.merge(config);
    m.merge(commandMetrics(now));
    m.set(linkErrorMetric(QString(), now));
    return m;
}

// A running set's second: voltage, frequency, power, battery and run time move.
QList<Metric> dataMetrics(int device, qint64 tick, qint64 now)
{
    // wobble steps through 0.0 to 0.6: tick 3 of device 5 gives 8 % 7 = 1, so 0.1, giving 229.1 V,
    // 49.81 Hz and 80.3 kW.
    const double wobble = double((tick + device) % 7) / 10.0;
    return {makeMetric(QStringLiteral("Readouts/gens_v1"), DataType::Double, 229.0 + wobble, now, QStringLiteral("V")),
            makeMetric(QStringLiteral("Readouts/gens_hz"), DataType::Double, 49.8 + wobble / 10.0, now, QStringLiteral("Hz")),
            makeMetric(QStringLiteral("Readouts/kw"), DataType::Double, 80.0 + wobble * 3.0, now, QStringLiteral("kW")),
            makeMetric(QStringLiteral("Readouts/battery_v"), DataType::Double, 27.1 + wobble / 10.0, now, QStringLiteral("V")),
            makeMetric(QStringLiteral("Readouts/run_time"), DataType::String,
                 QStringLiteral("1234:%1:%2").arg(tick / 60 % 60, 2, 10, QLatin1Char('0')).arg(tick % 60, 2, 10, QLatin1Char('0')),
                 now, QStringLiteral("h:min:s"))};
}

class TestPublisher : public QObject
{
public:
    TestPublisher(int port, int devices) : m_devices(devices), m_client(options(port))
    {
        // Births are sent only once connected, and births() starts the tick, so no DDATA precedes
        // its DBIRTH.
        QObject::connect(&m_client, &MqttClient::connected, this, [this] { births(); });
        m_tick.setTimerType(Qt::PreciseTimer);
        // 1000 / 100 = 10 ms per slot; the precise timer keeps the slots evenly spaced.
        m_tick.setInterval(1000 / Slots);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { data(); });
        m_client.connectToBroker();
    }

private:
    static constexpr int Slots = 100; // a second in 10 ms slots, the devices spread over them

    static BrokerOptions options(int port)
    {
        BrokerOptions o;
        o.host = QStringLiteral("127.0.0.1");
        o.port = port;
        o.clientId = QStringLiteral("krv740-fleet-publisher-%1").arg(QCoreApplication::applicationPid());
        return o;
    }

    void send(MessageType type, int node, const QString &device, Payload &p)
    {
        // Each edge node has one sequence shared by its NBIRTH, DBIRTHs and DDATAs, wrapping from
        // 255 to 0.
        p.seq = m_seq[size_t(node)];
        m_seq[size_t(node)] = (m_seq[size_t(node)] + 1) % 256;
        m_client.publish(topic(Group, type, QStringLiteral("edge%1").arg(node + 1), device), encode(p));
    }

    void births()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int n = 0; n < Nodes; ++n) {
            // Reset on every connect, so each NBIRTH carries sequence 0.
            m_seq[size_t(n)] = 0;
            Payload p;
            p.timestampMs = now;
            p.metrics = {makeMetric(metric::BdSeq, DataType::Int64, qint64(0), now),
                         makeMetric(metric::Rebirth, DataType::Boolean, false, now),
                         makeMetric(metric::Controllers, DataType::Int32, m_devices / Nodes, now)};
            send(MessageType::NBirth, n, {}, p);
        }
        for (int d = 0; d < m_devices; ++d) {
            Payload p;
            p.timestampMs = now;
            p.metrics = birthMetrics(d, now).metrics();
            send(MessageType::DBirth, d % Nodes, deviceName(d), p);
        }
        m_tick.start();
    }

    void data()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Slot s sends devices s, s+100, s+200 and so on, so each device is sent once per second;
        // 500 devices give 5 messages per slot.
        for (int d = m_slot; d < m_devices; d += Slots) {
            Payload p;
            p.timestampMs = now;
            p.metrics = dataMetrics(d, m_second, now);
            send(MessageType::DData, d % Nodes, deviceName(d), p);
        }
        // After the 100th slot the second advances, which drives the values in dataMetrics.
        if (++m_slot == Slots) {
            m_slot = 0;
            ++m_second;
        }
    }

    int m_devices;
    MqttClient m_client;
    QTimer m_tick;
    std::array<quint64, Nodes> m_seq{};
    int m_slot = 0;
    qint64 m_second = 0;
};

// The figures of one way of updating the table.
struct Run {
    // Stays -1 until runOnce measures it.
    qint64 fullMs = -1;    // publisher started -> every row online
    double fullCpuMs = 0;  // the view's CPU for it
    std::vector<double> cpuPercent; // per phase
    std::vector<double> messagesPerSecond;
    double rssMb = 0;
};

// Indexed by the phase numbers of runOnce's loop.
const char *const kPhases[] = {"sorted by controller", "sorted by last seen", "sorted by last seen, filtered (site-01)"};

} // namespace

int fleetPublisher(int port, int devices)
{
    // exec only returns if the loop is quit; runOnce ends this process with terminate.
    TestPublisher publisher(port, devices);
    return QCoreApplication::exec();
}

namespace {

bool runOnce(int batchMs, int seconds, int devices, int port, Run *run, QTextStream &out)
{
    FleetWindow w(Language::English);
    w.model().setBatchTime(batchMs);
    w.show();
    w.connectToBroker();
    auto *status = w.findChild<QLabel *>(QStringLiteral("Fleet_Status"));
    // Waits up to 5 s; a missing status label counts as not connected.
    if (!test::waitFor([&] { return status && status->text().contains(QLatin1String("Connected")); }, 5000)) {
        out << "the fleet view did not connect\n";
        return false;
    }
    QTest::qWait(200); // the subscription answered

    FleetModel &model = w.model();
    QProcess publisher;
    publisher.setProcessChannelMode(QProcess::ForwardedChannels);
    // processCpuSeconds counts this process alone, so the publisher's own CPU is excluded.
    const double cpuStart = processCpuSeconds();
    QElapsedTimer t;
    t.start();
    publisher.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(FleetPublisherName), QString::number(port), QString::number(devices)});
    // Up to 60 s, requiring both the row count and the online count to reach devices.
    const bool full = test::waitFor([&] { return model.rowCount() == devices && model.onlineCount() == devices; }, 60000);
    // Recorded even on a timeout, before the failure is reported.
    run->fullMs = t.elapsed();
    run->fullCpuMs = (processCpuSeconds() - cpuStart) * 1000.0;
    if (!full) {
        out << "the table did not fill: " << model.rowCount() << " rows, " << model.onlineCount() << " online\n";
        return false;
    }
    // The phases build on each other: phase 2 keeps phase 1's last-seen sort and adds the filter.
    for (int phase = 0; phase < 3; ++phase) {
        if (phase == 1)
            w.table()->sortByColumn(FleetModel::LastSeen, Qt::DescendingOrder);
        if (phase == 2)
            w.findChild<QLineEdit *>(QStringLiteral("Fleet_Filter"))->setText(QStringLiteral("site-01"));
        // The settling time lies outside the measured window.
        QTest::qWait(2000); // settled
        const double cpu0 = processCpuSeconds();
        const quint64 n0 = model.messageCount();
        QElapsedTimer m;
        m.start();
        QTest::qWait(seconds * 1000);
        const double wall = double(m.elapsed()) / 1000.0;
        // Percent of one core: 0.3 s of CPU over 10 s of wall time gives 3 %.
        run->cpuPercent.push_back(100.0 * (processCpuSeconds() - cpu0) / wall);
        run->messagesPerSecond.push_back(double(model.messageCount() - n0) / wall);
    }
    // Taken while the publisher is still sending.
    run->rssMb = residentMb();
    publisher.terminate();
    publisher.waitForFinished(3000);
    return true;
}

} // namespace

int fleetViewBench(int seconds, int devices, QTextStream &out)
{
    using namespace krv::test;
    Broker broker;
    if (!startBroker(broker, out))
        return 1;
    qputenv("KRV740_FLEET_BROKER", broker.url().toUtf8());
    qputenv("KRV740_FLEET_GROUP", Group.toUtf8());
    // Built for device 0 at time 0 only to report the birth's metric count and encoded size.
    const MetricSet birth = birthMetrics(0, 0);
    Payload birthPayload;
    birthPayload.metrics = birth.metrics();
    out << devices << " controllers of " << Nodes << " edge nodes, each a DBIRTH of " << birth.size() << " metrics ("
        << encode(birthPayload).size() << " bytes), then a DDATA of 5 metrics every second, " << seconds
        << " s measured per phase\n";
    out.flush();
    // The table told of every message at once, then of the messages of 250 ms together.
    Run each, batched;
    // The batched run starts only if the first run succeeded.
    if (!runOnce(0, seconds, devices, broker.port(), &each, out)
        || !runOnce(250, seconds, devices, broker.port(), &batched, out))
        return 1;
    auto pct = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral(" %"); };
    // Shows "-" when the base is zero or negative instead of dividing.
    auto ratio = [](double a, double b) { return b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("-"); };
    out << "                                  each message told  |  batched (250 ms)  |  batched / each\n";
    out << "first full table (every row online): " << each.fullMs << " ms (CPU " << QString::number(each.fullCpuMs, 'f', 0)
        << " ms)  |  " << batched.fullMs << " ms (CPU " << QString::number(batched.fullCpuMs, 'f', 0) << " ms)  |  "
        << ratio(batched.fullMs, each.fullMs) << " (CPU " << ratio(batched.fullCpuMs, each.fullCpuMs) << ")\n";
    for (int phase = 0; phase < 3; ++phase)
        out << "CPU of one core, " << kPhases[phase] << ": " << pct(each.cpuPercent[size_t(phase)]) << " ("
            << QString::number(each.messagesPerSecond[size_t(phase)], 'f', 0) << " msg/s)  |  "
            << pct(batched.cpuPercent[size_t(phase)]) << " ("
            << QString::number(batched.messagesPerSecond[size_t(phase)], 'f', 0) << " msg/s)  |  "
            << ratio(batched.cpuPercent[size_t(phase)], each.cpuPercent[size_t(phase)]) << "   (goal < 10 %)\n";
    out << "resident memory after the run: " << QString::number(each.rssMb, 'f', 1) << " MB  |  "
        << QString::number(batched.rssMb, 'f', 1) << " MB (the same process, the second window)\n";
    return 0;
}

} // namespace krv::bench
