// Vocabularies in both languages, the lists after start-up and the monitoring captions.
#include "config/parametermodel.h"
#include "presentation/vocabulary.h"

#include <QtTest>

using namespace krv;

// Each slot checks the presentation vocabulary against fixed expected strings in English and
// Chinese, so any change to a caption's text, numbering or language choice shows up here.
class TestVocabCaptions : public QObject
{
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void listsAfterStart_data();
    void listsAfterStart();
    void displayCaption();
};

// Each row gives the direction, a code, the language, the module type and the expected caption;
// the out and in helpers only fix the direction column.
void TestVocabCaptions::captions_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<bool>("amf");
    QTest::addColumn<QString>("caption");
    auto out = [](const char *tag, int code, bool zh, bool amf, const char *text) {
        QTest::newRow(tag) << true << code << zh << amf << QString::fromUtf8(text);
    };
    auto in = [](const char *tag, int code, bool zh, bool amf, const char *text) {
        QTest::newRow(tag) << false << code << zh << amf << QString::fromUtf8(text);
    };
    // The Chinese caption for output 9 is expected without a leading zero, while the English one
    // pads it to 09.
    out("out 9 zh", 9, true, false, "9 降速控制");
    out("out 9 en", 9, false, false, "09 Drop speed");
    // Code 6 depends on the module type: AutoStart gives Not used and AMF gives Close mains.
    out("out 6 ASM", 6, false, false, "06 Not used");
    out("out 6 AMF", 6, false, true, "06 Close mains");
    out("out 6 zh AMF", 6, true, true, "06 市电合闸");
    out("out 5 en", 5, false, true, "05 Close gens");
    out("out 17 zh", 17, true, true, "17 百叶窗控制");
    out("out 20", 20, false, true, "20 Reserve");
    out("out 25 zh", 25, true, true, "25 保留");
    // Codes past the output table, here 26 and -1, must yield an empty caption.
    out("out 26", 26, false, true, "");
    out("out -1", -1, false, true, "");
    // Input codes run to 31, and 32 and -5 below are expected empty; code 7 changes with the
    // module type, like output 6.
    in("in 7 ASM", 7, false, false, "07 Reserve");
    in("in 7 AMF", 7, false, true, "07 Mains closed input");
    in("in 7 zh AMF", 7, true, true, "07 市电合闸状态输入");
    in("in 1 en", 1, false, true, "01 High temp input");
    in("in 1 zh", 1, true, true, "01 温度高报警输入");
    in("in 5 en", 5, false, true, "05 WTH STOP by cool");
    in("in 20 en", 20, false, true, "20 Access Control");
    in("in 21 en", 21, false, true, "21 Reserved");
    in("in 31 zh", 31, true, true, "31 保留");
    in("in 32", 32, false, true, "");
    in("in -5", -5, true, true, "");
}

void TestVocabCaptions::captions()
{
    QFETCH(bool, output);
    QFETCH(int, code);
    QFETCH(bool, chinese);
    QFETCH(bool, amf);
    QFETCH(QString, caption);
    const Language lang = chinese ? Language::Chinese : Language::English;
    const ModuleType type = amf ? ModuleType::AMF : ModuleType::AutoStart;
    // The output flag picks which of the two lookups is compared, and the code is passed as qint16
    // to both.
    QCOMPARE(output ? outConfig(qint16(code), lang, type) : inputConfigText(qint16(code), lang, type), caption);
}

void TestVocabCaptions::listsAfterStart_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("selectedText");
    // The tag joins the list name and the language, so the same list can appear once per language
    // under distinct row names.
    auto row = [](const char *list, bool zh, int size, int sel, const char *text) {
        QTest::addRow("%s %s", list, zh ? "zh" : "en") << QString::fromLatin1(list) << zh << size << sel << QString::fromUtf8(text);
    };
    row("Edit_Misc_ACsys_Combo(0)", false, 4, 0, "3 phase,4 wire");
    row("Edit_Misc_ACsys_Combo(0)", true, 4, 0, "3相4线");
    row("CmbModuleLanguage", true, 5, 1, "简体中文");
    row("Edit_TemIn_Combo", false, 10, 8, "MKZ");
    row("Edit_OilIn_Combo", true, 10, 8, "MKZ");
    row("Edit_FulIn_Combo", true, 6, 3, "MKL");
    row("Edit_SenIn_Combo", false, 10, 8, "MKZ");
    row("Combo2(2)", true, 3, 1, "警告");
    row("Comb_Fule_Type", true, 2, 0, "开关量输入3配置");
    row("Comb_Sensor_Type", false, 4, 0, "Digital Input4 Set");
    row("Edit_Misc_ACsys_Combo(5)", true, 2, 0, "警告");
    row("Combo1(4)", true, 2, 0, "闭合有效");
    row("Edit_DIn_Combo(0)", false, 32, 1, "01 High Temperature input");
    row("Edit_DIn_Combo(4)", true, 32, 12, "12 冷却液位低警告输入");
    row("Edit_Out_Combo(0)", false, 18, 14, "14 Fuel relay output");
    row("Edit_Out_Combo(4)", false, 18, 6, "06 Reserve");
    row("Edit_Out_Combo(3)", true, 18, 5, "05 发电合闸");
}

void TestVocabCaptions::listsAfterStart()
{
    QFETCH(QString, list);
    QFETCH(bool, chinese);
    QFETCH(int, size);
    QFETCH(int, selected);
    QFETCH(QString, selectedText);
    // A model built from the language alone holds the start-up state, so value gives the default
    // index; the size is compared first, so the later at() lookup stays inside the list.
    ParameterModel m(chinese ? Language::Chinese : Language::English);
    QCOMPARE(m.entries(list).size(), size);
    QCOMPARE(m.value(list), selected);
    QCOMPARE(m.entries(list).at(selected), selectedText);
    // Maintenance "Shutdown" differs from the open-circuit one in Chinese.
    if (list == QLatin1String("Edit_Misc_ACsys_Combo(5)"))
        QCOMPARE(m.entries(list).at(1), QStringLiteral("停机"));
}

// Builds a read response by hand: slave 1, function 3, byte count 58 (29 registers × 2), then the
// registers high byte first, so 3 + 58 + 2 = 63 bytes with the last two left zero.
void TestVocabCaptions::displayCaption()
{
    // Configuration registers 52..80 as a read response: register j at bytes 2j+3, 2j+4.
    QVector<int> regs(29, 0);
    regs[0] = 9;       // output 1
    regs[1] = 6;       // output 2
    // 0x0114 has low byte 0x14 = 20, which the decoder is expected to show as 20 保留 in
    // outLabels[0].
    regs[4] = 0x0114;  // output 5: only the low byte counts (20)
    regs[6] = 7;       // input 1
    regs[8] = 1;       // input 2
    regs[12] = 40;     // input 4: unknown code
    regs[14] = 3;      // input 5: never captioned from the configuration
    // High byte 3 is expected as fuelInputType and low byte 2 as sensorInputType.
    regs[27] = 0x0302; // input types
    regs[28] = 2;      // AC system
    QByteArray response(63, '\0');
    response[0] = 1;
    response[1] = 3;
    response[2] = 58;
    for (int j = 0; j < 29; ++j) {
        response[2 * j + 3] = char(regs[j] >> 8);
        response[2 * j + 4] = char(regs[j] & 0xFF);
    }
    // Decoded as AutoStart, code 6 reads 06 保留; the same registers passed to
    // displayCaptionsFromRegisters as AMF in English give Close mains, so both entry points are
    // checked on the same layout.
    const DisplayCaptions c = decodeDisplayCaptions(response, Language::Chinese, ModuleType::AutoStart);
    QCOMPARE(c.outLabels[1], QStringLiteral("9 降速控制"));
    QCOMPARE(c.outLabels[2], QStringLiteral("06 保留"));
    QCOMPARE(c.outLabels[0], QStringLiteral("20 保留"));
    QCOMPARE(c.outLabels[3], QStringLiteral("00 未使用"));
    QCOMPARE(c.inputLabels[1], QStringLiteral("07 保留"));
    QCOMPARE(c.inputLabels[2], QStringLiteral("01 温度高报警输入"));
    QCOMPARE(c.inputLabels[4], QString());
    QCOMPARE(c.fuelInputType, quint8(3));
    QCOMPARE(c.sensorInputType, quint8(2));
    QCOMPARE(c.acSystem, 2);
    const DisplayCaptions e = displayCaptionsFromRegisters(regs, Language::English, ModuleType::AMF);
    QCOMPARE(e.outLabels[2], QStringLiteral("06 Close mains"));
    QCOMPARE(e.inputLabels[1], QStringLiteral("07 Mains closed input"));
}

// The moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestVocabCaptions)
#include "tst_vocab_captions.moc"
