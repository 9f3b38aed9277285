// krv740ctl defaults and show, run inside the test process.
#include "cliinprocess.h"
#include "config/factorydefaults.h"
#include "config/parameterdefs.h"
#include "config/registermap.h"
#include "presentation/vocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Each slot runs krv740ctl verbs through runCtl and checks the file or the JSON and text it
// prints. Most slots keep their files in a QTemporaryDir, which is removed when the slot returns.
class TestConfigCli : public QObject
{
    Q_OBJECT
private slots:
    void defaultsThenShow();
    void showRefusesWrongTag();
    void showMarksValuesOutsideTheirRange();
    void showEveryKind_data();
    void showEveryKind();
    void paramsCatalogue();
    void metadataReadBackEqualsTheDefinitions();
};

// Returns the tool's exit code. The captured output replaces whatever `out` held before, so one
// buffer can be reused across calls.
static int runCtl(const QStringList &args, QByteArray *out)
{
    krv::test::SimPorts ports; // no controller: these verbs work on files
    // A fresh SimPorts is built for every call, so no state carries over from one call to the
    // next.
    const krv::test::Run r = krv::test::ctlOn(ports, args);
    *out = r.out.toUtf8();
    return r.code;
}

// Writes the factory defaults to `path` with krv740ctl, then puts the given five-digit fields
// (register, text) in place of theirs.
static bool defaultsWithFields(const QString &path, std::initializer_list<std::pair<int, const char *>> fields)
{
    QByteArray out;
    // Any non-zero exit code from `defaults` means the file may be missing or partial, so the
    // caller gets false before the file is opened.
    if (runCtl({QStringLiteral("defaults"), QStringLiteral("-o"), path}, &out) != 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    // readAll leaves the file position at the end, which is why the write below first seeks back
    // to 0.
    QByteArray text = f.readAll();
    for (const auto &[k, five] : fields)
        text.replace(10 + 5 * k, 5, five);
    // The text is written back over the same bytes at the same length, so nothing needs
    // truncating. A short write returns false.
    return f.seek(0) && f.write(text) == text.size();
}

// Round trip: `defaults` writes the factory image, then `show` reads it back, first as JSON and
// then as a Chinese listing.
void TestConfigCli::defaultsThenShow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("factory.Krv"));
    QByteArray out;
    QCOMPARE(runCtl({QStringLiteral("defaults"), QStringLiteral("-o"), path}, &out), 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // 962 bytes is 10 header bytes, plus 190 fields of 5 characters (950 bytes), plus the closing
    // CRLF.
    QCOMPARE(text.size(), 962);
    QCOMPARE(text, krv::factoryFileLine() + "\r\n"); // the one source of the defaults
    QVERIFY(text.startsWith("KRV740DC00"));
    QVERIFY(text.endsWith("\r\n"));
    // Uses the same offset rule as defaultsWithFields: field k starts at byte 10 + 5 * k.
    auto field = [&](int k) { return text.mid(10 + 5 * k, 5); };
    QCOMPARE(field(74), QByteArray("00002"));
    QCOMPARE(field(99), QByteArray("00021"));
    QCOMPARE(field(100), QByteArray("00021"));
    QCOMPARE(field(73), QByteArray("00000"));
    QCOMPARE(field(23), QByteArray("00264"));

    // `--json` is given before the verb. The output is one array with a row per listed register.
    QCOMPARE(runCtl({QStringLiteral("--json"), QStringLiteral("show"), path}, &out), 0);
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    int previous = -1;
    for (const auto &v : rows) {
        const QJsonObject row = v.toObject();
        const int k = row.value(QStringLiteral("register")).toInt();
        // The rows must come in strictly increasing register order. Any register listed twice or
        // out of order fails here.
        QVERIFY(k > previous);
        QVERIFY(krv::hasControl(k));
        previous = k;
        // Register 30 is the one row checked in full: the shown text, the raw number, and the
        // English caption.
        if (k == 30) {
            QCOMPARE(row.value(QStringLiteral("value")).toString(), QStringLiteral("103KPa/14.9PSI"));
            QCOMPARE(row.value(QStringLiteral("raw")).toInt(), 103);
            QCOMPARE(row.value(QStringLiteral("caption")).toString(), QStringLiteral("Low Oil pressure"));
        }
    }
    // After the loop, exactly 169 rows must have been listed.
    QCOMPARE(rows.size(), 100 + 4 + 1 + 64);

    // Without `--json`, `show` prints a text listing. With `--lang zh`, its captions and list
    // entries must come out in Chinese.
    QCOMPARE(runCtl({QStringLiteral("--lang"), QStringLiteral("zh"), QStringLiteral("show"), path}, &out), 0);
    const QString listing = QString::fromUtf8(out);
    QVERIFY(listing.contains(QStringLiteral("油压过低阈值")));
    QVERIFY(listing.contains(QStringLiteral("自起动模块")));
    QVERIFY(listing.contains(QStringLiteral("14 燃油继电器输出")));
}

// A header that differs from the defaults in one tag character must be refused before anything is
// printed.
void TestConfigCli::showRefusesWrongTag()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.Krv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("KRV740DX00000100000500184\r\n");
    f.close();
    QByteArray out;
    // The exit code is 1, and the captured output stays empty.
    QCOMPARE(runCtl({QStringLiteral("show"), path}, &out), 1);
    QVERIFY(out.isEmpty());
}

// A file whose CT primary (register 46) reads 7000 and whose generator over-voltage
// (register 23) reads 700: both are flagged, nothing else.
void TestConfigCli::showMarksValuesOutsideTheirRange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.Krv"));
    QVERIFY(defaultsWithFields(path, {{46, "07000"}, {23, "00700"}}));
    QByteArray out;

    QCOMPARE(runCtl({QStringLiteral("--json"), QStringLiteral("show"), path}, &out), 0);
    // Collects the register of every row with `out_of_range` set to true.
    QSet<int> flagged;
    for (const auto &v : QJsonDocument::fromJson(out).array()) {
        const QJsonObject row = v.toObject();
        if (row.value(QStringLiteral("out_of_range")).toBool())
            flagged.insert(row.value(QStringLiteral("register")).toInt());
    }
    // Exactly these two registers are flagged. This also shows that none of the untouched factory
    // values are flagged.
    QCOMPARE(flagged, (QSet<int>{23, 46}));

    QCOMPARE(runCtl({QStringLiteral("show"), path}, &out), 0);
    // The English text listing gives the allowed range of register 46 next to its value.
    QVERIFY(QString::fromUtf8(out).contains(QStringLiteral("outside 5..6000")));
    QCOMPARE(runCtl({QStringLiteral("--lang"), QStringLiteral("zh"), QStringLiteral("show"), path}, &out), 0);
    // The Chinese listing gives register 23's range, 30..620. These are the same bounds that
    // paramsCatalogue expects for Gens_OV_HScroll.
    QVERIFY(QString::fromUtf8(out).contains(QStringLiteral("超出范围 30..620")));
}

// One register of each kind of encoding in a file written by hand, as `show` lists it.
void TestConfigCli::showEveryKind_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("value");
    const struct {
        int k;
        const char *en;
        const char *zh;
    } rows[] = {
        {21, "7", "7"},                                                            // poles
        {46, "600A", "600A"},                                                      // number with unit
        {52, "09 Drop speed enegised", "09 降速控制"},                              // list
        {57, "clear", "未选"},                                                      // check box
        {70, "Manual mode", "手动模式"},                                            // power-on mode
        {74, "Generator frequency + Oil pressure", "发电频率 + 油压"},               // crank code
        {79, "Fuel Level Sensor / Oil Pressure Sensor", "液位传感器 / 压力传感器"}, // input types
        {99, "AMF Module", "带检测市电模块"},                                       // module type
        {101, "90°C/194°F / 70°C/158°F", "90°C/194°F / 70°C/158°F"},                // two bytes
        {104, "checked / Shutdown", "选中 / 停机"},                                 // flag and list
        {134, "150°C", "150°C"},                                                   // curve Y
    };
    // Each register gets two rows, named for example "en 21" and "zh 21". That makes 22 rows in
    // all.
    for (const auto &r : rows) {
        QTest::addRow("en %d", r.k) << "en" << r.k << QString::fromUtf8(r.en);
        QTest::addRow("zh %d", r.k) << "zh" << r.k << QString::fromUtf8(r.zh);
    }
}

// Every row writes the same eleven fields and then looks up only its own register. The decoded
// values therefore do not depend on the row being tested.
void TestConfigCli::showEveryKind()
{
    QFETCH(QString, lang);
    QFETCH(int, k);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.Krv"));
    // Several raw values are packed. For example, 23110 is 90 * 256 + 70 (two bytes, shown as 90
    // and 70), 770 is 3 * 256 + 2, and 32769 is 32768 + 1 (the flag bit plus list entry 1). These
    // match the cases in tst_config_model.
    QVERIFY(defaultsWithFields(path, {{21, "00007"}, {46, "00600"}, {52, "00009"}, {57, "00000"}, {70, "00001"},
                                      {74, "00004"}, {79, "00770"}, {99, "00020"}, {101, "23110"}, {104, "32769"},
                                      {134, "00150"}}));
    QByteArray out;

    QCOMPARE(runCtl({QStringLiteral("--lang"), lang, QStringLiteral("--json"), QStringLiteral("show"), path}, &out), 0);
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    QString shown;
    // The last matching row wins. If the register is missing, `shown` stays empty and the
    // comparison fails.
    for (const auto &v : rows)
        if (v.toObject().value(QStringLiteral("register")).toInt() == k)
            shown = v.toObject().value(QStringLiteral("value")).toString();
    QCOMPARE(shown, value);
}

void TestConfigCli::paramsCatalogue()
{
    QByteArray out;
    QCOMPARE(runCtl({QStringLiteral("--json"), QStringLiteral("params")}, &out), 0);
    // `params` prints an object, not an array. The parameter rows sit under its "parameters" key.
    const QJsonArray rows = QJsonDocument::fromJson(out).object().value(QStringLiteral("parameters")).toArray();
    QHash<QString, QJsonObject> byId;
    for (const auto &v : rows)
        byId.insert(v.toObject().value(QStringLiteral("id")).toString(), v.toObject());
    // The hash has as many entries as the array has rows only when no two parameters share an id.
    QCOMPARE(byId.size(), rows.size());
    const QJsonObject ov = byId.value(QStringLiteral("Gens_OV_HScroll"));
    QCOMPARE(ov.value(QStringLiteral("register")).toInt(), 23);
    QCOMPARE(ov.value(QStringLiteral("min")).toDouble(), 30.0);
    QCOMPARE(ov.value(QStringLiteral("max")).toDouble(), 620.0);
    QCOMPARE(ov.value(QStringLiteral("step")).toDouble(), 1.0);
    QCOMPARE(ov.value(QStringLiteral("unit")).toString(), QStringLiteral("V"));
    // The default of 264 is the same number the factory file holds in register 23.
    QCOMPARE(ov.value(QStringLiteral("default")).toDouble(), 264.0);
    QCOMPARE(ov.value(QStringLiteral("caption")).toString(), QStringLiteral("Generator Over Volts"));
    // Tenths in the units the editor shows.
    const QJsonObject bat = byId.value(QStringLiteral("Bat_LV_HScroll"));
    // The factory model stores 80 for Bat_LV_HScroll, and the catalogue shows 8.0. The raw value
    // is divided by 10 and the step becomes 0.1.
    QCOMPARE(bat.value(QStringLiteral("min")).toDouble(), 4.0);
    QCOMPARE(bat.value(QStringLiteral("max")).toDouble(), 30.0);
    QCOMPARE(bat.value(QStringLiteral("step")).toDouble(), 0.1);
    QCOMPARE(bat.value(QStringLiteral("default")).toDouble(), 8.0);
    // A parameter without a register of its own.
    QVERIFY(byId.value(QStringLiteral("hide_Check(5)")).value(QStringLiteral("register")).isNull());

    // Here `--lang` comes after `--json`, so the options are accepted in either order.
    QCOMPARE(runCtl({QStringLiteral("--json"), QStringLiteral("--lang"), QStringLiteral("zh"), QStringLiteral("params")}, &out), 0);
    bool found = false;
    for (const auto &v : QJsonDocument::fromJson(out).object().value(QStringLiteral("parameters")).toArray())
        if (v.toObject().value(QStringLiteral("id")).toString() == QLatin1String("Load_Timers_HScroll(0)")) {
            QCOMPARE(v.toObject().value(QStringLiteral("unit")).toString(), QStringLiteral("秒"));
            // The Chinese caption of this timer must not carry the English word.
            QVERIFY(!v.toObject().value(QStringLiteral("caption")).toString().contains(QLatin1String("Stop")));
            found = true;
        }
    // Makes sure the id was listed at all. Otherwise the checks inside the loop would never have
    // run.
    QVERIFY(found);
}

// The metadata document read as another program would read it, field by field against the
// definitions it was made from.
void TestConfigCli::metadataReadBackEqualsTheDefinitions()
{
    using namespace krv;
    QByteArray out;
    QCOMPARE(runCtl({QStringLiteral("--json"), QStringLiteral("params")}, &out), 0);
    const QJsonObject doc = QJsonDocument::fromJson(out).object();
    // The document states its format name and version, for a reading program to check first.
    QCOMPARE(doc.value(QStringLiteral("format")).toString(), QStringLiteral("krv740-parameters"));
    QCOMPARE(doc.value(QStringLiteral("format_version")).toInt(), 1);
    const QJsonArray rows = doc.value(QStringLiteral("parameters")).toArray();
    const auto &defs = parameterDefinitions();
    // Rows are compared to the definitions index by index, so both the count and the order must
    // match.
    QCOMPARE(rows.size(), defs.size());
    for (int i = 0; i < defs.size(); ++i) {
        const ParameterDef &d = defs[i];
        const QJsonObject o = rows[i].toObject();
        // `key` owns the bytes that `what` points to and lives for the whole iteration. The
        // failure messages therefore always name the parameter being checked.
        const QByteArray key = d.key.toUtf8();
        const char *what = key.constData();
        QVERIFY2(o.value(QStringLiteral("key")).toString() == d.key, what);
        QVERIFY2(o.value(QStringLiteral("id")).toString() == d.id, what);
        // toInt(-1) turns a missing or null register into -1. A definition without a register must
        // therefore carry k == -1.
        QVERIFY2(o.value(QStringLiteral("register")).toInt(-1) == d.k, what);
        QVERIFY2(o.value(QStringLiteral("bits")).toString() == d.bits, what);
        const double scale = o.value(QStringLiteral("scale")).toDouble();
        QVERIFY2(scale == d.scale, what);
        const auto [lo, hi] = parameterRange(d);
        // min, max, step and default are printed in display units. Multiplying by the scale and
        // rounding gets back the raw integers. For example, with a scale of 10 a step of 0.1 reads
        // back as 1.
        QVERIFY2(qRound(o.value(QStringLiteral("min")).toDouble() * scale) == lo, what);
        QVERIFY2(qRound(o.value(QStringLiteral("max")).toDouble() * scale) == hi, what);
        QVERIFY2(qRound(o.value(QStringLiteral("step")).toDouble() * scale) == d.step, what);
        QVERIFY2(qRound(o.value(QStringLiteral("default")).toDouble() * scale) == d.defaultValue, what);
        QVERIFY2(o.value(QStringLiteral("decimals")).toInt() == d.decimals, what);
        const QJsonObject units = o.value(QStringLiteral("units")).toObject();
        QVERIFY2(units.value(QStringLiteral("en")).toString() == parameterUnit(d, Language::English), what);
        QVERIFY2(units.value(QStringLiteral("zh")).toString() == parameterUnit(d, Language::Chinese), what);
        const QJsonObject captions = o.value(QStringLiteral("captions")).toObject();
        QVERIFY2(captions.value(QStringLiteral("en")).toString() == parameterCaption(d, Language::English), what);
        QVERIFY2(captions.value(QStringLiteral("zh")).toString() == parameterCaption(d, Language::Chinese), what);
        // Only the Chinese help text is required here, and it must not be empty.
        QVERIFY2(!o.value(QStringLiteral("help")).toObject().value(QStringLiteral("zh")).toString().isEmpty(), what);
        // A missing since_version reads as 0. That must equal the definition's value.
        QVERIFY2(o.value(QStringLiteral("since_version")).toInt(0) == d.sinceVersion, what);
        // The write rule comes from the parameter that owns the register, not from `d`. Every
        // parameter that shares a register therefore reports the same `written` value.
        const ParameterDef *main = d.hasRegister() ? registerParameter(d.k) : nullptr;
        const QString written = o.value(QStringLiteral("written")).toString();
        QVERIFY2(!main ? written == QLatin1String("never")
                       : main->write == WriteWhen::MainsOnly ? written == QLatin1String("amf_module_only")
                       : main->write == WriteWhen::Superuser ? written == QLatin1String("access_level_4_and_5")
                                                             : written == QLatin1String("always"),
                 what);
        // Only list parameters carry a vocabulary. Entry c must have code c, the c-th key, and the
        // Chinese text from the AMF module type.
        if (d.kind == ControlKind::List) {
            const QJsonArray vocabulary = o.value(QStringLiteral("vocabulary")).toArray();
            const QStringList keys = vocabularyKeys(d.vocab);
            const QStringList zh = vocabularyEntries(d.vocab, Language::Chinese, ModuleType::AMF);
            QVERIFY2(vocabulary.size() == keys.size(), what);
            for (int c = 0; c < keys.size(); ++c) {
                const QJsonObject e = vocabulary[c].toObject();
                QVERIFY2(e.value(QStringLiteral("code")).toInt() == c && e.value(QStringLiteral("key")).toString() == keys[c]
                             && e.value(QStringLiteral("zh")).toString() == zh[c],
                         what);
            }
        }
    }
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestConfigCli)
#include "tst_config_cli.moc"
