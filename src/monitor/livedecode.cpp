#include "monitor/livedecode.h"
#include "link/frame.h"

namespace krv {

namespace {

enum class Scale { Whole, Tenths, Hundredths };

// One read-out of the live block.
struct LiveField {
    int reg;
    const char *widget;
    Scale scale;
    bool marker; // 32766 shows "###"
};

// Read-outs that are one register each (voltages, run time, counters, version and the
// state line are composed below).
const LiveField kFields[] = {
    {6, "MAINS_Freq_Label", Scale::Tenths, false},
    {13, "GENS_Freq_Label", Scale::Tenths, false},
    {14, "Load_I_Label(0)", Scale::Whole, false},
    {15, "Load_I_Label(1)", Scale::Whole, false},
    {16, "Load_I_Label(2)", Scale::Whole, false},
    {17, "Wt_Label", Scale::Whole, true},
    {19, "Op_Label", Scale::Whole, true},
    {21, "BA1_Label", Scale::Whole, true},
    {23, "Speed_Label", Scale::Whole, true},
    {24, "Bat_Label", Scale::Tenths, true},
    {25, "D_Label", Scale::Tenths, true},
    {26, "Load_Power_Label", Scale::Whole, false},
    {27, "BPower_Label", Scale::Whole, false},
    {28, "VAPower_Label", Scale::Whole, false},
    {29, "PowerF_Label", Scale::Hundredths, false},
    {30, "Sr_Label", Scale::Whole, true},
    {32, "Test_Misc_Label(24)", Scale::Tenths, true},
};

// Decimal text of v scaled down by 10^decimals, with exactly that many decimals.
QString scaled(qint64 v, int decimals)
{
    if (decimals == 0)
        return QString::number(v);
    qint64 div = 1;
    for (int i = 0; i < decimals; ++i)
        div *= 10;
    return QStringLiteral("%1.%2").arg(v / div).arg(v % div, decimals, 10, QLatin1Char('0'));
}

QString formatField(quint16 v, const LiveField &f)
{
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
    return {};
}

// A row of the controller-state table. -1 in a state column matches any value.
struct StateRow {
    int controller; // Lo(36)
    int transfer;   // Lo(38)
    int mains;      // Lo(40)
    int sequence;   // Lo(34)
    int delayReg;   // register holding the delay, -1 for an untimed state
    BiText name;
    bool oneBlank;  // name and delay separated by one blank instead of two
};

const StateRow kStates[] = {
    {0, -1, -1, -1, 37, {"Start delay", "开机延时"}, false},
    {1, -1, -1, -1, 37, {"Stop delay", "停机延时"}, false},
    {3, -1, -1, -1, 37, {"Bats UV Start", "电池欠压开机"}, false},
    {4, -1, -1, -1, 37, {"Bats Normal Stop", "电池正常关机"}, false},
    {5, -1, -1, -1, -1, {"Gens Checkself", "机组自检运行"}, false},
    {2, 1, -1, -1, 37, {"Transfer rest", "开关转换间隔延时"}, false},
    {2, 0, 0, -1, 41, {"Mains normal", "正常延时"}, false},
    {2, 0, 1, -1, 41, {"Mains abnormal", "异常延时"}, false},
    {2, 0, 2, 0, -1, {"Generator Stand-by", "发电机待机"}, false},
    {2, 0, 2, 1, 35, {"Preheat time", "开机预热延时"}, false},
    {2, 0, 2, 2, 35, {"Fuel output", "燃油输出延时"}, false},
    {2, 0, 2, 3, 35, {"Cranking    ", "正在起动    "}, false},
    {2, 0, 2, 4, 35, {"Crank rest", "起动间隔延时"}, false},
    {2, 0, 2, 5, 35, {"Safe time", "安全运行延时"}, false},
    {2, 0, 2, 6, 35, {"Start idle", "开机怠速延时"}, false},
    {2, 0, 2, 7, 35, {"Start Warm up", "开机暖机延时"}, false},
    {2, 0, 2, 8, -1, {"Gens waiting load", "发电机组等待带载"}, false},
    {2, 0, 2, 9, -1, {"Gens normal runing", "发电机组正常运行"}, false},
    {2, 0, 2, 10, 35, {"Cooling time", "停机散热延时"}, false},
    {2, 0, 2, 11, 35, {"Stop idle", "停机怠速延时"}, false},
    {2, 0, 2, 12, 35, {"ETS hold time", "得电停机延时"}, false},
    {2, 0, 2, 13, 35, {"Wait stop", "等待发电机停稳"}, true},
    {2, 0, 2, 14, -1, {"Failed to stop", "发电机组停机失败"}, false},
    {2, 0, 2, -1, -1, {"", ""}, false}, // any other sequence state: empty line
};

bool matches(int want, int have)
{
    return want < 0 || want == have;
}

} // namespace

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

DisplayUpdate VoltageViews::captions() const
{
    DisplayUpdate u;
    for (int i = 0; i < 2; ++i) {
        u.texts[item("Change_LN_Command", i)] = m_button[i];
        u.texts[item("Test_LN_Label", i)] = m_label[i];
        u.enabled[item("Change_LN_Command", i)] = m_enabled;
    }
    return u;
}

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
        line += lang == Language::Chinese ? QStringLiteral("  秒") : QStringLiteral("  s");
    }
    return line;
}

DisplayUpdate Set_Display_Value(const QByteArray &rx, const VoltageViews &views, const LiveContext &ctx)
{
    DisplayUpdate u;
    const auto R = [&](int k) { return registerAt(rx, k); };

    // Voltages: phase-to-neutral or phase-to-phase by the view of each side.
    const int mainsBase = views.showsLineToLine(VoltageViews::Mains) ? 3 : 0;
    const int gensBase = views.showsLineToLine(VoltageViews::Generator) ? 10 : 7;
    for (int i = 0; i < 3; ++i) {
        u.texts[item("MAINS_ULN_Label", i)] = QString::number(R(mainsBase + i));
        u.texts[item("GENS_ULN_Label", i)] = QString::number(R(gensBase + i));
    }

    for (const LiveField &f : kFields)
        u.texts[QString::fromLatin1(f.widget)] = formatField(R(f.reg), f);

    // Run time hours:minutes:seconds, the number of starts and the energy.
    const qint64 hours = qint64(R(42)) * 10000 + R(43);
    const QString runTime = QStringLiteral("%1:%2:%3")
                                .arg(hours)
                                .arg(R(44), 2, 10, QLatin1Char('0'))
                                .arg(R(45), 2, 10, QLatin1Char('0'));
    u.texts[QStringLiteral("GRunTime_Label")] = runTime;
    u.texts[item("Run_Label", 0)] = runTime;
    u.texts[item("Run_Label", 1)] = QString::number(qint64(R(46)) * 10000 + R(47));
    const QString energy = QString::number(qint64(R(48)) * 10000 + R(49));
    u.texts[QStringLiteral("GEnergy_Label")] = energy;
    u.texts[item("Run_Label", 2)] = energy;

    u.texts[QStringLiteral("ModInf_Ver_Label")] = QStringLiteral("Version ") + scaled(R(50) % 100, 1);

    bool known = false;
    const QString state = stateLine(rx, ctx.lang, &known);
    if (known)
        u.texts[QStringLiteral("StateDelay_Label")] = state;

    u.texts[item("Test_Lamp_Label", 21)] = sensorUnit(ctx.sensorTypeIndex);
    return u;
}

} // namespace krv
