// Network ports and the station scan on the simulator with 9600 8N2 wire timing: the full
// configuration read over TCP against the same read over the pseudo-terminal of the same
// simulator, and a scan of stations 1..254 with two answering.
#include "benchcommon.h"
#include "link/blocking.h"
#include "link/modbuslink.h"
#include "link/tcptransport.h"
#include "session/stationscanner.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace krv::bench {
namespace {

// Version, then the 190 configuration registers in blocks of 100 and 90.
double configurationReadMs(ModbusLink &link, bool *ok)
{
    const struct { int start, count, bytes; } reads[] = {{50, 1, 7}, {52, 100, 205}, {152, 90, 185}};
    QElapsedTimer t;
    t.start();
    for (const auto &r : reads) {
        if (!readBlocking(link, 1, 3, qint16(r.start), r.count, r.bytes)) {
            *ok = false;
            return 0;
        }
    }
    *ok = true;
    return t.nsecsElapsed() / 1e6;
}

int tcpVersusPty(const QStringList &args, QTextStream &out)
{
    const int rounds = args.value(0).toInt() > 0 ? args.value(0).toInt() : 15;
    SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--static"), QStringLiteral("--no-stdin"),
                   QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")});
    if (!sim.ok() || sim.tcpAddress().isEmpty()) {
        out << "cannot start the simulator\n";
        return 1;
    }
    std::vector<double> pty, tcp;
    // Alternating, each on a fresh link, so that both see the same machine load.
    for (int i = 0; i < rounds; ++i) {
        for (const QString &port : {sim.device(), sim.tcpAddress()}) {
            ModbusLink link;
            if (link.open(port) != ModbusLink::OpenResult::Ok) {
                out << "cannot open " << port << "\n";
                return 1;
            }
            bool ok = false;
            readBlocking(link, 1, 3, 50, 1, 7); // connects (TCP) and settles the line
            const double ms = configurationReadMs(link, &ok);
            if (!ok) {
                out << "read failed on " << port << "\n";
                return 1;
            }
            (port == sim.device() ? pty : tcp).push_back(ms);
        }
    }
    const double p = median(pty), t = median(tcp);
    out << "full configuration read, 9600 8N2 wire timing, median of " << rounds << " each:\n";
    out << "  pseudo-terminal  " << QString::number(p, 'f', 1) << " ms\n";
    out << "  TCP (127.0.0.1)  " << QString::number(t, 'f', 1) << " ms\n";
    out << "  ratio TCP / pty  " << QString::number(t / p, 'f', 3) << "\n";
    return 0;
}

int scanLine(const QStringList &args, QTextStream &out)
{
    const int timeout = args.value(0).toInt() > 0 ? args.value(0).toInt() : StationScanner::DefaultTimeoutMs;
    SimRunner sim({QStringLiteral("--wire-timing"), QStringLiteral("--static"), QStringLiteral("--no-stdin"),
                   QStringLiteral("--stations"), QStringLiteral("1,7:asm"), QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")});
    if (!sim.ok()) {
        out << "cannot start the simulator\n";
        return 1;
    }
    out << "scan of stations 1..254, two answering (1 and 7), 9600 8N2 wire timing, " << timeout
        << " ms time-out per station:\n";
    NetworkTiming noAllowance = NetworkTiming::defaults();
    noAllowance.replyAllowanceMs = 0;
    for (const QString &port : {sim.device(), sim.tcpAddress()}) {
        for (const bool allowance : {false, true}) {
            if (port == sim.device() && allowance)
                continue;
            NetworkTiming::setDefaults(allowance ? NetworkTiming{} : noAllowance);
            // The simulator serves one TCP client at a time and turns the next one away until
            // it has seen the last one go: a scan that stops at once on the port is tried again.
            double s = 0;
            std::unique_ptr<ModbusLink> link;
            std::unique_ptr<StationScanner> scanner;
            for (int attempt = 0; attempt < 5; ++attempt) {
                scanner.reset();
                link = std::make_unique<ModbusLink>();
                link->open(port);
                scanner = std::make_unique<StationScanner>(link.get());
                QEventLoop loop;
                QObject::connect(scanner.get(), &StationScanner::finished, &loop, &QEventLoop::quit);
                QElapsedTimer t;
                t.start();
                scanner->start(1, 254, timeout);
                loop.exec();
                s = t.nsecsElapsed() / 1e9;
                if (scanner->failure().ok() || !scanner->found().isEmpty())
                    break;
                link->close();
                QEventLoop pause;
                QTimer::singleShot(500, &pause, &QEventLoop::quit);
                pause.exec();
            }
            QStringList found;
            for (const FoundStation &f : scanner->found())
                found << QString::number(f.station);
            out << "  " << (port == sim.device() ? QStringLiteral("pseudo-terminal") : QStringLiteral("TCP"))
                << (port == sim.device() ? QString() : allowance ? QStringLiteral(" (allowance %1 ms)").arg(NetworkTiming{}.replyAllowanceMs)
                                                                  : QStringLiteral(" (no allowance)"))
                << ": " << QString::number(s, 'f', 2) << " s, found " << found.join(QLatin1Char(','))
                << (scanner->failure().ok() ? QString() : QStringLiteral(" (stopped: %1)").arg(scanner->failure().diagnosis()))
                << "\n";
        }
    }
    NetworkTiming::setDefaults(NetworkTiming{});
    return 0;
}

const Registrar a(QStringLiteral("tcp"), QStringLiteral("full configuration read over TCP vs the pseudo-terminal [ROUNDS]"), tcpVersusPty);
const Registrar b(QStringLiteral("scan"), QStringLiteral("scan of stations 1..254 with two answering [TIMEOUT_MS]"), scanLine);

} // namespace
} // namespace krv::bench
