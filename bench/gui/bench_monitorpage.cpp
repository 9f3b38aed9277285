// krv740-guibench [SECONDS] [--live-data]: the monitoring page polling an idle simulated controller (separate
// process, 9600 8N2 wire timing) with the window's timers: CPU used by this process per second of
// polling, resident memory, and the time from the end of the status answer to the page having
// applied it (and to its next paint).
#include "app/appcontext.h"
#include "session/controllersession.h"
#include "app/ui/pagehooks.h"
#include "bench_livedata.h"
#include "benchcommon.h"
#include "link/modbuslink.h"
#include "monitor/ui/monitorpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

using namespace krv;
using namespace krv::bench;

namespace {

class BenchShell : public ShellApi
{
public:
    AppContext ctx;
    QWidget window;
    AppContext &context() override { return ctx; }
    QWidget *mainWidget() override { return &window; }
    bool Open_Selected_Port() override { return ctx.controller && ctx.controller->link().isOpen(); }
    void closePort() override {}
    void SSTab1_Click() override {}
    void SSTab2_Click(int) override {}
    void setFileLoaded(const QString &) override {}
    void setModuleLabel(const QString &) override {}
};

// Paints of a widget, so that the time to the next paint after an update can be taken.
class PaintProbe : public QObject
{
public:
    QElapsedTimer *clock = nullptr;
    qint64 lastPaint = -1;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            lastPaint = clock->nsecsElapsed();
        return QObject::eventFilter(o, e);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    int seconds = 60;
    bool liveData = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--live-data"))
            liveData = true;
        else
            seconds = qMax(5, a.toInt());
    }

    SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin")});
    if (sim.device().isEmpty()) {
        out << "cannot start krv740-sim\n";
        return 1;
    }
    BenchShell shell;
    shell.ctx.session.UI_Language = Language::English;
    ControllerSession session(&shell.ctx.session);
    shell.ctx.controller = &session;
    if (session.openPort(sim.device()) != OpenStatus::Ok) {
        out << "cannot open " << sim.device() << "\n";
        return 1;
    }
    MonitorPage page(shell);
    page.resize(1180, 780);
    page.show();

    QEventLoop ready;
    session.identifyForPolling([&](const Identification &) { ready.quit(); });
    ready.exec();
    if (session.linkLost()) {
        out << "the simulated controller did not answer\n";
        return 1;
    }

    if (liveData)
        startLiveData(page, out);

    // The window's timers.
    QTimer sample, alarms, clock;
    sample.setInterval(1000);
    alarms.setInterval(500);
    clock.setInterval(1000);
    QObject::connect(&sample, &QTimer::timeout, [&] { page.sampleTick(); });
    QObject::connect(&alarms, &QTimer::timeout, [&] { page.alarmsTick(); });
    QObject::connect(&clock, &QTimer::timeout, [&] { page.clockTick(); });

    QElapsedTimer t;
    t.start();
    PaintProbe probe;
    probe.clock = &t;
    auto *stateList = page.findChild<QWidget *>(QStringLiteral("RXD_Lamp"));
    if (stateList)
        stateList->installEventFilter(&probe);

    // The status answer ends when the link completes the coil read; the page has applied it
    // when the cycle's display signal carrying the lists has been handled (the page's own
    // connection comes first).
    qint64 answerEnd = -1;
    int transactions = 0;
    QObject::connect(&session.link(), &ModbusLink::transactionFinished, [&] {
        ++transactions;
        answerEnd = t.nsecsElapsed();
    });
    std::vector<double> applyMs, paintMs;
    QObject::connect(&page.cycle(), &PollingCycle::statusDecoded, [&](const StatusReading &) {
        if (answerEnd < 0)
            return;
        const qint64 end = answerEnd;
        applyMs.push_back((t.nsecsElapsed() - end) / 1e6);
        probe.lastPaint = -1;
        QTimer::singleShot(50, [&, end] {
            if (probe.lastPaint > end)
                paintMs.push_back((probe.lastPaint - end) / 1e6);
        });
    });

    sample.start();
    alarms.start();
    clock.start();
    QTimer::singleShot(1500, [&] {
        // Measure after the first cycles have settled.
        const double cpu0 = processCpuSeconds();
        const qint64 t0 = t.elapsed();
        const int tx0 = transactions;
        applyMs.clear();
        paintMs.clear();
        QTimer::singleShot(seconds * 1000, [&, cpu0, t0, tx0] {
            const double wall = (t.elapsed() - t0) / 1000.0;
            const double cpu = processCpuSeconds() - cpu0;
            out << "idle polling for " << wall << " s (" << (transactions - tx0) << " transactions, "
                << page.cycle().skippedTicks() << " ticks skipped)\n";
            out << "cpu: " << QString::number(cpu, 'f', 3) << " s = "
                << QString::number(100.0 * cpu / wall, 'f', 2) << " % of one core (goal < 2 %)\n";
            out << "resident memory: " << QString::number(residentMb(), 'f', 1) << " MB (goal < 80 MB)\n";
            out << "end of status answer -> page updated: median "
                << QString::number(median(applyMs), 'f', 3) << " ms, max "
                << QString::number(applyMs.empty() ? 0 : *std::max_element(applyMs.begin(), applyMs.end()), 'f', 3)
                << " ms over " << applyMs.size() << " cycles\n";
            out << "end of status answer -> next paint of the page: median "
                << QString::number(median(paintMs), 'f', 3) << " ms over " << paintMs.size() << " cycles\n";
            if (liveData)
                finishLiveData(page, out);
            app.quit();
        });
    });
    return app.exec();
}
