/*
 * Holds the text cells of the four sender-curve table pairs, together with the built-in standard
 * curves. Each cell is addressed by input, axis, point and column, and every cell starts as "0".
 * loadStandardCurves copies in the standard tables, limiting the fuel table, and a sensor whose
 * kind is fuel, to FuelColumns columns. setCell and setColumn emit changed(input), while copyFrom
 * and loadStandard write silently. encodeCell and decodeRegister convert between cell text and
 * register values, scaling X by ten.
 */
#include "curves/curvestore.h"

#include <algorithm>
#include <iterator>
#include "domain/numbers.h"

#include <cmath>

namespace krv {

namespace {


// Standard curves, one row of 8 points per column (sender type).
const int OilX[10][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {25, 35, 59, 98, 134, 162, 192, 200},
    {0, 16, 32, 48, 64, 96, 128, 176},
    {25, 35, 59, 98, 134, 162, 192, 200},
    {15, 24, 48, 88, 119, 149, 177, 200},
    {0, 10, 49, 88, 119, 149, 178, 240},
    {0, 38, 62, 101, 127, 160, 206, 207},
    {12, 58, 93, 124, 152, 184, 250, 251},
    {15, 30, 50, 86, 100, 132, 168, 200},
    {15, 30, 50, 86, 100, 132, 168, 200},
};
// Holds the Y values of the oil curves, row for row with OilX. Row 0 is all zeros in each of these
// tables.
const int OilY[10][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 200, 400, 600, 800, 1000, 1000},
    {0, 0, 179, 241, 338, 503, 703, 1034},
    {0, 0, 200, 400, 600, 800, 1000, 1000},
    {0, 0, 200, 400, 600, 800, 1000, 1000},
    {0, 0, 200, 400, 600, 800, 1000, 1000},
    {1034, 1034, 758, 483, 345, 207, 69, 0},
    {0, 200, 400, 600, 800, 1000, 1000, 0},
    {0, 100, 200, 400, 500, 700, 1000, 1000},
    {0, 100, 200, 400, 500, 700, 1000, 1000},
};
const int TemX[10][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 21, 28, 39, 56, 116, 258, 300},
    {0, 32, 64, 96, 128, 192, 256, 480},
    {19, 32, 56, 77, 106, 217, 327, 508},
    {0, 17, 28, 36, 64, 128, 288, 732},
    {0, 47, 77, 133, 246, 480, 480, 480},
    {55, 76, 106, 197, 426, 952, 952, 952},
    {13, 18, 23, 32, 41, 61, 102, 220},
    {0, 21, 28, 39, 56, 116, 258, 300},
    {0, 21, 28, 39, 56, 116, 258, 300},
};
const int TemY[10][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {140, 110, 100, 90, 80, 60, 40, 20},
    {163, 110, 85, 73, 64, 53, 44, 35},
    {140, 120, 100, 90, 80, 60, 50, 40},
    {180, 130, 110, 100, 80, 60, 40, 20},
    {140, 120, 100, 80, 60, 35, 35, 35},
    {140, 120, 100, 80, 60, 40, 40, 40},
    {120, 110, 100, 90, 80, 70, 60, 40},
    {140, 110, 100, 90, 80, 60, 40, 20},
    {140, 110, 100, 90, 80, 60, 40, 20},
};
// A single fuel curve serves every fuel column from 1 to FuelColumns - 1. standardValue returns 0
// for column 0 and for columns from FuelColumns on.
const int FuelX[8] = {0, 20, 40, 80, 100, 120, 160, 200};
const int FuelY[8] = {0, 10, 20, 40, 50, 60, 80, 100};
constexpr int FuelColumns = 6;

// point and column index the arrays without a check here. standardCell bounds both, and
// loadStandard loops only within Points and its own column count.
int standardValue(CurveInput input, CurveAxis axis, int point, int column)
{
    const bool x = axis == CurveAxis::X;
    switch (input) {
    case CurveInput::OilPressure: return x ? OilX[column][point] : OilY[column][point];
    case CurveInput::FuelLevel:
        if (column == 0 || column >= FuelColumns)
            return 0;
        return x ? FuelX[point] : FuelY[point];
    case CurveInput::Temperature:
    // Temperature and Sensor both read the temperature tables. Which standard curves the sensor
    // actually receives is decided in loadStandardCurves through sourceForKind.
    case CurveInput::Sensor: return x ? TemX[column][point] : TemY[column][point];
    }
    return 0;
}

// Any kind other than pressure or fuel, including an unknown value, falls to the temperature
// curves.
CurveInput sourceForKind(int kind)
{
    if (kind == SensorPressure)
        return CurveInput::OilPressure;
    if (kind == SensorFuel)
        return CurveInput::FuelLevel;
    return CurveInput::Temperature;
}

} // namespace

CurveStore::CurveStore(QObject *parent) : QObject(parent)
{
    for (auto &in : m_cells)
        for (auto &ax : in)
            for (auto &pt : ax)
                for (auto &c : pt)
                    c = QStringLiteral("0");
}

void CurveStore::copyFrom(const CurveStore &other)
{
    // A flat copy over the whole four-dimensional array: inputs × axes × Points × Columns
    // elements. It emits no changed signal.
    std::copy(&other.m_cells[0][0][0][0], &other.m_cells[0][0][0][0] + std::size(m_cells) * 2 * Points * Columns,
              &m_cells[0][0][0][0]);
    m_sensorKind = other.m_sensorKind;
}

QString CurveStore::tableName(CurveInput input, CurveAxis axis)
{
    // The array is indexed by the enum's integer value, so the prefix chosen follows the order of
    // CurveInput's enumerators. For example, value 1 with the X axis gives "OilIn_Curve_X".
    static const char *const prefixes[] = {"TemIn_Curve_", "OilIn_Curve_", "FulIn_Curve_", "SenIn_Curve_"};
    return QString::fromLatin1(prefixes[int(input)]) + (axis == CurveAxis::X ? QLatin1Char('X') : QLatin1Char('Y'));
}

int CurveStore::columnCount(CurveInput input) const
{
    // A Sensor input counts as fuel only through the kind stored by loadStandardCurves or
    // copyFrom.
    if (input == CurveInput::FuelLevel || (input == CurveInput::Sensor && m_sensorKind == SensorFuel))
        return FuelColumns;
    return Columns;
}

QString CurveStore::cell(CurveInput input, CurveAxis axis, int point, int column) const
{
    // An out-of-range point or column gives an empty string; the input itself is not checked.
    if (point < 0 || point >= Points || column < 0 || column >= Columns)
        return {};
    return m_cells[int(input)][int(axis)][point][column];
}

void CurveStore::setCell(CurveInput input, CurveAxis axis, int point, int column, const QString &text)
{
    // Invalid indices are ignored, and no signal is emitted for them.
    if (point < 0 || point >= Points || column < 0 || column >= Columns)
        return;
    m_cells[int(input)][int(axis)][point][column] = text;
    emit changed(input);
}

QStringList CurveStore::column(CurveInput input, CurveAxis axis, int column) const
{
    QStringList out;
    for (int p = 0; p < Points; ++p)
        out << cell(input, axis, p, column);
    return out;
}

void CurveStore::setColumn(CurveInput input, CurveAxis axis, int column, const QStringList &cells)
{
    if (column < 0 || column >= Columns)
        return;
    // A shorter list updates only the leading points and a longer one has its extra entries
    // ignored. changed is emitted even if no text differs.
    for (int p = 0; p < Points && p < cells.size(); ++p)
        m_cells[int(input)][int(axis)][p][column] = cells.at(p);
    emit changed(input);
}

QString CurveStore::standardCell(CurveInput input, CurveAxis axis, int point, int column)
{
    if (point < 0 || point >= Points || column < 0 || column >= Columns)
        return {};
    return QString::number(standardValue(input, axis, point, column));
}

void CurveStore::loadStandard(CurveInput target, CurveInput source, int columns)
{
    // Both axes of the first `columns` columns are written without emitting. Columns beyond that
    // keep their previous text.
    for (int c = 0; c < columns; ++c)
        for (int p = 0; p < Points; ++p)
            for (CurveAxis a : {CurveAxis::X, CurveAxis::Y})
                m_cells[int(target)][int(a)][p][c] = QString::number(standardValue(source, a, p, c));
}

void CurveStore::loadStandardCurves(int curveSet, int sensorKind)
{
    m_sensorKind = sensorKind;
    // curveSet 0 also reloads oil pressure and temperature. Any other set keeps those cells and
    // refreshes only fuel and sensor.
    if (curveSet == 0) {
        loadStandard(CurveInput::OilPressure, CurveInput::OilPressure, Columns);
        loadStandard(CurveInput::Temperature, CurveInput::Temperature, Columns);
        emit changed(CurveInput::OilPressure);
        emit changed(CurveInput::Temperature);
    }
    loadStandard(CurveInput::FuelLevel, CurveInput::FuelLevel, FuelColumns);
    const CurveInput src = sourceForKind(sensorKind);
    // The sensor table takes the standard curves of the input its kind maps to, limited to
    // FuelColumns columns when that input is fuel.
    loadStandard(CurveInput::Sensor, src, src == CurveInput::FuelLevel ? FuelColumns : Columns);
    emit changed(CurveInput::FuelLevel);
    emit changed(CurveInput::Sensor);
}

int CurveStore::encodeCell(CurveAxis axis, const QString &cell)
{
    const auto v = parseDecimal(cell);
    if (!v)
        return -1;
    // X is stored in tenths, so "12.5" becomes 125. Halves round to even, so X "0.25" becomes 2.
    // Unparsable text, or a result outside 0..65535, gives -1.
    const qint64 r = roundHalfEven(axis == CurveAxis::X ? *v * 10.0 : *v);
    if (r < 0 || r > 65535)
        return -1;
    return int(r);
}

QString CurveStore::decodeRegister(CurveAxis axis, int reg)
{
    // Integer division drops the tenth, so register 125 on X decodes to "12", while Y registers
    // are written out unchanged.
    return QString::number(axis == CurveAxis::X ? reg / 10 : reg);
}

QString senderListName(CurveInput input)
{
    switch (input) {
    case CurveInput::Temperature: return QStringLiteral("Edit_TemIn_Combo");
    case CurveInput::OilPressure: return QStringLiteral("Edit_OilIn_Combo");
    case CurveInput::FuelLevel: return QStringLiteral("Edit_FulIn_Combo");
    case CurveInput::Sensor: return QStringLiteral("Edit_SenIn_Combo");
    }
    return {};
}

} // namespace krv
