// A write as a user makes it today (every register, no backup, no check) against one changed
// parameter written with a backup before and a check after, on a simulator with 9600 8N2 wire
// timing. Both include the fixed 1000 ms pause after the last register.
#include "benchcommon.h"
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

struct Rig {
    ControllerSession controller;
    ModbusLink &link = controller.link();
    ParameterModel model;
    Session session;
    TransferEnv env;
    explicit Rig(const QString &device)
    {
        controller.openPort(device);
        env = sessionTransfer(controller, &model, &session);
        session.Access_Level = 3;
        model.setValue(QStringLiteral("Module_Option(1)"), 1); // AMF Module
    }
};

struct Timed {
    double ms = 0;
    SafeWriteOutcome outcome;
};

Timed run(Rig &rig, bool backup, bool verify, SafeWrite::Choice choice, const QString &folder)
{
    SafeWrite safe(rig.env);
    safe.setBackup(backup);
    safe.setBackupFolder(folder);
    safe.setVerify(verify);
    safe.setChoice(choice);
    QEventLoop loop;
    QObject::connect(&safe, &SafeWrite::finished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    safe.start();
    loop.exec();
    return {t.nsecsElapsed() / 1e6, safe.outcome()};
}

int safeWrite(const QStringList &, QTextStream &out)
{
    SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin"), QStringLiteral("--no-advertise"),
                   QStringLiteral("--static")});
    Rig rig(sim.device());
    if (!rig.link.isOpen()) {
        out << "cannot open the simulator's port\n";
        return 1;
    }
    QTemporaryDir dir;
    const int runs = 3;
    std::vector<double> full, fullVerified, one;
    int fullRegisters = 0, oneRegisters = 0;
    for (int i = 0; i < runs; ++i) {
        Timed t = run(rig, false, false, SafeWrite::Choice::All, dir.path());
        if (!t.outcome.written()) {
            out << "full write failed\n";
            return 1;
        }
        full.push_back(t.ms);
        fullRegisters = int(t.outcome.sent.size());

        t = run(rig, false, true, SafeWrite::Choice::All, dir.path());
        if (!t.outcome.verified()) {
            out << "full write with check failed\n";
            return 1;
        }
        fullVerified.push_back(t.ms);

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
        oneRegisters = int(t.outcome.sent.size());
    }
    const double f = median(full), fv = median(fullVerified), o = median(one);
    out << QStringLiteral("full write, no backup, no check (%1 registers): median %2 ms over %3 runs"
                          " (wire %4 ms + 1000 ms pause)\n")
               .arg(fullRegisters).arg(f, 0, 'f', 1).arg(runs).arg(wireMs(8 + 7 + 8 + 7 + fullRegisters * 16), 0, 'f', 1);
    out << QStringLiteral("full write with the check read back (2 reads, 190 registers): median %1 ms: the check costs %2 ms\n")
               .arg(fv, 0, 'f', 1).arg(fv - f, 0, 'f', 1);
    out << QStringLiteral("one changed parameter with snapshot read, backup file and check (%1 register): median %2 ms"
                          " = %3 x the full write (goal < 0.5)\n")
               .arg(oneRegisters).arg(o, 0, 'f', 1).arg(o / f, 0, 'f', 3);
    return 0;
}

const Registrar r(QStringLiteral("safe-write"),
                  QStringLiteral("full write vs one changed parameter with backup and check, 9600 8N2"), safeWrite);

} // namespace
} // namespace krv::bench
