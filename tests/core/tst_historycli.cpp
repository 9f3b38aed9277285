// krv740ctl and the live data over time: monitor --csv, the --trace lines, commands kept in
// the history and the history verb, against a simulated controller in memory and simulated
// time. Each test has its own data folder (XDG_DATA_HOME).
#include "io/apppaths.h"
#include "cliinprocess.h"
#include "fulldisk.h"
#include "history/csvrecorder.h"

#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace krv;
using namespace krv::test;

namespace {

const QString Port = QStringLiteral("/dev/ttyV0");

// A run of the command line with `dataHome` as the user's data folder.
Run ctl(SimPorts &ports, const QString &dataHome, const QStringList &args)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    return ctlOn(ports, args);
}

} // namespace

class TstHistoryCli : public QObject
{
    Q_OBJECT
private slots:
    void monitorCsv();
    void monitorCsvAppendsToAnExistingFile();
    void monitorCsvStopsWhenItCannotWrite_data();
    void monitorCsvStopsWhenItCannotWrite();
    void traceLinesForFaults();
    void commandsAreKeptInHistory();
    void historyRejectsBadOptions();
};

void TstHistoryCli::monitorCsv()
{
    QTemporaryDir data;
    ProgramController sim;
    QVERIFY(sim.set->setAlarm(24, true));
    SimPorts ports;
    ports.add(Port, &sim.controller);
    const QString file = data.path() + QStringLiteral("/run.csv");
    Run r = ctl(ports, data.path(), {"--port", Port, "monitor", "--csv", "-o", file, "--count", "3", "--interval", "200"});
    QCOMPARE(r.code, 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.first(), CsvRecorder::header(0));
    const int columns = int(lines.first().count(QLatin1Char(',')));
    for (int i = 1; i < 4; ++i)
        QVERIFY(QDateTime::fromString(lines[i].section(QLatin1Char(','), 0, 0), Qt::ISODateWithMs).isValid());
    // The idle simulated set: standing by with its warning listed.
    QVERIFY2(lines[3].endsWith(QStringLiteral(",Generator Stand-by,Mains loading; Mains normal,,High temp,")), qPrintable(lines[3]));
    QCOMPARE(int(lines[3].count(QLatin1Char(','))), columns);

    // To standard output: the same lines.
    r = ctl(ports, data.path(), {"--port", Port, "monitor", "--csv", "--count", "1", "--interval", "200"});
    QCOMPARE(r.code, 0);
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 2);
    QCOMPARE(out.first(), CsvRecorder::header(0));
}

void TstHistoryCli::monitorCsvAppendsToAnExistingFile()
{
    QTemporaryDir data;
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller);
    const QString file = data.path() + QStringLiteral("/run.csv");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier,recording\nits last line cut off");
    old.close();
    const Run r = ctl(ports, data.path(), {"--port", Port, "monitor", "--csv", "-o", file, "--count", "2", "--interval", "200"});
    QCOMPARE(r.code, 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(old.readAll()).split(QLatin1Char('\n'));
    // Nothing of the old file lost, no second header, the cut line ended before the new ones.
    QVERIFY2(lines.size() == 5, qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines[0], QStringLiteral("earlier,recording"));
    QCOMPARE(lines[1], QStringLiteral("its last line cut off"));
    QVERIFY(QDateTime::fromString(lines[2].section(QLatin1Char(','), 0, 0), Qt::ISODateWithMs).isValid());
    QVERIFY(QDateTime::fromString(lines[3].section(QLatin1Char(','), 0, 0), Qt::ISODateWithMs).isValid());
    QCOMPARE(lines[4], QString());
}

void TstHistoryCli::monitorCsvStopsWhenItCannotWrite_data()
{
    QTest::addColumn<QString>("target"); // "fifo", "folder", "size limit" or a device path
    QTest::addColumn<QString>("cause");
    QTest::newRow("full disk") << "/dev/full" << "is not a regular file";
    QTest::newRow("fifo") << "fifo" << "is not a regular file";
    QTest::newRow("folder") << "folder" << "is not a regular file";
    QTest::newRow("size limit") << "size limit" << QString::fromLocal8Bit(std::strerror(EFBIG));
}

// Exit 1 with the cause named; a file that was there keeps every byte it had and ends with a
// whole line; a FIFO is not opened (the run would block in open() for a reader).
void TstHistoryCli::monitorCsvStopsWhenItCannotWrite()
{
    QFETCH(QString, target);
    QFETCH(QString, cause);
    QTemporaryDir data;
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller);
    QString file = target.startsWith(QLatin1Char('/')) ? target : data.path() + QStringLiteral("/run.csv");
    const QByteArray before = "time,old\n2026-12-13T01:00:00.000+00:00,kept\n";
    std::unique_ptr<FullDisk> limit;
    if (target == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (target == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(file));
    } else if (target == QLatin1String("size limit")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();
        // Room for the old lines and about a line and a half more.
        limit = std::make_unique<FullDisk>(before.size() + 3 * CsvRecorder::header(0).size() / 2);
    }
    const Run r = ctl(ports, data.path(), {"--port", Port, "monitor", "--csv", "-o", file, "--count", "5", "--interval", "200"});
    limit.reset();
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(file) && r.err.contains(cause), qPrintable(r.err));
    if (target == QLatin1String("size limit")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        QVERIFY(after.startsWith(before));
        QVERIFY(after.endsWith('\n'));
        const int columns = int(CsvRecorder::header(0).count(QLatin1Char(',')));
        const QList<QByteArray> added = after.mid(before.size()).split('\n');
        for (qsizetype i = 0; i + 1 < added.size(); ++i)
            QCOMPARE(int(added[i].count(',')), columns);
    }
}

void TstHistoryCli::traceLinesForFaults()
{
    QTemporaryDir data;
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller).setFaultEvery(krv::sim::Fault::BadCrc, 2);
    const Run r = ctl(ports, data.path(), {"--trace", "--port", Port, "monitor", "--count", "2", "--interval", "200"});
    // Every other answer is spoilt: the exit status says whether the last poll lost the link.
    const QStringList cycles = r.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^cycle ")));
    QVERIFY2(cycles.size() == 2, qPrintable(r.out));
    QCOMPARE(r.code, cycles.last().contains(QStringLiteral("link lost")) ? 1 : 0);
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral(" st 1 fn "));
    QVERIFY2(lines.size() >= 8, qPrintable(r.err));
    QVERIFY(!lines.filter(QRegularExpression(QStringLiteral(" TX st 1 fn 03 len 8 CRC ok .* answered \\| 01 03 "))).isEmpty());
    QVERIFY2(!lines.filter(QRegularExpression(QStringLiteral(" RX st 1 fn 0[13] len \\d+ CRC bad \\d+ms bad CRC \\| "))).isEmpty(),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // Standard output keeps the monitor's own lines only.
    QVERIFY(!r.out.contains(QStringLiteral(" fn ")));
}

void TstHistoryCli::commandsAreKeptInHistory()
{
    QTemporaryDir data;
    ProgramController sim;
    SimPorts ports;
    ports.add(Port, &sim.controller);
    QCOMPARE(ctl(ports, data.path(), {"--port", Port, "--station", "1", "command", "stop"}).code, 0);
    QCOMPARE(ctl(ports, data.path(), {"--port", Port, "command", "auto"}).code, 0);
    // In the data folder of the user the program ran as (the same rule read here).
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QVERIFY(QFileInfo::exists(AppPaths::historyDatabase()));

    Run r = ctl(ports, data.path(), {"history", "--kind", "command", "--csv"});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[1].endsWith(QStringLiteral(",command,stop,ok,,1,%1,,krv740ctl").arg(Port)), qPrintable(lines[1]));
    QVERIFY(lines[2].contains(QStringLiteral(",command,auto,ok,")));

    // --since after the commands finds nothing; the plain listing names the kind.
    r = ctl(ports, data.path(), {"history", "--since", QDate::currentDate().addDays(1).toString(Qt::ISODate)});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.isEmpty());
    r = ctl(ports, data.path(), {"--lang", "zh", "history", "--since", QDate::currentDate().toString(Qt::ISODate)});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.count(QStringLiteral("遥控命令")), 2);
}

void TstHistoryCli::historyRejectsBadOptions()
{
    QTemporaryDir data;
    SimPorts ports;
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"history", "--kind", "alarm"}, "--kind takes one of alarm_on"},
        {{"history", "--since", "yesterday"}, "--since takes a date"},
        {{"monitor", "-o", "x.csv"}, "-o FILE goes with --csv"},
    };
    for (const auto &c : cases) {
        const Run r = ctl(ports, data.path(), c.args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QLatin1String(c.message)), qPrintable(r.err));
    }
}

QTEST_GUILESS_MAIN(TstHistoryCli)
#include "tst_historycli.moc"
