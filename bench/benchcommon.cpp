#include "benchcommon.h"

#include <QCoreApplication>
#include <QFile>
#include <sys/resource.h>

namespace krv::bench {

std::map<QString, std::pair<Bench, QString>> &benches()
{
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
    return parts.size() > 1 ? parts.at(1).toDouble() * 4096.0 / (1024 * 1024) : 0;
}

SimRunner::SimRunner(const QStringList &args)
{
    m_proc.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/krv740-sim"));
    m_proc.setArguments(QStringList{QStringLiteral("--no-advertise")} + args);
    m_proc.start();
    m_proc.waitForStarted(5000);
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && !out.contains('\n')) {
        m_proc.waitForReadyRead(100);
        out += m_proc.readAllStandardOutput();
    }
    const int i = int(out.indexOf("device: "));
    if (i >= 0)
        m_device = QString::fromLocal8Bit(out.mid(i + 8, out.indexOf('\n', i) - i - 8)).trimmed();
}

SimRunner::~SimRunner()
{
    m_proc.write("quit\n");
    if (!m_proc.waitForFinished(2000))
        m_proc.kill();
    m_proc.waitForFinished(1000);
}

void SimRunner::command(const QString &line)
{
    m_proc.write(line.toUtf8() + '\n');
    m_proc.waitForBytesWritten(1000);
}

} // namespace krv::bench
