// Status coils to lamps, indicators and the four state lists; the alarm timer's visibility and blink.
#include "link/crc.h"
#include "monitor/statusdisplay.h"

#include <QtTest>

using namespace krv;

namespace {

// A 15-byte coil response with the listed coils set.
QByteArray coils(const QList<int> &set)
{
    // Address 1, function 1 (Read Coils) and a byte count of 10, followed by 10 data bytes
    // covering coils 0 to 79. The appended CRC makes 15 bytes.
    QByteArray r(13, '\0');
    r[0] = 1;
    r[1] = 1;
    r[2] = 10;
    // Coil c sets bit c % 8 of data byte 3 + c / 8. For example, coil 49 is bit 1 of byte 9.
    for (int c : set)
        r[3 + c / 8] = char(quint8(r[3 + c / 8]) | (1 << (c % 8)));
    appendCrc(r);
    return r;
}

using Reads = QList<QList<int>>;

} // namespace

class TstStatusDisplay : public QObject
{
    Q_OBJECT
private slots:
    void everyCoil_data();
    void everyCoil();
    void lists_data();
    void lists();
    void sensorVariants_data();
    void sensorVariants();
    void lampsAndIndicators_data();
    void lampsAndIndicators();
    void commonAlarmBlinksPerRead();
    void alarmTimerVisibilityAndBlink();
};

// Every status coil alone: the list it goes to with its text in both languages, and the lamp or
// output indicator it lights. Written out coil by coil, so that a coil wired to its neighbour's
// text, list or lamp fails. The configurable sensor is a temperature sensor here (type 1).
void TstStatusDisplay::everyCoil_data()
{
    QTest::addColumn<int>("coil");
    QTest::addColumn<int>("list"); // StateList, -1 for none
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("zh");
    QTest::addColumn<int>("lamp"); // Lamp, -1 for none
    QTest::addColumn<int>("fill"); // Fill of the lamp when on
    // Short names for the four state lists, to keep the rows below readable.
    const int M = int(StateList::Mains), G = int(StateList::Gens), W = int(StateList::Warn),
              S = int(StateList::Shutdown);
    // lamp defaults to -1 (none) and fill to Green. A row that names a lamp therefore expects it
    // green when its coil is set.
    auto row = [](int coil, int list, const char *en, const char *zh, int lamp = -1, Fill fill = Fill::Green) {
        QTest::addRow("coil %d", coil) << coil << list << QString::fromUtf8(en) << QString::fromUtf8(zh) << lamp
                                       << int(fill);
    };
    // A lamp-only coil adds no line to any list, so both of its texts are empty.
    auto lamp = [&](int coil, Lamp l, Fill fill) { row(coil, -1, "", "", int(l), fill); };
    // These coils add to no list and light none of the checked lamps. Coil 0 is not among them: it
    // makes normal false, as commonAlarmBlinksPerRead shows, while everyCoil expects normal to be
    // true.
    for (int coil : {1, 2, 3, 4, 5, 48, 53, 69, 78, 79})
        row(coil, -1, "", "");
    for (int coil : {49, 50, 51, 52}) // digital inputs 1..4 closed
        row(coil, -1, "", "");
    row(6, M, "Mains loading", "市电供电", int(Lamp::MainsOnLoad));
    row(7, G, "Gens loading", "发电机组供电", int(Lamp::GensOnLoad));
    row(8, S, "Emergency stop", "紧急停机");
    row(9, S, "Over speed", "超速报警停机");
    row(10, S, "Under speed", "欠速报警停机");
    row(11, S, "Lost speed", "速度信号丢失停机");
    row(12, S, "Gens over freq", "过频报警停机");
    row(13, S, "Gens under freq", "欠频报警停机");
    row(14, S, "Gens over volt", "过压报警停机");
    row(15, S, "Gens under volt", "欠压报警停机");
    row(16, S, "Gens OverCur", "发电过流停机");
    row(17, S, "Failed to start", "起动失败");
    row(18, S, "High temp alarm", "水温高报警停机");
    row(19, S, "Low pressure alarm", "油压低报警停机");
    row(20, S, "No gens freq", "频率信号丢失");
    row(21, S, "Input shutdown", "输入口停机报警");
    row(22, S, "Fuel level low", "燃油位低停机报警");
    row(23, S, "Coolant level low", "冷却液位低停机报警");
    row(24, W, "High temp", "水温高警告报警");
    row(25, W, "Low pressure", "油压低警告报警");
    row(26, W, "Gens OverCur", "发电过流警告报警");
    row(27, W, "Failed to stop", "停机失败警告报警");
    row(28, W, "Fuel level Low", "油位低警告");
    row(29, W, "Failed to charge", "充电失败警告");
    row(30, W, "Under battery", "电池欠压警告"); // shown while coil 30 or 70 is set
    row(31, W, "Over battery", "电池过压警告");
    row(32, W, "Input warn", "输入口警告报警");
    row(33, W, "Lost speed", "转速丢失警告报警");
    row(34, W, "Coolant level low", "冷却液位低警告报警");
    row(35, W, "Temp sensor open", "温度传感器开路警告");
    row(36, W, "Oil sensor open", "油压传感器开路警告");
    row(37, W, "Fuel Level Sensor open", "燃油位传感器开路警告");
    row(38, W, "temp 2 open warn", "温度传感器2开路警告");
    row(39, W, "High temp 2 warn", "高温2警告");
    // The four mode lamps turn red when their coil is set.
    lamp(40, Lamp::TestMode, Fill::Red);
    lamp(41, Lamp::AutoMode, Fill::Red);
    lamp(42, Lamp::ManualMode, Fill::Red);
    lamp(43, Lamp::StopMode, Fill::Red);
    row(44, S, "Temp sensor open", "温度传感器开路停机");
    row(45, S, "Oil sensor open", "油压传感器开路停机");
    row(46, S, "Fuel Level sensor open", "燃油位传感器开路停机");
    row(47, S, "temp 2 open shutdown", "温度传感器2开路停机");
    row(54, S, "High temp 2 shutdown", "高温2停机");
    row(55, S, "Maintenance time alarm", "维护时间到报警停机");
    // The output indicators turn yellow when set, and ButtonFace when clear.
    lamp(56, Lamp::StartOutput, Fill::Yellow);
    lamp(57, Lamp::FuelOutput, Fill::Yellow);
    lamp(58, Lamp::Output1, Fill::Yellow);
    lamp(59, Lamp::Output2, Fill::Yellow);
    lamp(60, Lamp::Output3, Fill::Yellow);
    lamp(61, Lamp::Output4, Fill::Yellow);
    lamp(62, Lamp::Output5, Fill::Yellow);
    row(63, W, "Maintenance time warn", "维护时间到警告");
    row(64, M, "Mains abnormal", "市电故障");
    row(65, M, "Mains normal", "市电正常", int(Lamp::MainsNormal));
    row(66, M, "Mains over volt", "市电过压");
    row(67, M, "Mains under volt", "市电欠压");
    row(68, M, "Mains miss phasic", "市电缺相");
    row(70, W, "Under battery", "电池欠压警告");
    row(71, W, "ACCESS_CONTROL", "门禁");
    row(72, G, "Gens normal", "发电正常", int(Lamp::GensNormal));
    row(73, G, "Gens over volt", "发电过压");
    row(74, G, "Gens under volt", "发电欠压");
    row(75, G, "Gens over freq", "发电过频");
    row(76, G, "Gens under freq", "发电欠频");
    row(77, G, "Gens over current", "发电过流");
}

void TstStatusDisplay::everyCoil()
{
    QFETCH(int, coil);
    QFETCH(int, list);
    QFETCH(QString, en);
    QFETCH(QString, zh);
    QFETCH(int, lamp);
    QFETCH(int, fill);
    // Lamps and output indicators when their coil is clear.
    const QMap<Lamp, Fill> off = {
        {Lamp::MainsNormal, Fill::White},     {Lamp::MainsOnLoad, Fill::White},     {Lamp::GensNormal, Fill::White},
        {Lamp::GensOnLoad, Fill::White},      {Lamp::AutoMode, Fill::White},        {Lamp::ManualMode, Fill::White},
        {Lamp::TestMode, Fill::White},        {Lamp::StopMode, Fill::White},        {Lamp::CommonAlarm, Fill::White},
        {Lamp::StartOutput, Fill::ButtonFace}, {Lamp::FuelOutput, Fill::ButtonFace}, {Lamp::Output1, Fill::ButtonFace},
        {Lamp::Output2, Fill::ButtonFace},     {Lamp::Output3, Fill::ButtonFace},     {Lamp::Output4, Fill::ButtonFace},
        {Lamp::Output5, Fill::ButtonFace}};
    // A fresh StatusDisplay is used for each language, so nothing from an earlier read carries
    // over into the lists.
    for (Language lang : {Language::English, Language::Chinese}) {
        StatusDisplay s;
        StatusDisplay::Context ctx;
        ctx.lang = lang;
        // Type 1 selects the temperature texts for the configurable sensor's coils (38, 39, 47 and
        // 54).
        ctx.sensorInputType = 1;
        const StatusReading u = s.decodeStatus(coils({coil}), ctx);
        // Every list is compared, not just the expected one, so a text placed in the wrong list
        // fails.
        for (int l = 0; l < StateListCount; ++l) {
            const QStringList expected = l == list ? QStringList{lang == Language::Chinese ? zh : en} : QStringList{};
            QCOMPARE(u.lists[l], expected);
        }
        for (auto it = off.begin(); it != off.end(); ++it) {
            // A lamp missing from the reading counts as White. A clear output indicator must
            // therefore be reported explicitly as ButtonFace to pass.
            const Fill expected = int(it.key()) == lamp ? Fill(fill) : it.value();
            QVERIFY2(u.lamps.value(it.key(), Fill::White) == expected, qPrintable(QStringLiteral("lamp %1").arg(int(it.key()))));
        }
        QCOMPARE(u.normal, true);
        if (lang == Language::English) {
            // Input i is closed only when its own coil 49 + i is set, and open otherwise. Coil 51,
            // for example, closes input 2 and leaves the other three open.
            for (int i = 0; i < DigitalInputCount; ++i)
                QCOMPARE(u.inputClosed[i], std::optional<bool>(coil == 49 + i));
        }
    }
}

void TstStatusDisplay::lists_data()
{
    QTest::addColumn<Reads>("reads");   // coils set at each successive status read
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QStringList>("lines"); // the list after the last read

    // The second read adds "Under speed" after "Emergency stop", which is still set, and the kept
    // line is not repeated.
    QTest::newRow("S1 01 then 05: no duplicate")
        << Reads{{8}, {8, 10}} << int(StateList::Shutdown) << false << QStringList{"Emergency stop", "Under speed"};
    QTest::newRow("cleared bit removes its line")
        << Reads{{8, 10}, {10}} << int(StateList::Shutdown) << false << QStringList{"Under speed"};
    // Lines keep the order in which they first appeared, not the order of their coil numbers: coil
    // 25 came first.
    QTest::newRow("order of first appearance")
        << Reads{{25}, {24, 25}} << int(StateList::Warn) << false << QStringList{"Low pressure", "High temp"};
    // Coil 24 clears in the second read and returns in the third, so its line goes after "Low
    // pressure".
    QTest::newRow("re-raised line goes to the end")
        << Reads{{24, 25}, {25}, {24, 25}} << int(StateList::Warn) << false << QStringList{"Low pressure", "High temp"};
    // Coils 30 and 70 both report "Under battery": one line while either is set.
    QTest::newRow("under battery from coil 30")
        << Reads{{30}} << int(StateList::Warn) << false << QStringList{"Under battery"};
    QTest::newRow("under battery from coil 70")
        << Reads{{70}} << int(StateList::Warn) << false << QStringList{"Under battery"};
    QTest::newRow("under battery from both, once")
        << Reads{{30, 70}} << int(StateList::Warn) << false << QStringList{"Under battery"};
    QTest::newRow("under battery gone when both clear")
        << Reads{{30, 70}, {31}} << int(StateList::Warn) << false << QStringList{"Over battery"};
    QTest::newRow("under battery in Chinese")
        << Reads{{30}} << int(StateList::Warn) << true << QStringList{"电池欠压警告"};
    // Texts shared between a warning and a shutdown go to their own lists.
    QTest::newRow("overcurrent shutdown") << Reads{{16, 26}} << int(StateList::Shutdown) << false
                                          << QStringList{"Gens OverCur"};
    QTest::newRow("overcurrent warning") << Reads{{16, 26}} << int(StateList::Warn) << false
                                         << QStringList{"Gens OverCur"};
    QTest::newRow("lost speed in both lists, Chinese") << Reads{{11, 33}} << int(StateList::Warn) << true
                                                       << QStringList{"转速丢失警告报警"};
    // The second read clears both lines of the first read, so only the second read's lines remain.
    QTest::newRow("mains list") << Reads{{6, 65}, {64, 67}} << int(StateList::Mains) << false
                                << QStringList{"Mains abnormal", "Mains under volt"};
    // Within one read, lines follow coil number order.
    QTest::newRow("generator list") << Reads{{7, 72, 77}} << int(StateList::Gens) << false
                                    << QStringList{"Gens loading", "Gens normal", "Gens over current"};
    QTest::newRow("generator list, Chinese") << Reads{{72, 73}} << int(StateList::Gens) << true
                                             << QStringList{"发电正常", "发电过压"};
    // None of these coils adds a line, so the warning list stays empty.
    QTest::newRow("lamps and unshown coils add nothing")
        << Reads{{1, 2, 3, 4, 5, 40, 41, 48, 53, 56, 69, 78, 79}} << int(StateList::Warn) << false << QStringList{};
}

void TstStatusDisplay::lists()
{
    QFETCH(Reads, reads);
    QFETCH(int, list);
    QFETCH(bool, chinese);
    QFETCH(QStringList, lines);
    StatusDisplay s;
    StatusDisplay::Context ctx;
    ctx.lang = chinese ? Language::Chinese : Language::English;
    StatusReading u;
    // One StatusDisplay runs through every read so that list order carries over between reads. u
    // keeps only the last reading.
    for (const QList<int> &r : reads)
        u = s.decodeStatus(coils(r), ctx);
    // The display's running list and the last reading's copy must agree.
    QCOMPARE(s.list(StateList(list)), lines);
    QCOMPARE(u.lists[list], lines);
}

void TstStatusDisplay::sensorVariants_data()
{
    QTest::addColumn<int>("coil");
    QTest::addColumn<int>("sensorType");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("text");
    // Coil 39 reads as a temperature text for type 1 and a pressure text for type 2. Types 0 and 3
    // both fall to the coolant level text, and type 7 does the same for coil 54.
    QTest::newRow("39 temperature") << 39 << 1 << false << "High temp 2 warn";
    QTest::newRow("39 pressure") << 39 << 2 << false << "Low pressure 2 warn";
    QTest::newRow("39 level") << 39 << 3 << false << "Low coolant level warn";
    QTest::newRow("39 none") << 39 << 0 << false << "Low coolant level warn";
    QTest::newRow("38 pressure zh") << 38 << 2 << true << "压力传感器2开路警告";
    QTest::newRow("38 temperature") << 38 << 1 << false << "temp 2 open warn";
    QTest::newRow("47 level zh") << 47 << 3 << true << "冷却液位开路停机";
    QTest::newRow("47 pressure") << 47 << 2 << false << "pressure 2 open shutdown";
    QTest::newRow("54 temperature zh") << 54 << 1 << true << "高温2停机";
    QTest::newRow("54 other") << 54 << 7 << false << "Low coolant level shutdown";
}

void TstStatusDisplay::sensorVariants()
{
    QFETCH(int, coil);
    QFETCH(int, sensorType);
    QFETCH(bool, chinese);
    QFETCH(QString, text);
    StatusDisplay s;
    StatusDisplay::Context ctx;
    ctx.lang = chinese ? Language::Chinese : Language::English;
    ctx.sensorInputType = quint8(sensorType);
    s.decodeStatus(coils({coil}), ctx);
    // Of the coils used here, 38 and 39 are warnings, while 47 and 54 are shutdowns.
    const StateList l = coil < 40 ? StateList::Warn : StateList::Shutdown;
    QCOMPARE(s.list(l), QStringList{text});
}

void TstStatusDisplay::lampsAndIndicators_data()
{
    QTest::addColumn<QList<int>>("set");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("fuelTypeIndex");
    QTest::addColumn<int>("lamp");       // Lamp, -1 for a digital input
    QTest::addColumn<int>("input");      // digital input 0..3, -1 for a lamp
    QTest::addColumn<QString>("expect"); // fill name, "closed"/"open", or "untouched"

    QTest::newRow("mains normal lamp") << QList<int>{65} << false << 0 << int(Lamp::MainsNormal) << -1 << "green";
    QTest::newRow("mains normal lamp off") << QList<int>{} << false << 0 << int(Lamp::MainsNormal) << -1 << "white";
    QTest::newRow("mains loading lamp") << QList<int>{6} << false << 0 << int(Lamp::MainsOnLoad) << -1 << "green";
    QTest::newRow("generator normal lamp") << QList<int>{72} << false << 0 << int(Lamp::GensNormal) << -1 << "green";
    QTest::newRow("generator loading lamp") << QList<int>{7} << false << 0 << int(Lamp::GensOnLoad) << -1 << "green";
    QTest::newRow("test mode") << QList<int>{40} << false << 0 << int(Lamp::TestMode) << -1 << "red";
    QTest::newRow("auto mode") << QList<int>{41} << false << 0 << int(Lamp::AutoMode) << -1 << "red";
    QTest::newRow("manual mode") << QList<int>{42} << false << 0 << int(Lamp::ManualMode) << -1 << "red";
    QTest::newRow("stop mode") << QList<int>{43} << false << 0 << int(Lamp::StopMode) << -1 << "red";
    QTest::newRow("stop mode off") << QList<int>{42} << false << 0 << int(Lamp::StopMode) << -1 << "white";
    QTest::newRow("start relay") << QList<int>{56} << false << 0 << int(Lamp::StartOutput) << -1 << "yellow";
    QTest::newRow("start relay off") << QList<int>{} << false << 0 << int(Lamp::StartOutput) << -1 << "face";
    QTest::newRow("fuel relay") << QList<int>{57} << false << 0 << int(Lamp::FuelOutput) << -1 << "yellow";
    QTest::newRow("output 5") << QList<int>{62} << false << 0 << int(Lamp::Output5) << -1 << "yellow";
    QTest::newRow("input 1 closed") << QList<int>{49} << false << 0 << -1 << 0 << "closed";
    QTest::newRow("input 1 closed, open drawing") << QList<int>{49} << false << 0 << -1 << 0 << "closed";
    QTest::newRow("input 2 open") << QList<int>{} << false << 0 << -1 << 1 << "open";
    QTest::newRow("input 3, English, fuel sender") << QList<int>{51} << false << 3 << -1 << 2 << "closed";
    // With Chinese texts and fuelTypeIndex 3, input 3 is left unreported, while English reports
    // it. With index 0, Chinese reports input 3 again. Input 4 is reported even with index 3.
    QTest::newRow("input 3, Chinese, fuel sender") << QList<int>{51} << true << 3 << -1 << 2 << "untouched";
    QTest::newRow("input 3, Chinese, digital") << QList<int>{51} << true << 0 << -1 << 2 << "closed";
    QTest::newRow("input 4, Chinese, digital") << QList<int>{52} << true << 3 << -1 << 3 << "closed";
}

void TstStatusDisplay::lampsAndIndicators()
{
    QFETCH(QList<int>, set);
    QFETCH(bool, chinese);
    QFETCH(int, fuelTypeIndex);
    QFETCH(int, lamp);
    QFETCH(int, input);
    QFETCH(QString, expect);
    StatusDisplay s;
    StatusDisplay::Context ctx;
    ctx.lang = chinese ? Language::Chinese : Language::English;
    ctx.fuelTypeIndex = fuelTypeIndex;
    const StatusReading u = s.decodeStatus(coils(set), ctx);
    // Maps each fill name in the rows to its Fill value.
    static const QMap<QString, Fill> fills = {{"green", Fill::Green},   {"white", Fill::White},
                                              {"red", Fill::Red},       {"yellow", Fill::Yellow},
                                              {"face", Fill::ButtonFace}};
    if (lamp >= 0) {
        // The lamp must be in the reading explicitly, including when it is off. An absent lamp
        // fails here rather than counting as White.
        QVERIFY(u.lamps.contains(Lamp(lamp)));
        QCOMPARE(u.lamps.value(Lamp(lamp)), fills.value(expect));
    } else if (expect == QLatin1String("untouched")) {
        // "untouched" means the reading has no value at all for that input.
        QVERIFY(!u.inputClosed[input].has_value());
    } else {
        QVERIFY(u.inputClosed[input].has_value());
        QCOMPARE(*u.inputClosed[input], expect == QLatin1String("closed"));
    }
}

void TstStatusDisplay::commonAlarmBlinksPerRead()
{
    StatusDisplay s;
    const Lamp lamp = Lamp::CommonAlarm;
    QList<Fill> seen;
    for (int i = 0; i < 3; ++i) {
        // Coil 0 is set on every read, and an empty context is used. normal turns false, and the
        // common alarm lamp alternates red and white from one read to the next, starting red.
        const StatusReading u = s.decodeStatus(coils({0}), {});
        QCOMPARE(u.normal, false);
        seen << u.lamps.value(lamp);
    }
    QCOMPARE(seen, (QList<Fill>{Fill::Red, Fill::White, Fill::Red}));
    // A read without coil 0 turns the lamp white and resets its phase, so the next alarm starts
    // red.
    const StatusReading clear = s.decodeStatus(coils({}), {});
    QCOMPARE(clear.lamps.value(lamp), Fill::White);
    QCOMPARE(clear.normal, true);
    // A new alarm starts red again.
    QCOMPARE(s.decodeStatus(coils({0}), {}).lamps.value(lamp), Fill::Red);
}

void TstStatusDisplay::alarmTimerVisibilityAndBlink()
{
    using D = DisplayItem;
    StatusDisplay s;
    // Coil 8 is "Emergency stop", a shutdown, and coil 65 is "Mains normal". The warning and
    // generator lists stay empty.
    s.decodeStatus(coils({8, 65}), {}); // a shutdown and a mains state; no warning, no generator state
    DisplayUpdate t = s.alarmsTick(ModuleType::AMF);
    // The default of true means an item missing from the visible map fails the check: an empty
    // list and its headings must be hidden explicitly.
    for (D i : {D::WarningList, D::WarningHeading, D::WarningStripHeading, D::GensStateList, D::GensStateHeading})
        QCOMPARE(t.visible.value(i, true), false);
    // The default of false means these items must be shown explicitly.
    for (D i : {D::ShutdownList, D::ShutdownHeading, D::ShutdownStripHeading, D::MainsStateList,
                D::MainsStateHeading})
        QCOMPARE(t.visible.value(i, false), true);
    // The shutdown heading and its strip heading share one two-fill style. Each tick swaps the two
    // fills, so the third tick repeats the first.
    const HeadingStyle first = t.styles.value(D::ShutdownHeading);
    QCOMPARE(first, (HeadingStyle{Fill::Red, Fill::White}));
    QCOMPARE(t.styles.value(D::ShutdownStripHeading), first);
    QVERIFY(!t.styles.contains(D::WarningHeading)); // warnings never blink

    t = s.alarmsTick(ModuleType::AMF);
    QCOMPARE(t.styles.value(D::ShutdownStripHeading), (HeadingStyle{Fill::White, Fill::Red}));
    t = s.alarmsTick(ModuleType::AMF);
    QCOMPARE(t.styles.value(D::ShutdownStripHeading), first);

    // An auto start module leaves a non-empty mains list as it was; an empty one is hidden.
    t = s.alarmsTick(ModuleType::AutoStart);
    // The mains list still holds "Mains normal", so an auto start module leaves its visibility out
    // of the update entirely.
    QVERIFY(!t.visible.contains(D::MainsStateList));
    // This read has only coil 24, "High temp", a warning, so the shutdown and mains lists empty.
    s.decodeStatus(coils({24}), {});
    t = s.alarmsTick(ModuleType::AutoStart);
    // For an auto start module, the now empty mains heading is hidden. The warning strip heading
    // is shown and the shutdown strip heading is hidden.
    QCOMPARE(t.visible.value(D::MainsStateHeading, true), false);
    QCOMPARE(t.visible.value(D::WarningStripHeading, false), true);
    QCOMPARE(t.visible.value(D::ShutdownStripHeading, true), false);
}

QTEST_GUILESS_MAIN(TstStatusDisplay)
#include "tst_statusdisplay.moc"
