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

QTEST_GUILESS_MAIN(TstMonitorCli)
#include "tst_monitorcli.moc"
