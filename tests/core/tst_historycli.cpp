// krv740ctl and the live data over time: monitor --csv, the --trace lines, commands kept in
// the history and the history verb, against the krv740-sim program. Each test has its own
// data folder (XDG_DATA_HOME).
#include "app/apppaths.h"
#include "history/csvrecorder.h"
#include "simharness.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {
struct Run {
    int code = -1;
    QString out;
    QString err;
};
Run ctl(const QString &dataHome, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KRV740_CTL_BINARY), args);
    Run r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

class TstHistoryCli : public QObject
{
    Q_OBJECT
private slots:
    void monitorCsv();
    void traceLinesForFaults();
    void commandsAreKeptInHistory();
    void historyRejectsBadOptions();
};

void TstHistoryCli::monitorCsv()
{
    QTemporaryDir data;
    SimProcess sim({"--no-advertise", "--speed", "0", "--alarm", "24"});
    QVERIFY(sim.ok());
    const QString file = data.path() + QStringLiteral("/run.csv");
    Run r = ctl(data.path(), {"--port", sim.device(), "monitor", "--csv", "-o", file, "--count", "3", "--interval", "200"});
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
    r = ctl(data.path(), {"--port", sim.device(), "monitor", "--csv", "--count", "1", "--interval", "200"});
    QCOMPARE(r.code, 0);
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 2);
    QCOMPARE(out.first(), CsvRecorder::header(0));
}

void TstHistoryCli::traceLinesForFaults()
{
    QTemporaryDir data;
    SimProcess sim({"--no-advertise", "--speed", "0", "--fault", "badcrc", "--fault-every", "2"});
    QVERIFY(sim.ok());
    const Run r = ctl(data.path(), {"--trace", "--port", sim.device(), "monitor", "--count", "2", "--interval", "200"});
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
    SimProcess sim({"--no-advertise", "--speed", "0"});
    QVERIFY(sim.ok());
    QCOMPARE(ctl(data.path(), {"--port", sim.device(), "--station", "1", "command", "stop"}).code, 0);
    QCOMPARE(ctl(data.path(), {"--port", sim.device(), "command", "auto"}).code, 0);
    // In the data folder of the user the program ran as (the same rule read here).
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QVERIFY(QFileInfo::exists(AppPaths::historyDatabase()));

    Run r = ctl(data.path(), {"history", "--kind", "command", "--csv"});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[1].endsWith(QStringLiteral(",command,stop,ok,,1,%1,,krv740ctl").arg(sim.device())), qPrintable(lines[1]));
    QVERIFY(lines[2].contains(QStringLiteral(",command,auto,ok,")));

    // --since after the commands finds nothing; the plain listing names the kind.
    r = ctl(data.path(), {"history", "--since", QDate::currentDate().addDays(1).toString(Qt::ISODate)});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.isEmpty());
    r = ctl(data.path(), {"--lang", "zh", "history", "--since", QDate::currentDate().toString(Qt::ISODate)});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.count(QStringLiteral("遥控命令")), 2);
}

void TstHistoryCli::historyRejectsBadOptions()
{
    QTemporaryDir data;
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"history", "--kind", "alarm"}, "--kind takes one of alarm_on"},
        {{"history", "--since", "yesterday"}, "--since takes a date"},
        {{"monitor", "-o", "x.csv"}, "-o FILE goes with --csv"},
    };
    for (const auto &c : cases) {
        const Run r = ctl(data.path(), c.args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QLatin1String(c.message)), qPrintable(r.err));
    }
}

QTEST_GUILESS_MAIN(TstHistoryCli)
#include "tst_historycli.moc"
