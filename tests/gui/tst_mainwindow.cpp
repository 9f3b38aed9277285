// Main window: access levels, tab handling with the link and the timers, port selector,
// password changes, clock and exit question. Runs against a simulated controller on a line in
// memory with simulated time; the program's own pages poll once over a pseudo-terminal.
#include "app/shelltexts.h"
#include "session/controllersession.h"
#include "app/passwordstore.h"
#include "app/ui/mainwindow.h"
#include "app/ui/passworddialog.h"
#include "widgets/messages.h"
#include "app/ui/pageinstall.h"
#include "app/ui/setuppage.h"
#include "link/modbuslink.h"
#include "simcontroller.h"
#include "simharness.h"
#include "simline.h"
#include "simports.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace krv;
using krv::test::SimPorts;
using krv::test::SimWire;

namespace {

// A monitoring page that records what the window asks of it.
class FakeMonitor : public QWidget, public MonitorHooks
{
public:
    FakeMonitor()
    {
        auto *d = new QLabel(this);
        d->setObjectName(QStringLiteral("PCDate_Label"));
        auto *t = new QLabel(this);
        t->setObjectName(QStringLiteral("PCTime_Label"));
        auto *m = new QLabel(this);
        m->setObjectName(QStringLiteral("ModInf_Type_Label"));
    }
    void identificationResult(bool ok) override { idents << ok; }
    void versionRead(int v) override { version = v; }
    void captionsRead(const QByteArray &rx) override { captionBytes = int(rx.size()); }
    void sampleTick() override { ++samples; }
    void clockTick() override { ++clocks; }
    void applyAcSystemRule(int ac, const QString &) override { acIndex = ac; ++acRules; }
    void controllerChanged() override { ++changes; }
    QString label(const char *name) const { return findChild<QLabel *>(QString::fromLatin1(name))->text(); }

    QList<bool> idents;
    int version = -1;
    int captionBytes = 0;
    int samples = 0;
    int clocks = 0;
    int acIndex = -2;
    int acRules = 0;
    int changes = 0;
};

class FakeEditor : public QWidget, public EditorHooks
{
public:
    bool engineRunTabShown() const override { return engineRun; }
    int acSystemIndex() const override { return 3; }
    void fillLists() override { order << QStringLiteral("fillLists"); }
    void applyStartLayout() override { order << QStringLiteral("applyStartLayout"); }
    void loadFactoryDefaults() override { order << QStringLiteral("loadFactoryDefaults"); }
    void loadStandardCurves(int) override { order << QStringLiteral("loadStandardCurves"); }
    void setModuleTypeLayout(const QString &name) override { layout = name; }
    bool engineRun = false;
    QStringList order;
    QString layout;
};

const QString Port1 = QStringLiteral("/dev/ttySIM0");
const QString Port2 = QStringLiteral("/dev/ttySIM1");

// A main window on its own folder, with the simulator as port 1 and port 2.
struct Rig {
    explicit Rig(int level, Language lang = Language::English, const sim::SimOptions &opt = {})
        : controller(opt), line(ports.add(Port1, &controller))
    {
        ports.add(Port2, &controller);
        setMessagePresenter([this](const MessageRequest &r) {
            messages << r;
            return answer;
        });
        Session s;
        s.accessLevel = qint16(level);
        s.language = lang;
        w = std::make_unique<MainWindow>(s, nullptr, ports.env());
        w->setProgramDir(dir.path());
        w->setTerminate([this] { ++terminated; });
        w->setPortDiscovery([] { return PortMap::fromDevices({Port1, Port2}); });
        monitor = new FakeMonitor;
        editor = new FakeEditor;
        w->setMonitorPage(monitor, monitor);
        w->setEditorPage(editor, editor);
        w->startUp();
    }
    ~Rig()
    {
        w.reset();
        setMessagePresenter({});
    }
    QTabWidget *tabs() const { return w->tabs(); }
    bool portOpen() const { return w->link()->isOpen(); }
    QString device() const { return w->link()->device(); }
    bool identified() const { return !monitor->idents.isEmpty() && !w->identifying(); }
    template <typename F>
    bool waitFor(F done, qint64 ms = 5000) { return ports.run(done, ms); }

    QTemporaryDir dir;
    SimPorts ports;
    sim::SimController controller;
    SimWire &line;
    std::unique_ptr<MainWindow> w;
    FakeMonitor *monitor = nullptr;
    FakeEditor *editor = nullptr;
    QList<MessageRequest> messages;
    MsgResult answer = MsgResult::Ok;
    int terminated = 0;
};

QString visibleTabs(QTabWidget *t)
{
    QString s;
    for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i))
            s += QString::number(i);
    return s;
}

} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void loadOrderAndCaption();
    void accessLevels_data();
    void accessLevels();
    void levelOneOpensOnALivePage();
    void tabHandling();
    void engineRunCountsAsMonitoring();
    void identificationFailureRetries();
    void portErrorMessage_data();
    void portErrorMessage();
    void portListRescanned();
    void portChoiceChecked_data();
    void portChoiceChecked();
    void passwordChange_data();
    void passwordChange();
    void writeRetryQuestion_data();
    void writeRetryQuestion();
    void clockTick();
    void exitQuestion_data();
    void exitQuestion();
    void realPagesPoll();
};

void TstMainWindow::loadOrderAndCaption()
{
    Rig r(3);
    QCOMPARE(r.w->windowTitle(), QStringLiteral("KRV740DC V3.2"));
    QCOMPARE(r.editor->order,
             (QStringList{"fillLists", "applyStartLayout", "loadFactoryDefaults", "loadStandardCurves"}));
    QCOMPARE(r.w->findChild<QComboBox *>(QStringLiteral("COM_Combo"))->count(), 2);
    QCOMPARE(r.w->findChild<QLabel *>(QStringLiteral("COM_Device_Label"))->text(), Port1);
    QCOMPARE(r.w->findChild<QLabel *>(QStringLiteral("FileLoad_Label"))->text(), QStringLiteral("Default"));
    for (ClockTimer *t : {r.w->sampleTimer(), r.w->alarmsTimer(), r.w->clockTimer(), r.w->adjustTimer()})
        QVERIFY2(!t->isActive(), qPrintable(t->objectName()));
    QCOMPARE(r.w->sampleTimer()->interval(), 1000);
    QCOMPARE(r.w->alarmsTimer()->interval(), 500);
    QCOMPARE(r.w->clockTimer()->interval(), 1000);
    QCOMPARE(r.w->adjustTimer()->interval(), 500);
}

void TstMainWindow::accessLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("passwordFrame");
    QTest::addColumn<QString>("accessText");
    QTest::addColumn<bool>("portOpen");
    QTest::newRow("1") << 1 << 0 << "23" << 2 << false << "operator" << true;
    QTest::newRow("2") << 2 << 0 << "0123" << 0 << false << "Technician" << false;
    QTest::newRow("3") << 3 << 0 << "0123" << 0 << true << "Engineer" << false;
    QTest::newRow("4") << 4 << 0 << "0123" << 0 << true << "Superuser" << false;
    QTest::newRow("5") << 5 << 0 << "01234" << 0 << true << "Superuser" << false;
    QTest::newRow("1 zh") << 1 << 1 << "23" << 2 << false << "操作员" << true;
    QTest::newRow("3 zh") << 3 << 1 << "0123" << 0 << true << "工程师" << false;
    QTest::newRow("5 zh") << 5 << 1 << "01234" << 0 << true << "超级用户" << false;
}

void TstMainWindow::accessLevels()
{
    QFETCH(int, level);
    QFETCH(int, lang);
    QFETCH(QString, visible);
    QFETCH(int, current);
    QFETCH(bool, passwordFrame);
    QFETCH(QString, accessText);
    QFETCH(bool, portOpen);
    Rig r(level, lang ? Language::Chinese : Language::English);
    QCOMPARE(visibleTabs(r.tabs()), visible);
    QCOMPARE(r.tabs()->currentIndex(), current);
    QCOMPARE(!r.w->findChild<QGroupBox *>(QStringLiteral("Frame2(83)"))->isHidden(), passwordFrame);
    QCOMPARE(r.w->findChild<QLabel *>(QStringLiteral("Access_Label"))->text(), accessText);
    // The port probing opened port 1; the tab-0 handling of levels 2..5 closed it again.
    QCOMPARE(r.portOpen(), portOpen);
    if (level == 1) {
        // The operator's window opens on the monitoring page, and that page is live.
        QVERIFY(r.waitFor([&] { return r.identified(); }));
        QCOMPARE(r.monitor->idents, QList<bool>{true});
        QVERIFY(r.w->sampleTimer()->isActive());
    } else {
        r.ports.pass(50);
        QVERIFY(r.monitor->idents.isEmpty());
        QVERIFY(!r.w->sampleTimer()->isActive());
    }
    QCOMPARE(r.tabs()->tabText(2), lang ? QStringLiteral("远程监控(&M)") : QStringLiteral(" Re&mote supervision "));
}

// An operator's window opens on the monitoring page: it identifies the controller and polls
// without the user choosing another tab first, and shows the controller's readings.
void TstMainWindow::levelOneOpensOnALivePage()
{
    Rig r(1);
    QVERIFY(r.portOpen());
    QCOMPARE(r.tabs()->currentIndex(), 2);
    QVERIFY(r.waitFor([&] { return r.identified(); }));
    QCOMPARE(r.monitor->idents, QList<bool>{true});
    QVERIFY(r.w->sampleTimer()->isActive());
    QVERIFY(r.waitFor([&] { return r.monitor->samples > 0; }, 3000));
    QVERIFY(!r.line.requests().isEmpty());
    // The polling goes on: a sample every second (sampleTimer repeats).
    const int first = r.monitor->samples;
    r.ports.pass(3000);
    QCOMPARE(r.monitor->samples, first + 3);
}

// Tab 0 closes the port, tab 2 reopens it and identifies the controller, tab 3 keeps it open
// without timers, tab 4 runs adjustTimer.
void TstMainWindow::tabHandling()
{
    sim::SimOptions opt;
    opt.autoStart = true;
    opt.version = 19;
    Rig r(5, Language::English, opt);
    QVERIFY(!r.portOpen());

    auto *comState = r.w->findChild<QLabel *>(QStringLiteral("ComState_Label"));
    QCOMPARE(comState->text(), QStringLiteral("-"));
    r.tabs()->setCurrentIndex(2);
    QVERIFY(r.portOpen());
    QCOMPARE(r.device(), Port1);
    QCOMPARE(comState->text(), QStringLiteral("COM1  ") + Port1);
    QVERIFY(r.w->clockTimer()->isActive());
    QCOMPARE(r.monitor->acIndex, 3);
    QVERIFY(r.waitFor([&] { return r.identified(); }));
    QCOMPARE(r.monitor->idents, QList<bool>{true});
    QCOMPARE(r.w->controller()->moduleTypeName(), QStringLiteral("Auto Start Module"));
    QCOMPARE(r.w->controller()->moduleShortCaption(), QStringLiteral("ASM"));
    QCOMPARE(r.editor->layout, QStringLiteral("Auto Start Module"));
    QCOMPARE(r.monitor->version, 19);
    QCOMPARE(r.w->context().session.moduleVersion, qint16(19));
    QCOMPARE(r.monitor->label("ModInf_Type_Label"), QStringLiteral("Auto Start Module"));
    QCOMPARE(r.monitor->captionBytes, 63);
    QVERIFY(!r.w->controller()->linkLost());
    QVERIFY(r.w->sampleTimer()->isActive());
    QVERIFY(r.w->alarmsTimer()->isActive());
    // Identification, version, captions: the three requests in that order.
    const auto req = r.line.requests();
    QCOMPARE(req.size(), 3);
    QCOMPARE(req[0].left(6), QByteArray::fromHex("010300970003"));
    QCOMPARE(req[1].left(6), QByteArray::fromHex("010300320001"));
    QCOMPARE(req[2].left(6), QByteArray::fromHex("01030068001d"));
    QVERIFY(r.waitFor([&] { return r.monitor->samples > 0; }, 2500));

    r.tabs()->setCurrentIndex(0);
    QVERIFY(!r.portOpen());
    for (ClockTimer *t : {r.w->sampleTimer(), r.w->alarmsTimer(), r.w->clockTimer(), r.w->adjustTimer()})
        QVERIFY2(!t->isActive(), qPrintable(t->objectName()));

    r.tabs()->setCurrentIndex(3);
    QVERIFY(r.portOpen());
    QVERIFY(!r.w->sampleTimer()->isActive());
    QVERIFY(!r.w->clockTimer()->isActive());

    r.tabs()->setCurrentIndex(4);
    QVERIFY(r.portOpen());
    QVERIFY(r.w->adjustTimer()->isActive());
    QVERIFY(!r.w->sampleTimer()->isActive());

    r.tabs()->setCurrentIndex(1);
    QVERIFY(!r.portOpen());
    QVERIFY(!r.w->adjustTimer()->isActive());
}

void TstMainWindow::engineRunCountsAsMonitoring()
{
    Rig r(3);
    r.tabs()->setCurrentIndex(1);
    QVERIFY(!r.portOpen());
    // The editor switches to "Engine  Run": polling starts, the port follows on re-identification.
    r.editor->engineRun = true;
    r.w->editorTabChanged(5);
    QVERIFY(r.w->sampleTimer()->isActive());
    // Entering tab 1 while on "Engine  Run" is a monitoring page: port open, identification.
    r.tabs()->setCurrentIndex(0);
    r.tabs()->setCurrentIndex(1);
    QVERIFY(r.portOpen());
    QVERIFY(r.waitFor([&] { return r.identified(); }));
    QVERIFY(r.w->sampleTimer()->isActive());
    // Leaving "Engine  Run" for another sub-tab does not stop the polling.
    r.editor->engineRun = false;
    r.w->editorTabChanged(2);
    QVERIFY(r.w->sampleTimer()->isActive());
}

// A silent controller: no message, the link-lost state set, sampleTimer retries; a later answer
// brings the link back through the polling cycle's re-identification.
void TstMainWindow::identificationFailureRetries()
{
    Rig r(3);
    r.w->link()->setTimeouts(150, 100);
    r.line.setSilent(true);
    r.tabs()->setCurrentIndex(2);
    QVERIFY(r.waitFor([&] { return r.identified(); }));
    QCOMPARE(r.monitor->idents, QList<bool>{false});
    QVERIFY(r.w->controller()->linkLost());
    QVERIFY(r.w->sampleTimer()->isActive());
    QVERIFY(!r.w->alarmsTimer()->isActive());
    QVERIFY(r.messages.isEmpty());

    // The monitoring page asks for re-identification in its tick, as the polling cycle does.
    r.line.setSilent(false);
    r.w->rerunTabHandling();
    QVERIFY(r.waitFor([&] { return r.monitor->idents.size() == 2 && !r.w->identifying(); }));
    QCOMPARE(r.monitor->idents.last(), true);
    QVERIFY(!r.w->controller()->linkLost());
    QVERIFY(r.w->alarmsTimer()->isActive());
}

void TstMainWindow::portErrorMessage_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << 0 << "Warning" << "The Com2 can't open! Please select other one!";
    QTest::newRow("zh") << 1 << "通讯口设置错误" << "Com2口打开错误！请重新设置！";
}

// Port 2 was listed but has gone when chosen: the message, the port stays closed, the list stays.
void TstMainWindow::portErrorMessage()
{
    QFETCH(int, lang);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Rig r(3, lang ? Language::Chinese : Language::English);
    r.tabs()->setCurrentIndex(3);
    QVERIFY(r.portOpen());
    r.ports.remove(Port2);
    auto *combo = r.w->findChild<QComboBox *>(QStringLiteral("COM_Combo"));
    combo->setCurrentIndex(1);
    r.w->choosePortEntry(combo->currentText());
    QVERIFY(!r.portOpen());
    QCOMPARE(r.messages.size(), 1);
    QCOMPARE(r.messages[0].title, title);
    QCOMPARE(r.messages[0].text, text);
    QCOMPARE(combo->count(), 2);

    // Choosing port 1 again opens it.
    combo->setCurrentIndex(0);
    r.w->choosePortEntry(combo->currentText());
    QVERIFY(r.portOpen());
    QCOMPARE(r.device(), Port1);
}

// The port list is looked for again when it opens (and on Refresh): a port that appeared since
// can be chosen at once, and the chosen port stays chosen under the number it has now.
void TstMainWindow::portListRescanned()
{
    sim::SimController other; // the controller of a port that appears later
    Rig r(3);
    QStringList devices{Port1};
    r.w->setPortDiscovery([&devices] { return PortMap::fromDevices(devices); });
    r.tabs()->setCurrentIndex(3);
    auto *combo = r.w->findChild<QComboBox *>(QStringLiteral("COM_Combo"));
    r.w->findChild<QPushButton *>(QStringLiteral("COM_Refresh_Command"))->click();
    QCOMPARE(combo->count(), 1);

    // A simulator starts: it comes first in the numbering, so the open port becomes COM2.
    const QString later = QStringLiteral("/dev/ttySIM9");
    r.ports.add(later, &other);
    devices = QStringList{later, Port1};
    combo->showPopup();
    combo->hidePopup();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("COM2"));
    QVERIFY(r.portOpen());
    QCOMPARE(r.device(), Port1);
    QVERIFY(r.w->openSelectedPort());
    QCOMPARE(r.device(), Port1);

    // Choosing the new port opens it.
    emit combo->activated(0);
    QCOMPARE(r.device(), later);
    QCOMPARE(r.w->findChild<QLabel *>(QStringLiteral("COM_Device_Label"))->text(), later);

    // The chosen port goes away: nothing is shown as chosen, and the page says so.
    devices = QStringList{Port1};
    r.w->refreshPortList();
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(r.w->findChild<QLabel *>(QStringLiteral("Port_Status_Label"))->text().contains(later));
}

// Choosing a port on the setup page: one choice is shown at a time, the page says whether the
// controller answered there, and the pages blank what another controller showed.
void TstMainWindow::portChoiceChecked_data()
{
    QTest::addColumn<QString>("port");   // a COM entry or a network port
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("problem");
    QTest::newRow("answers") << "COM2" << false << 0 << "COM2 (/dev/ttySIM1): station 1 answered (software version 20)."
                             << false;
    QTest::newRow("silent") << "COM2" << true << 0 << "COM2 (/dev/ttySIM1): station 1 does not answer." << true;
    QTest::newRow("silent zh") << "COM2" << true << 1 << "COM2 (/dev/ttySIM1)：站号 1 无应答。" << true;
    QTest::newRow("network port not there") << "tcp://127.0.0.1:1" << false << 0
                                             << "tcp://127.0.0.1:1: station 1 does not answer." << true;
}

void TstMainWindow::portChoiceChecked()
{
    QFETCH(QString, port);
    QFETCH(bool, silent);
    QFETCH(int, lang);
    QFETCH(QString, status);
    QFETCH(bool, problem);
    Rig r(3, lang ? Language::Chinese : Language::English);
    r.tabs()->setCurrentIndex(3);
    auto *combo = r.w->findChild<QComboBox *>(QStringLiteral("COM_Combo"));
    auto *net = r.w->findChild<QComboBox *>(QStringLiteral("Net_Combo"));
    auto *label = r.w->findChild<QLabel *>(QStringLiteral("Port_Status_Label"));
    r.ports.line(Port2).setSilent(silent);
    const int changesBefore = r.monitor->changes;
    if (port.startsWith(QLatin1String("tcp://"))) {
        net->setEditText(port);
        r.w->networkPortClick(port);
        QCOMPARE(combo->currentIndex(), -1); // the COM selector shows no port as chosen
        QCOMPARE(net->currentText(), port);
    } else {
        net->setEditText(QStringLiteral("tcp://10.0.0.5:4001"));
        combo->setCurrentIndex(combo->findText(port));
        r.w->choosePortEntry(port);
        QCOMPARE(net->currentText(), QString()); // the network entry shows none
    }
    QCOMPARE(r.monitor->changes, changesBefore + 1);
    QVERIFY(r.waitFor([&] { return label->text() == status || label->text().startsWith(status + QLatin1Char('\n')); }));
    QVERIFY(!label->isHidden());
    QCOMPARE(label->styleSheet().contains(QStringLiteral("b00000")), problem);
    // A new station address is another controller too.
    r.w->controller()->stationAddress().set(7);
    QCOMPARE(r.monitor->changes, changesBefore + 2);
}

void TstMainWindow::passwordChange_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("line");      // changed line, 0: none
    QTest::addColumn<int>("messages");
    QTest::newRow("technician") << "TechnicianPass_Command" << "t2" << "t2" << false << 2 << 0;
    QTest::newRow("empty engineer") << "EngineerPass_Command" << "" << "" << false << 3 << 0;
    QTest::newRow("mismatch") << "OperatorPass_Command" << "abc" << "abd" << false << 0 << 1;
    QTest::newRow("cancel") << "OperatorPass_Command" << "abc" << "abc" << true << 0 << 0;
}

void TstMainWindow::passwordChange()
{
    QFETCH(QString, button);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, cancel);
    QFETCH(int, line);
    QFETCH(int, messages);
    Rig r(3);
    PasswordStore store(r.dir.path());
    QVERIFY(store.changePassword(1, QStringLiteral("op")));
    QVERIFY(store.changePassword(2, QStringLiteral("tech")));
    QVERIFY(store.changePassword(3, QStringLiteral("eng")));
    const auto before = store.readLines();

    r.tabs()->setCurrentIndex(3);
    r.w->findChild<QPushButton *>(button)->click();
    auto *dlg = qobject_cast<PasswordDialog *>(r.w->passwordDialog());
    QVERIFY(dlg);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Change Password"));
    QCOMPARE(dlg->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancer"));
    dlg->passwordEdit()->setText(first);
    dlg->repeatEdit()->setText(second);
    if (cancel)
        dlg->onCancel();
    else
        dlg->onOk();
    QCOMPARE(r.messages.size(), messages);
    if (messages) {
        QCOMPARE(r.messages[0].text, QStringLiteral("New passwords error, Please try again!"));
        QCOMPARE(r.messages[0].title, QStringLiteral("Warning"));
        QVERIFY(dlg->isVisible());
        dlg->onCancel();
    }
    QVERIFY(r.waitFor([&] { return !r.w->passwordDialog(); }));
    const auto after = store.readLines();
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(after[size_t(i - 1)], i == line ? PasswordStore::scramble(first) : before[size_t(i - 1)]);
    if (line)
        QCOMPARE(store.login(first), line);
}

void TstMainWindow::writeRetryQuestion_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("en") << 0 << "Write error" << "Communication failure!" << ", station 0, function 6 at register 192: no answer within 400 ms";
    QTest::newRow("zh") << 1 << "写入错误" << "通讯失败！" << "，站号 0，功能码 6，寄存器 192：400 毫秒内无应答";
}

// A write without an answer asks Retry / Cancel in the window's language; Retry sends again.
void TstMainWindow::writeRetryQuestion()
{
    QFETCH(int, lang);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, why);
    Rig r(3, lang ? Language::Chinese : Language::English);
    r.tabs()->setCurrentIndex(3);
    r.line.setSilent(true);
    int answers = 0;
    setMessagePresenter([&](const MessageRequest &m) {
        r.messages << m;
        ++answers;
        return answers == 1 ? MsgResult::Retry : MsgResult::Cancel;
    });
    bool finished = false, ok = true;
    r.w->link()->writeRegister(0, 6, 192, 5, [&](bool result) { finished = true; ok = result; });
    QVERIFY(r.waitFor([&] { return finished; }, 3000));
    QVERIFY(!ok);
    QCOMPARE(r.messages.size(), 2);
    QCOMPARE(r.messages[0].title, title);
    QCOMPARE(r.messages[0].text, text);
    QCOMPARE(r.messages[0].buttons, MsgButtons::RetryCancel);
    QCOMPARE(r.messages[0].icon, MsgIcon::Warning);
    // The box says below its text what went wrong, and where.
    QVERIFY2(r.messages[0].detail.endsWith(why), qPrintable(r.messages[0].detail));
    QVERIFY2(r.messages[0].detail.contains(r.w->link()->device()), qPrintable(r.messages[0].detail));
    QCOMPARE(r.line.requests().size(), 2);
}

void TstMainWindow::clockTick()
{
    Rig r(3);
    const QDate before = QDate::currentDate();
    r.w->onClockTick();
    const QDate after = QDate::currentDate();
    QCOMPARE(r.monitor->clocks, 1);
    // The date of the tick: the day it was made, even when midnight passed meanwhile.
    const QString shown = r.monitor->label("PCDate_Label");
    QVERIFY2(shown == before.toString(QStringLiteral("yyyy-MM-dd")) || shown == after.toString(QStringLiteral("yyyy-MM-dd")),
             qPrintable(shown));
    QVERIFY(QTime::fromString(r.monitor->label("PCTime_Label"), QStringLiteral("HH:mm:ss")).isValid());
    QCOMPARE(clockTimeText(QDateTime(QDate(2026, 1, 2), QTime(15, 4, 5))), QStringLiteral("15:04:05"));
    QCOMPARE(clockDateText(QDateTime(QDate(2026, 1, 2), QTime(15, 4, 5))), QStringLiteral("2026-01-02"));
}

void TstMainWindow::exitQuestion_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("en cancel") << 0 << false << "Warning" << "Do you make sure to exit?";
    QTest::newRow("zh cancel") << 1 << false << "警  告" << "你确信退出吗？";
    QTest::newRow("en ok") << 0 << true << "Warning" << "Do you make sure to exit?";
}

void TstMainWindow::exitQuestion()
{
    QFETCH(int, lang);
    QFETCH(bool, confirm);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Rig r(3, lang ? Language::Chinese : Language::English);
    r.tabs()->setCurrentIndex(2);
    QVERIFY(r.waitFor([&] { return r.identified(); }));
    r.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.w.get()));
    r.answer = confirm ? MsgResult::Ok : MsgResult::Cancel;
    r.w->findChild<QPushButton *>(QStringLiteral("Exit_Command"))->click();
    QCOMPARE(r.messages.size(), 1);
    QCOMPARE(r.messages[0].title, title);
    QCOMPARE(r.messages[0].text, text);
    QCOMPARE(r.messages[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(r.w->isVisible(), !confirm);
    QCOMPARE(r.terminated, confirm ? 1 : 0);
    QCOMPARE(r.w->sampleTimer()->isActive(), !confirm);
    QCOMPARE(r.w->alarmsTimer()->isActive(), !confirm);
    QCOMPARE(r.w->clockTimer()->isActive(), !confirm);
    QCOMPARE(r.portOpen(), !confirm);
}

// The pages of the program plugged in: entering the monitoring page identifies the controller
// and the sampleTimer ticks reach the polling cycle (live block and status coils are read).
// Over a pseudo-terminal in real time: the window on a real serial device.
void TstMainWindow::realPagesPoll()
{
    QTemporaryDir dir;
    sim::SimOptions opt;
    opt.version = 19;
    sim::SimController controller(opt);
    sim::SimLine line(&controller);
    QVERIFY(line.openPty());
    setMessagePresenter([](const MessageRequest &) { return MsgResult::Ok; });
    Session s;
    s.accessLevel = 5;
    MainWindow w(s);
    w.setProgramDir(dir.path());
    w.setTerminate([] {});
    w.setPortDiscovery([&] { return PortMap::fromDevices({line.devicePath()}); });
    installPages(w);
    w.startUp();
    QCOMPARE(w.tabs()->currentIndex(), 0);
    QVERIFY(!w.link()->isOpen());
    w.tabs()->setCurrentIndex(2);
    const QByteArray live = QByteArray::fromHex("010300000034");
    const QByteArray coils = QByteArray::fromHex("010100000050");
    auto asked = [&](const QByteArray &head) {
        for (const QByteArray &r : line.requests())
            if (r.startsWith(head))
                return true;
        return false;
    };
    QVERIFY(krv::test::waitFor([&] { return asked(live) && asked(coils); }, 4000));
    QVERIFY(!w.controller()->linkLost());
    // The identification's version read (19) reached the editor: its shared-input frames are hidden.
    auto *fuelFrame = w.findChild<QWidget *>(QStringLiteral("Frame2(6)"));
    QVERIFY(fuelFrame);
    QVERIFY(fuelFrame->isHidden());
    w.tabs()->setCurrentIndex(0);
    QVERIFY(!w.link()->isOpen());
    QVERIFY(!w.sampleTimer()->isActive());
    setMessagePresenter({});
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
