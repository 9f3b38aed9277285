/*
 * Turns a coil-status response into lamp fills, digital-input states and the texts of the four
 * state lists, driven by one static table of status coils. StatusDisplay keeps the lists between
 * reads so that lines that stay set keep their places, and it keeps the common-alarm lamp's
 * toggle. alarmsTick reads the lists left by the last decodeStatus to show or hide them, and it
 * flips the SHUTDOWN headings' blink on every tick. clear resets all three pieces of state, so
 * after it the next alarm lamp starts red and the lists start empty.
 */
#include "monitor/statusdisplay.h"
#include "link/frame.h"

#include <algorithm>
#include <vector>

namespace krv {

namespace {

constexpr int NoList = -1;
// StateList values as ints, used to index the per-list arrays.
constexpr int Mains = int(StateList::Mains);
constexpr int Gens = int(StateList::Gens);
constexpr int Warn = int(StateList::Warn);
constexpr int Shut = int(StateList::Shutdown);

// One status coil: the lamp or indicator it drives and the list entry it stands for.
struct StatusRow {
    // Coil number as passed to coilAt.
    int coil;
    // Lamp set on every read from this coil; unset when the row only feeds a list.
    std::optional<Lamp> lamp;
    // Fill of the lamp while the coil is set; off is its fill while the coil is clear.
    Fill on;
    Fill off;
    int list;         // StateList, or NoList
    // Only read when list is not NoList.
    StatusText text;
};

StatusText one(BiText t)
{
    // The same text in all three slots, with bySensorType false, so the sensor type never changes
    // it.
    return StatusText{t, t, t, false};
}

StatusText bySensor(BiText t1, BiText t2, BiText other)
{
    return StatusText{t1, t2, other, true};
}

// A lamp-only row: it has no list entry and is white when off unless another fill is given.
StatusRow lamp(int coil, Lamp l, Fill on, Fill off = Fill::White)
{
    return StatusRow{coil, l, on, off, NoList, {}};
}

StatusRow entry(int coil, int list, StatusText text, std::optional<Lamp> l = std::nullopt)
{
    // A list row: if it names a lamp, that lamp is green while the coil is set and white while it
    // is clear.
    return StatusRow{coil, l, Fill::Green, Fill::White, list, text};
}

// In coil order. Coil 0 (common alarm) and coils 49..52 (digital inputs) are handled apart.
const std::vector<StatusRow> &rows()
{
    // Built once, on the first call, as a function-local static. decodeStatus relies on the
    // table's order for the order of new list lines.
    static const std::vector<StatusRow> r = {
        entry(6, Mains, one(QT_TRANSLATE_NOOP("krv740", "Mains loading")), Lamp::MainsOnLoad),
        entry(7, Gens, one(QT_TRANSLATE_NOOP("krv740", "Gens loading")), Lamp::GensOnLoad),
        entry(8, Shut, one(QT_TRANSLATE_NOOP("krv740", "Emergency stop"))),
        entry(9, Shut, one(QT_TRANSLATE_NOOP("krv740", "Over speed"))),
        entry(10, Shut, one(QT_TRANSLATE_NOOP("krv740", "Under speed"))),
        entry(11, Shut, one({QT_TRANSLATE_NOOP3("krv740", "Lost speed", "statusdisplay")})),
        entry(12, Shut, one({QT_TRANSLATE_NOOP3("krv740", "Gens over freq", "statusdisplay")})),
        entry(13, Shut, one(QT_TRANSLATE_NOOP("krv740", "Gens under freq"))),
        entry(14, Shut, one(QT_TRANSLATE_NOOP("krv740", "Gens over volt"))),
        entry(15, Shut, one(QT_TRANSLATE_NOOP("krv740", "Gens under volt"))),
        entry(16, Shut, one(QT_TRANSLATE_NOOP("krv740", "Gens OverCur"))),
        entry(17, Shut, one(QT_TRANSLATE_NOOP("krv740", "Failed to start"))),
        entry(18, Shut, one(QT_TRANSLATE_NOOP("krv740", "High temp alarm"))),
        entry(19, Shut, one(QT_TRANSLATE_NOOP("krv740", "Low pressure alarm"))),
        entry(20, Shut, one(QT_TRANSLATE_NOOP("krv740", "No gens freq"))),
        entry(21, Shut, one(QT_TRANSLATE_NOOP("krv740", "Input shutdown"))),
        entry(22, Shut, one(QT_TRANSLATE_NOOP("krv740", "Fuel level low"))),
        entry(23, Shut, one(QT_TRANSLATE_NOOP("krv740", "Coolant level low"))),
        entry(24, Warn, one(QT_TRANSLATE_NOOP("krv740", "High temp"))),
        entry(25, Warn, one(QT_TRANSLATE_NOOP("krv740", "Low pressure"))),
        entry(26, Warn, one({QT_TRANSLATE_NOOP3("krv740", "Gens OverCur", "statusdisplay")})),
        entry(27, Warn, one(QT_TRANSLATE_NOOP("krv740", "Failed to stop"))),
        entry(28, Warn, one(QT_TRANSLATE_NOOP("krv740", "Fuel level Low"))),
        entry(29, Warn, one(QT_TRANSLATE_NOOP("krv740", "Failed to charge"))),
        entry(30, Warn, one(QT_TRANSLATE_NOOP("krv740", "Under battery"))),
        entry(31, Warn, one(QT_TRANSLATE_NOOP("krv740", "Over battery"))),
        entry(32, Warn, one(QT_TRANSLATE_NOOP("krv740", "Input warn"))),
        entry(33, Warn, one(QT_TRANSLATE_NOOP("krv740", "Lost speed"))),
        entry(34, Warn, one({QT_TRANSLATE_NOOP3("krv740", "Coolant level low", "statusdisplay")})),
        entry(35, Warn, one(QT_TRANSLATE_NOOP("krv740", "Temp sensor open"))),
        entry(36, Warn, one(QT_TRANSLATE_NOOP("krv740", "Oil sensor open"))),
        entry(37, Warn, one(QT_TRANSLATE_NOOP("krv740", "Fuel Level Sensor open"))),
        entry(38, Warn, bySensor({QT_TRANSLATE_NOOP("krv740", "temp 2 open warn")},
                                 {QT_TRANSLATE_NOOP("krv740", "pressure 2 open warn")},
                                 {QT_TRANSLATE_NOOP("krv740", "Coolant level open warn")})),
        entry(39, Warn, bySensor({QT_TRANSLATE_NOOP("krv740", "High temp 2 warn")},
                                 {QT_TRANSLATE_NOOP("krv740", "Low pressure 2 warn")},
                                 {QT_TRANSLATE_NOOP("krv740", "Low coolant level warn")})),
        lamp(40, Lamp::TestMode, Fill::Red),
        lamp(41, Lamp::AutoMode, Fill::Red),
        lamp(42, Lamp::ManualMode, Fill::Red),
        lamp(43, Lamp::StopMode, Fill::Red),
        entry(44, Shut, one({QT_TRANSLATE_NOOP3("krv740", "Temp sensor open", "statusdisplay")})),
        entry(45, Shut, one({QT_TRANSLATE_NOOP3("krv740", "Oil sensor open", "statusdisplay")})),
        entry(46, Shut, one(QT_TRANSLATE_NOOP("krv740", "Fuel Level sensor open"))),
        entry(47, Shut, bySensor({QT_TRANSLATE_NOOP("krv740", "temp 2 open shutdown")},
                                 {QT_TRANSLATE_NOOP("krv740", "pressure 2 open shutdown")},
                                 {QT_TRANSLATE_NOOP("krv740", "Coolant level open shutdown")})),
        entry(54, Shut, bySensor({QT_TRANSLATE_NOOP("krv740", "High temp 2 shutdown")},
                                 {QT_TRANSLATE_NOOP("krv740", "Low pressure 2 shutdown")},
                                 {QT_TRANSLATE_NOOP("krv740", "Low coolant level shutdown")})),
        entry(55, Shut, one(QT_TRANSLATE_NOOP("krv740", "Maintenance time alarm"))),
        lamp(56, Lamp::StartOutput, Fill::Yellow, Fill::ButtonFace),
        lamp(57, Lamp::FuelOutput, Fill::Yellow, Fill::ButtonFace),
        lamp(58, Lamp::Output1, Fill::Yellow, Fill::ButtonFace),
        lamp(59, Lamp::Output2, Fill::Yellow, Fill::ButtonFace),
        lamp(60, Lamp::Output3, Fill::Yellow, Fill::ButtonFace),
        lamp(61, Lamp::Output4, Fill::Yellow, Fill::ButtonFace),
        lamp(62, Lamp::Output5, Fill::Yellow, Fill::ButtonFace),
        entry(63, Warn, one(QT_TRANSLATE_NOOP("krv740", "Maintenance time warn"))),
        entry(64, Mains, one({QT_TRANSLATE_NOOP3("krv740", "Mains abnormal", "statusdisplay")})),
        entry(65, Mains, one(QT_TRANSLATE_NOOP("krv740", "Mains normal")), Lamp::MainsNormal),
        entry(66, Mains, one(QT_TRANSLATE_NOOP("krv740", "Mains over volt"))),
        entry(67, Mains, one(QT_TRANSLATE_NOOP("krv740", "Mains under volt"))),
        entry(68, Mains, one(QT_TRANSLATE_NOOP("krv740", "Mains miss phasic"))),
        entry(70, Warn, one(QT_TRANSLATE_NOOP("krv740", "Under battery"))),
        entry(71, Warn, one(QT_TRANSLATE_NOOP("krv740", "ACCESS_CONTROL"))),
        entry(72, Gens, one(QT_TRANSLATE_NOOP("krv740", "Gens normal")), Lamp::GensNormal),
        entry(73, Gens, one({QT_TRANSLATE_NOOP3("krv740", "Gens over volt", "statusdisplay")})),
        entry(74, Gens, one({QT_TRANSLATE_NOOP3("krv740", "Gens under volt", "statusdisplay")})),
        entry(75, Gens, one(QT_TRANSLATE_NOOP("krv740", "Gens over freq"))),
        entry(76, Gens, one({QT_TRANSLATE_NOOP3("krv740", "Gens under freq", "statusdisplay")})),
        entry(77, Gens, one(QT_TRANSLATE_NOOP("krv740", "Gens over current"))),
    };
    return r;
}

// Input i (0..3) is read from coil 49 + i.
constexpr int FirstInputCoil = 49; // digital inputs 1..4: coils 49..52

} // namespace

QString StatusText::text(Language lang, quint8 sensorInputType) const
{
    // Rows made with one() always take type1. Otherwise type 1 takes type1, type 2 takes type2,
    // and any other value, 0 included, takes other.
    if (!bySensorType || sensorInputType == 1)
        return type1.text(lang);
    if (sensorInputType == 2)
        return type2.text(lang);
    return other.text(lang);
}

quint8 statusByte(const QByteArray &rx, int n)
{
    // Sn sits at byte 3 + n, and a short response gives 0: n = 9 needs at least 13 bytes.
    const int i = 3 + n;
    return i < rx.size() ? quint8(rx.at(i)) : 0;
}

void StatusDisplay::clear()
{
    for (auto &l : m_lists)
        l.clear();
    // Cleared so that the next alarm read toggles the lamp to red first.
    m_alarmLampRed = false;
    m_blink = false;
}

StatusReading StatusDisplay::decodeStatus(const QByteArray &rx, const Context &ctx)
{
    StatusReading u;
    // Reads one coil of the response by its number.
    const auto bit = [&](int coil) { return coilAt(rx, coil); };

    // Common alarm: the lamp flips at every read while the alarm stands.
    if (bit(0)) {
        // Toggled on each read, so while coil 0 stays set the lamp alternates red and white at the
        // read rate.
        m_alarmLampRed = !m_alarmLampRed;
        u.normal = false;
    } else {
        // Reset so that the first read of a new alarm turns the lamp red.
        m_alarmLampRed = false;
        u.normal = true;
    }
    u.lamps[Lamp::CommonAlarm] = m_alarmLampRed ? Fill::Red : Fill::White;

    // A text stands in its list while any coil carrying it is set (coils 30 and 70 both
    // report "Under battery"). Lines keep the order of their first appearance.
    std::array<QStringList, 4> wanted;
    // Lamp rows set their fill on every read, on or off. Lamps in no row (Transmit, Receive) are
    // left out of u.lamps.
    for (const StatusRow &row : rows()) {
        const bool on = bit(row.coil);
        if (row.lamp)
            u.lamps[*row.lamp] = on ? row.on : row.off;
        if (row.list != NoList && on) {
            const QString t = row.text.text(ctx.lang, ctx.sensorInputType);
            // Each list keeps one copy of a text. Coils 30 and 70 both set give one "Under
            // battery" line.
            if (!wanted[row.list].contains(t))
                wanted[row.list] << t;
        }
    }
    for (int l = 0; l < 4; ++l) {
        QStringList &list = m_lists[l];
        // Drops lines no longer wanted and keeps the survivors in their old order; new texts are
        // then appended in coil order. For example, list [A, B] with wanted [C, B] becomes [B],
        // then [B, C].
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const QString &t) { return !wanted[l].contains(t); }),
                   list.end());
        for (const QString &t : wanted[l])
            if (!list.contains(t))
                list << t;
        // The reading gets a copy of the list as it now stands.
        u.lists[l] = list;
    }

    // Digital inputs 1..4: the closed or the open contact drawing. In Chinese the indicators of
    // the inputs shared with the fuel-level sender (3) and the configurable sensor (4) follow
    // the coil only while that input is a plain digital input.
    for (int i = 0; i < 4; ++i) {
        // A skipped input leaves inputClosed[i] unset, which the reading defines as leaving the
        // shown indicator as it is.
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

DisplayUpdate StatusDisplay::alarmsTick(ModuleType module)
{
    using D = DisplayItem;
    DisplayUpdate u;
    // The Gens list and heading are shown exactly while the list has lines.
    const bool gens = !list(StateList::Gens).isEmpty();
    u.showAll({D::GensStateList, D::GensStateHeading}, gens);

    // An empty Mains list is hidden. A non-empty one is shown except for AutoStart modules, where
    // its visibility is left out of the update.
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
    // The style is picked from the value before the flip, so consecutive ticks alternate between
    // the same two colour pairs (red and white swapped). It is set even while the shutdown list is
    // hidden.
    const HeadingStyle style = wasSet ? HeadingStyle{Fill::White, Fill::Red} : HeadingStyle{Fill::Red, Fill::White};
    u.styles[D::ShutdownHeading] = style;
    u.styles[D::ShutdownStripHeading] = style;
    return u;
}

} // namespace krv
