/*
 * Builds and parses Sparkplug topic names and host STATE messages. One table maps each MessageType
 * to its wire name and to whether it addresses a device. messageTypeName, topic and parseTopic all
 * use that table, so the names in both directions come from one place. Host state is a three-part
 * STATE topic with a compact JSON object carrying online and timestamp.
 */
#include "sparkplug/topic.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace krv::sparkplug {

namespace {
struct TypeName {
    MessageType type;
    const char *name;
    bool device;
};
const TypeName kTypes[] = {
    {MessageType::NBirth, "NBIRTH", false}, {MessageType::NDeath, "NDEATH", false},
    {MessageType::NData, "NDATA", false},   {MessageType::NCmd, "NCMD", false},
    {MessageType::DBirth, "DBIRTH", true},  {MessageType::DDeath, "DDEATH", true},
    {MessageType::DData, "DDATA", true},    {MessageType::DCmd, "DCMD", true},
};
} // namespace

QString messageTypeName(MessageType t)
{
    // Linear lookup; the table's order does not matter.
    for (const TypeName &n : kTypes)
        if (n.type == t)
            return QLatin1String(n.name);
    // An empty name for a value not in the table.
    return {};
}

QString topic(const QString &group, MessageType type, const QString &node, const QString &device)
{
    QString t = QLatin1String(Namespace) + QLatin1Char('/') + group + QLatin1Char('/') + messageTypeName(type)
                + QLatin1Char('/') + node;
    // The device part is added only when non-empty. A device type without a device, such as DDATA
    // for node "n", gives a four-part topic that parseTopic rejects.
    if (!device.isEmpty())
        t += QLatin1Char('/') + device;
    return t;
}

bool parseTopic(const QString &text, Topic *t)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    // For example, "spBv1.0/g/NDATA/n" has four parts. split keeps empty parts, so
    // "spBv1.0//NDATA/n" passes with an empty group.
    if (parts.size() < 4 || parts.size() > 5 || parts[0] != QLatin1String(Namespace))
        return false;
    for (const TypeName &n : kTypes) {
        if (parts[2] != QLatin1String(n.name))
            continue;
        // Node types need exactly four parts and device types five; a mismatch fails at once
        // rather than trying other names.
        if (n.device != (parts.size() == 5))
            return false;
        // *t is written only on success.
        t->group = parts[1];
        t->type = n.type;
        t->node = parts[3];
        t->device = parts.size() == 5 ? parts[4] : QString();
        return true;
    }
    return false;
}

QString stateTopic(const QString &hostId)
{
    return QLatin1String(Namespace) + QStringLiteral("/STATE/") + hostId;
}

QByteArray hostStatePayload(bool online, qint64 timestampMs)
{
    // For example, online with time 5000 gives {"online":true,"timestamp":5000}. The time is a
    // JSON number, exact up to 2^53 ms.
    return QJsonDocument(QJsonObject{{QStringLiteral("online"), online}, {QStringLiteral("timestamp"), timestampMs}})
        .toJson(QJsonDocument::Compact);
}

bool parseHostState(const QString &topic, const QByteArray &payload, bool *online, qint64 *timestampMs)
{
    const QStringList parts = topic.split(QLatin1Char('/'));
    // Exactly three parts, so a host id containing '/' does not match.
    if (parts.size() != 3 || parts[0] != QLatin1String(Namespace) || parts[1] != QLatin1String("STATE"))
        return false;
    // Text that is not JSON, or not an object, yields an empty object that fails the checks below.
    const QJsonObject o = QJsonDocument::fromJson(payload).object();
    if (!o.value(QLatin1String("online")).isBool() || !o.value(QLatin1String("timestamp")).isDouble())
        return false;
    *online = o.value(QLatin1String("online")).toBool();
    *timestampMs = qint64(o.value(QLatin1String("timestamp")).toDouble());
    return true;
}

bool isTopicElement(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('+') || c == QLatin1Char('#') || c.unicode() == 0)
            return false;
    return true;
}

} // namespace krv::sparkplug
