// Fleet backup of eight simulated controllers (four pseudo-terminals, two stations each, 9600 8N2
// wire timing): the lines side by side against one controller's backup, and against the eight
// backed up one after another. Each backup is read and saved as krv740ctl backup does it.
#include "benchcommon.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "fleet/fleetreader.h"

#include <QDir>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

namespace krv::bench {
namespace {

// Reads and saves `sites` with one fleet reader; milliseconds, or -1 when a site failed
// (`failed`: none, or every site must fail whose port is `deadPort`, and only those).
double backupMs(const std::vector<Site> &sites, const QString &dir, const QString &deadPort = {})
{
    FleetReader reader(sites, Language::English);
    reader.setSiteHandler([&](std::size_t i, const ConfigReader &, const ParameterModel &model) {
        configfile::saveFile(model, QDir(dir).filePath(sites[i].name + QStringLiteral(".Krv")));
    });
    QEventLoop loop;
    QObject::connect(&reader, &FleetReader::finished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    reader.start();
    loop.exec();
    const double ms = t.nsecsElapsed() / 1e6;
    for (const SiteRead &r : reader.results())
        if (r.read == (r.site.port == deadPort))
            return -1;
    return ms;
}

// A serial device server that accepts every connection and closes it at once.
struct DeadGateway {
    QTcpServer server;
    int accepted = 0;
    DeadGateway()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                ++accepted;
                s->close();
                s->deleteLater();
            }
        });
    }
    QString port() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort()); }
};

// Starts the fleet: four simulators with wire timing, two stations each, and their eight sites;
// false when a simulator does not start.
bool startFleet(std::vector<std::unique_ptr<SimRunner>> *sims, std::vector<Site> *sites)
{
    for (int line = 0; line < 4; ++line) {
        sims->push_back(std::make_unique<SimRunner>(QStringList{QStringLiteral("--wire-timing"), QStringLiteral("--static"),
                                                                QStringLiteral("--no-stdin"), QStringLiteral("--stations"),
                                                                QStringLiteral("1,2:asm")}));
        if (!sims->back()->ok())
            return false;
        for (int station : {1, 2})
            sites->push_back({QStringLiteral("line%1-%2").arg(line + 1).arg(station), sims->back()->device(), station,
                              int(sites->size()) + 2});
    }
    return true;
}

// The eight controllers of `fleet` with and without one more line whose gateway accepts and
// closes every connection: the dead line must cost the others nothing.
int fleetWithDeadGateway(const QStringList &args, QTextStream &out)
{
    const int rounds = args.value(0).toInt() > 0 ? args.value(0).toInt() : 5;
    std::vector<std::unique_ptr<SimRunner>> sims;
    std::vector<Site> good;
    if (!startFleet(&sims, &good)) {
        out << "cannot start the simulator\n";
        return 1;
    }
    DeadGateway dead;
    std::vector<Site> withDead = good;
    for (int station : {1, 2})
        withDead.push_back({QStringLiteral("dead-%1").arg(station), dead.port(), station, int(withDead.size()) + 2});
    QTemporaryDir dir;
    std::vector<double> plain, deadRuns;
    int saved = 0;
    for (int i = 0; i < rounds; ++i) {
        const double a = backupMs(good, dir.path());
        const QString deadDir = dir.filePath(QStringLiteral("dead%1").arg(i));
        QDir().mkpath(deadDir);
        const double b = backupMs(withDead, deadDir, dead.port());
        if (a < 0 || b < 0) {
            out << "a backup failed (or the dead gateway's controllers did not)\n";
            return 1;
        }
        saved = int(QDir(deadDir).entryList(QDir::Files).size());
        plain.push_back(a);
        deadRuns.push_back(b);
    }
    const double p = median(plain), d = median(deadRuns);
    out << "backup (read and save), 9600 8N2 wire timing, median of " << rounds << " rounds:\n";
    out << "  8 controllers, 4 lines x 2 stations                 " << QString::number(p, 'f', 1) << " ms\n";
    out << "  the same + a 5th line, a gateway that accepts and   " << QString::number(d, 'f', 1) << " ms\n"
        << "  closes (2 stations, both failed rows)\n";
    out << "  ratio with the dead gateway / without (goal <= 1.1)  " << QString::number(d / p, 'f', 3) << "\n";
    out << "  good controllers saved in the run with it           " << saved << " of " << good.size() << "\n";
    out << "  connections the dead gateway accepted (all rounds)  " << dead.accepted << "\n";
    return 0;
}

int fleetBackup(const QStringList &args, QTextStream &out)
{
    const int rounds = args.value(0).toInt() > 0 ? args.value(0).toInt() : 5;
    std::vector<std::unique_ptr<SimRunner>> sims;
    std::vector<Site> all;
    if (!startFleet(&sims, &all)) {
        out << "cannot start the simulator\n";
        return 1;
    }
    QTemporaryDir dir;
    std::vector<double> one, eight, sequential, cpu;
    // Alternating, so that the three see the same machine load.
    for (int i = 0; i < rounds; ++i) {
        const double a = backupMs({all.front()}, dir.path());
        const double cpu0 = processCpuSeconds();
        const double b = backupMs(all, dir.path());
        cpu.push_back((processCpuSeconds() - cpu0) * 1000.0 / double(all.size()));
        double sum = 0;
        for (const Site &s : all) {
            const double ms = backupMs({s}, dir.path());
            sum = ms < 0 || sum < 0 ? -1 : sum + ms;
        }
        if (a < 0 || b < 0 || sum < 0) {
            out << "a backup failed\n";
            return 1;
        }
        one.push_back(a);
        eight.push_back(b);
        sequential.push_back(sum);
    }
    const double o = median(one), e = median(eight), s = median(sequential);
    out << "backup (read and save), 9600 8N2 wire timing, median of " << rounds << " rounds:\n";
    out << "  one controller                         " << QString::number(o, 'f', 1) << " ms\n";
    out << "  8 controllers, 4 lines x 2 stations    " << QString::number(e, 'f', 1) << " ms\n";
    out << "  the same 8 one after another (sum)     " << QString::number(s, 'f', 1) << " ms\n";
    out << "  ratio 8 side by side / one             " << QString::number(e / o, 'f', 2) << "\n";
    out << "  ratio 8 side by side / 8 in turn       " << QString::number(e / s, 'f', 2) << "\n";
    out << "  CPU of this process per controller     " << QString::number(median(cpu), 'f', 1)
        << " ms (reading, decoding and saving)\n";
    return 0;
}

const Registrar regDead(QStringLiteral("fleet-dead-gateway"),
                        QStringLiteral("backup of 8 controllers on 4 lines with and without a dead 5th line [ROUNDS]"),
                        fleetWithDeadGateway);

const Registrar reg(QStringLiteral("fleet"),
                    QStringLiteral("backup of 8 controllers on 4 lines vs one and vs 8 in turn [ROUNDS]"), fleetBackup);

} // namespace
} // namespace krv::bench
