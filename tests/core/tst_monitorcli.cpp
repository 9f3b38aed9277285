// krv740ctl monitor and command against a simulated controller in memory, in simulated time.
#include "cliinprocess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// One port name for every test; the expected diagnoses below embed it through arg(), so it must
// match what the program prints for its link.
const QString Port = QStringLiteral("/dev/ttyV0");

// A run with what it printed as bytes.
struct ByteRun {
    // -1 until ctl fills it from the run, so an unfilled result cannot pass a comparison against
    // 0, 1 or 2.
    int code = -1;
    // Standard output as UTF-8 bytes, so JSON lines can be split on '\n' and handed straight to
    // QJsonDocument::fromJson.
    QByteArray out;
    QByteArray err;
};
// Runs the command line in process against the simulated ports through ctlOn and converts both
// printed streams to UTF-8; the exit code is passed through as is.
ByteRun ctl(SimPorts &ports, const QStringList &args)
{
    const Run r = ctlOn(ports, args);
    return {r.code, r.out.toUtf8(), r.err.toUtf8()};
}

} // namespace

// Each slot builds its own ProgramController and SimPorts, so no controller or wire state carries
// over from one test to the next.
class TstMonitorCli : public QObject
{
    Q_OBJECT
private slots:
    void monitorPrintsCycles_data();
    void monitorPrintsCycles();
    void monitorNamesEachCause_data();
    void monitorNamesEachCause();
    void commandReachesTheSet();
    void silentControllerIsAnError();
    void identify_data();
    void identify();
    void scanListsTheAnsweringStations();
    void scanListsWrongAnswers();
};

// Each row pairs a --lang value with the warning and state texts expected in that language.
void TstMonitorCli::monitorPrintsCycles_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("state");
    QTest::newRow("en") << "en" << "High temp" << "Generator Stand-by";
    QTest::newRow("zh") << "zh" << "水温高警告报警" << "发电机待机";
}

void TstMonitorCli::monitorPrintsCycles()
{
    QFETCH(QString, lang);
    QFETCH(QString, warning);
    QFETCH(QString, state);
    ProgramController sim;
    // Alarm 24 is raised before the run so every cycle carries a warning; the call is checked so a
    // refused alarm fails here and not in the comparisons below.
    QVERIFY(sim.set->setAlarm(24, true));
    SimPorts ports;
    ports.add(Port, &sim.controller);
    // --json makes each cycle one JSON line, and --count 2 means exactly two lines; the 200 ms
    // interval passes in simulated time.
    const ByteRun r = ctl(ports, {"--port", Port, "--lang", lang, "--json", "monitor", "--count", "2", "--interval", "200"});
    QCOMPARE(r.code, 0);
    // trimmed() drops the final newline so split gives exactly one entry per cycle.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    for (const QByteArray &l : lines) {
        const QJsonObject o = QJsonDocument::fromJson(l).object();
        // The default of true makes a missing link_lost key fail instead of passing as false.
        QCOMPARE(o.value("link_lost").toBool(true), false);
        QCOMPARE(o.value("state").toString(), state);
        QCOMPARE(o.value("warnings").toArray().first().toString(), warning);
        QCOMPARE(o.value("readouts").toObject().value("version").toString(), QStringLiteral("Version 2.0"));
        QCOMPARE(o.value("readouts").toObject().value("battery_v").toString(), QStringLiteral("24.6"));
    }
}

void TstMonitorCli::monitorNamesEachCause_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("cause");
    // The fault goes in as an int column and is cast back to sim::Fault when the wire is set up.
    QTest::newRow("bad CRC") << "en" << int(sim::Fault::BadCrc) << "answer with a bad CRC (noise on the line?)";
    QTest::newRow("bad CRC, Chinese") << "zh" << int(sim::Fault::BadCrc) << "应答校验码（CRC）错误（线路干扰？）";
    QTest::newRow("exception, Chinese") << "zh" << int(sim::Fault::Exception) << "控制器拒绝请求：异常码 4（从站设备故障）";
    // Only the tail of this cause is checked: the text must end with the expected length of 109
    // bytes.
    QTest::newRow("short answer, Chinese") << "zh" << int(sim::Fault::ShortAnswer) << "字节，应为 109 字节";
}

// Every fourth answer goes wrong: each cycle that met it says what was wrong, in the language
// asked for; single failures are no lost link, so the run ends well.
void TstMonitorCli::monitorNamesEachCause()
{
    QFETCH(QString, lang);
    QFETCH(int, fault);
    QFETCH(QString, cause);
    ProgramController sim;
    SimPorts ports;
    // Every fourth answer on the wire carries the fault; the others are answered normally.
    ports.add(Port, &sim.controller).setFaultEvery(sim::Fault(fault), 4);
    const Run r = ctlOn(ports, {"--port", Port, "--lang", lang, "monitor", "--count", "4", "--interval", "1000"});
    QCOMPARE(r.code, 0);
    const bool zh = lang == QLatin1String("zh");
    // The identification, the version and the captions are answered; the first poll's live
    // read is the fourth request.
    const QString first = (zh ? QStringLiteral("周期 1\n  通讯：端口 %1，站号 1，功能码 3，寄存器 0：")
                              : QStringLiteral("cycle 1\n  link: Port %1, station 1, function 3 at register 0: "))
                              .arg(Port);
    QVERIFY2(r.out.startsWith(first), qPrintable(r.out));
    // section(1, 1) is the second output line, the link line of cycle 1, which must end with the
    // cause.
    QVERIFY2(r.out.section(QLatin1Char('\n'), 1, 1).endsWith(cause), qPrintable(r.out));
    // Four cycles with every fourth answer faulted reach the fault at least twice, so the cause
    // must be printed at least twice.
    QVERIFY2(r.out.count(cause) >= 2, qPrintable(r.out));
    QVERIFY2(!r.out.contains(zh ? QStringLiteral("通讯中断") : QStringLiteral("link lost")), qPrintable(r.out));
    // In Chinese output no English label of the cycle or link lines may leak through.
    if (zh)
        QVERIFY2(!r.out.contains(QStringLiteral("link")) && !r.out.contains(QStringLiteral("cycle")), qPrintable(r.out));
}

void TstMonitorCli::commandReachesTheSet()
{
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller);
    // A known command exits 0; a word the program does not accept as a command exits 2, apart from
    // the 1 used for link failures.
    QCOMPARE(ctl(ports, {"--port", Port, "command", "test"}).code, 0);
    QCOMPARE(ctl(ports, {"--port", Port, "command", "launch"}).code, 2);
    // The "set" command of the simulated set reports its own state, which shows the command really
    // arrived.
    const QByteArray out = sim.set->runCommand({QStringLiteral("set")}).toUtf8();
    QVERIFY2(out.contains("energy"), out.constData());
    QVERIFY2(out.contains("mode: test"), out.constData());
    QVERIFY(out.contains("controller: 0")); // the start delay has begun
}

// A controller that never answers: every verb says why on the link, and monitor exits 1 with
// the cause in each cycle.
void TstMonitorCli::silentControllerIsAnError()
{
    ProgramController sim;
    SimPorts ports;
    // A silent wire never answers, so every request runs into its time-out.
    ports.add(Port, &sim.controller).setSilent(true);

    const ByteRun monitor = ctl(ports, {"--port", Port, "--json", "monitor", "--count", "1", "--interval", "200"});
    QCOMPARE(monitor.code, 1);
    // The last output line holds the cycle's JSON object.
    const QJsonObject o = QJsonDocument::fromJson(monitor.out.trimmed().split('\n').last()).object();
    QCOMPARE(o.value("link_lost").toBool(), true);
    // The error kind is a fixed token, and the diagnosis must name the port that was used.
    QCOMPARE(o.value("link_error").toObject().value("kind").toString(), QStringLiteral("time-out"));
    QVERIFY2(o.value("link_error").toObject().value("diagnosis").toString().contains(Port),
             monitor.out.constData());

    const ByteRun identify = ctl(ports, {"--port", Port, "identify"});
    QCOMPARE(identify.code, 1);
    // identify reports to stderr the request it made and the 1000 ms it waited.
    QVERIFY2(identify.err.contains("function 3 at register"), identify.err.constData());
    QVERIFY2(identify.err.contains("no answer within 1000 ms"), identify.err.constData());

    const ByteRun command = ctl(ports, {"--port", Port, "--lang", "zh", "command", "stop"});
    QCOMPARE(command.code, 1);
    // With --lang zh the same time-out is reported in Chinese.
    QVERIFY2(command.err.contains("毫秒内无应答"), command.err.constData());
}

// Expands to a main() that runs every private slot of TstMonitorCli under a QCoreApplication, with
// no GUI.
QTEST_GUILESS_MAIN(TstMonitorCli)
void TstMonitorCli::identify_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // Plain output is one "key: value" line per field.
    QTest::newRow("plain") << QStringList{"--station", "5", "identify"} << 0
                           << QByteArray("module_type: Auto Start Module\nsoftware_version: 19\n") << QByteArray();
    // JSON output is one object on one line, with the software version as a number.
    QTest::newRow("json") << QStringList{"--station", "5", "--json", "identify"} << 0
                          << QByteArray("{\"module_type\":\"Auto Start Module\",\"software_version\":19}\n") << QByteArray();
    // The simulated controller sits at station 5, so asking station 3 gets no answer and exit code
    // 1.
    QTest::newRow("nobody at station 3") << QStringList{"--station", "3", "identify"} << 1 << QByteArray()
                                         << QByteArray("no answer from station 3 on ");
    QTest::newRow("nobody at station 3, Chinese") << QStringList{"--lang", "zh", "--station", "3", "identify"} << 1
                                                  << QByteArray() << QByteArray("站号 3 在 ");
}

// An Auto Start Module of software version 19 at station 5.
void TstMonitorCli::identify()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    sim::SimOptions opt;
    opt.autoStart = true;
    opt.version = 19;
    opt.station = 5;
    ProgramController sim(opt);
    SimPorts ports;
    ports.add(Port, &sim.controller);
    // Every row's arguments are appended to the same --port option.
    const ByteRun r = ctl(ports, QStringList{"--port", Port} + args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    // stderr is only searched for the expected text, while stdout must match exactly.
    QVERIFY2(r.err.contains(err), r.err.constData());
    if (code != 0)
        QVERIFY2(r.err.contains("151"), r.err.constData()); // the diagnosis names the register asked
}

// Stations 2 and 5 of 1..8 answer; the time the scan took is the line's: at least the
// time-out of each of the six silent stations.
void TstMonitorCli::scanListsTheAnsweringStations()
{
    sim::SimOptions two;
    two.station = 2;
    sim::SimOptions five;
    five.station = 5;
    five.autoStart = true;
    five.version = 21;
    ProgramController a(two), b(five);
    SimPorts ports;
    // addController puts the second controller on the same wire, so one port reaches stations 2
    // and 5.
    ports.add(Port, &a.controller).addController(&b.controller);

    // --to 8 scans stations 1 to 8 in order.
    const ByteRun text = ctl(ports, {"--port", Port, "scan", "--to", "8"});
    QCOMPARE(text.code, 0);
    // Tab-separated header, then one row per answering station in station order.
    QCOMPARE(text.out, QByteArray("station\tmodule_type\tsoftware_version\n2\tAMF Module\t20\n5\tAuto Start Module\t21\n"));
    // The summary goes to stderr, not stdout, leaving stdout as a plain table.
    QVERIFY2(text.err.contains("2 of 8 stations answered ("), text.err.constData());

    // --timeout 100 sets the wait for each station.
    const ByteRun json = ctl(ports, {"--port", Port, "--json", "scan", "--to", "8", "--timeout", "100"});
    QCOMPARE(json.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(o.value("stations").toArray().size(), 2);
    // Six of the eight stations are silent, so the elapsed time is at least 6 × 100 = 600 ms.
    QVERIFY2(o.value("elapsed_ms").toInt() >= 6 * 100, json.out.constData());
}

// Three stations whose answers are all wrong: each is listed with what was wrong, none is
// counted as answering, and the scan fails.
void TstMonitorCli::scanListsWrongAnswers()
{
    sim::SimOptions opt[3];
    for (int i = 0; i < 3; ++i)
        opt[i].station = quint8(i + 1);
    ProgramController a(opt[0]), b(opt[1]), c(opt[2]);
    SimPorts ports;
    SimWire &line = ports.add(Port, &a.controller);
    line.addController(&b.controller);
    line.addController(&c.controller);

    // From now on every answer has a bad CRC, so each of stations 1 to 3 answers, but wrongly.
    line.setFaultEvery(sim::Fault::BadCrc, 1);
    const Run text = ctlOn(ports, {"--port", Port, "scan", "--to", "4"});
    QCOMPARE(text.code, 1);
    // With no good answers stdout holds only the table header.
    QCOMPARE(text.out, QStringLiteral("station\tmodule_type\tsoftware_version\n"));
    // Each diagnosis names the station, the port, function 3 and register 151, then the cause.
    for (int s = 1; s <= 3; ++s)
        QVERIFY2(text.err.contains(QStringLiteral("station %1 answered wrongly: Port %2, station %1, function 3 at register 151: "
                                                  "answer with a bad CRC")
                                       .arg(s)
                                       .arg(Port)),
                 qPrintable(text.err));
    QVERIFY2(!text.err.contains(QStringLiteral("station 4 answered")), qPrintable(text.err)); // silent: nobody there
    // The summary counts wrong answers apart from good ones: 0 of 4 answered, 3 wrongly.
    QVERIFY2(text.err.contains(QStringLiteral("0 of 4 stations answered (")) && text.err.contains(QStringLiteral("; 3 answered wrongly")),
             qPrintable(text.err));

    // The fault setting lives on the wire object, so switching it here changes the runs that
    // follow.
    line.setFaultEvery(sim::Fault::Exception, 1);
    const Run zh = ctlOn(ports, {"--port", Port, "--lang", "zh", "scan", "--to", "4"});
    QCOMPARE(zh.code, 1);
    QVERIFY2(zh.err.contains(QStringLiteral("站号 2 应答有误：端口 %1，站号 2").arg(Port)), qPrintable(zh.err));
    QVERIFY2(zh.err.contains(QStringLiteral("控制器拒绝请求：异常码 4")), qPrintable(zh.err));
    QVERIFY2(zh.err.contains(QStringLiteral("4 个站中 0 个应答（")) && zh.err.contains(QStringLiteral("；3 个应答有误")),
             qPrintable(zh.err));

    // Back to bad CRC for the JSON run.
    line.setFaultEvery(sim::Fault::BadCrc, 1);
    const Run json = ctlOn(ports, {"--port", Port, "--json", "scan", "--to", "4"});
    QCOMPARE(json.code, 1);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(o.value("stations").toArray().size(), 0);
    const QJsonArray faulty = o.value("faulty").toArray();
    QCOMPARE(faulty.size(), 3);
    // The faulty list is in station order, 1 to 3, each with the fixed error kind "bad CRC".
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(faulty.at(i).toObject().value("station").toInt(), i + 1);
        QCOMPARE(faulty.at(i).toObject().value("link_error").toObject().value("kind").toString(), QStringLiteral("bad CRC"));
    }
}

#include "tst_monitorcli.moc"
