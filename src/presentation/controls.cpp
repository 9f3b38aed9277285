#include "presentation/controls.h"
#include "curves/curvestore.h"
#include "presentation/decimaltext.h"

#include <QHash>
#include <limits>
#include <QLocale>
#include <cmath>

namespace krv {

namespace {

using K = ControlKind;
using F = LabelFormat;

QString idx(const char *base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

ControlInfo slider(const QString &name, int lo, int hi, int page, const QString &label, F f, const char *unit, int def,
                   const char *caption)
{
    return ControlInfo{name, K::Slider, lo, hi, 1, page, label, f, QString::fromUtf8(unit), def, Vocab::None, 0,
                       QString::fromUtf8(caption)};
}

ControlInfo spinner(const char *name, const char *upDown, int lo, int hi, int inc, int def, const char *unit,
                    const char *caption)
{
    return ControlInfo{QLatin1String(name), K::Spinner, lo, hi, inc, inc, QLatin1String(upDown), F::None,
                       QLatin1String(unit), def, Vocab::None, 0, QString::fromUtf8(caption)};
}

ControlInfo check(const QString &name, int def, const char *caption)
{
    return ControlInfo{name, K::Check, 0, 1, 1, 1, {}, F::None, {}, def, Vocab::None, 0, QString::fromUtf8(caption)};
}

ControlInfo option(const QString &name, int group, int def, const char *caption)
{
    return ControlInfo{name, K::Option, 0, 1, 1, 1, {}, F::None, {}, def, Vocab::None, group, QString::fromUtf8(caption)};
}

ControlInfo list(const QString &name, Vocab v, int def, const char *caption)
{
    return ControlInfo{name, K::List, 0, vocabularySize(v) - 1, 1, 1, {}, F::None, {}, def, v, 0,
                       QString::fromUtf8(caption)};
}

struct TimerRow {
    int lo, hi, page, def;
    const char *caption;
};

QVector<ControlInfo> buildTable()
{
    QVector<ControlInfo> t;
    // Module page.
    t << slider(idx("Soft_Addr_HScroll", 0), 1, 254, 10, idx("Soft_ADDR_Label", 0), F::Alone, "", 1, "Module Address (Current)")
      << slider(idx("Soft_Addr_HScroll", 1), 1, 254, 10, idx("Soft_ADDR_Label", 1), F::Alone, "", 1, "Module Address (Setting)")
      << option(idx("Module_Option", 0), 2, 1, "Auto Start Module")
      << option(idx("Module_Option", 1), 2, 0, "AMF Module")
      << option(QStringLiteral("Option1"), 1, 1, "Stop mode")
      << option(QStringLiteral("Option2"), 1, 0, "Manual mode")
      << option(QStringLiteral("Option3"), 1, 0, "Auto mode")
      << check(idx("hide_Check", 0), 1, "Generator frequency")
      << check(idx("hide_Check", 1), 1, "Magnetic pickup")
      << check(idx("hide_Check", 2), 0, "Oil pressure")
      << slider(QStringLiteral("Gen_FDis"), 100, 300, 1, QStringLiteral("Gen_FDis_Label"), F::Tenths, " Hz", 140,
                "Crank disconnect on generator frequency")
      << slider(QStringLiteral("Gen_MagDis"), 0, 3000, 1, QStringLiteral("Gen_MagDis_label"), F::Plain, " RPM", 360,
                "Crank disconnect on magnetic pickup")
      << slider(QStringLiteral("Gen_OPDis"), 0, 400, 1, QStringLiteral("Gen_OPDis_label"), F::Plain, "KPa", 200,
                "Crank disconnect on oil press.")
      << spinner("CT_Prinary_Text", "CT_Prinary_UpDown", 5, 6000, 1, 500, "A", "CT primary (L1,L2,L3)")
      << spinner("Gen_FullLoad_Text", "Gen_FullLoad_UpDown", 5, 500, 1, 500, "A", "Generator full load rating")
      << slider(QStringLiteral("OICurrent_Trip"), 50, 130, 1, QStringLiteral("OICurrent_Trip_Label"), F::OverCurrent, "", 120,
                "Percentage overcurrent");
    // Misc page.
    t << spinner("Magnetic_pickup", "UpDown3", 1, 3000, 1, 1180, "", "Magnetic pickup, flywheel teeth(*10)")
      << spinner("Generator", "UpDown1", 2, 32, 2, 4, "", "Generator Poles")
      << list(idx("Edit_Misc_ACsys_Combo", 0), Vocab::AcSystem, 0, "AC System")
      << list(QStringLiteral("CmbModuleLanguage"), Vocab::ModuleLanguage, 1, "Module language")
      << spinner("StartNum_Text", "UpDown2", 1, 10, 1, 3, "", "Number of start attempts");
    // Analogue inputs.
    t << list(QStringLiteral("Edit_TemIn_Combo"), Vocab::SenderType, 8, "Engine temperature sender")
      << list(idx("Combo2", 0), Vocab::OpenCircuitAction, 1, "Open Circuit Action (engine temperature)")
      << check(QStringLiteral("Check1"), 0, "Inhibit STOP (engine temperature)")
      << list(QStringLiteral("Edit_OilIn_Combo"), Vocab::OilSenderType, 8, "Oil pressure sender")
      << list(idx("Combo2", 1), Vocab::OpenCircuitAction, 1, "Open Circuit Action (oil pressure)")
      << check(QStringLiteral("Check2"), 0, "Inhibit STOP (oil pressure)")
      << list(QStringLiteral("Comb_Fule_Type"), Vocab::FuelInputType, 0, "Input Type (input 3)")
      << list(QStringLiteral("Edit_FulIn_Combo"), Vocab::FuelSenderType, 3, "Fuel level sender")
      << list(idx("Combo2", 2), Vocab::OpenCircuitAction, 1, "Open Circuit Action (fuel level)")
      << check(QStringLiteral("Check3"), 1, "Inhibit STOP (fuel level)")
      << list(QStringLiteral("Comb_Sensor_Type"), Vocab::SensorInputType, 0, "Input Type (config sensor)")
      << list(QStringLiteral("Edit_SenIn_Combo"), Vocab::SenderType, 8, "Curve Type (config sensor)")
      << list(idx("Combo2", 3), Vocab::OpenCircuitAction, 1, "Open Circuit Action (config sensor)")
      << check(QStringLiteral("Check4"), 1, "Inhibit STOP (config sensor)")
      << slider(QStringLiteral("Sensor_HScroll"), 80, 140, 10, QStringLiteral("Sensor_Label"), F::SensorThreshold, "", 98,
                "Config Sensor");
    // Digital inputs and outputs.
    const int dinDefaults[5] = {1, 2, 10, 11, 12};
    const int outDefaults[5] = {14, 2, 3, 5, 6};
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        t << list(idx("Combo1", i), Vocab::ActiveSense, 0, QByteArray("Active sense (digital input " + n + ")").constData())
          << list(idx("Edit_DIn_Combo", i), Vocab::InputFunction, dinDefaults[i],
                  QByteArray("Function (digital input " + n + ")").constData())
          << slider(idx("Analog_Timers_HScroll", i), 0, 200, 1, idx("Analog_Delay", i), F::Tenths, "s", 20,
                    QByteArray("Delay (digital input " + n + ")").constData());
    }
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        t << list(idx("Edit_Out_Combo", i), Vocab::OutputFunction, outDefaults[i],
                  QByteArray("Function (relay output " + n + ")").constData());
    }
    // Timers.
    const TimerRow start[12] = {
        {0, 3600, 60, 10, "Mains Normal Delay"}, {0, 3600, 60, 5, "Mains Abnormal Delay"},
        {0, 3600, 60, 1, "Start Delay"},         {0, 300, 60, 0, "Preheat Time"},
        {3, 60, 1, 8, "Cranking Delay"},         {3, 60, 10, 10, "Crank rest time"},
        {1, 60, 10, 10, "Safety on delay"},      {0, 3600, 60, 0, "Start Idle Delay"},
        {0, 3600, 60, 10, "Warm Up Delay"},      {0, 500, 60, 5, "Bats UV Start Delay"},
        {0, 500, 60, 5, "Bats Normal Stop Delay"}, {0, 6000, 60, 300, "Bats Max Time Of Charge"},
    };
    for (int i = 0; i < 12; ++i)
        t << slider(idx("Start_Timers_HScroll", i), start[i].lo, start[i].hi, start[i].page, idx("Start_Timers", i),
                    F::Plain, i >= 9 ? "min" : "s", start[i].def, start[i].caption);
    const TimerRow load[12] = {
        {0, 3600, 60, 1, "Stop Delay"},          {3, 3600, 60, 10, "Cooling Delay"},
        {0, 3600, 60, 0, "Stop Idle Delay"},     {0, 120, 10, 20, "ETS solenoid hold time"},
        {0, 120, 10, 0, "Fail to stop delay"},   {0, 200, 1, 100, "Gens transient Delay"},
        {0, 200, 1, 50, "Speed lose Delay"},     {0, 3600, 1, 1296, "Overcurrent Delay"},
        {0, 999, 1, 10, "Transfer rest Delay"},  {0, 100, 1, 50, "Breaker Close Pulse"},
        {0, 200, 1, 100, "Gens Over Volt Delay"}, {0, 200, 1, 20, "Gens Over Freq. Delay"},
    };
    for (int i = 0; i < 12; ++i) {
        const bool tenths = i == 5 || i == 6 || (i >= 8 && i <= 11);
        t << slider(idx("Load_Timers_HScroll", i), load[i].lo, load[i].hi, load[i].page, idx("Load_Timers", i),
                    tenths ? F::Tenths : F::Plain, "s", load[i].def, load[i].caption);
    }
    // Thresholds.
    t << slider(QStringLiteral("Mains_LV_HScroll"), 30, 620, 50, QStringLiteral("Mains_LV_Label"), F::Plain, "V", 184, "Mains Under Volts")
      << slider(QStringLiteral("Mains_OV_HScroll"), 30, 620, 50, QStringLiteral("Mains_OV_Label"), F::Plain, "V", 276, "Mains Over Volts")
      << slider(QStringLiteral("Gens_LV_HScroll"), 30, 620, 50, QStringLiteral("Gens_LV_Label"), F::Plain, "V", 196, "Generator Under Volts")
      << slider(QStringLiteral("Gens_OV_HScroll"), 30, 620, 50, QStringLiteral("Gens_OV_Label"), F::Plain, "V", 264, "Generator Over Volts")
      << slider(QStringLiteral("Gens_LF_HScroll"), 0, 750, 100, QStringLiteral("Gens_LF_Label"), F::Tenths, "Hz", 450, "Generator Under Frequency")
      << slider(QStringLiteral("Gens_OF_HScroll"), 0, 750, 100, QStringLiteral("Gens_OF_Label"), F::Tenths, "Hz", 570, "Generator Over Frequency")
      << slider(QStringLiteral("Gen_LS_Hscroll"), 0, 6000, 100, QStringLiteral("Gen_LS_Label"), F::Plain, "RPM", 1200, "Engine Under Speed")
      << slider(QStringLiteral("Gen_OS_Hscroll"), 0, 6000, 100, QStringLiteral("Gen_OS_Label"), F::Plain, "RPM", 1710, "Engine Over Speed")
      << slider(QStringLiteral("Bat_LV_HScroll"), 40, 300, 10, QStringLiteral("Bat_LV_Label"), F::Tenths, "V", 80, "Battery Under Voltage")
      << slider(QStringLiteral("Bat_OV_HScroll"), 120, 400, 10, QStringLiteral("Bat_OV_Label"), F::Tenths, "V", 330, "Battery Over Voltage")
      << slider(QStringLiteral("Charge_Volt_HScroll"), 0, 300, 10, QStringLiteral("Charge_Volt_Label"), F::Tenths, "V", 60, "Charge alternator failure")
      << slider(QStringLiteral("Low_Oil_Hscroll"), 0, 400, 10, QStringLiteral("Low_Oil_Label"), F::Pressure, "", 103, "Low Oil pressure")
      << slider(QStringLiteral("HScroll1"), 0, 100, 10, QStringLiteral("Label10"), F::Plain, "%", 25, "Fuel pump on")
      << slider(QStringLiteral("HScroll2"), 0, 100, 10, QStringLiteral("Label12"), F::Plain, "%", 80, "Fuel pump off");
    struct Row {
        int lo, hi, def;
        F f;
        const char *unit;
        const char *caption;
    };
    const Row water[12] = {
        {80, 140, 98, F::Temperature, "", "High Temperature"},
        {0, 140, 60, F::Temperature, "", "Cooling blower on"},
        {0, 140, 40, F::Temperature, "", "Cooling blower off"},
        {30, 620, 240, F::Plain, "V", "Gens Over Volts Warn"},
        {30, 620, 210, F::Plain, "V", "Gens Under Volts Warn"},
        {0, 750, 550, F::Tenths, "Hz", "Gens Over Frequency Warn"},
        {0, 750, 470, F::Tenths, "Hz", "Gens Under Frequency Warn"},
        {50, 130, 110, F::Plain, "%", "Percentage OverCurrent Warn"},
        {80, 140, 95, F::Temperature, "", "High Temperature Warn"},
        {0, 400, 124, F::Pressure, "", "Low Oil pressure Warn"},
        {50, 600, 80, F::Tenths, "V", "Bats Under Volt Start"},
        {50, 600, 130, F::Tenths, "V", "Bats Normal Volt Stop"},
    };
    for (int i = 0; i < 12; ++i)
        t << slider(idx("High_Water_HScroll", i), water[i].lo, water[i].hi, 10, idx("High_Water_Label", i), water[i].f,
                    water[i].unit, water[i].def, water[i].caption);
    const Row fuel[5] = {
        {0, 100, 10, F::Plain, "%", "Low Fuel level"},
        {0, 100, 20, F::Plain, "%", "Low Fuel level Warn"},
        {0, 5000, 20, F::Plain, "h", "Next Maintenance time"},
        {0, 9999, 336, F::Plain, "h", "Self test Delay"},
        {0, 500, 30, F::Plain, "min", "Self test Running Time"},
    };
    for (int i = 0; i < 5; ++i)
        t << slider(idx("Low_Fuel_HScroll", i), fuel[i].lo, fuel[i].hi, 10, idx("Low_Fuel_Label", i), fuel[i].f,
                    fuel[i].unit, fuel[i].def, fuel[i].caption);
    // Maintenance and battery start.
    t << check(idx("hide_Check", 3), 0, "Maintenance Enable")
      << list(idx("Edit_Misc_ACsys_Combo", 5), Vocab::MaintenanceAction, 0, "Maintenance action")
      << check(idx("hide_Check", 6), 1, "Bats Under Volt Start Enable")
      << check(idx("hide_Check", 5), 1, "Self Test Enable");
    return t;
}

} // namespace

const QVector<ControlInfo> &controlTable()
{
    static const QVector<ControlInfo> table = buildTable();
    return table;
}

const ControlInfo *findControl(const QString &name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto &t = controlTable();
        for (int i = 0; i < t.size(); ++i) {
            h.insert(t[i].name, i);
            if (t[i].kind == ControlKind::Spinner)
                h.insert(t[i].label, i);
        }
        return h;
    }();
    const auto it = index.constFind(name);
    return it == index.constEnd() ? nullptr : &controlTable().at(*it);
}

int fahrenheit(int celsius)
{
    return int(std::floor(celsius * 9.0 / 5.0 + 32.0));
}

QString formatValueLabel(LabelFormat format, const QString &unit, int value, double fullLoad, int sensorKind)
{
    switch (format) {
    case F::None: return {};
    case F::Plain: return QString::number(value) + unit;
    case F::Alone: return QString::number(value);
    case F::Tenths: return decimalText(value, 10, 1) + unit;
    case F::Pressure:
        return QString::number(value) + QStringLiteral("KPa/") + decimalText(qint64(value) * 29, 200, 1) + QStringLiteral("PSI");
    case F::Temperature:
        return QString::number(value) + QStringLiteral("°C/") + QString::number(fahrenheit(value)) + QStringLiteral("°F");
    case F::OverCurrent:
        return QString::number(value) + QStringLiteral("%    ") + scaledDecimalText(fullLoad, value, 100, 1) + QStringLiteral("A");
    case F::SensorThreshold:
        if (sensorKind == SensorPressure)
            return formatValueLabel(F::Pressure, {}, value);
        if (sensorKind == SensorFuel)
            return QString::number(value) + QStringLiteral("%");
        return formatValueLabel(F::Temperature, {}, value);
    }
    return {};
}

QString formatValueLabel(const ControlInfo &info, int value, double fullLoad, int sensorKind)
{
    return formatValueLabel(info.format, info.unit, value, fullLoad, sensorKind);
}

double typedNumber(const QString &input)
{
    QString s;
    for (QChar ch : input)
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
            s += ch;
    int i = 0;
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar r = s[1].toUpper();
        int base = r == QLatin1Char('H') ? 16 : r == QLatin1Char('O') ? 8 : 0;
        if (base) {
            double v = 0;
            for (i = 2; i < s.size(); ++i) {
                const int d = s[i].isDigit() ? s[i].digitValue()
                                             : (base == 16 && s[i].toUpper() >= QLatin1Char('A') && s[i].toUpper() <= QLatin1Char('F'))
                        ? s[i].toUpper().unicode() - 'A' + 10
                        : -1;
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
            }
            return v;
        }
        return 0;
    }
    QString num;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num += s[i++];
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(num, &ok);
    return ok ? v : 0;
}

QString shortestDecimal(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s = QLocale::c().toString(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

qint64 roundHalfEven(double v)
{
    // Converting a double outside the range of qint64 is undefined: saturate first.
    // 2^63 is exact as a double; qint64's maximum is not.
    constexpr double Limit = 9223372036854775808.0;
    if (std::isnan(v))
        return 0;
    if (v >= Limit)
        return std::numeric_limits<qint64>::max();
    if (v < -Limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::nearbyint(v)); // the default rounding mode sends halves to the even neighbour
}

std::optional<double> parseDecimal(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace krv
