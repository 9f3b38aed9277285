#pragma once
// Sparkplug B payloads as the edge node and the fleet view handle them: a list of named metrics,
// each with its data type, value (or none), optional unit and time stamp, and the message's
// sequence number. Encoded to and decoded from Sparkplug's protobuf message.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace krv::sparkplug {

// Sparkplug's data type numbers for the types used here.
enum class DataType : quint32 {
    Int32 = 3,
    Int64 = 4,
    UInt64 = 8,
    Double = 10,
    Boolean = 11,
    String = 12,
};
QString dataTypeName(DataType t);

struct Metric {
    QString name;
    DataType type = DataType::String;
    QVariant value;          // invalid: no value (sent as is_null)
    QString unit;            // "engUnit" property; empty: none
    qint64 timestampMs = 0;  // 0: not sent

    bool isNull() const { return !value.isValid(); }
    // Same value (and null-ness); time stamps and units are not compared.
    bool sameValue(const Metric &o) const;
};

// A metric of the given value, time stamp and unit.
Metric makeMetric(const QString &name, DataType type, const QVariant &value, qint64 timeMs, const QString &unit = {});

struct Payload {
    qint64 timestampMs = 0;
    std::optional<quint64> seq;
    QList<Metric> metrics;

    const Metric *find(const QString &name) const;
};

QByteArray encode(const Payload &p);
// False when the bytes are no Sparkplug payload.
bool decode(const QByteArray &bytes, Payload *p);

// Metrics by name in the order they were first set.
class MetricSet
{
public:
    void set(const Metric &m);
    void merge(const MetricSet &other);
    const Metric *find(const QString &name) const;
    const QList<Metric> &metrics() const { return m_list; }
    int size() const { return int(m_list.size()); }
    bool isEmpty() const { return m_list.isEmpty(); }
    void clear();
    // The metrics of this set whose value differs from (or is missing in) `published`.
    QList<Metric> changedFrom(const MetricSet &published) const;

private:
    QList<Metric> m_list;
    QHash<QString, int> m_index;
};

} // namespace krv::sparkplug
