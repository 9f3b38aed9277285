// Configuration image: decoding into the editor controls, encoding back, factory defaults,
// module-type layouts.
#include "config/parametermodel.h"
#include "config/controltable.h"

#include <QSignalSpy>
#include <QtTest>

using namespace krv;

namespace {

// Builds indexed control names: for example, idx("hide_Check", 2) gives "hide_Check(2)".
QString idx(const char *base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// The factory configuration as registers, with some registers replaced.
QByteArray imageWith(const QList<QPair<int, int>> &changes)
{
    ParameterModel defaults;
    // The encoding is dereferenced without a check, so the factory model must always encode. Each
    // pair then overwrites one register, and the last pair wins if a register repeats.
    QVector<int> regs = *defaults.encodeAll(ParameterModel::CurveSource::File);
    for (const auto &c : changes)
        regs[c.first] = c.second;
    return makeImage(regs);
}

} // namespace

// Each slot builds ParameterModel objects and drives them through decodeImage, setValue, the curve
// table and encodeRegister/encodeAll. It then checks control values, texts, visibility and
// registers.
class TestConfigModel : public QObject
{
    Q_OBJECT
private slots:
    void factoryDefaults();
    void decodeSpecialRegisters_data();
    void decodeSpecialRegisters();
    void crankCodes_data();
    void crankCodes();
    void stationAddressFromRegister71();
    void curveDecodeAndEncode();
    void shortBlockUnreadCurvesAreZero_data();
    void shortBlockUnreadCurvesAreZero();
    void roundTrip();
    void moduleTypeSwitching();
};

void TestConfigModel::factoryDefaults()
{
    ParameterModel m;
    // Every control in the table starts at its table default. Spinners also show that default as
    // their text.
    for (const ControlInfo &c : controlTable()) {
        if (c.kind == ControlKind::Spinner)
            QCOMPARE(m.text(c.name), QString::number(c.defaultValue));
        QVERIFY2(m.value(c.name) == c.defaultValue, qPrintable(c.name));
    }
    // A sample of the defaults written out, so that a wrong table entry cannot pass.
    const struct {
        const char *name;
        int value;
    } literal[] = {{"Mains_LV_HScroll", 184}, {"Mains_OV_HScroll", 276}, {"Gens_LV_HScroll", 196},
                   {"Gens_OV_HScroll", 264}, {"Gens_LF_HScroll", 450}, {"Gens_OF_HScroll", 570},
                   {"Gen_LS_Hscroll", 1200}, {"Gen_OS_Hscroll", 1710}, {"Bat_LV_HScroll", 80},
                   {"Bat_OV_HScroll", 330}, {"Charge_Volt_HScroll", 60}, {"Low_Oil_Hscroll", 103},
                   {"hide_Check(0)", 1}, {"hide_Check(1)", 1}, {"hide_Check(2)", 0}, {"hide_Check(3)", 0},
                   {"hide_Check(6)", 1}, {"Check1", 0}, {"Check2", 0}, {"Check3", 1}, {"Check4", 1},
                   {"Option1", 1}, {"Option2", 0}, {"Module_Option(0)", 1}};
    for (const auto &l : literal)
        QVERIFY2(m.value(QString::fromLatin1(l.name)) == l.value, l.name);
    for (const auto &[name, text] : {std::pair{"StartNum_Text", "3"}, {"Magnetic_pickup", "1180"}, {"Generator", "4"},
                                     {"CT_Prinary_Text", "500"}, {"Gen_FullLoad_Text", "500"}})
        QCOMPARE(m.text(QString::fromLatin1(name)), QString::fromLatin1(text));
    // The crank code of the default boxes.
    QCOMPARE(*m.encodeRegister(74, ParameterModel::CurveSource::File), 2);
    QCOMPARE(m.stationAddress(), 1);
    QCOMPARE(m.moduleTypeName(), QStringLiteral("Auto Start Module"));
    QCOMPARE(m.text(QStringLiteral("Label55(0)")), QStringLiteral("ASM"));
    const QVector<int> regs = *m.encodeAll(ParameterModel::CurveSource::File);
    // The whole image is 190 registers, numbered 0..189.
    QCOMPARE(regs.size(), 190);
    QCOMPARE(regs[74], 2);          // crank code: frequency and pickup
    QCOMPARE(regs[70], 0);          // stop mode
    QCOMPARE(regs[79], 0);
    QCOMPARE(regs[99], 21);
    QCOMPARE(regs[100], 21);
    // Register 101 packs two values, 60 in the high byte and 40 in the low byte, which makes
    // 15400. The two-byte case in decodeSpecialRegisters shows that the high byte is
    // High_Water_HScroll(1).
    QCOMPARE(regs[101], 60 * 256 + 40);
    QCOMPARE(regs[21], 4);
    QCOMPARE(regs[47], 500);
    for (int k : {73, 84, 97, 98, 110, 113, 114, 117})
        QCOMPARE(regs[k], 0);
    // Column 1 of the temperature curve: the initial user curve, X in tenths of an ohm.
    QCOMPARE(regs.mid(126, 8), (QVector<int>{0, 210, 280, 390, 560, 1160, 2580, 3000}));
    // The default module type hides the mains controls.
    QVERIFY(!m.isVisible(QStringLiteral("Mains_LV_HScroll")));
    // The crank boxes decide which frames are shown. Box 0 is checked and box 2 is clear in the
    // defaults, so Gen_FDis is shown and Gen_OPDis is hidden.
    QVERIFY(!m.isVisible(QStringLiteral("Gen_OPDis")));
    QVERIFY(m.isVisible(QStringLiteral("Gen_FDis")));
    QVERIFY(!m.isVisible(QStringLiteral("Frame2(10)")));
    QVERIFY(m.isVisible(QStringLiteral("Frame2(22)")));
}

// Each row puts one raw value into an otherwise default image. It then gives the controls and
// values expected after decoding, and the value the register encodes back to.
void TestConfigModel::decodeSpecialRegisters_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("encoded");

    QTest::newRow("poles 0 shows 4") << 21 << 0 << QStringList{"Generator"} << QList<int>{4} << 4;
    QTest::newRow("poles 7") << 21 << 7 << QStringList{"Generator"} << QList<int>{7} << 7;
    // A pole count outside the range (40) falls back to 4, the same as 0 does, and it encodes back
    // as 4.
    QTest::newRow("poles beyond range") << 21 << 40 << QStringList{"Generator"} << QList<int>{4} << 4;
    QTest::newRow("input types 0x0303") << 79 << 0x0303 << QStringList{"Comb_Fule_Type", "Comb_Sensor_Type"}
                                        << QList<int>{1, 3} << 0x0303;
    // A high byte of 1 selects the same fuel type as 3. The value is re-encoded with 3, so 0x0102
    // comes back as 0x0302.
    QTest::newRow("input types high byte 1") << 79 << 0x0102 << QStringList{"Comb_Fule_Type", "Comb_Sensor_Type"}
                                             << QList<int>{1, 2} << 0x0302;
    // Low byte 5 names no sensor entry. The sensor list drops to entry 0, and the re-encoded low
    // byte is 0.
    QTest::newRow("sensor kind beyond entries") << 79 << 0x0305 << QStringList{"Comb_Fule_Type", "Comb_Sensor_Type"}
                                                << QList<int>{1, 0} << 0x0300;
    QTest::newRow("maintenance 32769") << 104 << 32769 << QStringList{"hide_Check(3)", "Edit_Misc_ACsys_Combo(5)"}
                                       << QList<int>{1, 1} << 32769;
    // 32770 is bit 15 plus action 2. Action 2 names no entry, so the action becomes 0 and the
    // register re-encodes as 32768.
    QTest::newRow("maintenance action beyond entries")
        << 104 << 32770 << QStringList{"hide_Check(3)", "Edit_Misc_ACsys_Combo(5)"} << QList<int>{1, 0} << 32768;
    QTest::newRow("two bytes 0x5A46") << 101 << 0x5A46 << QStringList{"High_Water_HScroll(1)", "High_Water_HScroll(2)"}
                                      << QList<int>{90, 70} << 0x5A46;
    QTest::newRow("list beyond entries") << 72 << 5 << QStringList{"CmbModuleLanguage"} << QList<int>{1} << 1;
    QTest::newRow("slider above maximum") << 29 << 141 << QStringList{"High_Water_HScroll(0)"} << QList<int>{98} << 98;
    // A raw 40000 is above 32767, so it is not taken as a timer value. The control shows 10.
    QTest::newRow("above 32767") << 0 << 40000 << QStringList{"Start_Timers_HScroll(0)"} << QList<int>{10} << 10;
    QTest::newRow("power on auto") << 70 << 2 << QStringList{"Option1", "Option3"} << QList<int>{0, 1} << 2;
    // Power-on value 3 matches no option. Option1 ends up selected, and the register encodes as 0.
    QTest::newRow("power on unknown") << 70 << 3 << QStringList{"Option1", "Option3"} << QList<int>{1, 0} << 0;
    QTest::newRow("module type AMF") << 99 << 20 << QStringList{"Module_Option(0)", "Module_Option(1)"}
                                     << QList<int>{0, 1} << 20;
    // Bit 0 decides the module type: 31 is odd, so the model takes the Auto Start type and
    // re-encodes it as 21. The even value 20 selects AMF.
    QTest::newRow("module type by bit 0") << 99 << 31 << QStringList{"Module_Option(0)", "Module_Option(1)"}
                                          << QList<int>{1, 0} << 21;
    // The spinner value stays at its default of 500. The text keeps "7000", and the register is
    // encoded from that text (checked in decodeSpecialRegisters).
    QTest::newRow("number beyond spinner") << 46 << 7000 << QStringList{"CT_Prinary_Text"} << QList<int>{500} << 7000;
}

void TestConfigModel::decodeSpecialRegisters()
{
    QFETCH(int, k);
    QFETCH(int, raw);
    QFETCH(QStringList, controls);
    QFETCH(QList<int>, values);
    QFETCH(int, encoded);
    ParameterModel m;
    // The second argument is the version. 20 is the same value the other slots pass when they
    // decode a full image.
    m.decodeImage(imageWith({{k, raw}}), 20);
    for (int i = 0; i < controls.size(); ++i)
        QVERIFY2(m.value(controls[i]) == values[i], qPrintable(controls[i] + " = " + QString::number(m.value(controls[i]))));
    QCOMPARE(*m.encodeRegister(k, ParameterModel::CurveSource::File), encoded);
    if (k == 46)
        QCOMPARE(m.text(QStringLiteral("CT_Prinary_Text")), QStringLiteral("7000"));
}

void TestConfigModel::crankCodes_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("boxes");
    QTest::addColumn<int>("encoded");
    // Row `code` of the table lists the expected states of hide_Check(0..2) for crank code `code`.
    const QList<QList<int>> table = {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    // From every other code, so a cleared box never meets the rule that keeps one checked.
    for (int from = 0; from < 6; ++from)
        for (int code = 0; code < 6; ++code)
            QTest::addRow("%d to %d", from, code) << from << code << table[code] << code;
    // Code 6 has no row, so after starting from code 4 the boxes keep their state and the register
    // still encodes 4.
    QTest::newRow("6 leaves the boxes") << 4 << 6 << table[4] << 4;
}

void TestConfigModel::crankCodes()
{
    QFETCH(int, start);
    QFETCH(int, code);
    QFETCH(QList<int>, boxes);
    QFETCH(int, encoded);
    ParameterModel m;
    // The first decode sets up the starting box state. Only the second decode is the case under
    // test.
    m.decodeImage(imageWith({{74, start}}), 20);
    m.decodeImage(imageWith({{74, code}}), 20);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m.value(idx("hide_Check", i)), boxes[i]);
        QCOMPARE(m.isVisible(i == 0 ? "Gen_FDis" : i == 1 ? "Gen_MagDis" : "Gen_OPDis"), boxes[i] == 1);
    }
    QCOMPARE(*m.encodeRegister(74, ParameterModel::CurveSource::File), encoded);
}

void TestConfigModel::stationAddressFromRegister71()
{
    ParameterModel m;
    // The spy is connected before decoding, so the one emission that decoding causes is counted.
    QSignalSpy spy(&m, &ParameterModel::stationAddressChanged);
    m.decodeImage(imageWith({{71, 5}}), 20);
    // Register 71 fills both address sliders and the label.
    QCOMPARE(m.value(QStringLiteral("Soft_Addr_HScroll(0)")), 5);
    QCOMPARE(m.value(QStringLiteral("Soft_Addr_HScroll(1)")), 5);
    QCOMPARE(m.text(QStringLiteral("Soft_ADDR_Label(0)")), QStringLiteral("5"));
    QCOMPARE(m.stationAddress(), 5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 5);
    // Moving only the "Setting" slider keeps the station address.
    QVERIFY(m.setValue(QStringLiteral("Soft_Addr_HScroll(1)"), 20));
    QCOMPARE(m.stationAddress(), 5);
    QCOMPARE(*m.encodeRegister(71, ParameterModel::CurveSource::File), 20);
    // Moving slider 0 is copied into slider 1 and also changes the station address.
    QVERIFY(m.setValue(QStringLiteral("Soft_Addr_HScroll(0)"), 17));
    QCOMPARE(m.value(QStringLiteral("Soft_Addr_HScroll(1)")), 17);
    QCOMPARE(m.stationAddress(), 17);
}

void TestConfigModel::curveDecodeAndEncode()
{
    ParameterModel m;
    // User-defined temperature sender: X 1234 -> "123" -> 1230.
    m.decodeImage(imageWith({{81, 1}, {126, 1234}, {134, 77}}), 20);
    QCOMPARE(m.curves().cell(CurveInput::Temperature, CurveAxis::X, 0, 1), QStringLiteral("123"));
    QCOMPARE(m.curves().cell(CurveInput::Temperature, CurveAxis::Y, 0, 1), QStringLiteral("77"));
    // With column 1 selected, the controller source and the file source send the same column.
    QCOMPARE(*m.encodeRegister(126, ParameterModel::CurveSource::Controller), 1230);
    QCOMPARE(*m.encodeRegister(126, ParameterModel::CurveSource::File), 1230);

    // Temperature sender "Not used": registers ignored, column 0 reads "0".
    ParameterModel n;
    // setCell takes the input, axis, point, column and text, in that order. Point 3 of column 0 is
    // changed before decoding so that the next check can see it being reset.
    n.curves().setCell(CurveInput::Temperature, CurveAxis::X, 3, 0, QStringLiteral("5"));
    n.decodeImage(imageWith({{81, 0}, {126, 1234}, {129, 999}}), 20);
    QCOMPARE(n.curves().column(CurveInput::Temperature, CurveAxis::X, 0), QStringList(8, QStringLiteral("0")));
    // The 1234 in register 126 is not stored in column 1 either. The cell keeps the initial user
    // curve's 0.
    QCOMPARE(n.curves().cell(CurveInput::Temperature, CurveAxis::X, 0, 1), QStringLiteral("0"));

    // Selected standard sender: the writer sends that column, the file column 1.
    ParameterModel s; // temperature sender MKZ (8), column 1 holds the initial user curve
    s.curves().setCell(CurveInput::Temperature, CurveAxis::Y, 0, 8, QStringLiteral("150"));
    QCOMPARE(*s.encodeRegister(134, ParameterModel::CurveSource::Controller), 150);
    // The file source takes column 1, whose Y point 0 from the factory curve is 140.
    QCOMPARE(*s.encodeRegister(134, ParameterModel::CurveSource::File), 140);
    // Fuel and sensor travel from column 1 whatever the sender.
    s.curves().setCell(CurveInput::FuelLevel, CurveAxis::X, 0, 1, QStringLiteral("17.5"));
    // Fuel X is stored in tenths, so "17.5" encodes as 175.
    QCOMPARE(*s.encodeRegister(158, ParameterModel::CurveSource::Controller), 175);
    s.curves().setCell(CurveInput::FuelLevel, CurveAxis::X, 0, 1, QStringLiteral("x"));
    QVERIFY(!s.encodeRegister(158, ParameterModel::CurveSource::Controller));
    // A single cell that does not parse is enough to make the whole image fail to encode.
    QVERIFY(!s.encodeAll(ParameterModel::CurveSource::File));
}

void TestConfigModel::shortBlockUnreadCurvesAreZero_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("registersRead");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("cell");
    const int T = int(CurveInput::Temperature), O = int(CurveInput::OilPressure), F = int(CurveInput::FuelLevel),
              S = int(CurveInput::Sensor), X = int(CurveAxis::X), Y = int(CurveAxis::Y);
    // A read below version 20 covers registers 0..137: temperature X and Y points 0..3.
    QTest::newRow("read 19: temperature X 7 read") << 19 << 138 << T << X << 7 << "55";
    QTest::newRow("read 19: temperature Y 3 read") << 19 << 138 << T << Y << 3 << "555";
    QTest::newRow("read 19: temperature Y 4 not read") << 19 << 138 << T << Y << 4 << "0";
    QTest::newRow("read 19: temperature Y 7 not read") << 19 << 138 << T << Y << 7 << "0";
    QTest::newRow("read 19: oil X 0 not read") << 19 << 138 << O << X << 0 << "0";
    QTest::newRow("read 19: oil Y 7 not read") << 19 << 138 << O << Y << 7 << "0";
    // Below version 20 the fuel and sensor tables are not the controller's: left alone.
    QTest::newRow("read 19: fuel untouched") << 19 << 138 << F << X << 0 << "123";
    QTest::newRow("read 19: sensor untouched") << 19 << 138 << S << Y << 7 << "1234";
    // A file loaded below version 20 gives fields 0..153: oil Y points 0..3.
    QTest::newRow("file 19: oil X 7 read") << 19 << 154 << O << X << 7 << "55";
    QTest::newRow("file 19: oil Y 3 read") << 19 << 154 << O << Y << 3 << "555";
    QTest::newRow("file 19: oil Y 4 not read") << 19 << 154 << O << Y << 4 << "0";
    QTest::newRow("file 19: temperature Y 7 read") << 19 << 154 << T << Y << 7 << "555";
    // Version 20 takes all four curves.
    QTest::newRow("read 20: fuel X 0") << 20 << 190 << F << X << 0 << "55";
    QTest::newRow("read 20: oil Y 7") << 20 << 190 << O << Y << 7 << "555";
}

void TestConfigModel::shortBlockUnreadCurvesAreZero()
{
    QFETCH(int, version);
    QFETCH(int, registersRead);
    QFETCH(int, input);
    QFETCH(int, axis);
    QFETCH(int, point);
    QFETCH(QString, cell);
    QVector<int> regs;
    {
        ParameterModel d;
        regs = *d.encodeAll(ParameterModel::CurveSource::File);
    }
    regs[83] = 1; // fuel sender: user defined (column 1)
    // What the editor held before: another controller's curves everywhere.
    for (int k = 126; k < 190; ++k)
        regs[k] = 1234;
    ParameterModel m;
    m.decodeImage(makeImage(regs), 20);
    // The new image: registers beyond the extent read hold stale bytes that must not count.
    for (int k = 126; k < 190; ++k)
        regs[k] = 555;
    // This overload also takes the number of registers actually read. Registers beyond that count
    // are zeroed or left alone, depending on the version, rather than taken from the image.
    m.decodeImage(makeImage(regs), version, registersRead);
    const auto in = CurveInput(input);
    // The cell is read from whichever column the sender list currently selects for that input.
    QCOMPARE(m.curves().cell(in, CurveAxis(axis), point, m.selectedColumn(in)), cell);
}

void TestConfigModel::roundTrip()
{
    // A configuration far from the defaults, set through the controls.
    ParameterModel a;
    // The two type lists and the AMF option are set before the loop. The loop then leaves the
    // Comb_ lists as they are here.
    QVERIFY(a.setValue(QStringLiteral("Comb_Fule_Type"), 1));
    QVERIFY(a.setValue(QStringLiteral("Comb_Sensor_Type"), 2));
    QVERIFY(a.setValue(QStringLiteral("Module_Option(1)"), 1));
    for (const ControlInfo &c : controlTable()) {
        switch (c.kind) {
        case ControlKind::Slider:
            // Each slider moves to its maximum, or to its minimum when the default already is the
            // maximum, so that every slider is different from the factory value.
            QVERIFY(a.setValue(c.name, c.defaultValue == a.maximum(c.name) ? a.minimum(c.name) : a.maximum(c.name)));
            break;
        case ControlKind::List:
            if (!c.name.startsWith(QLatin1String("Comb_")))
                QVERIFY(a.setValue(c.name, a.entries(c.name).size() - 1));
            break;
        case ControlKind::Check:
            // Among the hide_Check boxes, only (3) and (6) are flipped here. The three crank boxes
            // are set by hand below.
            if (!c.name.startsWith(QLatin1String("hide_Check(")) || c.name.endsWith(QLatin1String("(3)"))
                || c.name.endsWith(QLatin1String("(6)")))
                QVERIFY(a.setValue(c.name, 1 - c.defaultValue));
            break;
        default: break;
        }
    }
    QVERIFY(a.setValue(QStringLiteral("Sensor_HScroll"), 300));
    QVERIFY(a.setValue(QStringLiteral("Soft_Addr_HScroll(1)"), 100));
    // Box 2 is checked before box 1 is cleared, so at least one crank box stays checked at each
    // step. The boxes end as 1, 0, 1, which is crank code 4 (checked at regs[74]).
    QVERIFY(a.setValue(QStringLiteral("hide_Check(2)"), 1));
    QVERIFY(a.setValue(QStringLiteral("hide_Check(1)"), 0));
    QVERIFY(a.setValue(QStringLiteral("Option3"), 1));
    for (auto [name, v] : {std::pair{"CT_Prinary_Text", 6000}, {"Gen_FullLoad_Text", 4000}, {"StartNum_Text", 10},
                           {"Magnetic_pickup", 3000}, {"Generator", 32}})
        QVERIFY(a.setValue(QLatin1String(name), v));
    for (const auto input : {CurveInput::Temperature, CurveInput::OilPressure, CurveInput::FuelLevel, CurveInput::Sensor}) {
        // Every sender is switched to column 1, so both sources encode the same hand-filled
        // points.
        QVERIFY(a.setValue(ParameterModel::senderListName(input), 1));
        for (int p = 0; p < 8; ++p) {
            // The values 10 * p + input and 100 * p + input are different for each input, point
            // and axis. A swapped register therefore shows up in the comparison.
            a.curves().setCell(input, CurveAxis::X, p, 1, QString::number(10 * p + int(input)));
            a.curves().setCell(input, CurveAxis::Y, p, 1, QString::number(100 * p + int(input)));
        }
    }
    const QVector<int> regs = *a.encodeAll(ParameterModel::CurveSource::File);
    // 0x0302 is 3 * 256 + 2: fuel type 1 written with high byte 3, and sensor type 2.
    QCOMPARE(regs[79], 0x0302);
    QCOMPARE(regs[74], 4);
    QCOMPARE(regs[5], 300); // a pressure threshold beyond the temperature range survives the kind change

    ParameterModel b;
    b.decodeImage(makeImage(regs), 20);
    // Decoding the image and encoding it again must give the same 190 registers.
    QCOMPARE(*b.encodeAll(ParameterModel::CurveSource::File), regs);
    QCOMPARE(*b.encodeAll(ParameterModel::CurveSource::Controller), *a.encodeAll(ParameterModel::CurveSource::Controller));
    QCOMPARE(b.moduleTypeName(), QStringLiteral("AMF Module"));

    // And the factory defaults come back unchanged too.
    ParameterModel d, e;
    const QVector<int> def = *d.encodeAll(ParameterModel::CurveSource::File);
    // Decoding the full non-default image first means the defaults must overwrite every changed
    // value. Only registers 0..125 are compared, so the curve block starting at 126 is left out.
    e.decodeImage(makeImage(regs), 20);
    e.decodeImage(makeImage(def), 20);
    QVector<int> back = *e.encodeAll(ParameterModel::CurveSource::File);
    QCOMPARE(back.mid(0, 126), def.mid(0, 126));
}

void TestConfigModel::moduleTypeSwitching()
{
    ParameterModel m;
    const QString out0 = QStringLiteral("Edit_Out_Combo(0)");
    const QString in2 = QStringLiteral("Edit_DIn_Combo(2)");
    // Out the Auto Start layout, entry 6 of the output list and entry 7 of the input list are
    // reserve entries.
    QVERIFY(m.setValue(out0, 6));
    QVERIFY(m.setValue(in2, 9));
    QCOMPARE(m.entries(out0).at(6), QStringLiteral("06 Reserve"));
    QCOMPARE(m.entries(in2).at(7), QStringLiteral("07 Reserve"));

    QSignalSpy spy(&m, &ParameterModel::moduleTypeChanged);
    // Switching to AMF emits moduleTypeChanged once, clears Module_Option(0), and rewrites the
    // entry texts. The selected entries stay the same.
    QVERIFY(m.setValue(QStringLiteral("Module_Option(1)"), 1));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m.moduleTypeName(), QStringLiteral("AMF Module"));
    QCOMPARE(m.text(QStringLiteral("Label55(0)")), QStringLiteral("AMF"));
    QCOMPARE(m.value(QStringLiteral("Module_Option(0)")), 0);
    QCOMPARE(m.entries(out0).at(6), QStringLiteral("06 Mains closed"));
    QCOMPARE(m.value(out0), 6);
    QCOMPARE(m.entries(in2).at(7), QStringLiteral("07 Mains closed input"));
    QCOMPARE(m.value(in2), 9);
    for (const char *n : {"Mains_LV_HScroll", "Start_Timers_HScroll(1)", "ADJ_Label(11)", "MAINS_Freq_Label", "Image2"})
        QVERIFY2(m.isVisible(QLatin1String(n)), n);
    // The mains state list and its label stay hidden while the list is marked empty.
    QVERIFY(!m.isVisible(QStringLiteral("MAINS_State_List")));
    QVERIFY(!m.isVisible(QStringLiteral("MAINS_State_Label")));

    // Changing the empty flag alone does not update visibility. applyModuleTypeLayout must be
    // called afterwards for the list to appear.
    m.setMainsStateListEmpty(false);
    m.applyModuleTypeLayout();
    QVERIFY(m.isVisible(QStringLiteral("MAINS_State_List")));

    // Going back to the Auto Start type restores the reserve texts and hides the mains controls
    // again, including the state list.
    QVERIFY(m.setValue(QStringLiteral("Module_Option(0)"), 1));
    QCOMPARE(m.entries(out0).at(6), QStringLiteral("06 Reserve"));
    QCOMPARE(m.value(out0), 6);
    for (const char *n : {"Mains_LV_HScroll", "Start_Timers_HScroll(1)", "MAINS_State_List", "Test_Lamp(1)"})
        QVERIFY2(!m.isVisible(QLatin1String(n)), n);

    // The controller check changes the layout without touching the options.
    m.setModuleTypeFromController(ModuleType::AMF);
    QCOMPARE(m.moduleTypeName(), QStringLiteral("AMF Module"));
    QCOMPARE(m.value(QStringLiteral("Module_Option(0)")), 1);
    QVERIFY(m.isVisible(QStringLiteral("Mains_OV_HScroll")));

    // Chinese texts of the rewritten entries.
    ParameterModel zh(Language::Chinese);
    QCOMPARE(zh.entries(out0).at(6), QStringLiteral("06 保留"));
    QVERIFY(zh.setValue(QStringLiteral("Module_Option(1)"), 1));
    QCOMPARE(zh.entries(out0).at(6), QStringLiteral("06 市电合闸"));
    QCOMPARE(zh.entries(in2).at(7), QStringLiteral("07 市电合闸状态输入"));
    QCOMPARE(zh.text(QStringLiteral("Module_Label")), QStringLiteral("带检测市电模块"));
}

QTEST_GUILESS_MAIN(TestConfigModel)
#include "tst_config_model.moc"
