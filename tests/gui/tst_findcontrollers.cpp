// The setup page's network port and "Find controllers…": a line of two stations behind a network
// port name, reached through the network entry, searched, and a station chosen by a click; the
// range of stations the dialog asks. The line is in memory and time is simulated: the scan's
// time-outs on silent stations take no real time.
#include "app/networkports.h"
#include "app/ui/findcontrollersdialog.h"
#include "app/ui/mainwindow.h"
#include "widgets/messages.h"
#include "app/ui/setuppage.h"
#include "session/controllersession.h"
#include "simcontroller.h"
#include "simports.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <utility>

using namespace krv;
using namespace krv::test;

class TstFindControllers : public QObject
{
    Q_OBJECT
private slots:
    void networkPortThenFindAndChoose()
    {
        sim::SimOptions a, b;
        a.station = 3;
        b.station = 9;
        b.autoStart = true;
        b.version = 22;
        sim::SimController first(a), second(b);
        SimPorts ports;
        const QString port = QStringLiteral("tcp://127.0.0.1:5020");
        ports.add(port, &first).addController(&second);

        QTemporaryDir dir;
        QList<MessageRequest> messages;
        setMessagePresenter([&](const MessageRequest &r) {
            messages << r;
            return MsgResult::Ok;
        });
        Session s;
        s.accessLevel = 5;
        s.language = Language::English;
        MainWindow w(s, nullptr, ports.env());
        w.setProgramDir(dir.path());
        w.setTerminate([] {});
        w.setPortDiscovery([] { return PortMap::fromDevices({}); });
        w.startUp();

        // A malformed entry is explained, nothing is opened.
        messages.clear();
        w.networkPortClick(QStringLiteral("tcp://no-port"));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.last().text.contains(QLatin1String("tcp://HOST:PORT")), qPrintable(messages.last().text));
        QVERIFY(!w.link()->isOpen());

        w.networkPortClick(port);
        QVERIFY(w.link()->isOpen());
        QCOMPARE(w.link()->device(), port);
        QCOMPARE(NetworkPorts::recent(NetworkPorts::settingsFile(dir.path())), QStringList{port});
        auto *setup = w.findChild<SetupPage *>();
        QVERIFY(setup);
        QCOMPARE(setup->netCombo()->itemText(0), port);

        w.findControllers();
        auto *dialog = qobject_cast<FindControllersDialog *>(w.findControllersDialog());
        QVERIFY(dialog);
        QVERIFY(ports.run([&] { return !dialog->scanner().running(); }, 600000));
        QTreeWidget *list = dialog->list();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("3"));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("9"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Auto Start Module"));
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("22"));
        emit list->itemClicked(list->topLevelItem(1), 0);
        QCOMPARE(int(w.controller()->station()), 9);
        QVERIFY(ports.run([&] { return !w.findControllersDialog(); }, 2000));
        setMessagePresenter({});
    }

    // The From/To fields bound the stations asked; a range typed backwards is taken the right
    // way round; the fields wait while a search runs.
    void fromToFieldsBoundTheSearch()
    {
        sim::SimOptions a, b;
        a.station = 3;
        b.station = 9;
        b.autoStart = true; // the longest module name
        sim::SimController first(a), second(b);
        SimPorts ports;
        const QString port = QStringLiteral("/dev/ttySIM0");
        SimWire &line = ports.add(port, &first);
        line.addController(&second);
        ModbusLink link(nullptr, &ports.clock());
        QCOMPARE(link.open(ports.env().openTransport(port)), ModbusLink::OpenResult::Ok);
        FindControllersDialog dialog(&link, Language::Chinese);
        for (const auto &[from, to] : {std::pair{4, 12}, std::pair{12, 4}}) {
            dialog.fromBox()->setValue(from);
            dialog.toBox()->setValue(to);
            dialog.searchButton()->click();
            QVERIFY(dialog.scanner().running());
            QVERIFY(!dialog.fromBox()->isEnabled() && !dialog.searchButton()->isEnabled());
            QVERIFY(ports.run([&] { return !dialog.scanner().running(); }, 60000));
            QCOMPARE(dialog.fromBox()->value(), 4);
            QCOMPARE(dialog.toBox()->value(), 12);
            QCOMPARE(dialog.list()->topLevelItemCount(), 1);
            QCOMPARE(dialog.list()->topLevelItem(0)->text(0), QStringLiteral("9"));
            QVERIFY(dialog.searchButton()->isEnabled());
        }
        // Only stations 4..12 were asked.
        for (const QByteArray &req : line.requests())
            QVERIFY2(quint8(req.at(0)) >= 4 && quint8(req.at(0)) <= 12, req.toHex().constData());

        // Tab goes through the dialog as it reads: the range, Search, the list, Cancel. The range
        // fields are named by their labels, the list by the dialog's title.
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.fromBox()->setFocus();
        const auto owner = [](QWidget *w) {
            auto *box = qobject_cast<QAbstractSpinBox *>(w->parentWidget());
            return box ? static_cast<QWidget *>(box) : w;
        };
        QList<QWidget *> order{owner(QApplication::focusWidget())};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << owner(QApplication::focusWidget());
        }
        QCOMPARE(order, (QList<QWidget *>{dialog.fromBox(), dialog.toBox(), dialog.searchButton(), dialog.list(),
                                          dialog.findChild<QPushButton *>(QStringLiteral("Cancel_Command"))}));
        QCOMPARE(dialog.list()->accessibleName(), QStringLiteral("查找控制器"));

        // Made as small as it lets itself be, the dialog still shows every column whole.
        dialog.resize(1, 1);
        QTest::qWait(50);
        QTreeWidget *list = dialog.list();
        QVERIFY2(list->header()->length() <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(list->header()->length()).arg(list->viewport()->width())));
        // ... and room for four controllers.
        QVERIFY(list->viewport()->height() >= 4 * list->sizeHintForRow(0));
    }
};

QTEST_MAIN(TstFindControllers)
#include "tst_findcontrollers.moc"
