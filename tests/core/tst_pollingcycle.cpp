// The polling cycle against the simulated controller on a line in memory, on simulated time: order of the
// transactions, lost link and re-identification, the version gate, pending commands and
// counter writes; and the pure rules of the command buttons and counter boxes.
#include "link/frame.h"
#include "monitor/pollingcycle.h"
#include "session/controllersession.h"
#include "presentation/vocabulary.h"
#include "memharness.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// Caption, value, frame and unit of the configurable sensor's and of the fuel level's readings.
constexpr DisplayItem kSensorReading[] = {DisplayItem::SensorCaption, DisplayItem::SensorValue,
                                          DisplayItem::SensorFrame, DisplayItem::SensorUnit};
constexpr DisplayItem kFuelReading[] = {DisplayItem::FuelLevelCaption, DisplayItem::FuelLevelValue,
                                        DisplayItem::FuelLevelFrame, DisplayItem::FuelLevelUnit};

using Frames = QList<QByteArray>;

QByteArray rd(int func, int start, int count, int station = 1)
{
    return *readRequest(quint8(station), quint8(func), qint16(start), count);
}
QByteArray liveRead() { return rd(3, 0, 52); }
QByteArray statusRead() { return rd(1, 0, 80); }
QByteArray identRead() { return rd(3, 52 + 99, 3); }
QByteArray versionRead() { return rd(3, 50, 1); }
QByteArray captionRead() { return rd(3, 52 + 52, 29); }
QByteArray coilWrite(int coil) { return writeRequest(1, 5, qint16(coil), 255); }
QByteArray counterWrite(int reg, int value) { return writeRequest(0, 6, qint16(reg), quint16(value)); }

// A cycle on an open link to an in-process simulator; time is simulated.
struct Rig {
    explicit Rig(const sim::SimOptions &opt = {}) : h(opt, &clock), session(h.link), cycle(session.polling())
    {
        session.values().language = Language::English;
        QObject::connect(&cycle, &PollingCycle::display, [this](const DisplayUpdate &u) { shown.merge(u); });
        QObject::connect(&cycle, &PollingCycle::lampsChanged, [this](const LampFills &l) {
            for (auto it = l.begin(); it != l.end(); ++it)
                lamps[it.key()] = it.value();
        });
    }
    // One tick, waited for to its end; false when it did not end in time.
    bool tick(int ms = 8000)
    {
        h.line.clearLog();
        QSignalSpy done(&cycle, &PollingCycle::cycleFinished);
        cycle.tick();
        return h.run([&] { return !done.isEmpty(); }, ms);
    }
    Frames requests() const { return h.line.requests(); }
    VirtualClock clock;
    MemoryHarness h;
    ControllerSession session;
    PollingCycle &cycle;
    DisplayUpdate shown; // everything the cycle displayed so far, later changes winning
    LampFills lamps;     // the transmit and receive lamps as last lit
};

} // namespace

class TstPollingCycle : public QObject
{
    Q_OBJECT
private slots:
    void transactionOrder_data();
    void transactionOrder();
    void tickWhileWaitingIsSkipped();
    void silentControllerIsReidentified();
    void intermittentFaultIsNoLostLink();
    void versionGate_data();
    void versionGate();
    void sensorDisplayRules_data();
    void sensorDisplayRules();
    void cancelledCounterWriteStops_data();
    void cancelledCounterWriteStops();
    void counterWrites_data();
    void counterWrites();
    void runTextRules_data();
    void runTextRules();
};

void TstPollingCycle::transactionOrder_data()
{
    QTest::addColumn<QList<int>>("presses");   // Remote_Command indexes pressed before the tick
    QTest::addColumn<int>("counterRequest");
    QTest::addColumn<QStringList>("runText");  // RunText(0..3)
    QTest::addColumn<Frames>("frames");

    const QStringList none{"", "", "", ""};
    QTest::newRow("normal cycle") << QList<int>{} << 0 << none << Frames{liveRead(), statusRead()};
    QTest::newRow("stop command first")
        << QList<int>{1} << 0 << none << Frames{coilWrite(1), liveRead(), statusRead()};
    QTest::newRow("two presses send the later")
        << QList<int>{0, 4} << 0 << none << Frames{coilWrite(4), liveRead(), statusRead()};
    QTest::newRow("run time last")
        << QList<int>{} << int(CounterRequest::RunTime) << QStringList{"12345", "30", "", ""}
        << Frames{liveRead(), statusRead(), counterWrite(192, 1), counterWrite(193, 2345), counterWrite(194, 30),
                  counterWrite(195, 0)};
    QTest::newRow("command and starts")
        << QList<int>{2} << int(CounterRequest::Starts) << QStringList{"", "", "123456", ""}
        << Frames{coilWrite(2), liveRead(), statusRead(), counterWrite(196, 12), counterWrite(197, 3456)};
    QTest::newRow("energy")
        << QList<int>{} << int(CounterRequest::Energy) << QStringList{"", "", "", "10000000"}
        << Frames{liveRead(), statusRead(), counterWrite(198, 1000), counterWrite(199, 0)};
}

void TstPollingCycle::transactionOrder()
{
    QFETCH(QList<int>, presses);
    QFETCH(int, counterRequest);
    QFETCH(QStringList, runText);
    QFETCH(Frames, frames);
    Rig r;
    QVERIFY2(r.h.ok, qPrintable(r.h.error));
    QSignalSpy commands(&r.h.controller, &sim::SimController::remoteCommand);
    for (int p : presses)
        r.cycle.requestRemoteCommand(p);
    r.cycle.setCounterRequest(counterRequest);
    r.cycle.setCounterInputs(CounterInputs{runText.at(0), runText.at(1), runText.at(2), runText.at(3)});
    QVERIFY(r.tick());
    QCOMPARE(r.requests(), frames);
    QCOMPARE(commands.count(), presses.isEmpty() ? 0 : 1);
    QVERIFY(!r.session.linkLost());
    QCOMPARE(r.lamps.value(Lamp::Receive), Fill::Green);
    QCOMPARE(r.lamps.value(Lamp::Transmit), Fill::White);
    // The requests are gone: the next tick only polls.
    QVERIFY(r.tick());
    QCOMPARE(r.requests(), (Frames{liveRead(), statusRead()}));
}

void TstPollingCycle::tickWhileWaitingIsSkipped()
{
    Rig r;
    QVERIFY(r.h.ok);
    r.h.line.setResponseDelayMs(150);
    QSignalSpy done(&r.cycle, &PollingCycle::cycleFinished);
    r.cycle.tick();
    r.cycle.requestRemoteCommand(0); // pressed while the cycle runs: left for the next tick
    r.cycle.tick();
    QCOMPARE(r.cycle.skippedTicks(), 1);
    QVERIFY(r.h.run([&] { return !done.isEmpty(); }, 5000));
    r.h.pass(400); // the skipped tick made no cycle of its own
    QCOMPARE(done.count(), 1);
    QCOMPARE(r.requests(), (Frames{liveRead(), statusRead()}));
    QCOMPARE(r.cycle.pendingRemoteCommand(), 1);
}

void TstPollingCycle::silentControllerIsReidentified()
{
    Rig r;
    QVERIFY(r.h.ok);
    r.h.link.setTimeouts(300, 150);
    QVERIFY(r.tick());
    QVERIFY(!r.session.linkLost());

    // The tick that meets a silent controller waits for both reads to time out. One poll
    // without an answer is told with its cause, but the link is not lost yet.
    r.h.line.setSilent(true);
    const qint64 before = r.clock.nowUs();
    QVERIFY(r.tick());
    QVERIFY(r.clock.nowUs() - before >= 2 * 300 * 1000); // both time-outs ran out
    QCOMPARE(r.requests(), (Frames{liveRead(), statusRead()}));
    QVERIFY(!r.session.linkLost());
    QCOMPARE(r.cycle.health().state(), LinkHealth::State::Failing);
    QCOMPARE(r.cycle.health().lastFailure().error, LinkError::TimedOut);

    // Polls go on once a second; failures over two poll periods make the link lost: the
    // first silent poll's reads at 0.3 and 0.6 s, the next at 1.3 and 1.6 s, the third's
    // live read at 2.3 s.
    int polls = 1;
    while (!r.session.linkLost() && polls < 10) {
        r.h.pass(400);
        QVERIFY(r.tick());
        QCOMPARE(r.requests(), (Frames{liveRead(), statusRead()}));
        ++polls;
    }
    QCOMPARE(polls, 3);
    QVERIFY(r.cycle.health().lost());

    // A command pressed while the link is lost waits for the first normal cycle.
    r.cycle.requestRemoteCommand(1);

    // The next tick identifies instead of polling (and reads the version whatever the outcome);
    // still silent, the link stays lost.
    QSignalSpy reident(&r.cycle, &PollingCycle::reidentifying);
    QVERIFY(r.tick());
    QCOMPARE(reident.count(), 1);
    QCOMPARE(r.requests(), (Frames{identRead(), versionRead()}));
    QVERIFY(r.session.linkLost());
    QCOMPARE(r.shown.enabled.value(DisplayItem::StartCommand), false);

    // The controller answers again: identification, version, captions, then the cycle's version read.
    r.h.line.setSilent(false);
    QVERIFY(r.tick());
    QCOMPARE(r.requests(), (Frames{identRead(), versionRead(), captionRead(), versionRead()}));
    QVERIFY(!r.session.linkLost());
    QCOMPARE(r.shown.enabled.value(DisplayItem::StartCommand), true);
    QCOMPARE(r.cycle.pendingRemoteCommand(), 2);

    // Polling resumes on the following tick, with the command that waited.
    QVERIFY(r.tick());
    QCOMPARE(r.requests(), (Frames{coilWrite(1), liveRead(), statusRead()}));
}

// A bad CRC on every fourth answer: each failure is told, none makes the link lost, and the
// polling never turns to re-identification.
void TstPollingCycle::intermittentFaultIsNoLostLink()
{
    Rig r;
    QVERIFY(r.h.ok);
    r.h.line.setFaultEvery(sim::Fault::BadCrc, 4);
    QSignalSpy lost(&r.cycle, &PollingCycle::linkLostChanged);
    QSignalSpy reident(&r.cycle, &PollingCycle::reidentifying);
    QSignalSpy health(&r.cycle, &PollingCycle::linkHealthChanged);
    for (int i = 0; i < 12; ++i) {
        const qint64 start = r.clock.nowUs();
        QVERIFY(r.tick());
        QCOMPARE(r.requests(), (Frames{liveRead(), statusRead()}));
        r.h.pass(1000 - (r.clock.nowUs() - start) / 1000);
    }
    QCOMPARE(lost.count(), 0);
    QCOMPARE(reident.count(), 0);
    QVERIFY(!r.session.linkLost());
    QVERIFY(health.count() >= 6); // each failure, and each answer after one
    QCOMPARE(r.cycle.health().lastFailure().error, LinkError::BadCrc);
    QVERIFY(r.cycle.health().faultShown());
}

void TstPollingCycle::versionGate_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("shown");
    QTest::newRow("19") << 19 << false;
    QTest::newRow("20") << 20 << true;
}

void TstPollingCycle::versionGate()
{
    QFETCH(int, version);
    QFETCH(bool, shown);
    sim::SimOptions opt;
    opt.version = version;
    Rig r(opt);
    QVERIFY(r.h.ok);
    r.h.controller.setConfig(79, 0x0301); // fuel-level sender on input 3, temperature sensor on input 4
    r.cycle.setTypeListIndexes(3, 1);
    r.session.setLinkState(LinkState::Lost);
    QVERIFY(r.tick()); // identification and version read
    QCOMPARE(int(r.session.values().moduleVersion), version);
    QCOMPARE(r.shown.visible.value(DisplayItem::FuelInputFrame), shown);
    QCOMPARE(r.shown.visible.value(DisplayItem::SensorInputFrame), shown);
    QCOMPARE(r.shown.indexes.contains(DisplayItem::FuelInputTypeList), !shown);
    QCOMPARE(r.shown.indexes.value(DisplayItem::SensorInputTypeList, -1), shown ? -1 : 0);
    QCOMPARE(r.cycle.sensorTypeIndex(), shown ? 1 : 0);

    QVERIFY(r.tick()); // a normal cycle applies the sensor display rules
    for (DisplayItem i : kSensorReading)
        QCOMPARE(r.shown.visible.value(i), shown);
    if (shown) {
        QCOMPARE(r.shown.texts.value(DisplayItem::SensorCaption), QStringLiteral("Temperature2"));
        QCOMPARE(r.shown.visible.value(DisplayItem::FuelLevelValue), true);
    }
}

void TstPollingCycle::sensorDisplayRules_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("sensorType");
    QTest::addColumn<int>("fuelType");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<bool>("sensorShown");
    QTest::addColumn<QString>("caption");   // of the sensor reading, empty when not set
    QTest::addColumn<QString>("threshold"); // of the sensor's threshold, empty when not set
    QTest::addColumn<bool>("fuelShown");

    QTest::newRow("19 hides") << 19 << 1 << 0 << false << false << "" << "" << false;
    QTest::newRow("19, fuel sender") << 19 << 0 << 3 << false << false << "" << "" << true;
    QTest::newRow("19, input 3 digital") << 19 << 2 << 1 << true << false << "" << "" << false;
    QTest::newRow("temperature") << 20 << 1 << 3 << false << true << "Temperature2" << "High Temperature2" << true;
    QTest::newRow("pressure zh") << 20 << 2 << 0 << true << true << "压力2" << "压力2阈值" << false;
    QTest::newRow("coolant level") << 21 << 3 << 0 << false << true << "Coolant level" << "Low Coolant level" << false;
    QTest::newRow("none") << 20 << 0 << 3 << false << false << "" << "Congfig Sensor" << true;
    QTest::newRow("none zh") << 20 << 9 << 1 << true << false << "" << "可编程传感器阈值" << false;
}

void TstPollingCycle::sensorDisplayRules()
{
    QFETCH(int, version);
    QFETCH(int, sensorType);
    QFETCH(int, fuelType);
    QFETCH(bool, chinese);
    QFETCH(bool, sensorShown);
    QFETCH(QString, caption);
    QFETCH(QString, threshold);
    QFETCH(bool, fuelShown);
    const DisplayUpdate u = PollingCycle::sensorDisplayRules(version, quint8(sensorType), quint8(fuelType),
                                                             chinese ? Language::Chinese : Language::English);
    for (DisplayItem i : kSensorReading)
        QCOMPARE(u.visible.value(i), sensorShown);
    QCOMPARE(u.texts.value(DisplayItem::SensorCaption), caption);
    QCOMPARE(u.texts.value(DisplayItem::SensorThresholdCaption), threshold);
    // The fuel reading follows the fuel sender at every version.
    for (DisplayItem i : kFuelReading)
        QVERIFY2(u.visible.contains(i) && u.visible.value(i) == fuelShown, QByteArray::number(int(i)));
    // Nothing but the two readings is shown or hidden: the sensor's threshold keeps its row in
    // the editor whatever the sensor type.
    QCOMPARE(u.visible.size(), 8);
}

void TstPollingCycle::cancelledCounterWriteStops_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("cancel") << false;
    QTest::newRow("retry") << true;
}

void TstPollingCycle::cancelledCounterWriteStops()
{
    QFETCH(bool, retry);
    Rig r;
    QVERIFY(r.h.ok);
    r.h.link.setTimeouts(300, 150);
    r.h.controller.setCounter(5, 777);
    // The controller stops answering once register 196 is written.
    QObject::connect(&r.h.controller, &sim::SimController::counterWritten, [&](int index, quint16) {
        if (index == 4)
            r.h.line.setSilent(true);
    });
    int prompts = 0;
    r.h.link.setRetryPrompt([&](std::function<void(bool)> answer) {
        ++prompts;
        r.h.line.setSilent(false);
        QTimer::singleShot(0, [answer, retry] { answer(retry); }); // answered from the event loop
    });
    r.cycle.setCounterInputs(CounterInputs{"", "", "123456", ""});
    r.cycle.setCounterRequest(CounterRequest::Starts);
    QVERIFY(r.tick());
    QCOMPARE(prompts, 1);
    QCOMPARE(r.h.controller.counter(4), quint16(12));
    QCOMPARE(r.h.controller.counter(5), quint16(retry ? 3456 : 777));
    const Frames expected = retry ? Frames{liveRead(), statusRead(), counterWrite(196, 12), counterWrite(197, 3456),
                                           counterWrite(197, 3456)}
                                  : Frames{liveRead(), statusRead(), counterWrite(196, 12), counterWrite(197, 3456)};
    QCOMPARE(r.requests(), expected);
    QCOMPARE(r.cycle.pendingCounterSet(), 0);
    QVERIFY(!r.session.linkLost()); // a failed write is not a lost link
}

void TstPollingCycle::counterWrites_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<QStringList>("runText");
    QTest::addColumn<QList<int>>("regValues"); // register, value, register, value...
    QTest::newRow("12345 h 30 min") << 1 << QStringList{"12345", "30", "", ""}
                                    << QList<int>{192, 1, 193, 2345, 194, 30, 195, 0};
    QTest::newRow("empty boxes are zero") << 1 << QStringList{"", "", "", ""}
                                          << QList<int>{192, 0, 193, 0, 194, 0, 195, 0};
    QTest::newRow("leading number") << 2 << QStringList{"", "", "42abc", ""} << QList<int>{196, 0, 197, 42};
    QTest::newRow("starts maximum") << 2 << QStringList{"", "", "999999", ""} << QList<int>{196, 99, 197, 9999};
    QTest::newRow("energy maximum") << 3 << QStringList{"", "", "", "10000000"} << QList<int>{198, 1000, 199, 0};
    QTest::newRow("no request") << 0 << QStringList{"1", "2", "3", "4"} << QList<int>{};
}

void TstPollingCycle::counterWrites()
{
    QFETCH(int, request);
    QFETCH(QStringList, runText);
    QFETCH(QList<int>, regValues);
    QList<CounterWrite> expected;
    for (int i = 0; i + 1 < regValues.size(); i += 2)
        expected << CounterWrite{regValues.at(i), quint16(regValues.at(i + 1))};
    QCOMPARE(krv::counterWrites(request, {runText.at(0), runText.at(1), runText.at(2), runText.at(3)}), expected);
}

void TstPollingCycle::runTextRules_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << int(Qt::Key_7) << "7" << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << false;
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << false;
    QTest::newRow("point") << int(Qt::Key_Period) << "." << false;
    QTest::newRow("blank") << int(Qt::Key_Space) << " " << false;
    QTest::newRow("full-width digit") << 0 << QString::fromUtf8("７") << false;
    QTest::newRow("arrow types nothing") << int(Qt::Key_Left) << "" << true;
}

void TstPollingCycle::runTextRules()
{
    QFETCH(int, key);
    QFETCH(QString, keyText);
    QFETCH(bool, accepted);
    QCOMPARE(runTextKeyAccepted(key, keyText), accepted);
    // The minutes box never reads more than 59.
    QCOMPARE(runMinutesText(QStringLiteral("75")), QStringLiteral("59"));
    QCOMPARE(runMinutesText(QStringLiteral("59")), QStringLiteral("59"));
    QCOMPARE(runMinutesText(QStringLiteral("7")), QStringLiteral("7"));
    QCOMPARE(runMinutesText(QString()), QString());
}

QTEST_GUILESS_MAIN(TstPollingCycle)
#include "tst_pollingcycle.moc"
