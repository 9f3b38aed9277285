// Every editor control's range and steps and every code list in both languages, written out as
// the controller's documentation gives them, against what the editor offers. A range one step
// too wide or a list entry changed in one language fails here.
#include "config/controltable.h"
#include "config/parametermodel.h"
#include "presentation/vocabulary.h"

#include <QtTest>

using namespace krv;

namespace {

// Name of an indexed control, e.g. idx("Combo2", 3) gives "Combo2(3)".
QString idx(const char *base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// Entries are separated by '|' only, so commas inside an entry such as "3 phase,4 wire" stay in
// it; UTF-8 decoding keeps the Chinese literals intact.
QStringList split(const char *entries)
{
    return QString::fromUtf8(entries).split(QLatin1Char('|'));
}

// "NN Reserved" ... for codes first..last.
QStringList reserved(int first, int last, const char *word)
{
    // Codes are padded to two digits: reserved(21, 31, "Reserved") gives "21 Reserved" through "31
    // Reserved", eleven entries; first greater than last gives an empty list.
    QStringList out;
    for (int c = first; c <= last; ++c)
        out << QStringLiteral("%1 %2").arg(c, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(word));
    return out;
}

// Digital input functions as the lists show them, codes 0..31, "Auto Start Module".
QStringList inputList(bool zh)
{
    // 21 listed entries for codes 00 to 20 plus eleven reserved ones make the 32 codes.
    return zh ? split("00 未使用|01 温度高报警输入|02 油压低报警输入|03 外部警告输入|04 紧急停机报警输入|"
                      "05 温度过高时散热停机|06 发电合闸状态输入|07 保留|08 温度高停机禁止|09 油压低停机禁止|"
                      "10 远端开机输入|11 燃油位低警告输入|12 冷却液位低警告输入|13 燃油位低停机输入|"
                      "14 冷却液位低停机输入|15 自动开机禁止|16 保留|17 保留|18 面板按键禁止|19 手自动模式转换|20 门禁")
                    + reserved(21, 31, "保留")
              : split("00 Not used|01 High Temperature input|02 Low oil pressure warning input|03 Auxiliary warning|"
                      "04 Emergency stop input|05 High Temperature stop input|06 Generator closed input|07 Reserve|"
                      "08 Inhibit high temperature stop|09 Inhibit low oil pressure stop|10 Remote start|"
                      "11 Fuel level warn|12 Coolant level warn|13 Fuel level shutdown|14 Coolant level shutdown|"
                      "15 Inhibit start auto|16 Reserved|17 Reserved|18 Panel Lock|19 Man/Auto Switch|20 Access Control")
                    + reserved(21, 31, "Reserved");
}

// Relay output functions as the lists show them, codes 0..17, "Auto Start Module".
QStringList outputList(bool zh)
{
    // Eighteen entries, codes 00 to 17, with no reserved tail, unlike the monitoring captions
    // further down.
    return zh ? split("00 未使用|01 公共报警输出|02 得电停机控制|03 怠速控制|04 预热控制|05 发电合闸|06 保留|07 分闸|"
                      "08 升速控制|09 降速控制|10 机组运行输出|11 燃油泵控制|12 高速控制|13 系统在自动模式|"
                      "14 燃油继电器输出|15 充磁输出|16 冷却风机输出|17 百叶窗控制")
              : split("00 Not used|01 Common alarm|02 Energized to stop|03 Idle control|04 Preheat control|"
                      "05 Close Generator|06 Reserve|07 Open ATS|08 Raise speed enegised|09 Drop speed enegised|"
                      "10 Generator run output|11 Fuel pump control|12 High speed control|13 In auto mode|"
                      "14 Fuel relay output|15 Excite generator|16 Cooler output|17 Louver control");
}

// Ten sender entries, indexes 0 to 9; the lists below expect index 8 selected by default.
const char *const SenderEn = "Not used|User defined resistive type|VDO|MKT|MKL|CURTIS|DATCON|VOLVO-EC|MKZ|Reserved";
const char *const SenderZh = "不使用|自定义电阻型|VDO|MKT|MKL|CURTIS|DATCON|VOLVO-EC|MKZ|保留";
// The Chinese oil list differs from SenderZh only in its DATCON entry; the English oil list is
// SenderEn itself.
const char *const OilSenderZh = "不使用|自定义电阻型|VDO|MKT|MKL|CURTIS|DATCON(10Bar电阻型)|VOLVO-EC|MKZ|保留";
// Six fuel sender entries, default index 3.
const char *const FuelSenderEn = "Not used|User defined resistive type|MKT|MKL|Reserved|Reserved";
const char *const FuelSenderZh = "不使用|自定义电阻型|MKT|MKL|保留|保留";

} // namespace

// Every check builds a fresh ParameterModel, so no setting made in one row affects another.
class TstParameterTables : public QObject
{
    Q_OBJECT
private slots:
    void rangesAndSteps_data();
    void rangesAndSteps();
    void sensorThresholdFollowsItsKind_data();
    void sensorThresholdFollowsItsKind();
    void lists_data();
    void lists();
    void mainsEntriesFollowTheModuleType_data();
    void mainsEntriesFollowTheModuleType();
    void sensorCurveListFollowsItsKind_data();
    void sensorCurveListFollowsItsKind();
    void monitoringCaptions_data();
    void monitoringCaptions();
};

void TstParameterTables::rangesAndSteps_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // For sliders the two step columns map to ControlInfo's smallStep and largeStep.
    QTest::addColumn<int>("step");     // small step; a spinner's increment
    QTest::addColumn<int>("pageStep"); // sliders only, 0 for spinners
    // Each row is named after its control, so a failure names the control.
    auto row = [](const QString &c, int lo, int hi, int step, int page) {
        QTest::newRow(qPrintable(c)) << c << lo << hi << step << page;
    };
    // Sliders always have a small step of 1; only the page step varies.
    auto slider = [&](const QString &c, int lo, int hi, int page) { row(c, lo, hi, 1, page); };
    slider(QStringLiteral("Mains_LV_HScroll"), 30, 620, 50);
    slider(QStringLiteral("Mains_OV_HScroll"), 30, 620, 50);
    slider(QStringLiteral("Gens_LV_HScroll"), 30, 620, 50);
    slider(QStringLiteral("Gens_OV_HScroll"), 30, 620, 50);
    slider(QStringLiteral("Gens_LF_HScroll"), 0, 750, 100);
    slider(QStringLiteral("Gens_OF_HScroll"), 0, 750, 100);
    slider(QStringLiteral("Gen_LS_Hscroll"), 0, 6000, 100);
    slider(QStringLiteral("Gen_OS_Hscroll"), 0, 6000, 100);
    slider(QStringLiteral("Bat_LV_HScroll"), 40, 300, 10);
    slider(QStringLiteral("Bat_OV_HScroll"), 120, 400, 10);
    slider(QStringLiteral("Charge_Volt_HScroll"), 0, 300, 10);
    slider(QStringLiteral("Low_Oil_Hscroll"), 0, 400, 10);
    slider(QStringLiteral("HScroll1"), 0, 100, 10);
    slider(QStringLiteral("HScroll2"), 0, 100, 10);
    // Each pair is {minimum, maximum} for Low_Fuel_HScroll(0) to (4).
    const int fuel[5][2] = {{0, 100}, {0, 100}, {0, 5000}, {0, 9999}, {0, 500}};
    for (int i = 0; i < 5; ++i)
        slider(idx("Low_Fuel_HScroll", i), fuel[i][0], fuel[i][1], 10);
    slider(QStringLiteral("OICurrent_Trip"), 50, 130, 1);
    slider(QStringLiteral("Gen_MagDis"), 0, 3000, 1);
    slider(QStringLiteral("Gen_FDis"), 100, 300, 1);
    slider(QStringLiteral("Gen_OPDis"), 0, 400, 1);
    slider(idx("Soft_Addr_HScroll", 0), 1, 254, 10);
    slider(idx("Soft_Addr_HScroll", 1), 1, 254, 10);
    // {minimum, maximum} for High_Water_HScroll(0) to (11), all with page step 10.
    const int water[12][2] = {{80, 140}, {0, 140}, {0, 140}, {30, 620}, {30, 620}, {0, 750},
                              {0, 750},  {50, 130}, {80, 140}, {0, 400}, {50, 600}, {50, 600}};
    for (int i = 0; i < 12; ++i)
        slider(idx("High_Water_HScroll", i), water[i][0], water[i][1], 10);
    for (int i = 0; i < 5; ++i)
        slider(idx("Analog_Timers_HScroll", i), 0, 200, 1);
    slider(QStringLiteral("Sensor_HScroll"), 80, 140, 10); // a temperature sensor, as after start-up
    // Each triple is {minimum, maximum, page step} for Start_Timers_HScroll(0) to (11).
    const int start[12][3] = {{0, 3600, 60}, {0, 3600, 60}, {0, 3600, 60}, {0, 300, 60},  {3, 60, 1},    {3, 60, 10},
                              {1, 60, 10},   {0, 3600, 60}, {0, 3600, 60}, {0, 500, 60}, {0, 500, 60}, {0, 6000, 60}};
    for (int i = 0; i < 12; ++i)
        slider(idx("Start_Timers_HScroll", i), start[i][0], start[i][1], start[i][2]);
    // Same layout for Load_Timers_HScroll(0) to (11).
    const int load[12][3] = {{0, 3600, 60}, {3, 3600, 60}, {0, 3600, 60}, {0, 120, 10}, {0, 120, 10}, {0, 200, 1},
                             {0, 200, 1},   {0, 3600, 1},  {0, 999, 1},   {0, 100, 1},  {0, 200, 1},  {0, 200, 1}};
    for (int i = 0; i < 12; ++i)
        slider(idx("Load_Timers_HScroll", i), load[i][0], load[i][1], load[i][2]);
    // Spinners get page step 0, so their largeStep goes unchecked.
    row(QStringLiteral("StartNum_Text"), 1, 10, 1, 0);
    row(QStringLiteral("Magnetic_pickup"), 1, 3000, 1, 0);
    // Steps by 2 from 2 to 32.
    row(QStringLiteral("Generator"), 2, 32, 2, 0);
    row(QStringLiteral("CT_Prinary_Text"), 5, 6000, 1, 0);
    row(QStringLiteral("Gen_FullLoad_Text"), 5, 500, 1, 0); // its maximum is the CT primary (500)
}

void TstParameterTables::rangesAndSteps()
{
    QFETCH(QString, control);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, pageStep);
    // What the widgets are built from.
    const ControlInfo *info = findControl(control);
    QVERIFY(info);
    QCOMPARE(info->smallStep, step);
    // A page step of 0 marks a spinner, whose largeStep is not compared.
    if (pageStep)
        QCOMPARE(info->largeStep, pageStep);
    // What the editor accepts: both ends, nothing beyond.
    ParameterModel m;
    QCOMPARE(m.minimum(control), minimum);
    QCOMPARE(m.maximum(control), maximum);
    // A value one past either end must be refused and reported false.
    QVERIFY(!m.setValue(control, minimum - 1));
    QVERIFY(!m.setValue(control, maximum + 1));
    // Both ends are then set and read back, so the limits are inclusive.
    QVERIFY(m.setValue(control, minimum));
    QCOMPARE(m.value(control), minimum);
    QVERIFY(m.setValue(control, maximum));
    QCOMPARE(m.value(control), maximum);
}

void TstParameterTables::sensorThresholdFollowsItsKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("minCaption");
    QTest::addColumn<QString>("maxCaption");
    // Kind 0, digital input 4, keeps the temperature range and captions.
    QTest::newRow("digital input 4") << 0 << 80 << 140 << "80°C" << "140°C";
    QTest::newRow("temperature") << 1 << 80 << 140 << "80°C" << "140°C";
    QTest::newRow("pressure") << 2 << 0 << 400 << "0kPa" << "400kPa";
    QTest::newRow("fuel level") << 3 << 0 << 100 << "0%" << "100%";
}

void TstParameterTables::sensorThresholdFollowsItsKind()
{
    QFETCH(int, kind);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, minCaption);
    QFETCH(QString, maxCaption);
    const QString s = QStringLiteral("Sensor_HScroll");
    ParameterModel m;
    // For kind 2 this first sets 0 and then 2; for kind 0 it sets 1 and then 0, so the second set
    // is always a change.
    QVERIFY(m.setValue(QStringLiteral("Comb_Sensor_Type"), kind == 0 ? 1 : 0)); // a change, so the handling runs
    QVERIFY(m.setValue(QStringLiteral("Comb_Sensor_Type"), kind));
    QCOMPARE(m.minimum(s), minimum);
    QCOMPARE(m.maximum(s), maximum);
    // Captions put the unit right after the number, with no space, e.g. "0kPa".
    QCOMPARE(m.minimumCaption(s), minCaption);
    QCOMPARE(m.maximumCaption(s), maxCaption);
    QVERIFY(!m.setValue(s, maximum + 1));
    QVERIFY(!m.setValue(s, minimum - 1));
}

void TstParameterTables::lists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("chinese");
    // Entries and the default selection as they stand after start-up, as an Auto Start Module.
    QTest::addColumn<QStringList>("entries"); // after start-up ("Auto Start Module")
    QTest::addColumn<int>("selected");
    // Adds "<list> en" and "<list> zh" rows with the same default index in both languages.
    auto both = [](const QString &list, const QStringList &en, const QStringList &zh, int selected) {
        QTest::addRow("%s en", qPrintable(list)) << list << false << en << selected;
        QTest::addRow("%s zh", qPrintable(list)) << list << true << zh << selected;
    };
    both(idx("Edit_Misc_ACsys_Combo", 0), split("3 phase,4 wire|2 phase,3 wire|Single phase,2 wire|3 phase,3 wire"),
         split("3相4线|2相3线|单相2线|3相3线"), 0);
    // Default index 1.
    both(QStringLiteral("CmbModuleLanguage"), split("English|Chinese|Spanish|Russian|Turkish"),
         split("英语|简体中文|西班牙文|俄文|土耳其语"), 1);
    both(QStringLiteral("Edit_TemIn_Combo"), split(SenderEn), split(SenderZh), 8);
    both(QStringLiteral("Edit_OilIn_Combo"), split(SenderEn), split(OilSenderZh), 8);
    both(QStringLiteral("Edit_SenIn_Combo"), split(SenderEn), split(SenderZh), 8);
    both(QStringLiteral("Edit_FulIn_Combo"), split(FuelSenderEn), split(FuelSenderZh), 3);
    // Combo2(0) to (3) share one list with default index 1.
    for (int i = 0; i < 4; ++i)
        both(idx("Combo2", i), split("Indication|Warn|Shutdown"), split("指示|警告|报警停机"), 1);
    both(QStringLiteral("Comb_Fule_Type"), split("Digital Input3 Set|Fuel Level Sensor"), split("开关量输入3配置|液位传感器"), 0);
    both(QStringLiteral("Comb_Sensor_Type"),
         split("Digital Input4 Set|Temperature Sensor|Oil Pressure Sensor|Fuel Level Sensor"),
         split("开关量输入4配置|温度传感器|压力传感器|液位传感器"), 0);
    both(idx("Edit_Misc_ACsys_Combo", 5), split("Warn|Shutdown"), split("警告|停机"), 0);
    for (int i = 0; i < 5; ++i)
        both(idx("Combo1", i), split("Close to activate|Open to activate"), split("闭合有效|断开有效"), 0);
    // Default codes for Edit_DIn_Combo(0) to (4), in order.
    const int inputs[5] = {1, 2, 10, 11, 12};
    for (int i = 0; i < 5; ++i)
        both(idx("Edit_DIn_Combo", i), inputList(false), inputList(true), inputs[i]);
    // Default codes for Edit_Out_Combo(0) to (4); (4) defaults to 6, the entry the AMF test
    // rewrites.
    const int outputs[5] = {14, 2, 3, 5, 6};
    for (int i = 0; i < 5; ++i)
        both(idx("Edit_Out_Combo", i), outputList(false), outputList(true), outputs[i]);
}

void TstParameterTables::lists()
{
    QFETCH(QString, list);
    QFETCH(bool, chinese);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    // The model's language picks the entry texts; the selected index does not depend on it.
    ParameterModel m(chinese ? Language::Chinese : Language::English);
    QCOMPARE(m.entries(list), entries);
    QCOMPARE(m.value(list), selected);
    // Nothing beyond the last entry can be chosen.
    QVERIFY(!m.setValue(list, int(entries.size())));
    QVERIFY(m.setValue(list, int(entries.size()) - 1));
}

void TstParameterTables::mainsEntriesFollowTheModuleType_data()
{
    QTest::addColumn<bool>("chinese");
    // The AMF module rewrites only output code 6 and input code 7.
    QTest::addColumn<QString>("output6");
    QTest::addColumn<QString>("input7");
    QTest::newRow("en") << false << "06 Mains closed" << "07 Mains closed input";
    QTest::newRow("zh") << true << "06 市电合闸" << "07 市电合闸状态输入";
}

void TstParameterTables::mainsEntriesFollowTheModuleType()
{
    QFETCH(bool, chinese);
    QFETCH(QString, output6);
    QFETCH(QString, input7);
    ParameterModel m(chinese ? Language::Chinese : Language::English);
    QVERIFY(m.setValue(idx("Module_Option", 1), 1)); // "AMF Module"
    // The expected AMF lists are the Auto Start lists with those two entries replaced.
    QStringList outputs = outputList(chinese), inputs = inputList(chinese);
    outputs[6] = output6;
    inputs[7] = input7;
    // The rewrite applies to all five controls of each kind.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(m.entries(idx("Edit_Out_Combo", i)), outputs);
        QCOMPARE(m.entries(idx("Edit_DIn_Combo", i)), inputs);
    }
    QCOMPARE(m.value(idx("Edit_Out_Combo", 4)), 6); // the selection survives the rewrite
    // Choosing Module_Option(0) brings back the unchanged Auto Start lists.
    QVERIFY(m.setValue(idx("Module_Option", 0), 1));
    QCOMPARE(m.entries(idx("Edit_Out_Combo", 0)), outputList(chinese));
    QCOMPARE(m.entries(idx("Edit_DIn_Combo", 0)), inputList(chinese));
}

void TstParameterTables::sensorCurveListFollowsItsKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    // Pressure in Chinese uses the oil sender list, fuel level the six-entry fuel list; each kind
    // has its own default index.
    QTest::newRow("pressure en") << 2 << false << split(SenderEn) << 8;
    QTest::newRow("pressure zh") << 2 << true << split(OilSenderZh) << 8;
    QTest::newRow("fuel level en") << 3 << false << split(FuelSenderEn) << 3;
    QTest::newRow("fuel level zh") << 3 << true << split(FuelSenderZh) << 3;
    QTest::newRow("temperature zh") << 1 << true << split(SenderZh) << 8;
}

void TstParameterTables::sensorCurveListFollowsItsKind()
{
    QFETCH(int, kind);
    QFETCH(bool, chinese);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    ParameterModel m(chinese ? Language::Chinese : Language::English);
    // The default kind is 0, so setting any of these kinds is a change and rewrites
    // Edit_SenIn_Combo.
    QVERIFY(m.setValue(QStringLiteral("Comb_Sensor_Type"), kind));
    QCOMPARE(m.entries(QStringLiteral("Edit_SenIn_Combo")), entries);
    QCOMPARE(m.value(QStringLiteral("Edit_SenIn_Combo")), selected);
}

void TstParameterTables::monitoringCaptions_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<bool>("amf");
    QTest::addColumn<QStringList>("outputs"); // outConfig of codes 0..25
    QTest::addColumn<QStringList>("inputs");  // inputConfigText of codes 0..31

    // The monitoring texts differ from the editor lists in wording and run to code 25: 18 entries
    // plus reserved(18, 25).
    QStringList outEn = split("00 Not used|01 Common alarm|02 Energized to stop|03 Idle control|04 Preheat control|"
                              "05 Close gens|06 Not used|07 Open ATS|08 Raise speed|09 Drop speed|"
                              "10 Generator run output|11 Fuel pump control|12 High speed control|13 In auto mode|"
                              "14 Fuel relay output|15 Excite generator|16 Cooler output|17 Louver control")
                        + reserved(18, 25, "Reserve");
    // The Chinese monitoring texts are the editor's list plus reserved 18 to 25, except code 9,
    // which has no leading zero.
    QStringList outZh = outputList(true) + reserved(18, 25, "保留");
    outZh[9] = QStringLiteral("9 降速控制");
    QStringList inEn = split("00 Not used|01 High temp input|02 Low pressure input|03 Warn input|"
                             "04 Emergency stop input|05 WTH STOP by cool|06 Gens closed input|07 Reserve|"
                             "08 Inhibit WTH STOP|09 Inhibit OPL STOP|10 Remote start|11 Fuel level warn|"
                             "12 Coolant level warn|13 Fuel level shutdown|14 Coolant level shutdown|"
                             "15 Inhibit start auto|16 Reserved|17 Reserved|18 Panel Lock|19 Man/Auto Switch|"
                             "20 Access Control")
                       + reserved(21, 31, "Reserved");
    // Chinese input texts are exactly the editor's list.
    QStringList inZh = inputList(true);
    QTest::newRow("en, Auto Start Module") << false << false << outEn << inEn;
    QTest::newRow("zh, Auto Start Module") << true << false << outZh << inZh;
    // The Auto Start rows above hold their own copies, so these edits only reach the AMF rows.
    outEn[6] = QStringLiteral("06 Close mains");
    inEn[7] = QStringLiteral("07 Mains closed input");
    outZh[6] = QStringLiteral("06 市电合闸");
    inZh[7] = QStringLiteral("07 市电合闸状态输入");
    QTest::newRow("en, AMF Module") << false << true << outEn << inEn;
    QTest::newRow("zh, AMF Module") << true << true << outZh << inZh;
}

void TstParameterTables::monitoringCaptions()
{
    QFETCH(bool, chinese);
    QFETCH(bool, amf);
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, inputs);
    const Language lang = chinese ? Language::Chinese : Language::English;
    const ModuleType type = amf ? ModuleType::AMF : ModuleType::AutoStart;
    QStringList out, in;
    // Codes run one past each end, -1 and 26, to check that an unknown code gives an empty text.
    for (int c = -1; c <= 26; ++c)
        out << outConfig(qint16(c), lang, type);
    // Input codes likewise from -1 to 32.
    for (int c = -1; c <= 32; ++c)
        in << inputConfigText(qint16(c), lang, type);
    // The expected list is wrapped in one empty string on each side for the two out-of-range
    // codes.
    QCOMPARE(out, QStringList{QString()} + outputs + QStringList{QString()});
    QCOMPARE(in, QStringList{QString()} + inputs + QStringList{QString()});
}

// Expands to a main() that runs every private slot of TstParameterTables under a QCoreApplication,
// with no GUI.
QTEST_GUILESS_MAIN(TstParameterTables)
#include "tst_parameter_tables.moc"
