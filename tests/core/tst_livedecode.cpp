// The live register map: register values to the texts of the monitoring page, in both languages.
#include "link/crc.h"
#include "monitor/livedecode.h"
#include "monitor/pollingcycle.h"
#include "presentation/vocabulary.h"

#include <QtTest>

using namespace krv;

namespace {

// A 52-register live response with the given "reg=value" pairs, all other registers 0.
QByteArray liveResponse(const QString &regs)
{
    // Builds a Modbus read reply: station 1, function 3, then the byte count 104 (two bytes for
    // each of the 52 registers), so 3 header bytes come before the register data and the CRC.
    QByteArray r(3 + 2 * 52, '\0');
    r[0] = 1;
    r[1] = 3;
    r[2] = char(104);
    // Each space-separated word is read as register=value; an empty string leaves every register
    // at zero, which the sensor-unit rows use.
    for (const QString &pair : regs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int k = pair.section(QLatin1Char('='), 0, 0).toInt();
        const int v = pair.section(QLatin1Char('='), 1, 1).toInt();
        // Registers are big-endian after the 3 header bytes: "24=245" writes 0 to byte 51 and 245
        // to byte 52.
        r[3 + 2 * k] = char(v >> 8);
        r[4 + 2 * k] = char(v & 0xFF);
    }
    // The CRC goes last, so the buffer is a whole frame as it would come off the line.
    appendCrc(r);
    return r;
}

} // namespace

class TstLiveDecode : public QObject
{
    Q_OBJECT
private slots:
    void readoutKeysAreOneEach();
    void readouts_data();
    void readouts();
    void stateLine_data();
    void stateLine();
    void undefinedStatesLeaveTheLine_data();
    void undefinedStatesLeaveTheLine();
    void toggleCaptions();
    void wiringDisplay_data();
    void wiringDisplay();
};

void TstLiveDecode::readouts_data()
{
    QTest::addColumn<QString>("regs");
    QTest::addColumn<int>("toggles");   // bit 0: mains toggle clicked once, bit 1: generator, bit 2: mains twice more
    QTest::addColumn<int>("sensorType"); // Comb_Sensor_Type index
    QTest::addColumn<QString>("key"); // the read-out's stable name
    QTest::addColumn<QString>("text");

    // A value of 32766 shows as "###" for temperature, oil pressure, battery, second battery and
    // the configurable sensor, while power (R26) shows it as a plain number; battery and frequency
    // values are tenths (245 gives 24.5) and the power factor hundredths (85 gives 0.85).
    QTest::newRow("temperature marker") << "17=32766" << 0 << 0 << "temperature" << "###";
    QTest::newRow("temperature below marker") << "17=32765" << 0 << 0 << "temperature" << "32765";
    QTest::newRow("oil pressure marker") << "19=32766" << 0 << 0 << "oil_pressure" << "###";
    QTest::newRow("fuel level") << "21=78" << 0 << 0 << "fuel_level" << "78";
    QTest::newRow("speed") << "23=1500" << 0 << 0 << "rpm" << "1500";
    QTest::newRow("battery marker") << "24=32766" << 0 << 0 << "battery_v" << "###";
    QTest::newRow("battery tenths") << "24=245" << 0 << 0 << "battery_v" << "24.5";
    QTest::newRow("battery zero") << "24=0" << 0 << 0 << "battery_v" << "0.0";
    QTest::newRow("D+ tenths") << "25=7" << 0 << 0 << "charge_v" << "0.7";
    QTest::newRow("second battery marker") << "32=32766" << 0 << 0 << "battery2_v" << "###";
    QTest::newRow("second battery") << "32=276" << 0 << 0 << "battery2_v" << "27.6";
    QTest::newRow("configurable sensor marker") << "30=32766" << 0 << 0 << "config_sensor" << "###";
    QTest::newRow("power has no marker") << "26=32766" << 0 << 0 << "kw" << "32766";
    QTest::newRow("reactive power") << "27=41" << 0 << 0 << "kvar" << "41";
    QTest::newRow("apparent power") << "28=83" << 0 << 0 << "kva" << "83";
    QTest::newRow("power factor") << "29=85" << 0 << 0 << "pf" << "0.85";
    QTest::newRow("power factor one") << "29=100" << 0 << 0 << "pf" << "1.00";
    QTest::newRow("mains frequency") << "6=500" << 0 << 0 << "mains_hz" << "50.0";
    QTest::newRow("generator frequency") << "13=499" << 0 << 0 << "gens_hz" << "49.9";
    QTest::newRow("current") << "16=120" << 0 << 0 << "i3" << "120";
    // Mains phase 1 reads R0 as line-to-neutral and R3 as line-to-line, and phase 3 reads R2 and
    // R5. With toggles 5, the mains view is toggled once at bit 0 and again at bit 2, so it is
    // back at L-N and mains_v3 shows R2 (231), not R5 (401).
    QTest::newRow("mains L-N") << "0=230 3=398" << 0 << 0 << "mains_v1" << "230";
    QTest::newRow("mains L-L after a click") << "0=230 3=398" << 1 << 0 << "mains_v1" << "398";
    QTest::newRow("mains back to L-N") << "2=231 5=401" << 5 << 0 << "mains_v3" << "231";
    // Toggles 1 toggles only the mains view, so the generator still shows line-to-neutral R7; with
    // toggles 2, generator phase 3 shows line-to-line R12.
    QTest::newRow("generator stays L-N") << "7=229 10=397" << 1 << 0 << "gens_v1" << "229";
    QTest::newRow("generator L-L") << "9=232 12=402" << 2 << 0 << "gens_v3" << "402";
    // Run time joins R42 and R43 as hours (1 × 10000 + 2345 = 12345) and adds R44 minutes and R45
    // seconds in two digits. Starts and energy join their pairs the same way: 12 and 34 give
    // 120034, and 6553 and 9999 give 65539999.
    QTest::newRow("run time") << "42=1 43=2345 44=7 45=0" << 0 << 0 << "run_time" << "12345:07:00";
    QTest::newRow("run time on the counter page") << "43=5 44=59 45=9" << 0 << 0 << "run_time" << "5:59:09";
    QTest::newRow("starts") << "46=12 47=34" << 0 << 0 << "starts" << "120034";
    QTest::newRow("energy") << "48=3 49=5" << 0 << 0 << "energy_kwh" << "30005";
    QTest::newRow("energy on the counter page") << "48=6553 49=9999" << 0 << 0 << "energy_kwh" << "65539999";
    // R50 = 123 shows as Version 2.3, and 20 shows as Version 2.0.
    QTest::newRow("version") << "50=123" << 0 << 0 << "version" << "Version 2.3";
    QTest::newRow("version 20") << "50=20" << 0 << 0 << "version" << "Version 2.0";
    // With no registers set, the unit follows only the sensorType index: 1 gives °C, 2 kPa, 3 %,
    // and 0 also gives °C.
    QTest::newRow("sensor unit temperature") << "" << 0 << 1 << "sensor_unit" << "°C";
    QTest::newRow("sensor unit pressure") << "" << 0 << 2 << "sensor_unit" << "kPa";
    QTest::newRow("sensor unit level") << "" << 0 << 3 << "sensor_unit" << "%";
    QTest::newRow("sensor unit none") << "" << 0 << 0 << "sensor_unit" << "°C";
}

void TstLiveDecode::readouts()
{
    QFETCH(QString, regs);
    QFETCH(int, toggles);
    QFETCH(int, sensorType);
    QFETCH(QString, key);
    QFETCH(QString, text);
    // Toggles are applied to the views before decoding, in the order bit 0, bit 1, bit 2, so
    // decodeLiveReadings sees only the final view of each phase set.
    VoltageViews views;
    if (toggles & 1)
        views.toggle(VoltageViews::Mains);
    if (toggles & 2)
        views.toggle(VoltageViews::Generator);
    if (toggles & 4) {
        views.toggle(VoltageViews::Mains);
    }
    Readout r{};
    // The key names the read-out; a key missing from the table fails here with the key printed.
    QVERIFY2(readoutFromKey(key, &r), qPrintable(key));
    const LiveReadings u = decodeLiveReadings(liveResponse(regs), views, {Language::English, sensorType});
    // has() is checked before text(), so a read-out left out of the decode is reported apart from
    // a wrong text.
    QVERIFY2(u.has(r), qPrintable(key));
    QCOMPARE(u.text(r), text);
    // The language changes only the state line.
    const LiveReadings zh = decodeLiveReadings(liveResponse(regs), views, {Language::Chinese, sensorType});
    QCOMPARE(zh.text(r), text);
}

void TstLiveDecode::stateLine_data()
{
    QTest::addColumn<QString>("regs");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("zh");
    // Delays: sequence 5 s (R35), controller 7 s (R37), mains 9 s (R41).
    const QString delays = QStringLiteral(" 35=5 37=7 41=9");
    struct Row {
        const char *states;
        const char *en;
        const char *zh;
    };
    // R36 chooses first: 0, 1, 3 and 4 give their own text with the controller delay R37 (7), and
    // 5 gives Gens Checkself. Then 2 goes on to R38, where 1 gives the transfer rest with R37 and
    // 0 goes on to R40. There, 0 and 1 use the mains delay R41 (9), and 2 goes on to the sequence
    // states in R34, timed by R35 (5). Sequence state 15 keeps the line but with empty text.
    const Row rows[] = {
        {"36=0", "Start delay  7  s", "开机延时  7  秒"},
        {"36=1", "Stop delay  7  s", "停机延时  7  秒"},
        {"36=3", "Bats UV Start  7  s", "电池欠压开机  7  秒"},
        {"36=4", "Bats Normal Stop  7  s", "电池正常关机  7  秒"},
        {"36=5", "Gens Checkself", "机组自检运行"},
        {"36=2 38=1", "Transfer rest  7  s", "开关转换间隔延时  7  秒"},
        {"36=2 38=0 40=0", "Mains normal  9  s", "正常延时  9  秒"},
        {"36=2 38=0 40=1", "Mains abnormal  9  s", "异常延时  9  秒"},
        {"36=2 38=0 40=2 34=0", "Generator Stand-by", "发电机待机"},
        {"36=2 38=0 40=2 34=1", "Preheat time  5  s", "开机预热延时  5  秒"},
        {"36=2 38=0 40=2 34=2", "Fuel output  5  s", "燃油输出延时  5  秒"},
        {"36=2 38=0 40=2 34=3", "Cranking      5  s", "正在起动      5  秒"},
        {"36=2 38=0 40=2 34=4", "Crank rest  5  s", "起动间隔延时  5  秒"},
        {"36=2 38=0 40=2 34=5", "Safe time  5  s", "安全运行延时  5  秒"},
        {"36=2 38=0 40=2 34=6", "Start idle  5  s", "开机怠速延时  5  秒"},
        {"36=2 38=0 40=2 34=7", "Start Warm up  5  s", "开机暖机延时  5  秒"},
        {"36=2 38=0 40=2 34=8", "Gens waiting load", "发电机组等待带载"},
        {"36=2 38=0 40=2 34=9", "Gens normal runing", "发电机组正常运行"},
        {"36=2 38=0 40=2 34=10", "Cooling time  5  s", "停机散热延时  5  秒"},
        {"36=2 38=0 40=2 34=11", "Stop idle  5  s", "停机怠速延时  5  秒"},
        {"36=2 38=0 40=2 34=12", "ETS hold time  5  s", "得电停机延时  5  秒"},
        {"36=2 38=0 40=2 34=13", "Wait stop 5  s", "等待发电机停稳 5  秒"},
        {"36=2 38=0 40=2 34=14", "Failed to stop", "发电机组停机失败"},
        {"36=2 38=0 40=2 34=15", "", ""},
        // Only the low bytes select the state.
        {"36=258 38=256 40=514 34=259", "Cranking      5  s", "正在起动      5  秒"},
    };
    // Each row is named by its register string, and the delays are appended after it, which is why
    // that constant starts with a space. The last row traces as 258 = 0x0102 (low byte 2), 256
    // (low byte 0), 514 = 0x0202 (low byte 2), 259 (low byte 3), which gives Cranking.
    for (const Row &r : rows)
        QTest::newRow(r.states) << QString::fromLatin1(r.states) + delays << QString::fromUtf8(r.en)
                                << QString::fromUtf8(r.zh);
}

void TstLiveDecode::stateLine()
{
    QFETCH(QString, regs);
    QFETCH(QString, en);
    QFETCH(QString, zh);
    const QByteArray rx = liveResponse(regs);
    const VoltageViews views;
    const auto line = [&](Language lang) {
        const LiveReadings r = decodeLiveReadings(rx, views, {lang, 0});
        return r.has(Readout::StateLine) ? r.text(Readout::StateLine) : QStringLiteral("<none>");
    };
    QCOMPARE(line(Language::English), en);
    QCOMPARE(line(Language::Chinese), zh);
}

void TstLiveDecode::undefinedStatesLeaveTheLine_data()
{
    QTest::addColumn<QString>("regs");
    // Values past the tables at each level of the R36, R38, R40 chain: controller 6, transfer 2,
    // mains 3.
    QTest::newRow("controller state 6") << "36=6";
    QTest::newRow("transfer state 2") << "36=2 38=2";
    QTest::newRow("mains state 3") << "36=2 38=0 40=3";
}

void TstLiveDecode::undefinedStatesLeaveTheLine()
{
    QFETCH(QString, regs);
    const LiveReadings u = decodeLiveReadings(liveResponse(regs), VoltageViews(), {Language::English, 0});
    // An unknown state at any level leaves no state line at all, rather than an empty one.
    QVERIFY(!u.has(Readout::StateLine));
    QVERIFY(u.has(Readout::Temperature)); // the rest is decoded as usual
}

void TstLiveDecode::toggleCaptions()
{
    using D = DisplayItem;
    VoltageViews v;
    // The button shows the view a click switches to and the label shows the view on display, so a
    // fresh VoltageViews reads L-L on the button and L-N on the label.
    QCOMPARE(v.captions().texts.value(D::MainsViewButton), QStringLiteral("L-L"));
    QCOMPARE(v.captions().texts.value(D::MainsViewLabel), QStringLiteral("L-N"));
    v.toggle(VoltageViews::Mains);
    const DisplayUpdate u = v.captions();
    QCOMPARE(u.texts.value(D::MainsViewButton), QStringLiteral("L-N"));
    QCOMPARE(u.texts.value(D::MainsViewLabel), QStringLiteral("L-L"));
    // Toggling the mains swaps only the mains pair; the generator pair keeps its starting
    // captions.
    QCOMPARE(u.texts.value(D::GensViewButton), QStringLiteral("L-L"));
    QCOMPARE(u.texts.value(D::GensViewLabel), QStringLiteral("L-N"));
}

namespace {
// "G2" stands for the value, frame and unit of generator phase 2 (likewise G3, M2, M3); "G2.v"
// for the value alone, "G2.fu" for the frame and the unit. "G1" is generator phase 1's value,
// "MainsToggle" and "GensToggle" the L-N / L-L toggle buttons. Items in their order, as numbers.
QList<int> expandPhases(const QString &words)
{
    using D = DisplayItem;
    // A group word without a suffix adds value, frame and unit; with a suffix, the letters v, f
    // and u pick those items, so "G2.fu" adds GensPhase2Frame and GensPhase2Unit.
    static const QMap<QString, QList<D>> groups = {
        {QStringLiteral("G2"), {D::GensPhase2Value, D::GensPhase2Frame, D::GensPhase2Unit}},
        {QStringLiteral("G3"), {D::GensPhase3Value, D::GensPhase3Frame, D::GensPhase3Unit}},
        {QStringLiteral("M2"), {D::MainsPhase2Value, D::MainsPhase2Frame, D::MainsPhase2Unit}},
        {QStringLiteral("M3"), {D::MainsPhase3Value, D::MainsPhase3Frame, D::MainsPhase3Unit}}};
    static const QMap<QString, D> single = {{QStringLiteral("G1"), D::GensPhase1Value},
                                            {QStringLiteral("MainsToggle"), D::MainsViewButton},
                                            {QStringLiteral("GensToggle"), D::GensViewButton}};
    QList<int> out;
    for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString g = w.section(QLatin1Char('.'), 0, 0);
        const QString part = w.section(QLatin1Char('.'), 1);
        // A word that is not a group is looked up whole in single, so it takes no suffix.
        if (!groups.contains(g)) {
            out << int(single.value(w));
            continue;
        }
        const QList<D> &items = groups[g];
        if (part.isEmpty() || part.contains(QLatin1Char('v')))
            out << int(items[0]);
        if (part.isEmpty() || part.contains(QLatin1Char('f')))
            out << int(items[1]);
        if (part.isEmpty() || part.contains(QLatin1Char('u')))
            out << int(items[2]);
    }
    // The list is sorted ascending so the written order of the words does not matter;
    // wiringDisplay compares it with the items gathered from the visible map in that map's
    // iteration order.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// The voltage display follows the AC wiring code of the configuration.
void TstLiveDecode::wiringDisplay_data()
{
    // Codes 0 to 3 are the wiring codes exercised here; amf selects the AMF module type, and false
    // selects AutoStart.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("amf");
    QTest::addColumn<QString>("mainsLabel"); // the mains view label before
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("toggles"); // "enabled", "disabled" or "untouched"
    QTest::addColumn<QString>("captions"); // buttons then labels, or "" when untouched

    // Code 0 shows every generator phase and, only for AMF, the mains phases and mains toggle, and
    // leaves the toggles as they were set. For code 1 the mains label read beforehand decides:
    // with L-N, ASM shows the generator phase 2 frame and unit, and AMF shows all of generator and
    // mains phase 2 with the mains toggle; with L-L, those are hidden along with phase 3.
    QTest::newRow("3 phase 4 wire, ASM") << 0 << false << "L-N"
        << "G1 G2 G3 GensToggle" << "" << "untouched" << "";
    QTest::newRow("3 phase 4 wire, AMF") << 0 << true << "L-N"
        << "G1 G2 G3 M2 M3 MainsToggle GensToggle" << "" << "untouched" << "";
    QTest::newRow("2 phase 3 wire, ASM, L-N") << 1 << false << "L-N" << "G2.fu" << "G3 M3" << "enabled" << "";
    QTest::newRow("2 phase 3 wire, ASM, L-L") << 1 << false << "L-L" << "" << "G2.fu G3 M3" << "enabled" << "";
    QTest::newRow("2 phase 3 wire, AMF, L-N") << 1 << true << "L-N"
        << "G2 M2 MainsToggle" << "G3 M3" << "enabled" << "";
    QTest::newRow("2 phase 3 wire, AMF, L-L") << 1 << true << "L-L" << "" << "G2 M2 G3 M3" << "enabled" << "";
    // Single phase hides phases 2 and 3 and fixes L-L buttons with L-N labels; 3 phase 3 wire
    // shows the phases and fixes all four captions to L-L. Both disable the toggles.
    QTest::newRow("single phase, AMF") << 2 << true << "L-L" << "" << "G2 M2 G3 M3" << "disabled"
        << "L-L L-L L-N L-N";
    QTest::newRow("single phase, ASM") << 2 << false << "L-N" << "" << "G2 M2 G3 M3" << "disabled"
        << "L-L L-L L-N L-N";
    QTest::newRow("3 phase 3 wire, ASM") << 3 << false << "L-N" << "G1 G2 G3" << "" << "disabled"
        << "L-L L-L L-L L-L";
    QTest::newRow("3 phase 3 wire, AMF") << 3 << true << "L-N" << "G1 G2 G3 M2 M3" << "" << "disabled"
        << "L-L L-L L-L L-L";
}

void TstLiveDecode::wiringDisplay()
{
    QFETCH(int, code);
    QFETCH(bool, amf);
    QFETCH(QString, mainsLabel);
    QFETCH(QString, shown);
    QFETCH(QString, hidden);
    QFETCH(QString, toggles);
    QFETCH(QString, captions);

    VoltageViews views;
    views.setButtonCaption(0, QStringLiteral("L-N")); // the mains view toggled to line-to-line
    views.setLabelCaption(0, mainsLabel);
    views.setButtonsEnabled(toggles == u"disabled"); // the opposite of what the rule sets

    // Only the wiring code is set; captionDisplay applies its rule to views itself, which is why
    // the enabled state and captions are read back from views afterwards.
    DisplayCaptions c;
    c.acSystem = code;
    const DisplayUpdate u = PollingCycle::captionDisplay(c, amf ? ModuleType::AMF : ModuleType::AutoStart, views);
    // The visible map is split into shown and hidden items. Items it leaves out appear in neither
    // list, so the two comparisons together check exactly which items the rule touches.
    QList<int> on, off;
    for (auto it = u.visible.cbegin(); it != u.visible.cend(); ++it)
        (it.value() ? on : off) << int(it.key());
    QCOMPARE(on, expandPhases(shown));
    QCOMPARE(off, expandPhases(hidden));
    QCOMPARE(views.buttonsEnabled(), toggles == u"enabled");
    // Captions are checked only where the row gives them, in the order button 0, button 1, label
    // 0, label 1.
    if (!captions.isEmpty()) {
        const QString now = QStringList{views.buttonCaption(0), views.buttonCaption(1), views.labelCaption(0),
                                        views.labelCaption(1)}.join(QLatin1Char(' '));
        QCOMPARE(now, captions);
    }

    // An unknown code changes nothing at all.
    VoltageViews before;
    // The buttons start disabled, so the check after captionDisplay shows that code 5 did not
    // enable them.
    before.setButtonsEnabled(false);
    c.acSystem = 5;
    QVERIFY(PollingCycle::captionDisplay(c, ModuleType::AMF, before).visible.isEmpty());
    QVERIFY(!before.buttonsEnabled());
}

void TstLiveDecode::readoutKeysAreOneEach()
{
    // The table's rows stand in the order of the read-outs: each key leads back to its read-out.
    QSet<QString> keys;
    // Walks every read-out index: each key must be non-empty and unique, and must map back to the
    // same index through readoutFromKey.
    for (int i = 0; i < ReadoutCount; ++i) {
        const QString key = readoutKey(Readout(i));
        QVERIFY2(!key.isEmpty() && !keys.contains(key), qPrintable(key));
        keys << key;
        Readout back{};
        QVERIFY(readoutFromKey(key, &back));
        QCOMPARE(int(back), i);
    }
    Readout none{};
    // A name that is not in the table is refused.
    QVERIFY(!readoutFromKey(QStringLiteral("Wt_Label"), &none));
}

QTEST_GUILESS_MAIN(TstLiveDecode)
#include "tst_livedecode.moc"
