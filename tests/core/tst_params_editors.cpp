// Parameter editors: value labels, spinner text handling, current limits, crank rule.
#include "config/parametermodel.h"
#include "config/typedvalue.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

using namespace krv;

class TestParamsEditors : public QObject
{
    Q_OBJECT
private slots:
    void valueLabels_data();
    void valueLabels();
    void sliderRefusesOutOfRange();
    void spinnerText_data();
    void spinnerText();
    void typedValues_data();
    void typedValues();
    void typedTextBox_data();
    void typedTextBox();
    void currentLimits();
    void overCurrentLabel();
    void crankRule();
    void numberHelpers_data();
    void numberHelpers();
    void roundHalfEvenBeyondRange_data();
    void roundHalfEvenBeyondRange();
};

// Each row names a control, a raw value to set and the exact caption its value label must then
// show. Some controls hold tenths (570 gives "57.0Hz"). Pressure rows add PSI at one decimal, e.g.
// 400 KPa gives 58.0 PSI. Temperature rows add whole °F, e.g. 98 °C is 208.4 °F and shows 208.
void TestParamsEditors::valueLabels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    // The row name joins control and value, so a control listed more than once, such as
    // Low_Oil_Hscroll, still gets a unique row name.
    auto row = [](const char *c, int v, const char *l) { QTest::addRow("%s=%d", c, v) << QString::fromUtf8(c) << v << QString::fromUtf8(l); };
    row("Gens_OV_HScroll", 276, "276V");
    row("Gens_OF_HScroll", 570, "57.0Hz");
    row("Bat_LV_HScroll", 80, "8.0V");
    row("Gen_LS_Hscroll", 1200, "1200RPM");
    row("Low_Oil_Hscroll", 103, "103KPa/14.9PSI");
    row("Low_Oil_Hscroll", 0, "0KPa/0.0PSI");
    row("Low_Oil_Hscroll", 400, "400KPa/58.0PSI");
    // Indexed sliders of one array carry a different unit per index: °C at 0 and 2, volts at 3,
    // tenths of Hz at 5, percent at 7, KPa/PSI at 9 and tenths of volts at 11.
    row("High_Water_HScroll(0)", 98, "98°C/208°F");
    row("High_Water_HScroll(0)", 80, "80°C/176°F");
    row("High_Water_HScroll(2)", 0, "0°C/32°F");
    row("High_Water_HScroll(3)", 240, "240V");
    row("High_Water_HScroll(5)", 550, "55.0Hz");
    row("High_Water_HScroll(7)", 110, "110%");
    row("High_Water_HScroll(9)", 124, "124KPa/18.0PSI");
    row("High_Water_HScroll(11)", 130, "13.0V");
    // The timer array mixes whole seconds (indexes 7 and 0) with tenths (indexes 8 and 5): 10
    // shows as 1.0s, 100 as 10.0s.
    row("Load_Timers_HScroll(7)", 1296, "1296s");
    row("Load_Timers_HScroll(8)", 10, "1.0s");
    row("Load_Timers_HScroll(5)", 100, "10.0s");
    row("Load_Timers_HScroll(0)", 3600, "3600s");
    row("Start_Timers_HScroll(11)", 300, "300min");
    row("Start_Timers_HScroll(8)", 10, "10s");
    row("Low_Fuel_HScroll(0)", 10, "10%");
    row("Low_Fuel_HScroll(3)", 336, "336h");
    row("Low_Fuel_HScroll(4)", 30, "30min");
    row("Analog_Timers_HScroll(4)", 20, "2.0s");
    // These three captions put a space before the unit, unlike the slider labels above.
    row("Gen_MagDis", 360, "360 RPM");
    row("Gen_FDis", 140, "14.0 Hz");
    row("Gen_OPDis", 200, "200KPa");
    row("Soft_Addr_HScroll(1)", 17, "17");
    row("HScroll1", 25, "25%");
    row("Sensor_HScroll", 140, "140°C/284°F");
}

void TestParamsEditors::valueLabels()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QString, label);
    ParameterModel m;
    const QString labelName = ParameterModel::valueLabelName(control);
    QVERIFY(!labelName.isEmpty());
    // The control is first moved to the opposite end of its range, so the call under test always
    // starts from a different value. If the row's value is the minimum, the maximum is used
    // instead.
    const int other = value == m.minimum(control) ? m.maximum(control) : m.minimum(control);
    QVERIFY(m.setValue(control, other));
    // The spy is created after the setup write, so it records only what the write under test
    // emits.
    QSignalSpy spy(&m, &ParameterModel::changed);
    QVERIFY(m.setValue(control, value));
    QCOMPARE(m.text(labelName), label);
    // Each spy entry is the argument list of one changed emission. The test needs an entry that
    // names the label together with its Text property.
    QVERIFY(spy.contains(QVariantList{labelName, QVariant::fromValue(ParameterModel::Prop::Text)}));
}

// Out-of-range writes are refused and leave both the value and its label untouched. 79 and 141 sit
// just outside the slider's range, since valueLabels accepts 80 for the same slider.
void TestParamsEditors::sliderRefusesOutOfRange()
{
    ParameterModel m;
    const QString hw = QStringLiteral("High_Water_HScroll(0)");
    QVERIFY(!m.setValue(hw, 141));
    QVERIFY(!m.setValue(hw, 79));
    QCOMPARE(m.value(hw), 98);
    QCOMPARE(m.text(QStringLiteral("High_Water_Label(0)")), QStringLiteral("98°C/208°F"));
    // A combo index is bounded the same way: 18 and -1 are refused, and the starting 14 stays.
    QVERIFY(!m.setValue(QStringLiteral("Edit_Out_Combo(0)"), 18));
    QVERIFY(!m.setValue(QStringLiteral("Edit_Out_Combo(0)"), -1));
    QCOMPARE(m.value(QStringLiteral("Edit_Out_Combo(0)")), 14);
    // The captions at the ends of a slider show its range in display units.
    QCOMPARE(m.minimumCaption(QStringLiteral("Mains_LV_HScroll")), QStringLiteral("30V"));
    QCOMPARE(m.maximumCaption(QStringLiteral("Mains_LV_HScroll")), QStringLiteral("620V"));
}

// Rows give the typed text, the text after commit, the stored value and the value encoded for the
// box's register. Out-of-range numbers are pulled to the nearest end (7000 gives 6000, 3 gives 5).
// Halves round to even (12.5 gives 12, 13.5 gives 14). A non-number reads as 0 and is raised to
// the minimum.
void TestParamsEditors::spinnerText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("encoded");
    QTest::newRow("CT above") << "CT_Prinary_Text" << "7000" << "6000" << 6000 << 6000;
    QTest::newRow("CT below") << "CT_Prinary_Text" << "3" << "5" << 5 << 5;
    QTest::newRow("CT fraction") << "CT_Prinary_Text" << "12.6" << "13" << 13 << 13;
    QTest::newRow("CT half to even, down") << "CT_Prinary_Text" << "12.5" << "12" << 12 << 12;
    QTest::newRow("CT half to even, up") << "CT_Prinary_Text" << "13.5" << "14" << 14 << 14;
    // "&H" marks hex and "&O" octal, so &H10 is 16 and &O17 is 15.
    QTest::newRow("CT hex") << "CT_Prinary_Text" << "&H10" << "16" << 16 << 16;
    QTest::newRow("starts abc") << "StartNum_Text" << "abc" << "1" << 1 << 1;
    QTest::newRow("starts empty") << "StartNum_Text" << "" << "1" << 1 << 1;
    QTest::newRow("starts above") << "StartNum_Text" << "12abc" << "10" << 10 << 10;
    QTest::newRow("pickup hex") << "Magnetic_pickup" << "&H10" << "16" << 16 << 16;
    QTest::newRow("pickup octal") << "Magnetic_pickup" << "&O17" << "15" << 15 << 15;
    // Blanks and tabs between digits are skipped and the first other character ends the number.
    // The digits 1, 2 and 0 are read, then "x" stops it, giving 120.
    QTest::newRow("pickup blanks") << "Magnetic_pickup" << " 1 2\t0x" << "120" << 120 << 120;
    QTest::newRow("pickup exponent") << "Magnetic_pickup" << "1e3" << "1000" << 1000 << 1000;
    QTest::newRow("pickup above") << "Magnetic_pickup" << "99999" << "3000" << 3000 << 3000;
    // The poles box keeps "4.5" as typed text but stores 4, because 4.5 rounds half to even.
    QTest::newRow("poles half") << "Generator" << "4.5" << "4.5" << 4 << 4;
    QTest::newRow("poles odd") << "Generator" << "7" << "7" << 7 << 7;
    QTest::newRow("poles above") << "Generator" << "40" << "32" << 32 << 32;
    QTest::newRow("poles below") << "Generator" << "-3" << "2" << 2 << 2;
}

void TestParamsEditors::spinnerText()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, encoded);
    ParameterModel m;
    m.setText(box, typed);
    QCOMPARE(m.text(box), typed); // typing alone changes nothing else
    m.commitText(box);
    QCOMPARE(m.text(box), text);
    QCOMPARE(m.value(box), value);
    // Picks the register each box is encoded into. Any box not named here falls to 21, which the
    // data rows use only for Generator.
    const int k = box == QLatin1String("CT_Prinary_Text") ? 46 : box == QLatin1String("StartNum_Text") ? 8
                  : box == QLatin1String("Magnetic_pickup") ? 20 : 21;
    // encodeRegister returns something that can be empty, so it is dereferenced. The rows here
    // always expect a number.
    QCOMPARE(*m.encodeRegister(k, ParameterModel::CurveSource::File), encoded);
}

// A number the user types and commits: inside the range it is taken, outside it is refused with
// the range named and the old value kept (never cut to fewer digits, never pulled into the range).
void TestParamsEditors::typedValues_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("number"); // editor units
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("value");      // raw value afterwards
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("notice");
    // Generator Over Volts: 30..620 V, 264 V to start with.
    QTest::newRow("700 V") << "Gens_OV_HScroll" << 700.0 << "700" << 0 << false << 264 << "outside 30..620"
                           << "Generator Over Volts: 700 is outside 30..620 V, not taken; 264 V kept";
    QTest::newRow("5 V") << "Gens_OV_HScroll" << 5.0 << "5" << 0 << false << 264 << "outside 30..620"
                         << "Generator Over Volts: 5 is outside 30..620 V, not taken; 264 V kept";
    // 620.4 is refused rather than rounded down to 620, so the range check works on the number as
    // typed. An empty notice means the notice is not compared.
    QTest::newRow("620.4 V") << "Gens_OV_HScroll" << 620.4 << "620.4" << 0 << false << 264 << "outside 30..620" << "";
    QTest::newRow("300 V") << "Gens_OV_HScroll" << 300.0 << "300" << 0 << true << 300 << "" << "";
    QTest::newRow("620 V") << "Gens_OV_HScroll" << 620.0 << "620" << 0 << true << 620 << "" << "";
    // Language 1 builds the model in Chinese, and the reason text is then in Chinese too.
    QTest::newRow("700 V zh") << "Gens_OV_HScroll" << 700.0 << "700" << 1 << false << 264 << "超出范围 30..620"
                              << "";
    // Tenths: Battery Under Voltage 4.0..30.0 V.
    QTest::newRow("99 V tenths") << "Bat_LV_HScroll" << 99.0 << "99" << 0 << false << 80 << "outside 4.0..30.0"
                                 << "Battery Under Voltage: 99 is outside 4.0..30.0 V, not taken; 8.0 V kept";
    // This slider stores tenths, so 26.4 V is taken as raw 264.
    QTest::newRow("26.4 V tenths") << "Bat_LV_HScroll" << 26.4 << "26.4" << 0 << true << 264 << "" << "";
}

void TestParamsEditors::typedValues()
{
    QFETCH(QString, control);
    QFETCH(double, number);
    QFETCH(QString, typed);
    QFETCH(int, lang);
    QFETCH(bool, taken);
    QFETCH(int, value);
    QFETCH(QString, reason);
    QFETCH(QString, notice);
    ParameterModel m(lang ? Language::Chinese : Language::English);
    QSignalSpy changes(&m, &ParameterModel::changed);
    // enterTypedNumber receives both the number in editor units and the text as typed. Its result
    // carries whether it was taken, the raw value, a reason and a notice.
    const TypedValue r = enterTypedNumber(m, control, number, typed);
    QCOMPARE(r.taken, taken);
    QCOMPARE(m.value(control), value);
    QCOMPARE(r.raw, value);
    QCOMPARE(r.reason, reason);
    if (!notice.isEmpty())
        QCOMPARE(r.notice, notice);
    // The spy has been listening since before the entry, so a refused entry must have emitted no
    // change at all.
    if (!taken)
        QCOMPARE(changes.count(), 0); // nothing at all moved
}

// The same for a spinner text box the user leaves: a refused number gives the box its value back.
void TestParamsEditors::typedTextBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("CT 7000") << "CT_Prinary_Text" << "7000" << false << "500" << 500;
    QTest::newRow("CT 3") << "CT_Prinary_Text" << "3" << false << "500" << 500;
    QTest::newRow("starts abc") << "StartNum_Text" << "abc" << false << "3" << 3;
    QTest::newRow("CT 12.6") << "CT_Prinary_Text" << "12.6" << true << "13" << 13;
    QTest::newRow("starts 7abc") << "StartNum_Text" << "7abc" << true << "7" << 7;
}

void TestParamsEditors::typedTextBox()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(QString, text);
    QFETCH(int, value);
    ParameterModel m;
    m.setText(box, typed);
    const TypedValue r = enterTypedText(m, box);
    QCOMPARE(r.taken, taken);
    QCOMPARE(m.text(box), text);
    QCOMPARE(m.value(box), value);
    // The reason is empty exactly when the entry was taken.
    QCOMPARE(r.reason.isEmpty(), taken);
}

// The CT primary value sets the maximum of the full-load current. The value set through a text box
// and through its UpDown control share this limit.
void TestParamsEditors::currentLimits()
{
    ParameterModel m;
    const QString ct = QStringLiteral("CT_Prinary_Text"), fl = QStringLiteral("Gen_FullLoad_Text");
    QCOMPARE(m.maximum(fl), 500);
    m.setText(ct, QStringLiteral("200"));
    m.commitText(ct);
    QCOMPARE(m.maximum(fl), 200);
    QCOMPARE(m.value(fl), 500); // lowering the maximum leaves the value
    m.setText(fl, QStringLiteral("300"));
    m.commitText(fl);
    // After the maximum drops to 200, committing 300 is pulled down to 200.
    QCOMPARE(m.text(fl), QStringLiteral("200"));
    QCOMPARE(m.value(fl), 200);
    QVERIFY(!m.setValue(QStringLiteral("Gen_FullLoad_UpDown"), 201));
    // Raising CT through its UpDown control to 6000 lifts the full-load maximum with it. 6001 lies
    // above CT's own maximum (7000 commits as 6000 in spinnerText), so it is refused.
    QVERIFY(m.setValue(QStringLiteral("CT_Prinary_UpDown"), 6000));
    QCOMPARE(m.maximum(fl), 6000);
    QVERIFY(!m.setValue(ct, 6001));
    // A text that is not a number cannot be collected for a write.
    m.setText(ct, QStringLiteral("12x"));
    // Text that is typed but not committed, and is not a number, makes encodeRegister return
    // empty. After the commit, "12x" reads as 12.
    QVERIFY(!m.encodeRegister(46, ParameterModel::CurveSource::Controller));
    m.commitText(ct);
    QCOMPARE(*m.encodeRegister(46, ParameterModel::CurveSource::Controller), 12);
}

// The label shows the trip percent and the amps it stands for, which is that percent of the
// full-load current. With the default 120% and 500 A this gives 600.0A, with 501 A it gives
// 601.2A, and 50% of 501 gives 250.5A. Red appears after the full-load change with CT at 600 and
// clears when the trip drops to 50%.
void TestParamsEditors::overCurrentLabel()
{
    ParameterModel m;
    const QString label = QStringLiteral("OICurrent_Trip_Label");
    QCOMPARE(m.text(label), QStringLiteral("120%    600.0A"));
    QVERIFY(!m.isRed(label));
    QVERIFY(m.setValue(QStringLiteral("CT_Prinary_UpDown"), 600));
    QVERIFY(!m.isRed(label));
    QVERIFY(m.setValue(QStringLiteral("Gen_FullLoad_UpDown"), 501));
    QCOMPARE(m.text(label), QStringLiteral("120%    601.2A"));
    QVERIFY(m.isRed(label));
    QVERIFY(m.setValue(QStringLiteral("OICurrent_Trip"), 50));
    QCOMPARE(m.text(label), QStringLiteral("50%    250.5A"));
    QVERIFY(!m.isRed(label));
}

// hide_Check 0, 1 and 2 choose the crank-disconnect sources: frequency, pickup and oil pressure.
// Clearing one hides its slider, label and caption. Clearing the last remaining one is undone at
// once, yet setValue still reports success.
void TestParamsEditors::crankRule()
{
    ParameterModel m;
    const QString freq = QStringLiteral("hide_Check(0)"), pickup = QStringLiteral("hide_Check(1)"),
                  oil = QStringLiteral("hide_Check(2)");
    // With "Magnetic pickup" checked, clearing "Generator frequency" hides its slider.
    QVERIFY(m.setValue(freq, 0));
    QCOMPARE(m.value(freq), 0);
    for (const char *n : {"Gen_FDis", "Gen_FDis_Label", "Label2(69)"})
        QVERIFY(!m.isVisible(QLatin1String(n)));
    // Clearing the last of the two re-checks it at once.
    QVERIFY(m.setValue(pickup, 0));
    QCOMPARE(m.value(pickup), 1);
    QVERIFY(m.isVisible(QStringLiteral("Gen_MagDis")));
    // Oil pressure alone is refused in the same way.
    QVERIFY(m.setValue(oil, 1));
    QVERIFY(m.isVisible(QStringLiteral("Gen_OPDis_label")));
    // With frequency cleared and pickup and oil checked, register 74 encodes as 3.
    QCOMPARE(*m.encodeRegister(74, ParameterModel::CurveSource::File), 3);
    // Other checkbox indexes show or hide whole frames: checking index 3 shows Frame2(10), and
    // clearing index 6 hides Frame2(22).
    QVERIFY(m.setValue(QStringLiteral("hide_Check(3)"), 1));
    QVERIFY(m.isVisible(QStringLiteral("Frame2(10)")));
    QVERIFY(m.setValue(QStringLiteral("hide_Check(6)"), 0));
    QVERIFY(!m.isVisible(QStringLiteral("Frame2(22)")));
}

// typedNumber reads the leading number of a text, and shortestDecimal prints it without trailing
// zeros. A text with no digits, or a hex prefix followed by a non-hex character, reads as 0. The
// "&h" prefix is accepted in lower case.
void TestParamsEditors::numberHelpers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shortest");
    QTest::newRow("fraction") << "4.50" << "4.5";
    QTest::newRow("sign") << "-12.25x" << "-12.25";
    QTest::newRow("dot first") << ".5" << "0.5";
    QTest::newRow("no digits") << "-.x" << "0";
    QTest::newRow("hex lower") << "&hff" << "255";
    QTest::newRow("bad hex") << "&Hg" << "0";
}

void TestParamsEditors::numberHelpers()
{
    QFETCH(QString, typed);
    QFETCH(QString, shortest);
    QCOMPARE(shortestDecimal(typedNumber(typed)), shortest);
    // These round-half-even checks do not depend on the row. -0.5 goes to the even 0, not to -1.
    QCOMPARE(roundHalfEven(2.5), 2);
    QCOMPARE(roundHalfEven(3.5), 4);
    QCOMPARE(roundHalfEven(-0.5), 0);
}

void TestParamsEditors::roundHalfEvenBeyondRange_data()
{
    // Beyond qint64 a conversion would be undefined: the result saturates, so that every
    // range check of a caller refuses it.
    QTest::addColumn<double>("v");
    QTest::addColumn<qint64>("whole");
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    QTest::newRow("1e300") << 1e300 << Max;
    QTest::newRow("-1e300") << -1e300 << Min;
    // 2^63 is one above the largest qint64, so it saturates. -2^63 equals the qint64 minimum
    // exactly and converts as is.
    QTest::newRow("2^63") << 9223372036854775808.0 << Max;
    QTest::newRow("-2^63 fits") << -9223372036854775808.0 << Min;
    // The largest double below 2^63 is 2^63 - 1024, which a double and a qint64 both hold exactly.
    QTest::newRow("largest below 2^63") << 9223372036854774784.0 << qint64(9223372036854774784LL);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << Max;
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << Min;
    // NaN has no sign to saturate toward, so it gives 0.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TestParamsEditors::roundHalfEvenBeyondRange()
{
    QFETCH(double, v);
    QFETCH(qint64, whole);
    QCOMPARE(roundHalfEven(v), whole);
}

// Builds main around a QCoreApplication only. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestParamsEditors)
#include "tst_params_editors.moc"
