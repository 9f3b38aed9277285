/*
 * Turns a controller's decoded read-outs, status, module identity, configuration and remote
 * commands into Sparkplug metric sets with names of the form "group/key". Every metric is stamped
 * with the time the caller passes in. Each builder returns a new MetricSet and does no link or
 * broker work. The lamp table decides which lamps are published. A parameter's name comes from its
 * definition's key, or from its id when the key is empty.
 */
#include "sparkplug/devicemetrics.h"
#include "config/parameterdefs.h"
#include "config/parametermodel.h"
#include "monitor/livedecode.h"
#include "monitor/remotecommands.h"

namespace krv::sparkplug {

namespace {

struct LampKey {
    Lamp lamp;
    const char *key;
};
// A lamp that is missing from this table gets no metric: lampMetricName returns an empty name for
// it and statusMetrics skips it.
const LampKey kLamps[] = {
    {Lamp::MainsNormal, "mains_normal"}, {Lamp::MainsOnLoad, "mains_on_load"},
    {Lamp::GensNormal, "gens_normal"},   {Lamp::GensOnLoad, "gens_on_load"},
    {Lamp::AutoMode, "auto"},            {Lamp::ManualMode, "manual"},
    {Lamp::TestMode, "test"},            {Lamp::StopMode, "stop"},
    {Lamp::StartOutput, "start_output"}, {Lamp::FuelOutput, "fuel_output"},
    {Lamp::Output1, "output1"},          {Lamp::Output2, "output2"},
    {Lamp::Output3, "output3"},          {Lamp::Output4, "output4"},
    {Lamp::Output5, "output5"},
};

struct ListKey {
    StateList list;
    // Refers to the inline metric name constants, so the table copies no strings.
    const QString &name;
};

} // namespace

// A linear search over the 15 table entries; a lamp that is not found gives an empty name.
QString lampMetricName(Lamp lamp)
{
    for (const LampKey &k : kLamps)
        if (k.lamp == lamp)
            return QStringLiteral("Lamps/") + QLatin1String(k.key);
    return {};
}

QString parameterMetricName(const ParameterDef &def)
{
    // A def with key "x" gives "Config/x"; one with an empty key and id "Gens_OV_HScroll" gives
    // "Config/Gens_OV_HScroll".
    return QStringLiteral("Config/") + (def.key.isEmpty() ? def.id : def.key);
}

MetricSet readoutMetrics(const LiveReadings &r, int sensorTypeIndex, qint64 timeMs)
{
    MetricSet out;
    for (int i = 0; i < ValueReadoutCount; ++i) {
        const auto id = Readout(i);
        // A read-out absent from this read is left out of the set, not published as null.
        if (!r.has(id))
            continue;
        const QString name = QStringLiteral("Readouts/") + readoutKey(id);
        const QString &text = r.text(id);
        // The run time is text in h:min:s form, not a number, so it stays a String.
        if (id == Readout::RunTime) {
            out.set(makeMetric(name, DataType::String, text, timeMs, QStringLiteral("h:min:s")));
            continue;
        }
        // A read-out with no reading index (negative) gets no unit. The configurable sensor's unit
        // depends on the sensor type instead.
        const int reading = readingIndex(readoutKey(id));
        QString unit;
        if (id == Readout::ConfigSensor)
            unit = sensorUnit(sensorTypeIndex);
        else if (reading >= 0)
            unit = readingUnit(reading, sensorTypeIndex);
        bool ok = false;
        const double v = text.toDouble(&ok);
        // Text that does not parse, such as the no-reading marker, becomes a null Double rather
        // than 0, so a missing reading is not mistaken for zero.
        out.set(makeMetric(name, DataType::Double, ok ? QVariant(v) : QVariant(), timeMs, unit));
    }
    if (r.has(Readout::StateLine))
        out.set(makeMetric(metric::State, DataType::String, r.text(Readout::StateLine), timeMs));
    return out;
}

MetricSet statusMetrics(const StatusReading &s, qint64 timeMs)
{
    MetricSet out;
    for (const LampKey &k : kLamps) {
        const auto it = s.lamps.constFind(k.lamp);
        if (it == s.lamps.constEnd())
            continue;
        // A lamp counts as lit when its fill is anything other than White or ButtonFace.
        const bool on = *it != Fill::White && *it != Fill::ButtonFace;
        out.set(makeMetric(lampMetricName(k.lamp), DataType::Boolean, on, timeMs));
    }
    // The common alarm is on whenever the status is not normal.
    out.set(makeMetric(QStringLiteral("Lamps/common_alarm"), DataType::Boolean, !s.normal, timeMs));
    const ListKey lists[] = {
        {StateList::Mains, metric::MainsStates},
        {StateList::Gens, metric::GensStates},
        {StateList::Warn, metric::Warnings},
        {StateList::Shutdown, metric::Shutdowns},
    };
    for (const ListKey &l : lists)
        out.set(makeMetric(l.name, DataType::String, s.lists[int(l.list)].join(ListSeparator), timeMs));
    // Alarms/shutdown is true while the shutdown list has any entry.
    out.set(makeMetric(metric::Shutdown, DataType::Boolean, !s.lists[int(StateList::Shutdown)].isEmpty(), timeMs));
    return out;
}

MetricSet moduleMetrics(ModuleType type, int version, const QString &port, int station, qint64 timeMs)
{
    MetricSet out;
    out.set(makeMetric(metric::ModuleType, DataType::String, moduleTypeName(type), timeMs));
    out.set(makeMetric(metric::Version, DataType::Int32, version, timeMs));
    out.set(makeMetric(metric::Port, DataType::String, port, timeMs));
    out.set(makeMetric(metric::Station, DataType::Int32, station, timeMs));
    return out;
}

MetricSet configMetrics(const ParameterModel &model, qint64 timeMs)
{
    MetricSet out;
    // The sensor kind is read once and gives the units of every parameter that depends on it.
    const int sensorKind = model.value(QStringLiteral("Comb_Sensor_Type"));
    for (const ParameterDef &def : parameterDefinitions()) {
        // Only parameters that have a register and a control in the model are published.
        if (!def.hasRegister() || !model.hasControl(def.id))
            continue;
        const int raw = model.value(def.id);
        const QString unit = parameterUnit(def, Language::English, sensorKind);
        // Check and Option become Boolean, with any non-zero raw value true. List keeps its raw
        // index. Any other kind with a scale other than 1 becomes a Double through editorValue,
        // and otherwise stays the raw integer.
        switch (def.kind) {
        case ControlKind::Check:
        case ControlKind::Option:
            out.set(makeMetric(parameterMetricName(def), DataType::Boolean, raw != 0, timeMs));
            break;
        case ControlKind::List:
            out.set(makeMetric(parameterMetricName(def), DataType::Int32, raw, timeMs));
            break;
        default:
            if (def.scale != 1)
                out.set(makeMetric(parameterMetricName(def), DataType::Double, editorValue(def, raw), timeMs, unit));
            else
                out.set(makeMetric(parameterMetricName(def), DataType::Int32, raw, timeMs, unit));
        }
    }
    return out;
}

MetricSet commandMetrics(qint64 timeMs)
{
    MetricSet out;
    // One false Boolean per remote command, named "Commands/<verb>".
    for (int i = 0; i < RemoteCommandCount; ++i)
        out.set(makeMetric(metric::CommandPrefix + QLatin1String(remoteCommand(i).verb), DataType::Boolean, false, timeMs));
    out.set(makeMetric(metric::Confirm, DataType::Boolean, false, timeMs));
    return out;
}

Metric linkErrorMetric(const QString &error, qint64 timeMs)
{
    return makeMetric(metric::LinkError, DataType::String, error, timeMs);
}

} // namespace krv::sparkplug
