// The simulated generator set: its sequence and readings, seen through the tool's own decoding
// of the controller's answers (so the simulator encodes what the monitoring page expects).
#include "config/configfile.h"
#include "config/factorydefaults.h"
#include "config/krvfile.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"
#include "genset.h"
#include "link/frame.h"
#include "monitor/livedecode.h"
#include "monitor/statusdisplay.h"
#include "simcommands.h"
#include "factoryfile.h"
#include "simcontroller.h"
#include "simline.h"

#include <QtTest>

using namespace krv;
using namespace krv::sim;

namespace {

using krv::test::FactoryFile;

// Builds the expected register image from the defaults file: entry k is field k of FactoryFile, or
// -1 where krvfile::field finds no such field. startingConfiguration and
// factoryDefaultsAreOneConfiguration index it by register number.
QVector<int> factoryFileFields()
{
    QVector<int> out;
    for (int k = 0; k < krvfile::FieldCount; ++k)
        out << krvfile::field(QByteArray(FactoryFile), k).value_or(-1);
    return out;
}

// The controller with a set behind it, with short, fixed delays.
struct Plant {
    // SimOptions is filled by position; autoStart, the third value, is what the
    // startingConfiguration rows vary. GenSet is created on the controller c and, per the member
    // comment, owned by it, so Plant never deletes it.
    explicit Plant(bool autoStart = false) : c(SimOptions{1, 20, autoStart}), set(new GenSet(c))
    {
        GenSet::Timings t;
        // The delays and attempt counts are kept small so that a whole start sequence fits in the
        // 15000 ms runs and a stop in the 10000 ms run used below. Changing them can push a state
        // past the end of a run and make inOrder fail.
        t.startDelay = 1; t.stopDelay = 1; t.preheat = 1; t.fuelOutput = 1; t.cranking = 3; t.crankRest = 1;
        t.safeTime = 1; t.startIdle = 1; t.warmUp = 1; t.cooling = 2; t.stopIdle = 1; t.waitStop = 1;
        // Two start attempts are what failedStartAfterAttempts expects: Cranking, Crank rest,
        // Cranking, then stand-by.
        t.mainsNormal = 1; t.mainsAbnormal = 1; t.transferRest = 1; t.startAttempts = 2; t.crankFiresAfterMs = 1000;
        set->setTimings(t);
    }
    // Sends a remote command as the tool does (function 5, value bytes 00 FF).
    void press(int coil) { QCOMPARE(c.handle(writeRequest(1, 5, qint16(coil), 255)).size(), 8); }
    // Reads 52 holding registers from address 0 (function 3) at station 1. readRequest returns an
    // optional, dereferenced here on the assumption that these arguments are valid.
    QByteArray live() { return c.handle(*readRequest(1, 3, 0, 52)); }
    // Reads 80 status coils from address 0 (function 1). StatusDisplay and coilAt decode them;
    // coils 0, 41, 43 and 58..62 are the ones checked below.
    QByteArray coils() { return c.handle(*readRequest(1, 1, 0, 80)); }
    // Decodes the live registers through the same path the monitoring page uses, with default
    // voltage views and English text.
    LiveReadings decoded() { return decodeLiveReadings(live(), VoltageViews(), {Language::English, 0}); }
    QString text(Readout r) { return decoded().text(r); }
    // Advances the set in 100 ms steps for `ms`, collecting the distinct state names shown.
    QStringList run(int ms)
    {
        // Names are sampled after each 100 ms step, so a state that lasts less than one step may
        // never be seen.
        QStringList names;
        for (int t = 0; t < ms; t += 100) {
            set->step(100);
            QString s = decoded().text(Readout::StateLine);
            // Strips a trailing countdown such as "  3 s", so that "Start delay 3 s" and "Start
            // delay 2 s" both become "Start delay". It is static, so the pattern is compiled only
            // once.
            static const QRegularExpression delay(QStringLiteral("\\s+\\d+\\s+s$"));
            s = s.remove(delay).trimmed(); // the name without its delay
            // Collapses repeats in a row: thirty samples of "Cranking" give one entry. A state
            // that comes back after another, as in Cranking, Crank rest, Cranking, is listed
            // again.
            if (names.isEmpty() || names.last() != s)
                names << s;
        }
        return names;
    }
    SimController c;
    // Raw pointer with no delete; its lifetime is tied to c, which is declared first.
    GenSet *set; // owned by the controller
};

// True when `want` appears in `seen` in this order (other names may lie between).
bool inOrder(const QStringList &seen, const QStringList &want)
{
    // Greedy subsequence match. For seen {A, X, B} and want {A, B}, i reaches 2 and the result is
    // true. For want {B, A}, B matches the third entry, A never comes after it, i stays 1 and the
    // result is false.
    int i = 0;
    for (const QString &s : seen)
        if (i < want.size() && s == want.at(i))
            ++i;
    return i == want.size();
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the slot of
// the same name.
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
    void factoryDefaultsAreOneConfiguration();
    void outputsFollowTheirFunctions_data();
    void outputsFollowTheirFunctions();
    void faultNoneEndsARepeatingFault();
};

void TstSimGenSet::startRunStop()
{
    Plant p;
    // A fresh Plant starts in stand-by, and the decoded state line has no countdown there.
    QCOMPARE(p.text(Readout::StateLine), QStringLiteral("Generator Stand-by"));
    // Coil 0 is the start command; coil 1 is used as stop, 2 as test mode and 3 as auto elsewhere
    // in these tests.
    p.press(0);
    const QStringList start = p.run(15000);
    QVERIFY2(inOrder(start, {"Start delay", "Preheat time", "Fuel output", "Cranking", "Safe time", "Start idle",
                             "Start Warm up", "Transfer rest", "Gens normal runing"}),
             qPrintable(start.join(QLatin1String(" | "))));
    // After 15 s the set is on load, so speed, frequency, voltages, currents and power show
    // running values and the start counter reads 1.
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
    status.decodeStatus(p.coils(), {});
    // Coil 58 onwards are outputs; here the generator and mains state lists, as the status page
    // would show them, are checked.
    QCOMPARE(status.list(StateList::Gens), (QStringList{"Gens loading", "Gens normal"}));
    QCOMPARE(status.list(StateList::Mains), QStringList{"Mains normal"});

    p.press(1);
    const QStringList stop = p.run(10000);
    QVERIFY2(inOrder(stop, {"Cooling time", "Stop idle", "Wait stop", "Generator Stand-by"}),
             qPrintable(stop.join(QLatin1String(" | "))));
    QCOMPARE(p.text(Readout::Speed), QStringLiteral("0"));
    // The run-time counter has advanced during the run, so it no longer reads zero.
    QVERIFY(p.text(Readout::RunTime) != QLatin1String("0:00:00"));
    status.decodeStatus(p.coils(), {});
    // After the stop the load is transferred back, and the mains list shows loading again.
    QCOMPARE(status.list(StateList::Mains), (QStringList{"Mains normal", "Mains loading"}));
    QVERIFY(coilAt(p.coils(), 43)); // stop mode lamp
}

void TstSimGenSet::mainsFailureInAuto()
{
    Plant p;
    // Auto mode; after 500 ms coil 41 is checked as lit.
    p.press(3);
    p.run(500);
    QVERIFY(coilAt(p.coils(), 41));
    // Mains failure in auto starts the set on its own, with no start press.
    p.set->setMainsFailed(true);
    const QStringList fail = p.run(15000);
    QVERIFY2(inOrder(fail, {"Mains abnormal", "Start delay", "Cranking", "Gens normal runing"}),
             qPrintable(fail.join(QLatin1String(" | "))));
    StatusDisplay status;
    status.decodeStatus(p.coils(), {});
    QCOMPARE(status.list(StateList::Mains), (QStringList{"Mains abnormal", "Mains under volt"}));
    QVERIFY(status.list(StateList::Gens).contains(QStringLiteral("Gens loading")));
    // With the mains failed, the simulated mains voltage decodes as 0.
    QCOMPARE(p.text(Readout::MainsV1), QStringLiteral("0"));

    // Mains return: the set counts down its stop delay, cools, stops and hands the load back to
    // the mains.
    p.set->setMainsFailed(false);
    const QStringList back = p.run(15000);
    QVERIFY2(inOrder(back, {"Mains normal", "Stop delay", "Cooling time", "Wait stop", "Generator Stand-by"}),
             qPrintable(back.join(QLatin1String(" | "))));
    status.decodeStatus(p.coils(), {});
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
    // A shutdown stops the set at once, without the Cooling time state that a normal stop passes
    // through.
    QVERIFY(!stop.contains(QStringLiteral("Cooling time")));
    QCOMPARE(p.set->sequence(), int(GenSet::Standby));
    StatusDisplay status;
    status.decodeStatus(p.coils(), {});
    QCOMPARE(status.list(StateList::Shutdown), QStringList{"Gens over volt"});
    QVERIFY(coilAt(p.coils(), 0)); // common alarm
    // Start is pressed while the shutdown is still active; the set must stay in stand-by for the 3
    // s that follow.
    p.press(0);
    p.run(3000);
    QCOMPARE(p.set->sequence(), int(GenSet::Standby));
    // Clearing the alarm also drops the common alarm coil 0, with no further stepping.
    QVERIFY(p.set->setAlarm(14, false));
    QVERIFY(!coilAt(p.coils(), 0));
}

void TstSimGenSet::failedStartAfterAttempts()
{
    Plant p;
    // Every crank attempt fails, so after startAttempts (2) tries the set gives up.
    p.set->setCrankFails(true);
    p.press(0);
    const QStringList seen = p.run(15000);
    QVERIFY(inOrder(seen, {"Cranking", "Crank rest", "Cranking", "Generator Stand-by"}));
    StatusDisplay status;
    status.decodeStatus(p.coils(), {});
    QCOMPARE(status.list(StateList::Shutdown), QStringList{"Failed to start"});
    // The stop press alone clears the "Failed to start" shutdown, as seen in the very next coil
    // read.
    p.press(1); // stop resets it
    status.decodeStatus(p.coils(), {});
    QVERIFY(status.list(StateList::Shutdown).isEmpty());
}

void TstSimGenSet::counterWritesSetTheCounters()
{
    Plant p;
    // Pairs of registers combine in base 10000. Run time: 1 and 2345 give 12345 hours, 30 minutes
    // and 0 seconds, shown as "12345:30:00". Starts: 12 and 3456 give 123456. Energy: 1000 and 7
    // give 10000007.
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
    // factory chooses the defaults-file image or all zeros; autoStart and station are passed to
    // SimOptions.
    QTest::addColumn<bool>("factory");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<int>("station");
    QTest::newRow("factory, AMF, station 1") << true << false << 1;
    QTest::newRow("factory, ASM, station 17") << true << true << 17;
    QTest::newRow("zeros, AMF, station 3") << false << false << 3;
}

// A new simulated controller holds the factory defaults, with the module type and address of
// its options; or all zeros.
void TstSimGenSet::startingConfiguration()
{
    QFETCH(bool, factory);
    QFETCH(bool, autoStart);
    QFETCH(int, station);
    // The expected values for the factory rows; zero rows ignore them except for the registers
    // overridden below.
    const QVector<int> regs = factoryFileFields();

    SimOptions opt;
    opt.station = quint8(station);
    opt.autoStart = autoStart;
    opt.factoryConfig = factory;
    SimController c(opt);
    // A controller built with default options, used only as the source of the neutral coefficient
    // values.
    SimController neutral; // calibration coefficients and nothing else
    for (int k = 0; k < SimController::ConfigCount; ++k) {
        int want = factory ? regs[k] : 0;
        // Register 99 holds the module type: 21 for the auto-start (ASM) rows, 20 for AMF,
        // whatever the file says.
        if (k == 99)
            want = autoStart ? 21 : 20;
        else if (k == 71)
            want = station;
        else if ((k >= 84 && k <= 97) || k == 100 || k == 117)
            want = neutral.config(k); // calibration coefficients stay neutral
        QVERIFY2(c.config(k) == want, qPrintable(QStringLiteral("register %1: %2, want %3").arg(k).arg(c.config(k)).arg(want)));
    }
}

// The editor's defaults, the defaults file and a new controller are the same configuration:
// compared with "the factory defaults", the editor after loading the file and the editor after
// reading a new AMF controller differ in nothing but the module type.
void TstSimGenSet::factoryDefaultsAreOneConfiguration()
{
    // The defaults file is exactly the editor's defaults line with CRLF, byte for byte.
    QCOMPARE(factoryFileLine() + "\r\n", QByteArray(FactoryFile));
    QVector<int> fields = factoryFileFields();
    fields[100] = 0; // the file repeats the module type there; the controller holds a coefficient
    QCOMPARE(factoryRegisters(), fields);

    const ParameterModel fresh;
    // A new ParameterModel saved as a file gives the same registers, once register 100 is masked
    // as in the file.
    QVector<int> saved = configfile::fileRegisters(fresh);
    saved[100] = 0;
    QCOMPARE(saved, fields);

    ParameterModel loaded;
    // Loading the defaults file (with 20 as the module type argument) must succeed and leave the
    // editor holding the same registers.
    QCOMPARE(configfile::loadText(QByteArray(FactoryFile), loaded, 20).status, configfile::LoadStatus::Loaded);
    QCOMPARE(editorRegisters(loaded), fields);

    SimOptions amf;
    amf.factoryConfig = true;
    // A new AMF controller holding factory defaults; its whole configuration is read back, imaged
    // and decoded as the editor would after reading a controller.
    const SimController controller(amf);
    QVector<int> held(SimController::ConfigCount);
    for (int k = 0; k < SimController::ConfigCount; ++k)
        held[k] = controller.config(k);
    ParameterModel read;
    read.decodeImage(makeImage(held), 20);
    QStringList differ;
    for (const CompareRow &row : compareConfigurations(editorRegisters(read), factoryRegisters(), 20, Language::English))
        if (row.differs)
            differ << QString::number(row.k);
    // Only register 99, the module type, may differ from the factory defaults.
    QCOMPARE(differ, QStringList{QStringLiteral("99")});
}

void TstSimGenSet::outputsFollowTheirFunctions_data()
{
    // litIn lists the sampled states in which output 1 (coil 58) must be lit; in every other
    // sampled state it must be dark.
    QTest::addColumn<int>("function");
    QTest::addColumn<QStringList>("litIn");
    const QStringList none;
    QTest::newRow("00 Not used") << 0 << none;
    QTest::newRow("01 Common alarm") << 1 << QStringList{"alarm"};
    QTest::newRow("02 Energized to stop") << 2 << QStringList{"stopping"};
    QTest::newRow("03 Idle control") << 3 << QStringList{"start idle"};
    QTest::newRow("04 Preheat control") << 4 << QStringList{"preheat"};
    QTest::newRow("05 Close Generator") << 5 << QStringList{"on load"};
    // Mains closed is lit in every sampled state except "on load", when the generator carries the
    // load.
    QTest::newRow("06 Mains closed") << 6 << QStringList{"standby", "preheat", "start idle", "stopping", "alarm", "auto"};
    QTest::newRow("08 Raise speed") << 8 << none;
    QTest::newRow("10 Generator run output") << 10 << QStringList{"start idle", "on load"};
    QTest::newRow("12 High speed control") << 12 << QStringList{"on load"};
    QTest::newRow("13 In auto mode") << 13 << QStringList{"auto"};
    QTest::newRow("14 Fuel relay output") << 14 << QStringList{"start idle", "on load"};
    // A function number beyond the known list lights nothing rather than being treated as one of
    // the known functions.
    QTest::newRow("20, beyond the list") << 20 << none;
}

// Relay output 1 (status coil 58) lights in the states its configured function names, on an
// AMF module started by hand and stopped again, then with a warning, then in auto.
void TstSimGenSet::outputsFollowTheirFunctions()
{
    QFETCH(int, function);
    QFETCH(QStringList, litIn);
    Plant p; // outputs 2..5 stay "00 Not used": none of them may light
    // Register 52 holds the function of relay output 1.
    p.c.setConfig(52, quint16(function));
    auto sample = [&](const QString &state) {
        // Each sample compares coil 58 with the row's list and checks that coils 59..62 stay dark.
        QVERIFY2(coilAt(p.coils(), 58) == litIn.contains(state), qPrintable(state));
        for (int coil = 59; coil <= 62; ++coil)
            QVERIFY2(!coilAt(p.coils(), coil), qPrintable(state));
    };
    // Steps in 100 ms units until the condition holds, for at most 30000 ms. A QVERIFY failure
    // inside the lambda returns only from the lambda, but the test is still marked as failed.
    auto stepUntil = [&](auto reached) {
        for (int t = 0; t < 30000 && !reached(); t += 100)
            p.set->step(100);
        QVERIFY(reached());
    };
    // One step before sampling, so the outputs are computed from the function just written.
    p.set->step(100);
    sample(QStringLiteral("standby"));
    p.press(0);
    stepUntil([&] { return p.set->sequence() == GenSet::Preheat; });
    sample(QStringLiteral("preheat"));
    stepUntil([&] { return p.set->sequence() == GenSet::StartIdle; });
    sample(QStringLiteral("start idle"));
    stepUntil([&] { return p.set->sequence() == GenSet::Running && p.set->gensOnLoad(); });
    sample(QStringLiteral("on load"));
    p.press(1);
    stepUntil([&] { return p.set->sequence() == GenSet::WaitStop; });
    sample(QStringLiteral("stopping"));
    stepUntil([&] { return p.set->sequence() == GenSet::Standby; });
    // Alarm 24 is a warning: it lights alarm outputs while the set stays in stand-by.
    QVERIFY(p.set->setAlarm(24, true)); // a warning: the set stays in stand-by
    p.set->step(100);
    sample(QStringLiteral("alarm"));
    QVERIFY(p.set->setAlarm(24, false));
    p.press(3);
    p.set->step(100);
    sample(QStringLiteral("auto"));
}

// "fault none" answers ok and ends a repeating fault as well as the one still to come.
void TstSimGenSet::faultNoneEndsARepeatingFault()
{
    SimController c;
    SimLine line(&c);
    // A bad CRC every second request, plus a one-off exception queued on top of it.
    QCOMPARE(runCommand(c, line, QStringLiteral("fault badcrc every 2")), QStringLiteral("ok"));
    QCOMPARE(runCommand(c, line, QStringLiteral("fault exception")), QStringLiteral("ok"));
    FaultPlan before = line.faults();
    // The one-off exception comes before the repeating bad CRC.
    QCOMPARE(before.next(), Fault::Exception);
    QCOMPARE(before.next(), Fault::BadCrc);

    QCOMPARE(runCommand(c, line, QStringLiteral("fault exception")), QStringLiteral("ok"));
    // "fault none" must clear both the queued one-off fault and the repeating one; six draws cover
    // more than one period of the every-2 fault.
    QCOMPARE(runCommand(c, line, QStringLiteral("fault none")), QStringLiteral("ok"));
    FaultPlan after = line.faults();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(after.next(), Fault::None);
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TstSimGenSet)
#include "tst_simgenset.moc"
