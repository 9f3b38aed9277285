#pragma once
// Status coils (80, function 1) turned into lamps, indicators and the four state lists,
// and the alarm timer that shows or hides the lists and blinks the SHUTDOWN headings.
#include "domain/moduletype.h"
#include "monitor/displayupdate.h"
#include "domain/language.h"

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <array>
#include <optional>

namespace krv {

enum class StateList { Mains, Gens, Warn, Shutdown };
constexpr int StateListCount = 4;

// Lamps and indicators of the monitoring display.
enum class Lamp {
    MainsNormal, MainsOnLoad, GensNormal, GensOnLoad,
    AutoMode, ManualMode, TestMode, StopMode, CommonAlarm,
    StartOutput, FuelOutput, Output1, Output2, Output3, Output4, Output5,
    Transmit, Receive,
};
constexpr int LampCount = int(Lamp::Receive) + 1;
using LampFills = QMap<Lamp, Fill>;

constexpr int DigitalInputCount = 4;

// What one status read shows.
struct StatusReading {
    LampFills lamps;
    bool normal = true; // no common alarm
    // Digital inputs 1..4 closed; unset: the indicator is left as it is shown.
    std::array<std::optional<bool>, DigitalInputCount> inputClosed;
    std::array<QStringList, StateListCount> lists; // StateList order
};

// Text of a status list entry in both languages; rows whose text depends on the
// configurable sensor's type have three variants (type 1, type 2, any other).
struct StatusText {
    BiText type1;
    BiText type2;
    BiText other;
    bool bySensorType = false;
    QString text(Language lang, quint8 sensorInputType) const;
};

class StatusDisplay
{
public:
    struct Context {
        Language lang = Language::English;
        quint8 sensorInputType = 0; // sensorInputType
        int fuelTypeIndex = 0;      // list index of input 3's input type
        int sensorTypeIndex = 0;    // list index of the configurable sensor's input type
    };

    // `decodeStatus` for a 15-byte coil response laid out as in receiveBuffer (S0 at byte 3).
    StatusReading decodeStatus(const QByteArray &rx, const Context &ctx);
    // `alarmsTimer` tick: list and heading visibility, and the SHUTDOWN headings' blink.
    DisplayUpdate alarmsTick(ModuleType module);

    const QStringList &list(StateList l) const { return m_lists[int(l)]; }
    bool blinkState() const { return m_blink; }
    bool commonAlarmLampRed() const { return m_alarmLampRed; }
    void clear();

private:
    std::array<QStringList, 4> m_lists;
    bool m_alarmLampRed = false;
    bool m_blink = false;
};

// Status byte Sn (n = 0..9) of a coil response.
quint8 statusByte(const QByteArray &rx, int n);

} // namespace krv

Q_DECLARE_METATYPE(krv::StatusReading)
