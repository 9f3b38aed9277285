#include "monitor/readings.h"
#include "link/frame.h"
#include "monitor/livedecode.h"

namespace krv {

namespace {
using G = ReadingGroup;
// Grouped as on the mimic: mains, generator, load, engine, module.
const std::array<ReadingInfo, ReadingCount> kReadings = {{
    {"mains_v1", G::Mains, 0, -1, 0, false, "V", {"Mains voltage L1-N", "市电电压 L1-N"}},
    {"mains_v2", G::Mains, 1, -1, 0, false, "V", {"Mains voltage L2-N", "市电电压 L2-N"}},
    {"mains_v3", G::Mains, 2, -1, 0, false, "V", {"Mains voltage L3-N", "市电电压 L3-N"}},
    {"mains_v12", G::Mains, 3, -1, 0, false, "V", {"Mains voltage L1-L2", "市电电压 L1-L2"}},
    {"mains_v23", G::Mains, 4, -1, 0, false, "V", {"Mains voltage L2-L3", "市电电压 L2-L3"}},
    {"mains_v31", G::Mains, 5, -1, 0, false, "V", {"Mains voltage L3-L1", "市电电压 L3-L1"}},
    {"mains_hz", G::Mains, 6, -1, 1, false, "Hz", {"Mains frequency", "市电频率"}},
    {"gens_v1", G::Generator, 7, -1, 0, false, "V", {"Generator voltage L1-N", "发电电压 L1-N"}},
    {"gens_v2", G::Generator, 8, -1, 0, false, "V", {"Generator voltage L2-N", "发电电压 L2-N"}},
    {"gens_v3", G::Generator, 9, -1, 0, false, "V", {"Generator voltage L3-N", "发电电压 L3-N"}},
    {"gens_v12", G::Generator, 10, -1, 0, false, "V", {"Generator voltage L1-L2", "发电电压 L1-L2"}},
    {"gens_v23", G::Generator, 11, -1, 0, false, "V", {"Generator voltage L2-L3", "发电电压 L2-L3"}},
    {"gens_v31", G::Generator, 12, -1, 0, false, "V", {"Generator voltage L3-L1", "发电电压 L3-L1"}},
    {"gens_hz", G::Generator, 13, -1, 1, false, "Hz", {"Generator frequency", "发电频率"}},
    {"i1", G::Load, 14, -1, 0, false, "A", {"Load current I1", "负载电流 I1"}},
    {"i2", G::Load, 15, -1, 0, false, "A", {"Load current I2", "负载电流 I2"}},
    {"i3", G::Load, 16, -1, 0, false, "A", {"Load current I3", "负载电流 I3"}},
    {"kw", G::Load, 26, -1, 0, false, "kW", {"Active power", "有功功率"}},
    {"kvar", G::Load, 27, -1, 0, false, "kvar", {"Reactive power", "无功功率"}},
    {"kva", G::Load, 28, -1, 0, false, "kVA", {"Apparent power", "视在功率"}},
    {"pf", G::Load, 29, -1, 2, false, "", {"Power factor", "功率因数"}},
    {"temperature", G::Engine, 17, -1, 0, true, "°C", {"Engine temperature", "水温"}},
    {"oil_pressure", G::Engine, 19, -1, 0, true, "kPa", {"Oil pressure", "油压"}},
    {"fuel_level", G::Engine, 21, -1, 0, true, "%", {"Fuel level", "燃油位"}},
    {"config_sensor", G::Engine, 30, -1, 0, true, "°C", {"Configurable sensor", "可编程传感器"}},
    {"rpm", G::Engine, 23, -1, 0, true, "rpm", {"Engine speed", "转速"}},
    {"battery_v", G::Engine, 24, -1, 1, true, "V", {"Battery voltage", "电池电压"}},
    {"charge_v", G::Engine, 25, -1, 1, true, "V", {"Charge alternator (D+)", "充电机电压 (D+)"}},
    {"battery2_v", G::Module, 32, -1, 1, true, "V", {"Battery bank voltage", "电池组电压"}},
    {"run_hours", G::Module, 42, 43, 0, false, "h", {"Run time", "运行时间"}},
    {"starts", G::Module, 46, 47, 0, false, "", {"Number of starts", "起动次数"}},
    {"energy_kwh", G::Module, 48, 49, 0, false, "kWh", {"Generator energy", "累计电能"}},
}};

int runHoursIndex()
{
    static const int i = readingIndex(QStringLiteral("run_hours"));
    return i;
}

double power10(int decimals)
{
    return decimals == 2 ? 100.0 : decimals == 1 ? 10.0 : 1.0;
}
} // namespace

const std::array<ReadingInfo, ReadingCount> &readingTable()
{
    return kReadings;
}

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
        return {"Mains", "市电"};
    case G::Generator:
        return {"Generator", "发电机"};
    case G::Load:
        return {"Load", "负载"};
    case G::Engine:
        return {"Engine", "发动机"};
    case G::Module:
        return {"Module", "模块"};
    }
    return {"", ""};
}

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
        const quint16 raw = registerAt(rx, r.reg);
        if (r.marker && raw == NoReading) {
            v[i] = noValue();
        } else if (r.lowReg >= 0) {
            v[i] = double(raw) * 10000.0 + registerAt(rx, r.lowReg);
        } else {
            v[i] = raw / power10(r.decimals);
        }
    }
    // Run time in hours, with the minutes and seconds as the fraction.
    v[runHoursIndex()] += registerAt(rx, 44) / 60.0 + registerAt(rx, 45) / 3600.0;
    return v;
}

QString formatReading(int i, double v)
{
    if (!hasValue(v))
        return {};
    const int decimals = i == runHoursIndex() ? 4 : kReadings[i].decimals;
    return QString::number(v, 'f', decimals);
}

} // namespace krv
