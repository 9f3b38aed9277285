/*
 * Holds the fixed channel table and the pure arithmetic of the Adjust page. Rows and Groups
 * describe each channel and each group's "Set All" order, and the reply readers turn register
 * bytes into reading texts and coefficients. computeCoefficient derives a new coefficient and
 * checks it against the kind's window, and stepsOf expands a request value into the steps
 * AdjustCycle carries out.
 */
#include "calibration/adjusttable.h"
#include "domain/decimaltext.h"
#include "link/frame.h"
#include "presentation/controls.h"

#include <cmath>
#include <limits>

namespace krv::adjust {

namespace {

constexpr const char *Volts = "220";
constexpr const char *Sender = "300.0";
constexpr const char *Battery = "27.6";

// clang-format off
const std::array<Row, RowCount> Rows = {{
    // live reg, tenths, initial text, preset, kind, k, spinner min..max, neutral, group
    {0,  false, Volts,   "220",  Kind::Gain,       0,  100,  500,  1000, 0},
    {1,  false, Volts,   "220",  Kind::Gain,       1,  100,  500,  1000, 0},
    {2,  false, Volts,   "220",  Kind::Gain,       2,  100,  500,  1000, 0},
    {7,  false, Volts,   "220",  Kind::Gain,       3,  100,  500,  1000, 1},
    {8,  false, Volts,   "220",  Kind::Gain,       4,  100,  500,  1000, 1},
    {9,  false, Volts,   "220",  Kind::Gain,       5,  100,  500,  1000, 1},
    {14, false, Volts,   "220",  Kind::Gain,       6,  100,  500,  1000, 2},
    {15, false, Volts,   "220",  Kind::Gain,       7,  100,  500,  1000, 2},
    {16, false, Volts,   "220",  Kind::Gain,       8,  100,  500,  1000, 2},
    {18, true,  Sender,  "3000", Kind::Offset,     9,  1000, 6000, 0,    3},
    {20, true,  Sender,  "3000", Kind::Offset,     10, 1000, 6000, 0,    3},
    {22, true,  Sender,  "3000", Kind::Offset,     11, 1000, 6000, 0,    3},
    {24, true,  Battery, "276",  Kind::GainTenths, 12, 50,   400,  1000, 3},
    {25, true,  Battery, "276",  Kind::GainTenths, 13, 50,   400,  1000, 3},
    {31, true,  Sender,  "3000", Kind::Offset,     16, 1000, 6000, 0,    3},
    {32, true,  Battery, "276",  Kind::GainTenths, 33, 50,   400,  1000, 3},
}};

// In group 3 the "Set All" order puts row 14 before rows 12 and 13, while layoutRows lists it by
// index.
const std::array<Group, GroupCount> Groups = {{
    {{0, 1, 2}, 3},
    {{3, 4, 5}, 3},
    {{6, 7, 8}, 3},
    {{9, 10, 11, 14, 12, 13, 15}, 7},
}};
// clang-format on

} // namespace

const BiText MessageTitle{QT_TRANSLATE_NOOP("krv740", "Warn")};
const BiText ZeroReadingMessage{QT_TRANSLATE_NOOP("krv740", "voltage can't be 0!")};
const BiText ErrorMarginMessage{QT_TRANSLATE_NOOP("krv740", "The error margin is too big,Can't adjust!")};

const std::array<Row, RowCount> &rows()
{
    return Rows;
}

const std::array<Group, GroupCount> &groups()
{
    return Groups;
}

std::array<int, 7> layoutRows(int group, int *count)
{
    // Entries past *count stay 0, so callers read only the first *count.
    std::array<int, 7> out{};
    int n = 0;
    for (int i = 0; i < RowCount; ++i)
        if (Rows[i].group == group)
            out[n++] = i;
    if (count)
        *count = n;
    return out;
}

QString readingText(const Row &row, quint16 value)
{
    if (row.tenths)
        return decimalText(value, 10, 1);
    return QString::number(value);
}

QString rowUnit(int row)
{
    if (row < 0 || row >= RowCount)
        return {};
    // Rows 6 to 8 are Gain rows read as currents, so they get "A" before the kind is checked.
    if (row >= 6 && row <= 8)
        return QStringLiteral("A");
    // The sender inputs are read as a resistance; their coefficient is an offset.
    if (Rows[size_t(row)].kind == Kind::Offset)
        return QStringLiteral("Ω");
    return QStringLiteral("V");
}

QString targetMeaning(int row, const QString &targetText)
{
    if (row < 0 || row >= RowCount)
        return {};
    const QString unit = rowUnit(row);
    if (!Rows[size_t(row)].tenths)
        return unit;
    // For row 12 with target "276" this gives "×0.1 V = 27.6 V".
    const double tenths = typedNumber(targetText);
    return QStringLiteral("×0.1 %1 = %2 %1").arg(unit, QString::number(tenths / 10.0, 'f', 1));
}

std::array<QString, RowCount> readCalibrationReadings(const QByteArray &reply)
{
    std::array<QString, RowCount> out;
    for (int i = 0; i < RowCount; ++i)
        out[i] = readingText(Rows[i], registerAt(reply, Rows[i].liveRegister));
    return out;
}

std::array<qint16, CoefCount> readCalibrationCoefficients(const QByteArray &reply)
{
    std::array<qint16, CoefCount> out{};
    for (int k = 0; k < CoefCount; ++k)
        out[k] = qint16(registerAt(reply, k));
    return out;
}

bool inWindow(Kind kind, qint64 n)
{
    // Offsets must lie strictly between -200 and 200 and gains strictly between 700 and 1300, so
    // the gain rows' neutral 1000 sits mid-window.
    if (kind == Kind::Offset)
        return n > -200 && n < 200;
    return n > 700 && n < 1300;
}

namespace {
// Nearest integer, exact halves to the even neighbour; works on the whole double range.
double roundHalfEven(double x)
{
    // Only exact halves go through x / 2: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return std::round(x);
}

// A rounded value that still fits a signed 32-bit integer.
bool fits32(double v)
{
    return std::isfinite(v) && v >= double(std::numeric_limits<qint32>::min())
           && v <= double(std::numeric_limits<qint32>::max());
}
}

Outcome computeCoefficient(Kind kind, double T, double M, qint16 C)
{
    // A zero reading is rejected before any division by M.
    if (M == 0.0)
        return {Verdict::ZeroReading};
    qint64 n = 0;
    if (kind == Kind::Offset) {
        // Example: T = 3000, M = 300.0, C = 0 gives 3000 * 3000 / 3000 - 3000 = 0, an unchanged
        // offset.
        const double r = roundHalfEven(T * (C + 3000.0) / (M * 10.0) - 3000.0);
        if (!fits32(r))
            return {Verdict::OutOfWindow};
        n = qint64(r);
    } else {
        // Example for a Gain row: C = 1000, T = 220, M = 230 gives 220000 / 230 = 956, inside
        // 700..1300.
        const double num = roundHalfEven(double(C) * T);
        const double den = roundHalfEven(kind == Kind::Gain ? M : M * 10.0);
        // The integer division needs a nonzero den; a reading such as 0.4 rounds to 0 and is
        // refused here.
        if (!fits32(num) || !fits32(den) || den == 0.0)
            return {Verdict::OutOfWindow};
        n = qint64(num) / qint64(den); // truncates toward zero
    }
    if (!inWindow(kind, n))
        return {Verdict::OutOfWindow};
    return {Verdict::Accepted, qint32(n)};
}

QList<Step> stepsOf(quint8 request)
{
    QList<Step> steps;
    // Values 1..16 name a row, 40..43 a group's Set All and 50..53 its Default; any other value, 0
    // included, yields no steps.
    if (request >= 1 && request <= RowCount) {
        steps.append(Step{true, request - 1});
    } else if (request >= 40 && request < 40 + GroupCount) {
        for (int row : Groups[request - 40].order())
            steps.append(Step{true, row});
    } else if (request >= 50 && request < 50 + GroupCount) {
        // The neutral coefficients, in the "Set All" order of the group.
        for (int row : Groups[request - 50].order())
            steps.append(Step{false, row, writeRegister(Rows[row].k), Rows[row].neutral});
    }
    return steps;
}

} // namespace krv::adjust
