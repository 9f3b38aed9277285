// Writes with a snapshot, changed registers only and a check: plans, backups, stops and restores.
// The controller is on a line in memory and time is simulated.
#include "config/backupstore.h"
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "config/registerreadback.h"
#include "config/safewrite.h"
#include "config/writeplan.h"
#include "simcontroller.h"
#include "simports.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// "0-3,7,9-11" -> 0,1,2,3,7,9,10,11
QVector<int> ranges(const QString &spec)
{
    // Without this, an empty spec would split into one empty part that toInt turns into 0, giving
    // {0} instead of nothing.
    QVector<int> out;
    if (spec.isEmpty())
        return out;
    for (const QString &part : spec.split(QLatin1Char(','))) {
        const QStringList ab = part.split(QLatin1Char('-'));
        // A part without a dash gets its end from ab.value's default, the start itself, so "7"
        // yields just 7.
        const int a = ab.at(0).toInt(), b = ab.value(1, ab.at(0)).toInt();
        for (int k = a; k <= b; ++k)
            out << k;
    }
    return out;
}

// Registers 0..189 = 1000 + k, register 99 = the module code.
QVector<int> baseRegisters(int moduleCode)
{
    QVector<int> regs(cfg::RegisterCount);
    for (int k = 0; k < cfg::RegisterCount; ++k)
        regs[k] = 1000 + k;
    regs[99] = moduleCode;
    return regs;
}

// Name of the simulated port. It only needs to match between ports.add and openTransport.
const QString Port = QStringLiteral("/dev/ttySIM0");

// A simulated controller on a port in memory and a link opened on it.
struct MemLine {
    // Members are built in their declaration order: ports, controller, line, link. ports and
    // controller therefore exist before ports.add binds the line to the controller. The link runs
    // on the ports' simulated clock.
    explicit MemLine(const sim::SimOptions &opt) : controller(opt), line(ports.add(Port, &controller)), link(nullptr, &ports.clock())
    {
        ok = open();
    }
    // Returns true at once if the link is still open, otherwise opens a new transport on the
    // simulated port. Rig hands this to SafeWrite as openPort, so the link can be opened again
    // after a transfer closes it.
    bool open() { return link.isOpen() || link.open(ports.env().openTransport(Port)) == ModbusLink::OpenResult::Ok; }
    SimPorts ports;
    sim::SimController controller;
    SimWire &line;
    ModbusLink link;
    bool ok = false;
};

struct Rig {
    explicit Rig(const sim::SimOptions &opt = {}) : h(opt)
    {
        h.link.setTimeouts(250, 120);
        env.link = &h.link;
        env.model = &model;
        env.session = &session;
        // Every request in these tests goes to station 1.
        env.stationAddr = [] { return quint8(1); };
        env.openPort = [this] { return h.open(); };
        // Access level 3 is the level the expected write order below is worked out for.
        session.accessLevel = 3;
    }
    // The controller's configuration as the editor would write it, apart from `changes`.
    void alignController()
    {
        for (int k = 0; k < cfg::RegisterCount; ++k)
            h.controller.setConfig(k, quint16(model.encodeRegister(k, ParameterModel::CurveSource::Controller).value_or(0)));
    }
    QVector<int> controllerRegisters() const
    {
        QVector<int> out;
        for (int k = 0; k < cfg::RegisterCount; ++k)
            out << h.controller.config(k);
        return out;
    }
    MemLine h;
    ParameterModel model;
    Session session;
    TransferEnv env;
};

SafeWriteOutcome runSafe(SafeWrite &safe, Rig &r)
{
    // The spy exists before start(), so a finished signal emitted during start is still counted.
    QSignalSpy done(&safe, &SafeWrite::finished);
    safe.writer().setPauseMs(0);
    // Runs the simulated ports until finished is emitted, bounded at 20000. A start that is
    // refused or a run that never finishes gives a default outcome, which the tests' checks then
    // reject.
    if (!safe.start() || !r.h.ports.run([&] { return !done.isEmpty(); }, 20000))
        return {};
    return safe.outcome();
}

QVector<int> writtenRegisters(const SafeWriteOutcome &o)
{
    QVector<int> out;
    // Keeps the keys of sent in its order, which is the order the registers were written.
    for (const auto &[k, v] : o.sent) {
        Q_UNUSED(v);
        out << k;
    }
    return out;
}

} // namespace

class TstSafeWrite : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void changedOnlyPlan_data();
    void changedOnlyPlan();
    void changedOnlySeesEveryBit_data();
    void changedOnlySeesEveryBit();
    void readBackSpans_data();
    void readBackSpans();
    void snapshotIsTheControllersImage();
    void changedOnlyWritesOneRegisterAndVerifies();
    void verifyNamesWhatDiffers();
    void verifyCatchesAChangeMadeBehindOurBack();
    void stoppedWriteReportsAndRestores_data();
    void stoppedWriteReportsAndRestores();

private:
    // Shared by all tests. Each test that keeps backups uses its own subfolder, so BackupStore
    // lists only its own files.
    QTemporaryDir m_dir;
};

void TstSafeWrite::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstSafeWrite::changedOnlyPlan_data()
{
    QTest::addColumn<QString>("fullOrder");
    QTest::addColumn<int>("controllerCode"); // register 99 on the controller; -1: no snapshot
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("targetCode");
    QTest::addColumn<QString>("changed");    // registers whose target differs from the controller
    QTest::addColumn<QString>("uncollectable");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<WriteFallback>("fallback");
    // The AMF order leaves out 73, 84 to 100, 110, 113, 114 and 117. The level 5 order adds only
    // 99, the module code.
    const QString amfOrder = QStringLiteral("0-72,74-83,101-109,111,112,115,116,118-189");
    const QString level5 = QStringLiteral("0-72,74-83,99,101-109,111,112,115,116,118-189");
    using F = WriteFallback;
    QTest::newRow("one threshold") << amfOrder << 20 << 20 << 20 << "23" << "" << "23" << F::None;
    QTest::newRow("keeps the write order, not the order of change")
        << amfOrder << 20 << 20 << 20 << "189,0,126,71" << "" << "0,71,126,189" << F::None;
    QTest::newRow("a register outside the order is never sent")
        << amfOrder << 20 << 20 << 20 << "73,90,100,23" << "" << "23" << F::None;
    // Version 30 is passed on as 20 (see changedOnlyPlan), so this row checks that equal registers
    // give an empty plan without a fallback.
    QTest::newRow("nothing changed") << amfOrder << 20 << 30 << 20 << "" << "" << "" << F::None;
    QTest::newRow("module code 30 counts as AMF") << amfOrder << 30 << 20 << 20 << "5" << "" << "5" << F::None;
    // Register 46 has no value to write. It stays in the plan, placed in write order after 23, so
    // the write stops when it reaches it.
    QTest::newRow("uncollectable value stays in so the write stops there")
        << amfOrder << 20 << 20 << 20 << "23" << "46" << "23,46" << F::None;
    QTest::newRow("level 5, same module type, code rewritten only if it differs")
        << level5 << 20 << 20 << 20 << "23" << "" << "23" << F::None;
    // When the target's module code differs from the controller's, the plan is the whole order, 99
    // included, and the fallback says why.
    QTest::newRow("module type changes") << level5 << 20 << 20 << 21 << "23" << "" << level5 << F::ModuleTypeChanges;
    QTest::newRow("version 19") << QStringLiteral("4-72,74-83,101-109,111,112,115,116,118-157") << 21 << 19 << 21
                                << "23" << "" << QStringLiteral("4-72,74-83,101-109,111,112,115,116,118-157")
                                << F::VersionBelow20;
    // An empty image, meaning no snapshot, also gives the whole order.
    QTest::newRow("no snapshot") << amfOrder << -1 << 20 << 20 << "23" << "" << amfOrder << F::NoSnapshot;
}

void TstSafeWrite::changedOnlyPlan()
{
    QFETCH(QString, fullOrder);
    QFETCH(int, controllerCode);
    QFETCH(int, version);
    QFETCH(int, targetCode);
    QFETCH(QString, changed);
    QFETCH(QString, uncollectable);
    QFETCH(QString, expected);
    QFETCH(WriteFallback, fallback);
    // Version 30 in a row name means "controller code 30"; the version column is what counts.
    const QVector<int> controller = baseRegisters(controllerCode < 0 ? 20 : controllerCode);
    QVector<int> target = baseRegisters(targetCode);
    for (int k : ranges(changed))
        target[k] += 1;
    const QVector<int> bad = ranges(uncollectable);
    // Registers listed as uncollectable have no value, which is how the source marks a value it
    // cannot supply.
    auto source = [&](int k) -> std::optional<int> {
        if (bad.contains(k))
            return std::nullopt;
        return target.at(k);
    };
    const QByteArray image = controllerCode < 0 ? QByteArray() : makeImage(controller);
    // Versions of 20 and above are passed as 20, so only versions below 20 reach planChangedOnly
    // as they are.
    const WritePlan plan = planChangedOnly(ranges(fullOrder), source, image, version < 20 ? version : 20, targetCode);
    QCOMPARE(plan.registers, ranges(expected));
    QCOMPARE(plan.fallback, fallback);
}

// A register whose value differs only in its high byte is changed: the cooling blower's "on"
// threshold beside an unchanged "off", the maintenance flag, the fuel-level input type, and
// plain thresholds and curve points above 255. The check after the write sees the same.
void TstSafeWrite::changedOnlySeesEveryBit_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("controller");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("sent");
    // In each pair the registers differ: 0x5A46 and 0x4146 only in the high byte, 2 and 0x8002
    // only in the top bit, 264 (0x108) and 520 (0x208), 1296 (0x510) and 16 (0x010), 20 (0x14) and
    // 276 (0x114) only above the low byte.
    QTest::newRow("101 blower on 90 -> 65, off 70 kept") << 101 << 0x5A46 << 0x4146 << true;
    QTest::newRow("104 maintenance enabled") << 104 << 2 << 0x8002 << true;
    QTest::newRow("79 input 3 becomes a fuel sender") << 79 << 0x0005 << 0x0305 << true;
    QTest::newRow("23 over volts 264 -> 520") << 23 << 264 << 520 << true;
    QTest::newRow("49 over-current delay 1296 -> 16") << 49 << 1296 << 16 << true;
    QTest::newRow("189 curve point 20 -> 276") << 189 << 20 << 276 << true;
    QTest::newRow("low byte only") << 23 << 264 << 265 << true;
    QTest::newRow("equal above 255") << 101 << 0x5A46 << 0x5A46 << false;
}

void TstSafeWrite::changedOnlySeesEveryBit()
{
    QFETCH(int, k);
    QFETCH(int, controller);
    QFETCH(int, target);
    QFETCH(bool, sent);
    // Every register equals its target except k, so a correct plan holds at most k.
    QVector<int> held = baseRegisters(20);
    held[k] = controller;
    QVector<int> wanted = held;
    wanted[k] = target;
    const QVector<int> order = ranges(QStringLiteral("0-72,74-83,101-109,111,112,115,116,118-189"));
    const WritePlan plan = planChangedOnly(order, [&](int r) -> std::optional<int> { return wanted.at(r); },
                                           makeImage(held), 20, 20);
    QCOMPARE(plan.fallback, WriteFallback::None);
    QCOMPARE(plan.registers, sent ? QVector<int>{k} : QVector<int>{});
    // Read back after a write that did not take: the register is named.
    const QVector<QPair<int, int>> written{{k, target}};
    // Checked against the unchanged image, as if the write had not taken: the register is named
    // exactly when it was planned. Checked against the wanted image, nothing is named.
    QCOMPARE(verifyMismatches(written, makeImage(held), 190), sent ? QVector<int>{k} : QVector<int>{});
    QCOMPARE(verifyMismatches(written, makeImage(wanted), 190), QVector<int>{});
}

void TstSafeWrite::readBackSpans_data()
{
    QTest::addColumn<QString>("registers");
    QTest::addColumn<QString>("spans"); // first:count,...
    QTest::newRow("one register") << "23" << "23:1";
    // 23 and 40 are read as one span of 18, skipping 16 registers between them. 5 and 23 leave 17
    // between them and are read separately, so the rows put the cut-off between these two gaps.
    QTest::newRow("short gap read through") << "23,40" << "23:18";
    QTest::newRow("long gap, two reads") << "5,23" << "5:1,23:1";
    // 190 registers are split at the 100-register cap into 100 and 90.
    QTest::newRow("never more than 100 a read") << "0-189" << "0:100,100:90";
    // The input is sorted and repeats are dropped before the spans are formed.
    QTest::newRow("unsorted with repeats") << "40,23,23" << "23:18";
}

void TstSafeWrite::readBackSpans()
{
    QFETCH(QString, registers);
    QFETCH(QString, spans);
    QStringList got;
    for (const auto &[first, count] : RegisterReadBack::spans(ranges(registers)))
        got << QStringLiteral("%1:%2").arg(first).arg(count);
    QCOMPARE(got.join(QLatin1Char(',')), spans);
}

void TstSafeWrite::snapshotIsTheControllersImage()
{
    Rig r;
    QVERIFY(r.h.ok);
    // Every register distinct, calibration coefficients and unused registers included.
    for (int k = 0; k < cfg::RegisterCount; ++k)
        r.h.controller.setConfig(k, quint16(k == 99 ? 20 : 40000 + 7 * k));
    const QString folder = m_dir.filePath(QStringLiteral("snap"));
    SafeWrite safe(r.env);
    safe.setBackupFolder(folder);
    safe.setVerify(false);
    // Cancel at the decision ends the run after the snapshot and its backup, before any write.
    safe.setChoice(SafeWrite::Choice::Cancel);
    const QVector<int> before = r.controllerRegisters();
    const SafeWriteOutcome o = runSafe(safe, r);
    QCOMPARE(o.stage, SafeWriteOutcome::Stage::Decision);
    QVERIFY(!o.backupPath.isEmpty());
    QVERIFY(o.backupPath.startsWith(folder));
    const QVector<BackupEntry> list = BackupStore(folder).list();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).path, o.backupPath);
    QCOMPARE(list.at(0).station, 1);
    QCOMPARE(list.at(0).moduleType, ModuleType::AMF);
    QCOMPARE(list.at(0).size, qint64(962));
    const QByteArray saved = BackupStore::loadImage(o.backupPath);
    // Every register of the backup matches what the controller held, register by register.
    for (int k = 0; k < cfg::RegisterCount; ++k)
        QVERIFY2(imageRegister(saved, k) == before.at(k), qPrintable(QStringLiteral("register %1").arg(k)));
    // The editor was left alone by the snapshot, and nothing was written.
    QVERIFY(r.model.value(QStringLiteral("Gens_OV_HScroll")) != imageRegister(saved, 23));
    QCOMPARE(r.controllerRegisters(), before);
}

void TstSafeWrite::changedOnlyWritesOneRegisterAndVerifies()
{
    Rig r;
    QVERIFY(r.h.ok);
    QVERIFY(r.model.setValue(QStringLiteral("Module_Option(1)"), 1));
    // The controller is aligned before the one edit, so exactly one register differs from it.
    r.alignController();
    const int ov = r.model.value(QStringLiteral("Gens_OV_HScroll"));
    QVERIFY(r.model.setValue(QStringLiteral("Gens_OV_HScroll"), ov + 1));
    SafeWrite safe(r.env);
    safe.setBackupFolder(m_dir.filePath(QStringLiteral("one")));
    QVector<int> previewed;
    // The decision callback previews the registers that differ for this module at level 3 and
    // version 20, then answers ChangedOnly. Only register 23 must be found.
    safe.setDecision([&](const QByteArray &snapshot, int, std::function<void(SafeWrite::Choice)> answer) {
        previewed = SafeWrite::differingRegisters(
            ConfigWriter::registerOrder(r.model.moduleTypeName(), 3, 20),
            [&](int k) { return r.model.encodeRegister(k, ParameterModel::CurveSource::Controller); }, snapshot);
        answer(SafeWrite::Choice::ChangedOnly);
    });
    // Clears the log so only this run's requests are compared below.
    r.h.line.clearLog();
    const SafeWriteOutcome o = runSafe(safe, r);
    QCOMPARE(previewed, QVector<int>{23});
    QVERIFY(o.written());
    QCOMPARE(o.fallback, WriteFallback::None);
    QCOMPARE(writtenRegisters(o), QVector<int>{23});
    QVERIFY(o.verified());
    QVERIFY(!r.h.link.isOpen()); // released after the check as after any transfer
    QCOMPARE(int(r.h.controller.config(23)), ov + 1);
    // Snapshot (version, 100, 90), version, module type, one write to station 0, then the check:
    // every register the write may change (0..83 and 101..189 at level 3), in two reads.
    QStringList frames;
    // Formats each request as station/function/register/count, or as
    // station/function/register/value for function 6, reading big-endian 16-bit fields at bytes
    // 2-3 and 4-5.
    for (const QByteArray &q : r.h.line.requests())
        frames << QStringLiteral("%1/%2/%3/%4").arg(quint8(q.at(0))).arg(quint8(q.at(1)))
                      .arg(quint8(q.at(2)) * 256 + quint8(q.at(3))).arg(quint8(q.at(4)) * 256 + quint8(q.at(5)));
    // Reads address register k at 52 + k (0..99 from 52, 101..189 from 153), while the write goes
    // to 23 itself. The check reads 84 registers from 52 and 89 from 153.
    QCOMPARE(frames, (QStringList{"1/3/50/1", "1/3/52/100", "1/3/152/90", "1/3/50/1", "1/3/151/1",
                                  QStringLiteral("0/6/23/%1").arg(ov + 1), "1/3/52/84", "1/3/153/89"}));
    // 168 is the size of the level-3 write order (73 + 10 + 9 + 2 + 2 + 72). That is fewer than
    // the 173 registers the two reads return.
    QCOMPARE(o.checked.size(), 100 + 4 + 64);
}

// The check compares the whole configuration the write covers with what the controller should
// now hold: a parameter someone else changed while a changed-only write ran is caught, though
// this write never sent it.
void TstSafeWrite::verifyCatchesAChangeMadeBehindOurBack()
{
    Rig r;
    QVERIFY(r.h.ok);
    QVERIFY(r.model.setValue(QStringLiteral("Module_Option(1)"), 1));
    r.alignController();
    const int ov = r.model.value(QStringLiteral("Gens_OV_HScroll"));
    QVERIFY(r.model.setValue(QStringLiteral("Gens_OV_HScroll"), ov + 1));
    const int other = 40;
    const quint16 was = r.h.controller.config(other);
    // Function code 6 marks the write frame. The hook changes register 40 on the controller just
    // as register 23 is written.
    r.h.line.setRequestHook([&](const QByteArray &request) {
        if (quint8(request.at(1)) == 6) // while our write goes out, a panel user changes register 40
            r.h.controller.setConfig(other, quint16(was + 1));
    });
    SafeWrite safe(r.env);
    safe.setBackup(false);
    safe.setChoice(SafeWrite::Choice::ChangedOnly);
    const SafeWriteOutcome o = runSafe(safe, r);
    QVERIFY(o.written());
    QCOMPARE(writtenRegisters(o), QVector<int>{23});
    QVERIFY(o.verifyRan && o.verifyReadOk);
    // Register 40, never sent, is the only mismatch. 23 took its new value.
    QCOMPARE(o.mismatches, QVector<int>{other});
    QVERIFY(!o.verified());
}

void TstSafeWrite::verifyNamesWhatDiffers()
{
    Rig r;
    QVERIFY(r.h.ok);
    QVERIFY(r.model.setValue(QStringLiteral("Module_Option(1)"), 1));
    // A controller that keeps its own value of register 24 whatever it is sent.
    connect(&r.h.controller, &sim::SimController::configWritten, this, [&](int k, quint16) {
        if (k == 24)
            r.h.controller.setConfig(24, 1);
    });
    SafeWrite safe(r.env);
    safe.setBackup(false);
    safe.setChoice(SafeWrite::Choice::All);
    const SafeWriteOutcome o = runSafe(safe, r);
    QVERIFY(o.written());
    QVERIFY(o.verifyRan && o.verifyReadOk);
    QCOMPARE(o.mismatches, QVector<int>{24});
    QVERIFY(!o.verified());
}

void TstSafeWrite::stoppedWriteReportsAndRestores_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<ConfigWriter::Result>("result");
    QTest::newRow("Cancel while register 40 is written") << "cancel" << ConfigWriter::Result::Cancelled;
    QTest::newRow("controller goes silent at register 40") << "silent" << ConfigWriter::Result::WriteFailed;
}

void TstSafeWrite::stoppedWriteReportsAndRestores()
{
    QFETCH(QString, how);
    QFETCH(ConfigWriter::Result, result);
    Rig r;
    QVERIFY(r.h.ok);
    QVERIFY(r.model.setValue(QStringLiteral("Module_Option(1)"), 1));
    // The controller's own configuration: every register off by one from the editor's.
    r.alignController();
    // Every register but the module code is one off from the editor, so a changed-only write plans
    // the whole order of 168 and writes it from register 0 up.
    for (int k = 0; k < cfg::RegisterCount; ++k)
        if (k != 99)
            r.h.controller.setConfig(k, quint16(r.h.controller.config(k) + 1));
    const QVector<int> before = r.controllerRegisters();

    SafeWrite safe(r.env);
    safe.setBackupFolder(m_dir.filePath(QStringLiteral("stop-") + how));
    safe.setVerify(false);
    safe.setChoice(SafeWrite::Choice::ChangedOnly);
    // The link's retry prompt always declines, so a silent controller ends the write with a
    // failure instead of a wait for an answer.
    r.h.link.setRetryPrompt([](std::function<void(bool)> answer) { answer(false); });
    bool stopped = false;
    r.h.line.setRequestHook([&](const QByteArray &request) {
        // Acts only once, on the first write frame whose register byte is 40. All registers are
        // below 256, so byte 3 alone identifies the register.
        if (stopped || quint8(request.at(1)) != 6 || quint8(request.at(3)) != 40)
            return;
        stopped = true;
        // Cancel lets register 40 finish. Silence makes register 40 itself fail.
        if (how == QLatin1String("cancel"))
            safe.writer().cancel();
        else
            r.h.line.setSilent(true);
    });
    const SafeWriteOutcome o = runSafe(safe, r);
    QCOMPARE(o.stage, SafeWriteOutcome::Stage::Write);
    QCOMPARE(o.result, result);
    QVERIFY(o.partial());
    QCOMPARE(o.stoppedAt, 40);
    // Every register up to 40 differed, so these are the registers written: 0..39 (and 40
    // when Cancel let it complete).
    const QVector<int> expectWritten = ranges(how == QLatin1String("cancel") ? QStringLiteral("0-40") : QStringLiteral("0-39"));
    QCOMPARE(writtenRegisters(o), expectWritten);
    QCOMPARE(o.planned.size(), 168);
    QVERIFY(!o.backupPath.isEmpty());

    // Restore: the backup's values, only where the controller may now differ from it.
    r.h.line.setSilent(false);
    const QByteArray backup = BackupStore::loadImage(o.backupPath);
    SafeWrite restore(r.env);
    restore.setValueSource([backup](int k) -> std::optional<int> { return imageRegister(backup, k); });
    // The restore plans against the controller as it may be after the stop: the snapshot with the
    // sent values and the value at the stopping register applied.
    restore.setKnownController(imageAfter(o.snapshot, o.sent, o.stoppedAt, o.stoppedValue), o.snapshotVersion);
    restore.setChoice(SafeWrite::Choice::ChangedOnly);
    const SafeWriteOutcome back = runSafe(restore, r);
    QVERIFY(back.written());
    QVERIFY(back.verified());
    // The restore writes 0 to 40 in both rows. Register 40 is written even after the silent stop,
    // since its value on the controller was uncertain. The controller ends where it started.
    QCOMPARE(writtenRegisters(back), ranges(QStringLiteral("0-40")));
    QCOMPARE(r.controllerRegisters(), before);
}

QTEST_GUILESS_MAIN(TstSafeWrite)
#include "tst_safewrite.moc"
