// Configuration files: the saved line, loading it back, refused and short files, safe saving.
#include "config/configfile.h"
#include "config/krvfile.h"
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "factoryfile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace krv;
using namespace krv::configfile;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int fieldOf(const QByteArray &text, int k)
{
    return text.mid(krvfile::TagLength + krvfile::FieldWidth * k, krvfile::FieldWidth).toInt();
}

QVector<int> fileValues(const ParameterModel &m)
{
    return fileRegisters(m);
}

} // namespace

class TstConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void savedRightAfterStart();
    void saveLoadRoundTrip();
    void load_data();
    void load();
    void curveLandsInSelectedSenderColumn();
    void handWrittenFile();
    void failedSaveKeepsOldFile();

private:
    QTemporaryDir m_dir;
};

void TstConfigFile::savedRightAfterStart()
{
    ParameterModel model;
    const QString path = m_dir.filePath(QStringLiteral("start.Krv"));
    const SaveResult r = saveFile(model, path);
    QCOMPARE(r.status, SaveStatus::Saved);
    const QByteArray text = readAll(path);
    QCOMPARE(text.size(), 962);
    QVERIFY(text.startsWith("KRV740DC00"));
    QVERIFY(text.endsWith("\r\n"));
    QCOMPARE(text.left(960), r.line);
    for (int i = krvfile::TagLength; i < 960; ++i)
        QVERIFY(text.at(i) >= '0' && text.at(i) <= '9');
    // Registers without a control hold 0; register 100 repeats the module-type code.
    for (int k : {73, 84, 90, 97, 98, 110, 113, 114, 117})
        QCOMPARE(fieldOf(text, k), 0);
    QVERIFY(fieldOf(text, 99) == 20 || fieldOf(text, 99) == 21);
    QCOMPARE(fieldOf(text, 100), fieldOf(text, 99));
    // The whole file, field by field: the factory value of every register, register 100
    // repeating the module type (21, "Auto Start Module"), the four initial user curves with X in
    // tenths of an ohm (the configurable sensor starts with the temperature curve).
    const QByteArray factory = krv::test::FactoryFile;
    for (int k = 0; k < cfg::RegisterCount; ++k)
        QVERIFY2(fieldOf(text, k) == fieldOf(factory, k),
                 qPrintable(QStringLiteral("register %1: %2, expected %3").arg(k).arg(fieldOf(text, k)).arg(fieldOf(factory, k))));
    QCOMPARE(text, factory);
    // A write sends the same values, but the oil curve from the sender selected (MKZ) rather than
    // the user's column; the temperature sender MKZ has the initial user curve.
    const QVector<int> oilMkz = {150, 300, 500, 860, 1000, 1320, 1680, 2000, 0, 100, 200, 400, 500, 700, 1000, 1000};
    for (int k = 0; k < cfg::RegisterCount; ++k) {
        if (!hasControl(k))
            continue;
        const int expected = k >= 142 && k < 158 ? oilMkz.at(k - 142) : fieldOf(factory, k);
        QVERIFY2(model.encodeRegister(k, ParameterModel::CurveSource::Controller) == expected, qPrintable(QString::number(k)));
    }
}

void TstConfigFile::saveLoadRoundTrip()
{
    ParameterModel a;
    const struct {
        const char *name;
        int value;
    } changes[] = {{"Module_Option(1)", 1}, {"Gens_OV_HScroll", -1}, {"Combo1(2)", 1}, {"Check1", 1},
                   {"Option3", 1}, {"Soft_Addr_HScroll(1)", 7}, {"Edit_Out_Combo(4)", 3},
                   {"Edit_OilIn_Combo", CurveStore::UserColumn}};
    for (const auto &c : changes) {
        const QString n = QString::fromLatin1(c.name);
        const int v = c.value >= 0 ? c.value : (a.minimum(n) + a.maximum(n)) / 2 + 1;
        QVERIFY2(a.setValue(n, v), c.name);
    }
    a.setText(QStringLiteral("StartNum_Text"), QStringLiteral("5"));
    a.commitText(QStringLiteral("StartNum_Text"));
    a.curves().setCell(CurveInput::OilPressure, CurveAxis::Y, 3, CurveStore::UserColumn, QStringLiteral("321"));
    const QString path = m_dir.filePath(QStringLiteral("round.Krv"));
    QCOMPARE(saveFile(a, path).status, SaveStatus::Saved);

    ParameterModel b;
    const LoadResult r = loadFile(path, b, 20);
    QCOMPARE(r.status, LoadStatus::Loaded);
    QCOMPARE(r.fields, 190);
    for (const auto &c : changes) {
        const QString n = QString::fromLatin1(c.name);
        QCOMPARE(b.value(n), a.value(n));
    }
    QCOMPARE(b.value(QStringLiteral("Soft_Addr_HScroll(0)")), 7);
    QCOMPARE(b.stationAddress(), 7);
    QCOMPARE(b.moduleTypeName(), QStringLiteral("AMF Module"));
    QCOMPARE(b.text(QStringLiteral("StartNum_Text")), QStringLiteral("5"));
    QCOMPARE(fileValues(b), fileValues(a));
}

void TstConfigFile::load_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<LoadStatus>("status");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("badField");

    ParameterModel m;
    QVector<int> regs = fileValues(m);
    for (int k = 126; k < 190; ++k)
        regs[k] = 100 + k;
    const QByteArray full = *krvfile::format(regs);
    QByteArray tooBig = full;
    tooBig.replace(krvfile::TagLength + 5 * 5, 5, "70000");

    QTest::newRow("full file") << full << 20 << LoadStatus::Loaded << 190 << -1;
    QTest::newRow("full file, version 19: 154 fields") << full << 19 << LoadStatus::Loaded << 154 << -1;
    QTest::newRow("tenth tag character not looked at") << QByteArray("KRV740DC0X" + full.mid(10)) << 20
                                                        << LoadStatus::Loaded << 190 << -1;
    QTest::newRow("only the tag") << QByteArray("KRV740DC0") << 20 << LoadStatus::Loaded << 190 << -1;
    QTest::newRow("short file") << QByteArray(full.left(10 + 5 * 12)) << 20 << LoadStatus::Loaded << 190 << -1;
    QTest::newRow("wrong tag") << QByteArray("KRV740DX00" + full.mid(10)) << 20 << LoadStatus::WrongTag << 0 << -1;
    QTest::newRow("lower-case tag") << QByteArray("krv740dc00" + full.mid(10)) << 20 << LoadStatus::WrongTag << 0 << -1;
    QTest::newRow("empty file") << QByteArray() << 20 << LoadStatus::WrongTag << 0 << -1;
    QTest::newRow("field above 65535") << tooBig << 20 << LoadStatus::BadField << 0 << 5;
}

void TstConfigFile::load()
{
    QFETCH(QByteArray, text);
    QFETCH(int, version);
    QFETCH(LoadStatus, status);
    QFETCH(int, fields);
    QFETCH(int, badField);

    ParameterModel m;
    const QVector<int> before = fileValues(m);
    const LoadResult r = loadText(text, m, version);
    QCOMPARE(r.status, status);
    if (status != LoadStatus::Loaded) {
        // Nothing changes.
        QCOMPARE(r.k, badField);
        QCOMPARE(fileValues(m), before);
        return;
    }
    QCOMPARE(r.fields, fields);
    QCOMPARE(r.image.size(), 385);
    for (int k = 0; k < cfg::RegisterCount; ++k) {
        const auto f = k < fields ? krvfile::field(text, k) : std::optional<int>(0);
        QVERIFY2(imageRegister(r.image, k) == *f, qPrintable(QStringLiteral("register %1").arg(k)));
    }
    if (text.size() <= krvfile::TagLength) {
        // Every register decodes from 0: poles show 4, crank code 0 is "Magnetic pickup" alone.
        QCOMPARE(m.text(QStringLiteral("Generator")), QStringLiteral("4"));
        QCOMPARE(m.value(QStringLiteral("hide_Check(0)")), 0);
        QCOMPARE(m.value(QStringLiteral("hide_Check(1)")), 1);
        QCOMPARE(m.value(QStringLiteral("Option1")), 1);
    }
}

void TstConfigFile::curveLandsInSelectedSenderColumn()
{
    // Saving takes column 1 whatever the sender; loading puts the curve into the column of the
    // sender the file selects.
    ParameterModel a;
    QVERIFY(a.setValue(QStringLiteral("Edit_TemIn_Combo"), 2));
    a.curves().setCell(CurveInput::Temperature, CurveAxis::X, 0, CurveStore::UserColumn, QStringLiteral("123.4"));
    a.curves().setCell(CurveInput::Temperature, CurveAxis::Y, 0, CurveStore::UserColumn, QStringLiteral("56"));
    const SaveResult s = saveFields(a);
    QCOMPARE(s.status, SaveStatus::Saved);
    QCOMPARE(fieldOf(s.line, 126), 1234);
    QCOMPARE(fieldOf(s.line, 134), 56);

    ParameterModel b;
    const QString userX = b.curves().cell(CurveInput::Temperature, CurveAxis::X, 0, CurveStore::UserColumn);
    QCOMPARE(loadText(s.line, b, 20).status, LoadStatus::Loaded);
    QCOMPARE(b.value(QStringLiteral("Edit_TemIn_Combo")), 2);
    QCOMPARE(b.curves().cell(CurveInput::Temperature, CurveAxis::X, 0, 2), QStringLiteral("123"));
    QCOMPARE(b.curves().cell(CurveInput::Temperature, CurveAxis::Y, 0, 2), QStringLiteral("56"));
    QCOMPARE(b.curves().cell(CurveInput::Temperature, CurveAxis::X, 0, CurveStore::UserColumn), userX);
}

// A file written out by hand, field by field: what each field does to the controls, which bytes
// of the image it fills, and the exact characters the same state saves as.
void TstConfigFile::handWrittenFile()
{
    // Tag, then 190 fields of "00000"; fields 0..189 start at characters 11, 16, 21, ...
    QByteArray text = "KRV740DC00" + QByteArray(190 * 5, '0');
    const auto put = [&](int k, const char *five) { text.replace(10 + 5 * k, 5, five); };
    put(8, "00003");   // number of start attempts
    put(21, "00007");  // poles
    put(70, "00001");  // power-on mode: manual
    put(71, "00005");  // module address
    put(74, "00004");  // crank code 4: generator frequency and oil pressure
    put(79, "00770");  // 0x0302: fuel level sensor, oil-pressure configurable sensor
    put(81, "00001");  // temperature sender: the user's own curve
    put(99, "00021");  // Auto Start Module
    put(100, "00020"); // ignored on loading
    put(101, "23110"); // 0x5A46: blower on 90, off 70
    put(104, "32769"); // maintenance on, action 1 (shutdown)
    put(126, "01234"); // temperature curve, X of point 0
    put(134, "00150"); // temperature curve, Y of point 0

    ParameterModel m;
    const LoadResult r = loadText(text, m, 20);
    QCOMPARE(r.status, LoadStatus::Loaded);
    // High byte of register k at byte 2k+3, low byte at 2k+4.
    QCOMPARE(quint8(r.image.at(2 * 101 + 3)), quint8(0x5A));
    QCOMPARE(quint8(r.image.at(2 * 101 + 4)), quint8(0x46));
    QCOMPARE(quint8(r.image.at(2 * 104 + 3)), quint8(0x80));
    QCOMPARE(quint8(r.image.at(2 * 104 + 4)), quint8(0x01));

    const struct {
        const char *name;
        int value;
    } values[] = {{"Option2", 1}, {"Option1", 0}, {"Soft_Addr_HScroll(0)", 5}, {"Soft_Addr_HScroll(1)", 5},
                  {"hide_Check(0)", 1}, {"hide_Check(1)", 0}, {"hide_Check(2)", 1}, {"Comb_Fule_Type", 1},
                  {"Comb_Sensor_Type", 2}, {"Module_Option(0)", 1}, {"Module_Option(1)", 0},
                  {"High_Water_HScroll(1)", 90}, {"High_Water_HScroll(2)", 70}, {"hide_Check(3)", 1},
                  {"Edit_Misc_ACsys_Combo(5)", 1}, {"Edit_TemIn_Combo", 1}};
    for (const auto &v : values)
        QVERIFY2(m.value(QString::fromLatin1(v.name)) == v.value, v.name);
    QCOMPARE(m.text(QStringLiteral("Generator")), QStringLiteral("7"));
    QCOMPARE(m.text(QStringLiteral("StartNum_Text")), QStringLiteral("3"));
    QCOMPARE(m.stationAddress(), 5);
    QCOMPARE(m.moduleTypeName(), QStringLiteral("Auto Start Module"));
    QCOMPARE(m.curves().cell(CurveInput::Temperature, CurveAxis::X, 0, 1), QStringLiteral("123"));
    QCOMPARE(m.curves().cell(CurveInput::Temperature, CurveAxis::Y, 0, 1), QStringLiteral("150"));

    // Saved again: the same characters, except register 100 (the module type again) and the
    // curve X, which comes back as ten times the cell (the remainder was dropped on loading).
    const SaveResult saved = saveFields(m);
    QCOMPARE(saved.status, SaveStatus::Saved);
    const auto fieldText = [&](int k) { return saved.line.mid(10 + 5 * k, 5); };
    const struct {
        int k;
        const char *five;
    } fields[] = {{8, "00003"},  {21, "00007"},  {70, "00001"},  {71, "00005"},  {74, "00004"},
                  {79, "00770"}, {81, "00001"},  {99, "00021"},  {100, "00021"}, {101, "23110"},
                  {104, "32769"}, {126, "01230"}, {134, "00150"}, {73, "00000"}, {84, "00000"}};
    for (const auto &f : fields)
        QVERIFY2(fieldText(f.k) == f.five,
                 qPrintable(QStringLiteral("field %1: %2").arg(f.k).arg(QString::fromLatin1(fieldText(f.k)))));
    QCOMPARE(saved.line.left(10), QByteArray("KRV740DC00"));
    QCOMPARE(saved.line.size(), 960);
}

void TstConfigFile::failedSaveKeepsOldFile()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("keep")));
    const QString dir = m_dir.filePath(QStringLiteral("keep"));
    const QString path = dir + QStringLiteral("/old.Krv");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("OLD CONTENT\r\n");
    }
    ParameterModel m;
    m.setText(QStringLiteral("CT_Prinary_Text"), QStringLiteral("abc"));
    const SaveResult r = saveFile(m, path);
    QCOMPARE(r.status, SaveStatus::NotCollected);
    QCOMPARE(r.k, 46);
    QCOMPARE(readAll(path), QByteArray("OLD CONTENT\r\n"));
    // A target that cannot be written (its folder does not exist) is reported, nothing is left behind.
    const QString bad = dir + QStringLiteral("/missing/x.Krv");
    QCOMPARE(saveFile(ParameterModel(), bad).status, SaveStatus::CannotWrite);
    QVERIFY(!QFile::exists(bad));
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("old.Krv")});
}

QTEST_GUILESS_MAIN(TstConfigFile)
#include "tst_configfile.moc"
