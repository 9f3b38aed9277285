// The controller session against the simulated controller: the one identification, the link
// state it leaves, and a port that vanishes and comes back under the same name.
#include "simharness.h"
#include "link/frame.h"
#include "link/modbuslink.h"
#include "session/controllersession.h"

#include <QFile>
#include <QTemporaryDir>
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
    SimHarness h(opt);
    QVERIFY2(h.ok, qPrintable(h.error));
    h.controller.setConfig(99, autoStart ? 21 : 20);
    ControllerSession s(h.link);
    QCOMPARE(s.linkStatus().state, LinkState::Unknown);
    QSignalSpy identified(&s, &ControllerSession::identified);

    Identification r;
    bool done = false;
    s.identify([&](const Identification &res) { r = res; done = true; }, withCaptions);
    QVERIFY(waitFor([&] { return done; }));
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
    QVERIFY(waitFor([&] { return done; }));
    QVERIFY(!r.identified);
    QCOMPARE(h.line.requests(), Frames{rd(52 + 99, 3)});
    QVERIFY(s.linkLost());
}

// The adapter is pulled out (the device node goes) and plugged in again under the same name
// (a udev symlink): the session opens it again by itself, waiting longer after each failure.
void TstControllerSession::vanishedPortIsReopenedWithBackOff()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("ttyKRV"));
    auto first = std::make_unique<SimHarness>();
    QVERIFY2(first->ok, qPrintable(first->error));
    first->link.close();
    QVERIFY(QFile::link(first->line.devicePath(), name));

    ControllerSession s;
    s.setReopenDelays(40, 160);
    QCOMPARE(s.openPort(name), OpenStatus::Ok);
    QSignalSpy vanished(&s, &ControllerSession::portVanished);
    QSignalSpy reopened(&s, &ControllerSession::portReopened);

    first->line.hangUp();
    QFile::remove(name);
    // The hang-up shows on the next transaction at the latest.
    s.link().setTimeouts(150, 100);
    bool done = false;
    s.readVersion([&](bool) { done = true; });
    QVERIFY(waitFor([&] { return done; }));
    QVERIFY(waitFor([&] { return vanished.count() == 1; }));
    QCOMPARE(vanished.at(0).at(1).toInt(), 40);
    QVERIFY(!s.link().isOpen());
    // While nothing is there the waits grow up to their limit.
    QVERIFY(waitFor([&] { return s.nextReopenDelayMs() == 160; }, 3000));
    QVERIFY(s.reopenPending());
    QVERIFY(!s.ensurePortOpen(name)); // the window's tab handling does not hurry it
    QCOMPARE(reopened.count(), 0);

    SimHarness second;
    QVERIFY2(second.ok, qPrintable(second.error));
    second.link.close();
    QVERIFY(QFile::link(second.line.devicePath(), name));
    QVERIFY(waitFor([&] { return reopened.count() == 1; }, 3000));
    QVERIFY(s.link().isOpen());
    done = false;
    bool ok = false;
    s.readVersion([&](bool r) { ok = r; done = true; });
    QVERIFY(waitFor([&] { return done; }));
    QVERIFY(ok);

    // A port closed on purpose stays closed.
    s.closePort();
    QTest::qWait(100);
    QVERIFY(!s.link().isOpen());
    QVERIFY(!s.reopenPending());
}

QTEST_GUILESS_MAIN(TstControllerSession)
#include "tst_controllersession.moc"
