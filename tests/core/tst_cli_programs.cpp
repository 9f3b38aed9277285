// The krv740ctl and krv740-sim programs end to end, over pseudo-terminals and TCP in real time:
// a read, a write, a monitor run, a fleet backup, and mistakes on the command line as the
// program's exit status and standard error. What the verbs do in every case is tested
// inside the test process on simulated ports (tst_transfer_cli, tst_monitorcli, ...).
#include "config/krvfile.h"
#include "ctlrun.h"
#include "simharness.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

using namespace krv::test;

class TstCliPrograms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readWriteRead();
    void monitorRun();
    void fleetBackup();
    void mistakesEndTheProgram_data();
    void mistakesEndTheProgram();

private:
    QTemporaryDir m_dir;
};

void TstCliPrograms::initTestCase()
{
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
}

void TstCliPrograms::readWriteRead()
{
    SimProcess sim({QStringLiteral("--no-advertise")});
    QVERIFY(sim.ok());
    const QStringList port{QStringLiteral("--port"), sim.device()};
    const QString a = m_dir.filePath(QStringLiteral("a.Krv"));
    const QString b = m_dir.filePath(QStringLiteral("b.Krv"));
    Run r = ctl(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), a});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.startsWith(QStringLiteral("read 190 configuration registers")));
    QByteArray text = readAll(a);
    QCOMPARE(text.size(), 962);

    // One threshold ("Generator Over Volts", register 23) changed and written.
    const int pos = krv::krvfile::TagLength + 5 * 23;
    text.replace(pos, 5, text.mid(pos, 5) == "00280" ? "00270" : "00280");
    writeFile(a, text);
    r = ctl(port + QStringList{QStringLiteral("write"), a, QStringLiteral("--changed-only"), QStringLiteral("--no-backup")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.startsWith(QStringLiteral("wrote 1 configuration registers")), qPrintable(r.out));

    r = ctl(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), b});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(readAll(b), text);
}

void TstCliPrograms::monitorRun()
{
    SimProcess sim({QStringLiteral("--no-advertise"), QStringLiteral("--speed"), QStringLiteral("0")});
    QVERIFY(sim.ok());
    const Run r = ctl({QStringLiteral("--port"), sim.device(), QStringLiteral("--json"), QStringLiteral("monitor"),
                       QStringLiteral("--count"), QStringLiteral("1"), QStringLiteral("--interval"), QStringLiteral("200")});
    QCOMPARE(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.trimmed().toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("link_lost")).toBool(true), false);
    QCOMPARE(o.value(QStringLiteral("state")).toString(), QStringLiteral("Generator Stand-by"));
}

// Two stations on a pseudo-terminal, one behind TCP, a TCP port where nothing listens.
void TstCliPrograms::fleetBackup()
{
    SimProcess line({QStringLiteral("--stations"), QStringLiteral("1,2:asm"), QStringLiteral("--no-advertise")});
    SimProcess network({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--no-pty"), QStringLiteral("--stations"),
                        QStringLiteral("5:amf:21"), QStringLiteral("--no-stdin")});
    QVERIFY(line.ok());
    QVERIFY(network.ok());
    quint16 deadPort = 0;
    {
        QTcpServer probe; // a free port, closed again: nothing listens there
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        deadPort = probe.serverPort();
    }
    const QString inventory = m_dir.filePath(QStringLiteral("sites.csv"));
    writeFile(inventory, QStringLiteral("name,port,station\nnorth-1,%1,1\nnorth-2,%1,2\ndead,tcp://127.0.0.1:%2,1\neast,%3,5\n")
                             .arg(line.device())
                             .arg(deadPort)
                             .arg(network.device())
                             .toUtf8());
    const QString out = m_dir.filePath(QStringLiteral("backups"));
    const Run r = ctl({QStringLiteral("backup"), QStringLiteral("--inventory"), inventory, QStringLiteral("-o"), out});
    QCOMPARE(r.code, 1);
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const char *name : {"north-1", "north-2", "east"})
        QVERIFY2(QFile::exists(QStringLiteral("%1/%2_%3.Krv").arg(out, QLatin1String(name), date)), qPrintable(r.out));
    QVERIFY2(r.out.contains(QLatin1String("cannot connect")), qPrintable(r.out));
    QVERIFY2(r.err.contains(QLatin1String("3 of 4 controllers saved, 1 failed")), qPrintable(r.err));
}

void TstCliPrograms::mistakesEndTheProgram_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    QTest::newRow("no verb") << QStringList() << 2 << QStringLiteral("usage: krv740ctl");
    QTest::newRow("station out of range") << QStringList{QStringLiteral("--station"), QStringLiteral("0"), QStringLiteral("identify")}
                                          << 2 << QStringLiteral("--station needs a number from 1 to 254");
    QTest::newRow("no such port") << QStringList{QStringLiteral("--port"), QStringLiteral("/nonexistent/tty"), QStringLiteral("identify")}
                                  << 1 << QStringLiteral("/nonexistent/tty");
}

// Nothing on standard output, the reason on standard error, and the exit status scripts test.
void TstCliPrograms::mistakesEndTheProgram()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    const Run r = ctl(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TstCliPrograms)
#include "tst_cli_programs.moc"
