// Decimal labels: one exact rounding for every one-decimal label (value labels, over-current
// current, curve editor read-outs), halves to the even neighbour.
#include "config/parametermodel.h"
#include "curves/curveedit.h"
#include "presentation/controls.h"
#include "domain/decimaltext.h"

#include <QtTest>

using namespace krv;

// Qt Test runs each private slot in turn; a slot named with a _data suffix fills a table, and the
// slot of the same name without it runs once per row, reading the columns with QFETCH.
class TestDecimalLabels : public QObject
{
    Q_OBJECT
private slots:
    void quotients_data();
    void quotients();
    void labels_data();
    void labels();
    void sensorThreshold_data();
    void sensorThreshold();
    void overCurrentFromTypedFullLoad_data();
    void overCurrentFromTypedFullLoad();
    void curveEditorAgrees();
};

void TestDecimalLabels::quotients_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    auto row = [](const char *name, qint64 n, qint64 d, int dec, const char *t) {
        QTest::newRow(name) << n << d << dec << QString::fromLatin1(t);
    };
    // Numerator and denominator stay integers, so the half is exact: 30 kPa becomes 870/200 =
    // 4.35, and halves go to the even neighbour, giving 4.4 because 4 is even.
    row("30 kPa in psi: 4.35 up", 30 * 29, 200, 1, "4.4");
    row("270 kPa in psi: 39.15 up", 270 * 29, 200, 1, "39.2");
    row("51% of 5 A: 2.55 up", 51 * 5, 100, 1, "2.6");
    // 290/200 = 1.45 lies halfway between 1.4 and 1.5; the even last digit wins, so it goes down
    // to 1.4.
    row("10 kPa in psi: 1.45 to even", 10 * 29, 200, 1, "1.4");
    row("50 kPa in psi: 7.25 to even", 50 * 29, 200, 1, "7.2");
    // 2449/1000 = 2.449 is below the half, so it rounds down; the next row, 2.451, is above it and
    // rounds up.
    row("just below a half", 2449, 1000, 1, "2.4");
    row("just above a half", 2451, 1000, 1, "2.5");
    // An exact quotient still prints the asked number of decimals: 570/10 = 57 gives "57.0".
    row("whole tenths unchanged", 570, 10, 1, "57.0");
    row("zero", 0, 7, 1, "0.0");
    // 5/100 = 0.05 is a tie between 0.0 and 0.1; 0 is even, so it gives "0.0", with the leading
    // zero kept.
    row("below one keeps the leading zero", 5, 100, 1, "0.0");
    row("0.15 to even goes up", 15, 100, 1, "0.2");
    // With zero decimals the tie is on the units: 5/2 = 2.5 goes to 2 and 7/2 = 3.5 goes to 4.
    row("no decimals 2.5 to even", 5, 2, 0, "2");
    row("no decimals 3.5 to even", 7, 2, 0, "4");
    // 1/8 = 0.125 at two decimals is a tie between 0.12 and 0.13; it goes to the even 0.12.
    row("two decimals", 1, 8, 2, "0.12");
    // Negative quotients round the same way as positive ones; a result that rounds to zero drops
    // its minus sign, and a negative denominator gives the sign just as a negative numerator does.
    row("negative half to even", -435, 100, 1, "-4.4");
    row("negative rounds to zero without sign", -4, 100, 1, "0.0");
    row("negative denominator", 435, -100, 1, "-4.4");
}

void TestDecimalLabels::quotients()
{
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(decimalText(numerator, denominator, decimals), text);
}

void TestDecimalLabels::labels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    auto row = [](const char *c, int v, const char *l) {
        // Each row is named "control=value"; labels are read as UTF-8 because the temperature
        // labels carry the degree sign.
        QTest::addRow("%s=%d", c, v) << QString::fromUtf8(c) << v << QString::fromUtf8(l);
    };
    row("Low_Oil_Hscroll", 30, "30KPa/4.4PSI");
    row("Low_Oil_Hscroll", 270, "270KPa/39.2PSI");
    row("Low_Oil_Hscroll", 10, "10KPa/1.4PSI");
    // 103 × 29/200 = 14.935 is not a tie and rounds to 14.9.
    row("Low_Oil_Hscroll", 103, "103KPa/14.9PSI");
    row("High_Water_HScroll(9)", 90, "90KPa/13.0PSI"); // 13.05 to even
    row("Gens_OF_HScroll", 571, "57.1Hz");
    row("Bat_LV_HScroll", 40, "4.0V");
    row("High_Water_HScroll(9)", 50, "50KPa/7.2PSI"); // 7.25 to even
    row("High_Water_HScroll(9)", 4, "4KPa/0.6PSI");   // 0.58 up
    // °F is the whole part, never rounded: 213.8, 35.6, 278.6.
    row("High_Water_HScroll(0)", 101, "101°C/213°F");
    row("High_Water_HScroll(2)", 2, "2°C/35°F");
    row("High_Water_HScroll(8)", 137, "137°C/278°F");
    // 1 °C is 33.8 °F, and the label shows 33 because the Fahrenheit whole part is cut, not
    // rounded.
    row("High_Water_HScroll(1)", 1, "1°C/33°F");
    // Tenths below one keep their leading zero.
    row("Gens_LF_HScroll", 5, "0.5Hz");
    // Timer and frequency values are held in tenths: 1 is shown as 0.1s and 999 as 99.9s.
    row("Analog_Timers_HScroll(0)", 1, "0.1s");
    row("Load_Timers_HScroll(8)", 999, "99.9s");
    // This label puts a space between the number and its unit, unlike the Gens_OF_HScroll label.
    row("Gen_FDis", 101, "10.1 Hz");
    row("High_Water_HScroll(10)", 55, "5.5V");
}

// The configurable sensor's threshold by its kind: °F the whole part, psi to one decimal with
// halves to even, fuel level plain.
void TestDecimalLabels::sensorThreshold_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("temperature 101: 213.8") << 1 << 101 << "101°C/213°F";
    // Kind 0 takes the same temperature format as kind 1: 102 × 1.8 + 32 = 215.6, shown as 215.
    QTest::newRow("digital input 102: 215.6") << 0 << 102 << "102°C/215°F";
    QTest::newRow("pressure 10: 1.45 to even") << 2 << 10 << "10KPa/1.4PSI";
    QTest::newRow("pressure 30: 4.35 up") << 2 << 30 << "30KPa/4.4PSI";
    QTest::newRow("pressure 4: 0.58") << 2 << 4 << "4KPa/0.6PSI";
    QTest::newRow("fuel level") << 3 << 55 << "55%";
}

void TestDecimalLabels::sensorThreshold()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QString, label);
    ParameterModel model;
    // The type is first set to a value other than kind (1 for kind 0, 0 otherwise), so the next
    // call is always a change of value, whatever the model held before.
    QVERIFY(model.setValue(QStringLiteral("Comb_Sensor_Type"), kind == 0 ? 1 : 0));
    QVERIFY(model.setValue(QStringLiteral("Comb_Sensor_Type"), kind));
    // The threshold is set after the type, so the label is read with both in place.
    QVERIFY(model.setValue(QStringLiteral("Sensor_HScroll"), value));
    QCOMPARE(model.text(QStringLiteral("Sensor_Label")), label);
}

void TestDecimalLabels::labels()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QString, label);
    ParameterModel model;
    QVERIFY(model.setValue(control, value));
    QCOMPARE(model.text(ParameterModel::valueLabelName(control)), label);
}

void TestDecimalLabels::overCurrentFromTypedFullLoad_data()
{
    QTest::addColumn<QString>("fullLoad");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("label");
    // 51% of 5 A is 2.55, which rounds up to 2.6 because 6 is even; 53% gives 2.65, which goes
    // down to 2.6.
    QTest::newRow("51% of 5 A") << "5" << 51 << "51%    2.6A";
    QTest::newRow("53% of 5 A: 2.65 to even") << "5" << 53 << "53%    2.6A";
    QTest::newRow("defaults") << "500" << 120 << "120%    600.0A";
    // 53% of 15 A is 7.95, a tie between 7.9 and 8.0; the even 8.0 wins.
    QTest::newRow("15 A at 53%: 7.95 up") << "15" << 53 << "53%    8.0A";
    // Typed text 12.5 is taken as 12 A, so 51% is 6.12, shown as 6.1.
    QTest::newRow("typed 12.5 A is taken as 12 A") << "12.5" << 51 << "51%    6.1A";
}

void TestDecimalLabels::overCurrentFromTypedFullLoad()
{
    QFETCH(QString, fullLoad);
    QFETCH(int, percent);
    QFETCH(QString, label);
    ParameterModel model;
    QVERIFY(model.setValue(QStringLiteral("CT_Prinary_Text"), 6000));
    // The full load is typed with setText and then committed; the trip label is read only after
    // both steps and the OICurrent_Trip setting.
    model.setText(QStringLiteral("Gen_FullLoad_Text"), fullLoad);
    model.commitText(QStringLiteral("Gen_FullLoad_Text"));
    QVERIFY(model.setValue(QStringLiteral("OICurrent_Trip"), percent));
    QCOMPARE(model.text(QStringLiteral("OICurrent_Trip_Label")), label);
}

// The oil-pressure curve editor shows the same psi as the pressure label for a value in kPa.
void TestDecimalLabels::curveEditorAgrees()
{
    ParameterModel pm;
    CurveEditModel editor(pm, *curveTarget(CurveEditorKind::Pressure, 1));
    // The kPa values include the ties 10 (1.45) and 50 (7.25), so both texts must round halves the
    // same way.
    for (int kpa : {10, 30, 50, 90, 270, 357}) {
        editor.setSpinnerValue(kpa);
        const QString label = formatValueLabel(LabelFormat::Pressure, {}, kpa);
        // Only the numbers are compared: both texts lose their last three characters, so the label
        // "10KPa/1.4PSI" gives the section "1.4PSI" and then "1.4".
        QCOMPARE(editor.psiText().chopped(3), label.section(QLatin1Char('/'), 1).chopped(3));
    }
}

// Builds a main with a QCoreApplication, without a GUI, which runs every slot of the class.
QTEST_GUILESS_MAIN(TestDecimalLabels)
#include "tst_decimal_labels.moc"
