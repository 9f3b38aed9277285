#pragma once
// A simulated controller on a pseudo-terminal inside the test process, and a link opened on it.
#include "simcontroller.h"
#include "simline.h"
#include "simprogram.h"
#include "link/modbuslink.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace krv::test {

struct SimHarness {
    explicit SimHarness(const sim::SimOptions &opt = {})
        : controller(opt), line(&controller)
    {
        QString err;
        ok = line.openPty(&err);
        if (ok)
            ok = link.open(line.devicePath(), &err) == ModbusLink::OpenResult::Ok;
        error = err;
    }
    sim::SimController controller;
    sim::SimLine line;
    ModbusLink link;
    bool ok = false;
    QString error;
};

// Waits in the event loop until `done` is true or `ms` pass.
template <typename F>
bool waitFor(F done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Result of one asynchronous link call, with the time it took.
struct Outcome {
    bool finished = false;
    bool ok = false;
    qint64 ms = 0;
};

inline Outcome runRead(ModbusLink &link, quint8 addr, quint8 func, qint16 start, qint32 count, int len)
{
    Outcome o;
    QElapsedTimer t;
    t.start();
    link.read(addr, func, start, count, len, [&](bool ok) { o.finished = true; o.ok = ok; o.ms = t.elapsed(); });
    waitFor([&] { return o.finished; }, 5000);
    return o;
}

// Runs the krv740-sim program built with the tests on its own pseudo-terminal.
class SimProcess : public sim::SimProgram
{
public:
    explicit SimProcess(const QStringList &args = {})
        : SimProgram(QStringLiteral(KRV740_SIM_BINARY), args)
    {
    }
};

} // namespace krv::test
