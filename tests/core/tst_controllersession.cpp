// The controller session against the simulated controller on lines in memory and simulated
// time: the one identification, the link state it leaves, and a port that vanishes and comes
// back under the same name.
#include "memharness.h"
#include "simports.h"
#include "link/frame.h"
#include "link/modbuslink.h"
#include "session/controllersession.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {
using Frames = QList<QByteArray>;
QByteArray rd(int start, int count) { return *readRequest(1, 3, qint16(start), count); }
} // namespace

class TstControllerSession : public QObject
{
    Q_OBJECT
private slots:
    void identification_data();
    void identification();
    void vanishedPortIsReopenedWithBackOff();
};

void TstControllerSession::identification_data()
{
    QTest::addColumn<bool>("withCaptions");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<int>("version");
    QTest::newRow("monitoring page, AMF") << true << false << 20;
    QTest::newRow("monitoring page, auto start, old version") << true << true << 19;
    QTest::newRow("command line, no captions") << false << false << 21;
}

void TstControllerSession::identification()
{
    QFETCH(bool, withCaptions);
    QFETCH(bool, autoStart);
    QFETCH(int, version);
    sim::SimOptions opt;
    opt.version = version;
    VirtualClock clock;
    MemoryHarness h(opt, &clock);
    QVERIFY2(h.ok, qPrintable(h.error));
    h.controller.setConfig(99, autoStart ? 21 : 20);
    ControllerSession s(h.link);
    QCOMPARE(s.linkStatus().state, LinkState::Unknown);
    QSignalSpy identified(&s, &ControllerSession::identified);

    Identification r;
    bool done = false;
    s.identify([&](const Identification &res) { r = res; done = true; }, withCaptions);
    QVERIFY(h.run([&] { return done; }));
    QVERIFY(r.identified && r.versionRead);
    QCOMPARE(r.captionsRead, withCaptions);
    QCOMPARE(r.captions.size(), withCaptions ? 63 : 0);
    QCOMPARE(r.type, autoStart ? ModuleType::AutoStart : ModuleType::AMF);
    QCOMPARE(s.moduleType(), r.type);
    QCOMPARE(int(s.moduleVersion()), version);
    QCOMPARE(identified.count(), 1);
    QCOMPARE(s.linkStatus().state, LinkState::Connected);
    QVERIFY(s.linkStatus().since.isValid());
    Frames expected{rd(52 + 99, 3), rd(50, 1)};
    if (withCaptions)
        expected << rd(52 + 52, 29);
    QCOMPARE(h.line.requests(), expected);

    // A silent controller: one read, no second attempt, and the link counts as lost.
    h.line.clearLog();
    h.link.setTimeouts(150, 100);
    h.line.setSilent(true);
    done = false;
    s.identify([&](const Identification &res) { r = res; done = true; }, withCaptions);
    QVERIFY(h.run([&] { return done; }));
    QVERIFY(!r.identified);
    QCOMPARE(h.line.requests(), Frames{rd(52 + 99, 3)});
    QVERIFY(s.linkLost());
}

// The adapter is pulled out (the device goes away) and plugged in again under the same name
// (a udev symlink): the session opens it again by itself, waiting longer after each failure.
void TstControllerSession::vanishedPortIsReopenedWithBackOff()
{
    const QString name = QStringLiteral("ttyKRV");
    SimPorts ports;
    sim::SimController controller;
    ports.add(name, &controller);

    ControllerSession s(nullptr, nullptr, ports.env());
    s.setReopenDelays(40, 160);
    QCOMPARE(s.openPort(name), OpenStatus::Ok);
    QSignalSpy vanished(&s, &ControllerSession::portVanished);
    QSignalSpy reopened(&s, &ControllerSession::portReopened);

    ports.remove(name);
    QVERIFY(ports.run([&] { return vanished.count() == 1; }, 1000));
    QCOMPARE(vanished.at(0).at(1).toInt(), 40);
    QVERIFY(!s.link().isOpen());
    // While nothing is there the waits grow up to their limit.
    QVERIFY(ports.run([&] { return s.nextReopenDelayMs() == 160; }, 3000));
    QVERIFY(s.reopenPending());
    QVERIFY(!s.ensurePortOpen(name)); // the window's tab handling does not hurry it
    QCOMPARE(reopened.count(), 0);

    ports.add(name, &controller);
    QVERIFY(ports.run([&] { return reopened.count() == 1; }, 3000));
    QVERIFY(s.link().isOpen());
    bool done = false;
    bool ok = false;
    s.readVersion([&](bool r) { ok = r; done = true; });
    QVERIFY(ports.run([&] { return done; }));
    QVERIFY(ok);

    // A port closed on purpose stays closed.
    s.closePort();
    ports.pass(1000);
    QVERIFY(!s.link().isOpen());
    QVERIFY(!s.reopenPending());
}

QTEST_GUILESS_MAIN(TstControllerSession)
#include "tst_controllersession.moc"
