#pragma once
// The network ports (tcp://HOST:PORT) the user connected to lately, and the network timing,
// kept in the settings file krv740.ini of the user's files folder.
#include <QString>
#include <QStringList>

namespace krv::NetworkPorts {

inline constexpr int MaxRecent = 8;

// Most recent first.
QStringList recent(const QString &settingsFile);
// Puts `port` first (once), keeps MaxRecent; returns the new list.
QStringList remember(const QString &settingsFile, const QString &port);
// Reads [Network] ConnectTimeoutMs and ReplyAllowanceMs into the defaults of new network ports.
void applyTiming(const QString &settingsFile);
// krv740.ini in `folder` (the folder of pw.dat), or in the user's files folder when empty.
QString settingsFile(const QString &folder = QString());

} // namespace krv::NetworkPorts
