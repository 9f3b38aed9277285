// The port selector's rules: which ports are listed and which port is opened.
#include "app/portselection.h"
#include "link/portmap.h"
#include "session/controllersession.h"
#include "simcontroller.h"
#include "simline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace krv;

class TstPortList : public QObject
{
    Q_OBJECT
private slots:
    void listing_data();
    void listing();
    void entryNumber_data();
    void entryNumber();
    void openingRules();
    void advertisementFolderMustBeTheUsersOwn();
};

void TstPortList::listing_data()
{
    // One character per port 1..16: 'o' usable, 'b' held open elsewhere, '.' not usable.
    QTest::addColumn<QString>("ports");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("1, 3 and 12") << QStringLiteral("o.o........o....") << QStringList{"COM1", "COM3", "COM12"};
    QTest::newRow("busy is listed") << QStringLiteral(".b.o") << QStringList{"COM2", "COM4"};
    QTest::newRow("none") << QStringLiteral("....") << QStringList{};
    QTest::newRow("all sixteen") << QString(16, QLatin1Char('o'))
                                 << QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8",
                                                "COM9", "COM10", "COM11", "COM12", "COM13", "COM14", "COM15", "COM16"};
}

void TstPortList::listing()
{
    QFETCH(QString, ports);
    QFETCH(QStringList, entries);
    AppContext ctx;
    QStringList devices;
    for (int i = 0; i < ports.size(); ++i)
        devices << QStringLiteral("/dev/fake%1").arg(i + 1);
    devices << QStringLiteral("/dev/seventeenth"); // beyond port 16: never listed
    ctx.ports = PortMap::fromDevices(devices);
    PortSelection sel(ctx);
    QStringList probed;
    sel.setProbe([&](const QString &dev) {
        probed << dev;
        const int n = ctx.ports.number(dev);
        const QChar c = n >= 1 && n <= ports.size() ? ports.at(n - 1) : QLatin1Char('.');
        return c == QLatin1Char('o')   ? ModbusLink::OpenResult::Ok
               : c == QLatin1Char('b') ? ModbusLink::OpenResult::Busy
                                       : ModbusLink::OpenResult::Failed;
    });
    QCOMPARE(sel.probePorts(), entries);
    QCOMPARE(probed.size(), qMin(int(devices.size()), 16));
    QCOMPARE(ctx.session.portNumber, qint16(16));
}

void TstPortList::entryNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::newRow("COM3") << QStringLiteral("COM3") << 3;
    QTest::newRow("COM12") << QStringLiteral("COM12") << 12;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("COM") << QStringLiteral("COM") << 0;
}

void TstPortList::entryNumber()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QCOMPARE(PortMap::entryNumber(text), port);
}

// Port 1 and 3 are pseudo-terminals; openSelectedPort keeps whatever port is open.
void TstPortList::openingRules()
{
    sim::SimController c1, c3;
    sim::SimLine l1(&c1), l3(&c3);
    QVERIFY(l1.openPty());
    QVERIFY(l3.openPty());
    AppContext ctx;
    ModbusLink link;
    ControllerSession session(link, &ctx.session);
    ctx.controller = &session;
    ctx.ports = PortMap::fromDevices({l1.devicePath(), QStringLiteral("/dev/krv-none"), l3.devicePath()});
    PortSelection sel(ctx);

    QCOMPARE(sel.probePorts(), (QStringList{"COM1", "COM3"}));
    QVERIFY(!link.isOpen());

    QVERIFY(sel.selectEntry(QStringLiteral("COM3")));
    QCOMPARE(link.device(), l3.devicePath());
    QCOMPARE(ctx.session.portNumber, qint16(3));

    // Selector shows COM1 while port 3 is open: true, port 3 stays open.
    QVERIFY(sel.openSelectedPort(QStringLiteral("COM1")));
    QCOMPARE(link.device(), l3.devicePath());

    // Closed: opens the selector's port.
    link.close();
    QVERIFY(sel.openSelectedPort(QStringLiteral("COM1")));
    QCOMPARE(link.device(), l1.devicePath());

    // Port 3 held open by another program: listed (busy), fails when chosen, port stays closed.
    link.close();
    ModbusLink other;
    QCOMPARE(other.open(l3.devicePath()), ModbusLink::OpenResult::Ok);
    QCOMPARE(ModbusLink::probe(l3.devicePath()), ModbusLink::OpenResult::Busy);
    QCOMPARE(sel.probePorts(), (QStringList{"COM1", "COM3"}));
    QVERIFY(!sel.selectEntry(QStringLiteral("COM3")));
    QVERIFY(!link.isOpen());
    other.close();

    // A port without a device fails and stays closed; so does a selector without text.
    QVERIFY(!sel.selectEntry(QStringLiteral("COM2")));
    QVERIFY(!link.isOpen());
    QVERIFY(!sel.openSelectedPort(QString()));
    QVERIFY(!link.isOpen());
}

// Simulators advertise their pseudo-terminals in a folder; one that others may write into (or
// that belongs to someone else) could hand COM1 to another user's device: it is not used.
void TstPortList::advertisementFolderMustBeTheUsersOwn()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path());
    qputenv("KRV740_SIM_DIR", path);
    // An advertisement as a running simulator (this process) leaves it, for a device that exists.
    const QString ad = dir.filePath(QStringLiteral("%1.port").arg(QCoreApplication::applicationPid()));
    QFile f(ad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("/dev/null\n");
    f.close();
    QCOMPARE(PortMap::advertisedDevices(), QStringList{QStringLiteral("/dev/null")});

    QCOMPARE(::chmod(path.constData(), 0777), 0);
    QVERIFY(PortMap::advertisedDevices().isEmpty());
    QCOMPARE(PortMap::discover().number(QStringLiteral("/dev/null")), 0);
    {
        // A simulator does not advertise there either.
        PortAdvertisement refused(QStringLiteral("/dev/zero"));
        QVERIFY(refused.file().isEmpty());
        QVERIFY2(refused.error().contains(dir.path()) && refused.error().contains(QStringLiteral("writable by other users")),
                 qPrintable(refused.error()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(ad).fileName()});
    }
    QCOMPARE(::chmod(path.constData(), 0700), 0);
    if (::geteuid() == 0) {
        // Another user's folder (only root can make one here).
        QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
        QVERIFY(PortMap::advertisedDevices().isEmpty());
        QCOMPARE(::chown(path.constData(), 0, 0), 0);
    }
    QCOMPARE(PortMap::advertisedDevices(), QStringList{QStringLiteral("/dev/null")});
    qunsetenv("KRV740_SIM_DIR");
}

QTEST_GUILESS_MAIN(TstPortList)
#include "tst_portlist.moc"
