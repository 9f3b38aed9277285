#pragma once
// The monitoring page's read-outs as values: what one live read shows, by read-out, never by
// the control that shows it. Pages bind these to their controls; the command line prints them.
//
// Adding a read-out: one enumerator here (before SensorUnit when it is a value of the
// controller), its row in the read-out table (livedecode.cpp), and a row in the name table of
// the page that shows it.
// What a display rule shows, hides, enables or captions is keyed the same way, by display item:
// one enumerator in displayitem.h and one row in the display name table of the page showing it.
#include "monitor/readings.h"

#include <QString>
#include <array>

namespace krv {

enum class Readout {
    // Values of the controller, in the command line's print order.
    MainsV1, MainsV2, MainsV3, MainsHz,
    GensV1, GensV2, GensV3, GensHz,
    LoadI1, LoadI2, LoadI3, ActivePower, ReactivePower, ApparentPower, PowerFactor,
    Temperature, OilPressure, FuelLevel, ConfigSensor, Speed, Battery, Charge,
    RunTime, Starts, Energy, Version, Battery2,
    // Texts that go with them.
    SensorUnit, // unit of the configurable sensor
    StateLine,  // the controller's state and its delay
};
constexpr int ReadoutCount = int(Readout::StateLine) + 1;
// Read-outs below this index are values of the controller.
constexpr int ValueReadoutCount = int(Readout::SensorUnit);

// Stable short name of a read-out ("gens_hz"), used by the command line's output.
QLatin1String readoutKey(Readout r);
// The read-out with that key; false when there is none.
bool readoutFromKey(const QString &key, Readout *r);

// The texts of one live read.
struct LiveReadings {
    std::array<QString, ReadoutCount> texts;
    // False for a read-out the read leaves as it was shown (the state line of a state
    // combination the controller does not define).
    std::array<bool, ReadoutCount> known{};
    QString stateName; // the state without its delay, when the state line is known
    // The same read as numbers, for the readings kept over time (NaN: no reading).
    std::array<double, ReadingCount> values;

    LiveReadings() { values.fill(noValue()); }

    bool has(Readout r) const { return known[int(r)]; }
    const QString &text(Readout r) const { return texts[int(r)]; }
    void set(Readout r, const QString &t)
    {
        texts[int(r)] = t;
        known[int(r)] = true;
    }
    // Known read-outs of `later` replace these.
    void merge(const LiveReadings &later)
    {
        for (int i = 0; i < ReadoutCount; ++i)
            if (later.known[i]) {
                texts[i] = later.texts[i];
                known[i] = true;
            }
        if (later.has(Readout::StateLine))
            stateName = later.stateName;
        values = later.values;
    }
};

} // namespace krv
