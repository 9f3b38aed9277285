// The Sparkplug B edge node (krv740ctl publish) against a real mosquitto started by the test,
// with simulated controllers (krv740-sim on TCP) as the stations; every message is decoded with
// the project's own Sparkplug code.
#include "history/historystore.h"
#include "monitor/readouts.h"
#include "ctlrun.h"
#include "mqttfixtures.h"
#include "sparkplug/devicemetrics.h"
#include "sparkplug/fleetconnection.h"
#include "sparkplug/fleetmodel.h"

#include <QtTest>
#include <signal.h>

using namespace krv;
using namespace krv::sparkplug;
using namespace krv::test;

namespace {

// Sparkplug group and edge node ids, used both in the publisher's arguments and in every topic
// filter and check.
const QString G = QStringLiteral("plant");
const QString N = QStringLiteral("edge1");

// Returns -1 when the metric is absent, so comparisons against real values fail instead of
// dereferencing null.
qint64 int64Metric(const Received &r, const QString &name)
{
    const Metric *m = r.payload.find(name);
    return m ? m->value.toLongLong() : -1;
}

// A missing metric reads "<missing>", which makes a failed QCOMPARE show the cause.
QString text(const Received &r, const QString &name)
{
    const Metric *m = r.payload.find(name);
    return m ? m->value.toString() : QStringLiteral("<missing>");
}

// Every message of the node after its first NBIRTH steps seq by one, 255 wrapping to 0; an
// NBIRTH starts again at 0 and an NDEATH carries none.
bool seqContinuous(const std::vector<Received> &messages, QString *why)
{
    // -1 means no sequenced message has been seen yet, so the first one sets the expectation
    // without a check.
    int expected = -1;
    for (const Received &r : messages) {
        // Only this node's own messages count; unparsed ones and NCMD/DCMD, which hosts publish
        // toward the node, are skipped.
        if (!r.parsed || r.topic.node != N || r.topic.type == MessageType::NCmd || r.topic.type == MessageType::DCmd)
            continue;
        if (r.topic.type == MessageType::NDeath) {
            // A death carries no seq and leaves the expectation unchanged; the next NBIRTH resets
            // it.
            if (r.payload.seq) {
                *why = QStringLiteral("NDEATH with a seq");
                return false;
            }
            continue;
        }
        if (!r.payload.seq) {
            *why = r.topicText + QStringLiteral(" without seq");
            return false;
        }
        const int seq = int(*r.payload.seq);
        // Each NBIRTH must restart at 0, whatever came before it.
        if (r.topic.type == MessageType::NBirth) {
            if (seq != 0) {
                *why = QStringLiteral("NBIRTH seq %1").arg(seq);
                return false;
            }
        } else if (expected >= 0 && seq != expected) {
            *why = QStringLiteral("%1 seq %2, expected %3").arg(r.topicText).arg(seq).arg(expected);
            return false;
        }
        // Wraps modulo 256: after seq 255 the next expected value is 0.
        expected = (seq + 1) % 256;
    }
    return true;
}

} // namespace

// Every slot gets a fresh broker from init() and tears down sims, broker and data in cleanup().
class TestSparkplug : public QObject
{
    Q_OBJECT

    // The fleet: sim A with stations 1 (AMF) and 2 (ASM), sim B with station 1; generator sets
    // frozen, so that values change only by the test's commands.
    std::unique_ptr<Broker> m_broker;
    // Each TcpSim is a separate krv740-sim process on TCP; the NBIRTH counts each one as a line
    // (Lines = 2).
    std::unique_ptr<TcpSim> m_simA, m_simB;
    // Holds the inventory file and the publisher's data, where the history ends up under
    // krv740/history.sqlite.
    std::unique_ptr<QTemporaryDir> m_data;
    QString m_inventory;

    // The default "--speed 0" freezes the generator sets; seqWraps passes "--speed 30" to make
    // them busy.
    void startFleet(const QStringList &simArgs = {QStringLiteral("--speed"), QStringLiteral("0")})
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_simA = std::make_unique<TcpSim>();
        m_simB = std::make_unique<TcpSim>();
        // Sim A serves station 1 (AMF by default) and station 2 as ASM; sim B serves only station
        // 1.
        QVERIFY(m_simA->start(QStringList{QStringLiteral("--stations"), QStringLiteral("1,2:asm")} + simArgs));
        QVERIFY(m_simB->start(simArgs));
        m_inventory = m_data->filePath(QStringLiteral("sites.csv"));
        // Three inventory rows: north-1 and north-2 on sim A's URL, south on sim B's, so one
        // DDEATH on sim B leaves sim A's devices alone.
        writeFile(m_inventory, QStringLiteral("name,port,station\nnorth-1,%1,1\nnorth-2,%1,2\nsouth,%2,1\n")
                                   .arg(m_simA->url(), m_simB->url())
                                   .toUtf8());
    }
    // Polls every 200 ms by default; "--net-allowance 0" is passed on every run.
    QStringList publishArgs(const QString &brokerUrl, int intervalMs = 200) const
    {
        return {QStringLiteral("--inventory"), m_inventory, QStringLiteral("--broker"), brokerUrl,
                QStringLiteral("--group"), G, QStringLiteral("--node"), N, QStringLiteral("--interval"),
                QString::number(intervalMs), QStringLiteral("--net-allowance"), QStringLiteral("0")};
    }
    // Waits for the node's NBIRTH and the DBIRTH of all three controllers after message `from`.
    bool allBorn(Listener &l, int from = 0, int ms = 15000)
    {
        // Waits for each device's DBIRTH in turn, each search starting at message index `from`
        // with up to `ms` milliseconds.
        for (const char *d : {"north-1", "north-2", "south"})
            if (l.waitFind(is(MessageType::DBirth, QLatin1String(d)), ms, from) < 0)
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        // Fails the whole run at once when mosquitto is absent, rather than letting every slot
        // time out.
        QVERIFY2(!mosquittoBinary().isEmpty(), "mosquitto is not installed (scripts/setup.sh installs it)");
    }

    void init()
    {
        // A new mosquitto per test, so bdSeq and retained state never carry over between tests.
        m_broker = std::make_unique<Broker>();
        QVERIFY(m_broker->start());
    }

    void cleanup()
    {
        // Simulators first, then the broker, then the temporary data directory they used.
        m_simA.reset();
        m_simB.reset();
        m_broker.reset();
        m_data.reset();
    }

    // NBIRTH seq 0 with bdSeq 0; a DBIRTH per controller with every metric and its type; then
    // DDATA only for what changed.
    void birthsAndReportByException()
    {
        startFleet();
        Listener l(Listener::local(m_broker->port()), QStringLiteral("spBv1.0/%1/#").arg(G));
        QVERIFY(l.connect());
        Publisher pub(m_data->path());
        QVERIFY(pub.start(publishArgs(m_broker->url())));
        QVERIFY2(allBorn(l), qPrintable(pub.err()));

        // Found by searching from the start, after allBorn has confirmed every DBIRTH.
        const int nb = l.find(is(MessageType::NBirth));
        QVERIFY(nb >= 0);
        const Received &birth = l.messages[nb];
        QVERIFY(birth.decoded);
        QCOMPARE(*birth.payload.seq, quint64(0));
        // The first connection's bdSeq is 0; the later NDEATH must repeat it.
        QCOMPARE(int64Metric(birth, metric::BdSeq), qint64(0));
        QCOMPARE(birth.payload.find(metric::BdSeq)->type, DataType::Int64);
        QCOMPARE(birth.payload.find(metric::Rebirth)->type, DataType::Boolean);
        QCOMPARE(birth.payload.find(metric::Rebirth)->value.toBool(), false);
        // Three controllers over two lines, one per simulator.
        QCOMPARE(int64Metric(birth, metric::Controllers), qint64(3));
        QCOMPARE(int64Metric(birth, metric::Lines), qint64(2));

        const Received &north2 = l.messages[l.find(is(MessageType::DBirth, QStringLiteral("north-2")))];
        QCOMPARE(text(north2, metric::ModuleType), QStringLiteral("Auto Start Module"));
        QCOMPARE(int64Metric(north2, metric::Station), qint64(2));
        QCOMPARE(text(north2, metric::Port), m_simA->url());
        const Received &north1 = l.messages[l.find(is(MessageType::DBirth, QStringLiteral("north-1")))];
        QCOMPARE(text(north1, metric::ModuleType), QStringLiteral("AMF Module"));

        // Every read-out by its key; the run time as text, the others as numbers with units.
        for (int i = 0; i < ValueReadoutCount; ++i) {
            // Readout metric names are "Readouts/" followed by the readout's key, one per value
            // readout.
            const QString name = QStringLiteral("Readouts/") + readoutKey(Readout(i));
            const Metric *m = north1.payload.find(name);
            QVERIFY2(m, qPrintable(name));
            // Run time is text (h:mm:ss); every other value readout is a double.
            QCOMPARE(m->type, Readout(i) == Readout::RunTime ? DataType::String : DataType::Double);
            QVERIFY2(m->timestampMs > 0, qPrintable(name));
        }
        struct Expect {
            const char *name;
            DataType type;
            const char *unit;
        };
        // Name, type and unit for a sample of metric groups; an empty unit means the metric
        // carries none.
        const Expect expected[] = {
            {"Readouts/gens_hz", DataType::Double, "Hz"},    {"Readouts/battery_v", DataType::Double, "V"},
            {"Readouts/rpm", DataType::Double, "rpm"},       {"State/line", DataType::String, ""},
            {"State/mains", DataType::String, ""},           {"State/generator", DataType::String, ""},
            {"Alarms/warnings", DataType::String, ""},       {"Alarms/shutdowns", DataType::String, ""},
            {"Alarms/shutdown", DataType::Boolean, ""},      {"Lamps/auto", DataType::Boolean, ""},
            {"Lamps/gens_on_load", DataType::Boolean, ""},   {"Lamps/common_alarm", DataType::Boolean, ""},
            {"Module/type", DataType::String, ""},           {"Module/software_version", DataType::Int32, ""},
            {"Link/error", DataType::String, ""},            {"Commands/start", DataType::Boolean, ""},
            {"Commands/stop", DataType::Boolean, ""},        {"Config/protection.generator_over_voltage_shutdown", DataType::Int32, "V"},
        };
        for (const Expect &e : expected) {
            const Metric *m = north1.payload.find(QLatin1String(e.name));
            QVERIFY2(m, e.name);
            QVERIFY2(m->type == e.type, e.name);
            QCOMPARE(m->unit, QString::fromUtf8(e.unit));
        }
        // The configuration as the controller holds it (factory default 264 V).
        QCOMPARE(north1.payload.find(QStringLiteral("Config/protection.generator_over_voltage_shutdown"))->value.toInt(), 264);
        QCOMPARE(text(north1, metric::Warnings), QString());

        // Frozen sets: several polls and no DDATA at all.
        const int quiet = int(l.messages.size());
        // 1200 ms at a 200 ms interval is about six polls; with frozen sets none of them may
        // produce DDATA.
        QTest::qWait(1200);
        QCOMPARE(l.find(is(MessageType::DData), quiet), -1);

        // A warning on station 1 of sim A: one DDATA for north-1 with what changed only.
        m_simA->command("alarm 24 on");
        const int dd = l.waitFind(is(MessageType::DData, QStringLiteral("north-1")), 5000, quiet);
        QVERIFY2(dd >= 0, qPrintable(pub.err()));
        const Received &data = l.messages[dd];
        QCOMPARE(text(data, metric::Warnings), QStringLiteral("High temp"));
        // Report by exception: unchanged metrics such as the module type, mains voltage and
        // configuration are left out of the DDATA.
        QVERIFY(!data.payload.find(metric::ModuleType));
        QVERIFY(!data.payload.find(QStringLiteral("Readouts/mains_v1")));
        QVERIFY(!data.payload.find(QStringLiteral("Config/protection.generator_over_voltage_shutdown")));
        for (const Metric &m : data.payload.metrics)
            QVERIFY2(m.timestampMs > 0, qPrintable(m.name));
        // A further 600 ms (three polls) in which the other two devices must stay quiet.
        QTest::qWait(600);
        QCOMPARE(l.find(is(MessageType::DData, QStringLiteral("north-2")), quiet), -1);
        QCOMPARE(l.find(is(MessageType::DData, QStringLiteral("south")), quiet), -1);

        QString why;
        QVERIFY2(seqContinuous(l.messages, &why), qPrintable(why));

        // A clean stop publishes the death itself, with the birth's bdSeq.
        pub.terminate();
        QVERIFY(pub.waitFinished());
        QCOMPARE(pub.exitCode(), 0);
        const int death = l.waitFind(is(MessageType::NDeath), 3000);
        QVERIFY(death >= 0);
        QCOMPARE(int64Metric(l.messages[death], metric::BdSeq), qint64(0));
    }

    // A station that stops answering: DDEATH naming the link error; its return: a new DBIRTH.
    // The other line's controllers go on.
    void silencedStation()
    {
        startFleet();
        Listener l(Listener::local(m_broker->port()), QStringLiteral("spBv1.0/%1/#").arg(G));
        QVERIFY(l.connect());
        Publisher pub(m_data->path());
        QVERIFY(pub.start(publishArgs(m_broker->url())));
        QVERIFY2(allBorn(l), qPrintable(pub.err()));
        const int before = int(l.messages.size());
        // Sim B stops answering; only south is on it.
        m_simB->command("silent on");
        const int death = l.waitFind(is(MessageType::DDeath, QStringLiteral("south")), 10000, before);
        QVERIFY2(death >= 0, qPrintable(pub.err()));
        // The death names the link error, which must mention station 1.
        QVERIFY2(text(l.messages[death], metric::LinkError).contains(QLatin1String("station 1")),
                 qPrintable(text(l.messages[death], metric::LinkError)));
        // north-1 is on sim A and must not die.
        QCOMPARE(l.find(is(MessageType::DDeath, QStringLiteral("north-1")), before), -1);
        m_simB->command("silent off");
        // Searched from the death onward, so the earlier DBIRTH of south does not count.
        QVERIFY(l.waitFind(is(MessageType::DBirth, QStringLiteral("south")), 10000, death) >= 0);
        QString why;
        QVERIFY2(seqContinuous(l.messages, &why), qPrintable(why));
    }

    // kill -9: the broker delivers the will, an NDEATH with the bdSeq of the NBIRTH.
    void killedNodeDiesByWill()
    {
        startFleet();
        Listener l(Listener::local(m_broker->port()), QStringLiteral("spBv1.0/%1/#").arg(G));
        QVERIFY(l.connect());
        Publisher pub(m_data->path());
        QVERIFY(pub.start(publishArgs(m_broker->url())));
        const int nb = l.waitFind(is(MessageType::NBirth), 10000);
        QVERIFY(nb >= 0);
        ::kill(pid_t(pub.pid()), SIGKILL);
        const int death = l.waitFind(is(MessageType::NDeath), 5000, nb);
        QVERIFY(death >= 0);
        // The will must carry the same bdSeq as the NBIRTH of that connection.
        QCOMPARE(int64Metric(l.messages[death], metric::BdSeq), int64Metric(l.messages[nb], metric::BdSeq));
    }

    // NCMD "Node Control/Rebirth" = true: NBIRTH (seq 0, same bdSeq) and every DBIRTH again.
    void rebirthOnRequest()
    {
        startFleet();
        Listener l(Listener::local(m_broker->port()), QStringLiteral("spBv1.0/%1/#").arg(G));
        QVERIFY(l.connect());
        Publisher pub(m_data->path());
        QVERIFY(pub.start(publishArgs(m_broker->url())));
        QVERIFY2(allBorn(l), qPrintable(pub.err()));
        // The first NBIRTH, whose bdSeq the rebirth must keep.
        const int first = l.find(is(MessageType::NBirth));
        const int before = int(l.messages.size());
        Payload cmd;
        cmd.timestampMs = QDateTime::currentMSecsSinceEpoch();
        Metric m;
        m.name = metric::Rebirth;
        m.type = DataType::Boolean;
        m.value = true;
        cmd.metrics.push_back(m);
        // Published with QoS 1 on the node's NCMD topic.
        QVERIFY(l.client().publish(topic(G, MessageType::NCmd, N), encode(cmd), 1));
        const int again = l.waitFind(is(MessageType::NBirth), 5000, before);
        QVERIFY(again >= 0);
        // A rebirth on the same connection restarts seq at 0 but keeps bdSeq.
        QCOMPARE(*l.messages[again].payload.seq, quint64(0));
        QCOMPARE(int64Metric(l.messages[again], metric::BdSeq), int64Metric(l.messages[first], metric::BdSeq));
        QVERIFY(allBorn(l, again, 5000));
        QString why;
        QVERIFY2(seqContinuous(l.messages, &why), qPrintable(why));

        // A host application that comes online later (a fleet view opened now) gets the births
        // again; a state from before the birth, as a broker keeps one, does not.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const int beforeOld = int(l.messages.size());
        // A state timestamped 60 s earlier, like one a broker keeps; the node must not rebirth for
        // it.
        QVERIFY(l.client().publish(stateTopic(QStringLiteral("old-host")), hostStatePayload(true, now - 60000), 1));
        QTest::qWait(1000);
        QCOMPARE(l.find(is(MessageType::NBirth), beforeOld), -1);
        // A current online state from a new host triggers NBIRTH and every DBIRTH again.
        QVERIFY(l.client().publish(stateTopic(QStringLiteral("late-host")), hostStatePayload(true, now), 1));
        const int late = l.waitFind(is(MessageType::NBirth), 5000, beforeOld);
        QVERIFY(late >= 0);
        QVERIFY(allBorn(l, late, 5000));
    }

    // Remote commands from the network: refused (and only logged) without --allow-commands;
    // with it, carried out and recorded in the history with their origin.
    void commands_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("refused without --allow-commands") << false;
        QTest::newRow("run and recorded with --allow-commands") << true;
    }
    void commands()
    {
        // Same fleet and command; only --allow-commands differs between rows.
        QFETCH(bool, allow);
        startFleet();
        Listener l(Listener::local(m_broker->port()), QStringLiteral("spBv1.0/%1/#").arg(G));
        QVERIFY(l.connect());
        Publisher pub(m_data->path());
        QStringList args = publishArgs(m_broker->url());
        if (allow)
            args << QStringLiteral("--allow-commands");
        QVERIFY(pub.start(args));
        QVERIFY2(allBorn(l), qPrintable(pub.err()));
        const int birth = l.find(is(MessageType::DBirth, QStringLiteral("north-1")));
        // The set starts outside auto, so a lit auto lamp can only come from the command.
        QCOMPARE(l.messages[birth].payload.find(QStringLiteral("Lamps/auto"))->value.toBool(), false);
        const int before = int(l.messages.size());
        Payload cmd;
        Metric m;
        m.name = QStringLiteral("Commands/auto");
        m.type = DataType::Boolean;
        m.value = true;
        cmd.metrics.push_back(m);
        // The device command topic for north-1 under this group and node.
        const QString dcmd = topic(G, MessageType::DCmd, N, QStringLiteral("north-1"));
        QVERIFY(l.client().publish(dcmd, encode(cmd), 1));
        // Matches a north-1 DDATA whose auto lamp is true.
        auto autoOn = [](const Received &r) {
            const Metric *a = r.payload.find(QStringLiteral("Lamps/auto"));
            return is(MessageType::DData, QStringLiteral("north-1"))(r) && a && a->value.toBool();
        };
        HistoryStore history;
        if (allow) {
            QVERIFY2(l.waitFind(autoOn, 5000, before) >= 0, qPrintable(pub.err()));
            // The node logs on stderr that the command was confirmed.
            QVERIFY(waitFor([&] { return pub.err().contains(QLatin1String("command auto confirmed")); }, 3000));
            // History is written below the publisher's data directory.
            QVERIFY(history.open(m_data->filePath(QStringLiteral("krv740/history.sqlite"))));
            HistoryFilter f;
            f.kind = EventKind::Command;
            const QList<HistoryEvent> events = history.query(f);
            // Exactly one command event: text "auto", a detail starting with "ok" and naming the
            // DCMD topic, and a source of station 1 on sim A.
            QCOMPARE(events.size(), 1);
            QCOMPARE(events[0].text, QStringLiteral("auto"));
            QVERIFY2(events[0].detail.startsWith(QLatin1String("ok")), qPrintable(events[0].detail));
            QVERIFY2(events[0].detail.contains(dcmd), qPrintable(events[0].detail));
            QCOMPARE(events[0].source.station, 1);
            QCOMPARE(events[0].source.port, m_simA->url());
        } else {
            // Refused commands are only logged; after a further 800 ms no auto lamp may appear.
            QVERIFY(waitFor([&] { return pub.err().contains(QLatin1String("refused")); }, 5000));
            QTest::qWait(800);
            QCOMPARE(l.find(autoOn, before), -1);
            // With refusal, either no history file exists or it holds no event.
            QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("krv740/history.sqlite")))
                    || (history.open(m_data->filePath(QStringLiteral("krv740/history.sqlite"))) && history.count() == 0));
        }
    }

    // The broker away at the start and restarted mid-run: every connection births again with the
    // next bdSeq, and every controller is born again.
    void brokerDownAndRestarted()
    {
        startFleet();
        // Kept so that the listener, the node and the restarted broker all use the same port.
        const int port = m_broker->port();
        // The broker is down before the node starts, so the node's first connection attempts fail.
        m_broker->stop();
        Listener l(Listener::local(port), QStringLiteral("spBv1.0/%1/#").arg(G));
        l.client().connectToBroker(); // retries every 200..500 ms, before the node's 1 s, 2 s...
        Publisher pub(m_data->path());
        QVERIFY(pub.start(publishArgs(m_broker->url())));
        // 1.5 s with the broker away, covering several of the node's retries.
        QTest::qWait(1500);
        QVERIFY(m_broker->start({}, port));
        const int first = l.waitFind(is(MessageType::NBirth), 15000);
        QVERIFY2(first >= 0, qPrintable(pub.err()));
        // bdSeq 0: this is the first connection that reached the broker.
        QCOMPARE(int64Metric(l.messages[first], metric::BdSeq), qint64(0));
        QVERIFY(allBorn(l, first));

        // Prepared before the restart, to be published as soon as the listener is back.
        Payload cmd;
        Metric rebirth;
        rebirth.name = metric::Rebirth;
        rebirth.type = DataType::Boolean;
        rebirth.value = true;
        cmd.metrics.push_back(rebirth);
        // Down for 500 ms, then restarted on the same port.
        m_broker->stop();
        QTest::qWait(500);
        QVERIFY(m_broker->start({}, port));
        // Whichever of the node and this listener gets back to the broker first: a host that
        // missed the birth asks for a rebirth, as Sparkplug hosts do.
        int second = -1;
        // Up to ten 3 s waits; each time no new NBIRTH has arrived and the listener is connected,
        // it requests a rebirth.
        for (int i = 0; i < 10 && second < 0; ++i) {
            second = l.waitFind(is(MessageType::NBirth), 3000, first + 1);
            if (second < 0 && l.client().isConnected())
                l.client().publish(topic(G, MessageType::NCmd, N), encode(cmd), 1);
        }
        QVERIFY2(second >= 0, qPrintable(pub.err()));
        // The second successful connection uses the next bdSeq, 1.
        QCOMPARE(int64Metric(l.messages[second], metric::BdSeq), qint64(1));
        QVERIFY(allBorn(l, second));
    }

    // seq runs 0..255 and wraps to 0 on a busy node (running generator sets, fast polls).
    void seqWraps()
    {
        // Running sets and 50 ms polls produce enough DDATA to pass seq 255 within the 60 s limit.
        startFleet({QStringLiteral("--speed"), QStringLiteral("30")});
        Listener l(Listener::local(m_broker->port()), QStringLiteral("spBv1.0/%1/#").arg(G));
        QVERIFY(l.connect());
        Publisher pub(m_data->path());
        QVERIFY(pub.start(publishArgs(m_broker->url(), 50)));
        QVERIFY2(allBorn(l), qPrintable(pub.err()));
        // Starting the sets makes readings change, which drives the DDATA stream.
        m_simA->command("press start");
        m_simB->command("press start");
        // True once a seq of 255 is followed later by a 0 in a message that is not an NBIRTH,
        // whose 0 is a reset and not a wrap.
        auto wrapped = [&] {
            bool seen255 = false;
            for (const Received &r : l.messages) {
                if (!r.payload.seq || r.topic.type == MessageType::NBirth)
                    continue;
                if (*r.payload.seq == 255)
                    seen255 = true;
                else if (seen255 && *r.payload.seq == 0)
                    return true;
            }
            return false;
        };
        QVERIFY2(waitFor(wrapped, 60000), qPrintable(QStringLiteral("%1 messages").arg(l.messages.size())));
        QString why;
        QVERIFY2(seqContinuous(l.messages, &why), qPrintable(why));
    }

    // TLS with a certificate made here, and a user name with its password from a file.
    void tlsWithPassword()
    {
        // Certificates, keys and the password file all live in this temporary directory.
        QTemporaryDir pki;
        // Runs a tool in that directory; success means it finished within 30 s with exit code 0.
        auto run = [&](const QString &program, const QStringList &args) {
            QProcess p;
            p.setWorkingDirectory(pki.path());
            p.start(program, args);
            return p.waitForFinished(30000) && p.exitCode() == 0;
        };
        // A self-signed CA, valid for two days.
        QVERIFY(run(QStringLiteral("openssl"), QStringLiteral("req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test-ca "
                                                            "-keyout ca.key -out ca.crt")
                                                   .split(QLatin1Char(' '))));
        // The server key and signing request, with CN 127.0.0.1.
        QVERIFY(run(QStringLiteral("openssl"), QStringLiteral("req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 "
                                                            "-keyout server.key -out server.csr")
                                                   .split(QLatin1Char(' '))));
        // The IP subject alternative name lets TLS host verification succeed when connecting to
        // 127.0.0.1.
        writeFile(pki.filePath(QStringLiteral("san.ext")), "subjectAltName=IP:127.0.0.1\n");
        // Signs the server certificate with the CA and the SAN extension.
        QVERIFY(run(QStringLiteral("openssl"), QStringLiteral("x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial "
                                                            "-days 2 -extfile san.ext -out server.crt")
                                                   .split(QLatin1Char(' '))));
        const QString passwd = QStandardPaths::findExecutable(QStringLiteral("mosquitto_passwd"));
        QVERIFY2(!passwd.isEmpty(), "mosquitto_passwd is missing");
        // Creates the broker's password file with user "edge".
        QVERIFY(run(passwd, {QStringLiteral("-b"), QStringLiteral("-c"), pki.filePath(QStringLiteral("passwords")),
                             QStringLiteral("edge"), QStringLiteral("s3cret word")}));
        // Replaces the broker from init() with one needing a user, a password and TLS.
        m_broker = std::make_unique<Broker>();
        QVERIFY(m_broker->start(QStringLiteral("allow_anonymous false\npassword_file %1\ncafile %2\ncertfile %3\nkeyfile %4\n")
                                    .arg(pki.filePath(QStringLiteral("passwords")), pki.filePath(QStringLiteral("ca.crt")),
                                         pki.filePath(QStringLiteral("server.crt")), pki.filePath(QStringLiteral("server.key")))));
        startFleet();
        // The listener connects with TLS against the test CA and the same user.
        BrokerOptions o = Listener::local(m_broker->port());
        o.tls = true;
        o.caFile = pki.filePath(QStringLiteral("ca.crt"));
        o.username = QStringLiteral("edge");
        o.password = QStringLiteral("s3cret word");
        Listener l(o, QStringLiteral("spBv1.0/%1/#").arg(G));
        QVERIFY(l.connect());
        writeFile(m_data->filePath(QStringLiteral("pw")), "s3cret word\n");
        const QString url = QStringLiteral("mqtts://127.0.0.1:%1").arg(m_broker->port());
        {
            // A wrong password is refused by the broker; the node says so and keeps trying.
            Publisher wrong(m_data->path());
            // The wrong password comes from the environment; this publisher is destroyed at the
            // end of the block.
            wrong.setEnv(QStringLiteral("KRV740_MQTT_PASSWORD"), QStringLiteral("wrong"));
            QVERIFY(wrong.start(publishArgs(url) << QStringLiteral("--cafile") << o.caFile << QStringLiteral("--username")
                                                 << QStringLiteral("edge")));
            // The node reports the refusal and keeps retrying instead of exiting.
            QVERIFY2(waitFor([&] { return wrong.err().contains(QLatin1String("refused")); }, 10000), qPrintable(wrong.err()));
        }
        Publisher pub(m_data->path());
        QVERIFY(pub.start(publishArgs(url) << QStringLiteral("--cafile") << o.caFile << QStringLiteral("--username")
                                           << QStringLiteral("edge") << QStringLiteral("--password-file")
                                           << m_data->filePath(QStringLiteral("pw"))));
        QVERIFY2(allBorn(l), qPrintable(pub.err()));

        // The fleet view's connection: the same user, its password from a file named in the
        // environment, the broker's CA file; its table fills from the births.
        qputenv("KRV740_MQTT_PASSWORD_FILE", m_data->filePath(QStringLiteral("pw")).toUtf8());
        // Reads the password from the file named in KRV740_MQTT_PASSWORD_FILE.
        FleetConnection fc = FleetConnection::fromEnvironment();
        // Unset at once so the variable does not reach later steps or tests.
        qunsetenv("KRV740_MQTT_PASSWORD_FILE");
        QCOMPARE(fc.password, QStringLiteral("s3cret word"));
        fc.url = url;
        fc.group = G;
        fc.username = QStringLiteral("edge");
        fc.caFile = o.caFile;
        BrokerOptions fleetOptions;
        QString why;
        // Builds broker options from the fleet connection; why holds the message on failure.
        QVERIFY2(fleetBrokerOptions(fc, Language::English, &fleetOptions, &why), qPrintable(why));
        MqttClient fleetClient(fleetOptions);
        FleetModel fleet;
        // Subscribes on every connect to all of this group's messages.
        connect(&fleetClient, &MqttClient::connected, [&] { fleetClient.subscribe(QStringLiteral("spBv1.0/%1/#").arg(G), 1); });
        connect(&fleetClient, &MqttClient::messageReceived, &fleet, &FleetModel::queueMessage);
        fleetClient.connectToBroker();
        QVERIFY(waitFor([&] { return fleetClient.isConnected(); }, 10000));
        // Gives the subscription time to take effect before the rebirth is requested.
        QTest::qWait(300);
        // Births the node sends again on request.
        Payload rebirth;
        // Metric filled by position: name, type, value, an empty field and 0.
        rebirth.metrics = {Metric{metric::Rebirth, DataType::Boolean, true, {}, 0}};
        l.client().publish(topic(G, MessageType::NCmd, N), encode(rebirth), 1);
        // All three controllers must show online in the fleet table, counted from the births sent
        // again.
        QVERIFY2(waitFor([&] { return fleet.onlineCount() == 3; }, 15000), qPrintable(QString::number(fleet.rowCount())));
    }
};

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestSparkplug)
#include "tst_sparkplug.moc"
