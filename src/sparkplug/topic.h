#pragma once
// Sparkplug B topic names: spBv1.0/<group>/<message type>/<edge node>[/<device>], and the
// sequence numbers of an edge node's messages.
#include <QString>

namespace krv::sparkplug {

inline constexpr const char *Namespace = "spBv1.0";

enum class MessageType { NBirth, NDeath, NData, NCmd, DBirth, DDeath, DData, DCmd };

QString messageTypeName(MessageType t); // "NBIRTH", ...
QString topic(const QString &group, MessageType type, const QString &node, const QString &device = {});

struct Topic {
    QString group;
    MessageType type = MessageType::NData;
    QString node;
    QString device; // empty for node messages
};
// False for a topic outside the namespace or of an unknown message type.
bool parseTopic(const QString &text, Topic *t);

// A host application's state: "spBv1.0/STATE/<host id>" with {"online":true|false,"timestamp":ms}.
// The fleet view announces itself so; an edge node births again for a host that comes online
// after its birth, so that a host that starts late learns the fleet.
QString stateTopic(const QString &hostId);
QByteArray hostStatePayload(bool online, qint64 timestampMs);
// False when `topic` is no host state or the payload is not one.
bool parseHostState(const QString &topic, const QByteArray &payload, bool *online, qint64 *timestampMs);

// A group, node or device name may be used in a topic: not empty, valid text, none of the
// MQTT separators and wildcards '/', '+', '#'.
bool isTopicElement(const QString &name);

// Sequence numbers 0..255, wrapping: the message seq of an edge node (reset by its NBIRTH) and
// the birth/death sequence bdSeq (one step for every new connection to the broker).
class Sequence
{
public:
    // The number for the next message, then one step on.
    quint64 take()
    {
        const quint64 n = m_next;
        m_next = (m_next + 1) % 256;
        return n;
    }
    quint64 peek() const { return m_next; }
    void reset(quint64 to = 0) { m_next = to % 256; }

private:
    quint64 m_next = 0;
};

} // namespace krv::sparkplug
