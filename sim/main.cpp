// krv740-sim: a simulated controller on a pseudo-terminal or a serial device.
#include "genset.h"
#include "simcommands.h"
#include "simcontroller.h"
#include "simline.h"
#include "link/portmap.h"
#include "version/buildinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace krv;
using namespace krv::sim;

static void onSignal(int)
{
    QCoreApplication::quit();
}

int main(int argc, char **argv)
{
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
    p.addOptions({station, version, module, config, zeroConfig, delay, wire, fault, every, log, device, noAdvertise, quiet,
                  speed, staticRegs, alarmOpt, mainsFailed});
    p.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    bool ok = false;
    SimOptions opt;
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
    opt.autoStart = mod == QLatin1String("asm");
    opt.factoryConfig = !p.isSet(zeroConfig);

    SimController controller(opt);
    if (p.isSet(config)) {
        QFile f(p.value(config));
        if (!f.open(QIODevice::ReadOnly) || !controller.loadConfigText(f.readAll())) {
            err << "krv740-sim: cannot load configuration " << p.value(config) << "\n";
            return 2;
        }
        controller.setVersion(opt.version);
    }
    if (!p.isSet(staticRegs)) {
        auto *set = new GenSet(controller); // owned by the controller
        for (const QString &a : p.values(alarmOpt)) {
            if (!set->setAlarm(a.toInt(), true)) {
                err << "krv740-sim: --alarm takes a warning or shutdown coil\n";
                return 2;
            }
        }
        set->setMainsFailed(p.isSet(mainsFailed));
        set->run(100, qMax(0.0, p.value(speed).toDouble()));
    }
    SimLine line(&controller);
    line.setWireTiming(p.isSet(wire));
    line.setResponseDelayMs(qMax(0, p.value(delay).toInt()));
    if (p.isSet(fault)) {
        int f = 0;
        if (!parseFault(p.value(fault), &f)) {
            err << "krv740-sim: unknown fault " << p.value(fault) << "\n";
            return 2;
        }
        line.setFaultEvery(Fault(f), qMax(1, p.value(every).toInt()));
    }
    if (p.isSet(log))
        line.setLogFile(p.value(log));

    QString error;
    const bool opened = p.isSet(device) ? line.openDevice(p.value(device), &error) : line.openPty(&error);
    if (!opened) {
        err << "krv740-sim: cannot open the line: " << error << "\n";
        return 1;
    }
    std::unique_ptr<PortAdvertisement> ad;
    if (!p.isSet(device) && !p.isSet(noAdvertise))
        ad = std::make_unique<PortAdvertisement>(line.devicePath());
    out << "device: " << line.devicePath() << Qt::endl;

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    std::unique_ptr<QSocketNotifier> stdinNotifier;
    if (!p.isSet(quiet)) {
        stdinNotifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(stdinNotifier.get(), &QSocketNotifier::activated, [&] {
            char buf[1024];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf - 1);
            if (n <= 0) {
                stdinNotifier->setEnabled(false); // end of input: keep serving
                return;
            }
            const QStringList lines = QString::fromUtf8(buf, int(n)).split(QLatin1Char('\n'));
            for (const QString &l : lines) {
                if (l.trimmed() == QLatin1String("quit")) {
                    QCoreApplication::quit();
                    return;
                }
                const QString reply = runCommand(controller, line, l);
                if (!reply.isEmpty())
                    out << reply << Qt::endl;
            }
        });
    }
    return app.exec();
}
