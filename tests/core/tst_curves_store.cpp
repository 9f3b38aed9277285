// Sender curves: standard data, the configurable sensor's kind, input-type visibility.
#include "config/parametermodel.h"

#include <QtTest>

using namespace krv;

namespace {
// Turns integers into the decimal strings the store holds per cell.
QStringList nums(std::initializer_list<int> v)
{
    QStringList l;
    for (int x : v)
        l << QString::number(x);
    return l;
}
} // namespace

// Checks the curve store and the parameters around the configurable sensor on a fresh
// ParameterModel: standard data, kind changes, caption formats, register encoding and which
// controls are shown.
class TestCurvesStore : public QObject
{
    Q_OBJECT
private slots:
    void standardDataAfterStart();
    void sensorKind_data();
    void sensorKind();
    void thresholdCaption_data();
    void thresholdCaption();
    void kindChangeReplacesUserFuelCurve();
    void cellEncoding_data();
    void cellEncoding();
    void inputTypeVisibility();
    void versionGate();
};

// Oil columns 8 and 9 both hold the MKZ data seen when an editor opens; temperature columns 8 and
// 9 copy column 1, and fuel column 0 is all zero.
void TestCurvesStore::standardDataAfterStart()
{
    ParameterModel m;
    const CurveStore &c = m.curves();
    for (int col : {8, 9}) {
        QCOMPARE(c.column(CurveInput::OilPressure, CurveAxis::X, col), nums({15, 30, 50, 86, 100, 132, 168, 200}));
        QCOMPARE(c.column(CurveInput::OilPressure, CurveAxis::Y, col), nums({0, 100, 200, 400, 500, 700, 1000, 1000}));
    }
    // Oil column 6 falls from 1034 to 0, so standard Y columns are not all rising.
    QCOMPARE(c.column(CurveInput::OilPressure, CurveAxis::Y, 6), nums({1034, 1034, 758, 483, 345, 207, 69, 0}));
    for (auto axis : {CurveAxis::X, CurveAxis::Y}) {
        QCOMPARE(c.column(CurveInput::Temperature, axis, 8), c.column(CurveInput::Temperature, axis, 1));
        QCOMPARE(c.column(CurveInput::Temperature, axis, 9), c.column(CurveInput::Temperature, axis, 1));
        // The configurable sensor starts with the temperature data.
        for (int col = 0; col < 10; ++col)
            QCOMPARE(c.column(CurveInput::Sensor, axis, col), c.column(CurveInput::Temperature, axis, col));
    }
    QCOMPARE(c.column(CurveInput::Temperature, CurveAxis::X, 5), nums({0, 47, 77, 133, 246, 480, 480, 480}));
    QCOMPARE(c.column(CurveInput::FuelLevel, CurveAxis::Y, 5), nums({0, 10, 20, 40, 50, 60, 80, 100}));
    QCOMPARE(c.column(CurveInput::FuelLevel, CurveAxis::X, 0), nums({0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(CurveStore::tableName(CurveInput::FuelLevel, CurveAxis::Y), QStringLiteral("FulIn_Curve_Y"));
}

// kind is the Comb_Sensor_Type value; source is the input whose standard data the sensor then
// holds; entries and selected describe the sender list after the change; lo/hi bound the threshold
// slider; datconZh is list entry 6 in Chinese, empty to skip.
void TestCurvesStore::sensorKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("source"); // CurveInput whose standard data the sensor copies
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<QString>("hiCaption");
    QTest::addColumn<QString>("datconZh");
    QTest::newRow("pressure") << 2 << int(CurveInput::OilPressure) << 10 << 8 << 0 << 400 << "400kPa" << "DATCON(10Bar电阻型)";
    QTest::newRow("fuel") << 3 << int(CurveInput::FuelLevel) << 6 << 3 << 0 << 100 << "100%" << "";
    QTest::newRow("temperature") << 1 << int(CurveInput::Temperature) << 10 << 8 << 80 << 140 << "140°C" << "DATCON";
}

// Changing the sensor kind rebuilds the sender list, the threshold range and all sensor curve
// cells from the source's standard data, and swaps the digital input 4 row for the sensor
// controls.
void TestCurvesStore::sensorKind()
{
    QFETCH(int, kind);
    QFETCH(int, source);
    QFETCH(int, entries);
    QFETCH(int, selected);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(QString, hiCaption);
    QFETCH(QString, datconZh);
    ParameterModel m(Language::Chinese);
    // Entry 2 is picked first so the check of selected proves that the kind change resets it.
    QVERIFY(m.setValue(QStringLiteral("Edit_SenIn_Combo"), 2));
    // Starting from another kind makes the final set a real change in every row.
    QVERIFY(m.setValue(QStringLiteral("Comb_Sensor_Type"), kind == 1 ? 2 : 1)); // start from another kind
    QVERIFY(m.setValue(QStringLiteral("Comb_Sensor_Type"), kind));
    const QString list = QStringLiteral("Edit_SenIn_Combo");
    QCOMPARE(m.entries(list).size(), entries);
    QCOMPARE(m.value(list), selected);
    if (!datconZh.isEmpty())
        QCOMPARE(m.entries(list).at(6), datconZh);
    QCOMPARE(m.minimum(QStringLiteral("Sensor_HScroll")), lo);
    QCOMPARE(m.maximum(QStringLiteral("Sensor_HScroll")), hi);
    QCOMPARE(m.maximumCaption(QStringLiteral("Sensor_HScroll")), hiCaption);
    QVERIFY(m.value(QStringLiteral("Sensor_HScroll")) >= lo && m.value(QStringLiteral("Sensor_HScroll")) <= hi);
    // Fuel has six standard columns, matching its six list entries; the other kinds have ten.
    const int columns = kind == 3 ? 6 : 10;
    for (int col = 0; col < columns; ++col)
        for (auto axis : {CurveAxis::X, CurveAxis::Y})
            for (int p = 0; p < 8; ++p)
                QCOMPARE(m.curves().cell(CurveInput::Sensor, axis, p, col),
                         CurveStore::standardCell(CurveInput(source), axis, p, col));
    for (const char *n : {"Edit_SenIn_Combo", "Analog2_Command", "Combo2(3)", "Check4", "SenIn_Settings"})
        QVERIFY(m.isVisible(QLatin1String(n)));
    for (const char *n : {"DIn_Row(3)", "Edit_DIn_Combo(3)", "Combo1(3)", "Analog_Timers_HScroll(3)", "Analog_Delay(3)"})
        QVERIFY(!m.isVisible(QLatin1String(n)));
    // Back to digital input 4.
    QVERIFY(m.setValue(QStringLiteral("Comb_Sensor_Type"), 0));
    QVERIFY(!m.isVisible(QStringLiteral("Check4")));
    QVERIFY(m.isVisible(QStringLiteral("DIn_Row(3)")));
    QCOMPARE(m.entries(list).at(6), QStringLiteral("DATCON"));
}

// Pressure captions show kPa and PSI at one decimal (103 gives 14.9), temperature °C and °F, fuel
// a percentage; kind 0 uses the temperature format.
void TestCurvesStore::thresholdCaption_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");
    QTest::newRow("pressure 103") << 2 << 103 << "103KPa/14.9PSI";
    QTest::newRow("pressure 0") << 2 << 0 << "0KPa/0.0PSI";
    QTest::newRow("fuel 10") << 3 << 10 << "10%";
    QTest::newRow("temperature 98") << 1 << 98 << "98°C/208°F";
    QTest::newRow("temperature 80") << 1 << 80 << "80°C/176°F";
    QTest::newRow("digital 140") << 0 << 140 << "140°C/284°F";
}

void TestCurvesStore::thresholdCaption()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QString, caption);
    ParameterModel m;
    m.setValue(QStringLiteral("Comb_Sensor_Type"), kind);
    // A different value is set first so that the checked setValue is a real change.
    m.setValue(QStringLiteral("Sensor_HScroll"), value == 80 ? 81 : 80);
    QVERIFY(m.setValue(QStringLiteral("Sensor_HScroll"), value));
    QCOMPARE(m.text(QStringLiteral("Sensor_Label")), caption);
}

// Switching the sensor to the fuel kind resets the fuel user column 1 to standard fuel data.
void TestCurvesStore::kindChangeReplacesUserFuelCurve()
{
    ParameterModel m;
    m.curves().setColumn(CurveInput::FuelLevel, CurveAxis::Y, 1, nums({5, 6, 7, 8, 9, 10, 11, 12}));
    m.curves().setColumn(CurveInput::Temperature, CurveAxis::Y, 1, nums({5, 6, 7, 8, 9, 10, 11, 12}));
    QVERIFY(m.setValue(QStringLiteral("Comb_Sensor_Type"), 3));
    QCOMPARE(m.curves().column(CurveInput::FuelLevel, CurveAxis::Y, 1), nums({0, 10, 20, 40, 50, 60, 80, 100}));
    // The temperature user curve is not touched by a kind change.
    QCOMPARE(m.curves().column(CurveInput::Temperature, CurveAxis::Y, 1), nums({5, 6, 7, 8, 9, 10, 11, 12}));
}

// axis 0 is X, stored in tenths; 1 is Y, stored whole. Halves round to even: X "0.25" gives 2.5,
// stored as 2, and Y "2.5" gives 2. -1 means the cell is refused.
void TestCurvesStore::cellEncoding_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("reg");
    QTest::newRow("X tenths") << 0 << "17.5" << 175;
    QTest::newRow("X half to even") << 0 << "0.25" << 2;
    QTest::newRow("Y whole") << 1 << "1034" << 1034;
    QTest::newRow("Y half to even") << 1 << "2.5" << 2;
    // 6553.6 in tenths is 65536, which the encoder refuses.
    QTest::newRow("X too large") << 0 << "6553.6" << -1;
    QTest::newRow("not a number") << 1 << "abc" << -1;
    QTest::newRow("X beyond any integer") << 0 << "1e300" << -1;
    QTest::newRow("Y beyond any integer") << 1 << "1e300" << -1;
    QTest::newRow("blanks around") << 1 << " 12 " << 12;
    QTest::newRow("X trailing zero") << 0 << "12.50" << 125;
    QTest::newRow("negative zero") << 1 << "-0" << 0;
    QTest::newRow("negative") << 1 << "-1" << -1;
    QTest::newRow("15 digits") << 1 << "123456789012345" << -1;
    QTest::newRow("40-digit negative") << 1 << "-1234567890123456789012345678901234567890" << -1;
}

// Besides the row, checks decoding one register on each axis: X 175 reads "17" and Y 175 reads
// "175".
void TestCurvesStore::cellEncoding()
{
    QFETCH(int, axis);
    QFETCH(QString, cell);
    QFETCH(int, reg);
    QCOMPARE(CurveStore::encodeCell(CurveAxis(axis), cell), reg);
    QCOMPARE(CurveStore::decodeRegister(CurveAxis::X, 175), QStringLiteral("17"));
    QCOMPARE(CurveStore::decodeRegister(CurveAxis::Y, 175), QStringLiteral("175"));
}

// Comb_Fule_Type 1 shows Frame2(9) and hides every control of digital input row 2; setting it back
// to 0 restores them.
void TestCurvesStore::inputTypeVisibility()
{
    ParameterModel m;
    const QStringList row = {"DIn_Row(2)", "Combo1(2)", "Edit_DIn_Combo(2)", "Analog_Timers_HScroll(2)", "Analog_Delay(2)"};
    QVERIFY(!m.isVisible(QStringLiteral("Frame2(9)")));
    for (const QString &n : row)
        QVERIFY(m.isVisible(n));
    QVERIFY(m.setValue(QStringLiteral("Comb_Fule_Type"), 1));
    QVERIFY(m.isVisible(QStringLiteral("Frame2(9)")));
    for (const QString &n : row)
        QVERIFY(!m.isVisible(n));
    QVERIFY(m.setValue(QStringLiteral("Comb_Fule_Type"), 0));
    QVERIFY(!m.isVisible(QStringLiteral("Frame2(9)")));
    for (const QString &n : row)
        QVERIFY(m.isVisible(n));
}

// At module version 19 both type parameters fall back to 0 and Frame2(4) and Frame2(6) are hidden;
// at 20 both frames are shown again.
void TestCurvesStore::versionGate()
{
    ParameterModel m;
    QVERIFY(m.setValue(QStringLiteral("Comb_Fule_Type"), 1));
    QVERIFY(m.setValue(QStringLiteral("Comb_Sensor_Type"), 2));
    m.applyVersionGate(19);
    QCOMPARE(m.moduleVersion(), 19);
    QVERIFY(!m.isVisible(QStringLiteral("Frame2(6)")));
    QVERIFY(!m.isVisible(QStringLiteral("Frame2(4)")));
    QCOMPARE(m.value(QStringLiteral("Comb_Fule_Type")), 0);
    QCOMPARE(m.value(QStringLiteral("Comb_Sensor_Type")), 0);
    m.applyVersionGate(20);
    QVERIFY(m.isVisible(QStringLiteral("Frame2(6)")));
    QVERIFY(m.isVisible(QStringLiteral("Frame2(4)")));
}

QTEST_GUILESS_MAIN(TestCurvesStore)
#include "tst_curves_store.moc"
