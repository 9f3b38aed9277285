/*
 * Converts between the in-memory Payload and Metric form and the protobuf Payload message, and
 * keeps metrics by name in a MetricSet. encode writes each metric's name, data type number,
 * optional time stamp and unit, then either is_null or the one value field that fits its type.
 * decode reverses this but accepts whatever value field the message carries. MetricSet keeps a
 * list plus a hash from name to list position, and set keeps the two in step. changedFrom uses
 * sameValue against a previously published set, so a caller can send only new or changed metrics.
 */
#include "sparkplug/payload.h"
#include "sparkplug_b.pb.h"

namespace krv::sparkplug {

namespace {
using PbPayload = pb::Payload;
using PbMetric = pb::Payload::Metric;
const char *const kUnitProperty = "engUnit";
// Property value type number for a string, the same number as DataType::String.
constexpr quint32 kPropertyString = 12;
} // namespace

QString dataTypeName(DataType t)
{
    switch (t) {
    case DataType::Int32: return QStringLiteral("Int32");
    case DataType::Int64: return QStringLiteral("Int64");
    case DataType::UInt64: return QStringLiteral("UInt64");
    case DataType::Double: return QStringLiteral("Double");
    case DataType::Boolean: return QStringLiteral("Boolean");
    case DataType::String: return QStringLiteral("String");
    }
    // Reached for numbers outside the six enumerators, which decode can produce because it casts
    // any datatype number from the wire.
    return QStringLiteral("Unknown");
}

Metric makeMetric(const QString &name, DataType type, const QVariant &value, qint64 timeMs, const QString &unit)
{
    Metric m;
    m.name = name;
    m.type = type;
    m.value = value;
    m.unit = unit;
    m.timestampMs = timeMs;
    return m;
}

bool Metric::sameValue(const Metric &o) const
{
    // A null matches only another null; a null and a value differ whatever their types.
    if (isNull() || o.isNull())
        return isNull() == o.isNull();
    if (type != o.type)
        return false;
    // Compares through the declared type's conversion, so Int32 stored as int 5 equals one stored
    // as qint64 5. Doubles compare exactly. The default branch covers Int32, Int64 and any unknown
    // type number.
    switch (type) {
    case DataType::Double: return value.toDouble() == o.value.toDouble();
    case DataType::Boolean: return value.toBool() == o.value.toBool();
    case DataType::String: return value.toString() == o.value.toString();
    case DataType::UInt64: return value.toULongLong() == o.value.toULongLong();
    default: return value.toLongLong() == o.value.toLongLong();
    }
}

const Metric *Payload::find(const QString &name) const
{
    // Linear scan; with duplicate names the first one wins.
    for (const Metric &m : metrics)
        if (m.name == name)
            return &m;
    return nullptr;
}

QByteArray encode(const Payload &p)
{
    PbPayload pb;
    // A zero or negative time stamp is left out, and decode turns the absent field back into 0.
    if (p.timestampMs > 0)
        pb.set_timestamp(quint64(p.timestampMs));
    if (p.seq)
        pb.set_seq(*p.seq);
    for (const Metric &m : p.metrics) {
        PbMetric *out = pb.add_metrics();
        out->set_name(m.name.toStdString());
        out->set_datatype(quint32(m.type));
        if (m.timestampMs > 0)
            out->set_timestamp(quint64(m.timestampMs));
        // The unit travels as a property set with parallel keys and values lists, here one entry
        // each.
        if (!m.unit.isEmpty()) {
            auto *props = out->mutable_properties();
            props->add_keys(kUnitProperty);
            auto *v = props->add_values();
            v->set_type(kPropertyString);
            v->set_string_value(m.unit.toStdString());
        }
        // A null metric still carries its name, type, time stamp and unit, just no value field.
        if (m.isNull()) {
            out->set_is_null(true);
            continue;
        }
        // A type number outside these cases writes no value field at all.
        switch (m.type) {
        // Int32 is stored as its bit pattern in the unsigned int_value: -1 becomes 4294967295, and
        // decode casts it back to qint32 -1. Int64 goes the same way through long_value.
        case DataType::Int32: out->set_int_value(quint32(qint32(m.value.toInt()))); break;
        case DataType::Int64: out->set_long_value(quint64(m.value.toLongLong())); break;
        case DataType::UInt64: out->set_long_value(m.value.toULongLong()); break;
        case DataType::Double: out->set_double_value(m.value.toDouble()); break;
        case DataType::Boolean: out->set_boolean_value(m.value.toBool()); break;
        case DataType::String: out->set_string_value(m.value.toString().toStdString()); break;
        }
    }
    std::string bytes;
    pb.SerializeToString(&bytes);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool decode(const QByteArray &bytes, Payload *p)
{
    PbPayload pb;
    // On a parse failure *p is untouched; on success it is reset first, so no field from its
    // earlier contents survives.
    if (!pb.ParseFromArray(bytes.constData(), int(bytes.size())))
        return false;
    *p = Payload();
    p->timestampMs = pb.has_timestamp() ? qint64(pb.timestamp()) : 0;
    if (pb.has_seq())
        p->seq = pb.seq();
    for (const PbMetric &in : pb.metrics()) {
        Metric m;
        m.name = QString::fromStdString(in.name());
        // Any number is taken as a DataType, including ones with no enumerator.
        m.type = DataType(in.datatype());
        m.timestampMs = in.has_timestamp() ? qint64(in.timestamp()) : 0;
        // Walks keys and values together up to the shorter list; if "engUnit" occurs twice, the
        // last one wins.
        if (in.has_properties())
            for (int i = 0; i < in.properties().keys_size() && i < in.properties().values_size(); ++i)
                if (in.properties().keys(i) == kUnitProperty)
                    m.unit = QString::fromStdString(in.properties().values(i).string_value());
        if (!in.is_null()) {
            switch (in.value_case()) {
            case PbMetric::kIntValue:
                // Signed only when the metric says Int32; any other type keeps the unsigned value.
                m.value = m.type == DataType::Int32 ? QVariant(qint32(in.int_value())) : QVariant(in.int_value());
                break;
            case PbMetric::kLongValue:
                // Signed for Int64; every other type, UInt64 included, gets the unsigned value.
                m.value = m.type == DataType::Int64 ? QVariant(qint64(in.long_value())) : QVariant(quint64(in.long_value()));
                break;
            // A float is widened to double, and bytes are kept as a QByteArray although no
            // DataType names them.
            case PbMetric::kFloatValue: m.value = double(in.float_value()); break;
            case PbMetric::kDoubleValue: m.value = in.double_value(); break;
            case PbMetric::kBooleanValue: m.value = in.boolean_value(); break;
            case PbMetric::kStringValue: m.value = QString::fromStdString(in.string_value()); break;
            case PbMetric::kBytesValue:
                m.value = QByteArray(in.bytes_value().data(), qsizetype(in.bytes_value().size()));
                break;
            // A message with neither a value nor is_null leaves value invalid, so the metric reads
            // as null.
            case PbMetric::VALUE_NOT_SET: break;
            }
        }
        // Metrics keep message order, and duplicate names are kept.
        p->metrics.push_back(m);
    }
    return true;
}

void MetricSet::set(const Metric &m)
{
    // An existing name is replaced in place and keeps its position, which gives the first-set
    // order.
    const auto it = m_index.constFind(m.name);
    if (it != m_index.constEnd()) {
        m_list[*it] = m;
        return;
    }
    // The new position is the size before the push, e.g. the third distinct name gets 2.
    m_index.insert(m.name, int(m_list.size()));
    m_list.push_back(m);
}

void MetricSet::merge(const MetricSet &other)
{
    // Names already here keep their positions and take other's values; new names are appended in
    // other's order.
    for (const Metric &m : other.m_list)
        set(m);
}

const Metric *MetricSet::find(const QString &name) const
{
    const auto it = m_index.constFind(name);
    // The pointer goes into m_list, so a later set or clear can leave it dangling.
    return it == m_index.constEnd() ? nullptr : &m_list[*it];
}

void MetricSet::clear()
{
    // List and index are cleared together so no index entry points past the list.
    m_list.clear();
    m_index.clear();
}

QList<Metric> MetricSet::changedFrom(const MetricSet &published) const
{
    QList<Metric> out;
    for (const Metric &m : m_list) {
        const Metric *old = published.find(m.name);
        // Reported when missing from published or when the value differs. Time stamps and units
        // are ignored, so a change of unit alone is not reported.
        if (!old || !m.sameValue(*old))
            out.push_back(m);
    }
    return out;
}

} // namespace krv::sparkplug
