#include "monitor/statusdisplay.h"
#include "link/frame.h"

#include <algorithm>
#include <vector>

namespace krv {

namespace {

constexpr int NoList = -1;
constexpr int Mains = int(StateList::Mains);
constexpr int Gens = int(StateList::Gens);
constexpr int Warn = int(StateList::Warn);
constexpr int Shut = int(StateList::Shutdown);

// One status coil: the lamp or indicator it drives and the list entry it stands for.
struct StatusRow {
    int coil;
    std::optional<Lamp> lamp;
    Fill on;
    Fill off;
    int list;         // StateList, or NoList
    StatusText text;
};

StatusText one(const char *en, const char *zh)
{
    return StatusText{{en, zh}, {en, zh}, {en, zh}, false};
}

StatusText bySensor(BiText t1, BiText t2, BiText other)
{
    return StatusText{t1, t2, other, true};
}

StatusRow lamp(int coil, Lamp l, Fill on, Fill off = Fill::White)
{
    return StatusRow{coil, l, on, off, NoList, {}};
}

StatusRow entry(int coil, int list, StatusText text, std::optional<Lamp> l = std::nullopt)
{
    return StatusRow{coil, l, Fill::Green, Fill::White, list, text};
}

// In coil order. Coil 0 (common alarm) and coils 49..52 (digital inputs) are handled apart.
const std::vector<StatusRow> &rows()
{
    static const std::vector<StatusRow> r = {
        entry(6, Mains, one("Mains loading", "市电供电"), Lamp::MainsOnLoad),
        entry(7, Gens, one("Gens loading", "发电机组供电"), Lamp::GensOnLoad),
        entry(8, Shut, one("Emergency stop", "紧急停机")),
        entry(9, Shut, one("Over speed", "超速报警停机")),
        entry(10, Shut, one("Under speed", "欠速报警停机")),
        entry(11, Shut, one("Lost speed", "速度信号丢失停机")),
        entry(12, Shut, one("Gens over freq", "过频报警停机")),
        entry(13, Shut, one("Gens under freq", "欠频报警停机")),
        entry(14, Shut, one("Gens over volt", "过压报警停机")),
        entry(15, Shut, one("Gens under volt", "欠压报警停机")),
        entry(16, Shut, one("Gens OverCur", "发电过流停机")),
        entry(17, Shut, one("Failed to start", "起动失败")),
        entry(18, Shut, one("High temp alarm", "水温高报警停机")),
        entry(19, Shut, one("Low pressure alarm", "油压低报警停机")),
        entry(20, Shut, one("No gens freq", "频率信号丢失")),
        entry(21, Shut, one("Input shutdown", "输入口停机报警")),
        entry(22, Shut, one("Fuel level low", "燃油位低停机报警")),
        entry(23, Shut, one("Coolant level low", "冷却液位低停机报警")),
        entry(24, Warn, one("High temp", "水温高警告报警")),
        entry(25, Warn, one("Low pressure", "油压低警告报警")),
        entry(26, Warn, one("Gens OverCur", "发电过流警告报警")),
        entry(27, Warn, one("Failed to stop", "停机失败警告报警")),
        entry(28, Warn, one("Fuel level Low", "油位低警告")),
        entry(29, Warn, one("Failed to charge", "充电失败警告")),
        entry(30, Warn, one("Under battery", "电池欠压警告")),
        entry(31, Warn, one("Over battery", "电池过压警告")),
        entry(32, Warn, one("Input warn", "输入口警告报警")),
        entry(33, Warn, one("Lost speed", "转速丢失警告报警")),
        entry(34, Warn, one("Coolant level low", "冷却液位低警告报警")),
        entry(35, Warn, one("Temp sensor open", "温度传感器开路警告")),
        entry(36, Warn, one("Oil sensor open", "油压传感器开路警告")),
        entry(37, Warn, one("Fuel Level Sensor open", "燃油位传感器开路警告")),
        entry(38, Warn, bySensor({"temp 2 open warn", "温度传感器2开路警告"},
                                 {"pressure 2 open warn", "压力传感器2开路警告"},
                                 {"Coolant level open warn", "冷却液位开路警告"})),
        entry(39, Warn, bySensor({"High temp 2 warn", "高温2警告"},
                                 {"Low pressure 2 warn", "低压力2警告"},
                                 {"Low coolant level warn", "低冷却液位警告"})),
        lamp(40, Lamp::TestMode, Fill::Red),
        lamp(41, Lamp::AutoMode, Fill::Red),
        lamp(42, Lamp::ManualMode, Fill::Red),
        lamp(43, Lamp::StopMode, Fill::Red),
        entry(44, Shut, one("Temp sensor open", "温度传感器开路停机")),
        entry(45, Shut, one("Oil sensor open", "油压传感器开路停机")),
        entry(46, Shut, one("Fuel Level sensor open", "燃油位传感器开路停机")),
        entry(47, Shut, bySensor({"temp 2 open shutdown", "温度传感器2开路停机"},
                                 {"pressure 2 open shutdown", "压力传感器2开路停机"},
                                 {"Coolant level open shutdown", "冷却液位开路停机"})),
        entry(54, Shut, bySensor({"High temp 2 shutdown", "高温2停机"},
                                 {"Low pressure 2 shutdown", "低压力2停机"},
                                 {"Low coolant level shutdown", "低冷却液位停机"})),
        entry(55, Shut, one("Maintenance time alarm", "维护时间到报警停机")),
        lamp(56, Lamp::StartOutput, Fill::Yellow, Fill::ButtonFace),
        lamp(57, Lamp::FuelOutput, Fill::Yellow, Fill::ButtonFace),
        lamp(58, Lamp::Output1, Fill::Yellow, Fill::ButtonFace),
        lamp(59, Lamp::Output2, Fill::Yellow, Fill::ButtonFace),
        lamp(60, Lamp::Output3, Fill::Yellow, Fill::ButtonFace),
        lamp(61, Lamp::Output4, Fill::Yellow, Fill::ButtonFace),
        lamp(62, Lamp::Output5, Fill::Yellow, Fill::ButtonFace),
        entry(63, Warn, one("Maintenance time warn", "维护时间到警告")),
        entry(64, Mains, one("Mains abnormal", "市电故障")),
        entry(65, Mains, one("Mains normal", "市电正常"), Lamp::MainsNormal),
        entry(66, Mains, one("Mains over volt", "市电过压")),
        entry(67, Mains, one("Mains under volt", "市电欠压")),
        entry(68, Mains, one("Mains miss phasic", "市电缺相")),
        entry(70, Warn, one("Under battery", "电池欠压警告")),
        entry(71, Warn, one("ACCESS_CONTROL", "门禁")),
        entry(72, Gens, one("Gens normal", "发电正常"), Lamp::GensNormal),
        entry(73, Gens, one("Gens over volt", "发电过压")),
        entry(74, Gens, one("Gens under volt", "发电欠压")),
        entry(75, Gens, one("Gens over freq", "发电过频")),
        entry(76, Gens, one("Gens under freq", "发电欠频")),
        entry(77, Gens, one("Gens over current", "发电过流")),
    };
    return r;
}

constexpr int FirstInputCoil = 49; // digital inputs 1..4: coils 49..52

} // namespace

QString StatusText::text(Language lang, quint8 sensorInputType) const
{
    if (!bySensorType || sensorInputType == 1)
        return type1.text(lang);
    if (sensorInputType == 2)
        return type2.text(lang);
    return other.text(lang);
}

quint8 statusByte(const QByteArray &rx, int n)
{
    const int i = 3 + n;
    return i < rx.size() ? quint8(rx.at(i)) : 0;
}

void StatusDisplay::clear()
{
    for (auto &l : m_lists)
        l.clear();
    m_alarmLampRed = false;
    m_blink = false;
}

StatusReading StatusDisplay::Display_Status(const QByteArray &rx, const Context &ctx)
{
    StatusReading u;
    const auto bit = [&](int coil) { return coilAt(rx, coil); };

    // Common alarm: the lamp flips at every read while the alarm stands.
    if (bit(0)) {
        m_alarmLampRed = !m_alarmLampRed;
        u.normal = false;
    } else {
        m_alarmLampRed = false;
        u.normal = true;
    }
    u.lamps[Lamp::CommonAlarm] = m_alarmLampRed ? Fill::Red : Fill::White;

    // A text stands in its list while any coil carrying it is set (coils 30 and 70 both
    // report "Under battery"). Lines keep the order of their first appearance.
    std::array<QStringList, 4> wanted;
    for (const StatusRow &row : rows()) {
        const bool on = bit(row.coil);
        if (row.lamp)
            u.lamps[*row.lamp] = on ? row.on : row.off;
        if (row.list != NoList && on) {
            const QString t = row.text.text(ctx.lang, ctx.sensorInputType);
            if (!wanted[row.list].contains(t))
                wanted[row.list] << t;
        }
    }
    for (int l = 0; l < 4; ++l) {
        QStringList &list = m_lists[l];
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const QString &t) { return !wanted[l].contains(t); }),
                   list.end());
        for (const QString &t : wanted[l])
            if (!list.contains(t))
                list << t;
        u.lists[l] = list;
    }

    // Digital inputs 1..4: the closed or the open contact drawing. In Chinese the indicators of
    // the inputs shared with the fuel-level sender (3) and the configurable sensor (4) follow
    // the coil only while that input is a plain digital input.
    for (int i = 0; i < 4; ++i) {
        if (ctx.lang == Language::Chinese) {
            if (i == 2 && ctx.fuelTypeIndex != 0)
                continue;
            if (i == 3 && ctx.sensorTypeIndex != 0)
                continue;
        }
        const bool closed = bit(FirstInputCoil + i);
        u.inputClosed[i] = closed;
    }
    return u;
}

DisplayUpdate StatusDisplay::Alarms_Timer(ModuleType module)
{
    using D = DisplayItem;
    DisplayUpdate u;
    const bool gens = !list(StateList::Gens).isEmpty();
    u.showAll({D::GensStateList, D::GensStateHeading}, gens);

    if (list(StateList::Mains).isEmpty())
        u.showAll({D::MainsStateList, D::MainsStateHeading}, false);
    else if (module != ModuleType::AutoStart)
        u.showAll({D::MainsStateList, D::MainsStateHeading}, true);

    const bool warn = !list(StateList::Warn).isEmpty();
    u.showAll({D::WarningList, D::WarningHeading, D::WarningStripHeading}, warn);
    const bool shut = !list(StateList::Shutdown).isEmpty();
    u.showAll({D::ShutdownList, D::ShutdownHeading, D::ShutdownStripHeading}, shut);

    const bool wasSet = m_blink;
    m_blink = !m_blink;
    const HeadingStyle style = wasSet ? HeadingStyle{Fill::White, Fill::Red} : HeadingStyle{Fill::Red, Fill::White};
    u.styles[D::ShutdownHeading] = style;
    u.styles[D::ShutdownStripHeading] = style;
    return u;
}

} // namespace krv
