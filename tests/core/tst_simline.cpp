// The simulator's side of the serial line: what it makes of noise, broken and interrupted
// requests before answering the next good one.
#include "link/frame.h"
#include "simcontroller.h"
#include "simline.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace krv;
using namespace krv::sim;

class TstSimLine : public QObject
{
    Q_OBJECT
private slots:
    void badRequests_data();
    void badRequests();
    void logNeverEmptiesAFile();
};

void TstSimLine::badRequests_data()
{
    const QByteArray good = *readRequest(1, 3, 50, 1); // the version: 7-byte answer
    QByteArray badCrc = good;
    badCrc[7] = char(badCrc.at(7) ^ 0x01);

    QTest::addColumn<QByteArray>("before");  // sent first
    QTest::addColumn<bool>("pause");         // a pause longer than a frame gap after it
    QTest::addColumn<QByteArray>("after");   // then this
    QTest::addColumn<int>("answers");        // version answers expected in all
    QTest::newRow("noise before a request") << QByteArray("\x55\xAA\x01\x03", 4) << false << good << 1;
    QTest::newRow("bad CRC, then a good request") << badCrc << false << good << 1;
    QTest::newRow("two requests back to back") << good << false << good << 2;
    // A frame interrupted by a pause is two fragments, never one request.
    QTest::newRow("request split by a pause") << good.left(4) << true << good.mid(4) << 0;
    QTest::newRow("fragment, pause, request") << good.left(5) << true << good << 1;
}

void TstSimLine::badRequests()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, pause);
    QFETCH(QByteArray, after);
    QFETCH(int, answers);

    SimController controller(SimOptions{1, 20, false});
    SimLine line(&controller);
    QString error;
    QVERIFY2(line.openPty(&error), qPrintable(error));
    QSerialPort master;
    master.setPortName(line.devicePath());
    QVERIFY(master.open(QIODevice::ReadWrite));

    master.write(before);
    QVERIFY(master.waitForBytesWritten(1000));
    if (pause)
        QTest::qWait(60); // the pause itself: three times the gap that ends a frame
    master.write(after);
    QVERIFY(master.waitForBytesWritten(1000));

    // Answers come as whole 7-byte frames; after the last expected one, a good request must
    // still be answered (the line is in step), and nothing else arrives before it.
    const QByteArray probe = *readRequest(1, 3, 50, 1);
    master.write(probe);
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += master.readAll()).size() >= 7 * (answers + 1), 3000);
    QCOMPARE(got.size(), 7 * (answers + 1));
    for (int i = 0; i <= answers; ++i)
        QCOMPARE(got.mid(7 * i, 3), QByteArray::fromHex("010302"));
}

// --log appends to what a file holds (ending a cut-off last line first) and refuses a target
// that is not a regular file.
void TstSimLine::logNeverEmptiesAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frames.log"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old line\ncut off");
    }
    SimController controller(SimOptions{1, 20, false});
    SimLine line(&controller);
    QString error;
    QVERIFY2(line.setLogFile(path, &error), qPrintable(error));
    QVERIFY2(line.openPty(&error), qPrintable(error));
    QSerialPort master;
    master.setPortName(line.devicePath());
    QVERIFY(master.open(QIODevice::ReadWrite));
    master.write(*readRequest(1, 3, 50, 1));
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += master.readAll()).size() >= 7, 3000);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), 5); // two old, request, answer, and the empty rest after the last newline
    QCOMPARE(lines[0], QByteArray("old line"));
    QCOMPARE(lines[1], QByteArray("cut off"));
    QVERIFY2(lines[2].endsWith(" RX 01 03 00 32 00 01 25 c5"), lines[2].constData());
    QVERIFY2(lines[3].contains(" TX 01 03 02 00 14"), lines[3].constData());

    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!line.setLogFile(fifo, &error));
    QCOMPARE(error, QStringLiteral("not a regular file"));
    QVERIFY(!line.setLogFile(dir.path(), &error));
}

QTEST_GUILESS_MAIN(TstSimLine)
#include "tst_simline.moc"
