// Recording to CSV: the header with units, the data lines (times, values, missing readings,
// quoting of the state line and the lists), a line on disk as soon as it is written, and the
// change to a new file at the size limit. A recorder killed while writing leaves whole lines.
#include "history/csvrecorder.h"

#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstring>

using namespace krv;

namespace {
// Each reading is zeroed before the few below are set, so every cell formats as a number except
// temperature, which gets noValue() and must come out empty; the state line keeps runs of spaces,
// and lists[3] holds a quote and a comma to exercise CSV quoting.
LiveSample sample(qint64 t)
{
    LiveSample s;
    s.timeMs = t;
    s.live = true;
    s.status = true;
    for (int i = 0; i < ReadingCount; ++i)
        s.values[i] = 0;
    s.values[readingIndex(QStringLiteral("gens_hz"))] = 50.0;
    s.values[readingIndex(QStringLiteral("pf"))] = 0.85;
    s.values[readingIndex(QStringLiteral("battery_v"))] = 24.5;
    s.values[readingIndex(QStringLiteral("temperature"))] = noValue();
    s.stateLine = QStringLiteral("Cranking      3  s");
    s.stateName = QStringLiteral("Cranking");
    // These two entries must land in one unquoted cell joined as "High temp; Low pressure", as
    // lineLayout expects; lists 0 and 1 stay empty and give two empty cells.
    s.lists[2] = QStringList{QStringLiteral("High temp"), QStringLiteral("Low pressure")};
    s.lists[3] = QStringList{QStringLiteral("Say \"stop\", now")};
    return s;
}

// Returns an empty list when the file cannot be opened; only the empty piece after a final newline
// is dropped, so a trailing unterminated line would still be counted.
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Child mode: records lines into argv[2] forever, printing each line's number once it is written.
int recorderChild(const char *path)
{
    CsvRecorder r;
    if (!r.startFile(QString::fromLocal8Bit(path)))
        return 1;
    LiveSample s = sample(0);
    // The loop never returns; the parent ends it with SIGKILL. Each number is printed only after
    // write() returns, so a reported number names a line the recorder has finished, and the flush
    // pushes it through the pipe at once.
    for (int i = 1;; ++i) {
        s.timeMs = QDateTime::currentMSecsSinceEpoch();
        r.write(s);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}
} // namespace

// The first four tests check the static header, line and timestamp formatting; the last three use
// real files in temporary folders.
class TstCsvRecorder : public QObject
{
    Q_OBJECT
private slots:
    void headerNamesEveryReadingWithItsUnit();
    void lineLayout();
    void failedReadsLeaveCellsEmpty();
    void timestampIsIsoWithMilliseconds();
    void eachLineIsOnDiskWhenWritten();
    void newFileAtSizeLimit();
    void killedRecorderLeavesWholeLines();
};

void TstCsvRecorder::headerNamesEveryReadingWithItsUnit()
{
    // The expected count is one time column, one column per reading and five text columns.
    const QStringList cols = CsvRecorder::header(2).split(QLatin1Char(','));
    QCOMPARE(cols.size(), 1 + ReadingCount + 5);
    QCOMPARE(cols.first(), QStringLiteral("time"));
    QVERIFY(cols.contains(QStringLiteral("gens_hz [Hz]")));
    QVERIFY(cols.contains(QStringLiteral("temperature [°C]")));
    QVERIFY(cols.contains(QStringLiteral("config_sensor [kPa]"))); // follows the sensor type
    QVERIFY(cols.contains(QStringLiteral("pf")));                 // no unit
    QCOMPARE(cols.mid(cols.size() - 5), (QStringList{"state", "mains_state", "gens_state", "warnings", "shutdowns"}));
}

void TstCsvRecorder::lineLayout()
{
    const QString line = CsvRecorder::line(sample(1700000000123));
    const QStringList head = CsvRecorder::header(0).split(QLatin1Char(','));
    const auto cell = [&](const QString &column) {
        // Cells before the quoted ones contain no commas.
        return line.split(QLatin1Char(',')).value(int(head.indexOf(column)));
    };
    QCOMPARE(cell(QStringLiteral("gens_hz [Hz]")), QStringLiteral("50.0"));
    QCOMPARE(cell(QStringLiteral("pf")), QStringLiteral("0.85"));
    QCOMPARE(cell(QStringLiteral("battery_v [V]")), QStringLiteral("24.5"));
    QCOMPARE(cell(QStringLiteral("temperature [°C]")), QString()); // no reading
    // After the state line (spaces kept) come two empty list cells, the warnings joined by "; ",
    // and the shutdowns cell quoted with its inner quotes doubled.
    QVERIFY2(line.endsWith(QStringLiteral(",Cranking      3  s,,,High temp; Low pressure,\"Say \"\"stop\"\", now\"")),
             qPrintable(line));
}

void TstCsvRecorder::failedReadsLeaveCellsEmpty()
{
    // A default sample has no readings, so every cell after the time is empty and the line ends in
    // ReadingCount + 5 bare commas.
    LiveSample s; // neither read succeeded
    s.timeMs = 1700000000000;
    s.linkLost = true;
    const QString line = CsvRecorder::line(s);
    QCOMPARE(line.count(QLatin1Char(',')), ReadingCount + 5);
    QVERIFY(line.endsWith(QString(ReadingCount + 5, QLatin1Char(','))));
}

void TstCsvRecorder::timestampIsIsoWithMilliseconds()
{
    // Only the milliseconds (.007) are fixed; the offset may be Z or ±hh:mm depending on the
    // machine's zone, and parsing the result back must give the same instant.
    const QString t = CsvRecorder::timestamp(1700000000007);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.007(Z|[+-]\\d\\d:\\d\\d)$"))
                 .match(t)
                 .hasMatch(),
             qPrintable(t));
    QCOMPARE(QDateTime::fromString(t, Qt::ISODateWithMs).toMSecsSinceEpoch(), 1700000000007LL);
}

void TstCsvRecorder::eachLineIsOnDiskWhenWritten()
{
    QTemporaryDir dir;
    CsvRecorder r;
    // The "rec" subfolder is not created beforehand.
    QVERIFY(r.startInDirectory(dir.path() + QStringLiteral("/rec")));
    QVERIFY(r.currentFile().endsWith(QStringLiteral(".csv")));
    // Right after starting, the file already holds the header line and nothing else.
    QCOMPARE(fileLines(r.currentFile()), QStringList{CsvRecorder::header(0)});
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(r.write(sample(now + i)));
        // Read by another handle while the recorder still holds the file open.
        const QStringList lines = fileLines(r.currentFile());
        QCOMPARE(lines.size(), 2 + i);
        QCOMPARE(lines.last(), CsvRecorder::line(sample(now + i)));
    }
    r.stop();
    // After stop() a write is refused.
    QVERIFY(!r.write(sample(now)));
}

void TstCsvRecorder::newFileAtSizeLimit()
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/run.csv");
    CsvRecorder r;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The +1 counts the '\n' ending each line; sizes are taken in UTF-8 bytes because the header
    // holds "°", which is two bytes.
    const int lineBytes = int(CsvRecorder::line(sample(now)).toUtf8().size()) + 1;
    const int headerBytes = int(CsvRecorder::header(0).toUtf8().size()) + 1;
    // With room for the header and exactly two lines, five writes split 2, 2, 1 across run.csv,
    // run-2.csv and run-3.csv, giving 3, 3 and 2 lines with headers.
    r.setMaxFileBytes(headerBytes + 2 * lineBytes); // two lines per file
    QVERIFY(r.startFile(base));
    for (int i = 0; i < 5; ++i)
        QVERIFY(r.write(sample(now + i)));
    QCOMPARE(r.files(), (QStringList{base, dir.path() + "/run-2.csv", dir.path() + "/run-3.csv"}));
    const int sizes[] = {3, 3, 2};
    for (int f = 0; f < 3; ++f) {
        const QStringList lines = fileLines(r.files().at(f));
        QCOMPARE(lines.size(), sizes[f]);
        QCOMPARE(lines.first(), CsvRecorder::header(0)); // every file stands alone
        QVERIFY(QFileInfo(r.files().at(f)).size() <= headerBytes + 2 * lineBytes);
    }
}

void TstCsvRecorder::killedRecorderLeavesWholeLines()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/killed.csv");
    QProcess child;
    // Runs this same test binary again in child mode (see main).
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--record-child"), path});
    QVERIFY(child.waitForStarted());
    int reported = 0;
    while (reported < 200 && child.waitForReadyRead(5000))
        while (child.canReadLine())
            reported = child.readLine().trimmed().toInt();
    QVERIFY(reported >= 200);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    QList<QByteArray> lines = all.split('\n');
    lines.removeLast(); // empty, or the line being written when killed
    // Every line the child reported as written is there, whole.
    QVERIFY2(lines.size() - 1 >= reported, qPrintable(QStringLiteral("%1 < %2").arg(lines.size() - 1).arg(reported)));
    const int columns = int(CsvRecorder::header(0).count(QLatin1Char(',')));
    for (int i = 1; i < lines.size(); ++i)
        QCOMPARE(int(QString::fromUtf8(lines.at(i)).count(QLatin1Char(','))), columns + 1); // one quoted comma
}

int main(int argc, char **argv)
{
    // Child mode is checked before QTest runs so the child records and never executes the tests;
    // argv[2] is the file path.
    if (argc > 2 && std::strcmp(argv[1], "--record-child") == 0) {
        QCoreApplication app(argc, argv);
        return recorderChild(argv[2]);
    }
    // Otherwise an ordinary test run; the custom main stands in for QTEST_GUILESS_MAIN to make
    // room for child mode.
    QCoreApplication app(argc, argv);
    TstCsvRecorder t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_csvrecorder.moc"
