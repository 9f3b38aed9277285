// Live-block read time against the wire time, our link against libmodbus, and the cost of waiting.
#include "benchcommon.h"
#include "link/blocking.h"
#include "link/modbuslink.h"

#include <QThread>

#ifdef HAVE_LIBMODBUS
#include <modbus.h>
#endif

namespace krv::bench {
namespace {

int linkRead(const QStringList &, QTextStream &out)
{
    const int runs = 25;
    const double wire = wireMs(8 + 109);
    double oursMedian = 0;
    {
        SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin")});
        ModbusLink link;
        if (link.open(sim.device()) != ModbusLink::OpenResult::Ok) {
            out << "cannot open the simulator's port\n";
            return 1;
        }
        std::vector<double> ms;
        readBlocking(link, 1, 3, 0, 52, 109); // warm up
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            const bool ok = readBlocking(link, 1, 3, 0, 52, 109);
            ms.push_back(t.nsecsElapsed() / 1e6);
            if (!ok) {
                out << "read failed\n";
                return 1;
            }
        }
        oursMedian = median(ms);
        out << QStringLiteral("wire time of request + answer (117 bytes, 11 bits, 9600 baud): %1 ms\n").arg(wire, 0, 'f', 2);
        out << QStringLiteral("our link, median of %1 live reads: %2 ms  (%3 x wire time)\n")
                   .arg(runs).arg(oursMedian, 0, 'f', 2).arg(oursMedian / wire, 0, 'f', 3);
    }
#ifdef HAVE_LIBMODBUS
    {
        SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin")});
        modbus_t *ctx = modbus_new_rtu(sim.device().toLocal8Bit().constData(), 9600, 'N', 8, 2);
        modbus_set_slave(ctx, 1);
        if (!ctx || modbus_connect(ctx) != 0) {
            out << "libmodbus cannot connect\n";
            return 1;
        }
        uint16_t regs[52];
        std::vector<double> ms;
        modbus_read_registers(ctx, 0, 52, regs);
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            const int rc = modbus_read_registers(ctx, 0, 52, regs);
            ms.push_back(t.nsecsElapsed() / 1e6);
            if (rc != 52) {
                out << "libmodbus read failed\n";
                break;
            }
            QThread::msleep(5); // libmodbus waits for silence itself; keep the runs apart
        }
        modbus_close(ctx);
        modbus_free(ctx);
        const double theirs = median(ms);
        out << QStringLiteral("libmodbus master, median of %1 live reads: %2 ms  (%3 x wire time)\n")
                   .arg(runs).arg(theirs, 0, 'f', 2).arg(theirs / wire, 0, 'f', 3);
        out << QStringLiteral("ours / libmodbus: %1\n").arg(oursMedian / theirs, 0, 'f', 3);
    }
#else
    out << "libmodbus not available: comparison skipped\n";
#endif
    return 0;
}

int waitCost(const QStringList &, QTextStream &out)
{
    SimRunner sim({QStringLiteral("--fault"), QStringLiteral("noanswer"), QStringLiteral("--no-stdin")});
    ModbusLink link;
    if (link.open(sim.device()) != ModbusLink::OpenResult::Ok) {
        out << "cannot open the simulator's port\n";
        return 1;
    }
    const int reads = 5;
    const double cpu0 = processCpuSeconds();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < reads; ++i)
        readBlocking(link, 1, 3, 0, 52, 109);
    const double wall = t.nsecsElapsed() / 1e9;
    const double cpu = processCpuSeconds() - cpu0;
    out << QStringLiteral("%1 time-outs in %2 s wall, %3 s CPU: %4 % of one core while waiting\n")
               .arg(reads).arg(wall, 0, 'f', 2).arg(cpu, 0, 'f', 4).arg(100.0 * cpu / wall, 0, 'f', 3);
    return 0;
}

const Registrar r1(QStringLiteral("link-read"), QStringLiteral("52-register live read vs wire time and libmodbus"), linkRead);
const Registrar r2(QStringLiteral("wait-cost"), QStringLiteral("CPU used while waiting for a time-out"), waitCost);

} // namespace
} // namespace krv::bench
