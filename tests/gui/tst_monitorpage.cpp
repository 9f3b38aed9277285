// The monitoring page inside the main window against the simulated generator set: identification,
// live values following a start, an alarm raised in the simulator listed, blinking and cleared,
// the voltage toggle, and the page's controls in both languages. The controller is on a line in
// memory and time is simulated: polls, time-outs, blinking and the set's sequence take no real time.
#include "session/appcontext.h"
#include "widgets/confirm.h"
#include "session/controllersession.h"
#include "app/ui/mainwindow.h"
#include "widgets/linkbanner.h"
#include "widgets/messages.h"
#include "app/ui/pageinstall.h"
#include "genset.h"
#include "link/modbuslink.h"
#include "monitor/ui/indicators.h"
#include "monitor/ui/linkcauselabel.h"
#include "monitor/ui/monitorpage.h"
#include "presentation/ui/configeditorpage.h"
#include "presentation/ui/enginerun.h"
#include "simcontroller.h"
#include "simports.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

const QString Port = QStringLiteral("/dev/ttySIM0");

// The main window on a simulated controller with a generator set behind it.
struct WindowRig {
    explicit WindowRig(Language lang, const sim::SimOptions &opt = {})
        : controller(opt), line(ports.add(Port, &controller))
    {
        set = new sim::GenSet(controller);
        sim::GenSet::Timings t;
        t.startDelay = 1; t.preheat = 1; t.fuelOutput = 1; t.cranking = 4; t.safeTime = 1; t.startIdle = 1;
        t.warmUp = 1; t.cooling = 2; t.stopIdle = 1; t.waitStop = 1; t.transferRest = 1; t.crankFiresAfterMs = 1000;
        set->setTimings(t);
        ports.drive(set);
        session.language = lang;
        session.accessLevel = 2;
        window = std::make_unique<MainWindow>(session, nullptr, ports.env());
        window->setPortDiscovery([] { return PortMap::fromDevices({Port}); });
        installPages(*window);
        window->startUp();
        window->resize(1180, 820);
        window->show();
        window->tabs()->setCurrentIndex(2);
    }
    template <typename T = QWidget>
    T *find(const char *name) const { return window->findChild<T *>(QLatin1String(name)); }
    QString text(const char *name) const
    {
        auto *l = find<QLabel>(name);
        return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    QStringList lines(const char *list) const
    {
        QStringList out;
        if (auto *l = find<QListWidget>(list))
            for (int i = 0; i < l->count(); ++i)
                out << l->item(i)->text();
        return out;
    }
    void shot(const QString &file)
    {
        // KRV740_SHOTS names a folder for screenshots to look at.
        const QString dir = qEnvironmentVariable("KRV740_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        window->grab().save(dir + QLatin1Char('/') + file);
    }
    template <typename F>
    bool waitFor(F done, qint64 ms) { return ports.run(done, ms); }

    SimPorts ports;
    sim::SimController controller;
    SimWire &line;
    sim::GenSet *set; // owned by the controller
    Session session;
    std::unique_ptr<MainWindow> window;
};

} // namespace

class TstMonitorPage : public QObject
{
    Q_OBJECT
private slots:
    void startRunAlarm_data();
    void startRunAlarm();
    void voltageToggleAndHeadingClick();
    void lostLinkRecoversThroughTheWindow();
    void silentControllerShowsTheBanner_data();
    void silentControllerShowsTheBanner();
    void singleFailureShowsTheCause_data();
    void singleFailureShowsTheCause();
    void autoStartModuleHidesOnlyTheMainsSide();
    void everyReadoutHasItsLabel();
    void everyDisplayItemHasOneControl();
    void displayBindingReportsWhatItCannotShow();
};

void TstMonitorPage::startRunAlarm_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("English") << false;
    QTest::newRow("Chinese") << true;
}

void TstMonitorPage::startRunAlarm()
{
    QFETCH(bool, chinese);
    WindowRig r(chinese ? Language::Chinese : Language::English);
    QVERIFY(r.window->link()->isOpen());
    QVERIFY(r.waitFor([&] { return r.window->sampleTimer()->isActive() && !r.window->controller()->linkLost(); }, 5000));
    auto *start = r.find<QPushButton>("Remote_Command(0)");
    QVERIFY(start);
    QVERIFY(r.waitFor([&] { return start->isEnabled(); }, 3000));
    QCOMPARE(start->text(), chinese ? QStringLiteral("起动") : QStringLiteral("Start"));
    const QString standby = chinese ? QStringLiteral("发电机待机") : QStringLiteral("Generator Stand-by");
    QVERIFY(r.waitFor([&] { return r.text("StateDelay_Label") == standby; }, 3000));
    QCOMPARE(r.text("Speed_Label"), QStringLiteral("0"));
    QCOMPARE(r.text("ModInf_Ver_Label"), QStringLiteral("Version 2.0"));

    // Start: the set cranks, runs and takes the load.
    QTest::mouseClick(start, Qt::LeftButton);
    const QString running = chinese ? QStringLiteral("发电机组正常运行") : QStringLiteral("Gens normal runing");
    QVERIFY(r.waitFor([&] { return r.text("StateDelay_Label") == running; }, 15000));
    QVERIFY(r.waitFor([&] { return r.text("Speed_Label") == QLatin1String("1500"); }, 4000));
    QVERIFY(r.text("GENS_ULN_Label(0)").toInt() > 220);
    QVERIFY(r.waitFor([&] { return r.text("Load_Power_Label").toInt() > 50; }, 4000));
    QVERIFY(r.waitFor([&] { return r.find<LampShape>("Test_Lamp(3)")->fill() == Fill::Green; }, 3000)); // on load
    QCOMPARE(r.find<LampShape>("Test_Misc_Lamp(1)")->fill(), Fill::Red); // manual mode
    QCOMPARE(r.text("Run_Label(1)"), QStringLiteral("1"));                // the counter page too
    r.shot(chinese ? QStringLiteral("monitor_running_zh.png") : QStringLiteral("monitor_running_en.png"));

    // Stop while on load asks first; No leaves the set running.
    QList<ConfirmRequest> asked;
    forgetConfirmations();
    setConfirmPresenter([&](const ConfirmRequest &q) {
        asked << q;
        return ConfirmAnswer{false, false};
    });
    PollingCycle &cycle = r.window->findChild<MonitorPage *>()->cycle();
    QTest::mouseClick(r.find<QPushButton>("Remote_Command(1)"), Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, chinese ? QStringLiteral("停机") : QStringLiteral("Stop"));
    QCOMPARE(cycle.pendingRemoteCommand(), 0);
    // Manual, Auto, Test stay one click.
    QTest::mouseClick(r.find<QPushButton>("Remote_Command(4)"), Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(cycle.pendingRemoteCommand(), 5);
    setConfirmPresenter({});

    // A warning and a shutdown raised in the simulator.
    r.set->setAlarm(24, true);
    const QString highTemp = chinese ? QStringLiteral("水温高警告报警") : QStringLiteral("High temp");
    QVERIFY(r.waitFor([&] { return r.lines("WARN_List") == QStringList{highTemp}; }, 3000));
    QVERIFY(r.waitFor([&] { return r.find("WARN_Label(1)")->isVisibleTo(r.window.get()); }, 2000));
    QVERIFY(r.find("NORMAL_Label")->isHidden());
    r.set->setAlarm(14, true);
    QVERIFY(r.waitFor([&] { return !r.lines("SHUTDOWN_List").isEmpty(); }, 3000));
    QVERIFY(r.waitFor([&] { return r.find("SHUTDOWN_Label(1)")->isVisibleTo(r.window.get()); }, 2000));
    const QString firstStyle = r.find("SHUTDOWN_Label(1)")->styleSheet();
    QVERIFY(r.waitFor([&] { return r.find("SHUTDOWN_Label(1)")->styleSheet() != firstStyle; }, 1500)); // blinking
    r.find<QTabWidget>("SSTab9")->setCurrentIndex(1);
    r.shot(chinese ? QStringLiteral("monitor_alarms_zh.png") : QStringLiteral("monitor_alarms_en.png"));

    // Cleared in the simulator: gone from the lists and the headings hide.
    r.set->setAlarm(24, false);
    r.set->setAlarm(14, false);
    QVERIFY(r.waitFor([&] { return r.lines("WARN_List").isEmpty() && r.lines("SHUTDOWN_List").isEmpty(); }, 3000));
    QVERIFY(r.waitFor([&] { return r.find("WARN_Label(1)")->isHidden() && r.find("SHUTDOWN_Label(1)")->isHidden(); },
                    2000));
    QVERIFY(r.waitFor([&] { return !r.find("NORMAL_Label")->isHidden(); }, 3000));
}

void TstMonitorPage::voltageToggleAndHeadingClick()
{
    WindowRig r(Language::English);
    QVERIFY(r.window->link()->isOpen());
    QVERIFY(r.waitFor([&] { return r.text("MAINS_ULN_Label(0)").toInt() > 200; }, 5000));
    auto *toggle = r.find<QPushButton>("Change_LN_Command(0)");
    QVERIFY(toggle && toggle->isEnabled());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("L-N"));
    QCOMPARE(r.text("Test_LN_Label(0)"), QStringLiteral("L-L"));
    QVERIFY(r.waitFor([&] { return r.text("MAINS_ULN_Label(0)").toInt() > 380; }, 3000));
    QVERIFY(r.text("GENS_ULN_Label(0)").toInt() < 380);

    r.set->setAlarm(24, true);
    QVERIFY(r.waitFor([&] { return r.find("WARN_Label(1)")->isVisibleTo(r.window.get()); }, 3000));
    QCOMPARE(r.find<QTabWidget>("SSTab9")->currentIndex(), 0);
    QTest::mouseClick(r.find("WARN_Label(1)"), Qt::LeftButton);
    QCOMPARE(r.find<QTabWidget>("SSTab9")->currentIndex(), 1);
}

void TstMonitorPage::lostLinkRecoversThroughTheWindow()
{
    WindowRig r(Language::English);
    QVERIFY(r.window->link()->isOpen());
    AppContext &ctx = r.window->context();
    QVERIFY(r.waitFor([&] { return r.text("MAINS_ULN_Label(0)").toInt() > 200 && !ctx.controller->linkLost(); }, 5000));
    r.line.setSilent(true);
    QVERIFY(r.waitFor([&] { return ctx.controller->linkLost(); }, 6000));
    QVERIFY(r.waitFor([&] { return !r.find("Remote_Command(0)")->isEnabled(); }, 6000)); // identification failed
    r.line.setSilent(false);
    QVERIFY(r.waitFor([&] { return !ctx.controller->linkLost() && r.find("Remote_Command(0)")->isEnabled(); }, 8000));
    // Polling goes on: a value changed in the controller reaches the page.
    r.set->pinLive(0);
    r.controller.setLive(0, 241);
    QVERIFY(r.waitFor([&] { return r.text("MAINS_ULN_Label(0)") == QLatin1String("241"); }, 5000));
}

void TstMonitorPage::silentControllerShowsTheBanner_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("banner");
    QTest::newRow("English") << false << "Link lost since ";
    QTest::newRow("Chinese") << true << "通讯中断，始于 ";
}

// The last values must not look live: once the controller has been silent for two polls and
// two poll periods the page says since when and why, and greys its read-outs and lamps, without
// moving anything on the page; answers coming back remove all of it.
void TstMonitorPage::silentControllerShowsTheBanner()
{
    QFETCH(bool, chinese);
    QFETCH(QString, banner);
    WindowRig r(chinese ? Language::Chinese : Language::English);
    QVERIFY(r.window->link()->isOpen());
    AppContext &ctx = r.window->context();
    QVERIFY(r.waitFor([&] { return r.text("MAINS_ULN_Label(0)").toInt() > 200 && !ctx.controller->linkLost(); }, 5000));
    auto *bar = r.window->findChild<MonitorPage *>()->findChild<QLabel *>(QStringLiteral("LinkLost_Banner"));
    QVERIFY(bar && !bar->isVisible());
    QVERIFY(r.find("MAINS_ULN_Label(0)")->isEnabled());
    const QRect tabs = r.find("SSTab9")->geometry();

    QSignalSpy ticks(r.window->sampleTimer(), &ClockTimer::timeout);
    r.line.setSilent(true);
    QVERIFY(r.waitFor([&] { return bar->isVisible(); }, 8000));
    // Sample ticks seen meanwhile: the one under way when the controller fell silent, and the
    // polls over which the failures must last (two periods; each silent poll waits 2 s).
    QVERIFY2(ticks.count() >= 3 && ticks.count() <= 5, qPrintable(QString::number(ticks.count())));
    QVERIFY2(bar->text().startsWith(banner), qPrintable(bar->text()));
    QVERIFY(QTime::fromString(bar->text().mid(banner.size(), 8), QStringLiteral("HH:mm:ss")).isValid());
    // The second line says why: the port, the request and the time-out.
    const QString why = bar->text().section(QLatin1Char('\n'), 1);
    QVERIFY2(why.contains(Port) && why.contains(chinese ? QStringLiteral("毫秒内无应答") : QStringLiteral("no answer within")),
             qPrintable(bar->text()));
    QCOMPARE(r.find("SSTab9")->geometry(), tabs); // the banner floats: nothing moved
    for (const char *stale : {"MAINS_ULN_Label(0)", "Speed_Label", "Load_I_Label(0)"})
        QVERIFY2(!r.find(stale)->isEnabled(), stale); // greyed
    for (const char *stale : {"Shape8(14)", "StateDelay_Label", "NORMAL_Label", "Test_Lamp(0)", "Test_Misc_Lamp(4)",
                              "Test_Lamp(1)", "OUT1_LED", "Line3(0)"})
        QVERIFY2(isMarkedStale(r.find(stale)), stale);
    QVERIFY(!isMarkedStale(r.find("TXD_Lamp"))); // the polling itself goes on
    r.shot(QStringLiteral("monitor_silent_%1.png").arg(chinese ? QStringLiteral("zh") : QStringLiteral("en")));

    r.line.setSilent(false);
    QVERIFY(r.waitFor([&] { return !bar->isVisible(); }, 8000));
    for (const char *live : {"MAINS_ULN_Label(0)", "Speed_Label", "Load_I_Label(0)"})
        QVERIFY2(r.find(live)->isEnabled(), live);
    for (const char *live : {"Shape8(14)", "StateDelay_Label", "NORMAL_Label", "Test_Lamp(0)", "OUT1_LED"})
        QVERIFY2(!isMarkedStale(r.find(live)), live);
}

void TstMonitorPage::singleFailureShowsTheCause_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("cause");
    QTest::newRow("English") << false << "answer with a bad CRC";
    QTest::newRow("Chinese") << true << "应答校验码（CRC）错误";
}

// One answer with a bad CRC: the status strip names it at once; the link is not lost, so no
// banner, and the read-outs and lamps stay live. Once answered again the cause stays on show.
void TstMonitorPage::singleFailureShowsTheCause()
{
    QFETCH(bool, chinese);
    QFETCH(QString, cause);
    WindowRig r(chinese ? Language::Chinese : Language::English);
    QVERIFY(r.window->link()->isOpen());
    AppContext &ctx = r.window->context();
    QVERIFY(r.waitFor([&] { return r.text("MAINS_ULN_Label(0)").toInt() > 200 && !ctx.controller->linkLost(); }, 5000));
    auto *bar = r.window->findChild<MonitorPage *>()->findChild<QLabel *>(QStringLiteral("LinkLost_Banner"));
    auto *strip = r.find<LinkCauseLabel>("Link_Cause_Label");
    QVERIFY(bar && strip);
    QCOMPARE(strip->text(), QString());
    bool bannerSeen = false;
    const auto watch = [&](auto done) {
        return [&, done] {
            bannerSeen = bannerSeen || bar->isVisible();
            return done();
        };
    };

    r.line.injectOnce(sim::Fault::BadCrc);
    QVERIFY(r.waitFor(watch([&] { return strip->text().contains(cause); }), 5000));
    QVERIFY2(strip->text().contains(Port), qPrintable(strip->text()));
    QSignalSpy cycles(&ctx.controller->polling(), &PollingCycle::cycleFinished);
    QVERIFY(r.waitFor(watch([&] { return cycles.count() >= 3; }), 8000));
    QVERIFY(!bannerSeen);
    QVERIFY(!ctx.controller->linkLost());
    QCOMPARE(strip->state(), LinkHealth::State::Good);
    QVERIFY(strip->text().contains(cause)); // still on show, greyed
    for (const char *live : {"MAINS_ULN_Label(0)", "Shape8(14)", "Test_Lamp(0)", "Test_Misc_Lamp(4)"})
        QVERIFY2(!isMarkedStale(r.find(live)) && r.find(live)->isEnabled(), live);
    r.shot(QStringLiteral("monitor_one_failure_%1.png").arg(chinese ? QStringLiteral("zh") : QStringLiteral("en")));
}

// Without a mains side the mains picture, line, values and frames go; the battery voltage stays.
void TstMonitorPage::autoStartModuleHidesOnlyTheMainsSide()
{
    sim::SimOptions opt;
    opt.autoStart = true;
    WindowRig r(Language::English, opt);
    QVERIFY(r.window->link()->isOpen());
    QVERIFY(r.waitFor([&] { return r.text("Bat_Label").toDouble() > 20; }, 5000));
    QCOMPARE(r.window->controller()->moduleTypeName(), QStringLiteral("Auto Start Module"));
    for (const char *shown : {"Bat_Label", "Shape8(11)", "GENS_Freq_Label", "Image2"})
        QVERIFY2(r.find(shown), shown);
    for (const char *shown : {"Bat_Label", "Shape8(11)", "GENS_Freq_Label"})
        QVERIFY2(r.find(shown)->isVisibleTo(r.window.get()), shown);
    for (const char *hidden : {"Image2", "Mains_Line(0)", "Shape8(15)", "MAINS_Freq_Label", "Test_Lamp_Label(17)"})
        QVERIFY2(!r.find(hidden)->isVisibleTo(r.window.get()), hidden);
}

void TstMonitorPage::everyReadoutHasItsLabel()
{
    WindowRig r(Language::English);
    QVERIFY(r.window->link()->isOpen());
    auto *monitor = r.window->findChild<MonitorPage *>();
    auto *editor = r.window->findChild<ConfigEditorPage *>();
    QVERIFY(monitor && editor);
    // Every name of a page's table is a label of that page.
    QCOMPARE(monitor->unboundNames(), QStringList());
    QCOMPARE(editor->counters().unboundReadoutNames(), QStringList());
    // Every read-out is shown on a page, and no name stands for two read-outs.
    QSet<int> shown;
    QSet<QString> names;
    for (const ReadoutNames &table : {MonitorPage::readoutNames(), EngineRunEditors::readoutNames()})
        for (const ReadoutName &n : table) {
            shown << int(n.readout);
            QVERIFY2(!names.contains(QLatin1String(n.name)), n.name);
            names << QLatin1String(n.name);
        }
    for (int i = 0; i < ReadoutCount; ++i)
        QVERIFY2(shown.contains(i), readoutKey(Readout(i)).data());
    // Every lamp and list has its control.
    QSet<int> lamps, lists;
    for (const LampName &n : MonitorPage::lampNames())
        lamps << int(n.lamp);
    for (const ListName &n : MonitorPage::listNames())
        lists << int(n.list);
    QCOMPARE(lamps.size(), LampCount);
    QCOMPARE(lists.size(), StateListCount);
}

// Every display item is shown by exactly one page, and every row of a page's display table names
// exactly one control of its kind on that page: an item added without its row, or a control
// renamed, fails here instead of being skipped while the program runs.
void TstMonitorPage::everyDisplayItemHasOneControl()
{
    WindowRig r(Language::English);
    auto *monitor = r.window->findChild<MonitorPage *>();
    auto *editor = r.window->findChild<ConfigEditorPage *>();
    QVERIFY(monitor && editor);
    QCOMPARE(monitor->unboundNames(), QStringList());
    QCOMPARE(editor->unboundDisplayNames(), QStringList());
    QList<int> pages(DisplayItemCount, 0);
    for (const DisplayNames &table : {MonitorPage::displayNames(), ConfigEditorPage::displayNames()})
        for (const DisplayName &n : table)
            ++pages[int(n.item)];
    for (int i = 0; i < DisplayItemCount; ++i)
        QVERIFY2(pages[i] == 1, qPrintable(QStringLiteral("item %1 is in %2 tables").arg(i).arg(pages[i])));
}

// A table row without its control, with two controls of its name, or with a control of another
// kind is reported; a page applies only its own items, and of those only the ones bound.
void TstMonitorPage::displayBindingReportsWhatItCannotShow()
{
    QWidget page;
    auto *caption = new QLabel(QStringLiteral("before"), &page);
    caption->setObjectName(QStringLiteral("Caption"));
    auto *frame = new QFrame(&page);
    frame->setObjectName(QStringLiteral("Frame"));
    for (int i = 0; i < 2; ++i)
        (new QLabel(&page))->setObjectName(QStringLiteral("Twice"));
    (new QLabel(&page))->setObjectName(QStringLiteral("NotAButton"));
    using D = DisplayItem;
    using C = DisplayControl;
    DisplayBinding binding;
    binding.bind(&page, {{D::SensorCaption, "Caption", C::Label},
                         {D::SensorFrame, "Frame", C::Frame},
                         {D::SensorUnit, "Missing", C::Label},
                         {D::FuelLevelCaption, "Twice", C::Label},
                         {D::StartCommand, "NotAButton", C::Button}});
    QCOMPARE(binding.unbound(), (QStringList{QStringLiteral("Missing: 0 controls"), QStringLiteral("Twice: 2 controls"),
                                             QStringLiteral("NotAButton: a QLabel")}));

    DisplayUpdate u;
    u.texts[D::SensorCaption] = QStringLiteral("after");
    u.visible[D::SensorFrame] = false;
    u.texts[D::SensorThresholdCaption] = QStringLiteral("another page's");
    u.enabled[D::StartCommand] = false;
    binding.apply(u);
    QCOMPARE(caption->text(), QStringLiteral("after"));
    QVERIFY(frame->isHidden());
    for (QLabel *l : page.findChildren<QLabel *>())
        QVERIFY(l->isEnabled() && l->text() != QLatin1String("another page's"));
}

QTEST_MAIN(TstMonitorPage)
#include "tst_monitorpage.moc"
