// The link against the honest limit and against libmodbus, on the simulator with 9600 8N2 wire
// timing (it answers 3.5 character times after a request): the live read, the full configuration
// read and the full configuration write as the tool sends it (the version read, then the 169
// registers of an "AMF Module" at access level 5 to station 0), each timed as a whole sequence.
// libmodbus is timed twice: as it ships, sending each request as soon as the previous answer is
// in (no frame silence), and given the same 3.5 character silence before each request as ours.
#include "benchcommon.h"
#include "config/parameterdefs.h"
#include "config/parametermodel.h"
#include "link/blocking.h"
#include "link/modbuslink.h"

#include <QThread>
#include <ctime>

#ifdef HAVE_LIBMODBUS
#include <modbus.h>
#endif

namespace krv::bench {
namespace {

// One transaction of a sequence: a read of `count` registers at `start`, or a write.
struct Step {
    bool write;
    quint8 station;
    int start;
    int countOrValue;
    int answerBytes;
};

struct Sequence {
    QString name;
    std::vector<Step> steps;
};

double honestMs(const Sequence &s)
{
    int bytes = 0;
    for (const Step &st : s.steps)
        bytes += 8 + st.answerBytes;
    return honestLimitMs(int(s.steps.size()), bytes);
}

std::vector<Sequence> sequences()
{
    std::vector<Sequence> out;
    out.push_back({QStringLiteral("live read (52 registers)"), {{false, 1, 0, 52, 109}}});
    // Version, then the 190 configuration registers in blocks of 100 and 90.
    out.push_back({QStringLiteral("full configuration read"),
                   {{false, 1, 50, 1, 7}, {false, 1, 52, 100, 205}, {false, 1, 152, 90, 185}}});
    // The write the tool sends: the version read, then every register of the write order with
    // the factory values, to station 0.
    ParameterModel model;
    model.setValue(QStringLiteral("Module_Option(1)"), 1); // "AMF Module"
    const QVector<int> order = writeOrder(false, 5, 20);
    Sequence w{QStringLiteral("full configuration write (version + %1 registers to station 0)").arg(order.size()),
               {{false, 1, 50, 1, 7}}};
    for (int k : order)
        w.steps.push_back({true, 0, k, model.encodeRegister(k, ParameterModel::CurveSource::Controller).value_or(0), 8});
    out.push_back(w);
    return out;
}

double runOurs(ModbusLink &link, const Sequence &s, bool *ok)
{
    QElapsedTimer t;
    t.start();
    for (const Step &st : s.steps) {
        const LinkResult r = st.write ? writeBlocking(link, st.station, 6, qint16(st.start), st.countOrValue)
                                      : readBlocking(link, st.station, 3, qint16(st.start), st.countOrValue, st.answerBytes);
        if (!r) {
            *ok = false;
            return 0;
        }
    }
    *ok = true;
    return t.nsecsElapsed() / 1e6;
}

#ifdef HAVE_LIBMODBUS
// Sleeps until `us` microseconds after `since` (CLOCK_MONOTONIC).
void silenceAfter(const timespec &since, qint64 us)
{
    timespec until = since;
    until.tv_nsec += long(us * 1000);
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

// `silenceUs` > 0: the line is left silent that long after each answer (and after the start)
// before the next request, as a compliant master does.
double runLibmodbus(modbus_t *ctx, const Sequence &s, qint64 silenceUs, bool *ok)
{
    uint16_t regs[125];
    timespec lastByte{};
    clock_gettime(CLOCK_MONOTONIC, &lastByte);
    QElapsedTimer t;
    t.start();
    for (const Step &st : s.steps) {
        if (silenceUs > 0)
            silenceAfter(lastByte, silenceUs);
        modbus_set_slave(ctx, st.station);
        const int rc = st.write ? modbus_write_register(ctx, st.start, uint16_t(st.countOrValue))
                                : modbus_read_registers(ctx, st.start, st.countOrValue, regs);
        clock_gettime(CLOCK_MONOTONIC, &lastByte);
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
    const qint64 silenceUs = link.frameSilenceUs();
    bool ok = false;
    runOurs(link, sequences().front(), &ok); // warm up
#ifdef HAVE_LIBMODBUS
    link.close();
    modbus_t *ctx = modbus_new_rtu(sim.device().toLocal8Bit().constData(), 9600, 'N', 8, 2);
    if (!ctx || modbus_connect(ctx) != 0) {
        out << "libmodbus cannot connect\n";
        return 1;
    }
    modbus_close(ctx);
#endif
    out << QStringLiteral("honest limit: request and answer at 11 bits a byte, 9600 baud, plus 3.5 characters (%1 ms)"
                          " of silence before each frame; medians of %2 runs, all masters on the same simulator\n")
               .arg(silenceUs / 1000.0, 0, 'f', 2).arg(runs);
    for (const Sequence &s : sequences()) {
        std::vector<double> ours, shipped, silent;
        for (int i = 0; i < runs; ++i) {
            link.open(sim.device());
            ours.push_back(runOurs(link, s, &ok));
            link.close();
            if (!ok) {
                out << s.name << ": our link failed\n";
                return 1;
            }
#ifdef HAVE_LIBMODBUS
            for (auto [silence, times] : {std::pair{qint64(0), &shipped}, std::pair{silenceUs, &silent}}) {
                QThread::msleep(30);
                modbus_connect(ctx);
                times->push_back(runLibmodbus(ctx, s, silence, &ok));
                modbus_close(ctx);
                if (!ok) {
                    out << s.name << ": libmodbus failed\n";
                    return 1;
                }
            }
            QThread::msleep(30);
#endif
        }
        const double limit = honestMs(s);
        const double m = median(ours);
        out << QStringLiteral("%1, %2 frames: honest limit %3 ms; ours %4 ms = %5 x honest limit\n")
                   .arg(s.name).arg(2 * s.steps.size()).arg(limit, 0, 'f', 1).arg(m, 0, 'f', 1).arg(m / limit, 0, 'f', 3);
#ifdef HAVE_LIBMODBUS
        const double l = median(shipped), ls = median(silent);
        out << QStringLiteral("    libmodbus as it ships (no silence before a request): %1 ms = %2 x honest limit;"
                              " ours / libmodbus %3\n")
                   .arg(l, 0, 'f', 1).arg(l / limit, 0, 'f', 3).arg(m / l, 0, 'f', 3);
        out << QStringLiteral("    libmodbus given the same silence: %1 ms = %2 x honest limit; ours / libmodbus with"
                              " silence %3\n")
                   .arg(ls, 0, 'f', 1).arg(ls / limit, 0, 'f', 3).arg(m / ls, 0, 'f', 3);
#endif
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
                   QStringLiteral("live read, full configuration read and the tool's full write vs the honest limit and libmodbus"),
                   linkVsWire);
const Registrar r2(QStringLiteral("wait-cost"), QStringLiteral("CPU used while waiting for a time-out"), waitCost);

} // namespace
} // namespace krv::bench
