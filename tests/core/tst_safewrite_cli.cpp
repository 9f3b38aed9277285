// krv740ctl compare, write with backup and check, restore, report against the simulator program.
#include "config/krvfile.h"
#include "ctlrun.h"
#include "simharness.h"

#include <QtTest>

using namespace krv::test;

namespace {

// The text of register k's field replaced by `value`.
QByteArray withField(QByteArray text, int k, int value)
{
    text.replace(krv::krvfile::TagLength + 5 * k, 5, QByteArray::number(value).rightJustified(5, '0'));
    return text;
}

} // namespace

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
    QString backups() const { return m_dir.filePath(QStringLiteral("data/krv740/backups")); }
    QTemporaryDir m_dir;
};

void TstSafeWriteCli::initTestCase()
{
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
}

void TstSafeWriteCli::compareExitCodes_data()
{
    QTest::addColumn<QString>("fileKind");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    QTest::newRow("equal") << "same" << false << 0 << "the controller holds the configuration";
    QTest::newRow("one threshold differs") << "changed" << false << 1 << "Generator Over Volts";
    QTest::newRow("not a configuration file") << "wrongtag" << false << 2 << "not a configuration file";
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
    Run r = ctl({QStringLiteral("defaults"), QStringLiteral("-o"), a});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    SimProcess sim({QStringLiteral("--no-advertise"), QStringLiteral("--config"), a});
    QVERIFY(sim.ok());
    const QStringList port{QStringLiteral("--port"), sim.device()};
    const QString f = m_dir.filePath(QStringLiteral("cmp-f.Krv"));
    QFile::remove(f);
    const QByteArray text = readAll(a);
    if (fileKind == QLatin1String("same"))
        writeFile(f, text);
    else if (fileKind == QLatin1String("changed"))
        writeFile(f, withField(text, 23, krv::krvfile::field(text, 23).value_or(0) + 1));
    else if (fileKind == QLatin1String("wrongtag"))
        writeFile(f, "KRV999");
    if (silent)
        sim.command(QStringLiteral("silent on"));
    r = ctl(port + QStringList{QStringLiteral("compare"), f});
    QCOMPARE(r.code, code);
    QVERIFY2((r.out + r.err).contains(says), qPrintable(r.out + r.err));
    if (fileKind == QLatin1String("changed"))
        QVERIFY2(r.out.contains(QStringLiteral("1 of ")), qPrintable(r.out));
}

void TstSafeWriteCli::changedOnlyWriteIsBackedUpAndVerified()
{
    SimProcess sim({QStringLiteral("--no-advertise")});
    QVERIFY(sim.ok());
    const QStringList port{QStringLiteral("--port"), sim.device()};
    const QString a = m_dir.filePath(QStringLiteral("co-a.Krv"));
    Run r = ctl(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), a});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The editor's own form of the controller's configuration first, then one threshold.
    r = ctl(port + QStringList{QStringLiteral("write"), a, QStringLiteral("--no-backup")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QByteArray text = readAll(a);
    const QString c = m_dir.filePath(QStringLiteral("co-c.Krv"));
    writeFile(c, withField(text, 23, krv::krvfile::field(text, 23).value_or(0) + 1));
    const int before = QDir(backups()).entryList({QStringLiteral("*.Krv")}).size();

    r = ctl(port + QStringList{QStringLiteral("write"), c, QStringLiteral("--changed-only"), QStringLiteral("--verify")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("1 registers differ")), qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("wrote 1 configuration registers")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("verified")), qPrintable(r.out));
    const QStringList after = QDir(backups()).entryList({QStringLiteral("*.Krv")});
    QCOMPARE(after.size(), before + 1);
    // The backup holds what the controller held before: now it differs in that threshold only.
    r = ctl(port + QStringList{QStringLiteral("compare"), QDir(backups()).filePath(after.last())});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Generator Over Volts")) && r.out.contains(QStringLiteral("1 of ")),
             qPrintable(r.out));
}

void TstSafeWriteCli::stoppedWriteNamesBackupAndRestores()
{
    SimProcess sim({QStringLiteral("--no-advertise"), QStringLiteral("--delay"), QStringLiteral("8")});
    QVERIFY(sim.ok());
    const QStringList port{QStringLiteral("--port"), sim.device()};
    const QString a = m_dir.filePath(QStringLiteral("st-a.Krv"));
    Run r = ctl(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), a});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QByteArray text = readAll(a);
    for (int k : {2, 3, 23, 24, 40, 41})
        text = withField(text, k, krv::krvfile::field(text, k).value_or(0) + 1);
    const QString c = m_dir.filePath(QStringLiteral("st-c.Krv"));
    writeFile(c, text);

    // The controller goes silent once the write is a third through.
    QProcess p;
    p.start(QStringLiteral(KRV740_CTL_BINARY), port + QStringList{QStringLiteral("write"), c});
    QByteArray err;
    bool silenced = false;
    QVERIFY(waitFor([&] {
        err += p.readAllStandardError();
        if (!silenced && err.contains(" 30%")) {
            sim.command(QStringLiteral("silent on"));
            silenced = true;
        }
        return p.state() == QProcess::NotRunning;
    }, 60000));
    err += p.readAllStandardError();
    QVERIFY2(silenced, err.constData());
    QCOMPARE(p.exitCode(), 1);
    const QString e = QString::fromUtf8(err);
    QVERIFY2(e.contains(QStringLiteral("the write stopped after")), qPrintable(e));
    QVERIFY2(e.contains(QStringLiteral("Mains Under Volts")), qPrintable(e));
    const int at = int(e.indexOf(QStringLiteral("to restore it: ")));
    QVERIFY2(at > 0, qPrintable(e));
    const QStringList restore = e.mid(at + 15).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
    QCOMPARE(restore.value(0), QStringLiteral("krv740ctl"));
    const QString backup = restore.value(restore.indexOf(QStringLiteral("restore")) + 1);
    QVERIFY(QFile::exists(backup));

    sim.command(QStringLiteral("silent off"));
    r = ctl(restore.mid(1) + QStringList{QStringLiteral("--changed-only"), QStringLiteral("--verify"), QStringLiteral("--no-backup")});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    r = ctl(port + QStringList{QStringLiteral("compare"), backup});
    QVERIFY2(r.code == 0, qPrintable(r.out));
}

void TstSafeWriteCli::reportInEachLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("English") << "en"
                             << QStringList{"Software version", "Generator Over Volts", "Threshold", "Sender curves"};
    QTest::newRow("Chinese") << "zh" << QStringList{"配置报告", "阈值", "传感器曲线"};
}

void TstSafeWriteCli::reportInEachLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, captions);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QByteArray file = "KRV740DC00";
    for (int k = 0; k < 190; ++k)
        file += k == 99 || k == 100 ? "00020" : "00000";
    // Generator Over Volts away from its default; the temperature sender a standard one.
    const QString krv = m_dir.filePath(QStringLiteral("rep.Krv"));
    writeFile(krv, withField(withField(file, 23, 270), 81, 2));
    const QString pdf = m_dir.filePath(QStringLiteral("rep-%1.pdf").arg(lang));
    const Run r = ctl({QStringLiteral("report"), krv, QStringLiteral("-o"), pdf, QStringLiteral("--lang"), lang});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    QProcess t;
    t.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(t.waitForFinished(30000));
    QCOMPARE(t.exitCode(), 0);
    const QString text = QString::fromUtf8(t.readAllStandardOutput());
    for (const QString &c : captions)
        QVERIFY2(text.contains(c), qPrintable(QStringLiteral("%1 not in:\n%2").arg(c, text.left(2000))));
}

QTEST_GUILESS_MAIN(TstSafeWriteCli)
#include "tst_safewrite_cli.moc"
