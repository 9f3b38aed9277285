// "Fleet…" on the setup page: rows from the births an edge node publishes, offline on a death,
// a shutdown row in red, and a double click that opens the controller in the main window over
// the port its birth names. The messages are handed to the view as the broker would deliver
// them; the port is a line in memory.
#include "app/ui/mainwindow.h"
#include "widgets/messages.h"
#include "simcontroller.h"
#include "simports.h"
#include "sparkplug/devicemetrics.h"
#include "sparkplug/fleetmodel.h"
#include "sparkplug/ui/fleetwindow.h"

#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace krv;
using namespace krv::sparkplug;
using namespace krv::test;

namespace {

Metric metricOf(const QString &name, DataType type, const QVariant &v)
{
    Metric m;
    m.name = name;
    m.type = type;
    m.value = v;
    return m;
}

QByteArray payload(const QList<Metric> &metrics)
{
    Payload p;
    p.seq = 1;
    p.metrics = metrics;
    return encode(p);
}

// The proxy row that shows `device`.
int rowOf(QTableView *t, const QString &device)
{
    for (int r = 0; r < t->model()->rowCount(); ++r)
        if (t->model()->index(r, FleetModel::Controller).data().toString() == device)
            return r;
    return -1;
}

} // namespace

class TstFleetView : public QObject
{
    Q_OBJECT
private slots:
    void rowsDeathsShutdownAndOpening()
    {
        sim::SimOptions o;
        o.station = 9;
        sim::SimController controller(o);
        SimPorts ports;
        const QString port = QStringLiteral("tcp://127.0.0.1:5020");
        ports.add(port, &controller);
        QTemporaryDir dir;
        setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
        Session s;
        s.accessLevel = 5;
        s.language = Language::English;
        MainWindow w(s, nullptr, ports.env());
        w.setProgramDir(dir.path());
        w.setTerminate([] {});
        w.setPortDiscovery([] { return PortMap::fromDevices({}); });
        w.startUp();

        w.openFleet();
        auto *fleet = qobject_cast<FleetWindow *>(w.fleetWindow());
        QVERIFY(fleet);
        const QString g = QStringLiteral("plant");
        auto birth = [&](const QString &device, const QString &devicePort, int station) {
            fleet->model().handleMessage(topic(g, MessageType::DBirth, QStringLiteral("edge1"), device),
                                         payload({metricOf(metric::State, DataType::String, QStringLiteral("Generator Stand-by")),
                                                  metricOf(metric::Shutdown, DataType::Boolean, false),
                                                  metricOf(metric::Port, DataType::String, devicePort),
                                                  metricOf(metric::Station, DataType::Int32, station)}));
        };
        birth(QStringLiteral("north-9"), port, 9);
        birth(QStringLiteral("south"), QStringLiteral("tcp://10.0.0.9:4001"), 1);
        QTableView *table = fleet->table();
        QCOMPARE(table->model()->rowCount(), 2);
        const int north = rowOf(table, QStringLiteral("north-9"));
        QVERIFY(north >= 0);
        QCOMPARE(table->model()->index(north, FleetModel::Status).data().toString(), QStringLiteral("online"));
        QCOMPARE(table->model()->index(north, FleetModel::State).data().toString(), QStringLiteral("Generator Stand-by"));

        // A shutdown: that row red, the other not.
        fleet->model().handleMessage(topic(g, MessageType::DData, QStringLiteral("edge1"), QStringLiteral("south")),
                                     payload({metricOf(metric::Shutdowns, DataType::String, QStringLiteral("Emergency stop")),
                                              metricOf(metric::Shutdown, DataType::Boolean, true)}));
        const int south = rowOf(table, QStringLiteral("south"));
        const QVariant red = table->model()->index(south, FleetModel::Controller).data(Qt::BackgroundRole);
        QVERIFY(red.isValid());
        QCOMPARE(red.value<QBrush>().color().red(), 0xF0);
        QVERIFY(!table->model()->index(north, FleetModel::Controller).data(Qt::BackgroundRole).isValid());

        // Its death: offline, greyed.
        fleet->model().handleMessage(topic(g, MessageType::DDeath, QStringLiteral("edge1"), QStringLiteral("south")),
                                     payload({metricOf(metric::LinkError, DataType::String, QStringLiteral("no answer"))}));
        QCOMPARE(table->model()->index(rowOf(table, QStringLiteral("south")), FleetModel::Status).data().toString(),
                 QStringLiteral("offline"));

        // The filter keeps the matching rows.
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(table->model());
        proxy->setFilterFixedString(QStringLiteral("north"));
        QCOMPARE(table->model()->rowCount(), 1);
        proxy->setFilterFixedString(QString());

        // A double click opens north-9 in the main window: its port, its station, the monitoring page.
        emit table->doubleClicked(table->model()->index(rowOf(table, QStringLiteral("north-9")), FleetModel::Controller));
        QVERIFY(w.link()->isOpen());
        QCOMPARE(w.link()->device(), port);
        QCOMPARE(int(w.controller()->station()), 9);
        QCOMPARE(w.tabs()->currentIndex(), 2);
        setMessagePresenter({});
    }
};

QTEST_MAIN(TstFleetView)
#include "tst_fleetview.moc"
