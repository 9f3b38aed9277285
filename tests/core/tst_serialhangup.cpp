// A serial port is given up only when its device is gone: a read error while the device is
// still there (noise on the line, a read that found nothing) keeps the port open and reading; a
// pseudo-terminal whose far end closed (as a removed adapter) is a hang-up. On a real
// pseudo-terminal.
#include "link/serialtransport.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace krv;

namespace {

struct Pty {
    int master = -1;
    QString device;
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            device = QString::fromLocal8Bit(::ptsname(master));
    }
    ~Pty() { closeMaster(); }
    void closeMaster()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
};

} // namespace

class TstSerialHangUp : public QObject
{
    Q_OBJECT
private slots:
    void readErrorWithDevicePresentIsNoHangUp_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("read error") << int(QSerialPort::ReadError);
        QTest::newRow("resource error") << int(QSerialPort::ResourceError);
    }
    void readErrorWithDevicePresentIsNoHangUp()
    {
        QFETCH(int, error);
        Pty pty;
        QVERIFY(!pty.device.isEmpty());
        SerialTransport t(pty.device);
        QCOMPARE(t.open(), OpenStatus::Ok);
        QSignalSpy lost(&t, &Transport::lost);
        QSignalSpy arrived(&t, &Transport::bytesArrived);
        auto *port = t.findChild<QSerialPort *>();
        QVERIFY(port);
        QVERIFY(!SerialTransport::isHangUp(error, pty.device, port->handle()));
        // The port reports errors as noise on a line makes it do, many times a second.
        for (int i = 0; i < 20; ++i)
            port->errorOccurred(QSerialPort::SerialPortError(error));
        QTest::qWait(50);
        QVERIFY(t.isOpen());
        QCOMPARE(lost.count(), 0);
        // And it still hears the line.
        arrived.clear();
        QCOMPARE(::write(pty.master, "\x01\x03\x02", 3), 3);
        QTRY_VERIFY(!arrived.isEmpty());
        QCOMPARE(t.readAll(), QByteArray("\x01\x03\x02", 3));
    }

    // The far end of the pseudo-terminal closes: the device node goes and the handle hangs up.
    void deviceGoneIsAHangUp()
    {
        Pty pty;
        QVERIFY(!pty.device.isEmpty());
        SerialTransport t(pty.device);
        QCOMPARE(t.open(), OpenStatus::Ok);
        QSignalSpy lost(&t, &Transport::lost);
        const qintptr handle = t.findChild<QSerialPort *>()->handle();
        pty.closeMaster();
        QVERIFY(SerialTransport::isHangUp(int(QSerialPort::ReadError), pty.device, handle));
        QVERIFY(SerialTransport::isHangUp(int(QSerialPort::ResourceError), pty.device, handle));
        // The port notices by itself and the transport reports it, once, from the event loop.
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!t.isOpen());
    }

    void otherErrorsAreNoHangUp()
    {
        QVERIFY(!SerialTransport::isHangUp(int(QSerialPort::WriteError), QStringLiteral("/dev/nonexistent"), -1));
        QVERIFY(!SerialTransport::isHangUp(int(QSerialPort::TimeoutError), QStringLiteral("/dev/nonexistent"), -1));
    }
};

QTEST_GUILESS_MAIN(TstSerialHangUp)
#include "tst_serialhangup.moc"
