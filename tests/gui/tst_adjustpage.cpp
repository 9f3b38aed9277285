// The Adjust page: its controls in both languages, and a calibration done through its buttons
// against a simulated controller.
#include "session/appcontext.h"
#include "session/controllersession.h"
#include "widgets/messages.h"
#include "app/ui/mainwindow.h"
#include "widgets/pagehooks.h"
#include "calibration/ui/adjustpage.h"
#include "calibration/ui/adjustupdown.h"
#include "genset.h"
#include "presentation/ui/captionapplier.h"
#include "memharness.h"
#include "simports.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

// The parts of the main window a page uses.
class FakeShell : public ShellApi
{
public:
    AppContext ctx;
    QWidget window;
    AppContext &context() override { return ctx; }
    QWidget *mainWidget() override { return &window; }
    bool openSelectedPort() override { return true; }
    void closePort() override {}
    void rerunTabHandling() override {}
    void editorTabChanged(int) override {}
    void setFileLoaded(const QString &) override {}
    void setModuleLabel(const QString &) override {}
};

// A simulated controller on a line in memory; time is simulated.
struct PageFixture {
    // The clock is declared before the harness so that it is built first and destroyed last,
    // because the harness is given its address.
    VirtualClock clock;
    MemoryHarness h{{}, &clock};
    FakeShell shell;
    // The page is held by a unique_ptr declared after the shell and the harness. Members are
    // destroyed in reverse order, so the page goes before the shell, the link and the clock it was
    // built on.
    std::unique_ptr<AdjustPage> page;
    // This collects every message request the presenter receives, in order. The calibration test
    // reads the zero-voltage warning from it.
    QList<MessageRequest> messages;

    explicit PageFixture(Language lang = Language::English)
    {
        // The controller session and the language are put into the context before the page is
        // built. The caption test expects the captions in the chosen language straight after
        // construction, with no later switch.
        shell.ctx.controller = new ControllerSession(h.link, &shell.ctx.session, &shell.window);
        shell.ctx.session.language = lang;
        page = std::make_unique<AdjustPage>(shell);
        // The presenter answers Ok at once, so a warning box never blocks the tick that raised it.
        setMessagePresenter([this](const MessageRequest &r) {
            messages << r;
            return MsgResult::Ok;
        });
    }
    // This resets the presenter. Without it, the stored lambda would keep a pointer to this
    // fixture after the fixture is gone.
    ~PageFixture() { setMessagePresenter({}); }

    template <typename T>
    T *find(const QString &name) const
    {
        // This looks the control up among the page's children by object name. It returns null when
        // there is none, which the callers check before use.
        return page->findChild<T *>(name);
    }
    // One adjustTimer tick, waited for until the cycle is over.
    bool tick()
    {
        // The spy is created before adjustTick so that a cycleFinished emitted during the call
        // itself is still counted.
        QSignalSpy done(&page->cycle(), &AdjustCycle::cycleFinished);
        page->adjustTick();
        // The harness runs until the spy has a signal or 5000 ms pass. The && keeps done.first()
        // from being read when run reports failure. The result is true only for a cycle that
        // finished and reported true.
        return h.run([&] { return done.count() > 0; }, 5000) && done.first().first().toBool();
    }
};

QString name(const char *base, int i)
{
    // This builds the indexed object names of the page's controls. For example, name("Frame8", 2)
    // gives "Frame8(2)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

} // namespace

class TstAdjustPage : public QObject
{
    Q_OBJECT
private slots:
    void controlsAndCaptions_data();
    void controlsAndCaptions();
    void spinnerStepsTheTargetText_data();
    void spinnerStepsTheTargetText();
    void calibrateThroughTheButtons();
    void calibrateInsideTheMainWindow();
    void silentControllerShowsStaleReadings_data();
    void silentControllerShowsStaleReadings();
};

void TstAdjustPage::controlsAndCaptions_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("English") << false;
    QTest::newRow("Chinese") << true;
}

void TstAdjustPage::controlsAndCaptions()
{
    QFETCH(bool, chinese);
    PageFixture f(chinese ? Language::Chinese : Language::English);
    const QStringList frames = chinese ? QStringList{"市电电压", "发电电压", "负载电流", "发动机"}
                                       : QStringList{"Mains Volt", "Gens Volt", "Load Current", "Engine"};
    // There are four group boxes, indexed 0 to 3 like the frames list. Each one carries its own
    // Set All and Default buttons.
    for (int g = 0; g < 4; ++g) {
        auto *frame = f.find<QGroupBox>(name("Frame8", g));
        QVERIFY(frame);
        QCOMPARE(frame->title(), frames[g]);
        QCOMPARE(f.find<QPushButton>(name("Command3", g))->text(), chinese ? QStringLiteral("设置全部") : QStringLiteral("Set All"));
        QCOMPARE(f.find<QPushButton>(name("Command4", g))->text(), chinese ? QStringLiteral("设置默认") : QStringLiteral("Default"));
    }
    // Each row holds both captions, the reading label text, the target text, the spinner range and
    // the index of the group box holding the row's Set button.
    struct Expect {
        const char *en, *zh, *reading, *target;
        int min, max, frame;
    };
    // The sixteen rows follow the control indices. Rows 0–5 are voltages in frames 0 and 1, rows
    // 6–8 are currents in frame 2, and the rest are engine rows in frame 3. There, each target
    // text is the reading without its decimal point, for example "27.6" against "276".
    const Expect rows[16] = {
        {"Ua", "Ua", "220", "220", 100, 500, 0},
        {"Ub", "Ub", "220", "220", 100, 500, 0},
        {"Uc", "Uc", "220", "220", 100, 500, 0},
        {"Ua", "Ua", "220", "220", 100, 500, 1},
        {"Ub", "Ub", "220", "220", 100, 500, 1},
        {"Uc", "Uc", "220", "220", 100, 500, 1},
        {"Ia", "Ia", "220", "220", 100, 500, 2},
        {"Ib", "Ib", "220", "220", 100, 500, 2},
        {"Ic", "Ic", "220", "220", 100, 500, 2},
        {"Water Temp", "水温", "300.0", "3000", 1000, 6000, 3},
        {"Oil pressure", "油压", "300.0", "3000", 1000, 6000, 3},
        {"Fuel level", "液位", "300.0", "3000", 1000, 6000, 3},
        {"Battery Volt", "电池电压", "27.6", "276", 50, 400, 3},
        {"Charge Volt", "充电机", "27.6", "276", 50, 400, 3},
        {"Conf.Sensor", "编程传感器", "300.0", "3000", 1000, 6000, 3},
        {"Bats Volt", "蓄电池组电压", "27.6", "276", 50, 400, 3},
    };
    for (int i = 0; i < 16; ++i) {
        const Expect &e = rows[i];
        auto *caption = f.find<QLabel>(name("LblCaption", i));
        auto *reading = f.find<QLabel>(name("LblAdjDis", i));
        auto *target = f.find<QLineEdit>(name("TxtAdjDis", i));
        auto *spinner = f.find<AdjustUpDown>(name("UDAdjDis", i));
        auto *set = f.find<QPushButton>(name("Command2", i));
        // The row index in the failure text names the row whose control is missing.
        QVERIFY2(caption && reading && target && spinner && set, qPrintable(QString::number(i)));
        QCOMPARE(caption->text(), QString::fromUtf8(chinese ? e.zh : e.en));
        QCOMPARE(reading->text(), QString::fromLatin1(e.reading));
        QCOMPARE(target->text(), QString::fromLatin1(e.target));
        QCOMPARE(spinner->minimum(), e.min);
        QCOMPARE(spinner->maximum(), e.max);
        // The spinner starts at the target text read as an integer, for example 3000 for row 9.
        QCOMPARE(spinner->value(), QString::fromLatin1(e.target).toInt());
        QCOMPARE(set->text(), chinese ? QStringLiteral("设置") : QStringLiteral("Set"));
        // Each Set button must sit inside the group box given by the row's frame column.
        QCOMPARE(set->parentWidget(), f.find<QGroupBox>(name("Frame8", e.frame)));
    }
    QVERIFY(f.find<QLabel>(QStringLiteral("ShpTxd")));
    QVERIFY(f.find<QLabel>(QStringLiteral("ShpRxd")));
    // Each caption problem is logged before the final check, so a failing run names every caption
    // at fault rather than only failing.
    const auto problems = captionProblems(f.page.get(), chinese ? Language::Chinese : Language::English,
                                          CaptionPage::Adjust);
    for (const CaptionProblem &p : problems)
        qWarning() << p.describe(chinese ? Language::Chinese : Language::English);
    QVERIFY(problems.isEmpty());

    // With KRV740_SHOTS set to a folder: a picture of the page showing simulated readings.
    const QString shots = qEnvironmentVariable("KRV740_SHOTS");
    // The picture is taken only when the variable is set and the harness started.
    if (!shots.isEmpty() && f.h.ok) {
        // The generator set simulation is stepped once before the tick, so the grabbed readings
        // come from it rather than from the presets.
        sim::GenSet genset(f.h.controller);
        genset.step(100);
        QVERIFY(f.tick());
        // expandedTo keeps the larger value of each dimension. A size hint smaller than 900×520 is
        // raised to it, and a larger one is kept.
        f.page->resize(f.page->sizeHint().expandedTo(QSize(900, 520)));
        f.page->show();
        // The short wait lets the shown page paint before it is grabbed.
        QTest::qWait(50);
        QVERIFY(f.page->grab().save(shots + QStringLiteral("/adjust_%1.png").arg(chinese ? "zh" : "en")));
    }
}

void TstAdjustPage::spinnerStepsTheTargetText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("result");
    // Worked cases: row 0 runs 100–500, so 220 steps up to 221 and 500 stays 500. Row 12 bottoms
    // at 50. Row 9 tops at 6000, so 9000 is held to the range and then stepped down to 5999. Text
    // with no number counts as the minimum 100 and steps up to 101.
    QTest::newRow("up from the preset") << 0 << "220" << 1 << "221";
    QTest::newRow("held at the top") << 0 << "500" << 1 << "500";
    QTest::newRow("held at the bottom") << 12 << "50" << -1 << "50";
    QTest::newRow("typed beyond the range") << 9 << "9000" << -1 << "5999";
    QTest::newRow("text without a number") << 0 << "abc" << 1 << "101";
}

void TstAdjustPage::spinnerStepsTheTargetText()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, steps);
    QFETCH(QString, result);
    PageFixture f;
    auto *target = f.find<QLineEdit>(name("TxtAdjDis", row));
    auto *spinner = f.find<AdjustUpDown>(name("UDAdjDis", row));
    target->setText(typed);
    // A single click on the up or the down arrow is made, chosen by the sign of steps.
    QTest::mouseClick(steps > 0 ? spinner->upButton() : spinner->downButton(), Qt::LeftButton);
    QCOMPARE(target->text(), result);
    // The cycle must see the same text as the line edit, or the next Set would use a stale target.
    QCOMPARE(f.page->cycle().targetText(row), result);
}

void TstAdjustPage::calibrateThroughTheButtons()
{
    PageFixture f;
    // The harness's own error text is shown if the simulated line did not start.
    QVERIFY2(f.h.ok, qPrintable(f.h.error));
    // The live values are set before the first tick, so the readings it fetches show 220 on row 0
    // and 0 on row 6.
    f.h.controller.setLive(0, 220);
    f.h.controller.setLive(14, 0);
    QVERIFY(f.tick());
    QCOMPARE(f.find<QLabel>(name("LblAdjDis", 0))->text(), QStringLiteral("220"));
    QCOMPARE(f.find<QLabel>(name("LblAdjDis", 6))->text(), QStringLiteral("0"));
    // The field is cleared and the value typed key by key, as a user would enter it, instead of
    // using setText.
    f.find<QLineEdit>(name("TxtAdjDis", 0))->clear();
    QTest::keyClicks(f.find<QLineEdit>(name("TxtAdjDis", 0)), QStringLiteral("230"));
    QTest::mouseClick(f.find<QPushButton>(name("Command2", 0)), Qt::LeftButton);
    QVERIFY(f.h.line.requests().size() == 2); // the click itself sends nothing
    QVERIFY(f.tick());
    // The calibration reaches the controller only during the tick after the click. The
    // configuration register is then compared with a fixed expected value.
    QCOMPARE(f.h.controller.config(84), quint16(1045));
    // A zero reading: the warning box, nothing written.
    QTest::mouseClick(f.find<QPushButton>(name("Command2", 6)), Qt::LeftButton);
    QVERIFY(f.tick());
    // The warning may be presented after the tick has ended, so the harness keeps running until
    // the presenter has recorded it.
    QVERIFY(f.h.run([&] { return !f.messages.isEmpty(); }, 5000));
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages[0].icon, MsgIcon::Warning);
    QCOMPARE(f.messages[0].title, QStringLiteral("Warn"));
    QCOMPARE(f.messages[0].text, QStringLiteral("voltage can't be 0!"));
    // The box is parented to the shell's main widget, not to the page.
    QCOMPARE(f.messages[0].parent, &f.shell.window);
    QCOMPARE(f.h.controller.config(90), quint16(1000));
}

void TstAdjustPage::calibrateInsideTheMainWindow()
{
    const QString port = QStringLiteral("/dev/ttySIM0");
    // The controller is reachable only through the simulated port, and the window is given the
    // port environment of SimPorts.
    SimPorts ports;
    sim::SimController controller;
    ports.add(port, &controller);
    sim::GenSet genset(controller);
    genset.step(100);
    // Every configuration write makes the generator set publish again. That is why the reading
    // follows the newly set calibration.
    QObject::connect(&controller, &sim::SimController::configWritten, &genset, [&] { genset.publish(); });
    Session session;
    session.language = Language::English;
    session.accessLevel = 5;
    MainWindow window(session, nullptr, ports.env());
    // Port discovery reports only the simulated device, so start-up has a single port to pick.
    window.setPortDiscovery([&] { return PortMap::fromDevices({port}); });
    auto *page = new AdjustPage(window); // as installPages() does; the other pages are left out
    window.setAdjustPage(page, page);
    window.startUp();
    // Selecting tab 4 starts the adjust timer, and going back to tab 0 at the end must stop it.
    window.tabs()->setCurrentIndex(4);
    QVERIFY(window.adjustTimer()->isActive());
    auto *reading = window.findChild<QLabel *>(QStringLiteral("LblAdjDis(0)"));
    auto *target = window.findChild<QLineEdit *>(QStringLiteral("TxtAdjDis(0)"));
    auto *set = window.findChild<QPushButton *>(QStringLiteral("Command2(0)"));
    QVERIFY(reading && target && set);
    // The first reading, 229, comes from the generator set simulation. It is waited for in
    // simulated time, up to 3000 ms.
    QVERIFY(ports.run([&] { return reading->text() == QLatin1String("229"); }, 3000));
    target->setText(QStringLiteral("239"));
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(ports.run([&] { return reading->text() == QLatin1String("239"); }, 3000));
    // After the Set click the reading shows the typed 239, and the controller holds a fixed
    // expected calibration value.
    QCOMPARE(controller.config(84), quint16(1043));
    const QString shots = qEnvironmentVariable("KRV740_SHOTS");
    if (!shots.isEmpty()) {
        window.resize(1100, 700);
        window.show();
        // The longer wait lets the running timer refresh the readings before the window is
        // grabbed.
        QTest::qWait(600);
        QVERIFY(window.grab().save(shots + QStringLiteral("/adjust_window_en.png")));
    }
    window.tabs()->setCurrentIndex(0);
    QVERIFY(!window.adjustTimer()->isActive());
}

void TstAdjustPage::silentControllerShowsStaleReadings_data()
{
    QTest::addColumn<Language>("lang");
    QTest::addColumn<QString>("banner");
    QTest::newRow("English") << Language::English << "Link lost since ";
    QTest::newRow("Chinese") << Language::Chinese << "通讯中断，始于 ";
}

// A controller that stops answering: from the first cycle without an answer the page says
// since when and greys every reading; answers coming back remove both.
void TstAdjustPage::silentControllerShowsStaleReadings()
{
    QFETCH(Language, lang);
    QFETCH(QString, banner);
    PageFixture f(lang);
    QVERIFY(f.h.ok);
    // The page is shown because isVisible is false for every child of a hidden widget, and the
    // banner checks would then prove nothing.
    f.page->show();
    auto *bar = f.find<QLabel>(QStringLiteral("LinkLost_Banner"));
    QVERIFY(bar);
    QVERIFY(f.tick());
    QVERIFY(!bar->isVisible());
    QVERIFY(f.page->readingLabel(0)->isEnabled());

    f.h.line.setSilent(true);
    // Shorter time-outs make each unanswered cycle end after about 150 ms instead of the link's
    // defaults.
    f.h.link.setTimeouts(150, 150); // the silent cycles end sooner
    // The moment is taken 1 s early, and the check below allows one more second. The time in the
    // banner may therefore be up to 2 s before this line.
    const QTime before = QTime::currentTime().addMSecs(-1000);
    QVERIFY(!f.tick());
    QVERIFY(bar->isVisible());
    QVERIFY2(bar->text().startsWith(banner), qPrintable(bar->text()));
    // The eight characters after the banner prefix are read as HH:mm:ss.
    const QTime since = QTime::fromString(bar->text().mid(banner.size(), 8), QStringLiteral("HH:mm:ss"));
    QVERIFY2(since.isValid() && since >= before.addSecs(-1), qPrintable(bar->text()));
    for (int i = 0; i < adjust::RowCount; ++i)
        QVERIFY(!f.page->readingLabel(i)->isEnabled());
    // A second silent cycle keeps the first moment.
    QVERIFY(!f.tick());
    // The page's link watch must still report the moment of the first silent cycle, compared to
    // the second.
    QCOMPARE(f.page->linkWatch().lostSince().time().toString(QStringLiteral("HH:mm:ss")), since.toString(QStringLiteral("HH:mm:ss")));

    f.h.line.setSilent(false);
    // The default time-outs are restored so the answered cycles get the link's normal waits.
    f.h.link.setTimeouts(ModbusLink::ReadTimeoutMs, ModbusLink::WriteTimeoutMs);
    QVERIFY(f.tick() || f.tick()); // a late answer of the silent time may spoil the first
    QVERIFY(!bar->isVisible());
    for (int i = 0; i < adjust::RowCount; ++i)
        QVERIFY(f.page->readingLabel(i)->isEnabled());
}

QTEST_MAIN(TstAdjustPage)
#include "tst_adjustpage.moc"
