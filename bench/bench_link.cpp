// The link against the compliant wire time and against libmodbus, on the simulator with 9600 8N2
// wire timing (it answers 3.5 character times after a request): the live read, the full
// configuration read and a full configuration write, each timed as a whole sequence.
#include "benchcommon.h"
#include "link/blocking.h"
#include "link/modbuslink.h"

#include <QThread>

#ifdef HAVE_LIBMODBUS
#include <modbus.h>
#endif

namespace krv::bench {
namespace {

// One transaction of a sequence: a read of `count` registers at `start`, or a write.
struct Step {
    bool write;
    int start;
    int countOrValue;
    int answerBytes;
};

struct Sequence {
    QString name;
    std::vector<Step> steps;
};

// Wire time of a sequence on a compliant line: every frame's bytes at 11 bits plus 3.5 characters
// of silence before it, at 9600 baud.
double compliantMs(const Sequence &s)
{
    double ms = 0;
    for (const Step &st : s.steps)
        ms += wireMs(8 + st.answerBytes) + 2 * wireMs(1) * 3.5;
    return ms;
}

std::vector<Sequence> sequences()
{
    std::vector<Sequence> out;
    out.push_back({QStringLiteral("live read (52 registers)"), {{false, 0, 52, 109}}});
    // Version, then the 190 configuration registers in blocks of 100 and 90.
    out.push_back({QStringLiteral("full configuration read"),
                   {{false, 50, 1, 7}, {false, 52, 100, 205}, {false, 152, 90, 185}}});
    Sequence w{QStringLiteral("full configuration write (version + 190 registers)"), {{false, 50, 1, 7}}};
    for (int k = 0; k < 190; ++k)
        w.steps.push_back({true, k, 0, 8});
    out.push_back(w);
    return out;
}

double runOurs(ModbusLink &link, const Sequence &s, bool *ok)
{
    QElapsedTimer t;
    t.start();
    for (const Step &st : s.steps) {
        const LinkResult r = st.write ? writeBlocking(link, 1, 6, qint16(st.start), st.countOrValue)
                                      : readBlocking(link, 1, 3, qint16(st.start), st.countOrValue, st.answerBytes);
        if (!r) {
            *ok = false;
            return 0;
        }
    }
    *ok = true;
    return t.nsecsElapsed() / 1e6;
}

#ifdef HAVE_LIBMODBUS
double runLibmodbus(modbus_t *ctx, const Sequence &s, bool *ok)
{
    uint16_t regs[125];
    QElapsedTimer t;
    t.start();
    for (const Step &st : s.steps) {
        const int rc = st.write ? modbus_write_register(ctx, st.start, uint16_t(st.countOrValue))
                                : modbus_read_registers(ctx, st.start, st.countOrValue, regs);
        if (rc < 0) {
            *ok = false;
            return 0;
        }
    }
    *ok = true;
    return t.nsecsElapsed() / 1e6;
}
#endif

int linkVsWire(const QStringList &, QTextStream &out)
{
    const int runs = 3;
    const QStringList simArgs{QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin"), QStringLiteral("--no-advertise"),
                              QStringLiteral("--static")};
    SimRunner sim(simArgs);
    ModbusLink link;
    if (link.open(sim.device()) != ModbusLink::OpenResult::Ok) {
        out << "cannot open the simulator's port\n";
        return 1;
    }
    bool ok = false;
    runOurs(link, sequences().front(), &ok); // warm up
#ifdef HAVE_LIBMODBUS
    link.close();
    modbus_t *ctx = modbus_new_rtu(sim.device().toLocal8Bit().constData(), 9600, 'N', 8, 2);
    if (!ctx || modbus_connect(ctx) != 0) {
        out << "libmodbus cannot connect\n";
        return 1;
    }
    modbus_set_slave(ctx, 1);
    modbus_close(ctx);
#endif
    out << QStringLiteral("compliant wire time: request and answer at 11 bits a byte, 9600 baud, plus 3.5 characters"
                          " of silence before each frame; medians of %1 runs, both masters on the same simulator\n")
               .arg(runs);
    for (const Sequence &s : sequences()) {
        std::vector<double> ours, theirs;
        for (int i = 0; i < runs; ++i) {
            link.open(sim.device());
            ours.push_back(runOurs(link, s, &ok));
            link.close();
            if (!ok) {
                out << s.name << ": our link failed\n";
                return 1;
            }
#ifdef HAVE_LIBMODBUS
            QThread::msleep(30);
            modbus_connect(ctx);
            theirs.push_back(runLibmodbus(ctx, s, &ok));
            modbus_close(ctx);
            if (!ok) {
                out << s.name << ": libmodbus failed\n";
                return 1;
            }
            QThread::msleep(30);
#endif
        }
        const double wire = compliantMs(s);
        const double m = median(ours);
        out << QStringLiteral("%1: compliant wire %2 ms; our link %3 ms = %4 x wire")
                   .arg(s.name).arg(wire, 0, 'f', 1).arg(m, 0, 'f', 1).arg(m / wire, 0, 'f', 3);
#ifdef HAVE_LIBMODBUS
        const double l = median(theirs);
        out << QStringLiteral("; libmodbus %1 ms = %2 x wire; ours / libmodbus %3")
                   .arg(l, 0, 'f', 1).arg(l / wire, 0, 'f', 3).arg(m / l, 0, 'f', 3);
#endif
        out << "\n";
        out.flush();
    }
#ifdef HAVE_LIBMODBUS
    modbus_free(ctx);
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

const Registrar r1(QStringLiteral("link-read"),
                   QStringLiteral("live read, full configuration read and write vs the compliant wire time and libmodbus"),
                   linkVsWire);
const Registrar r2(QStringLiteral("wait-cost"), QStringLiteral("CPU used while waiting for a time-out"), waitCost);

} // namespace
} // namespace krv::bench
