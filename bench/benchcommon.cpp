/*
 * Shared bench helpers: a name-to-benchmark registry filled by Registrar constructors, process CPU
 * and resident memory read from the kernel, a tally that counts exchanges and bytes through the
 * link's exchanged signal until it is destroyed, and the simulator launcher.
 */
#include "benchcommon.h"
#include "link/modbuslink.h"

#include <QCoreApplication>
#include <QFile>
#include <sys/resource.h>

namespace krv::bench {

std::map<QString, std::pair<Bench, QString>> &benches()
{
    // Function-local static, so it is built on first use by whichever Registrar runs first.
    static std::map<QString, std::pair<Bench, QString>> b;
    return b;
}

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    // The second statm field is resident pages, taken as 4096 bytes each: 25600 pages give 100 MB.
    return parts.size() > 1 ? parts.at(1).toDouble() * 4096.0 / (1024 * 1024) : 0;
}

LineTally::LineTally(ModbusLink &link)
{
    m_connection = QObject::connect(&link, &ModbusLink::exchanged, [this](const LinkExchange &e) {
        ++m_transactions;
        m_bytes += int(e.request.size() + e.response.size());
    });
}

LineTally::~LineTally()
{
    QObject::disconnect(m_connection);
}

SimRunner::SimRunner(const QStringList &args)
    : SimProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/krv740-sim"),
                 QStringList{QStringLiteral("--no-advertise")} + args)
{
}

} // namespace krv::bench
