// Whole configuration read and write against the simulator with 9600 8N2 wire timing:
// wall time divided by the pure line time of all frames of the transfer.
#include "benchcommon.h"
#include "domain/session.h"
#include "config/parametermodel.h"
#include "config/transfer.h"
#include "session/controllersession.h"
#include "link/modbuslink.h"

#include <QEventLoop>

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
        session.Access_Level = 5;
        model.setValue(QStringLiteral("Module_Option(1)"), 1); // AMF Module
    }
};

double timeRead(Rig &rig, bool *ok)
{
    ConfigReader reader(rig.env);
    QEventLoop loop;
    QObject::connect(&reader, &ConfigReader::finished, &loop, [&](bool r) {
        *ok = r;
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    reader.Read_Command_Click();
    loop.exec();
    return t.nsecsElapsed() / 1e6;
}

double timeWrite(Rig &rig, bool *ok, int *registers)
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
    writer.WriteConfig_All();
    loop.exec();
    *registers = writer.registersWritten();
    return t.nsecsElapsed() / 1e6;
}

int transfer(const QStringList &, QTextStream &out)
{
    SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin"), QStringLiteral("--no-advertise")});
    Rig rig(sim.device());
    if (!rig.link.isOpen()) {
        out << "cannot open the simulator's port\n";
        return 1;
    }
    const int runs = 3;

    // Read: version (8 + 7), 100 registers (8 + 205), 90 registers (8 + 185).
    const double readWire = wireMs(8 + 7 + 8 + 205 + 8 + 185);
    std::vector<double> reads;
    for (int i = 0; i < runs; ++i) {
        bool ok = false;
        reads.push_back(timeRead(rig, &ok));
        if (!ok) {
            out << "read failed\n";
            return 1;
        }
    }
    const double readMs = median(reads);
    out << QStringLiteral("full read (3 transactions, 421 bytes): wire %1 ms, median wall %2 ms over %3 runs: %4 x wire time\n")
               .arg(readWire, 0, 'f', 1).arg(readMs, 0, 'f', 1).arg(runs).arg(readMs / readWire, 0, 'f', 3);

    std::vector<double> writes;
    int registers = 0;
    for (int i = 0; i < runs; ++i) {
        bool ok = false;
        rig.controller.openPort(sim.device());
        writes.push_back(timeWrite(rig, &ok, &registers));
        if (!ok) {
            out << "write failed\n";
            return 1;
        }
    }
    // Write: version read (8 + 7), then per register a request and its echo (8 + 8).
    const int writeBytes = 8 + 7 + registers * 16;
    const double writeWire = wireMs(writeBytes);
    const double writeMs = median(writes);
    out << QStringLiteral("full write (AMF, level 5, version 20: %1 registers, %2 bytes): wire %3 ms, median wall %4 ms"
                          " over %5 runs: %6 x wire time (the 1000 ms pause after the last register excluded)\n")
               .arg(registers).arg(writeBytes).arg(writeWire, 0, 'f', 1).arg(writeMs, 0, 'f', 1).arg(runs)
               .arg(writeMs / writeWire, 0, 'f', 3);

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
            rig.link.WriteConfig_Value(0, 6, qint16(4 + n % 60), 5, [&](bool ok) {
                failed = !ok;
                ++n;
                next();
            });
        };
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
    const double bareWire = wireMs(registers * 16);
    out << QStringLiteral("bare link, %1 chained writes: wire %2 ms, median wall %3 ms: %4 x wire time\n")
               .arg(registers).arg(bareWire, 0, 'f', 1).arg(median(bare), 0, 'f', 1).arg(median(bare) / bareWire, 0, 'f', 3);
    return 0;
}

const Registrar r(QStringLiteral("config-transfer"),
                  QStringLiteral("full configuration read and write vs wire time at 9600 8N2"), transfer);

} // namespace
} // namespace krv::bench
