// The rule of the editor's "Modified" view: which parameters of a configuration differ from
// the factory defaults or from the last read, with the three values as the editor shows them.
#include "config/configfile.h"
#include "config/lastread.h"
#include "config/parametermodel.h"
#include "config/safewrite.h"
#include "config/modifiedparameters.h"
#include "config/parametertext.h"
#include "factoryfile.h"

#include <QtTest>

using namespace krv;

namespace {

// The factory file with some five-digit fields replaced (register, field).
QVector<int> factoryWith(const QList<QPair<int, const char *>> &fields)
{
    QByteArray text(test::FactoryFile);
    for (const auto &[k, field] : fields)
        text.replace(10 + 5 * k, 5, field);
    const configfile::LoadResult file = configfile::parse(text, cfg::CurveVersion);
    if (file.status != configfile::LoadStatus::Loaded)
        return {};
    return imageRegisters(file.image);
}

// A site's file: three parameters changed from the factory defaults.
//   76  crank.disconnect_frequency_hz   140 -> 155        (tenths of Hz)
//   52  relay_output_1.function         14 -> 3          (a list: "14 Fuel relay output" -> "03 Idle control")
//  101  cooling_blower.on_temperature   high byte 60 -> 65; the low byte (off, 40) stays: 15400 -> 16680
QVector<int> siteFile()
{
    return factoryWith({{76, "00155"}, {52, "00003"}, {101, "16680"}});
}

// The controller as last read: the cooling blower as in the file, the start delay 5 s (1 s
// in the file and by default), everything else at the factory defaults.
QVector<int> controllerRead()
{
    return factoryWith({{101, "16680"}, {6, "00005"}});
}

struct Row {
    const char *key;
    const char *current;
    const char *factory;
    const char *lastRead;
    bool fromFactory;
    bool fromRead;
};

} // namespace

Q_DECLARE_METATYPE(QVector<Row>)

class TstModifiedParameters : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void captionsAndListTextsInChinese();
    void lastReadAfterAWrite();
};

void TstModifiedParameters::rows_data()
{
    QTest::addColumn<QVector<int>>("current");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QVector<Row>>("expected");
    const QVector<int> factory = factoryWith({});
    QTest::newRow("the factory defaults, nothing read") << factory << false << QVector<Row>{};
    QTest::newRow("the site's file, nothing read")
        << siteFile() << false
        << QVector<Row>{{"crank.disconnect_frequency_hz", "15.5 Hz", "14.0 Hz", "", true, false},
                        {"relay_output_1.function", "03 Idle control", "14 Fuel relay output", "", true, false},
                        {"cooling_blower.on_temperature", "65 °C", "60 °C", "", true, false}};
    QTest::newRow("the site's file against the controller")
        << siteFile() << true
        << QVector<Row>{{"crank.disconnect_frequency_hz", "15.5 Hz", "14.0 Hz", "14.0 Hz", true, true},
                        {"relay_output_1.function", "03 Idle control", "14 Fuel relay output", "14 Fuel relay output", true, true},
                        {"start.delay", "1 s", "1 s", "5 s", false, true},
                        {"cooling_blower.on_temperature", "65 °C", "60 °C", "65 °C", true, false}};
    // Relay output 5 keeps code 6, which an AMF module calls "06 Mains closed" and an Auto Start
    // Module "06 Reserve": the same value, not listed.
    QTest::newRow("an AMF module's file")
        << factoryWith({{99, "00020"}, {100, "00020"}}) << false
        << QVector<Row>{{"module.type", "AMF Module", "Auto Start Module", "", true, false}};
    QTest::newRow("the controller's own configuration")
        << controllerRead() << true
        << QVector<Row>{{"start.delay", "5 s", "1 s", "5 s", true, false},
                        {"cooling_blower.on_temperature", "65 °C", "60 °C", "65 °C", true, false}};
}

void TstModifiedParameters::rows()
{
    QFETCH(QVector<int>, current);
    QFETCH(bool, read);
    QFETCH(QVector<Row>, expected);
    QCOMPARE(current.size(), cfg::RegisterCount);
    ModifiedParameters rule(cfg::CurveVersion, Language::English);
    if (read)
        rule.setLastRead(controllerRead());
    QCOMPARE(rule.hasLastRead(), read);
    const QVector<ModifiedParameter> rows = rule.rows(current);
    QStringList keys;
    for (const ModifiedParameter &r : rows)
        keys << r.key;
    QStringList expectedKeys;
    for (const Row &e : expected)
        expectedKeys << QLatin1String(e.key);
    QCOMPARE(keys, expectedKeys);
    for (int i = 0; i < rows.size(); ++i) {
        const ModifiedParameter &r = rows[i];
        const Row &e = expected[i];
        QCOMPARE(r.current, QString::fromUtf8(e.current));
        QCOMPARE(r.factory, QString::fromUtf8(e.factory));
        QCOMPARE(r.lastRead, QString::fromUtf8(e.lastRead));
        QCOMPARE(r.differsFromFactory, e.fromFactory);
        QCOMPARE(r.differsFromRead, e.fromRead);
        QVERIFY2(!r.caption.isEmpty(), e.key);
        // The row leads to the control of its parameter.
        const ParameterDef *def = findParameter(r.id);
        QVERIFY2(def && settingKey(*def) == r.key, e.key);
    }
}

void TstModifiedParameters::captionsAndListTextsInChinese()
{
    ModifiedParameters rule(cfg::CurveVersion, Language::Chinese);
    const QVector<ModifiedParameter> rows = rule.rows(siteFile());
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].key, QStringLiteral("relay_output_1.function"));
    QCOMPARE(rows[1].caption, QStringLiteral("模块继电器输出 1"));
    QCOMPARE(rows[1].current, QStringLiteral("03 怠速控制"));
    QCOMPARE(rows[2].caption, QStringLiteral("冷却风机开阈值"));
}

// After a write the controller holds the write's snapshot (a read of it) with what it
// acknowledged, and the value in flight when the write stopped may have been taken.
void TstModifiedParameters::lastReadAfterAWrite()
{
    ParameterModel model;
    LastRead &last = LastRead::of(model);
    QVERIFY(!last.registers());
    SafeWriteOutcome refused; // the controller could not be read: nothing known of it
    last.safeWriteFinished(refused);
    QVERIFY(!last.registers());

    last.configurationRead(makeImage(factoryWith({{6, "00005"}})));
    QVERIFY(last.registers());
    QCOMPARE(last.registers()->value(6), 5);

    SafeWriteOutcome stopped;
    stopped.stage = SafeWriteOutcome::Stage::Write;
    stopped.result = ConfigWriter::Result::WriteFailed;
    stopped.snapshot = makeImage(factoryWith({}));
    stopped.sent = {{52, 3}, {76, 155}};
    stopped.stoppedAt = 101;
    stopped.stoppedValue = 16680;
    last.safeWriteFinished(stopped);
    const QVector<int> held = *last.registers();
    QCOMPARE(held.value(6), 1);      // the snapshot's, not the earlier read's
    QCOMPARE(held.value(52), 3);     // acknowledged
    QCOMPARE(held.value(76), 155);
    QCOMPARE(held.value(101), 16680); // in flight
    QCOMPARE(held.value(53), 2);     // untouched
}

QTEST_GUILESS_MAIN(TstModifiedParameters)
#include "tst_modifiedparameters.moc"
