// Parameter definitions: every editor control, register, caption label and layout cell is
// reached from exactly one definition, and the tables built from them agree.
#include "config/changetracker.h"
#include "config/controltable.h"
#include "config/parametermodel.h"
#include "config/parameterdefs.h"
#include "config/registercaptions.h"
#include "config/registermap.h"
#include "presentation/captions.h"
#include "presentation/controls.h"
#include "presentation/vocabulary.h"
#include "presentation/ui/editorlayout.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace krv;

// Each slot checks one consistency rule across the global tables (parameterDefinitions,
// controlTable, registerInfo, editorLayout, writeOrder), and each failure message names the id,
// key or register that broke the rule.
class TestParameterDefinitions : public QObject
{
    Q_OBJECT
private slots:
    void idsAreUniqueAndMatchTheControlTable();
    void keysAreUniqueAndWellFormed();
    void vocabularyKeysAreUniqueAndWellFormed();
    void everyControlledRegisterHasOneMainDefinition();
    void registerPartsAreDistinct();
    void captionKeysNameExistingLabels();
    void layoutPlacesEveryDefinitionOnce();
    void rangesHoldTheirDefaults();
    void writeOrderFollowsTheDefinitions();
    void outOfRangeValues_data();
    void outOfRangeValues();
};

// Walks the definitions and the control table by the same index, so their order must match and not
// just their contents. findParameter must return the address of the table's own element.
void TestParameterDefinitions::idsAreUniqueAndMatchTheControlTable()
{
    const auto &defs = parameterDefinitions();
    const auto &controls = controlTable();
    // QCOMPARE returns from the test on a mismatch, so controls[i] below never reads past the
    // shorter table.
    QCOMPARE(controls.size(), defs.size());
    QSet<QString> ids;
    for (int i = 0; i < defs.size(); ++i) {
        // The duplicate check has to come before the insert; checking afterwards would always find
        // the id.
        QVERIFY2(!ids.contains(defs[i].id), qPrintable(defs[i].id));
        ids.insert(defs[i].id);
        QCOMPARE(controls[i].name, defs[i].id);
        QCOMPARE(findParameter(defs[i].id), &defs[i]);
    }
}

// One key per definition: lowercase ASCII, "<group>.<name>"; an option button names its group's
// parameter and its own value ("<group>.<name>.<value>"), the same parameter for the whole group.
void TestParameterDefinitions::keysAreUniqueAndWellFormed()
{
    static const QRegularExpression part(QStringLiteral("^[a-z][a-z0-9_]*$"));
    QSet<QString> keys;
    // Maps each option group number to the set of setting keys its buttons produce.
    QHash<int, QSet<QString>> groupKeys;
    for (const ParameterDef &d : parameterDefinitions()) {
        QVERIFY2(!d.key.isEmpty() && !keys.contains(d.key), qPrintable(d.id + QLatin1Char(' ') + d.key));
        keys.insert(d.key);
        QCOMPARE(findParameterByKey(d.key), &d);
        const QStringList parts = d.key.split(QLatin1Char('.'));
        // An option key has three parts and every other key has two, so a key like "a.b.c" is
        // accepted only for ControlKind::Option.
        QVERIFY2(parts.size() == (d.kind == ControlKind::Option ? 3 : 2), qPrintable(d.key));
        for (const QString &p : parts)
            QVERIFY2(part.match(p).hasMatch() && !p.endsWith(QLatin1Char('_')) && !p.contains(QLatin1String("__")),
                     qPrintable(d.key));
        if (d.kind == ControlKind::Option)
            groupKeys[d.optionGroup].insert(settingKey(d));
    }
    for (auto it = groupKeys.cbegin(); it != groupKeys.cend(); ++it) {
        QCOMPARE(it.value().size(), 1);
        // The group's key is a setting of its own, never the key of another definition.
        QVERIFY(!keys.contains(*it.value().cbegin()));
    }
}

void TestParameterDefinitions::vocabularyKeysAreUniqueAndWellFormed()
{
    // This pattern also requires a final letter or digit, so a vocabulary key needs at least two
    // characters and cannot end in an underscore. Unlike the parameter keys, a doubled underscore
    // is allowed here.
    static const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9_]*[a-z0-9]$"));
    for (const ParameterDef &d : parameterDefinitions()) {
        // Only list controls carry a vocabulary, so every other kind is skipped.
        if (d.kind != ControlKind::List)
            continue;
        const QStringList keys = vocabularyKeys(d.vocab);
        QCOMPARE(keys.size(), vocabularySize(d.vocab));
        // Building a set from the keys and comparing sizes detects duplicates: a list with one
        // repeated key gives a smaller set.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        for (const QString &k : keys)
            QVERIFY2(form.match(k).hasMatch(), qPrintable(d.key + QLatin1Char(' ') + k));
    }
}

// Only registers below cfg::FirstCurveRegister are checked, which leaves out the curve block.
void TestParameterDefinitions::everyControlledRegisterHasOneMainDefinition()
{
    for (int k = 0; k < cfg::FirstCurveRegister; ++k) {
        const RegisterInfo &info = registerInfo(k);
        // Counts Main definitions for register k by scanning every definition, independently of
        // registerParameters(k).
        int mains = 0;
        for (const ParameterDef &d : parameterDefinitions())
            if (d.k == k && d.role == RegisterRole::Main)
                ++mains;
        // A register with Empty encoding must have no definitions at all, so the count of main
        // definitions is not checked for it.
        if (info.encoding == Encoding::Empty) {
            QVERIFY2(registerParameters(k).isEmpty(), qPrintable(QString::number(k)));
            continue;
        }
        QVERIFY2(mains == 1, qPrintable(QStringLiteral("register %1 has %2 main definitions").arg(k).arg(mains)));
        // Dereferencing the result relies on the mains == 1 check above, because QVERIFY2 ends the
        // test when that check fails.
        const ParameterDef *main = registerParameter(k);
        QCOMPARE(info.control, main->id);
        QCOMPARE(info.encoding, main->encoding);
        // A Second definition must be the register's control2. Every non-Main definition leaves
        // the encoding Empty, so only the main one states it.
        for (const ParameterDef *d : registerParameters(k)) {
            if (d->role == RegisterRole::Second)
                QCOMPARE(info.control2, d->id);
            if (d->role != RegisterRole::Main)
                QCOMPARE(d->encoding, Encoding::Empty); // the register's encoding is said once
        }
    }
}

// Two definitions of one register never claim the same bits.
void TestParameterDefinitions::registerPartsAreDistinct()
{
    // Holds one "register:bits" entry per claim seen so far.
    QSet<QString> parts;
    for (const ParameterDef &d : parameterDefinitions()) {
        if (!d.hasRegister())
            continue;
        if (d.role == RegisterRole::Member || d.bits == QLatin1String("code"))
            continue; // members of one code share all its bits
        // An empty bits field means the whole register. Register 23 with no bits gives "23:all",
        // and bits "x" give "23:x".
        const QString key = QStringLiteral("%1:%2").arg(d.k).arg(d.bits.isEmpty() ? QStringLiteral("all") : d.bits);
        QVERIFY2(!parts.contains(key), qPrintable(d.id + QStringLiteral(" ") + key));
        parts.insert(key);
        // A claim on specific bits (other than "written") fails if a whole-register claim for the
        // same register was already recorded.
        if (!d.bits.isEmpty() && d.bits != QLatin1String("written"))
            QVERIFY2(!parts.contains(QStringLiteral("%1:all").arg(d.k)), qPrintable(d.id));
    }
}

void TestParameterDefinitions::captionKeysNameExistingLabels()
{
    for (const ParameterDef &d : parameterDefinitions()) {
        // Each key can join several labels with '+', and each label may carry a '#' suffix.
        // "Frame2(16)#1+Label18(6)" yields the labels "Frame2(16)" and "Label18(6)". An empty key
        // yields no parts because of SkipEmptyParts.
        for (const QString &key : {d.captionKey, d.registerKey}) {
            for (const QString &part : key.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
                const QString label = part.section(QLatin1Char('#'), 0, 0);
                const CaptionRow *row = findCaption(kMainForm, label);
                QVERIFY2(row, qPrintable(d.id + QStringLiteral(": ") + label));
                // row is only dereferenced after the check above; every label must also have a
                // non-empty Chinese text.
                QVERIFY2(!row->text(Language::Chinese).isEmpty(), qPrintable(label));
            }
        }
        QVERIFY2(!parameterCaption(d, Language::Chinese).isEmpty(), qPrintable(d.id));
        QVERIFY2(!d.caption.isEmpty(), qPrintable(d.id));
    }
    // The register listings name registers by their main definition.
    QCOMPARE(registerCaption(23, Language::English), QStringLiteral("Generator Over Volts"));
    QCOMPARE(registerCaption(101, Language::English), QStringLiteral("Cooling blower on / off"));
    // Register 59's caption must equal the text built from the two labels of this composite key.
    QCOMPARE(registerCaption(59, Language::Chinese),
             captionFromKey(QStringLiteral("Frame2(16)#1+Label18(6)"), Language::Chinese));
}

void TestParameterDefinitions::layoutPlacesEveryDefinitionOnce()
{
    QHash<QString, int> placed;
    for (const EditorPlacement &p : editorLayout()) {
        // Frame placements are skipped; only cells that can name a definition are counted.
        if (p.frame)
            continue;
        // A placement's cells array can hold null entries, which are skipped.
        for (const char *cell : p.cells) {
            if (!cell)
                continue;
            const QString name = QString::fromUtf8(cell);
            // Any cell that names a known control must be a parameter definition, unless the name
            // contains '='.
            if (findControl(name) && !name.contains(QLatin1Char('=')))
                QVERIFY2(findParameter(name), qPrintable(name));
            if (findParameter(name))
                ++placed[name];
        }
    }
    for (const ParameterDef &d : parameterDefinitions())
        QVERIFY2(placed.value(d.id) == 1, qPrintable(QStringLiteral("%1 placed %2 times").arg(d.id).arg(placed.value(d.id))));
}

void TestParameterDefinitions::rangesHoldTheirDefaults()
{
    for (const ParameterDef &d : parameterDefinitions()) {
        // Both bounds are inclusive, so a default equal to the minimum or the maximum passes.
        QVERIFY2(d.minimum <= d.defaultValue && d.defaultValue <= d.maximum, qPrintable(d.id));
        // Only the scales 1 and 10 are accepted; any other value fails.
        QVERIFY2(d.scale == 1 || d.scale == 10, qPrintable(d.id));
        QVERIFY2(d.step >= 1 && d.pageStep >= 1, qPrintable(d.id));
    }
}

void TestParameterDefinitions::writeOrderFollowsTheDefinitions()
{
    // Every register with a control is written, in ascending order, at level 5 to an AMF module.
    QVector<int> controlled;
    // Collects the controlled registers in ascending k, the order the write must follow.
    for (int k = 0; k < cfg::FirstCurveRegister; ++k)
        if (hasControl(k))
            controlled << k;
    QVector<int> order = writeOrder(false, 5, 20);
    QCOMPARE(order.mid(0, controlled.size()), controlled);
    QCOMPARE(order.size(), controlled.size() + cfg::CurveRegCount);
    // Without the mains rows and the module type for an auto-start module below level 4.
    order = writeOrder(true, 3, 20);
    // Registers 0 to 3 and 99 must all be missing from the reduced order.
    for (int k : {0, 1, 2, 3, 99})
        QVERIFY(!order.contains(k));
    QCOMPARE(order.first(), 4);
    QCOMPARE(writeOrder(true, 3, 19).last(), 157);
}

void TestParameterDefinitions::outOfRangeValues_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sensorKind");
    // The expected ids are joined with commas in the order outOfRangeValues reports them.
    QTest::addColumn<QString>("outside"); // "" when nothing is outside
    QTest::newRow("in range") << 23 << 264 << 1 << "";
    QTest::newRow("slider above") << 23 << 700 << 1 << "Gens_OV_HScroll";
    // 65535 in a 16-bit register reads as -1 when taken as signed, which lies below the slider's
    // minimum.
    QTest::newRow("slider negative as signed") << 23 << 65535 << 1 << "Gens_OV_HScroll";
    QTest::newRow("number above") << 46 << 7000 << 1 << "CT_Prinary_Text";
    QTest::newRow("list beyond its entries") << 80 << 40 << 1 << "Edit_Misc_ACsys_Combo(0)";
    // The value is 38440: high byte 150, low byte 40. Only the high-byte control, index (1), is
    // reported.
    QTest::newRow("high byte") << 101 << (150 << 8 | 40) << 1 << "High_Water_HScroll(1)";
    // The value is 15501: high byte 60, low byte 141. Only the low-byte control, index (2), is
    // reported.
    QTest::newRow("low byte") << 101 << (60 << 8 | 141) << 1 << "High_Water_HScroll(2)";
    // The same register 5 value of 300 passes here and fails in the next row; the only difference
    // is the sensorKind written to register 79.
    QTest::newRow("sensor threshold for pressure") << 5 << 300 << 2 << "";
    QTest::newRow("sensor threshold for temperature") << 5 << 300 << 1 << "Sensor_HScroll";
    QTest::newRow("poles 0 shows as 4") << 21 << 0 << 1 << "";
}

void TestParameterDefinitions::outOfRangeValues()
{
    QFETCH(int, k);
    QFETCH(int, value);
    QFETCH(int, sensorKind);
    QFETCH(QString, outside);
    // Factory defaults with one register changed.
    ParameterModel model;
    // Starts from the model's full encoding with CurveSource::File, one int per register.
    QVector<int> regs = *model.encodeAll(ParameterModel::CurveSource::File);
    // Register 79 is written before regs[k], so a row whose k is 79 would replace the sensor kind.
    regs[79] = sensorKind;
    regs[k] = value;
    QStringList ids;
    // The check runs on an image built from the registers, and the ids come back in the order it
    // reports them.
    for (const OutOfRangeValue &v : krv::outOfRangeValues(makeImage(regs)))
        ids << v.id;
    QCOMPARE(ids.join(QLatin1Char(',')), outside);
}

QTEST_MAIN(TestParameterDefinitions)
#include "tst_parameter_definitions.moc"
