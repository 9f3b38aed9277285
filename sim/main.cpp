// krv740-sim: simulated controllers on a pseudo-terminal, a serial device or a TCP port.
#include "genset.h"
#include "simcommands.h"
#include "simcontroller.h"
#include "simline.h"
#include "io/safefile.h"
#include "link/portmap.h"
#include "version/buildinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include "io/safefile.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>
#include <unistd.h>

using namespace krv;
using namespace krv::sim;

// Installed for SIGINT and SIGTERM near the end of main; it ends the event loop so that app.exec()
// returns.
static void onSignal(int)
{
    QCoreApplication::quit();
}

namespace {

// One controller to simulate: its station address, its module type text ("amf" or "asm") and the
// software version it reports. It is filled from --stations or, without that option, from
// --station, --module and --software-version.
struct StationSpec {
    int station = 1;
    QString module;
    int version = 0;
};

// "1,2:asm,7:amf:21": station[:module[:software version]], the rest from the defaults given.
bool parseStations(const QString &text, const QString &module, int version, std::vector<StationSpec> *out)
{
    // Empty items are skipped, so "1,,2" and a trailing comma are accepted. Each item is trimmed
    // before it is split on ':'.
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = item.trimmed().split(QLatin1Char(':'));
        if (f.size() > 3)
            return false;
        // Station 0 is only a placeholder until the next line sets it. Module and version start
        // from the defaults passed in, so an item of "7" alone takes both of them.
        StationSpec spec{0, module, version};
        bool ok = false;
        spec.station = f.at(0).toInt(&ok);
        // A field that is not a number, such as "x", leaves ok false. 0 and 255 are refused, the
        // same range --station enforces.
        if (!ok || spec.station < 1 || spec.station > 254)
            return false;
        if (f.size() > 1)
            spec.module = f.at(1).toLower();
        // Only the item's own module is lowercased here; the default arrives already lowercased
        // from main. So "2:ASM" becomes "asm", and anything else fails the whole list.
        if (spec.module != QLatin1String("amf") && spec.module != QLatin1String("asm"))
            return false;
        // The comma expression stores the parsed version first and then tests it, and only when a
        // third field exists. For example, "7:amf:21" gives station 7 version 21.
        if (f.size() > 2 && ((spec.version = f.at(2).toInt(&ok)), !ok || spec.version < 0 || spec.version > 65535))
            return false;
        // A repeated station anywhere in the list fails the whole parse, e.g. "1,2,1".
        for (const StationSpec &o : *out)
            if (o.station == spec.station)
                return false;
        out->push_back(spec);
    }
    // A text of separators only, such as ",", leaves the list empty and is refused. The vector is
    // not cleared on entry; main passes an empty one.
    return !out->empty();
}

// "[HOST:]PORT"; the host defaults to 127.0.0.1 (a simulator is not for other machines by default).
bool parseListen(const QString &text, QString *host, quint16 *port)
{
    // lastIndexOf is used so that "[::1]:502" splits at its final colon. With no colon, colon is
    // -1 and the whole text becomes the port.
    const int colon = int(text.lastIndexOf(QLatin1Char(':')));
    *host = colon >= 0 ? text.left(colon) : QStringLiteral("127.0.0.1");
    // Brackets around an IPv6 host are removed: "[::1]" becomes "::1".
    if (host->startsWith(QLatin1Char('[')) && host->endsWith(QLatin1Char(']')))
        *host = host->mid(1, host->size() - 2);
    bool ok = false;
    const int p = text.mid(colon + 1).toInt(&ok);
    if (!ok || p < 0 || p > 65535 || host->isEmpty())
        return false;
    *port = quint16(p);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    safefile::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("krv740-sim"));
    QCoreApplication::setApplicationVersion(versionText());
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated KRV740DC controller (Modbus RTU slave)."));
    p.addHelpOption();
    p.addVersionOption();
    const QCommandLineOption station({QStringLiteral("s"), QStringLiteral("station")},
                                     QStringLiteral("Station address 1..254 (default 1)."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption version(QStringLiteral("software-version"),
                                     QStringLiteral("Software version in live register 50 (default 20)."), QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Module type: amf or asm (default amf)."),
                                    QStringLiteral("TYPE"), QStringLiteral("amf"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Initial configuration from a .Krv file."), QStringLiteral("FILE"));
    const QCommandLineOption zeroConfig(QStringLiteral("zero-config"),
                                        QStringLiteral("Start with every configuration register 0 instead of the factory defaults."));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Response delay in ms (default 0)."), QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption wire(QStringLiteral("wire-timing"), QStringLiteral("Pace answers as a 9600 8N2 line (11 bits a byte)."));
    const QCommandLineOption fault(QStringLiteral("fault"), QStringLiteral("Fault: noanswer, badcrc, extra, short, exception."), QStringLiteral("NAME"));
    const QCommandLineOption every(QStringLiteral("fault-every"), QStringLiteral("Apply the fault on every N-th request (default 1)."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Log every frame with a timestamp to FILE."), QStringLiteral("FILE"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Serve on this serial device instead of a new pseudo-terminal."), QStringLiteral("PATH"));
    const QCommandLineOption noAdvertise(QStringLiteral("no-advertise"), QStringLiteral("Do not advertise the pseudo-terminal to the tool's port list."));
    const QCommandLineOption quiet(QStringLiteral("no-stdin"), QStringLiteral("Do not read commands from standard input."));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("Generator set time factor (default 1; 0 freezes the set)."), QStringLiteral("F"), QStringLiteral("1"));
    const QCommandLineOption staticRegs(QStringLiteral("static"),
                                        QStringLiteral("No generator set: registers and coils change only by commands."));
    const QCommandLineOption alarmOpt(QStringLiteral("alarm"),
                                      QStringLiteral("Raise warning / shutdown coil N at start (repeatable)."), QStringLiteral("N"));
    const QCommandLineOption mainsFailed(QStringLiteral("mains-failed"), QStringLiteral("Start with the mains failed."));
    const QCommandLineOption stations(QStringLiteral("stations"),
                                      QStringLiteral("Several controllers on the line, e.g. 1,2:asm,7:amf:21 "
                                                     "(station[:module[:software version]]; each its own generator set)."),
                                      QStringLiteral("LIST"));
    const QCommandLineOption tcp(QStringLiteral("tcp"),
                                 QStringLiteral("Also serve on TCP as a serial device server, one client at a time "
                                                "(host default 127.0.0.1; port 0: any free one)."),
                                 QStringLiteral("[HOST:]PORT"));
    const QCommandLineOption noPty(QStringLiteral("no-pty"), QStringLiteral("With --tcp: no pseudo-terminal, TCP only."));
    const QCommandLineOption tcpClients(QStringLiteral("tcp-clients"),
                                        QStringLiteral("With --tcp: let N clients in at once (1..8, default 1), as a device "
                                                       "server that lets several hosts share its line."),
                                        QStringLiteral("N"));
    p.addOptions({stations, tcp, noPty, tcpClients, station, version, module, config, zeroConfig, delay, wire, fault, every, log, device, noAdvertise, quiet,
                  speed, staticRegs, alarmOpt, mainsFailed});
    // process() handles --help and --version, and rejects unknown options by exiting before any of
    // the checks below.
    p.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    // Exit code 2 marks a bad command-line value. Exit code 1 marks a failure to open the log, the
    // TCP port or the line.
    bool ok = false;
    SimOptions opt;
    // --station is validated even when --stations is given. In that case its value only ends up in
    // the shared options, which every station then overrides.
    const int st = p.value(station).toInt(&ok);
    if (!ok || st < 1 || st > 254) {
        err << "krv740-sim: the station address must be 1..254\n";
        return 2;
    }
    opt.station = quint8(st);
    opt.version = p.value(version).toInt(&ok);
    if (!ok || opt.version < 0 || opt.version > 65535) {
        err << "krv740-sim: bad software version\n";
        return 2;
    }
    const QString mod = p.value(module).toLower();
    if (mod != QLatin1String("amf") && mod != QLatin1String("asm")) {
        err << "krv740-sim: module must be amf or asm\n";
        return 2;
    }
    // opt is the shared base for every controller. The loop below overrides station, version and
    // autoStart per station, while factoryConfig (--zero-config) applies to all.
    opt.autoStart = mod == QLatin1String("asm");
    opt.factoryConfig = !p.isSet(zeroConfig);

    std::vector<StationSpec> specs;
    if (p.isSet(stations)) {
        // --module and --software-version fill in the stations that omit those fields.
        if (!parseStations(p.value(stations), mod, opt.version, &specs)) {
            err << "krv740-sim: --stations takes distinct stations 1..254, each optionally :amf or :asm and :VERSION\n";
            return 2;
        }
    } else {
        // Without --stations there is exactly one controller, built from --station, --module and
        // --software-version.
        specs.push_back({st, mod, opt.version});
    }
    QString tcpHost;
    quint16 tcpPort = 0;
    if (p.isSet(tcp) && !parseListen(p.value(tcp), &tcpHost, &tcpPort)) {
        err << "krv740-sim: --tcp takes [HOST:]PORT\n";
        return 2;
    }
    // --no-pty without --tcp would leave no way to reach the simulator.
    if (p.isSet(noPty) && !p.isSet(tcp)) {
        err << "krv740-sim: --no-pty needs --tcp\n";
        return 2;
    }

    // One controller (and generator set) per station; the first one takes the text commands.
    std::vector<std::unique_ptr<SimController>> controllers;
    for (const StationSpec &spec : specs) {
        SimOptions o = opt;
        o.station = quint8(spec.station);
        o.version = spec.version;
        o.autoStart = spec.module == QLatin1String("asm");
        auto c = std::make_unique<SimController>(o);
        // The file is reopened and parsed for each controller, so every station starts with the
        // same configuration. A failure on any station aborts startup.
        if (p.isSet(config)) {
            QFile f(p.value(config));
            // A loaded file also replaces configuration registers 99 (module type) and 71
            // (station), which the constructor set from the options. The station the controller
            // answers to stays the one from the options.
            if (!f.open(QIODevice::ReadOnly) || !c->loadConfigText(f.readAll())) {
                err << "krv740-sim: cannot load configuration " << p.value(config) << "\n";
                return 2;
            }
            // loadConfigText writes only configuration registers; live register 50 is set to the
            // station's version again afterwards.
            c->setVersion(o.version);
        }
        if (!p.isSet(staticRegs)) {
            auto *set = new GenSet(*c); // owned by the controller
            // Every --alarm applies to each station's set. A value that is not a number becomes 0
            // through toInt, and setAlarm decides whether to accept it.
            for (const QString &a : p.values(alarmOpt)) {
                if (!set->setAlarm(a.toInt(), true)) {
                    err << "krv740-sim: --alarm takes a warning or shutdown coil\n";
                    return 2;
                }
            }
            set->setMainsFailed(p.isSet(mainsFailed));
            // A negative or non-numeric --speed becomes 0, which per its help text freezes the
            // set.
            set->run(100, qMax(0.0, p.value(speed).toDouble()));
        }
        controllers.push_back(std::move(c));
    }
    // The first station listed gets the text commands. The other controllers are only attached to
    // the same line.
    SimController &controller = *controllers.front();
    SimLine line(&controller);
    for (std::size_t i = 1; i < controllers.size(); ++i)
        line.addController(controllers[i].get());
    line.setKeepFrames(false); // only --log keeps a record of the frames
    line.setWireTiming(p.isSet(wire));
    // Negative or non-numeric delays become 0.
    line.setResponseDelayMs(qMax(0, p.value(delay).toInt()));
    if (p.isSet(fault)) {
        int f = 0;
        if (!parseFault(p.value(fault), &f)) {
            err << "krv740-sim: unknown fault " << p.value(fault) << "\n";
            return 2;
        }
        // A count below 1 or not a number becomes 1, so the fault then hits every request.
        line.setFaultEvery(Fault(f), qMax(1, p.value(every).toInt()));
    }
    if (p.isSet(log)) {
        QString why;
        if (!line.setLogFile(p.value(log), &why)) {
            err << "krv740-sim: cannot log to " << p.value(log) << ": " << why << "\n";
            return 1;
        }
    }

    if (p.isSet(tcpClients)) {
        bool ok = false;
        const int n = p.value(tcpClients).toInt(&ok);
        // --tcp-clients is checked only here, after the line exists, and also requires --tcp.
        if (!ok || n < 1 || n > 8 || !p.isSet(tcp)) {
            err << "krv740-sim: --tcp-clients takes 1..8 and needs --tcp\n";
            return 2;
        }
        line.setMaxTcpClients(n);
    }
    QString error;
    // TCP listening starts before the serial side is opened; with --no-pty it is the only way in.
    if (p.isSet(tcp) && !line.listenTcp(tcpHost, tcpPort, &error)) {
        err << "krv740-sim: cannot listen on " << p.value(tcp) << ": " << error << "\n";
        return 1;
    }
    const bool withPty = !p.isSet(noPty);
    if (withPty) {
        // --device replaces the new pseudo-terminal. Together with --no-pty, --device is ignored
        // because this branch is skipped.
        const bool opened = p.isSet(device) ? line.openDevice(p.value(device), &error) : line.openPty(&error);
        if (!opened) {
            err << "krv740-sim: cannot open the line: " << error << "\n";
            return 1;
        }
    }
    std::unique_ptr<PortAdvertisement> ad;
    // Only a newly created pseudo-terminal is advertised. A failure to advertise is reported but
    // does not stop the simulator.
    if (withPty && !p.isSet(device) && !p.isSet(noAdvertise)) {
        ad = std::make_unique<PortAdvertisement>(line.devicePath());
        if (!ad->error().isEmpty())
            err << "krv740-sim: not advertised to the port list: " << ad->error() << Qt::endl;
    }
    // The "device:" line comes last: whoever waits for it has read the others.
    if (p.isSet(tcp))
        out << "tcp: " << line.tcpAddress() << Qt::endl;
    // With --no-pty the "device:" line repeats the TCP address, so a reader waiting for it always
    // gets an address.
    out << "device: " << (withPty ? line.devicePath() : line.tcpAddress()) << Qt::endl;

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // Declared before the lambda that uses it, so the lambda can disable its own notifier.
    std::unique_ptr<QSocketNotifier> stdinNotifier;
    if (!p.isSet(quiet)) {
        stdinNotifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(stdinNotifier.get(), &QSocketNotifier::activated, [&] {
            char buf[1024];
            // At most 1023 bytes are read per wakeup; one chunk may hold several command lines.
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf - 1);
            if (n <= 0) {
                // Without this, a descriptor at end of file stays readable and the notifier would
                // keep firing.
                stdinNotifier->setEnabled(false); // end of input: keep serving
                return;
            }
            // A trailing newline leaves an empty last string. runCommand returns nothing for blank
            // text, so nothing is printed for it.
            const QStringList lines = QString::fromUtf8(buf, int(n)).split(QLatin1Char('\n'));
            for (const QString &l : lines) {
                // Lines after "quit" in the same chunk are not run.
                if (l.trimmed() == QLatin1String("quit")) {
                    QCoreApplication::quit();
                    return;
                }
                // Commands reach the first controller only. Fault and silence commands act on the
                // line, which all stations share.
                const QString reply = runCommand(controller, line, l);
                if (!reply.isEmpty())
                    out << reply << Qt::endl;
            }
        });
    }
    return app.exec();
}
