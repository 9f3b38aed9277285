// krv740-bench sparkplug (SIMS=N STATIONS=K INTERVAL=MS SECONDS=S in the environment): one edge node
// (krv740ctl publish) serving N simulators x K stations on TCP with wire timing, through a
// mosquitto of its own: CPU and memory of the edge node, messages and bytes per controller per
// minute with report by exception against every value in every poll, and the time from an
// alarm bit set in a simulator to its DDATA at a subscriber.
#include "benchbroker.h"
#include "benchcommon.h"
#include "mqttfixtures.h"
#include "sparkplug/devicemetrics.h"

#include <QFile>
#include <QTemporaryDir>

namespace krv::bench {

namespace {

using namespace krv::test;
using namespace krv::sparkplug;

// CPU seconds (user plus system) and resident memory in MB of one process; a field stays zero when
// its /proc file cannot be read or parsed.
struct ProcStat {
    double cpuS = 0;
    double rssMb = 0;
};

// Reads a running process's CPU time from /proc/<pid>/stat and its resident set from
// /proc/<pid>/status, so the edge node can be measured from outside before and after a phase.
ProcStat procStat(qint64 pid)
{
    ProcStat s;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The command name in parentheses may hold spaces, so the split starts two characters past
        // the last ')'; the first part is then the state field, which puts utime and stime, both
        // in clock ticks, at indices 11 and 12.
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // A shorter line leaves cpuS at zero; the tick sum is turned into seconds with the
        // system's clock-tick rate.
        if (f.size() > 13)
            s.cpuS = (f[11].toDouble() + f[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A line such as "VmRSS:   12288 kB" yields 12288 after the label, and 12288 / 1024 gives 12.0
    // MB.
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &l : status.readAll().split('\n'))
            if (l.startsWith("VmRSS:"))
                s.rssMb = l.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return s;
}

// The figures of one publish run: CPU as a percentage of one core over the measured window, the
// RSS at its end, DDATA rates per controller per minute, the DBIRTH count and each alarm's latency
// in ms.
struct Phase {
    double cpuPercent = 0;
    double rssMb = 0;
    double msgsPerDevMin = 0;
    double bytesPerDevMin = 0;
    int born = 0;
    std::vector<double> latencies;
};

// An environment integer that is missing, unparsable, zero or negative falls back to `def`, so
// SIMS=0 runs 10 simulators.
int setting(const char *name, int def)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : def;
}

int sparkplugBench(const QStringList &, QTextStream &out)
{
    const int sims = setting("SIMS", 10);
    const int stations = setting("STATIONS", 10);
    const int interval = setting("INTERVAL", 1000);
    const int seconds = setting("SECONDS", 30);
    // Every simulator answers on the same station numbers, so 10 simulators x 10 stations give 100
    // controllers, each expected to send one DBIRTH.
    const int devices = sims * stations;
    Broker broker;
    if (!startBroker(broker, out))
        return 1;
    QTemporaryDir data;
    std::vector<std::unique_ptr<TcpSim>> simulators;
    // One CSV row per controller, named sim<s>-st<k>, with the simulator's URL as port and k as
    // station, for example "sim0-st3,<url>,3".
    QString inventory = QStringLiteral("name,port,station\n");
    QStringList list;
    for (int k = 1; k <= stations; ++k)
        list << QString::number(k);
    for (int s = 0; s < sims; ++s) {
        auto sim = std::make_unique<TcpSim>();
        if (!sim->start({QStringLiteral("--stations"), list.join(QLatin1Char(',')), QStringLiteral("--wire-timing"),
                         QStringLiteral("--speed"), QStringLiteral("0")})) {
            out << "simulator " << s << " did not start\n";
            return 1;
        }
        for (int k = 1; k <= stations; ++k)
            inventory += QStringLiteral("sim%1-st%2,%3,%2\n").arg(s).arg(k).arg(sim->url());
        simulators.push_back(std::move(sim));
    }
    const QString invPath = data.filePath(QStringLiteral("sites.csv"));
    {
        QFile f(invPath);
        f.open(QIODevice::WriteOnly);
        f.write(inventory.toUtf8());
    }
    out << devices << " controllers: " << sims << " simulators x " << stations
        << " stations on TCP, 9600 8N2 wire timing, generator sets idle, poll interval " << interval << " ms, "
        << seconds << " s measured per mode\n";
    out.flush();

    // Each call starts a fresh listener and edge node and stops the node at the end: reportAll
    // adds --report-all, statusAhead false adds --no-status-ahead, latency adds the alarm
    // measurement.
    auto runPhase = [&](bool reportAll, bool latency, bool statusAhead = true) {
        Phase ph;
        Listener l(Listener::local(broker.port()), QStringLiteral("spBv1.0/bench/#"));
        l.connect();
        Publisher pub(data.path());
        QStringList a{QStringLiteral("--inventory"), invPath, QStringLiteral("--broker"), broker.url(),
                      QStringLiteral("--group"), QStringLiteral("bench"), QStringLiteral("--node"), QStringLiteral("edge"),
                      QStringLiteral("--interval"), QString::number(interval), QStringLiteral("--net-allowance"),
                      QStringLiteral("0")};
        if (reportAll)
            a << QStringLiteral("--report-all");
        if (!statusAhead)
            a << QStringLiteral("--no-status-ahead");
        pub.start(a);
        // Waits up to 120 s for one DBIRTH per controller; on time-out the phase goes on anyway
        // and `born` shows how many arrived.
        waitFor([&] {
            int n = 0;
            for (const Received &r : l.messages)
                n += r.topic.type == MessageType::DBirth;
            return n >= devices;
        },
                120000);
        for (const Received &r : l.messages)
            ph.born += r.topic.type == MessageType::DBirth;
        QTest::qWait(2000); // past the births' first polls
        // Messages before this index, births and first polls, are left out of the rates.
        const int from = int(l.messages.size());
        const ProcStat s0 = procStat(pub.pid());
        QElapsedTimer t;
        t.start();
        QTest::qWait(seconds * 1000);
        const ProcStat s1 = procStat(pub.pid());
        const double el = double(t.elapsed()) / 1000.0;
        qint64 msgs = 0, bytes = 0;
        for (int i = from; i < int(l.messages.size()); ++i)
            if (l.messages[i].topic.type == MessageType::DData) {
                ++msgs;
                bytes += l.messages[i].bytes;
            }
        // For example 1.5 CPU seconds over a 30 s window gives 5 % of one core.
        ph.cpuPercent = 100.0 * (s1.cpuS - s0.cpuS) / el;
        ph.rssMb = s1.rssMb;
        // For example 3000 DDATA messages from 100 controllers over 30 s give 60 per controller
        // per minute.
        ph.msgsPerDevMin = double(msgs) / devices / el * 60.0;
        ph.bytesPerDevMin = double(bytes) / devices / el * 60.0;
        if (latency) {
            // A warning bit set on station 1 (the one a simulator's commands reach) of each
            // simulator in turn and cleared again: at least ten changes.
            for (int i = 0; i < qBound(5, sims, 10); ++i) {
                const int s = i % sims;
                for (const bool on : {true, false}) {
                    const QString dev = QStringLiteral("sim%1-st1").arg(s);
                    const int before = int(l.messages.size());
                    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
                    simulators[size_t(s)]->command(on ? "alarm 24 on" : "alarm 24 off");
                    // Looks only past `before`, for a DDATA of that device whose warning text has
                    // "High temp" exactly when the bit is on; -1 after 10 s, and then no latency
                    // is recorded.
                    const int i = l.waitFind(
                        [&](const Received &r) {
                            const Metric *w = r.payload.find(metric::Warnings);
                            return is(MessageType::DData, dev)(r) && w
                                   && w->value.toString().contains(QLatin1String("High temp")) == on;
                        },
                        10000, before);
                    if (i >= 0)
                        ph.latencies.push_back(double(l.messages[size_t(i)].atMs - t0));
                }
            }
        }
        pub.terminate();
        pub.waitFinished();
        return ph;
    };

    // The runs go one after another, each with its own edge node; only the first two time alarms,
    // and the cycle-only run's rates are not printed.
    const Phase rbe = runPhase(false, true);
    const Phase cycleOnly = runPhase(false, true, false);
    const Phase all = runPhase(true, false);
    out << QStringLiteral("births: %1 of %2 controllers (report by exception run), %3 (every-value run)\n")
               .arg(rbe.born)
               .arg(devices)
               .arg(all.born);
    out << QStringLiteral("edge node, report by exception: CPU %1 % of one core, RSS %2 MB\n")
               .arg(rbe.cpuPercent, 0, 'f', 1)
               .arg(rbe.rssMb, 0, 'f', 1);
    out << QStringLiteral("edge node, every value every poll: CPU %1 % of one core, RSS %2 MB\n")
               .arg(all.cpuPercent, 0, 'f', 1)
               .arg(all.rssMb, 0, 'f', 1);
    out << QStringLiteral("per controller per minute, idle: report by exception %1 messages / %2 bytes; "
                          "every value %3 messages / %4 bytes; ratio %5 (bytes)\n")
               .arg(rbe.msgsPerDevMin, 0, 'f', 2)
               .arg(rbe.bytesPerDevMin, 0, 'f', 0)
               .arg(all.msgsPerDevMin, 0, 'f', 2)
               .arg(all.bytesPerDevMin, 0, 'f', 0)
               .arg(all.bytesPerDevMin > 0 ? rbe.bytesPerDevMin / all.bytesPerDevMin : 0, 0, 'f', 4);
    for (const Phase *ph : {&rbe, &cycleOnly}) {
        const QString how = ph == &rbe ? QStringLiteral("status read ahead of a busy line's read-outs")
                                       : QStringLiteral("status only in each controller's cycle (--no-status-ahead)");
        if (!ph->latencies.empty())
            out << QStringLiteral("alarm bit to DDATA at a subscriber, %5: median %1 ms, max %2 ms over %3 changes "
                                  "(goal: interval %4 ms + 50 ms); edge node CPU %6 %\n")
                       .arg(median(ph->latencies), 0, 'f', 0)
                       .arg(*std::max_element(ph->latencies.begin(), ph->latencies.end()), 0, 'f', 0)
                       .arg(ph->latencies.size())
                       .arg(interval)
                       .arg(how)
                       .arg(ph->cpuPercent, 0, 'f', 1);
        else
            out << "alarm bit to DDATA, " << how << ": no change arrived\n";
    }
    // The ratio of medians needs at least one latency from each run.
    if (!rbe.latencies.empty() && !cycleOnly.latencies.empty())
        out << QStringLiteral("median ratio ahead / cycle only: %1\n")
                   .arg(median(rbe.latencies) / median(cycleOnly.latencies), 0, 'f', 2);
    return 0;
}

const Registrar reg(QStringLiteral("sparkplug"),
                    QStringLiteral("edge node with many simulated controllers: CPU, RSS, messages, alarm latency "
                                   "(SIMS=10 STATIONS=10 INTERVAL=1000 SECONDS=30)"),
                    sparkplugBench);

} // namespace
} // namespace krv::bench
