// Pictures of the fleet view on a live broker in both languages, and of the main window after a
// double click on a row, for review. Not part of the test suite: run it against `./run.sh --fleet`
// (which sets nothing here; give the broker and group):
//   KRV740_SHOTS=shots KRV740_FLEET_BROKER=mqtt://127.0.0.1:18830 KRV740_FLEET_GROUP=demo
//     xvfb-run -a -s "-screen 0 1400x1000x24" build/bin/shots_fleet
// KRV740_SHOTS_WAIT_MS (default 4000) is how long the view listens before its picture.
#include "app/ui/mainwindow.h"
#include "widgets/messages.h"
#include "app/ui/pageinstall.h"
#include "link/modbuslink.h"
#include "presentation/ui/captionapplier.h"
#include "sparkplug/fleetmodel.h"
#include "sparkplug/ui/fleetwindow.h"

#include <QDir>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace krv;
using namespace krv::sparkplug;

class TstShotsFleet : public QObject
{
    Q_OBJECT
private slots:
    void shots();
};

void TstShotsFleet::shots()
{
    const QString out = qEnvironmentVariable("KRV740_SHOTS");
    QVERIFY2(!out.isEmpty(), "KRV740_SHOTS names the folder of the pictures");
    QVERIFY2(!qEnvironmentVariable("KRV740_FLEET_GROUP").isEmpty(), "KRV740_FLEET_BROKER and KRV740_FLEET_GROUP name the fleet");
    QVERIFY(QDir().mkpath(out));
    bool ok = false;
    int waitMs = qEnvironmentVariableIntValue("KRV740_SHOTS_WAIT_MS", &ok);
    if (!ok || waitMs <= 0)
        waitMs = 4000;
    installCaptionFonts();
    QTemporaryDir dir;
    setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
    for (int lang = 0; lang < 2; ++lang) {
        const QString suffix = lang ? QStringLiteral("zh") : QStringLiteral("en");
        Session s;
        s.accessLevel = 5;
        s.language = lang ? Language::Chinese : Language::English;
        MainWindow w(s);
        w.setProgramDir(dir.path());
        w.setTerminate([] {});
        installPages(w);
        w.startUp();
        w.show();
        w.openFleet(); // connects: the group is set
        auto *fleet = qobject_cast<FleetWindow *>(w.fleetWindow());
        QVERIFY(fleet);
        QVERIFY(QTest::qWaitForWindowExposed(fleet));
        QTest::qWait(waitMs);
        qInfo("%s: %d rows, %d online", qPrintable(suffix), fleet->model().rowCount(), fleet->model().onlineCount());
        QVERIFY(fleet->grab().save(out + QStringLiteral("/fleet_%1.png").arg(suffix)));
        if (lang)
            continue;
        // A double click on the first online row: the main window opens it on the monitoring page.
        QTableView *table = fleet->table();
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            const QModelIndex i = table->model()->index(r, FleetModel::Controller);
            if (!i.data(FleetModel::OnlineRole).toBool())
                continue;
            qInfo("opening %s", qPrintable(i.data().toString()));
            emit table->doubleClicked(i);
            QTest::qWait(waitMs);
            QVERIFY(w.grab().save(out + QStringLiteral("/fleet_opened_%1.png").arg(suffix)));
            qInfo("main window: link open %d, page %d", int(w.link()->isOpen()), w.tabs()->currentIndex());
            break;
        }
    }
}

QTEST_MAIN(TstShotsFleet)
#include "shots_fleet.moc"
