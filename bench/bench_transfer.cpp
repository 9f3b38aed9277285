// Whole configuration read and write against the simulator with 9600 8N2 wire timing: wall time
// divided by the honest limit of the frames the transfer put on the line (their bytes at 11 bits
// and the 3.5 character silence before each frame).
#include "benchcommon.h"
#include "transferrig.h"
#include "domain/session.h"
#include "config/parametermodel.h"
#include "config/transfer.h"
#include "session/controllersession.h"
#include "link/modbuslink.h"

#include <QEventLoop>

namespace krv::bench {
namespace {

double timeRead(TransferRig &rig, bool *ok)
{
    ConfigReader reader(rig.env);
    QEventLoop loop;
    QObject::connect(&reader, &ConfigReader::finished, &loop, [&](bool r) {
        *ok = r;
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    reader.read();
    loop.exec();
    return t.nsecsElapsed() / 1e6;
}

double timeWrite(TransferRig &rig, bool *ok, int *registers)
{
    ConfigWriter writer(rig.env);
    writer.setPauseMs(0); // the fixed pause after the last register is not line time
    QEventLoop loop;
    QObject::connect(&writer, &ConfigWriter::finished, &loop, [&](ConfigWriter::Result r) {
        *ok = r == ConfigWriter::Result::Completed;
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    writer.writeAll();
    loop.exec();
    *registers = writer.registersWritten();
    return t.nsecsElapsed() / 1e6;
}

int transfer(const QStringList &, QTextStream &out)
{
    SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin"), QStringLiteral("--no-advertise")});
    TransferRig rig(sim.device(), 5);
    if (!rig.link.isOpen()) {
        out << "cannot open the simulator's port\n";
        return 1;
    }
    const int runs = 3;
    LineTally tally(rig.link);

    std::vector<double> reads;
    for (int i = 0; i < runs; ++i) {
        bool ok = false;
        tally.reset();
        reads.push_back(timeRead(rig, &ok));
        if (!ok) {
            out << "read failed\n";
            return 1;
        }
    }
    const double readMs = median(reads);
    out << QStringLiteral("full read (%1 transactions, %2 bytes): honest limit %3 ms, median wall %4 ms over %5 runs:"
                          " %6 x honest limit\n")
               .arg(tally.transactions()).arg(tally.bytes()).arg(tally.honestMs(), 0, 'f', 1).arg(readMs, 0, 'f', 1)
               .arg(runs).arg(readMs / tally.honestMs(), 0, 'f', 3);

    std::vector<double> writes;
    int registers = 0;
    for (int i = 0; i < runs; ++i) {
        bool ok = false;
        rig.controller.openPort(sim.device());
        tally.reset();
        writes.push_back(timeWrite(rig, &ok, &registers));
        if (!ok) {
            out << "write failed\n";
            return 1;
        }
    }
    const double writeMs = median(writes);
    out << QStringLiteral("full write (AMF, level 5, version 20: %1 registers; %2 transactions, %3 bytes): honest limit"
                          " %4 ms, median wall %5 ms over %6 runs: %7 x honest limit (the 1000 ms pause after the last"
                          " register excluded)\n")
               .arg(registers).arg(tally.transactions()).arg(tally.bytes()).arg(tally.honestMs(), 0, 'f', 1)
               .arg(writeMs, 0, 'f', 1).arg(runs).arg(writeMs / tally.honestMs(), 0, 'f', 3);

    // The same number of bare link writes, chained by callbacks: what the line and the link cost
    // without the sequence's own work (encoding, progress).
    // The write released the port; the bare writes open it again.
    rig.controller.openPort(sim.device());
    std::vector<double> bare;
    for (int i = 0; i < runs; ++i) {
        QEventLoop loop;
        int n = 0;
        bool failed = false;
        std::function<void()> next = [&] {
            if (n == registers || failed)
                return loop.quit();
            rig.link.writeRegister(0, 6, qint16(4 + n % 60), 5, [&](bool ok) {
                failed = !ok;
                ++n;
                next();
            });
        };
        tally.reset();
        QElapsedTimer t;
        t.start();
        next();
        loop.exec();
        if (failed) {
            out << "bare write failed\n";
            return 1;
        }
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    out << QStringLiteral("bare link, %1 chained writes: honest limit %2 ms, median wall %3 ms: %4 x honest limit\n")
               .arg(registers).arg(tally.honestMs(), 0, 'f', 1).arg(median(bare), 0, 'f', 1)
               .arg(median(bare) / tally.honestMs(), 0, 'f', 3);
    return 0;
}

const Registrar r(QStringLiteral("config-transfer"),
                  QStringLiteral("full configuration read and write vs the honest limit at 9600 8N2"), transfer);

} // namespace
} // namespace krv::bench
