// A write as a user makes it today (every register, no backup, no check) against one changed
// parameter written with a backup before and a check after, on a simulator with 9600 8N2 wire
// timing. Both include the fixed 1000 ms pause after the last register; each is set against its
// honest limit: the frames it put on the line (bytes at 11 bits and the 3.5 character silence
// before each frame) plus that pause.
#include "benchcommon.h"
#include "transferrig.h"
#include "domain/session.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"
#include "config/registermap.h"
#include "config/safewrite.h"
#include "session/controllersession.h"
#include "link/modbuslink.h"

#include <QEventLoop>
#include <QTemporaryDir>

namespace krv::bench {
namespace {

struct Timed {
    double ms = 0;
    double honestMs = 0; // the frames' honest limit plus the pause
    SafeWriteOutcome outcome;
};

constexpr double PauseMs = 1000;

Timed run(TransferRig &rig, bool backup, bool verify, SafeWrite::Choice choice, const QString &folder)
{
    SafeWrite safe(rig.env);
    safe.setBackup(backup);
    safe.setBackupFolder(folder);
    safe.setVerify(verify);
    safe.setChoice(choice);
    QEventLoop loop;
    QObject::connect(&safe, &SafeWrite::finished, &loop, &QEventLoop::quit);
    LineTally tally(rig.link);
    QElapsedTimer t;
    t.start();
    safe.start();
    loop.exec();
    return {t.nsecsElapsed() / 1e6, tally.honestMs() + PauseMs, safe.outcome()};
}

int safeWrite(const QStringList &, QTextStream &out)
{
    SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin"), QStringLiteral("--no-advertise"),
                   QStringLiteral("--static")});
    TransferRig rig(sim.device(), 3);
    if (!rig.link.isOpen()) {
        out << "cannot open the simulator's port\n";
        return 1;
    }
    QTemporaryDir dir;
    const int runs = 3;
    std::vector<double> full, fullVerified, one;
    double fullLimit = 0, verifiedLimit = 0, oneLimit = 0;
    int fullRegisters = 0, oneRegisters = 0, oneChecked = 0;
    for (int i = 0; i < runs; ++i) {
        Timed t = run(rig, false, false, SafeWrite::Choice::All, dir.path());
        if (!t.outcome.written()) {
            out << "full write failed\n";
            return 1;
        }
        full.push_back(t.ms);
        fullLimit = t.honestMs;
        fullRegisters = int(t.outcome.sent.size());

        t = run(rig, false, true, SafeWrite::Choice::All, dir.path());
        if (!t.outcome.verified()) {
            out << "full write with check failed\n";
            return 1;
        }
        fullVerified.push_back(t.ms);
        verifiedLimit = t.honestMs;

        // One threshold changes; the controller holds everything else already.
        const QString name = QStringLiteral("Gens_OV_HScroll");
        const int v = rig.model.value(name);
        rig.model.setValue(name, v == rig.model.maximum(name) ? v - 1 : v + 1);
        t = run(rig, true, true, SafeWrite::Choice::ChangedOnly, dir.path());
        if (!t.outcome.verified() || t.outcome.backupPath.isEmpty()) {
            out << "changed-only write failed\n";
            return 1;
        }
        one.push_back(t.ms);
        oneLimit = t.honestMs;
        oneRegisters = int(t.outcome.sent.size());
        oneChecked = int(t.outcome.checked.size());
    }
    const double f = median(full), fv = median(fullVerified), o = median(one);
    out << QStringLiteral("honest limit: the frames at 11 bits a byte, 9600 baud, with 3.5 characters of silence before"
                          " each frame, plus the 1000 ms pause; medians of %1 runs\n").arg(runs);
    out << QStringLiteral("full write, no backup, no check (%1 registers): %2 ms; honest limit %3 ms: %4 x honest limit\n")
               .arg(fullRegisters).arg(f, 0, 'f', 1).arg(fullLimit, 0, 'f', 1).arg(f / fullLimit, 0, 'f', 3);
    out << QStringLiteral("full write with the check read back: %1 ms; honest limit %2 ms: %3 x honest limit;"
                          " the check costs %4 ms\n")
               .arg(fv, 0, 'f', 1).arg(verifiedLimit, 0, 'f', 1).arg(fv / verifiedLimit, 0, 'f', 3).arg(fv - f, 0, 'f', 1);
    out << QStringLiteral("one changed parameter with snapshot read, backup file and check (%1 register): %2 ms;"
                          " honest limit %3 ms: %4 x honest limit; %5 x the full write (goal < 0.5)\n")
               .arg(oneRegisters).arg(o, 0, 'f', 1).arg(oneLimit, 0, 'f', 1).arg(o / oneLimit, 0, 'f', 3)
               .arg(o / f, 0, 'f', 3);
    out << QStringLiteral("the check reads back the whole configuration the write covers: %1 registers checked;"
                          " one changed parameter = %2 x the full write with its check\n")
               .arg(oneChecked).arg(o / fv, 0, 'f', 3);
    return 0;
}

const Registrar r(QStringLiteral("safe-write"),
                  QStringLiteral("full write vs one changed parameter with backup and check, 9600 8N2"), safeWrite);

} // namespace
} // namespace krv::bench
