/*
 * Turns the raw live register block into the monitoring page's read-out texts, driven by two
 * tables: kReadouts says where each read-out comes from and how it is scaled, and kStates maps the
 * low bytes of four status registers to the controller-state line. VoltageViews holds the L-N /
 * L-L choice of each side, which decides which voltage registers are read. Registers are taken
 * from the receive buffer with registerAt.
 */
#include "monitor/livedecode.h"
#include "link/frame.h"

namespace krv {

namespace {

// Number of decimals a register value is divided into: 0, 1 or 2.
enum class Scale { Whole, Tenths, Hundredths };

// Where a read-out comes from in the live block.
enum class Source {
    Register,   // one register, scaled
    MainsPhase, // phase `reg` of the mains, L-N or L-L by the view
    GensPhase,  // phase `reg` of the generator, L-N or L-L by the view
    RunTime,    // hours (42, 43), minutes (44), seconds (45)
    Counter,    // R(reg) * 10000 + R(reg + 1)
    Version,    // R(50) % 100 in tenths
    SensorUnit, // unit of the configurable sensor's type
    StateLine,  // the state table below
};

// One read-out. The rows are in the order of Readout.
struct ReadoutRow {
    // Readout this row produces; kReadouts[int(id)] must be this row, since readoutKey indexes the
    // table directly.
    Readout id;
    // Text name of the read-out, looked up both ways by readoutKey and readoutFromKey.
    const char *key;
    Source source;
    // Register address, or the base address for phase, run-time and counter sources; -1 where no
    // register is used.
    int reg;
    Scale scale;
    bool marker; // 32766 shows "###"
};

// clang-format off
const ReadoutRow kReadouts[ReadoutCount] = {
    {Readout::MainsV1, "mains_v1", Source::MainsPhase, 0, Scale::Whole, false},
    {Readout::MainsV2, "mains_v2", Source::MainsPhase, 1, Scale::Whole, false},
    {Readout::MainsV3, "mains_v3", Source::MainsPhase, 2, Scale::Whole, false},
    {Readout::MainsHz, "mains_hz", Source::Register, 6, Scale::Tenths, false},
    {Readout::GensV1, "gens_v1", Source::GensPhase, 0, Scale::Whole, false},
    {Readout::GensV2, "gens_v2", Source::GensPhase, 1, Scale::Whole, false},
    {Readout::GensV3, "gens_v3", Source::GensPhase, 2, Scale::Whole, false},
    {Readout::GensHz, "gens_hz", Source::Register, 13, Scale::Tenths, false},
    {Readout::LoadI1, "i1", Source::Register, 14, Scale::Whole, false},
    {Readout::LoadI2, "i2", Source::Register, 15, Scale::Whole, false},
    {Readout::LoadI3, "i3", Source::Register, 16, Scale::Whole, false},
    {Readout::ActivePower, "kw", Source::Register, 26, Scale::Whole, false},
    {Readout::ReactivePower, "kvar", Source::Register, 27, Scale::Whole, false},
    {Readout::ApparentPower, "kva", Source::Register, 28, Scale::Whole, false},
    {Readout::PowerFactor, "pf", Source::Register, 29, Scale::Hundredths, false},
    {Readout::Temperature, "temperature", Source::Register, 17, Scale::Whole, true},
    {Readout::OilPressure, "oil_pressure", Source::Register, 19, Scale::Whole, true},
    {Readout::FuelLevel, "fuel_level", Source::Register, 21, Scale::Whole, true},
    {Readout::ConfigSensor, "config_sensor", Source::Register, 30, Scale::Whole, true},
    {Readout::Speed, "rpm", Source::Register, 23, Scale::Whole, true},
    {Readout::Battery, "battery_v", Source::Register, 24, Scale::Tenths, true},
    {Readout::Charge, "charge_v", Source::Register, 25, Scale::Tenths, true},
    {Readout::RunTime, "run_time", Source::RunTime, 42, Scale::Whole, false},
    {Readout::Starts, "starts", Source::Counter, 46, Scale::Whole, false},
    {Readout::Energy, "energy_kwh", Source::Counter, 48, Scale::Whole, false},
    {Readout::Version, "version", Source::Version, 50, Scale::Tenths, false},
    {Readout::Battery2, "battery2_v", Source::Register, 32, Scale::Tenths, true},
    {Readout::SensorUnit, "sensor_unit", Source::SensorUnit, -1, Scale::Whole, false},
    {Readout::StateLine, "state", Source::StateLine, -1, Scale::Whole, false},
};
// clang-format on

// Decimal text of v scaled down by 10^decimals, with exactly that many decimals.
QString scaled(qint64 v, int decimals)
{
    // Example: scaled(1234, 1) gives div 10, so "123.4"; scaled(5, 2) gives "0.05" because the
    // remainder is zero-padded to two digits.
    if (decimals == 0)
        return QString::number(v);
    qint64 div = 1;
    for (int i = 0; i < decimals; ++i)
        div *= 10;
    return QStringLiteral("%1.%2").arg(v / div).arg(v % div, decimals, 10, QLatin1Char('0'));
}

QString formatField(quint16 v, const ReadoutRow &f)
{
    // Only rows flagged as marker treat 32766 as missing; other rows print it as a number.
    if (f.marker && v == NoReading)
        return noReadingMarker();
    switch (f.scale) {
    case Scale::Whole:
        return scaled(v, 0);
    case Scale::Tenths:
        return scaled(v, 1);
    case Scale::Hundredths:
        return scaled(v, 2);
    }
    // Reached only for a value outside the three Scale enumerators.
    return {};
}

// A row of the controller-state table. -1 in a state column matches any value.
struct StateRow {
    // Low byte of register 36; matched exactly, never as a wildcard, because its comparison does
    // not go through matches().
    int controller; // Lo(36)
    int transfer;   // Lo(38)
    int mains;      // Lo(40)
    int sequence;   // Lo(34)
    // Its whole 16-bit value is shown as seconds after the name.
    int delayReg;   // register holding the delay, -1 for an untimed state
    BiText name;
    bool oneBlank;  // name and delay separated by one blank instead of two
};

// Scanned top to bottom and the first match wins, so rows with more specific values must stay
// above the catch-all at the end. A combination no row covers, such as controller 6 or transfer 2,
// leaves the state unknown.
const StateRow kStates[] = {
    {0, -1, -1, -1, 37, {QT_TRANSLATE_NOOP("krv740", "Start delay")}, false},
    {1, -1, -1, -1, 37, {QT_TRANSLATE_NOOP("krv740", "Stop delay")}, false},
    {3, -1, -1, -1, 37, {QT_TRANSLATE_NOOP("krv740", "Bats UV Start")}, false},
    {4, -1, -1, -1, 37, {QT_TRANSLATE_NOOP("krv740", "Bats Normal Stop")}, false},
    {5, -1, -1, -1, -1, {QT_TRANSLATE_NOOP("krv740", "Gens Checkself")}, false},
    {2, 1, -1, -1, 37, {QT_TRANSLATE_NOOP("krv740", "Transfer rest")}, false},
    {2, 0, 0, -1, 41, {QT_TRANSLATE_NOOP3("krv740", "Mains normal", "livedecode")}, false},
    {2, 0, 1, -1, 41, {QT_TRANSLATE_NOOP("krv740", "Mains abnormal")}, false},
    {2, 0, 2, 0, -1, {QT_TRANSLATE_NOOP("krv740", "Generator Stand-by")}, false},
    {2, 0, 2, 1, 35, {QT_TRANSLATE_NOOP("krv740", "Preheat time")}, false},
    {2, 0, 2, 2, 35, {QT_TRANSLATE_NOOP("krv740", "Fuel output")}, false},
    {2, 0, 2, 3, 35, {QT_TRANSLATE_NOOP("krv740", "Cranking    ")}, false},
    {2, 0, 2, 4, 35, {QT_TRANSLATE_NOOP("krv740", "Crank rest")}, false},
    {2, 0, 2, 5, 35, {QT_TRANSLATE_NOOP("krv740", "Safe time")}, false},
    {2, 0, 2, 6, 35, {QT_TRANSLATE_NOOP("krv740", "Start idle")}, false},
    {2, 0, 2, 7, 35, {QT_TRANSLATE_NOOP("krv740", "Start Warm up")}, false},
    {2, 0, 2, 8, -1, {QT_TRANSLATE_NOOP("krv740", "Gens waiting load")}, false},
    {2, 0, 2, 9, -1, {QT_TRANSLATE_NOOP("krv740", "Gens normal runing")}, false},
    {2, 0, 2, 10, 35, {QT_TRANSLATE_NOOP("krv740", "Cooling time")}, false},
    {2, 0, 2, 11, 35, {QT_TRANSLATE_NOOP("krv740", "Stop idle")}, false},
    {2, 0, 2, 12, 35, {QT_TRANSLATE_NOOP("krv740", "ETS hold time")}, false},
    {2, 0, 2, 13, 35, {QT_TRANSLATE_NOOP("krv740", "Wait stop")}, true},
    {2, 0, 2, 14, -1, {QT_TRANSLATE_NOOP3("krv740", "Failed to stop", "livedecode")}, false},
    {2, 0, 2, -1, -1, {""}, false}, // any other sequence state: empty line
};

// -1 (any negative) in a table column matches every value.
bool matches(int want, int have)
{
    return want < 0 || want == have;
}

} // namespace

// Button text "L-L" means the L-N view is shown; a click swaps both button and label. Any button
// text other than "L-L" counts as the L-L view and turns back to L-N.
void VoltageViews::toggle(int i)
{
    if (m_button[i] == QLatin1String("L-L")) {
        m_button[i] = QStringLiteral("L-N");
        m_label[i] = QStringLiteral("L-L");
    } else {
        m_button[i] = QStringLiteral("L-L");
        m_label[i] = QStringLiteral("L-N");
    }
}

// Both buttons share one enabled flag.
DisplayUpdate VoltageViews::captions() const
{
    constexpr DisplayItem buttons[2] = {DisplayItem::MainsViewButton, DisplayItem::GensViewButton};
    constexpr DisplayItem labels[2] = {DisplayItem::MainsViewLabel, DisplayItem::GensViewLabel};
    DisplayUpdate u;
    for (int i = 0; i < 2; ++i) {
        u.texts[buttons[i]] = m_button[i];
        u.texts[labels[i]] = m_label[i];
        u.enabled[buttons[i]] = m_enabled;
    }
    return u;
}

// Index 2 is kPa, 3 is %, and every other index, including negative ones, falls back to °C.
QString sensorUnit(int sensorTypeIndex)
{
    switch (sensorTypeIndex) {
    case 2:
        return QStringLiteral("kPa");
    case 3:
        return QStringLiteral("%");
    default:
        return QStringLiteral("°C");
    }
}

// Example: register 36 = 0x0102 gives c = 2; with t = 0, m = 2 and s = 3 the row "Cranking    "
// matches and its delay is register 35. No match gives known false.
StateLineParts stateLineParts(const QByteArray &rx, Language lang)
{
    const auto lo = [&](int k) { return int(registerAt(rx, k) & 0xFF); };
    const int c = lo(36), t = lo(38), m = lo(40), s = lo(34);
    for (const StateRow &row : kStates) {
        if (row.controller != c || !matches(row.transfer, t) || !matches(row.mains, m) || !matches(row.sequence, s))
            continue;
        StateLineParts p;
        p.known = true;
        p.name = row.name.text(lang);
        p.delay = row.delayReg >= 0 ? int(registerAt(rx, row.delayReg)) : -1;
        p.oneBlank = row.oneBlank;
        return p;
    }
    return {};
}

// `known` must not be null; it is written before anything else. Example: "Preheat time" with delay
// 5 gives "Preheat time  5" followed by the translated "  s"; an untimed state gives the name
// alone.
QString stateLine(const QByteArray &rx, Language lang, bool *known)
{
    const StateLineParts p = stateLineParts(rx, lang);
    *known = p.known;
    if (!p.known)
        return {};
    QString line = p.name;
    if (p.delay >= 0) {
        line += p.oneBlank ? QStringLiteral(" ") : QStringLiteral("  ");
        line += QString::number(p.delay);
        line += pick(lang, QT_TRANSLATE_NOOP("krv740", "  s"));
    }
    return line;
}

// Indexes the table by enumerator value, so r must be below ReadoutCount.
QLatin1String readoutKey(Readout r)
{
    return QLatin1String(kReadouts[int(r)].key);
}

// Linear search; an unknown key returns false and leaves *r as it was.
bool readoutFromKey(const QString &key, Readout *r)
{
    for (const ReadoutRow &row : kReadouts)
        if (key == QLatin1String(row.key)) {
            *r = row.id;
            return true;
        }
    return false;
}

// Every kReadouts row is decoded in one pass; out.values comes from decodeReadings on the same
// buffer.
LiveReadings decodeLiveReadings(const QByteArray &rx, const VoltageViews &views, const LiveContext &ctx)
{
    LiveReadings out;
    out.values = decodeReadings(rx);
    const auto R = [&](int k) { return registerAt(rx, k); };
    // Voltages: phase-to-neutral or phase-to-phase by the view of each side.
    const int mainsBase = views.showsLineToLine(VoltageViews::Mains) ? 3 : 0;
    const int gensBase = views.showsLineToLine(VoltageViews::Generator) ? 10 : 7;

    for (const ReadoutRow &row : kReadouts) {
        switch (row.source) {
        case Source::Register:
            out.set(row.id, formatField(R(row.reg), row));
            break;
        case Source::MainsPhase:
            out.set(row.id, QString::number(R(mainsBase + row.reg)));
            break;
        case Source::GensPhase:
            out.set(row.id, QString::number(R(gensBase + row.reg)));
            break;
        case Source::RunTime: {
            // Hours span two registers: R42 = 1, R43 = 234, R44 = 5, R45 = 7 give "10234:05:07".
            const qint64 hours = qint64(R(row.reg)) * 10000 + R(row.reg + 1);
            out.set(row.id, QStringLiteral("%1:%2:%3")
                                .arg(hours)
                                .arg(R(row.reg + 2), 2, 10, QLatin1Char('0'))
                                .arg(R(row.reg + 3), 2, 10, QLatin1Char('0')));
            break;
        }
        case Source::Counter:
            // Same split as the hours: R46 = 2, R47 = 15 give 20015.
            out.set(row.id, QString::number(qint64(R(row.reg)) * 10000 + R(row.reg + 1)));
            break;
        case Source::Version:
            // Only the last two decimal digits count: R50 = 123 gives 23, shown as "Version 2.3".
            out.set(row.id, QStringLiteral("Version ") + scaled(R(row.reg) % 100, 1));
            break;
        case Source::SensorUnit:
            out.set(row.id, sensorUnit(ctx.sensorTypeIndex));
            break;
        case Source::StateLine: {
            const StateLineParts parts = stateLineParts(rx, ctx.lang);
            // An unknown combination sets nothing, so the previous state text stays; the name is
            // trimmed because some table names carry trailing blanks.
            if (parts.known) {
                bool known = false;
                out.set(row.id, stateLine(rx, ctx.lang, &known));
                out.stateName = parts.name.trimmed();
            }
            break;
        }
        }
    }
    return out;
}

} // namespace krv
