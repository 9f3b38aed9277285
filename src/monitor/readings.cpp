/*
 * Holds the fixed table of readings kept over time and turns a live response into their numeric
 * values. decodeReadings walks the table row by row: a marked row whose register holds the
 * no-reading marker becomes NaN, two-register counters combine a high and a low part, and other
 * rows are divided by 10 or 100 according to their decimals. Run time then gets its minutes and
 * seconds added as a fraction of an hour. formatReading reverses this for display, giving run time
 * four decimals.
 */
#include "monitor/readings.h"
#include "link/frame.h"
#include "monitor/livedecode.h"

namespace krv {

namespace {
using G = ReadingGroup;
// Grouped as on the mimic: mains, generator, load, engine, module.
const std::array<ReadingInfo, ReadingCount> kReadings = {{
    {"mains_v1", G::Mains, 0, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Mains voltage L1-N")}},
    {"mains_v2", G::Mains, 1, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Mains voltage L2-N")}},
    {"mains_v3", G::Mains, 2, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Mains voltage L3-N")}},
    {"mains_v12", G::Mains, 3, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Mains voltage L1-L2")}},
    {"mains_v23", G::Mains, 4, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Mains voltage L2-L3")}},
    {"mains_v31", G::Mains, 5, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Mains voltage L3-L1")}},
    {"mains_hz", G::Mains, 6, -1, 1, false, "Hz", {QT_TRANSLATE_NOOP("krv740", "Mains frequency")}},
    {"gens_v1", G::Generator, 7, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Generator voltage L1-N")}},
    {"gens_v2", G::Generator, 8, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Generator voltage L2-N")}},
    {"gens_v3", G::Generator, 9, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Generator voltage L3-N")}},
    {"gens_v12", G::Generator, 10, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Generator voltage L1-L2")}},
    {"gens_v23", G::Generator, 11, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Generator voltage L2-L3")}},
    {"gens_v31", G::Generator, 12, -1, 0, false, "V", {QT_TRANSLATE_NOOP("krv740", "Generator voltage L3-L1")}},
    {"gens_hz", G::Generator, 13, -1, 1, false, "Hz", {QT_TRANSLATE_NOOP("krv740", "Generator frequency")}},
    {"i1", G::Load, 14, -1, 0, false, "A", {QT_TRANSLATE_NOOP("krv740", "Load current I1")}},
    {"i2", G::Load, 15, -1, 0, false, "A", {QT_TRANSLATE_NOOP("krv740", "Load current I2")}},
    {"i3", G::Load, 16, -1, 0, false, "A", {QT_TRANSLATE_NOOP("krv740", "Load current I3")}},
    {"kw", G::Load, 26, -1, 0, false, "kW", {QT_TRANSLATE_NOOP("krv740", "Active power")}},
    {"kvar", G::Load, 27, -1, 0, false, "kvar", {QT_TRANSLATE_NOOP("krv740", "Reactive power")}},
    {"kva", G::Load, 28, -1, 0, false, "kVA", {QT_TRANSLATE_NOOP("krv740", "Apparent power")}},
    {"pf", G::Load, 29, -1, 2, false, "", {QT_TRANSLATE_NOOP("krv740", "Power factor")}},
    {"temperature", G::Engine, 17, -1, 0, true, "°C", {QT_TRANSLATE_NOOP3("krv740", "Engine temperature", "readings")}},
    {"oil_pressure", G::Engine, 19, -1, 0, true, "kPa", {QT_TRANSLATE_NOOP("krv740", "Oil pressure")}},
    {"fuel_level", G::Engine, 21, -1, 0, true, "%", {QT_TRANSLATE_NOOP("krv740", "Fuel level")}},
    {"config_sensor", G::Engine, 30, -1, 0, true, "°C", {QT_TRANSLATE_NOOP("krv740", "Configurable sensor")}},
    {"rpm", G::Engine, 23, -1, 0, true, "rpm", {QT_TRANSLATE_NOOP("krv740", "Engine speed")}},
    {"battery_v", G::Engine, 24, -1, 1, true, "V", {QT_TRANSLATE_NOOP("krv740", "Battery voltage")}},
    {"charge_v", G::Engine, 25, -1, 1, true, "V", {QT_TRANSLATE_NOOP("krv740", "Charge alternator (D+)")}},
    {"battery2_v", G::Module, 32, -1, 1, true, "V", {QT_TRANSLATE_NOOP("krv740", "Battery bank voltage")}},
    {"run_hours", G::Module, 42, 43, 0, false, "h", {QT_TRANSLATE_NOOP("krv740", "Run time")}},
    {"starts", G::Module, 46, 47, 0, false, "", {QT_TRANSLATE_NOOP("krv740", "Number of starts")}},
    {"energy_kwh", G::Module, 48, 49, 0, false, "kWh", {QT_TRANSLATE_NOOP3("krv740", "Generator energy", "readings")}},
}};

// Looked up by key on the first call and kept in a function-local static, so the table is searched
// only once.
int runHoursIndex()
{
    static const int i = readingIndex(QStringLiteral("run_hours"));
    return i;
}

// Divisor for a register holding tenths or hundredths; any other decimals value gives 1, e.g.
// decimals 1 and raw 503 gives 50.3.
double power10(int decimals)
{
    return decimals == 2 ? 100.0 : decimals == 1 ? 10.0 : 1.0;
}
} // namespace

// The index of each row here is the index into LiveSample::values and decodeReadings' result.
const std::array<ReadingInfo, ReadingCount> &readingTable()
{
    return kReadings;
}

// Linear search that returns the first row whose key matches exactly.
int readingIndex(const QString &key)
{
    for (int i = 0; i < ReadingCount; ++i)
        if (key == QLatin1String(kReadings[i].key))
            return i;
    return -1;
}

BiText groupName(ReadingGroup g)
{
    switch (g) {
    case G::Mains:
        return {QT_TRANSLATE_NOOP("krv740", "Mains")};
    case G::Generator:
        return {QT_TRANSLATE_NOOP("krv740", "Generator")};
    case G::Load:
        return {QT_TRANSLATE_NOOP3("krv740", "Load", "readings")};
    case G::Engine:
        return {QT_TRANSLATE_NOOP("krv740", "Engine")};
    case G::Module:
        return {QT_TRANSLATE_NOOP("krv740", "Module")};
    }
    // Reached only for a value outside the enumerators.
    return {""};
}

// The table lists °C for the configurable sensor, but its unit is taken from sensorUnit() using
// the index of its input-type list.
QString readingUnit(int i, int sensorTypeIndex)
{
    if (i == readingIndex(QStringLiteral("config_sensor")))
        return sensorUnit(sensorTypeIndex);
    return QString::fromUtf8(kReadings[i].unit);
}

std::array<double, ReadingCount> decodeReadings(const QByteArray &rx)
{
    std::array<double, ReadingCount> v;
    for (int i = 0; i < ReadingCount; ++i) {
        const ReadingInfo &r = kReadings[i];
        // For a two-register counter this is the high part.
        const quint16 raw = registerAt(rx, r.reg);
        // The marker is honoured only on rows flagged `marker`; on other rows the same raw value
        // is scaled like any other.
        if (r.marker && raw == NoReading) {
            v[i] = noValue();
        } else if (r.lowReg >= 0) {
            // Each register carries four decimal digits of the count: high 12 and low 345 give
            // 120345.
            v[i] = double(raw) * 10000.0 + registerAt(rx, r.lowReg);
        } else {
            // e.g. power factor raw 87 with decimals 2 gives 0.87.
            v[i] = raw / power10(r.decimals);
        }
    }
    // Run time in hours, with the minutes and seconds as the fraction.
    v[runHoursIndex()] += registerAt(rx, 44) / 60.0 + registerAt(rx, 45) / 3600.0;
    return v;
}

QString formatReading(int i, double v)
{
    // NaN, from a marker or a failed read, shows as empty text.
    if (!hasValue(v))
        return {};
    // Run hours carry the minute and second fraction, so 12 h 30 min 0 s shows as 12.5000, not 13.
    const int decimals = i == runHoursIndex() ? 4 : kReadings[i].decimals;
    return QString::number(v, 'f', decimals);
}

} // namespace krv
