// krv740ctl set and get by key: a file changed all or nothing, a simulated controller changed
// through the safe write, values read back in the editor's units.
#include "cliinprocess.h"
#include "config/krvfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

const QString Port = QStringLiteral("/dev/ttyV0");
using Fields = QList<QPair<int, int>>; // register, value

} // namespace

// Each test runs set or get against a copy of the factory file, or against a simulated controller,
// and checks the bytes or registers that changed.
class TstSetCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void setFile_data();
    void setFile();
    void setToAnotherFileLeavesTheFirst();
    void getPrintsEngineeringUnits();
    void setPortWritesOneRegisterAndChecksIt();
    void setPortRefusesWithoutWriting();

private:
    QTemporaryDir m_dir;
    // The factory defaults file made in initTestCase. Each test copies it or compares against it.
    QByteArray m_factory;
};

void TstSetCli::initTestCase()
{
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
    SimPorts ports;
    const QString f = m_dir.filePath(QStringLiteral("factory.Krv"));
    // No controller is added, because defaults writes its file without a port.
    const Run r = ctlOn(ports, {QStringLiteral("defaults"), QStringLiteral("-o"), f});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    m_factory = readAll(f);
    // 962 bytes is the whole-file length every later comparison assumes.
    QCOMPARE(m_factory.size(), 962);
}

// Assignments on a copy of the factory file: the exit status, the registers that change to
// what (every other byte stays), or a sentence on standard error and a file unchanged.
void TstSetCli::setFile_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<int>("code");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("says");
    using F = Fields;
    const QString en = QStringLiteral("en"), zh = QStringLiteral("zh");
    // 270 V goes into register 23 as raw 270, one volt per step.
    QTest::newRow("good value") << en << QStringList{"protection.generator_over_voltage_shutdown=270"} << 0
                                << F{{23, 270}} << "";
    // Frequencies are kept in tenths, so 14.5 Hz becomes raw 145 in register 76.
    QTest::newRow("unit attached") << en << QStringList{"crank.disconnect_frequency_hz=14.5Hz"} << 0 << F{{76, 145}} << "";
    // 40.0 V, the top of the range, becomes raw 400 in register 40. The blank before the unit is
    // accepted.
    QTest::newRow("unit after a blank, range end")
        << en << QStringList{"protection.battery_over_voltage=40.0 V"} << 0 << F{{40, 400}} << "";
    // 14.55 Hz lies between the tenth steps 14.5 and 14.6, so it is refused, not rounded.
    QTest::newRow("between steps") << en << QStringList{"crank.disconnect_frequency_hz=14.55"} << 2 << F{}
                                   << "the nearest are 14.5 Hz and 14.6 Hz";
    // Poles go in steps of two, so 5 has 4 and 6 as its neighbours.
    QTest::newRow("between spinner steps") << en << QStringList{"generator.poles=5"} << 2 << F{} << "the nearest are 4 and 6";
    // 29 is one below the lowest allowed 30, and 621 below is one above 620.
    QTest::newRow("below range") << en << QStringList{"protection.generator_over_voltage_shutdown=29"} << 2 << F{}
                                 << "outside the range 30 V … 620 V";
    QTest::newRow("above range") << en << QStringList{"protection.generator_over_voltage_shutdown=621V"} << 2 << F{}
                                 << "outside the range 30 V … 620 V";
    QTest::newRow("wrong unit") << en << QStringList{"crank.disconnect_frequency_hz=14.5V"} << 2 << F{}
                                << "the unit is Hz, not V";
    // Messages follow --lang. In Chinese, the unit of this field is given as 秒.
    QTest::newRow("wrong unit, Chinese") << zh << QStringList{"start.delay=5min"} << 2 << F{} << "单位是 秒，不是 min";
    // A Chinese unit is accepted even with English output: five seconds is raw 5 in register 6.
    QTest::newRow("unit in Chinese") << en << QStringList{"start.delay=5秒"} << 0 << F{{6, 5}} << "";
    // A misspelt key is refused, and the error offers the nearest known key.
    QTest::newRow("unknown key") << en << QStringList{"protection.generator_overvoltage_shutdown=270"} << 2 << F{}
                                 << "nearest: protection.generator_over_voltage_shutdown, ";
    // A list entry can be named by its English caption, its Chinese caption or its key. For
    // example, Common alarm is 1 in register 52.
    QTest::newRow("list word, English") << en << QStringList{"relay_output_1.function=Common alarm"} << 0 << F{{52, 1}} << "";
    QTest::newRow("list word, Chinese") << en << QStringList{"relay_output_2.function=怠速控制"} << 0 << F{{53, 3}} << "";
    QTest::newRow("list key") << en << QStringList{"digital_input_3.function=emergency_stop"} << 0 << F{{62, 4}} << "";
    // "Reserved" matches two entries, so it is refused and both keys are listed.
    QTest::newRow("list word shared by two entries")
        << en << QStringList{"fuel_level_sender.type=Reserved"} << 2 << F{} << "reserved_4, reserved_5";
    // The module type is held twice, and setting it rewrites both register 99 and register 100 to
    // 20.
    QTest::newRow("option by key, file repeats it") << en << QStringList{"module.type=amf_module"} << 0
                                                   << F{{99, 20}, {100, 20}} << "";
    QTest::newRow("option by Chinese caption") << en << QStringList{"module.power_on_mode=自动模式"} << 0 << F{{70, 2}} << "";
    // The blower's on temperature lives in the high byte of register 101. 90 °C gives 90·256 =
    // 23040, plus the low byte 40, for 23080.
    QTest::newRow("high byte of a shared register")
        << en << QStringList{"cooling_blower.on_temperature=90°C"} << 0 << F{{101, 90 * 256 + 40}} << "";
    // 32768 is bit 15 alone, the whole value register 104 must hold afterwards.
    QTest::newRow("flag of a shared register") << en << QStringList{"maintenance.enable=on"} << 0 << F{{104, 32768}} << "";
    // One crank disconnect source turned off is accepted, and register 74 becomes 0.
    QTest::newRow("crank source off") << en << QStringList{"crank.disconnect_on_generator_frequency=off"} << 0
                                      << F{{74, 0}} << "";
    // Turning off both sources is refused as a whole.
    QTest::newRow("both crank sources off")
        << en
        << QStringList{"crank.disconnect_on_generator_frequency=off", "crank.disconnect_on_magnetic_pickup=off"} << 2
        << F{} << "must stay on";
    // The first assignment is valid but the second is out of range. The file keeps its factory
    // bytes, so the good one is not applied either.
    QTest::newRow("one of two refused")
        << en << QStringList{"protection.generator_over_voltage_shutdown=270", "crank.disconnect_frequency_hz=9.9"} << 2
        << F{} << "outside the range 10.0 Hz … 30.0 Hz";
    // Without "=" the error shows the KEY=VALUE form.
    QTest::newRow("not an assignment") << en << QStringList{"protection.generator_over_voltage_shutdown"} << 2 << F{}
                                       << "KEY=VALUE";
}

void TstSetCli::setFile()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, assignments);
    QFETCH(int, code);
    QFETCH(Fields, fields);
    QFETCH(QString, says);
    const QString f = m_dir.filePath(QStringLiteral("set.Krv"));
    // Each row starts from a fresh factory copy at the same path.
    writeFile(f, m_factory);
    SimPorts ports;
    const Run r = ctlOn(ports, QStringList{QStringLiteral("--lang"), lang, QStringLiteral("set"), f} + assignments);
    QVERIFY2(r.code == code, qPrintable(r.out + r.err));
    // Rows with an empty "says" pass this check, since every string contains the empty one.
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
    // The expected file is the factory bytes with only the listed fields rewritten, so any other
    // changed byte fails. For refused rows the list is empty and the file must be untouched.
    QByteArray expected = m_factory;
    for (const auto &[k, v] : fields)
        expected.replace(krvfile::TagLength + 5 * k, 5, QByteArray::number(v).rightJustified(5, '0'));
    QCOMPARE(readAll(f), expected);
    // Every refusal must also say that nothing was written, in the row's language.
    if (code != 0)
        QVERIFY2(r.err.contains(lang == QLatin1String("zh") ? QStringLiteral("未写入任何内容") : QStringLiteral("nothing was written")),
                 qPrintable(r.err));
}

void TstSetCli::setToAnotherFileLeavesTheFirst()
{
    const QString f = m_dir.filePath(QStringLiteral("in.Krv"));
    const QString o = m_dir.filePath(QStringLiteral("out.Krv"));
    writeFile(f, m_factory);
    SimPorts ports;
    const Run r = ctlOn(ports, {QStringLiteral("set"), f, QStringLiteral("mains.under_voltage=190"), QStringLiteral("-o"), o});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The input stays byte for byte the factory file, while register 2 of the output holds 190.
    QCOMPARE(readAll(f), m_factory);
    QCOMPARE(krvfile::field(readAll(o), 2), std::optional<int>(190));
}

void TstSetCli::getPrintsEngineeringUnits()
{
    const QString f = m_dir.filePath(QStringLiteral("get.Krv"));
    writeFile(f, m_factory);
    SimPorts ports;
    Run r = ctlOn(ports, {QStringLiteral("get"), f, QStringLiteral("protection.battery_under_voltage"),
                          QStringLiteral("relay_output_1.function"), QStringLiteral("module.type")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The factory raw 80 prints as 8.0 V, and a list value prints as its number and caption.
    QCOMPARE(r.out, QStringLiteral("protection.battery_under_voltage = 8.0 V\n"
                                   "relay_output_1.function = 14 Fuel relay output\n"
                                   "module.type = Auto Start Module\n"));
    // With --json the rows carry the value as a number together with its unit and raw field, and a
    // list value as its key.
    r = ctlOn(ports, {QStringLiteral("--json"), QStringLiteral("get"), f, QStringLiteral("protection.battery_under_voltage"),
                      QStringLiteral("relay_output_1.function")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toObject().value(QStringLiteral("value")).toDouble(), 8.0);
    QCOMPARE(rows[0].toObject().value(QStringLiteral("unit")).toString(), QStringLiteral("V"));
    QCOMPARE(rows[0].toObject().value(QStringLiteral("raw")).toInt(), 80);
    QCOMPARE(rows[1].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("fuel_relay"));
    // A key without its section is not found: exit 2, and the error names the full key.
    r = ctlOn(ports, {QStringLiteral("get"), f, QStringLiteral("battery_under_voltage")});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("protection.battery_under_voltage")), qPrintable(r.err));
}

void TstSetCli::setPortWritesOneRegisterAndChecksIt()
{
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller);
    QVector<QPair<int, int>> written;
    // Every register write the simulator receives is recorded, to prove that only register 23 was
    // written.
    QObject::connect(&sim.controller, &sim::SimController::configWritten, [&](int k, quint16 v) { written.append({k, v}); });
    const QStringList port{QStringLiteral("--port"), Port};
    // No file is given, so set works on the controller at --port. --yes stands in for a
    // confirmation.
    Run r = ctlOn(ports, port + QStringList{QStringLiteral("set"), QStringLiteral("protection.generator_over_voltage_shutdown=270V"),
                                            QStringLiteral("--yes")});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QCOMPARE(written, (QVector<QPair<int, int>>{{23, 270}}));
    QCOMPARE(sim.controller.config(23), quint16(270));
    // The preview names the parameter by key and caption, then the check reads it back.
    QVERIFY2(r.out.contains(QStringLiteral("protection.generator_over_voltage_shutdown  Generator Over Volts: 264 V -> 270 V")),
             qPrintable(r.out));
    // The preview shows the old value the controller held. The check then reads the written
    // register back.
    QVERIFY2(r.out.contains(QStringLiteral("verified: the controller holds the 1 registers written")), qPrintable(r.out));
    r = ctlOn(ports, port + QStringList{QStringLiteral("get"), QStringLiteral("protection.generator_over_voltage_shutdown")});
    QCOMPARE(r.out, QStringLiteral("protection.generator_over_voltage_shutdown = 270 V\n"));
}

void TstSetCli::setPortRefusesWithoutWriting()
{
    sim::SimOptions asm_;
    // With autoStart the simulator is taken as an Auto Start Module, and the test expects mains
    // parameters to be refused there.
    asm_.autoStart = true;
    ProgramController sim(asm_);
    SimPorts ports;
    ports.add(Port, &sim.controller);
    int writes = 0;
    QObject::connect(&sim.controller, &sim::SimController::configWritten, [&] { ++writes; });
    const QStringList port{QStringLiteral("--port"), Port};
    // A mains parameter is never written to an Auto Start Module; a good value beside it is not written either.
    Run r = ctlOn(ports, port + QStringList{QStringLiteral("set"), QStringLiteral("start.delay=3"),
                                            QStringLiteral("mains.under_voltage=190"), QStringLiteral("--yes")});
    // Exit 2 refuses the whole set, so the valid start.delay is not written either.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("mains.under_voltage: is not written to an Auto Start Module")), qPrintable(r.err));
    // Without --yes and without a terminal nobody can be asked.
    r = ctlOn(ports, port + QStringList{QStringLiteral("set"), QStringLiteral("start.delay=3")});
    // With no --yes and no terminal to ask, set exits 1, and the error points to --yes.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("--yes")), qPrintable(r.err));
    // Neither run wrote a single register.
    QCOMPARE(writes, 0);
}

QTEST_GUILESS_MAIN(TstSetCli)
#include "tst_set_cli.moc"
