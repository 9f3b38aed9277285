/*
 * Keeps the recent network ports and the network timing in an INI file. Each function opens its
 * own QSettings on the file it is given, so nothing is cached between calls.
 */
#include "app/networkports.h"
#include "io/apppaths.h"
#include "link/tcptransport.h"

#include <QDir>
#include <QSettings>

namespace krv::NetworkPorts {

namespace {
const char kRecent[] = "Network/RecentPorts";
const char kConnect[] = "Network/ConnectTimeoutMs";
const char kAllowance[] = "Network/ReplyAllowanceMs";
} // namespace

QStringList recent(const QString &settingsFile)
{
    QSettings s(settingsFile, QSettings::IniFormat);
    QStringList list;
    // Entries that TcpTransport::parse rejects are dropped and duplicates are kept once, at most
    // MaxRecent of them, so a hand-edited file yields only usable ports.
    for (const QString &p : s.value(QLatin1String(kRecent)).toStringList())
        if (TcpTransport::parse(p, nullptr, nullptr) && !list.contains(p) && list.size() < MaxRecent)
            list << p;
    return list;
}

QStringList remember(const QString &settingsFile, const QString &port)
{
    // With [a, b, c] stored, remembering b gives [b, a, c].
    QStringList list = recent(settingsFile);
    list.removeAll(port);
    list.prepend(port);
    while (list.size() > MaxRecent)
        list.removeLast();
    QSettings s(settingsFile, QSettings::IniFormat);
    s.setValue(QLatin1String(kRecent), list);
    return list;
}

void applyTiming(const QString &settingsFile)
{
    QSettings s(settingsFile, QSettings::IniFormat);
    NetworkTiming t = NetworkTiming::defaults();
    bool ok = false;
    const int c = s.value(QLatin1String(kConnect)).toInt(&ok);
    // A value that is not a number or is out of range (connect 1..60000, allowance 0..60000) keeps
    // the default.
    if (ok && c >= 1 && c <= 60000)
        t.connectTimeoutMs = c;
    const int a = s.value(QLatin1String(kAllowance)).toInt(&ok);
    if (ok && a >= 0 && a <= 60000)
        t.replyAllowanceMs = a;
    NetworkTiming::setDefaults(t);
}

QString settingsFile(const QString &folder)
{
    // An empty folder means the user's files folder.
    return QDir(folder.isEmpty() ? AppPaths::userFilesFolder() : folder).filePath(QStringLiteral("krv740.ini"));
}

} // namespace krv::NetworkPorts
