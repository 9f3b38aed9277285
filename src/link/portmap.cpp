/*
 * Numbers the serial devices for ports 1..16 and lets simulators advertise their devices as small
 * files in a per-user folder. discover() puts advertised devices first, using advertisedDevices(),
 * which reads the "<pid>.port" files of live processes in a verified folder. It then appends the
 * system's serial ports that are not already listed, sorted by group and device number, and cuts
 * the list at MaxPorts. PortAdvertisement writes a file named after its own process id and removes
 * it on destruction; a file whose process is gone is skipped by the liveness check.
 */
#include "link/portmap.h"
#include "io/safefile.h"
#include "io/trustedfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSerialPortInfo>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace krv {

namespace {

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the pid exists. EPERM means it exists but
    // belongs to another user, so it still counts as alive. A pid of 0 or below would address a
    // process group, hence the pid > 0 test first.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Only the file name counts, so /dev/ttyUSB3 ranks 0, ttyACM 1, ttyS 2 and anything else 3.
int groupOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1String("ttyUSB")))
        return 0;
    if (name.startsWith(QLatin1String("ttyACM")))
        return 1;
    if (name.startsWith(QLatin1String("ttyS")))
        return 2;
    return 3;
}

// "/dev/ttyS10" gives 10, so it sorts after ttyS2, which plain string order would not do; a path
// with no digits gives 0.
int trailingNumber(const QString &path)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)$"));
    const auto m = re.match(path);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

QString PortMap::advertiseDir()
{
    // A runtime folder that is not writable falls through to /tmp, where the uid in the name keeps
    // each user's folder apart.
    const QByteArray env = qgetenv("KRV740_SIM_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isWritable())
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/krv740-sim");
    return QStringLiteral("/tmp/krv740-sim-%1").arg(::getuid());
}

QStringList PortMap::advertisedDevices()
{
    const QString folder = advertiseDir();
    const trustedfolder::Verdict verdict = trustedfolder::check(folder);
    if (verdict == trustedfolder::Verdict::Missing)
        return {};
    if (verdict != trustedfolder::Verdict::Trusted) {
        // Someone else could have put a device of theirs there: none of it becomes a port.
        static QSet<QString> warned;
        if (!warned.contains(folder)) {
            warned.insert(folder);
            qWarning("krv740: simulator ports ignored: %s",
                     qPrintable(trustedfolder::message(verdict, folder, Language::English)));
        }
        return {};
    }
    QDir dir(folder);
    QFileInfoList files = dir.entryInfoList({QStringLiteral("*.port")}, QDir::Files);
    // Birth time is used where the file system reports one, else modification time; ties go by
    // file name so the order is stable.
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const auto ta = a.birthTime().isValid() ? a.birthTime() : a.lastModified();
        const auto tb = b.birthTime().isValid() ? b.birthTime() : b.lastModified();
        if (ta != tb)
            return ta < tb;
        return a.fileName() < b.fileName();
    });
    QStringList out;
    for (const QFileInfo &fi : files) {
        // A name that is not a number gives pid 0, which processAlive rejects. Only the first line
        // is read; the device must exist, and one advertised twice is kept once.
        const qint64 pid = fi.completeBaseName().toLongLong();
        QFile f(fi.absoluteFilePath());
        if (!processAlive(pid) || !f.open(QIODevice::ReadOnly))
            continue;
        const QString dev = QString::fromLocal8Bit(f.readLine()).trimmed();
        if (!dev.isEmpty() && QFileInfo::exists(dev) && !out.contains(dev))
            out << dev;
    }
    return out;
}

PortMap PortMap::discover()
{
    PortMap map;
    map.m_devices = advertisedDevices();
    QStringList system;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString path = info.systemLocation();
        // A device a simulator advertised is not listed again among the system ports.
        if (!map.m_devices.contains(path) && !system.contains(path))
            system << path;
    }
    // For example ttyS0, ttyUSB1, ttyACM0 and ttyUSB0 sort to ttyUSB0, ttyUSB1, ttyACM0, ttyS0.
    std::sort(system.begin(), system.end(), [](const QString &a, const QString &b) {
        const int ga = groupOf(a), gb = groupOf(b);
        if (ga != gb)
            return ga < gb;
        const int na = trailingNumber(a), nb = trailingNumber(b);
        if (na != nb)
            return na < nb;
        return a < b;
    });
    map.m_devices += system;
    // Advertised devices come first, so cutting from the end drops system ports first.
    while (map.m_devices.size() > MaxPorts)
        map.m_devices.removeLast();
    return map;
}

PortMap PortMap::fromDevices(const QStringList &devices)
{
    PortMap map;
    // Keeps the first MaxPorts in the given order, without removing duplicates.
    map.m_devices = devices.mid(0, MaxPorts);
    return map;
}

QString PortMap::device(int n) const
{
    if (n < 1 || n > m_devices.size())
        return {};
    return m_devices.at(n - 1);
}

int PortMap::number(const QString &device) const
{
    const int i = int(m_devices.indexOf(device));
    return i < 0 ? 0 : i + 1;
}

QString PortMap::entryText(int n)
{
    return QStringLiteral("COM") + QString::number(n);
}

// The first three characters are skipped without being checked. "COM12" gives 12; "COM" or "COMx"
// gives 0. Parsing stops once the value passes 9999, so "COM123456" gives 12345.
int PortMap::entryNumber(const QString &text)
{
    if (text.size() <= 3)
        return 0;
    int n = 0;
    bool any = false;
    for (int i = 3; i < text.size() && text.at(i).isDigit(); ++i) {
        n = n * 10 + text.at(i).digitValue();
        any = true;
        if (n > 9999)
            break;
    }
    return any ? n : 0;
}

PortAdvertisement::PortAdvertisement(const QString &device)
{
    const QString dir = PortMap::advertiseDir();
    const trustedfolder::Verdict verdict = trustedfolder::ensure(dir);
    // On failure m_file stays empty, so the destructor removes nothing.
    if (verdict != trustedfolder::Verdict::Trusted) {
        m_error = trustedfolder::message(verdict, dir, Language::English);
        return;
    }
    const QString file = dir + QStringLiteral("/%1.port").arg(QCoreApplication::applicationPid());
    // The atomic save keeps a reader from seeing a partial line; the trailing newline ends the
    // line that advertisedDevices reads.
    const safefile::Result r = safefile::saveFileAtomically(file, device.toLocal8Bit() + '\n');
    if (!r.ok()) {
        m_error = safefile::message(r, file, Language::English);
        return;
    }
    m_file = file;
}

PortAdvertisement::~PortAdvertisement()
{
    if (!m_file.isEmpty())
        QFile::remove(m_file);
}

} // namespace krv
