// krv740-guibench [--help] [--list] [NAME] [SECONDS]: the program's main window, as a login opens it
// (every page, the event history), on its monitoring page polling an idle simulated controller
// (separate process, 9600 8N2 wire timing) with the trend window plotting ten readings, the
// recording on and the traffic monitor open. It prints the CPU the process uses per second of
// polling, the time from the end of a status answer to the page having applied it, and the
// resident memory after a day of trend samples (fed into the trend store, not waited for).
// Without a display it runs on the offscreen platform. `fleet-view` measures the fleet window
// instead (bench_fleetview.h).
#include "session/appcontext.h"
#include "session/appevents.h"
#include "app/ui/mainwindow.h"
#include "app/ui/pageinstall.h"
#include "app/ui/startup.h"
#include "bench_fleetview.h"
#include "bench_livedata.h"
#include "benchcommon.h"
#include "history/eventrecorder.h"
#include "link/modbuslink.h"
#include "link/portmap.h"
#include "monitor/ui/monitorpage.h"
#include "presentation/ui/captionapplier.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace krv;
using namespace krv::bench;

namespace {

constexpr const char *Name = "main-window";
constexpr const char *About = "the main window polling with trends, recording and traffic open: idle CPU and"
                              " the status answer to display time; resident memory after a day of trend data";

void usage()
{
    std::printf("usage: krv740-guibench [--help] [--list] [NAME] [SECONDS]\n"
                "Measures for SECONDS (default 60, at least 5) and prints figures. NAME is one of:\n"
                "  main-window  (the default) the program's main window on its monitoring page against\n"
                "               krv740-sim (started beside this program, 9600 8N2 wire timing) with the trend\n"
                "               window, the recording and the traffic monitor open:\n"
                "               idle CPU of the process (goal < 2 %% of one core),\n"
                "               end of a status answer -> monitoring page updated,\n"
                "               resident memory after a day of trend samples and a full traffic list (goal < 120 MB).\n"
                "  fleet-view   the fleet window on a mosquitto of its own while a test publisher (this program\n"
                "               as `fleet-publisher PORT DEVICES`) births DEVICES controllers (FLEET_DEVICES, default\n"
                "               500) and sends each a DDATA every second: time to the first full table, CPU of the\n"
                "               window's process (goal < 10 %% of one core), resident memory.\n"
                "Without a display it runs on the offscreen platform.\n"
                "  --help  this text\n"
                "  --list  the measurements, name and what each measures\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && !std::strcmp(argv[1], FleetPublisherName)) {
        QCoreApplication app(argc, argv);
        return fleetPublisher(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    int seconds = 60;
    bool fleet = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage();
            return 0;
        }
        if (!std::strcmp(argv[i], "--list")) {
            std::printf("%s  %s\n%s  %s\n", Name, About, FleetViewName, FleetViewAbout);
            return 0;
        }
        if (!std::strcmp(argv[i], Name) || !std::strcmp(argv[i], FleetViewName)) {
            fleet = !std::strcmp(argv[i], FleetViewName);
            continue;
        }
        const int s = std::atoi(argv[i]);
        if (s <= 0) {
            std::fprintf(stderr, "krv740-guibench: unknown argument %s (krv740-guibench --help)\n", argv[i]);
            return 2;
        }
        seconds = qMax(5, s);
    }
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                           && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    QTextStream out(stdout);
    out << "== " << (fleet ? FleetViewName : Name) << ": " << (fleet ? FleetViewAbout : About) << "\n";
    out << "platform: " << QGuiApplication::platformName() << (noDisplay ? " (no display)" : "") << "\n";
    if (fleet) {
        bool ok = false;
        const int devices = qEnvironmentVariableIntValue("FLEET_DEVICES", &ok);
        return fleetViewBench(seconds, ok && devices > 0 ? devices : 500, out);
    }

    SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--no-stdin")});
    if (sim.device().isEmpty()) {
        out << "cannot start krv740-sim\n";
        return 1;
    }

    // As the login opens it (see Main): fonts, the window with every page and the event history.
    installCaptionFonts();
    Session session;
    session.accessLevel = 5;
    session.language = Language::English;
    MainWindow w(session);
    w.setProgramDir(home.path());
    w.setTerminate([] {});
    w.setPortDiscovery([&] { return PortMap::fromDevices({sim.device()}); });
    AppContext *ctx = &w.context();
    auto events = std::make_shared<EventRecorder>([ctx] { return eventSource(*ctx); });
    if (events->open(home.filePath(QStringLiteral("history.db"))))
        ctx->events = events;
    installPages(w);
    w.startUp();
    placeMainWindow(&w);
    w.show();
    auto *page = w.findChild<MonitorPage *>();
    if (!page) {
        out << "no monitoring page\n";
        return 1;
    }
    w.tabs()->setCurrentIndex(2); // the monitoring page: identification, then the window's timers

    QElapsedTimer t;
    t.start();
    // The status answer ends when the link completes the coil read; the page has applied it
    // when the cycle's status signal has been handled (the page's own connection comes first).
    qint64 answerEnd = -1;
    int transactions = 0;
    std::vector<double> applyMs;
    QObject::connect(w.link(), &ModbusLink::transactionFinished, [&] {
        ++transactions;
        answerEnd = t.nsecsElapsed();
    });
    QObject::connect(&page->cycle(), &PollingCycle::statusDecoded, [&](const StatusReading &) {
        if (answerEnd >= 0)
            applyMs.push_back((t.nsecsElapsed() - answerEnd) / 1e6);
    });

    // Once the controller is identified and polled: the live-data windows, then a settling time.
    QTimer::singleShot(2500, [&] {
        if (!w.link()->isOpen() || transactions == 0) {
            out << "the simulated controller did not answer\n";
            app.exit(1);
            return;
        }
        startLiveData(*page, out);
        QTimer::singleShot(1500, [&] {
            const double cpu0 = processCpuSeconds();
            const qint64 t0 = t.elapsed();
            const int tx0 = transactions;
            applyMs.clear();
            QTimer::singleShot(seconds * 1000, [&, cpu0, t0, tx0] {
                const double wall = (t.elapsed() - t0) / 1000.0;
                const double cpu = processCpuSeconds() - cpu0;
                out << "idle polling of the main window for " << wall << " s (" << (transactions - tx0)
                    << " transactions, " << page->cycle().skippedTicks() << " ticks skipped)\n";
                out << "cpu: " << QString::number(cpu, 'f', 3) << " s = " << QString::number(100.0 * cpu / wall, 'f', 2)
                    << " % of one core (goal < 2 %)\n";
                out << "resident memory while polling: " << QString::number(residentMb(), 'f', 1) << " MB\n";
                out << "end of status answer -> page updated: median " << QString::number(median(applyMs), 'f', 3)
                    << " ms, max "
                    << QString::number(applyMs.empty() ? 0 : *std::max_element(applyMs.begin(), applyMs.end()), 'f', 3)
                    << " ms over " << applyMs.size() << " cycles\n";
                finishLiveData(*page, out);
                app.exit(0);
            });
        });
    });
    const int rc = app.exec();
    w.tabs()->setCurrentIndex(0); // polling stops, the port closes
    return rc;
}
