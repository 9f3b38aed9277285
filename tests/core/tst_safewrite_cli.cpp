// krv740ctl compare, write with backup and check, restore against a simulated controller in
// memory and simulated time; report (a drawing program) as the program itself.
#include "cliinprocess.h"
#include "config/krvfile.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// The name under which the simulated controller is added to SimPorts and passed with --port. Each
// test builds its own SimPorts, so reusing the name carries nothing between tests.
const QString Port = QStringLiteral("/dev/ttyV0");

// The text of register k's field replaced by `value`.
QByteArray withField(QByteArray text, int k, int value)
{
    // Fields are five zero-padded decimal digits after the tag, with register k at TagLength +
    // 5·k. For k = 23 and value 270, those five bytes become "00270" and every other byte stays.
    text.replace(krv::krvfile::TagLength + 5 * k, 5, QByteArray::number(value).rightJustified(5, '0'));
    return text;
}

} // namespace

// Every test drives the program in process through ctlOn or ctl and judges it by exit status,
// standard output, standard error and the files it leaves.
class TstSafeWriteCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void compareExitCodes_data();
    void compareExitCodes();
    void changedOnlyWriteIsBackedUpAndVerified();
    void stoppedWriteNamesBackupAndRestores();
    void reportInEachLanguage_data();
    void reportInEachLanguage();

private:
    // The test expects the program to keep its backups here, because initTestCase points
    // XDG_DATA_HOME at the temporary directory's "data".
    QString backups() const { return m_dir.filePath(QStringLiteral("data/krv740/backups")); }
    QTemporaryDir m_dir;
};

void TstSafeWriteCli::initTestCase()
{
    // This is set before any test runs, so every backup the program writes lands in the temporary
    // directory and not in the user's data directory.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
}

void TstSafeWriteCli::compareExitCodes_data()
{
    QTest::addColumn<QString>("fileKind");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    // Exit status 0 means equal, 1 means the controller differs, and 2 means no comparison could
    // be made. "says" must appear on standard output or standard error.
    QTest::newRow("equal") << "same" << false << 0 << "the controller holds the configuration";
    QTest::newRow("one threshold differs") << "changed" << false << 1 << "Generator Over Volts";
    QTest::newRow("not a configuration file") << "wrongtag" << false << 2 << "not a configuration file";
    // "missing" matches no branch below. After the remove the file does not exist, and the error
    // is expected to name it.
    QTest::newRow("no such file") << "missing" << false << 2 << "cmp-f.Krv";
    QTest::newRow("silent controller") << "same" << true << 2 << "cannot read the configuration";
}

void TstSafeWriteCli::compareExitCodes()
{
    QFETCH(QString, fileKind);
    QFETCH(bool, silent);
    QFETCH(int, code);
    QFETCH(QString, says);
    // The controller starts from a file, register for register.
    const QString a = m_dir.filePath(QStringLiteral("cmp-a.Krv"));
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller);
    // defaults needs no port. Its output is loaded as the controller's configuration, so an
    // unchanged copy compares equal.
    Run r = ctlOn(ports, {QStringLiteral("defaults"), QStringLiteral("-o"), a});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(sim.controller.loadConfigText(readAll(a)));
    sim.controller.setVersion(krv::sim::SimOptions().version);
    const QStringList port{QStringLiteral("--port"), Port};
    const QString f = m_dir.filePath(QStringLiteral("cmp-f.Krv"));
    // Every row shares this name, so a file left by an earlier row would otherwise be found by the
    // "missing" row.
    QFile::remove(f);
    const QByteArray text = readAll(a);
    if (fileKind == QLatin1String("same"))
        writeFile(f, text);
    else if (fileKind == QLatin1String("changed"))
        writeFile(f, withField(text, 23, krv::krvfile::field(text, 23).value_or(0) + 1));
    else if (fileKind == QLatin1String("wrongtag"))
        writeFile(f, "KRV999");
    // Each row makes its own ports, so the silence set here reaches only this row's compare.
    ports.line(Port).setSilent(silent);
    r = ctlOn(ports, port + QStringList{QStringLiteral("compare"), f});
    QCOMPARE(r.code, code);
    QVERIFY2((r.out + r.err).contains(says), qPrintable(r.out + r.err));
    if (fileKind == QLatin1String("changed"))
        QVERIFY2(r.out.contains(QStringLiteral("1 of ")), qPrintable(r.out));
}

void TstSafeWriteCli::changedOnlyWriteIsBackedUpAndVerified()
{
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller);
    const QStringList port{QStringLiteral("--port"), Port};
    const QString a = m_dir.filePath(QStringLiteral("co-a.Krv"));
    Run r = ctlOn(ports, port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), a});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The editor's own form of the controller's configuration first, then one threshold.
    r = ctlOn(ports, port + QStringList{QStringLiteral("write"), a, QStringLiteral("--no-backup")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QByteArray text = readAll(a);
    const QString c = m_dir.filePath(QStringLiteral("co-c.Krv"));
    writeFile(c, withField(text, 23, krv::krvfile::field(text, 23).value_or(0) + 1));
    // This is counted after the --no-backup write, so the rise checked below comes only from the
    // changed-only write.
    const int before = QDir(backups()).entryList({QStringLiteral("*.Krv")}).size();

    r = ctlOn(ports, port + QStringList{QStringLiteral("write"), c, QStringLiteral("--changed-only"), QStringLiteral("--verify")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("1 registers differ")), qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("wrote 1 configuration registers")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("verified")), qPrintable(r.out));
    const QStringList after = QDir(backups()).entryList({QStringLiteral("*.Krv")});
    QCOMPARE(after.size(), before + 1);
    // The backup holds what the controller held before: now it differs in that threshold only.
    r = ctlOn(ports, port + QStringList{QStringLiteral("compare"), QDir(backups()).filePath(after.last())});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Generator Over Volts")) && r.out.contains(QStringLiteral("1 of ")),
             qPrintable(r.out));
}

void TstSafeWriteCli::stoppedWriteNamesBackupAndRestores()
{
    ProgramController sim;
    SimPorts ports;
    SimWire &line = ports.add(Port, &sim.controller);
    // Every reply of the simulated controller waits 8 ms of simulated time.
    line.setResponseDelayMs(8);
    const QStringList port{QStringLiteral("--port"), Port};
    const QString a = m_dir.filePath(QStringLiteral("st-a.Krv"));
    Run r = ctlOn(ports, port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), a});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QByteArray text = readAll(a);
    // Six registers, register 2 among them, are each raised by one.
    for (int k : {2, 3, 23, 24, 40, 41})
        text = withField(text, k, krv::krvfile::field(text, k).value_or(0) + 1);
    const QString c = m_dir.filePath(QStringLiteral("st-c.Krv"));
    writeFile(c, text);

    // The controller goes silent once the write is a third through (its 60th register).
    int writes = 0;
    bool silenced = false;
    line.setRequestHook([&](const QByteArray &request) {
        // This counts requests whose second byte is 6. On the 60th the line goes silent, and
        // silenced records that the hook fired at all.
        if (request.size() > 1 && quint8(request.at(1)) == 6 && ++writes == 60) {
            line.setSilent(true);
            silenced = true;
        }
    });
    r = ctlOn(ports, port + QStringList{QStringLiteral("write"), c});
    // The hook is removed so the restore and compare below run on a line nothing silences.
    line.setRequestHook({});
    QVERIFY2(silenced, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral(" 30%")), qPrintable(r.err));
    QCOMPARE(r.code, 1);
    const QString e = r.err;
    QVERIFY2(e.contains(QStringLiteral("the write stopped after")), qPrintable(e));
    QVERIFY2(e.contains(QStringLiteral("Mains Under Volts")), qPrintable(e));
    // The error ends with a suggested command. 15 is the length of "to restore it: ", and the text
    // from there to the end of that line is split on blanks into words.
    const int at = int(e.indexOf(QStringLiteral("to restore it: ")));
    QVERIFY2(at > 0, qPrintable(e));
    const QStringList restore = e.mid(at + 15).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
    QCOMPARE(restore.value(0), QStringLiteral("krv740ctl"));
    // The word after "restore" is taken as the backup's path, and that file must exist.
    const QString backup = restore.value(restore.indexOf(QStringLiteral("restore")) + 1);
    QVERIFY(QFile::exists(backup));

    line.setSilent(false);
    // The suggestion without its program name is run as arguments, with --no-backup so the restore
    // itself leaves no backup. It must succeed once the line answers again.
    r = ctlOn(ports, restore.mid(1) + QStringList{QStringLiteral("--changed-only"), QStringLiteral("--verify"), QStringLiteral("--no-backup")});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    // Exit 0 shows the controller again holds what it held before the stopped write.
    r = ctlOn(ports, port + QStringList{QStringLiteral("compare"), backup});
    QVERIFY2(r.code == 0, qPrintable(r.out));
}

void TstSafeWriteCli::reportInEachLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("English") << "en"
                             << QStringList{"Software version", "Generator Over Volts", "Threshold", "Sender curves",
                                            "270 V", "Page 1 of"};
    QTest::newRow("Chinese") << "zh" << QStringList{"配置报告", "阈值", "传感器曲线", "出厂默认", "第 1 页", "270"};
}

void TstSafeWriteCli::reportInEachLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, captions);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // A tag and 190 fields of zero, except registers 99 and 100, which both hold 20: the pair the
    // set tests expect for module.type=amf_module.
    QByteArray file = "KRV740DC00";
    for (int k = 0; k < 190; ++k)
        file += k == 99 || k == 100 ? "00020" : "00000";
    // Generator Over Volts away from its default; the temperature sender a standard one.
    const QString krv = m_dir.filePath(QStringLiteral("rep.Krv"));
    // Register 23 at 270 should appear as the "270 V" caption.
    writeFile(krv, withField(withField(file, 23, 270), 81, 2));
    const QString pdf = m_dir.filePath(QStringLiteral("rep-%1.pdf").arg(lang));
    // No port is given, so the report is drawn from the file alone.
    const Run r = ctl({QStringLiteral("report"), krv, QStringLiteral("-o"), pdf, QStringLiteral("--lang"), lang});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    QProcess t;
    // "-" sends the extracted text to standard output in UTF-8, so the Chinese captions can be
    // matched.
    t.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(t.waitForFinished(30000));
    QCOMPARE(t.exitCode(), 0);
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    for (const QString &c : captions)
        QVERIFY2(text.contains(c), qPrintable(QStringLiteral("%1 not in:\n%2").arg(c, text.left(2000))));
}

QTEST_GUILESS_MAIN(TstSafeWriteCli)
#include "tst_safewrite_cli.moc"
