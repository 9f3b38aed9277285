// krv740ctl monitor and command against the krv740-sim program.
#include "simharness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace krv::test;

namespace {
struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};
Run ctl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KRV740_CTL_BINARY), args);
    Run r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
} // namespace

class TstMonitorCli : public QObject
{
    Q_OBJECT
private slots:
    void monitorPrintsCycles_data();
    void monitorPrintsCycles();
    void commandReachesTheSet();
    void silentControllerIsAnError();
    void identify_data();
    void identify();
};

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
    SimProcess sim({"--no-advertise", "--speed", "0", "--alarm", "24"});
    QVERIFY(sim.ok());
    const Run r = ctl({"--port", sim.device(), "--lang", lang, "--json", "monitor", "--count", "2", "--interval", "200"});
    QCOMPARE(r.code, 0);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    for (const QByteArray &l : lines) {
        const QJsonObject o = QJsonDocument::fromJson(l).object();
        QCOMPARE(o.value("link_lost").toBool(true), false);
        QCOMPARE(o.value("state").toString(), state);
        QCOMPARE(o.value("warnings").toArray().first().toString(), warning);
        QCOMPARE(o.value("readouts").toObject().value("version").toString(), QStringLiteral("Version 2.0"));
        QCOMPARE(o.value("readouts").toObject().value("battery_v").toString(), QStringLiteral("24.6"));
    }
}

void TstMonitorCli::commandReachesTheSet()
{
    SimProcess sim({"--no-advertise", "--speed", "0"});
    QVERIFY(sim.ok());
    QCOMPARE(ctl({"--port", sim.device(), "command", "test"}).code, 0);
    QCOMPARE(ctl({"--port", sim.device(), "command", "launch"}).code, 2);
    sim.process().readAllStandardOutput();
    sim.command(QStringLiteral("set"));
    QByteArray out;
    QVERIFY(waitFor([&] { out += sim.process().readAllStandardOutput(); return out.contains("energy"); }));
    QVERIFY2(out.contains("mode: test"), out.constData());
    QVERIFY(out.contains("controller: 0")); // the start delay has begun
}

// A controller that never answers: every verb says why on the link, and monitor exits 1 with
// the cause in each cycle.
void TstMonitorCli::silentControllerIsAnError()
{
    SimProcess sim({"--no-advertise", "--speed", "0"});
    QVERIFY(sim.ok());
    sim.process().readAllStandardOutput();
    sim.command(QStringLiteral("silent on"));
    QByteArray said;
    QVERIFY(waitFor([&] { said += sim.process().readAllStandardOutput(); return said.contains("ok"); }));

    const Run monitor = ctl({"--port", sim.device(), "--json", "monitor", "--count", "1", "--interval", "200"});
    QCOMPARE(monitor.code, 1);
    const QJsonObject o = QJsonDocument::fromJson(monitor.out.trimmed().split('\n').last()).object();
    QCOMPARE(o.value("link_lost").toBool(), true);
    QCOMPARE(o.value("link_error").toObject().value("kind").toString(), QStringLiteral("time-out"));
    QVERIFY2(o.value("link_error").toObject().value("diagnosis").toString().contains(sim.device()),
             monitor.out.constData());

    const Run identify = ctl({"--port", sim.device(), "identify"});
    QCOMPARE(identify.code, 1);
    QVERIFY2(identify.err.contains("function 3 at register"), identify.err.constData());
    QVERIFY2(identify.err.contains("no answer within 1000 ms"), identify.err.constData());

    const Run command = ctl({"--port", sim.device(), "--lang", "zh", "command", "stop"});
    QCOMPARE(command.code, 1);
    QVERIFY2(command.err.contains("毫秒内无应答"), command.err.constData());
}

QTEST_GUILESS_MAIN(TstMonitorCli)
void TstMonitorCli::identify_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("plain") << QStringList{"--station", "5", "identify"} << 0
                           << QByteArray("module_type: Auto Start Module\nsoftware_version: 19\n") << QByteArray();
    QTest::newRow("json") << QStringList{"--station", "5", "--json", "identify"} << 0
                          << QByteArray("{\"module_type\":\"Auto Start Module\",\"software_version\":19}\n") << QByteArray();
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
    SimProcess sim({"--no-advertise", "--module", "asm", "--software-version", "19", "--station", "5"});
    QVERIFY(sim.ok());
    const Run r = ctl(QStringList{"--port", sim.device()} + args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    QVERIFY2(r.err.contains(err), r.err.constData());
    if (code != 0)
        QVERIFY2(r.err.contains("151"), r.err.constData()); // the diagnosis names the register asked
}

#include "tst_monitorcli.moc"
