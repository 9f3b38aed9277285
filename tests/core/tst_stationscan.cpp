// Finding the controllers on a multi-drop line: the scanner in this process on a line in memory
// and simulated time, and krv740ctl scan against a simulator program answering as several
// stations on TCP.
#include "session/stationscanner.h"
#include "memharness.h"
#include "simharness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

sim::SimOptions station(int n, bool autoStart, int version)
{
    // The found module type follows autoStart: true is reported as ModuleType::AutoStart and false
    // as ModuleType::AMF. The version is reported as given.
    sim::SimOptions o;
    o.station = quint8(n);
    o.autoStart = autoStart;
    o.version = version;
    return o;
}

} // namespace

class TstStationScan : public QObject
{
    Q_OBJECT
private slots:
    void findsTheAnsweringStationsOnly()
    {
        VirtualClock clock;
        // The harness's own controller is station 2, and controllers 7 and 9 share its in-memory
        // line. The virtual clock lets time-outs for silent stations pass without real waiting.
        MemoryHarness h(station(2, false, 20), &clock);
        sim::SimController b(station(7, true, 23)), c(station(9, false, 21));
        h.line.addController(&b);
        h.line.addController(&c);
        ModbusLink &link = h.link;
        SimWire &line = h.line;

        StationScanner scanner(&link);
        QSignalSpy progress(&scanner, &StationScanner::progress);
        QSignalSpy finished(&scanner, &StationScanner::finished);
        // Scans stations 1 to 8. The last argument is the scan's own short time-out, which the
        // final check shows leaves the link's time-out alone.
        QVERIFY(scanner.start(1, 8, 40));
        QVERIFY(h.run([&] { return finished.count() == 1; }));
        // finished's argument is false for a scan that ran to its end. A cancelled scan reports
        // true.
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        // Station 9 answers but lies outside the range: not asked, not found.
        const QVector<FoundStation> &found = scanner.found();
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].station, 2);
        QCOMPARE(found[0].type, ModuleType::AMF);
        QCOMPARE(found[0].version, 20);
        QCOMPARE(found[1].station, 7);
        QCOMPARE(found[1].type, ModuleType::AutoStart);
        QCOMPARE(found[1].version, 23);
        // There is one progress signal per station in the range, the last one reporting 8.
        QCOMPARE(progress.count(), 8);
        QCOMPARE(progress.last().at(0).toInt(), 8);
        // Only reads went out.
        for (const QByteArray &req : line.requests())
            QCOMPARE(quint8(req.at(1)), quint8(3));
        // The link's own time-out is untouched by the scan's short one.
        QCOMPARE(link.readTimeoutMs(), int(ModbusLink::ReadTimeoutMs));
    }

    void cancelStopsAfterTheRequestOnTheLine()
    {
        VirtualClock clock;
        MemoryHarness h(station(1, false, 20), &clock);
        SimWire &line = h.line;
        StationScanner scanner(&h.link);
        QSignalSpy finished(&scanner, &StationScanner::finished);
        // Cancelling from the progress signal after three stations lets the request already on the
        // line complete. That is why the request bound below allows one more request.
        connect(&scanner, &StationScanner::progress, &scanner, [&](int done) {
            if (done == 3)
                scanner.cancel();
        });
        QVERIFY(scanner.start(1, 254, 30));
        QVERIFY(h.run([&] { return finished.count() == 1; }));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        // Only station 1 exists on this line, so only it is found.
        QCOMPARE(scanner.found().size(), 1);
        QVERIFY(line.requests().size() <= 5); // stations 1 (two reads), 2, 3, and at most one more
    }

    void scanStopsWhenThePortCannotBeReached()
    {
        // Listens on a free port and closes it again, so nothing is listening there when the scan
        // connects.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        ModbusLink link;
        // open accepts the address. The refused connection shows up only as the scan's failure,
        // once the scan runs.
        QCOMPARE(link.open(QStringLiteral("tcp://127.0.0.1:%1").arg(port)), ModbusLink::OpenResult::Ok);
        StationScanner scanner(&link);
        QSignalSpy finished(&scanner, &StationScanner::finished);
        QVERIFY(scanner.start(1, 254));
        QVERIFY(finished.wait(10000));
        QCOMPARE(scanner.failure().error, LinkError::ConnectFailed);
    }

    void commandLineScanOfMultiStationSimulatorOnTcp()
    {
        // Port 0 lets the system choose the TCP port, and sim.device() reports it. Going by the
        // expected results, "2:asm" makes station 2 an auto start module, and "7:amf:21" makes
        // station 7 an AMF module of version 21. Station 1 gets the defaults: AMF, version 20.
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--no-pty"),
                        QStringLiteral("--stations"), QStringLiteral("1,2:asm,7:amf:21"), QStringLiteral("--no-stdin")});
        QVERIFY(sim.ok());
        QVERIFY(sim.device().startsWith(QLatin1String("tcp://127.0.0.1:")));
        QProcess p;
        // Scanning up to station 10 covers all three simulated stations. --json makes the result
        // parseable below.
        p.start(QStringLiteral(KRV740_CTL_BINARY), {QStringLiteral("--port"), sim.device(), QStringLiteral("--net-allowance"),
                                                    QStringLiteral("0"), QStringLiteral("--json"), QStringLiteral("scan"),
                                                    QStringLiteral("--to"), QStringLiteral("10")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        const QJsonArray list = o.value(QStringLiteral("stations")).toArray();
        QCOMPARE(list.size(), 3);
        // The expected stations are listed in ascending order, and the JSON list must match them
        // in that order.
        const struct { int station; const char *type; int version; } want[] = {
            {1, "AMF Module", 20}, {2, "Auto Start Module", 20}, {7, "AMF Module", 21}};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject s = list.at(i).toObject();
            QCOMPARE(s.value(QStringLiteral("station")).toInt(), want[i].station);
            QCOMPARE(s.value(QStringLiteral("module_type")).toString(), QString::fromLatin1(want[i].type));
            QCOMPARE(s.value(QStringLiteral("software_version")).toInt(), want[i].version);
        }
    }
};

QTEST_GUILESS_MAIN(TstStationScan)
#include "tst_stationscan.moc"
