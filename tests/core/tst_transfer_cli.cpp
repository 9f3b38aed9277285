// krv740ctl read / write / diff against a simulated controller in memory, in simulated time.
#include "cliinprocess.h"
#include "config/krvfile.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// The name the simulated controller is added under in SimPorts; every run passes it with --port.
const QString Port = QStringLiteral("/dev/ttyV0");

// The simulator's options of a case.
enum class Setup { Plain, AutoStartModule, NoAnswer };

} // namespace

class TstTransferCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readWriteReadGivesSameFile();
    void failures_data();
    void failures();

private:
    // Holds every file of the run and the data folder; the directory is removed along with the
    // object.
    QTemporaryDir m_dir;
};

void TstTransferCli::initTestCase()
{
    // Writes keep a backup in the user's data folder: a folder of this run.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
}

void TstTransferCli::readWriteReadGivesSameFile()
{
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller);
    const QString a = m_dir.filePath(QStringLiteral("a.Krv"));
    const QString b = m_dir.filePath(QStringLiteral("b.Krv"));
    const QString c = m_dir.filePath(QStringLiteral("c.Krv"));
    const QStringList port{QStringLiteral("--port"), Port};

    Run r = ctlOn(ports, port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), a});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.startsWith(QStringLiteral("read 190 configuration registers")));
    QByteArray text = readAll(a);
    // Each register is five digits at TagLength + 5 * k, so one register can be edited in place
    // below.
    QCOMPARE(text.size(), 962);

    // Change one threshold ("Generator Over Volts", register 23) and write the file back.
    const int pos = krv::krvfile::TagLength + 5 * 23;
    // Toggling between 00280 and 00270 makes sure the written value differs from the one read.
    const QByteArray changed = text.mid(pos, 5) == "00280" ? "00270" : "00280";
    text.replace(pos, 5, changed);
    writeFile(c, text);
    // Level 5 writes 169 of the 190 registers, the same count tst_transfer expects for the AMF
    // module at level 5.
    r = ctlOn(ports, port + QStringList{QStringLiteral("write"), c, QStringLiteral("--level"), QStringLiteral("5")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.startsWith(QStringLiteral("wrote 169 configuration registers")));
    QVERIFY(r.err.contains(QStringLiteral("100%")));

    r = ctlOn(ports, port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), b});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Reading back must give the edited file byte for byte.
    QCOMPARE(readAll(b), text);

    r = ctlOn(ports, {QStringLiteral("diff"), b, c});
    // diff exits 0 when the files match and 1 when they differ, naming the register and counting
    // the differences.
    QCOMPARE(r.code, 0);
    r = ctlOn(ports, {QStringLiteral("diff"), a, c});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Generator Over Volts")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("1 of 190 registers differ")));
}

void TstTransferCli::failures_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // A tag plus 190 five-digit fields, all zero except registers 99 and 100 at 00020, the AMF
    // code. The simulator set up as an auto start module refuses this file.
    QByteArray amf = "KRV740DC00";
    for (int k = 0; k < 190; ++k)
        amf += k == 99 || k == 100 ? "00020" : "00000";
    QTest::newRow("module type not match") << Setup::AutoStartModule << "write" << amf << "module type not match";
    QTest::newRow("wrong tag") << Setup::Plain << "write" << QByteArray("KRV999") << "not a configuration file";
    QTest::newRow("silent controller, read") << Setup::NoAnswer << "read" << QByteArray() << "cannot read the configuration";
}

void TstTransferCli::failures()
{
    QFETCH(Setup, setup);
    QFETCH(QString, verb);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    sim::SimOptions opt;
    opt.autoStart = setup == Setup::AutoStartModule;
    ProgramController sim(opt);
    SimPorts ports;
    ports.add(Port, &sim.controller);
    if (setup == Setup::NoAnswer)
        ports.line(Port).setFaultEvery(krv::sim::Fault::NoAnswer, 1);
    const QString path = m_dir.filePath(QStringLiteral("f.Krv"));
    // Clears a file left by an earlier row, so the check that a failed read writes nothing means
    // something.
    QFile::remove(path);
    if (!file.isEmpty())
        writeFile(path, file);
    const QStringList args{QStringLiteral("--port"), Port, verb};
    const Run r = ctlOn(ports, args + (verb == QLatin1String("read") ? QStringList{QStringLiteral("-o"), path} : QStringList{path}));
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    if (verb == QLatin1String("read"))
        QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TstTransferCli)
#include "tst_transfer_cli.moc"
