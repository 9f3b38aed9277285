#pragma once
// The live readings that are kept over time (trends, recordings): one table, in the order and
// grouping of the mimic display, with the register(s) each comes from, its scaling and unit.
// A LiveSample is one polling cycle's worth of them, with the state line and the four lists.
#include "domain/language.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <limits>

namespace krv {

enum class ReadingGroup { Mains, Generator, Load, Engine, Module };

struct ReadingInfo {
    const char *key;     // column name in recordings ("gens_hz")
    ReadingGroup group;
    int reg;             // live register; for two-register counters the high part
    int lowReg;          // low part (value = R(reg) * 10000 + R(lowReg)), -1 for one register
    int decimals;        // the register holds tenths (1) or hundredths (2)
    bool marker;         // 32766 means "no reading"
    const char *unit;    // unit caption; the configurable sensor's follows its type
    BiText name;
};

constexpr int ReadingCount = 32;
const std::array<ReadingInfo, ReadingCount> &readingTable();
// Index of a reading by key, -1 when unknown.
int readingIndex(const QString &key);
BiText groupName(ReadingGroup g);
// Unit of reading i; the configurable sensor's unit follows the index of its input-type
// list.
QString readingUnit(int i, int sensorTypeIndex = 0);

// No value (no reading marker, or the read failed).
inline double noValue() { return std::numeric_limits<double>::quiet_NaN(); }
inline bool hasValue(double v) { return !std::isnan(v); }

struct LiveSample {
    qint64 timeMs = 0;       // milliseconds since the epoch (UTC)
    bool live = false;       // the live read of this cycle succeeded
    bool status = false;     // the status read of this cycle succeeded
    bool linkLost = false;
    std::array<double, ReadingCount> values;
    QString stateLine;       // as the page shows it ("Start delay  5  s")
    QString stateName;       // without the delay ("Start delay")
    // Mains states, generator states, warnings, shutdowns (StateList order).
    std::array<QStringList, 4> lists;

    LiveSample() { values.fill(noValue()); }
};

// Values of every reading from a live response laid out as in receiveBuffer.
std::array<double, ReadingCount> decodeReadings(const QByteArray &rx);
// Text of a value with the reading's decimals; empty for no value.
QString formatReading(int i, double v);

} // namespace krv
