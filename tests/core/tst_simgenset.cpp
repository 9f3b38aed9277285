// The simulated generator set: its sequence and readings, seen through the tool's own decoding
// of the controller's answers (so the simulator encodes what the monitoring page expects).
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "factoryconfig.h"
#include "genset.h"
#include "link/frame.h"
#include "monitor/livedecode.h"
#include "monitor/statusdisplay.h"
#include "simcontroller.h"

#include <QtTest>

using namespace krv;
using namespace krv::sim;

namespace {

// The controller with a set behind it, with short, fixed delays.
struct Plant {
    explicit Plant(bool autoStart = false) : c(SimOptions{1, 20, autoStart}), set(new GenSet(c))
    {
        GenSet::Timings t;
        t.startDelay = 1; t.stopDelay = 1; t.preheat = 1; t.fuelOutput = 1; t.cranking = 3; t.crankRest = 1;
        t.safeTime = 1; t.startIdle = 1; t.warmUp = 1; t.cooling = 2; t.stopIdle = 1; t.waitStop = 1;
        t.mainsNormal = 1; t.mainsAbnormal = 1; t.transferRest = 1; t.startAttempts = 2; t.crankFiresAfterMs = 1000;
        set->setTimings(t);
    }
    // Sends a remote command as the tool does (function 5, value bytes 00 FF).
    void press(int coil) { QCOMPARE(c.handle(writeRequest(1, 5, qint16(coil), 255)).size(), 8); }
    QByteArray live() { return c.handle(*readRequest(1, 3, 0, 52)); }
    QByteArray coils() { return c.handle(*readRequest(1, 1, 0, 80)); }
    LiveReadings decoded() { return Set_Display_Value(live(), VoltageViews(), {Language::English, 0}); }
    QString text(Readout r) { return decoded().text(r); }
    // Advances the set in 100 ms steps for `ms`, collecting the distinct state names shown.
    QStringList run(int ms)
    {
        QStringList names;
        for (int t = 0; t < ms; t += 100) {
            set->step(100);
            QString s = decoded().text(Readout::StateLine);
            static const QRegularExpression delay(QStringLiteral("\\s+\\d+\\s+s$"));
            s = s.remove(delay).trimmed(); // the name without its delay
            if (names.isEmpty() || names.last() != s)
                names << s;
        }
        return names;
    }
    SimController c;
    GenSet *set; // owned by the controller
};

// True when `want` appears in `seen` in this order (other names may lie between).
bool inOrder(const QStringList &seen, const QStringList &want)
{
    int i = 0;
    for (const QString &s : seen)
        if (i < want.size() && s == want.at(i))
            ++i;
    return i == want.size();
}

} // namespace

class TstSimGenSet : public QObject
{
    Q_OBJECT
private slots:
    void startRunStop();
    void mainsFailureInAuto();
    void shutdownStopsAndBlocksStart();
    void failedStartAfterAttempts();
    void counterWritesSetTheCounters();
    void startingConfiguration_data();
    void startingConfiguration();
};

void TstSimGenSet::startRunStop()
{
    Plant p;
    QCOMPARE(p.text(Readout::StateLine), QStringLiteral("Generator Stand-by"));
    p.press(0);
    const QStringList start = p.run(15000);
    QVERIFY2(inOrder(start, {"Start delay", "Preheat time", "Fuel output", "Cranking", "Safe time", "Start idle",
                             "Start Warm up", "Transfer rest", "Gens normal runing"}),
             qPrintable(start.join(QLatin1String(" | "))));
    const LiveReadings run = p.decoded();
    QCOMPARE(run.text(Readout::Speed), QStringLiteral("1500"));
    QCOMPARE(run.text(Readout::GensHz), QStringLiteral("50.0"));
    QVERIFY(run.text(Readout::GensV1).toInt() > 220);
    QVERIFY(run.text(Readout::LoadI1).toInt() > 100);
    QVERIFY(run.text(Readout::ActivePower).toInt() > 50);
    QVERIFY(run.text(Readout::PowerFactor).startsWith(QLatin1String("0.8")));
    QCOMPARE(run.text(Readout::Starts), QStringLiteral("1"));
    QVERIFY(run.text(Readout::Battery).toDouble() > 26);

    StatusDisplay status;
    status.Display_Status(p.coils(), {});
    QCOMPARE(status.list(StateList::Gens), (QStringList{"Gens loading", "Gens normal"}));
    QCOMPARE(status.list(StateList::Mains), QStringList{"Mains normal"});

    p.press(1);
    const QStringList stop = p.run(10000);
    QVERIFY2(inOrder(stop, {"Cooling time", "Stop idle", "Wait stop", "Generator Stand-by"}),
             qPrintable(stop.join(QLatin1String(" | "))));
    QCOMPARE(p.text(Readout::Speed), QStringLiteral("0"));
    QVERIFY(p.text(Readout::RunTime) != QLatin1String("0:00:00"));
    status.Display_Status(p.coils(), {});
    QCOMPARE(status.list(StateList::Mains), (QStringList{"Mains normal", "Mains loading"}));
    QVERIFY(coilAt(p.coils(), 43)); // stop mode lamp
}

void TstSimGenSet::mainsFailureInAuto()
{
    Plant p;
    p.press(3);
    p.run(500);
    QVERIFY(coilAt(p.coils(), 41));
    p.set->setMainsFailed(true);
    const QStringList fail = p.run(15000);
    QVERIFY2(inOrder(fail, {"Mains abnormal", "Start delay", "Cranking", "Gens normal runing"}),
             qPrintable(fail.join(QLatin1String(" | "))));
    StatusDisplay status;
    status.Display_Status(p.coils(), {});
    QCOMPARE(status.list(StateList::Mains), (QStringList{"Mains abnormal", "Mains under volt"}));
    QVERIFY(status.list(StateList::Gens).contains(QStringLiteral("Gens loading")));
    QCOMPARE(p.text(Readout::MainsV1), QStringLiteral("0"));

    p.set->setMainsFailed(false);
    const QStringList back = p.run(15000);
    QVERIFY2(inOrder(back, {"Mains normal", "Stop delay", "Cooling time", "Wait stop", "Generator Stand-by"}),
             qPrintable(back.join(QLatin1String(" | "))));
    status.Display_Status(p.coils(), {});
    QCOMPARE(status.list(StateList::Mains), (QStringList{"Mains loading", "Mains normal"}));
}

void TstSimGenSet::shutdownStopsAndBlocksStart()
{
    Plant p;
    p.press(2); // test mode starts the set
    p.run(12000);
    QCOMPARE(p.set->sequence(), int(GenSet::Running));
    QVERIFY(p.set->setAlarm(14, true));
    const QStringList stop = p.run(4000);
    QVERIFY(!stop.contains(QStringLiteral("Cooling time")));
    QCOMPARE(p.set->sequence(), int(GenSet::Standby));
    StatusDisplay status;
    status.Display_Status(p.coils(), {});
    QCOMPARE(status.list(StateList::Shutdown), QStringList{"Gens over volt"});
    QVERIFY(coilAt(p.coils(), 0)); // common alarm
    p.press(0);
    p.run(3000);
    QCOMPARE(p.set->sequence(), int(GenSet::Standby));
    QVERIFY(p.set->setAlarm(14, false));
    QVERIFY(!coilAt(p.coils(), 0));
}

void TstSimGenSet::failedStartAfterAttempts()
{
    Plant p;
    p.set->setCrankFails(true);
    p.press(0);
    const QStringList seen = p.run(15000);
    QVERIFY(inOrder(seen, {"Cranking", "Crank rest", "Cranking", "Generator Stand-by"}));
    StatusDisplay status;
    status.Display_Status(p.coils(), {});
    QCOMPARE(status.list(StateList::Shutdown), QStringList{"Failed to start"});
    p.press(1); // stop resets it
    status.Display_Status(p.coils(), {});
    QVERIFY(status.list(StateList::Shutdown).isEmpty());
}

void TstSimGenSet::counterWritesSetTheCounters()
{
    Plant p;
    const int writes[][2] = {{192, 1}, {193, 2345}, {194, 30}, {195, 0}, {196, 12}, {197, 3456}, {198, 1000}, {199, 7}};
    for (const auto &w : writes)
        QCOMPARE(p.c.handle(writeRequest(0, 6, qint16(w[0]), quint16(w[1]))).size(), 8);
    const LiveReadings u = p.decoded();
    QCOMPARE(u.text(Readout::RunTime), QStringLiteral("12345:30:00"));
    QCOMPARE(u.text(Readout::Starts), QStringLiteral("123456"));
    QCOMPARE(u.text(Readout::Energy), QStringLiteral("10000007"));
}

void TstSimGenSet::startingConfiguration_data()
{
    QTest::addColumn<bool>("factory");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<int>("station");
    QTest::newRow("factory, AMF, station 1") << true << false << 1;
    QTest::newRow("factory, ASM, station 17") << true << true << 17;
    QTest::newRow("zeros, AMF, station 3") << false << false << 3;
}

// A new simulated controller holds the factory defaults, exactly what the configurator's
// `defaults` file holds, with the module type and address of its options; or all zeros.
void TstSimGenSet::startingConfiguration()
{
    QFETCH(bool, factory);
    QFETCH(bool, autoStart);
    QFETCH(int, station);
    ParameterModel defaults;
    const configfile::SaveResult file = configfile::SaveConfigVal1(defaults);
    QCOMPARE(factoryConfigText(), file.line + "\r\n");
    const QVector<int> regs = configfile::fileRegisters(defaults);

    SimOptions opt;
    opt.station = quint8(station);
    opt.autoStart = autoStart;
    opt.factoryConfig = factory;
    SimController c(opt);
    SimController neutral; // calibration coefficients and nothing else
    for (int k = 0; k < SimController::ConfigCount; ++k) {
        int want = factory ? regs[k] : 0;
        if (k == 99)
            want = autoStart ? 21 : 20;
        else if (k == 71)
            want = station;
        else if ((k >= 84 && k <= 97) || k == 100 || k == 117)
            want = neutral.config(k); // calibration coefficients stay neutral
        QVERIFY2(c.config(k) == want, qPrintable(QStringLiteral("register %1: %2, want %3").arg(k).arg(c.config(k)).arg(want)));
    }
}

QTEST_GUILESS_MAIN(TstSimGenSet)
#include "tst_simgenset.moc"
