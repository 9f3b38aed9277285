// Calibration of the measuring channels: coefficient arithmetic, and the 500 ms cycle against a
// simulated controller on a line in memory and simulated time, checked on the frames the
// controller received.
#include "calibration/adjustcycle.h"
#include "calibration/adjusttable.h"
#include "config/krvfile.h"
#include "link/crc.h"
#include "genset.h"
#include "simcalibration.h"
#include "memharness.h"

#include <QtTest>

using namespace krv;
using namespace krv::adjust;
using namespace krv::test;

namespace {

using Write = QPair<int, int>; // register, 16-bit word

// A simulated controller on an in-memory line, driven by a virtual clock, with an AdjustCycle on
// the harness's link. Message boxes are not shown: they are recorded as "title|text".
struct Fixture {
    VirtualClock clock;
    MemoryHarness h{{}, &clock};
    AdjustCycle cycle{&h.link};
    QStringList messages; // "title|text"

    Fixture()
    {
        cycle.setMessageBox([this](const QString &title, const QString &text, std::function<void()> closed) {
            messages << title + QLatin1Char('|') + text;
            // The cycle's closed callback runs on the next turn of the event loop, as it would
            // after a real box was dismissed, so the cycle goes on only after the message.
            QTimer::singleShot(0, std::move(closed));
        });
    }
    // One cycle; true when both reads succeeded.
    bool runCycle()
    {
        // The spy is made before tick() so that a finished signal emitted during the cycle is not
        // missed.
        QSignalSpy done(&cycle, &AdjustCycle::cycleFinished);
        // A false tick means no cycle was started.
        if (!cycle.tick())
            return false;
        // The harness runs until a cycleFinished has been seen or the limit of 5000 passes.
        if (!h.run([&] { return done.count() > 0; }, 5000))
            return false;
        // The first argument of the first emission is the cycle's success flag.
        return done.first().first().toBool();
    }
    QList<QByteArray> writeFrames() const
    {
        QList<QByteArray> out;
        // A write is picked out by the frame's length of 8 bytes and function code 6. Byte 0 is
        // the station, byte 1 the function, bytes 2–3 the register and bytes 4–5 the value, both
        // high byte first, and the last two bytes are the CRC.
        for (const QByteArray &f : h.line.requests())
            if (f.size() == 8 && quint8(f.at(1)) == 6)
                out << f;
        return out;
    }
    QList<Write> writes() const
    {
        QList<Write> out;
        for (const QByteArray &f : writeFrames())
            out << Write(quint8(f.at(2)) * 256 + quint8(f.at(3)), quint8(f.at(4)) * 256 + quint8(f.at(5)));
        return out;
    }
};

// Builds an expected frame from its hex bytes plus appendCrc, so it can be compared byte for byte
// with the logged requests.
QByteArray withCrc(const QByteArray &hex)
{
    QByteArray f = QByteArray::fromHex(hex);
    appendCrc(f);
    return f;
}

} // namespace

class TstCalibration : public QObject
{
    Q_OBJECT
private slots:
    void targetUnits_data();
    void targetUnits();
    void coefficientArithmetic_data();
    void coefficientArithmetic();
    void setOneRow_data();
    void setOneRow();
    void groupRequests_data();
    void groupRequests();
    void cycleReadsAndShowsReadings();
    void onlyLatestClickCounts();
    void requestWaitsWhileControllerSilent();
    void ticksDuringACycleAreSkipped();
    void simulatorAppliesCoefficients();
    void calibrationMovesTheSimulatedReading_data();
    void calibrationMovesTheSimulatedReading();
};

void TstCalibration::targetUnits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("meaning");
    // Whole-unit rows show the unit alone; tenths rows spell out the value, as in 276 → 27.6 V.
    QTest::newRow("mains voltage, whole volts") << 0 << "230" << "V" << "V";
    QTest::newRow("load current") << 7 << "180" << "A" << "A";
    QTest::newRow("battery in tenths") << 12 << "276" << "V" << "×0.1 V = 27.6 V";
    QTest::newRow("bats volt in tenths") << 15 << "241" << "V" << "×0.1 V = 24.1 V";
    QTest::newRow("sender input in tenths") << 9 << "3000" << "Ω" << "×0.1 Ω = 300.0 Ω";
    // Text that is no number means 0, still shown in tenths.
    QTest::newRow("configurable sensor, no number") << 14 << "abc" << "Ω" << "×0.1 Ω = 0.0 Ω";
}

// Beside each target box: the unit, and for rows typed in tenths the value the number means.
void TstCalibration::targetUnits()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, unit);
    QFETCH(QString, meaning);
    QCOMPARE(adjust::rowUnit(row), unit);
    QCOMPARE(adjust::targetMeaning(row, typed), meaning);
}

// kind is the coefficient type, T the typed target, M the measured reading, C the current
// coefficient, and N the expected new value when the verdict is Accepted. The gain rows fit N =
// C·T / M rounded down, for example 1000·230/220 = 1045.45, which gives 1045. The offset rows fit
// N = T − 10·M, for example 3100 − 3000 = 100.
void TstCalibration::coefficientArithmetic_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("M");
    QTest::addColumn<int>("C");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("N");
    const int gain = int(Kind::Gain), tenths = int(Kind::GainTenths), offset = int(Kind::Offset);
    const int ok = int(Verdict::Accepted), zero = int(Verdict::ZeroReading), out = int(Verdict::OutOfWindow);
    QTest::newRow("230 on 220 gives 1045") << gain << 230.0 << 220.0 << 1000 << ok << 1045;
    QTest::newRow("offset 3100 on 300.0") << offset << 3100.0 << 300.0 << 0 << ok << 100;
    QTest::newRow("offset 3000 on 250.0 = 600") << offset << 3000.0 << 250.0 << 0 << out << 0;
    QTest::newRow("tenths 276 on 27.6") << tenths << 276.0 << 27.6 << 1000 << ok << 1000;
    // The gain window excludes its ends: 700 and 1300 are refused, while 701 and 1299 pass.
    QTest::newRow("gain 700") << gain << 700.0 << 1000.0 << 1000 << out << 0;
    QTest::newRow("gain 701") << gain << 701.0 << 1000.0 << 1000 << ok << 701;
    QTest::newRow("gain 1299") << gain << 1299.0 << 1000.0 << 1000 << ok << 1299;
    QTest::newRow("gain 1300") << gain << 1300.0 << 1000.0 << 1000 << out << 0;
    // The offset window also excludes its ends: ±200 are refused, while ±199 pass.
    QTest::newRow("offset -200") << offset << 2800.0 << 300.0 << 0 << out << 0;
    QTest::newRow("offset -199") << offset << 2801.0 << 300.0 << 0 << ok << -199;
    QTest::newRow("offset 199") << offset << 3199.0 << 300.0 << 0 << ok << 199;
    QTest::newRow("offset 200") << offset << 3200.0 << 300.0 << 0 << out << 0;
    // 1299.9 truncates to 1299 (rounding would give the refused 1300).
    QTest::newRow("division truncates") << gain << 12999.0 << 10000.0 << 1000 << ok << 1299;
    // Exact halves go to the even neighbour: 1000.5 -> 1000, 1001.5 -> 1002, 0.5 -> 0, 1.5 -> 2.
    QTest::newRow("C*T half to even down") << gain << 1000.5 << 1.0 << 1 << ok << 1000;
    QTest::newRow("C*T half to even up") << gain << 1001.5 << 1.0 << 1 << ok << 1002;
    QTest::newRow("offset half to even down") << offset << 3000.5 << 300.0 << 0 << ok << 0;
    QTest::newRow("offset half to even up") << offset << 3001.5 << 300.0 << 0 << ok << 2;
    QTest::newRow("zero reading, gain") << gain << 220.0 << 0.0 << 1000 << zero << 0;
    QTest::newRow("zero reading, offset") << offset << 3000.0 << 0.0 << 0 << zero << 0;
    // A target of 0 gives a gain of 0 and an offset of −3000, both out of their windows.
    QTest::newRow("target not a number, gain") << gain << 0.0 << 220.0 << 1000 << out << 0;
    QTest::newRow("target not a number, offset") << offset << 0.0 << 300.0 << 0 << out << 0;
    // 3e6 · 1000 = 3e9 lies above 2147483647, so the product is refused rather than wrapped.
    QTest::newRow("C*T beyond 32 bits") << gain << 3e6 << 2300.0 << 1000 << out << 0;
    QTest::newRow("offset beyond 32 bits") << offset << 1e12 << 300.0 << 0 << out << 0;
    QTest::newRow("huge target") << tenths << 1e300 << 27.6 << 1000 << out << 0;
}

void TstCalibration::coefficientArithmetic()
{
    QFETCH(int, kind);
    QFETCH(double, T);
    QFETCH(double, M);
    QFETCH(int, C);
    QFETCH(int, verdict);
    QFETCH(int, N);
    // C goes in as qint16, so the coefficient is signed as it is stored in the register.
    const adjust::Outcome o = computeCoefficient(Kind(kind), T, M, qint16(C));
    QCOMPARE(int(o.verdict), verdict);
    // N is checked only for accepted results; a refused one carries no value worth comparing.
    if (o.verdict == Verdict::Accepted)
        QCOMPARE(o.value, N);
}

// coefWord is the raw 16-bit word stored in the row's coefficient register, and live is the raw
// reading. For example, in row 9 an offset of 2995 − 3000 = −5 is written as 0xFFFB.
void TstCalibration::setOneRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("coefWord"); // coefficient register of the row, as stored
    QTest::addColumn<int>("live");     // live register of the row
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QString margin = QStringLiteral("Warn|The error margin is too big,Can't adjust!");
    // 1000·230/220 = 1045, written to register 84, the coefficient register of row 0.
    QTest::newRow("row 0: 1045 to 84") << 0 << 1000 << 220 << "230" << false << QList<Write>{{84, 1045}} << none;
    QTest::newRow("row 9: 100 to 93") << 9 << 0 << 3000 << "3100" << false << QList<Write>{{93, 100}} << none;
    QTest::newRow("row 9: 600 refused") << 9 << 0 << 2500 << "3000" << false << QList<Write>{} << QStringList{margin};
    QTest::newRow("row 12: 1000 to 96") << 12 << 1000 << 276 << "276" << false << QList<Write>{{96, 1000}} << none;
    QTest::newRow("row 9: -5 as FFFB") << 9 << 0 << 3000 << "2995" << false << QList<Write>{{93, 0xFFFB}} << none;
    QTest::newRow("row 14: register 31, coefficient 100")
        << 14 << 0 << 3000 << "3100" << false << QList<Write>{{100, 100}} << none;
    // A gain row in tenths: 1000·276/250 = 1104.
    QTest::newRow("row 15: register 32, coefficient 117")
        << 15 << 1000 << 250 << "276" << false << QList<Write>{{117, 1104}} << none;
    // 1029·220/220 leaves the coefficient unchanged.
    QTest::newRow("coefficient 0x0405 is 1029") << 3 << 0x0405 << 220 << "220" << false << QList<Write>{{87, 1029}} << none;
    // With -5 the result is 0; read as 65531 it would be 3864 and refused.
    QTest::newRow("coefficient 0xFFFB is -5") << 10 << 0xFFFB << 2995 << "3000" << false << QList<Write>{{94, 0}} << none;
    QTest::newRow("zero reading") << 0 << 1000 << 0 << "220" << false << QList<Write>{}
                                  << QStringList{QStringLiteral("Warn|voltage can't be 0!")};
    QTest::newRow("zero reading, Chinese") << 6 << 1000 << 0 << "220" << true << QList<Write>{}
                                           << QStringList{QStringLiteral("警告|电压不能为0！")};
    QTest::newRow("error margin, Chinese") << 0 << 1000 << 220 << "abc" << true << QList<Write>{}
                                           << QStringList{QStringLiteral("警告|误差太大，不能整定！")};
    // A target past any representable range gets the same margin message as an out-of-window
    // result.
    QTest::newRow("target too large") << 0 << 1000 << 220 << "99999999999" << false << QList<Write>{}
                                      << QStringList{margin};
}

void TstCalibration::setOneRow()
{
    QFETCH(int, row);
    QFETCH(int, coefWord);
    QFETCH(int, live);
    QFETCH(QString, target);
    QFETCH(bool, chinese);
    QFETCH(QList<Write>, writes);
    QFETCH(QStringList, messages);
    Fixture f;
    QVERIFY2(f.h.ok, qPrintable(f.h.error));
    const Row &r = rows()[row];
    // The row's coefficient register is writeRegister(r.k), and its reading is r.liveRegister in
    // the simulated controller.
    f.h.controller.setConfig(writeRegister(r.k), quint16(coefWord));
    f.h.controller.setLive(r.liveRegister, quint16(live));
    f.cycle.setLanguage(chinese ? Language::Chinese : Language::English);
    f.cycle.setTargetText(row, target);
    f.cycle.requestSetRow(row);
    // The pending request for a single row is row + 1, since 0 means no request.
    QCOMPARE(f.cycle.request(), quint8(row + 1));
    QVERIFY(f.runCycle());
    QCOMPARE(f.writes(), writes);
    QCOMPARE(f.messages, messages);
    // A finished cycle clears the request, whether it wrote or refused.
    QCOMPARE(f.cycle.request(), quint8(0));
    for (const QByteArray &frame : f.writeFrames())
        QCOMPARE(frame.left(2), QByteArray::fromHex("0006")); // station 0, function 6
    if (!writes.isEmpty() && writes.first().second == 0xFFFB) {
        // The whole frame for register 93 (0x5d), compared byte for byte with its CRC.
        QCOMPARE(f.writeFrames().first(), withCrc("0006005dfffb"));
        QCOMPARE(f.cycle.writeValue(), -5);
    }
    if (!writes.isEmpty()) // the controller took the coefficient
        QCOMPARE(int(f.h.controller.config(writes.first().first)), writes.first().second);
}

void TstCalibration::groupRequests_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("liveValue"); // every calibrated live register
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<int>("messageCount");
    // Default writes neutral coefficients to every row of the group: 0 for offsets and 1000 for
    // gains, with no messages.
    QTest::newRow("Default of group 3") << int(request::setDefault(3)) << 0
        << QList<Write>{{93, 0}, {94, 0}, {95, 0}, {100, 0}, {96, 1000}, {97, 1000}, {117, 1000}} << 0;
    QTest::newRow("Default of group 1") << int(request::setDefault(1)) << 0
        << QList<Write>{{87, 1000}, {88, 1000}, {89, 1000}} << 0;
    // Every reading of group 2 is 0, so each of its three rows is refused with a message and
    // nothing is written.
    QTest::newRow("Set All of group 2, zero readings") << int(request::setAll(2)) << 0 << QList<Write>{} << 3;
    QTest::newRow("Set All of group 0") << int(request::setAll(0)) << 200
        << QList<Write>{{84, 1100}, {85, 1100}, {86, 1100}} << 0;
    // Readings of 25.0 on the engine rows: the four sender rows are out of the window.
    QTest::newRow("Set All of group 3") << int(request::setAll(3)) << 250
        << QList<Write>{{96, 1104}, {97, 1104}, {117, 1104}} << 4;
    QTest::newRow("Set All of group 3, readings on target") << int(request::setAll(3)) << -1
        << QList<Write>{{93, 0}, {94, 0}, {95, 0}, {100, 0}, {96, 1000}, {97, 1000}, {117, 1000}} << 0;
}

void TstCalibration::groupRequests()
{
    QFETCH(int, request);
    QFETCH(int, liveValue);
    QFETCH(QList<Write>, writes);
    QFETCH(int, messageCount);
    Fixture f;
    QVERIFY2(f.h.ok, qPrintable(f.h.error));
    for (const Row &r : rows()) {
        // -1: each reading equals its row's preset target.
        const int v = liveValue >= 0 ? liveValue : QString::fromUtf8(r.preset).toInt();
        f.h.controller.setLive(r.liveRegister, quint16(v));
    }
    // setRequest takes a raw request code, here the group codes from request::setAll and
    // request::setDefault.
    f.cycle.setRequest(quint8(request));
    QVERIFY(f.runCycle());
    QCOMPARE(f.writes(), writes);
    QCOMPARE(f.messages.size(), messageCount);
    QCOMPARE(f.cycle.request(), quint8(0));
}

void TstCalibration::cycleReadsAndShowsReadings()
{
    Fixture f;
    QVERIFY2(f.h.ok, qPrintable(f.h.error));
    // Before any cycle the readings and targets show their starting texts.
    QCOMPARE(f.cycle.readingText(0), QStringLiteral("220"));
    QCOMPARE(f.cycle.readingText(9), QStringLiteral("300.0"));
    QCOMPARE(f.cycle.readingText(12), QStringLiteral("27.6"));
    QCOMPARE(f.cycle.targetText(9), QStringLiteral("3000"));
    for (int i = 0; i < RowCount; ++i)
        f.h.controller.setLive(rows()[i].liveRegister, quint16(i == 0 ? 65535 : 1000 + 7 * i));
    f.h.controller.setConfig(84, 0x0405);
    f.h.controller.setConfig(117, 0xFFFB);
    QSignalSpy txd(&f.cycle, &AdjustCycle::txdLamp);
    QSignalSpy rxd(&f.cycle, &AdjustCycle::rxdLamp);
    QVERIFY(f.runCycle());
    // The live block from station 1, then the 34 coefficients from 136; nothing written.
    QCOMPARE(f.h.line.requests(), (QList<QByteArray>{withCrc("010300000034"), withCrc("010300880022")}));
    QCOMPARE(f.cycle.readingText(0), QStringLiteral("65535"));
    QCOMPARE(f.cycle.readingText(8), QStringLiteral("1056"));
    // Tenths rows divide the raw value by ten: 1063 shows as 106.3.
    QCOMPARE(f.cycle.readingText(9), QStringLiteral("106.3"));
    QCOMPARE(f.cycle.readingText(15), QStringLiteral("110.5"));
    // Coefficient index 0 comes from register 84 and index 33 from register 117. The stored 0xFFFB
    // reads back as −5.
    QCOMPARE(f.cycle.coefficients()[0], qint16(1029));
    QCOMPARE(f.cycle.coefficients()[33], qint16(-5));
    // TXD turns on for the request and off again, and RXD ends on after the answer.
    QCOMPARE(txd.size(), 2);
    QCOMPARE(txd.first().first().toBool(), true);
    QCOMPARE(txd.last().first().toBool(), false);
    QCOMPARE(rxd.last().first().toBool(), true);
}

void TstCalibration::onlyLatestClickCounts()
{
    Fixture f;
    QVERIFY2(f.h.ok, qPrintable(f.h.error));
    for (const Row &r : rows())
        f.h.controller.setLive(r.liveRegister, 200);
    // Each request replaces the one before, so only the last, for row 5, is carried out.
    f.cycle.requestSetRow(3);
    f.cycle.requestDefault(0);
    f.cycle.requestSetRow(5);
    QVERIFY(f.runCycle());
    // Register 89 is 84 + 5, with 1000·220/200 = 1100.
    QCOMPARE(f.writes(), (QList<Write>{{89, 1100}}));
}

void TstCalibration::requestWaitsWhileControllerSilent()
{
    Fixture f;
    QVERIFY2(f.h.ok, qPrintable(f.h.error));
    // Short timeouts make the silent reads fail quickly in simulated time.
    f.h.link.setTimeouts(150, 150);
    f.h.controller.setLive(0, 220);
    f.cycle.setTargetText(0, QStringLiteral("230"));
    QVERIFY(f.runCycle());
    f.h.controller.setLive(0, 210);
    f.h.line.setSilent(true);
    f.cycle.requestSetRow(0);
    // A failed cycle keeps the request (row 0 + 1) pending for the next cycle.
    QVERIFY(!f.runCycle());
    QCOMPARE(f.cycle.request(), quint8(1));
    QCOMPARE(f.cycle.readingText(0), QStringLiteral("220")); // the last reading stays
    // Live block answered, coefficient block lost: still nothing written.
    f.h.line.setSilent(false);
    f.h.line.clearLog();
    // Every second request gets no answer: the live block is answered and the coefficient block is
    // not.
    f.h.line.setFaultEvery(sim::Fault::NoAnswer, 2);
    QVERIFY(!f.runCycle());
    // After the coefficient read fails, no write follows the two reads.
    QCOMPARE(f.h.line.requests().size(), 2);
    QCOMPARE(f.cycle.request(), quint8(1));
    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.writes().isEmpty());
    f.h.line.setFaultEvery(sim::Fault::None, 0);
    QVERIFY(f.runCycle());
    // Only a cycle with both reads answered acts on the request: 1000·230/210 = 1095.2, which
    // gives 1095.
    QCOMPARE(f.writes(), (QList<Write>{{84, 1095}})); // 230000 div 210
    QCOMPARE(f.cycle.request(), quint8(0));
}

void TstCalibration::ticksDuringACycleAreSkipped()
{
    Fixture f;
    QVERIFY2(f.h.ok, qPrintable(f.h.error));
    // An answer delay of 60 against a timer interval of 20 makes ticks fall while a cycle still
    // waits.
    f.h.line.setResponseDelayMs(60);
    QSignalSpy done(&f.cycle, &AdjustCycle::cycleFinished);
    f.cycle.timer().setInterval(20);
    f.cycle.timer().start();
    QVERIFY(f.h.run([&] { return done.count() >= 2; }, 5000));
    f.cycle.timer().stop();
    // Waits for the last started cycle to end, so the log holds only complete pairs of reads.
    QVERIFY(f.h.run([&] { return !f.cycle.running(); }, 5000));
    QVERIFY(f.cycle.skippedTicks() > 0);
    // Every cycle's two reads went out back to back, never interleaved with another cycle's.
    const QList<QByteArray> req = f.h.line.requests();
    QVERIFY(req.size() >= 4);
    // Steps through the log two requests at a time, so a tick that slipped in between would break
    // a pair.
    for (int i = 0; i + 1 < req.size(); i += 2) {
        QCOMPARE(req[i], withCrc("010300000034"));
        QCOMPARE(req[i + 1], withCrc("010300880022"));
    }
}

void TstCalibration::simulatorAppliesCoefficients()
{
    std::array<quint16, 52> live{};
    std::array<quint16, 190> config{};
    // The neutral configuration leaves register 99 at 0, as checked below.
    sim::setNeutralCalibration(config);
    for (const Row &r : rows())
        live[r.liveRegister] = 2200;
    live[17] = 1234; // a converted quantity: never calibrated
    std::array<quint16, 52> raw = live;
    sim::applyCalibration(live, config);
    QCOMPARE(live, raw); // neutral coefficients change nothing
    config[84] = 1045;             // gain
    // −5 is stored as its 16-bit two's-complement word, 0xFFFB.
    config[93] = quint16(-5 & 0xFFFF); // offset
    config[117] = 900;             // battery bank
    sim::applyCalibration(live, config);
    // 2200·1045/1000 = 2299.
    QCOMPARE(live[0], quint16(2299));
    QCOMPARE(live[18], quint16(2196));
    // Live register 32 follows coefficient register 117: 2200·900/1000 = 1980.
    QCOMPARE(live[32], quint16(1980));
    QCOMPARE(live[17], quint16(1234));
    QCOMPARE(config[99], quint16(0)); // not a coefficient

    // A configuration file leaves the coefficients alone; its register 100 repeats the module type.
    sim::SimController controller;
    controller.setConfig(84, 1045);
    // A file of FieldCount zeros, except fields 99 and 100, which both hold 21.
    QVector<int> file(krvfile::FieldCount, 0);
    file[99] = 21;
    file[100] = 21;
    QVERIFY(controller.loadConfigText(*krvfile::format(file)));
    // Field 99 is taken into the controller, field 100 is left at 0, and the coefficient written
    // earlier stays 1045.
    QCOMPARE(controller.config(99), quint16(21));
    QCOMPARE(controller.config(100), quint16(0));
    QCOMPARE(controller.config(84), quint16(1045));
}

void TstCalibration::calibrationMovesTheSimulatedReading_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("coefficient");
    QTest::addColumn<QString>("after");
    // Engine at rest: mains 229 V, water 25.0 degrees, battery 24.6 V.
    QTest::newRow("mains Ua, gain") << 0 << "229" << "239" << 1043 << "239";
    QTest::newRow("water temperature, offset") << 9 << "25.0" << "260" << 120 << "26.0";
    QTest::newRow("battery, gain in tenths") << 12 << "24.6" << "250" << 1016 << "25.0";
}

void TstCalibration::calibrationMovesTheSimulatedReading()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, target);
    QFETCH(int, coefficient);
    QFETCH(QString, after);
    Fixture f;
    QVERIFY2(f.h.ok, qPrintable(f.h.error));
    sim::GenSet genset(f.h.controller);
    // The simulated engine advances before the first read, so the readings hold the at-rest
    // values.
    genset.step(100);
    QVERIFY(f.runCycle());
    QCOMPARE(f.cycle.readingText(row), before);
    f.cycle.setTargetText(row, target);
    f.cycle.requestSetRow(row);
    QVERIFY(f.runCycle());
    // For example, mains: 1000·239/229 = 1043.7, which gives 1043; battery: 1000·250/246 = 1016.3,
    // which gives 1016.
    QCOMPARE(f.writes(), (QList<Write>{{writeRegister(rows()[row].k), coefficient}}));
    // publish pushes the generator's values into the controller again with the new coefficient
    // applied, so the next cycle reads the calibrated value.
    genset.publish();
    QVERIFY(f.runCycle());
    QCOMPARE(f.cycle.readingText(row), after);
}

// Runs without a GUI application; every message box is answered by the fixture's recorder.
QTEST_GUILESS_MAIN(TstCalibration)
#include "tst_calibration.moc"
