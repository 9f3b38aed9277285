/*
 * Builds the fleet view's broker settings from environment variables and turns them into client
 * options after checking them. fromEnvironment only gathers strings and validates nothing.
 * fleetBrokerOptions resets the options, checks the URL, the group, the certificate and key
 * pairing and the named files, and fills the remaining fields only when every check passes.
 */
#include "sparkplug/fleetconnection.h"
#include "io/safefile.h"
#include "sparkplug/topic.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace krv::sparkplug {

namespace {
// An unset variable and one set to an empty string both give the fallback.
QString env(const char *name, const QString &fallback = {})
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

FleetConnection FleetConnection::fromEnvironment()
{
    FleetConnection c;
    c.url = env("KRV740_FLEET_BROKER", QStringLiteral("mqtt://127.0.0.1:1883"));
    c.group = env("KRV740_FLEET_GROUP");
    c.username = env("KRV740_FLEET_USERNAME");
    c.caFile = env("KRV740_FLEET_CAFILE");
    c.certFile = env("KRV740_FLEET_CERT");
    c.keyFile = env("KRV740_FLEET_KEY");
    // The password file takes precedence over KRV740_MQTT_PASSWORD. Only its first line is used,
    // with any carriage return removed, so a file holding "abc\r\n" gives "abc". If readSmallFile
    // does not return ok for the file (the limit passed is 64 KiB), the variable is used instead.
    const QString file = env("KRV740_MQTT_PASSWORD_FILE");
    QByteArray text;
    if (!file.isEmpty() && safefile::readSmallFile(file, &text, 64 * 1024).ok())
        c.password = QString::fromUtf8(text.left(text.indexOf('\n') < 0 ? text.size() : text.indexOf('\n')))
                         .remove(QLatin1Char('\r'));
    else
        c.password = env("KRV740_MQTT_PASSWORD");
    return c;
}

bool fleetBrokerOptions(const FleetConnection &c, Language lang, BrokerOptions *o, QString *why)
{
    *o = BrokerOptions();
    // The URL and the group are trimmed before they are checked, so surrounding spaces are
    // ignored.
    const QString url = c.url.trimmed(), group = c.group.trimmed();
    if (url.isEmpty() || !isTopicElement(group)) {
        *why = pick(lang, QT_TRANSLATE_NOOP("krv740", "Give the broker (mqtt://HOST:PORT) and the group."));
        return false;
    }
    if (!parseBrokerUrl(url, o, why))
        return false;
    // A certificate without its key, or a key without its certificate, is refused. Leaving both
    // empty means no client certificate.
    if (c.certFile.trimmed().isEmpty() != c.keyFile.trimmed().isEmpty()) {
        *why = pick(lang, QT_TRANSLATE_NOOP("krv740", "The client certificate and its key go together."));
        return false;
    }
    // Each non-empty path must name an existing regular file now, so a wrong path is reported here
    // and not at connect time.
    for (const QString &f : {c.caFile, c.certFile, c.keyFile}) {
        const QString path = f.trimmed();
        if (!path.isEmpty() && !QFileInfo(path).isFile()) {
            *why = pick(lang, QT_TRANSLATE_NOOP("krv740", "%1: no such file")).arg(path);
            return false;
        }
    }
    o->username = c.username.trimmed();
    o->password = c.password;
    o->caFile = c.caFile.trimmed();
    o->certFile = c.certFile.trimmed();
    o->keyFile = c.keyFile.trimmed();
    o->tls = o->tls || !o->caFile.isEmpty();
    // The process id keeps the client ids of fleet views run at the same time on one host
    // distinct.
    o->clientId = QStringLiteral("krv740-fleet-%1").arg(QCoreApplication::applicationPid());
    return true;
}

} // namespace krv::sparkplug
