#pragma once
// The eight sender-curve tables: per input an X table (ohm) and a Y table, 8 points by
// one column per sender type. Column 1 holds the user's own curve.
#include "domain/language.h"
#include "domain/sensorkind.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace krv {

enum class CurveInput { Temperature = 0, OilPressure = 1, FuelLevel = 2, Sensor = 3 };
enum class CurveAxis { X = 0, Y = 1 };


class CurveStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int Points = 8;
    static constexpr int Columns = 10;     // sender types 0..9 (fuel tables use 0..5)
    static constexpr int UserColumn = 1;   // "User defined resistive type"

    explicit CurveStore(QObject *parent = nullptr);

    // Takes every cell and the sensor kind of `other`, without change notifications (a new
    // store made equal to another one).
    void copyFrom(const CurveStore &other);

    // "TemIn_Curve_X", "OilIn_Curve_Y", ...
    static QString tableName(CurveInput input, CurveAxis axis);
    // Number of columns a table uses for the given sensor kind (10, or 6 for fuel).
    int columnCount(CurveInput input) const;

    QString cell(CurveInput input, CurveAxis axis, int point, int column) const;
    void setCell(CurveInput input, CurveAxis axis, int point, int column, const QString &text);
    // The 8 cells of one column.
    QStringList column(CurveInput input, CurveAxis axis, int column) const;
    void setColumn(CurveInput input, CurveAxis axis, int column, const QStringList &cells);

    // Standard data: with curveSet 0 all columns of temperature, oil and fuel;
    // in every call the fuel tables again and the configurable-sensor tables as a copy of
    // the standard data of `sensorKind`. Overwrites column 1 too.
    void loadStandardCurves(int curveSet, int sensorKind);

    // Standard data of one input (the sensor input uses temperature data).
    static QString standardCell(CurveInput input, CurveAxis axis, int point, int column);

    // Register encodings: X registers hold tenths of an ohm, Y the value itself.
    // nullopt-like -1 when the cell is not a number or the result is outside 0..65535.
    static int encodeCell(CurveAxis axis, const QString &cell);
    static QString decodeRegister(CurveAxis axis, int reg);

    int sensorKind() const { return m_sensorKind; }

signals:
    void changed(krv::CurveInput input);

private:
    void loadStandard(CurveInput target, CurveInput source, int columns);
    QString m_cells[4][2][Points][Columns];
    int m_sensorKind = SensorDigitalInput;
};

// Sender-type list of a curve input ("Edit_TemIn_Combo", ...).
QString senderListName(CurveInput input);

// What the curve editors need from the configuration around them: the curve tables and the
// sender column that each input's list selects. The configuration model provides it.
class SenderSelection
{
public:
    virtual ~SenderSelection() = default;
    virtual CurveStore &curves() = 0;
    virtual const CurveStore &curves() const = 0;
    // Column of the sender currently selected for an input.
    virtual int selectedColumn(CurveInput input) const = 0;
    // Selects a column in the input's sender list, as the user would.
    virtual void selectColumn(CurveInput input, int column) = 0;
    // Language of the captions and messages the editors show.
    virtual Language language() const = 0;
};

} // namespace krv
