// A serial device server that misbehaves, under every krv740ctl verb that retries a read: it
// accepts and closes at once, closes half-way through an answer, resets the connection, or never
// answers. Whatever it does the verb ends with its own clear error (a single controller) or a
// failed row while the other controllers of the inventory are done (a fleet), and no transport
// is opened again or destroyed from inside its own notification. In simulated time, on
// in-memory ports; the same faults over real sockets are in tst_tcptransport.
#include "cliinprocess.h"
#include "peertransport.h"

#include <QDate>
#include <QtTest>

using namespace krv;
using namespace krv::test;

Q_DECLARE_METATYPE(krv::test::PeerFault)

namespace {

const QString Serial = QStringLiteral("/dev/ttyV0");            // a good line, station 1
const QString Gateway = QStringLiteral("tcp://10.0.0.9:4001");  // the misbehaving device server

QStringList row(const QString &table, const QString &name)
{
    for (const QString &l : table.split(QLatin1Char('\n')))
        if (l.startsWith(name + QLatin1Char('\t')))
            return l.split(QLatin1Char('\t'));
    return {};
}

} // namespace

class TstPeerFaults : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_reference;
    QString m_inventory;

private slots:
    void initTestCase()
    {
        // The reference file every verb writes or compares with: a good controller's own read.
        ProgramController good{};
        SimPorts ports;
        ports.add(Serial, &good.controller);
        m_reference = m_dir.filePath(QStringLiteral("reference.Krv"));
        const Run r = ctlOn(ports, {QStringLiteral("--port"), Serial, QStringLiteral("read"), QStringLiteral("-o"), m_reference});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        m_inventory = m_dir.filePath(QStringLiteral("sites.csv"));
        writeFile(m_inventory, QStringLiteral("name,port,station\ngood,%1,1\ndead,%2,1\ndead-2,%2,2\n")
                                   .arg(Serial, Gateway)
                                   .toUtf8());
    }

    void verbSurvivesPeerFault_data()
    {
        QTest::addColumn<PeerFault>("fault");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("code");
        const QList<std::pair<const char *, PeerFault>> faults{{"accept and close", PeerFault::AcceptAndClose},
                                                               {"close mid-answer", PeerFault::CloseMidAnswer},
                                                               {"reset", PeerFault::Reset},
                                                               {"never answer", PeerFault::NeverAnswer}};
        // The exit status of each verb when its controller cannot be read.
        const QList<std::pair<QString, int>> verbs{{QStringLiteral("read"), 1},          {QStringLiteral("write"), 1},
                                                   {QStringLiteral("compare"), 2},       {QStringLiteral("backup"), 1},
                                                   {QStringLiteral("compare-fleet"), 1}};
        for (const auto &[faultName, fault] : faults)
            for (const auto &[verb, code] : verbs)
                QTest::addRow("%s, %s", faultName, qPrintable(verb)) << fault << verb << code;
    }

    void verbSurvivesPeerFault()
    {
        QFETCH(PeerFault, fault);
        QFETCH(QString, verb);
        QFETCH(int, code);
        ProgramController good{};
        ProgramController behindGateway{};
        SimPorts ports;
        ports.add(Serial, &good.controller);
        PeerServer gateway;
        gateway.controllers = {&behindGateway.controller};
        gateway.fault = fault;
        PeerTransport::reentries() = 0;
        const SessionEnv env = withPeers(ports.env(), {{Gateway, &gateway}});
        const QString out = m_dir.filePath(QStringLiteral("out-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));

        QStringList args;
        const bool fleet = verb == QLatin1String("backup") || verb == QLatin1String("compare-fleet");
        if (fleet)
            args << verb << QStringLiteral("--inventory") << m_inventory;
        else
            args << QStringLiteral("--port") << Gateway << verb;
        if (verb == QLatin1String("read"))
            args << QStringLiteral("-o") << out + QStringLiteral(".Krv");
        else if (verb == QLatin1String("backup"))
            args << QStringLiteral("-o") << out;
        else
            args << m_reference;
        const Run r = ctlWith(env, ports.clock(), args);

        QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1\n%2\n%3").arg(r.code).arg(r.out, r.err)));
        QVERIFY(gateway.connections > 0);
        QCOMPARE(PeerTransport::reentries(), 0);
        if (!fleet) {
            // One clear sentence saying what could not be done, and the link's cause after it.
            QVERIFY2(r.err.contains(QLatin1String("krv740ctl: cannot read")), qPrintable(r.err));
            QVERIFY2(r.err.contains(Gateway), qPrintable(r.err));
            return;
        }
        // The table is printed: the good controller done, the gateway's two failed.
        const QStringList goodRow = row(r.out, QStringLiteral("good"));
        QVERIFY2(!goodRow.value(3).startsWith(QLatin1String("FAILED")) && !goodRow.isEmpty(), qPrintable(r.out));
        for (const QString &name : {QStringLiteral("dead"), QStringLiteral("dead-2")})
            QVERIFY2(row(r.out, name).value(3).startsWith(QLatin1String("FAILED: ")), qPrintable(r.out));
        if (verb == QLatin1String("backup")) {
            const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
            QVERIFY(QFile::exists(QStringLiteral("%1/good_%2.Krv").arg(out, date)));
            QCOMPARE(QDir(out).entryList(QDir::Files).size(), 1);
        }
    }

    // A gateway that closes every connection before an answer fails the further stations behind
    // it at once with the same reason, as one that cannot be connected does; at a gateway that
    // keeps its connection but where a station stays silent the next station is tried all the same.
    void deadGatewayFailsItsFurtherStationsUntried_data()
    {
        QTest::addColumn<PeerFault>("fault");
        QTest::addColumn<int>("connections");
        QTest::addColumn<bool>("secondTried");
        QTest::newRow("accept and close") << PeerFault::AcceptAndClose << 3 << false;
        QTest::newRow("reset") << PeerFault::Reset << 3 << false;
        QTest::newRow("never answer") << PeerFault::NeverAnswer << 1 << true;
    }

    void deadGatewayFailsItsFurtherStationsUntried()
    {
        QFETCH(PeerFault, fault);
        QFETCH(int, connections);
        QFETCH(bool, secondTried);
        ProgramController good{};
        SimPorts ports;
        ports.add(Serial, &good.controller);
        PeerServer gateway;
        gateway.fault = fault;
        const Run r = ctlWith(withPeers(ports.env(), {{Gateway, &gateway}}), ports.clock(),
                              {QStringLiteral("backup"), QStringLiteral("--inventory"), m_inventory, QStringLiteral("-o"),
                               m_dir.filePath(QStringLiteral("dead-%1").arg(int(fault)))});
        QCOMPARE(r.code, 1);
        QCOMPARE(gateway.connections, connections);
        bool stationTwoAsked = false;
        for (const QByteArray &q : std::as_const(gateway.requests))
            stationTwoAsked = stationTwoAsked || quint8(q.at(0)) == 2;
        QCOMPARE(stationTwoAsked, secondTried);
        if (!secondTried)
            QCOMPARE(row(r.out, QStringLiteral("dead-2")).value(3), row(r.out, QStringLiteral("dead")).value(3));
    }
};

QTEST_GUILESS_MAIN(TstPeerFaults)
#include "tst_peerfaults.moc"
