/*
 * Builds and runs the program's main window: a five-tab control whose editor, monitoring and
 * adjust pages start as empty placeholders. Real pages are swapped in later, each together with a
 * hook object. Every call to a page goes through its hook pointer, which points to a do-nothing
 * hook until a page is set. Once applyAccessLevel sets m_loaded, changing tab runs the tab
 * handling. That handling opens or closes the port, starts or stops the four clock timers and, on
 * a monitoring page, runs the controller identification. A generation counter and a port-check
 * counter make late answers of abandoned identifications and port checks harmless. The setup
 * page's signals drive the port choice, the controller search, the fleet window and password
 * changes; closing the window asks before the program ends.
 */
#include "app/ui/mainwindow.h"
#include "app/networkports.h"
#include "link/linkdiagnosis.h"
#include "app/passwordstore.h"
#include "app/portselection.h"
#include "app/shelltexts.h"
#include "app/ui/findcontrollersdialog.h"
#include "app/ui/passworddialog.h"
#include "widgets/messages.h"
#include "app/ui/setuppage.h"
#include "sparkplug/ui/fleetwindow.h"
#include "app/ui/shellcaptions.h"
#include "link/modbuslink.h"
#include "link/tcptransport.h"
#include "monitor/pollingcycle.h"
#include "session/controllersession.h"
#include "presentation/ui/captionapplier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace krv {

namespace {

// The widget has no parent: the tab control takes it when it is added, and replacePage deletes it
// when a real page arrives.
QWidget *placeholder(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    return w;
}

} // namespace

// The four timers take env.clock in the initializer list, before the body moves env into the
// controller session. Port discovery and program exit are stored as functions and called through
// m_discoverPorts and m_terminate.
MainWindow::MainWindow(const Session &session, QWidget *parent, SessionEnv env)
    : QWidget(parent), m_discoverPorts([] { return PortMap::discover(); }),
      m_terminate([] { QCoreApplication::exit(0); }), m_sampleTimer(env.clock), m_alarmsTimer(env.clock),
      m_pcTimeTimer(env.clock), m_adjustTimer(env.clock)
{
    setObjectName(QStringLiteral("MainWindow"));
    m_ctx.session = session;
    // The session gets the address of m_ctx.session and this window as parent, so it sees the
    // language and access level this window keeps.
    m_ctx.controller = new ControllerSession(&m_ctx.session, this, std::move(env));
    // Both a lost port and a reopened one refresh the communication state read-out.
    connect(link(), &ModbusLink::portLost, this, [this] { updateComState(); });
    connect(m_ctx.controller, &ControllerSession::portReopened, this, [this] { updateComState(); });
    // What the polling cycle changes in the layout goes to every page; each shows its own items.
    connect(&m_ctx.controller->polling(), &PollingCycle::display, this, [this](const DisplayUpdate &u) {
        for (PageHooks *h : allHooks())
            h->applyDisplay(u);
    });
    // The link hands over a callback: the Retry button answers true, and Cancel answers false.
    link()->setRetryPrompt([this](std::function<void(bool)> answer) {
        // Asked from the link's own event handling: shown from the event loop, not from inside it.
        QTimer::singleShot(0, this, [this, answer = std::move(answer)] {
            const Language lang = m_ctx.session.language;
            answer(showMessage(this, MsgIcon::Warning, writeFailureTitle(lang), writeFailureText(lang),
                               MsgButtons::RetryCancel, lastFailure(*link(), lang))
                   == MsgResult::Retry);
        });
    });

    // These are do-nothing hooks until pages are set, so timers and buttons can call through the
    // pointers at any time.
    m_configHooks = &m_noConfig;
    m_editorHooks = &m_noEditor;
    m_monitorHooks = &m_noMonitor;
    m_adjustHooks = &m_noAdjust;

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    buildConfigManagerPage();
    m_pages[1] = placeholder(QStringLiteral("EditorPage"));
    m_pages[2] = placeholder(QStringLiteral("MonitorPage"));
    m_setup = new SetupPage;
    m_pages[3] = m_setup;
    m_pages[4] = placeholder(QStringLiteral("AdjustPage"));
    // English captions come first; applyCaptions later replaces them with the session's language.
    for (int i = 0; i < 5; ++i)
        m_tabs->addTab(m_pages[i], tabCaption(u"SSTab1", i, Language::English));
    // The tab control is created with the monitoring tab selected.
    m_tabs->setCurrentIndex(2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabs);

    // Intervals are in milliseconds: sampling and the PC clock every 1000, alarms and adjust every
    // 500. The timers are only configured here; the tab handling starts them.
    const struct {
        ClockTimer *timer;
        const char *name;
        int ms;
    } timers[] = {{&m_sampleTimer, "sampleTimer", 1000},
                  {&m_alarmsTimer, "alarmsTimer", 500},
                  {&m_pcTimeTimer, "clockTimer", 1000},
                  {&m_adjustTimer, "adjustTimer", 500}};
    for (const auto &t : timers) {
        t.timer->setObjectName(QString::fromLatin1(t.name));
        t.timer->setInterval(t.ms);
    }
    connect(&m_sampleTimer, &ClockTimer::timeout, this, &MainWindow::onSampleTimer);
    connect(&m_alarmsTimer, &ClockTimer::timeout, this, [this] { m_monitorHooks->alarmsTick(); });
    connect(&m_pcTimeTimer, &ClockTimer::timeout, this, &MainWindow::onClockTick);
    connect(&m_adjustTimer, &ClockTimer::timeout, this, [this] { m_adjustHooks->adjustTick(); });

    // m_loaded is false until applyAccessLevel, and also during replacePage and destruction, so
    // building or swapping tabs runs no tab handling.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_loaded)
            runTabHandling();
    });
    connect(m_setup, &SetupPage::portListRequested, this, &MainWindow::refreshPortList);
    connect(m_setup, &SetupPage::comActivated, this, &MainWindow::choosePortEntry);
    connect(&m_ctx.controller->stationAddress(), &StationAddress::changed, this, [this] { notifyControllerChanged(); });
    connect(m_setup, &SetupPage::networkPortActivated, this, &MainWindow::networkPortClick);
    connect(m_setup, &SetupPage::findControllersRequested, this, &MainWindow::findControllers);
    connect(m_setup, &SetupPage::fleetRequested, this, &MainWindow::openFleet);
    connect(m_setup, &SetupPage::passwordChangeRequested, this, &MainWindow::changePassword);

    setWindowTitle(mainWindowCaption());
    resize(PreferredSize);
}

MainWindow::~MainWindow()
{
    // The pages go first, while the window they talk to is still whole; nothing of theirs
    // is called any more.
    ++m_generation;
    m_loaded = false;
    for (ClockTimer *t : {&m_sampleTimer, &m_alarmsTimer, &m_pcTimeTimer, &m_adjustTimer})
        t->stop();
    // The session stops its identification, and the link drops its queued requests, before the
    // pages are deleted.
    m_ctx.controller->abandonIdentification();
    link()->dropQueued();
    disconnect(m_tabs, nullptr, this, nullptr);
    // The hooks go back to the do-nothing ones, so signals raised while the pages are deleted call
    // no page.
    m_configHooks = &m_noConfig;
    m_editorHooks = &m_noEditor;
    m_monitorHooks = &m_noMonitor;
    m_adjustHooks = &m_noAdjust;
    // Deleting the tab control deletes the pages it holds, while the rest of the window still
    // exists.
    delete m_tabs;
    m_tabs = nullptr;
}

void MainWindow::buildConfigManagerPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ConfigManagerPage"));
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    const char *names[] = {"Read_Command", "Write_Command", "Save_Command", "Load_Command", "Exit_Command"};
    for (const char *n : names) {
        auto *b = new QPushButton(page);
        b->setObjectName(QString::fromLatin1(n));
        b->setMinimumSize(180, 34);
        buttons->addWidget(b);
        m_managerButtons << b;
    }
    buttons->addStretch();
    // Each button calls through m_configHooks at click time, so hooks set later by
    // setConfigManagerHooks are the ones used. The indexes follow names[]: 0 read, 1 write, 2
    // save, 3 load, 4 exit.
    connect(m_managerButtons[0], &QPushButton::clicked, this, [this] { m_configHooks->readFromController(); });
    connect(m_managerButtons[1], &QPushButton::clicked, this, [this] { m_configHooks->writeToController(); });
    connect(m_managerButtons[2], &QPushButton::clicked, this, [this] { m_configHooks->saveToDisk(); });
    connect(m_managerButtons[3], &QPushButton::clicked, this, [this] { m_configHooks->loadFromDisk(); });
    // Exit closes the window, which goes through closeEvent and its questions.
    connect(m_managerButtons[4], &QPushButton::clicked, this, [this] { close(); });
    // Keys for load, save and read, from every page. They do what the button does, for a user
    // who has the configuration manager page and while the window is enabled (a write disables
    // it). Reading goes to the configuration manager page first, as the button's read starts
    // there: the page's link handling stops the polling and closes the port for it.
    const struct {
        int button;
        QKeySequence keys;
        bool onManagerPage;
    } keys[] = {{3, QKeySequence(Qt::CTRL | Qt::Key_O), false},
                {2, QKeySequence(Qt::CTRL | Qt::Key_S), false},
                {0, QKeySequence(Qt::Key_F5), true}};
    // Ctrl+O loads, Ctrl+S saves and F5 reads. Each shortcut belongs to the window, so it works
    // from any tab.
    for (const auto &k : keys) {
        QPushButton *b = m_managerButtons[k.button];
        auto *shortcut = new QShortcut(k.keys, this);
        shortcut->setObjectName(b->objectName() + QStringLiteral("_Shortcut"));
        connect(shortcut, &QShortcut::activated, b, [this, b, onManagerPage = k.onManagerPage] {
            // A hidden tab 0 means the access level gives no configuration manager page; the keys
            // then do nothing.
            if (!isEnabled() || !b->isEnabled() || !m_tabs->isTabVisible(0))
                return;
            // A number still being typed counts: leaving its box commits it (or refuses it).
            if (QWidget *typing = QApplication::focusWidget(); typing && isAncestorOf(typing)) {
                typing->clearFocus();
                typing->setFocus(Qt::OtherFocusReason);
            }
            if (onManagerPage)
                m_tabs->setCurrentIndex(0);
            b->click();
        });
        // The tooltip names the key in the platform's own notation.
        b->setToolTip(k.keys.toString(QKeySequence::NativeText));
    }

    auto *status = new QGroupBox(page);
    status->setObjectName(QStringLiteral("StatusFrame"));
    auto *grid = new QGridLayout(status);
    grid->setHorizontalSpacing(16);
    // The last row: the communication state, the port entry and its device while it is open.
    const char *captions[] = {"Label2(23)", "Label2(132)", "Label2(133)", "Label5"};
    const char *values[] = {"Module_Label", "Access_Label", "FileLoad_Label", "ComState_Label"};
    QLabel *valueLabels[4];
    // Row i pairs captions[i] with values[i]. The value labels are sunken panels at least 220
    // pixels wide, and column 2 stretches so the panels keep their width.
    for (int i = 0; i < 4; ++i) {
        auto *c = new QLabel(status);
        c->setObjectName(QString::fromLatin1(captions[i]));
        auto *v = new QLabel(status);
        v->setObjectName(QString::fromLatin1(values[i]));
        v->setFrameShape(QFrame::StyledPanel);
        v->setFrameShadow(QFrame::Sunken);
        v->setMinimumWidth(220);
        grid->addWidget(c, i, 0);
        grid->addWidget(v, i, 1);
        valueLabels[i] = v;
    }
    grid->setColumnStretch(2, 1);
    m_moduleLabel = valueLabels[0];
    m_accessLabel = valueLabels[1];
    m_fileLoadLabel = valueLabels[2];
    m_comStateLabel = valueLabels[3];

    auto *row = new QHBoxLayout(page);
    row->addLayout(buttons);
    row->addSpacing(20);
    auto *right = new QVBoxLayout;
    right->addWidget(status);
    right->addStretch();
    row->addLayout(right, 1);
    m_pages[0] = page;
}

// Puts page in place of the tab at index and deletes the old page, keeping the tab's caption,
// visibility and selection; a null page changes nothing. For example, replacing tab 2 while it is
// selected removes it, so the selection moves. The new page is then inserted at 2, and 2 is
// selected again.
void MainWindow::replacePage(int index, QWidget *page)
{
    if (!page)
        return;
    const bool current = m_tabs->currentIndex() == index;
    const bool visible = m_tabs->isTabVisible(index);
    const QString caption = m_tabs->tabText(index);
    const bool wasLoaded = m_loaded;
    m_loaded = false; // swapping the widget is no user choice
    QWidget *old = m_pages[index];
    m_tabs->removeTab(index);
    m_tabs->insertTab(index, page, caption);
    m_tabs->setTabVisible(index, visible);
    if (current)
        m_tabs->setCurrentIndex(index);
    m_pages[index] = page;
    // The old page is deleted only after the new one is in the tab control.
    delete old;
    m_loaded = wasLoaded;
}

void MainWindow::setConfigManagerHooks(ConfigManagerHooks *hooks)
{
    // A null pointer restores the do-nothing hooks; the configuration manager page itself is never
    // replaced.
    m_configHooks = hooks ? hooks : &m_noConfig;
}

void MainWindow::setEditorPage(QWidget *page, EditorHooks *hooks)
{
    // The hooks are set even when page is null, in which case replacePage leaves the old page in
    // place.
    replacePage(1, page);
    m_editorHooks = hooks ? hooks : &m_noEditor;
}

void MainWindow::setMonitorPage(QWidget *page, MonitorHooks *hooks)
{
    replacePage(2, page);
    m_monitorHooks = hooks ? hooks : &m_noMonitor;
}

void MainWindow::setAdjustPage(QWidget *page, AdjustHooks *hooks)
{
    replacePage(4, page);
    m_adjustHooks = hooks ? hooks : &m_noAdjust;
}

QList<PageHooks *> MainWindow::allHooks() const
{
    // These are the four hook pointers, never null, in the order configuration, editor,
    // monitoring, adjust. Broadcasts such as display updates and controller changes go to each.
    return {m_configHooks, m_editorHooks, m_monitorHooks, m_adjustHooks};
}

void MainWindow::applyCaptions()
{
    const Language lang = m_ctx.session.language;
    // Order of captioning: the tab captions, the manager page's captions, the setup page, the
    // window-wide captions, then each page's hooks.
    for (int i = 0; i < 5; ++i)
        m_tabs->setTabText(i, tabCaption(u"SSTab1", i, lang));
    applyShellCaptions(m_pages[0], QString::fromLatin1(kMainForm), lang);
    m_setup->applyCaptions(lang);
    // applyChineseCaptions / applyEnglishCaptions over the whole window, then each page's own captions.
    krv::applyCaptions(this, lang);
    for (PageHooks *h : allHooks())
        h->applyCaptions(lang);
    // The status read-outs of the configuration manager page are named by their captions.
    for (auto [caption, value] : {std::pair{"Label2(23)", m_moduleLabel}, std::pair{"Label2(132)", m_accessLabel},
                                  std::pair{"Label2(133)", m_fileLoadLabel}, std::pair{"Label5", m_comStateLabel}})
        if (auto *c = m_pages[0]->findChild<QLabel *>(QLatin1String(caption)))
            value->setAccessibleName(c->text().simplified());
}

void MainWindow::startUp()
{
    // Centring and showing is left to the caller (Main); the window keeps its caption.
    setWindowTitle(mainWindowCaption());
    m_ctx.session.moduleVersion = 20;
    applyCaptions();
    // A module text already set through setModuleLabel is kept; otherwise the caption follows the
    // session's module type.
    if (m_moduleLabel->text().isEmpty())
        m_moduleLabel->setText(caption(m_ctx.controller->moduleType() == ModuleType::AutoStart
                                           ? u"Module_Option(0)"
                                           : u"Module_Option(1)",
                                       m_ctx.session.language));

    m_editorHooks->fillLists();
    fillPortList();
    m_editorHooks->applyStartLayout();
    m_editorHooks->loadFactoryDefaults();
    m_editorHooks->loadStandardCurves(0);
    // Nested tab controls found by name are reset to their first tab; any that are not present are
    // skipped.
    for (const char *name : {"SSTab2", "SSTab3", "SSTab4", "SSTab6", "SSTab9"})
        if (auto *t = findChild<QTabWidget *>(QString::fromLatin1(name)))
            t->setCurrentIndex(0);

    // Nothing polls yet; the opening page's own handling (below) starts what it needs.
    m_sampleTimer.stop();
    // This comes last because applyAccessLevel sets m_loaded and runs the opening tab's handling.
    applyAccessLevel();
}

void MainWindow::applyAccessLevel()
{
    const int level = m_ctx.session.accessLevel;
    // For the given level, the rules decide which of the five tabs show, whether the password
    // frame shows, and which tab opens.
    const AccessRules rules = accessRules(level);
    for (int i = 0; i < 5; ++i)
        m_tabs->setTabVisible(i, rules.tabVisible[i]);
    m_setup->passwordFrame()->setVisible(rules.passwordFrame);
    m_accessLabel->setText(accessLevelName(level, m_ctx.session.language));
    // Choosing another opening tab runs the tab handling. The page the window opens on must be
    // live even when it is already the selected one (the operator's monitoring page): its
    // handling runs then too, so it identifies the controller and polls at once.
    m_loaded = true;
    // setCurrentIndex on the tab that is already current emits no currentChanged. For example, the
    // constructor selects tab 2, so an opening tab of 2 would otherwise start nothing.
    const bool alreadySelected = m_tabs->currentIndex() == rules.openingTab;
    m_tabs->setCurrentIndex(rules.openingTab);
    if (alreadySelected)
        runTabHandling();
}

// ---- serial port -------------------------------------------------------------------------

void MainWindow::fillPortList()
{
    // Ports are discovered anew, probed and listed. The network timing and the recent network
    // ports come from the settings file in m_programDir.
    m_ctx.ports = m_discoverPorts();
    PortSelection sel(m_ctx);
    const QStringList entries = sel.probePorts();
    QComboBox *combo = m_setup->portCombo();
    combo->clear();
    combo->addItems(entries);
    const QString settings = NetworkPorts::settingsFile(m_programDir);
    NetworkPorts::applyTiming(settings);
    m_setup->setRecentNetworkPorts(NetworkPorts::recent(settings));
    // The choice starts over with no network port and no device. The first entry, if any, is then
    // selected without a port check or controller notice.
    m_networkPort.clear();
    m_comDevice.clear();
    m_setup->setDevicePath({});
    updateComState();
    if (!entries.isEmpty()) {
        combo->setCurrentIndex(0);
        selectComEntry(combo->itemText(0), false);
    }
}

void MainWindow::refreshPortList()
{
    m_ctx.ports = m_discoverPorts();
    const QString open = link()->isOpen() ? link()->device() : QString();
    const QStringList entries = PortSelection(m_ctx).listPorts(open);
    int current = -1;
    // Only a chosen serial device is tracked. With a network port or no choice, no entry is
    // selected (-1).
    if (m_networkPort.isEmpty() && !m_comDevice.isEmpty()) {
        // The chosen device keeps its place in the list under the number it has now.
        const int n = m_ctx.ports.number(m_comDevice);
        // For example, a device now numbered 3 is looked up as the entry text of 3. If found, the
        // session's port number becomes 3; otherwise the setup page reports the device as gone.
        current = n > 0 ? int(entries.indexOf(PortMap::entryText(n))) : -1;
        if (current >= 0)
            m_ctx.session.portNumber = qint16(n);
        else
            m_setup->setPortStatus(portGoneText(m_comDevice, m_ctx.session.language), true);
    }
    m_setup->setComEntries(entries, current);
    updateComState();
}

QString MainWindow::comPortName(const QString &entryText)
{
    const QString device = PortSelection(m_ctx).deviceOf(entryText);
    // An entry with its own device shows as "entry (device)". One with no device, or whose device
    // is the entry text itself, shows as it is.
    return device.isEmpty() || device == entryText ? entryText : QStringLiteral("%1 (%2)").arg(entryText, device);
}

void MainWindow::notifyControllerChanged()
{
    for (PageHooks *h : allHooks())
        h->controllerChanged();
}

void MainWindow::checkPort(const QString &port)
{
    // Each check gets a new number. An answer whose number is no longer current is dropped: a
    // newer check, a failed port selection or a closed port each move the number on.
    const unsigned check = ++m_portCheck;
    m_portCheckPending = true;
    const int station = m_ctx.controller->station();
    m_setup->setPortStatus(portCheckingText(port, station, m_ctx.session.language), false);
    // The version register: every controller answers it, and reading changes nothing.
    link()->read(quint8(station), 3, 50, 1, 7, [this, check, port, station](const LinkResult &r) {
        if (check != m_portCheck)
            return;
        m_portCheckPending = false;
        const Language lang = m_ctx.session.language;
        // On an answer, the status shows the first register read. Otherwise it shows the silence
        // note plus the failure's diagnosis, marked as an error.
        if (r)
            m_setup->setPortStatus(portAnsweredText(port, station, link()->reg(0), lang), false);
        else
            m_setup->setPortStatus(portSilentText(port, station, lang) + QLatin1Char('\n')
                                       + r.diagnosis(lang),
                                   true);
    }, this);
}

void MainWindow::updateComState()
{
    // A network port shows its address alone. An open serial port shows its entry text, two
    // spaces, then the device path. A closed port shows "-".
    if (link()->isOpen() && TcpTransport::isNetworkPort(link()->device())) {
        m_comStateLabel->setText(link()->device());
        return;
    }
    m_comStateLabel->setText(link()->isOpen()
                                 ? PortMap::entryText(m_ctx.ports.number(link()->device()))
                                       + QStringLiteral("  ") + link()->device()
                                 : QStringLiteral("-"));
}

void MainWindow::choosePortEntry(const QString &entryText)
{
    selectComEntry(entryText, true);
}

void MainWindow::selectComEntry(const QString &entryText, bool byUser)
{
    // With byUser false (from fillPortList), there is no controller notice and no port check, only
    // a cleared status.
    m_networkPort.clear();
    PortSelection sel(m_ctx);
    m_comDevice = sel.deviceOf(entryText);
    m_setup->showComChosen();
    if (byUser)
        notifyControllerChanged();
    const bool ok = sel.selectEntry(entryText);
    updateComState();
    m_setup->setDevicePath(m_comDevice);
    // Sampling stops on any port choice; a later tab handling or identification restarts it.
    m_sampleTimer.stop();
    const Language lang = m_ctx.session.language;
    if (!ok) {
        // A failed open also retires a check still on its way, so its late answer cannot overwrite
        // this status.
        ++m_portCheck;
        m_portCheckPending = false;
        m_setup->setPortStatus(portUnusableText(comPortName(entryText), lang) + QLatin1Char('\n') + openFailure(*link(), lang),
                               true);
        showMessage(this, MsgIcon::Information, portErrorTitle(lang), portErrorText(m_ctx.session.portNumber, lang),
                    MsgButtons::Ok, openFailure(*link(), lang));
    } else if (byUser) {
        checkPort(comPortName(entryText));
    } else {
        m_setup->setPortStatus({}, false);
    }
}

void MainWindow::networkPortClick(const QString &port)
{
    const Language lang = m_ctx.session.language;
    // The address is checked before anything changes, so a mistyped one keeps the current port.
    if (!TcpTransport::parse(port, nullptr, nullptr)) {
        showMessage(this, MsgIcon::Information, portErrorTitle(lang),
                    pick(lang, QT_TRANSLATE_NOOP("krv740", "A network port is written tcp://HOST:PORT, for example tcp://192.168.1.20:4001.")));
        return;
    }
    m_sampleTimer.stop();
    notifyControllerChanged();
    // Connecting goes on in the background; a refused or timed-out connection fails the first
    // request with its own message, which the check below shows here.
    PortSelection(m_ctx).selectEntry(port);
    // m_networkPort is set after selectEntry; from here on, openSelectedPort opens this network
    // port instead of the list's entry.
    m_networkPort = port;
    m_comDevice.clear();
    m_setup->showNetworkChosen();
    m_setup->setDevicePath(port);
    checkPort(port);
    // The port joins the recent list in the settings file, and the list the file returns is shown.
    m_setup->setRecentNetworkPorts(NetworkPorts::remember(NetworkPorts::settingsFile(m_programDir), port));
    updateComState();
}

void MainWindow::findControllers()
{
    const Language lang = m_ctx.session.language;
    // The search needs the line open; a port that cannot be opened ends here with a message.
    if (!openSelectedPort()) {
        showMessage(this, MsgIcon::Information, portErrorTitle(lang),
                    pick(lang, QT_TRANSLATE_NOOP("krv740", "Choose a port first.")));
        return;
    }
    // There is at most one search dialog: while m_findDialog is set, another request does nothing.
    if (m_findDialog)
        return;
    // The monitoring page's polling pauses while the line is being searched.
    m_sampleTimer.stop();
    auto *dialog = new FindControllersDialog(link(), lang, this);
    // The dialog deletes itself when closed. A station chosen in it becomes the session's station
    // address, which reaches every page through StationAddress::changed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_findDialog = dialog;
    connect(dialog, &FindControllersDialog::stationChosen, this,
            [this](int station) { m_ctx.controller->stationAddress().set(station); });
    dialog->open();
    dialog->start();
}

void MainWindow::openFleet()
{
    // A fleet window that is already open is brought to the front instead of opening a second one.
    if (m_fleetWindow) {
        m_fleetWindow->raise();
        m_fleetWindow->activateWindow();
        return;
    }
    auto *w = new sparkplug::FleetWindow(m_ctx.session.language, this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    m_fleetWindow = w;
    // A controller of the fleet opened here: its port (a network port as the setup page's entry,
    // a COM entry as chosen in the list), its station, the monitoring page.
    connect(w, &sparkplug::FleetWindow::openController, this, [this](const QString &port, int station) {
        if (port.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
            networkPortClick(port);
        else
            choosePortEntry(port);
        // The station is set after the port path has run. Selecting tab 2 then makes the
        // monitoring page current, and its tab handling opens the port and identifies.
        m_ctx.controller->stationAddress().set(station);
        m_tabs->setCurrentIndex(2);
        raise();
        activateWindow();
    });
    w->show();
    // The broker connection starts at once only when KRV740_FLEET_GROUP is set and not empty.
    if (!qEnvironmentVariable("KRV740_FLEET_GROUP").isEmpty())
        w->connectToBroker();
}

bool MainWindow::openSelectedPort()
{
    // A chosen network port wins over the serial list's current entry.
    const QString entry = m_networkPort.isEmpty() ? m_setup->portCombo()->currentText() : m_networkPort;
    const bool ok = PortSelection(m_ctx).openSelectedPort(entry);
    updateComState();
    return ok;
}

void MainWindow::closePort()
{
    // A check of the port still on its way is abandoned with the port (the setup page is left).
    if (m_portCheckPending) {
        ++m_portCheck;
        m_portCheckPending = false;
        m_setup->setPortStatus({}, false);
    }
    m_ctx.controller->closePort();
    updateComState();
}

// ---- tab handling ------------------------------------------------------------------------

ModbusLink *MainWindow::link() const
{
    return &m_ctx.controller->link();
}

bool MainWindow::isMonitoringPage() const
{
    const int tab = m_tabs->currentIndex();
    // Tab 2 counts as monitoring, and so does tab 1 while the editor shows its engine run tab.
    return tab == 2 || (tab == 1 && m_editorHooks->engineRunTabShown());
}

void MainWindow::rerunTabHandling()
{
    // Re-identification asked while one is still on its way: that one answers first.
    if (m_identifying)
        return;
    runTabHandling();
}

void MainWindow::editorTabChanged(int index)
{
    // Only editor tab 5 starts sampling; other editor tabs leave the timer as it is.
    if (index == 5)
        m_sampleTimer.start();
}

void MainWindow::runTabHandling()
{
    // A new generation makes every callback of the previous identification stale, and the
    // session's own identification is abandoned too.
    const unsigned generation = ++m_generation;
    m_identifying = false;
    m_ctx.controller->abandonIdentification();
    const int tab = m_tabs->currentIndex();

    // Tabs 0 and 1, unless monitoring, close the port; every other tab opens the chosen port. For
    // example, tab 1 with the engine run tab shown opens the port and identifies.
    if (!isMonitoringPage() && (tab == 0 || tab == 1))
        closePort();
    else
        openSelectedPort();

    m_monitorHooks->applyAcSystemRule(m_editorHooks->acSystemIndex(), m_ctx.controller->moduleTypeName());

    // Monitoring starts the PC clock at once, while sampling and alarms wait for the
    // identification. Leaving monitoring stops all three timers.
    if (isMonitoringPage()) {
        m_pcTimeTimer.start();
        m_monitorHooks->monitoringEntered();
        identify(generation);
    } else {
        m_sampleTimer.stop();
        m_alarmsTimer.stop();
        m_pcTimeTimer.stop();
    }

    // The adjust timer runs only while tab 4 is current.
    if (tab == 4)
        m_adjustTimer.start();
    else
        m_adjustTimer.stop();
}

// The controller session's identification: the identification, then the version and caption reads.
// The window shows each step as it comes and keeps its timers in step; a newer tab handling
// abandons the sequence (the session then calls nothing of it any more).
void MainWindow::identify(unsigned generation)
{
    // m_identifying stays true while the identification runs, so rerunTabHandling does nothing
    // meanwhile.
    m_identifying = true;
    ControllerSession &c = *m_ctx.controller;
    auto stale = [this, generation] { return generation != m_generation; };
    // The connections are held in shared pointers so each handler can disconnect itself after its
    // first call. The final callback can also disconnect both if their signals never came.
    auto onIdentified = std::make_shared<QMetaObject::Connection>();
    auto onVersion = std::make_shared<QMetaObject::Connection>();
    auto disconnectSteps = [onIdentified, onVersion] {
        QObject::disconnect(*onIdentified);
        QObject::disconnect(*onVersion);
    };
    *onIdentified = connect(&c, &ControllerSession::identified, this, [=, this](bool ok) {
        QObject::disconnect(*onIdentified);
        if (stale())
            return;
        if (ok)
            m_editorHooks->setModuleTypeLayout(m_ctx.controller->moduleTypeName());
        m_monitorHooks->identificationResult(ok);
        // A failed identification ends here and starts sampling. On success, sampling is held
        // until the final callback below.
        if (!ok) {
            m_identifying = false;
            m_sampleTimer.start();
            return;
        }
        m_sampleTimer.stop();
    });
    *onVersion = connect(&c, &ControllerSession::versionRead, this, [=, this](int version) {
        QObject::disconnect(*onVersion);
        if (stale())
            return;
        m_monitorHooks->versionRead(version);
    });
    // In the final callback, a stale or unidentified result changes nothing more. Otherwise it
    // shows the module type and the captions if they were read, ends the identification, and
    // starts the alarms and sampling timers.
    c.identify([=, this](const Identification &r) {
        disconnectSteps();
        if (stale() || !r.identified)
            return;
        showModuleType();
        if (r.captionsRead)
            m_monitorHooks->captionsRead(r.captions);
        m_identifying = false;
        m_alarmsTimer.start();
        m_sampleTimer.start();
    });
}

void MainWindow::onSampleTimer()
{
    if (m_monitorHooks == &m_noMonitor) {
        // Without a monitoring page only the re-identification of the polling cycle remains.
        if (m_ctx.controller->linkLost())
            rerunTabHandling();
        return;
    }
    m_monitorHooks->sampleTick();
}

void MainWindow::showModuleType()
{
    // Labels are found by name on each call, and a page without the label is skipped.
    if (auto *l = findChild<QLabel *>(QStringLiteral("ModInf_Type_Label")))
        l->setText(moduleInfoCaption(m_ctx.controller->moduleShortCaption(), m_ctx.session.language));
}

void MainWindow::onClockTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (auto *l = findChild<QLabel *>(QStringLiteral("PCDate_Label")))
        l->setText(clockDateText(now));
    if (auto *l = findChild<QLabel *>(QStringLiteral("PCTime_Label")))
        l->setText(clockTimeText(now));
    m_monitorHooks->clockTick();
}

void MainWindow::setFileLoaded(const QString &text)
{
    m_fileLoadLabel->setText(text);
}

void MainWindow::setModuleLabel(const QString &text)
{
    m_moduleLabel->setText(text);
}

// ---- passwords ---------------------------------------------------------------------------

void MainWindow::changePassword(int line)
{
    // Only one password dialog is open at a time.
    if (m_passwordDialog)
        return;
    auto *dlg = new PasswordDialog(m_ctx.session.language, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    m_passwordDialog = dlg;
    // The dialog's answer is read in the finished handler, while the dialog still exists. The
    // window is re-enabled and activated whether or not a password was set.
    connect(dlg, &QDialog::finished, this, [this, dlg, line] {
        const bool set = dlg->SetPassword();
        const QString password = dlg->password();
        setEnabled(true);
        activateWindow();
        if (!set)
            return;
        QString error;
        // The line is handed to the password store of m_programDir; if the write fails, the
        // store's error is shown below the warning.
        if (!PasswordStore(m_programDir).changePassword(line, password, &error))
            showMessage(this, MsgIcon::Warning, pick(m_ctx.session.language, QT_TRANSLATE_NOOP("krv740", "Warning")),
                        pick(m_ctx.session.language, QT_TRANSLATE_NOOP("krv740", "The password file can't be written!"))
                            + QStringLiteral("\n") + error);
    });
    dlg->open();
}

// ---- exit --------------------------------------------------------------------------------

bool MainWindow::confirmExit()
{
    const Language lang = m_ctx.session.language;
    // Only OK ends the program; any other answer keeps it running.
    return showMessage(this, MsgIcon::Information, exitQuestionTitle(lang), exitQuestionText(lang),
                       MsgButtons::OkCancel)
           == MsgResult::Ok;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // An answer settled by the configuration page decides alone. With no unsaved changes (no
    // value), the plain exit question is asked.
    auto mayExit = [this] {
        // Unsaved changes ask Save / Discard / Cancel instead of the exit question.
        if (const std::optional<bool> settled = m_configHooks->settleUnsavedChanges())
            return *settled;
        return confirmExit();
    };
    // Once exit is confirmed, a later close event goes through without asking again.
    if (m_exitConfirmed || mayExit()) {
        m_exitConfirmed = true;
        // The new generation makes identification callbacks still on their way stale.
        ++m_generation;
        m_sampleTimer.stop();
        m_alarmsTimer.stop();
        m_pcTimeTimer.stop();
        m_adjustTimer.stop();
        closePort();
        event->accept();
        // The program ends at once (the login dialog is gone; this is the last window).
        if (m_terminate)
            m_terminate();
        return;
    }
    // If exit is refused, the window stays open and nothing is stopped.
    event->ignore();
}

} // namespace krv
