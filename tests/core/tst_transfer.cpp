// Configuration read and write against the simulated controller on an in-memory line in
// simulated time, checked on the frames it logged.
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "config/transfer.h"
#include "link/frame.h"
#include "link/memorytransport.h"
#include "memharness.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// A logged request split into its first six bytes: station, function code and two big-endian
// 16-bit fields. For a register write the second field carries the value written, not a count, as
// the checks in writeSequence show.
struct Frame {
    int station, func, start, count;
};

// Decodes every request the line logged, in send order, and keeps those of function code func, or
// all of them when func is negative. For example, bytes 01 03 00 34 00 64 give station 1, function
// 3, start 52, count 100.
QList<Frame> requests(const SimWire &line, int func = -1)
{
    QList<Frame> out;
    for (const QByteArray &r : line.requests()) {
        Frame f{quint8(r.at(0)), quint8(r.at(1)), quint8(r.at(2)) * 256 + quint8(r.at(3)),
                quint8(r.at(4)) * 256 + quint8(r.at(5))};
        if (func < 0 || f.func == func)
            out << f;
    }
    return out;
}

// "0-3,7,9-11" -> 0,1,2,3,7,9,10,11
QVector<int> ranges(const QString &spec)
{
    QVector<int> out;
    // Each comma part is a single number or an a-b pair. A lone number gives a == b through
    // value(1, ...), so "7" yields 7 and "9-11" yields 9, 10, 11, while a reversed pair such as
    // "5-3" yields nothing.
    for (const QString &part : spec.split(QLatin1Char(','))) {
        const QStringList ab = part.split(QLatin1Char('-'));
        const int a = ab.at(0).toInt(), b = ab.value(1, ab.at(0)).toInt();
        for (int k = a; k <= b; ++k)
            out << k;
    }
    return out;
}

// A simulated controller, a link on it and the pieces a transfer works on.
struct Rig {
    // The harness is handed a pointer to clock, which is built before h only because it is
    // declared first. If the members are reordered, the harness gets a clock not yet constructed.
    explicit Rig(const sim::SimOptions &opt = {}) : h(opt, &clock)
    {
        h.link.setTimeouts(250, 120);
        env.link = &h.link;
        env.model = &model;
        env.session = &session;
        // A fixed station 1, which every read request in readByVersion is expected to carry.
        env.stationAddr = [] { return quint8(1); };
        // The port opened again: a fresh in-memory device on the same line.
        env.openPort = [this] {
            if (h.link.isOpen())
                return true;
            auto t = std::make_unique<MemoryTransport>(&clock);
            h.line.attach(t.get());
            return h.link.open(std::move(t)) == ModbusLink::OpenResult::Ok;
        };
        // Level 3 by default. writeSequence and moduleTypeCheck show that below level 4 a write
        // first reads the module type and does not write register 99.
        session.accessLevel = 3;
    }
    // Runs the simulated time until `spy` has seen its signal.
    bool finish(const QSignalSpy &spy) { return h.run([&] { return spy.count() > 0; }); }
    VirtualClock clock;
    MemoryHarness h;
    ParameterModel model;
    Session session;
    TransferEnv env;
};

// A value inside a slider's range, different from its present value.
int otherValue(const ParameterModel &m, const QString &name)
{
    // The midpoint of the range, raised by one when it equals the present value: a range of 0..10
    // with value 5 gives 6, and with value 3 gives 5.
    const int v = (m.minimum(name) + m.maximum(name)) / 2;
    return v == m.value(name) ? v + 1 : v;
}

} // namespace

class TstTransfer : public QObject
{
    Q_OBJECT
private slots:
    void readByVersion_data();
    void readByVersion();
    void readRetryRepeatsAllThree();
    void readEndClosesPort_data();
    void readEndClosesPort();
    void secondTransferRefused();
    void writeSequence_data();
    void writeSequence();
    void moduleTypeCheck_data();
    void moduleTypeCheck();
    void writeStops_data();
    void writeStops();
};

void TstTransfer::readByVersion_data()
{
    // Besides the version, the columns give the count asked for by the third read, the number of
    // image registers filled (100 from the second request plus that count) and whether the Frame2
    // items are shown: 100 + 38 = 138 for version 19, 100 + 90 = 190 for version 20.
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("secondCount");
    QTest::addColumn<int>("registers");
    QTest::addColumn<bool>("framesShown");
    QTest::newRow("version 19") << 19 << 38 << 138 << false;
    QTest::newRow("version 20") << 20 << 90 << 190 << true;
}

void TstTransfer::readByVersion()
{
    QFETCH(int, version);
    QFETCH(int, secondCount);
    QFETCH(int, registers);
    QFETCH(bool, framesShown);
    Rig r({1, version, false});
    QVERIFY2(r.h.ok, qPrintable(r.h.error));
    // Every register but 99 gets 1000 + k, so each image slot can be matched to its source.
    // Register 99 keeps the simulator's value, the one moduleTypeCheck uses as the module type
    // code.
    for (int k = 0; k < cfg::RegisterCount; ++k)
        if (k != 99)
            r.h.controller.setConfig(k, quint16(1000 + k));
    const int ov = otherValue(r.model, QStringLiteral("Gens_OV_HScroll"));
    // Register 23 feeds Gens_OV_HScroll. A value other than the model's present one shows that the
    // read copies it into the model.
    r.h.controller.setConfig(23, quint16(ov));
    // Fuel curve points that a version-19 read must leave alone.
    r.model.curves().setCell(CurveInput::FuelLevel, CurveAxis::Y, 0, CurveStore::UserColumn, QStringLiteral("77"));

    ConfigReader reader(r.env);
    QSignalSpy done(&reader, &ConfigReader::finished);
    // read() only starts the transfer; the outcome arrives through finished(bool), which finish()
    // waits for in simulated time.
    QVERIFY(reader.read());
    QVERIFY(r.finish(done));
    QCOMPARE(done.at(0).at(0).toBool(), true);

    const auto f = requests(r.h.line);
    QCOMPARE(f.size(), 3);
    // Three holding-register reads from station 1: one register at 50, 100 at 52, then the rest at
    // 152, which follows directly after the second request's block (52 + 100).
    const int expect[3][4] = {{1, 3, 50, 1}, {1, 3, 52, 100}, {1, 3, 152, secondCount}};
    for (int i = 0; i < 3; ++i)
        QCOMPARE((QList<int>{f[i].station, f[i].func, f[i].start, f[i].count}),
                 (QList<int>{expect[i][0], expect[i][1], expect[i][2], expect[i][3]}));
    // Answer lengths as logged: 7, 205, 2n + 5.
    QList<int> answerLengths;
    // Frames logged with received false are taken here as the controller's answers. A read answer
    // is 2n + 5 bytes (station, function, byte count, 2n data bytes, two CRC bytes), so 1 register
    // gives 7 and 100 give 205.
    for (const auto &lf : r.h.line.log())
        if (!lf.received)
            answerLengths << int(lf.bytes.size());
    QCOMPARE(answerLengths, (QList<int>{7, 205, 2 * secondCount + 5}));

    const QByteArray &img = reader.image();
    QCOMPARE(img.size(), ConfigReader::WorkImageSize);
    for (int k = 0; k < cfg::RegisterCount; ++k) {
        // Registers past those read must stay 0; for version 19 that is 138 to 189.
        const int want = k >= registers ? 0 : r.h.controller.config(k);
        QVERIFY2(imageRegister(img, k) == want, qPrintable(QStringLiteral("register %1").arg(k)));
    }
    QCOMPARE(r.h.link.receiveBuffer(), img);
    QCOMPARE(int(r.session.moduleVersion), version);
    QCOMPARE(r.model.value(QStringLiteral("Gens_OV_HScroll")), ov);
    QCOMPARE(r.model.isVisible(QStringLiteral("Frame2(6)")), framesShown);
    QCOMPARE(r.model.isVisible(QStringLiteral("Frame2(4)")), framesShown);
    // The untouched "77" is checked only in the row where the Frame2 items stay hidden.
    if (!framesShown)
        QCOMPARE(r.model.curves().cell(CurveInput::FuelLevel, CurveAxis::Y, 0, CurveStore::UserColumn),
                 QStringLiteral("77"));
    // The read releases the port when it ends.
    QVERIFY(!r.h.link.isOpen());
}

void TstTransfer::readRetryRepeatsAllThree()
{
    Rig r;
    QVERIFY(r.h.ok);
    bool injected = false;
    r.h.line.setRequestHook([&](const QByteArray &request) {
        // Byte 3 is the low byte of the start address, so 152 marks the third request. The
        // injected flag limits the dropped answer to the first time, so the retried 152 is
        // answered.
        if (!injected && quint8(request.at(3)) == 152) {
            injected = true;
            r.h.line.injectOnce(sim::Fault::NoAnswer);
        }
    });
    ConfigReader reader(r.env);
    QList<ConfigReader::Step> failures;
    // Records which step failed and answers true, asking the reader to retry.
    reader.setFailurePrompt([&](std::function<void(bool)> answer) {
        failures << reader.failedStep();
        answer(true);
    });
    QSignalSpy done(&reader, &ConfigReader::finished);
    QVERIFY(reader.read());
    QVERIFY(r.finish(done));
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(failures, QList<ConfigReader::Step>{ConfigReader::Step::SecondPart});
    QCOMPARE(reader.attempts(), 2);
    QList<int> starts;
    for (const auto &f : requests(r.h.line))
        starts << f.start;
    // A retry starts again from the read at 50, not from the failed request, giving six requests
    // and two attempts.
    QCOMPARE(starts, (QList<int>{50, 52, 152, 50, 52, 152}));
}

void TstTransfer::readEndClosesPort_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("success") << false;
    QTest::newRow("failure, Cancel") << true;
}

void TstTransfer::readEndClosesPort()
{
    QFETCH(bool, silent);
    Rig r;
    QVERIFY(r.h.ok);
    // With silent set the line never answers, so the first step, the version read, fails and the
    // prompt answers false.
    r.h.line.setSilent(silent);
    ConfigReader reader(r.env);
    int prompts = 0;
    reader.setFailurePrompt([&](std::function<void(bool)> answer) {
        ++prompts;
        answer(false);
    });
    bool noticed = false;
    reader.setSuccessNotice([&](std::function<void()> ack) {
        noticed = true;
        QVERIFY(r.h.link.isOpen()); // the box comes before the port is closed
        ack();
    });
    QSignalSpy done(&reader, &ConfigReader::finished);
    QVERIFY(reader.read());
    QVERIFY(r.finish(done));
    QCOMPARE(done.at(0).at(0).toBool(), !silent);
    QCOMPARE(prompts, silent ? 1 : 0);
    QCOMPARE(noticed, !silent);
    if (silent)
        QCOMPARE(reader.failedStep(), ConfigReader::Step::Version);
    QVERIFY(!r.h.link.isOpen());
    // After either success or Cancel the port is closed and transferRunning reports no transfer on
    // the link.
    QVERIFY(!transferRunning(&r.h.link));
}

void TstTransfer::secondTransferRefused()
{
    Rig r;
    QVERIFY(r.h.ok);
    ConfigReader reader(r.env);
    ConfigWriter writer(r.env);
    QSignalSpy done(&reader, &ConfigReader::finished);
    QVERIFY(reader.read());
    // While the read runs, a write and a second read are both refused with false and send nothing:
    // only the read's three requests are logged.
    QVERIFY(!writer.writeAll());
    QVERIFY(!reader.read());
    QVERIFY(r.finish(done));
    QCOMPARE(requests(r.h.line).size(), 3);
    // The finished read closed the port; this reopens it on a fresh transport before the write.
    r.env.openPort();
    writer.setPauseMs(0);
    QSignalSpy wdone(&writer, &ConfigWriter::finished);
    QVERIFY(writer.writeAll());
    QVERIFY(r.finish(wdone));
}

void TstTransfer::writeSequence_data()
{
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("registers");
    // Each row lists, in send order, the registers the write must touch. The auto start module at
    // level 3 skips 0 to 3, level 5 adds 99, and version 19 stops at 157 instead of 189. For the
    // level 5 row: 73 + 10 + 1 + 9 + 4 + 72 = 169.
    QTest::newRow("Auto Start Module, level 3, version 20")
        << true << 3 << 20 << QStringLiteral("4-72,74-83,101-109,111,112,115,116,118-189");
    QTest::newRow("AMF Module, level 5, version 20")
        << false << 5 << 20 << QStringLiteral("0-72,74-83,99,101-109,111,112,115,116,118-189");
    QTest::newRow("AMF Module, level 3, version 19")
        << false << 3 << 19 << QStringLiteral("0-72,74-83,101-109,111,112,115,116,118-157");
}

void TstTransfer::writeSequence()
{
    QFETCH(bool, autoStart);
    QFETCH(int, level);
    QFETCH(int, version);
    QFETCH(QString, registers);
    Rig r({1, version, autoStart});
    QVERIFY(r.h.ok);
    r.session.accessLevel = qint16(level);
    // Module_Option(0) selects the auto start module and Module_Option(1) the AMF module, as the
    // moduleTypeName check confirms.
    QVERIFY(r.model.setValue(QStringLiteral("Module_Option(%1)").arg(autoStart ? 0 : 1), 1));
    QCOMPARE(r.model.moduleTypeName(), autoStart ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module"));
    r.model.setValue(QStringLiteral("Gens_OV_HScroll"), otherValue(r.model, QStringLiteral("Gens_OV_HScroll")));
    // Curve columns: temperature from the selected sender's column, fuel from column 1 whatever is selected.
    CurveStore &cs = r.model.curves();
    QVERIFY(r.model.setValue(QStringLiteral("Edit_TemIn_Combo"), 2));
    // With sender 2 selected, register 126 must come from column 2's 33.3, written as 333, not
    // from the user column's 44.4.
    cs.setCell(CurveInput::Temperature, CurveAxis::X, 0, 2, QStringLiteral("33.3"));
    cs.setCell(CurveInput::Temperature, CurveAxis::X, 0, CurveStore::UserColumn, QStringLiteral("44.4"));
    if (version >= 20)
        QVERIFY(r.model.setValue(QStringLiteral("Edit_FulIn_Combo"), 2));
    // Register 158 must get 125 from the user column's 12.5, even where the fuel combo is set to
    // 2, whose column holds 99.9.
    cs.setCell(CurveInput::FuelLevel, CurveAxis::X, 0, CurveStore::UserColumn, QStringLiteral("12.5"));
    cs.setCell(CurveInput::FuelLevel, CurveAxis::X, 0, 2, QStringLiteral("99.9"));

    ConfigWriter writer(r.env);
    writer.setPauseMs(0);
    QList<int> percents;
    bool started = false;
    connect(&writer, &ConfigWriter::progressChanged, this, [&](int p) { percents << p; });
    connect(&writer, &ConfigWriter::writingStarted, this, [&] { started = true; });
    QSignalSpy done(&writer, &ConfigWriter::finished);
    QVERIFY(writer.writeAll());
    QVERIFY(r.finish(done));
    QCOMPARE(done.at(0).at(0).value<ConfigWriter::Result>(), ConfigWriter::Result::Completed);
    QVERIFY(started);

    const QVector<int> want = ranges(registers);
    const auto writes = requests(r.h.line, Func::WriteRegister);
    QVector<int> got;
    // Every write goes to station 0 and carries its value in the second field. That value must
    // equal both the model's encoding, with curves taken from the controller source, and what the
    // controller stored.
    for (const auto &f : writes) {
        QCOMPARE(f.station, 0);
        got << f.start;
        const auto value = r.model.encodeRegister(f.start, ParameterModel::CurveSource::Controller);
        QVERIFY(value);
        QCOMPARE(f.count, *value);
        QCOMPARE(int(r.h.controller.config(f.start)), *value);
    }
    QCOMPARE(got, want);
    QCOMPARE(int(r.h.controller.config(126)), 333);
    // Version 19 writes stop at 157, so register 158 stays 0.
    QCOMPARE(int(r.h.controller.config(158)), version >= 20 ? 125 : 0);
    if (level == 5 && !autoStart && version == 20)
        QCOMPARE(got.size(), 169);
    // Reads before the writes: version, then the module type unless level 4 or 5.
    const auto reads = requests(r.h.line, Func::ReadHolding);
    QCOMPARE(reads.size(), level >= 4 ? 1 : 2);
    // Address 151 is 52 + 99. The read blocks place register 0 at 52, so this reads register 99,
    // the module type.
    if (level < 4)
        QCOMPARE(reads.at(1).start, 151);

    // One progress value per write plus one more; it starts at 0, reaches 99 before the final 100
    // and never goes down.
    QCOMPARE(percents.size(), want.size() + 1);
    QCOMPARE(percents.first(), 0);
    QCOMPARE(percents.at(percents.size() - 2), 99);
    QCOMPARE(percents.last(), 100);
    QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));
    QVERIFY(!r.h.link.isOpen()); // released when the write ends
}

void TstTransfer::moduleTypeCheck_data()
{
    QTest::addColumn<bool>("amfSelected");
    QTest::addColumn<int>("controllerCode");
    QTest::addColumn<int>("level");
    QTest::addColumn<ConfigWriter::Result>("result");
    using R = ConfigWriter::Result;
    // From the writes checked below, AMF has code 20 and the auto start module 21. Below level 4,
    // a code of the other type refuses the write. At level 5 the write goes ahead, and a code of
    // 30, neither type's, lets it go on at any level.
    QTest::newRow("AMF selected, controller 21, level 3") << true << 21 << 3 << R::ModuleTypeMismatch;
    QTest::newRow("ASM selected, controller 20, level 2") << false << 20 << 2 << R::ModuleTypeMismatch;
    QTest::newRow("AMF selected, controller 21, level 5") << true << 21 << 5 << R::Completed;
    QTest::newRow("AMF selected, controller 30, level 3") << true << 30 << 3 << R::Completed;
    QTest::newRow("ASM selected, controller 30, level 1") << false << 30 << 1 << R::Completed;
}

void TstTransfer::moduleTypeCheck()
{
    QFETCH(bool, amfSelected);
    QFETCH(int, controllerCode);
    QFETCH(int, level);
    QFETCH(ConfigWriter::Result, result);
    Rig r;
    QVERIFY(r.h.ok);
    // Register 99 holds the controller's module type code that the write compares against.
    r.h.controller.setConfig(99, quint16(controllerCode));
    r.session.accessLevel = qint16(level);
    QVERIFY(r.model.setValue(QStringLiteral("Module_Option(%1)").arg(amfSelected ? 1 : 0), 1));
    ConfigWriter writer(r.env);
    writer.setPauseMs(0);
    QSignalSpy started(&writer, &ConfigWriter::writingStarted);
    QSignalSpy done(&writer, &ConfigWriter::finished);
    QVERIFY(writer.writeAll());
    QVERIFY(r.finish(done));
    QCOMPARE(done.at(0).at(0).value<ConfigWriter::Result>(), result);
    QVERIFY(!r.h.link.isOpen()); // a refused write releases the port too
    const auto writes = requests(r.h.line, Func::WriteRegister);
    if (result == ConfigWriter::Result::ModuleTypeMismatch) {
        QCOMPARE(writes.size(), 0);
        // A refused write sends no register and never emits writingStarted.
        QCOMPARE(started.size(), 0);
    } else {
        QVERIFY(writes.size() > 100);
        // Register 99 is written at levels 4 and 5 only, with the selected type's code.
        bool wrote99 = false;
        // wrote99 follows the last write to 99 and is true only if that write carried the selected
        // type's code.
        for (const auto &f : writes)
            if (f.start == 99)
                wrote99 = f.count == (amfSelected ? 20 : 21);
        QCOMPARE(wrote99, level >= 4);
    }
}

void TstTransfer::writeStops_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<ConfigWriter::Result>("result");
    QTest::addColumn<int>("sendsOf40");
    QTest::addColumn<int>("lastRegister");
    using R = ConfigWriter::Result;
    // The how column picks the stop. In "cancel", cancel() is called as 40 is sent; "decline" and
    // "retry" drop the answer to 40 and answer the retry box with No or Yes; "collect" puts text
    // in a number field. For collect, the register column is where the write stops, while the last
    // register sent is 45.
    QTest::newRow("Cancel while register 40 is written") << "cancel" << R::Cancelled << 1 << 40;
    QTest::newRow("no echo for 40, Cancel in the Retry box") << "decline" << R::WriteFailed << 1 << 40;
    QTest::newRow("no echo for 40, Retry") << "retry" << R::Completed << 2 << 189;
    QTest::newRow("number box without a number") << "collect" << R::CollectFailed << 1 << 46;
}

void TstTransfer::writeStops()
{
    QFETCH(QString, how);
    QFETCH(ConfigWriter::Result, result);
    QFETCH(int, sendsOf40);
    QFETCH(int, lastRegister);
    Rig r;
    QVERIFY(r.h.ok);
    QVERIFY(r.model.setValue(QStringLiteral("Module_Option(1)"), 1));
    ConfigWriter writer(r.env);
    writer.setPauseMs(0);
    // Non-numeric text here makes the write stop at register 46 before sending it.
    if (how == QLatin1String("collect"))
        r.model.setText(QStringLiteral("CT_Prinary_Text"), QStringLiteral("abc"));
    int prompts = 0;
    // The box answers Retry only in the retry case; prompts counts how often it appeared.
    r.h.link.setRetryPrompt([&](std::function<void(bool)> answer) {
        ++prompts;
        answer(how == QLatin1String("retry"));
    });
    r.h.line.setRequestHook([&](const QByteArray &request) {
        // Byte 1 is the function code, 6 for a single register write, and byte 3 the low byte of
        // the address, so only the write of 40 is acted on.
        if (quint8(request.at(1)) != 6 || quint8(request.at(3)) != 40)
            return;
        if (how == QLatin1String("cancel"))
            writer.cancel();
        else if (prompts == 0 && how != QLatin1String("collect"))
            r.h.line.injectOnce(sim::Fault::NoAnswer);
    });
    QList<int> percents;
    connect(&writer, &ConfigWriter::progressChanged, this, [&](int p) { percents << p; });
    QSignalSpy done(&writer, &ConfigWriter::finished);
    QVERIFY(writer.writeAll());
    QVERIFY(r.finish(done));
    QCOMPARE(done.at(0).at(0).value<ConfigWriter::Result>(), result);
    const auto writes = requests(r.h.line, Func::WriteRegister);
    QVERIFY(!writes.isEmpty());
    // Register 40 goes out twice only after Retry; cancel, decline and collect send it once.
    QCOMPARE(int(std::count_if(writes.cbegin(), writes.cend(), [](const Frame &f) { return f.start == 40; })),
             sendsOf40);
    QCOMPARE(writes.last().start, how == QLatin1String("collect") ? 45 : lastRegister);
    if (how == QLatin1String("collect")) {
        QCOMPARE(writer.stoppedAt(), 46);
        // A collect failure ends with progress at 0.
        QCOMPARE(percents.last(), 0);
    }
    QVERIFY(!r.h.link.isOpen()); // however the write stopped
    QCOMPARE(prompts, how == QLatin1String("decline") || how == QLatin1String("retry") ? 1 : 0);
}

QTEST_GUILESS_MAIN(TstTransfer)
#include "tst_transfer.moc"
