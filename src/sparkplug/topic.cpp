#include "sparkplug/topic.h"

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
    for (const TypeName &n : kTypes)
        if (n.type == t)
            return QLatin1String(n.name);
    return {};
}

QString topic(const QString &group, MessageType type, const QString &node, const QString &device)
{
    QString t = QLatin1String(Namespace) + QLatin1Char('/') + group + QLatin1Char('/') + messageTypeName(type)
                + QLatin1Char('/') + node;
    if (!device.isEmpty())
        t += QLatin1Char('/') + device;
    return t;
}

bool parseTopic(const QString &text, Topic *t)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() < 4 || parts.size() > 5 || parts[0] != QLatin1String(Namespace))
        return false;
    for (const TypeName &n : kTypes) {
        if (parts[2] != QLatin1String(n.name))
            continue;
        if (n.device != (parts.size() == 5))
            return false;
        t->group = parts[1];
        t->type = n.type;
        t->node = parts[3];
        t->device = parts.size() == 5 ? parts[4] : QString();
        return true;
    }
    return false;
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
