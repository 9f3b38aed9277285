#pragma once
// The measuring channels the Adjust page calibrates: one table row per channel (row i is
// captionLabel(i), readingLabel(i), targetEdit(i), targetSpinner(i), setButton(i)), the four groups
// (groupBox(g), setAllButton(g), defaultButton(g)), the coefficient formulas with their acceptance windows and the page's messages.
// Pure functions, no link and no widgets.
#include "domain/language.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <span>

namespace krv::adjust {

constexpr int RowCount = 16;
constexpr int GroupCount = 4;
constexpr int CoefCount = 34;
// Coefficient k is configuration register CoefRegister + k: written at that address,
// read at liveRegisterCount + CoefRegister + k.
constexpr int CoefRegister = 84;

enum class Kind {
    Gain,       // N = round(C * T) div round(M)
    GainTenths, // N = round(C * T) div round(M * 10)
    Offset,     // N = round(T * (C + 3000) / (M * 10) - 3000)
};

struct Row {
    int liveRegister;        // register of the live block shown in readingLabel(i)
    bool tenths;             // shown as register / 10 ("###0.0"), else as is ("##0")
    const char *initialText; // readingLabel(i) before the first reading
    const char *preset;      // targetEdit(i) when the window opens
    Kind kind;
    int k;                   // coefficient index
    int spinMin, spinMax;    // targetSpinner(i), step 1
    int neutral;             // written by "Default"
    int group;
};

struct Group {
    std::array<int, 7> rows; // "Set All" order
    int count;
    std::span<const int> order() const { return {rows.data(), size_t(count)}; }
};

const std::array<Row, RowCount> &rows();
const std::array<Group, GroupCount> &groups();
// Rows of a group in the order the page lays them out (ascending).
std::array<int, 7> layoutRows(int group, int *count);

constexpr int writeRegister(int k) { return CoefRegister + k; }

// Messages of the page (its captions are in the window's caption table).
extern const BiText MessageTitle;
extern const BiText ZeroReadingMessage;
extern const BiText ErrorMarginMessage;

// The reading label text of a row for a live register value.
QString readingText(const Row &row, quint16 value);

// Unit of a row's reading: "V" (voltages), "A" (currents), "Ω" (the sender inputs' resistance).
QString rowUnit(int row);
// What the target a user typed means, shown beside the box: the unit for rows typed in the
// shown unit ("V"), the step and the value for rows typed in tenths ("×0.1 V = 27.6 V").
QString targetMeaning(int row, const QString &targetText);

// readCalibrationReadings: the 16 reading texts from a live-block reply (register n at bytes 2n+3, 2n+4).
std::array<QString, RowCount> readCalibrationReadings(const QByteArray &reply);
// readCalibrationCoefficients: the 34 coefficients (signed 16-bit) from a coefficient-block reply.
std::array<qint16, CoefCount> readCalibrationCoefficients(const QByteArray &reply);

enum class Verdict { Accepted, ZeroReading, OutOfWindow };

struct Outcome {
    Verdict verdict;
    qint32 value = 0; // the new coefficient when accepted
};

// "Set" arithmetic of one row: target T, reading M, present coefficient C (T and M are the
// leading numbers of the target box and the reading label). round() takes exact halves to
// the even neighbour, div truncates toward zero. A result that leaves the signed 32-bit
// range, or is not a number at all, counts as outside the window.
Outcome computeCoefficient(Kind kind, double T, double M, qint16 C);
bool inWindow(Kind kind, qint64 n);

// request values.
namespace request {
constexpr quint8 None = 0;
constexpr quint8 setRow(int row) { return quint8(row + 1); }
constexpr quint8 setAll(int group) { return quint8(group + 40); }
constexpr quint8 setDefault(int group) { return quint8(group + 50); }
}

// One step of carrying out a request: either check-and-write a row, or write a fixed value.
struct Step {
    bool checked;  // true: "Set" arithmetic of `row`; false: write `value` to `reg`
    int row = -1;
    int reg = 0;
    qint32 value = 0;
};
// The steps of a request in order; empty for 0 and for values that name nothing.
QList<Step> stepsOf(quint8 request);

} // namespace krv::adjust
