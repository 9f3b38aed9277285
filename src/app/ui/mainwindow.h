#pragma once
// The main window: the main tabs with their five pages, the serial link, the timers and the tab handling.
#include "session/appcontext.h"
#include "widgets/pagehooks.h"
#include "link/clocktimer.h"
#include "session/controllersession.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QTabWidget;
class QLabel;
class QPushButton;
class QCloseEvent;

namespace krv {

class ControllerSession;
class ModbusLink;
class SetupPage;

class MainWindow : public QWidget, public ShellApi
{
    Q_OBJECT
public:
    // `session` comes from the login (language and access level); `env` says where the ports
    // come from and the time the link and the window's timers run on (the machine's by default).
    explicit MainWindow(const Session &session, QWidget *parent = nullptr, SessionEnv env = {});
    // The window is resizable: this size when the screen has room, never below the minimum
    // (pages that need more scroll) unless the screen is smaller (see placeMainWindow()).
    static constexpr QSize PreferredSize{1000, 720};
    static constexpr QSize MinimumSize{720, 480};
    ~MainWindow() override;

    // The port numbering found when the window loads (PortMap::discover by default).
    void setPortDiscovery(std::function<PortMap()> discover) { m_discoverPorts = std::move(discover); }
    // Folder of pw.dat (empty: AppPaths::userFilesFolder()).
    void setProgramDir(const QString &dir) { m_programDir = dir; }
    QString programDir() const { return m_programDir; }
    // What ends the program after a confirmed exit (QCoreApplication::exit(0) by default).
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // Page plug-ins (see pagehooks.h). The window takes ownership of the widgets; a hooks object
    // lives at least as long as its page (usually it is the page itself). The page that was
    // there before is deleted.
    void setConfigManagerHooks(ConfigManagerHooks *hooks);
    void setEditorPage(QWidget *page, EditorHooks *hooks);
    void setMonitorPage(QWidget *page, MonitorHooks *hooks);
    void setAdjustPage(QWidget *page, AdjustHooks *hooks);

    // The load handling: captions, vocabularies, ports, layout, defaults, curves, access level.
    // Called once, after the pages are plugged in, before the window is shown.
    void startUp();

    QTabWidget *tabs() const { return m_tabs; }
    ClockTimer *sampleTimer() { return &m_sampleTimer; }
    ClockTimer *alarmsTimer() { return &m_alarmsTimer; }
    ClockTimer *clockTimer() { return &m_pcTimeTimer; }
    ClockTimer *adjustTimer() { return &m_adjustTimer; }
    ModbusLink *link() const;
    ControllerSession *controller() const { return m_ctx.controller; }
    // True while an identification sequence of the tab handling waits for the link.
    bool identifying() const { return m_identifying; }

    // Tab handling and the public operations of the window.
    bool isMonitoringPage() const;
    void showModuleType();
    void fillPortList();
    void choosePortEntry(const QString &entryText);
    // Looks for the ports again (the COM list opens, Refresh): a port that appeared since is
    // listed; the port chosen stays chosen under whatever number it now has.
    void refreshPortList();
    // The setup page's network entry: opens tcp://HOST:PORT and remembers it among the recent ones.
    void networkPortClick(const QString &port);
    // "Find controllers…": the scan dialog on the open line; a click selects the station.
    void findControllers();
    // "Fleet…": the fleet view on a broker; a double click opens a controller here.
    void openFleet();
    QWidget *fleetWindow() const { return m_fleetWindow; }
    QDialog *findControllersDialog() const { return m_findDialog; }
    void onClockTick();

    // ShellApi
    AppContext &context() override { return m_ctx; }
    QWidget *mainWidget() override { return this; }
    bool openSelectedPort() override;
    void closePort() override;
    void rerunTabHandling() override;
    void editorTabChanged(int index) override;
    void setFileLoaded(const QString &text) override;
    void setModuleLabel(const QString &text) override;

    // OperatorPass_Command / TechnicianPass_Command / EngineerPass_Command: PasswordDialog, then
    // line `line` of pw.dat is rewritten when the entry was confirmed.
    void changePassword(int line);
    // The password dialog while it is open (tests).
    QDialog *passwordDialog() const { return m_passwordDialog; }

    // Asks the exit question; true when the user confirmed (the program then ends).
    bool confirmExit();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildConfigManagerPage();
    void replacePage(int index, QWidget *page);
    void updateComState();
    void selectComEntry(const QString &entryText, bool byUser);
    // Asks the controller at the station for its version and says on the setup page whether
    // it answered. `port` names the port for the user.
    void checkPort(const QString &port);
    QString comPortName(const QString &entryText);
    void notifyControllerChanged();
    void applyCaptions();
    void applyAccessLevel();
    void runTabHandling();
    void identify(unsigned generation);
    void onSampleTimer();
    QList<PageHooks *> allHooks() const;

    AppContext m_ctx;
    std::function<PortMap()> m_discoverPorts;
    std::function<void()> m_terminate;
    QString m_programDir;
    QPointer<QDialog> m_passwordDialog;
    QPointer<QDialog> m_findDialog;
    QPointer<QWidget> m_fleetWindow;
    // The network port chosen last (empty while a COM entry is chosen).
    QString m_networkPort;
    // The device of the COM entry chosen last (empty while a network port is chosen).
    QString m_comDevice;
    unsigned m_portCheck = 0;   // bumped by every check; a stale answer is not shown
    bool m_portCheckPending = false;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_pages[5] = {};
    SetupPage *m_setup = nullptr;
    QLabel *m_moduleLabel = nullptr;
    QLabel *m_accessLabel = nullptr;
    QLabel *m_fileLoadLabel = nullptr;
    QLabel *m_comStateLabel = nullptr;
    QList<QPushButton *> m_managerButtons;

    ConfigManagerHooks *m_configHooks = nullptr;
    EditorHooks *m_editorHooks = nullptr;
    MonitorHooks *m_monitorHooks = nullptr;
    AdjustHooks *m_adjustHooks = nullptr;
    ConfigManagerHooks m_noConfig;
    EditorHooks m_noEditor;
    MonitorHooks m_noMonitor;
    AdjustHooks m_noAdjust;

    ClockTimer m_sampleTimer;
    ClockTimer m_alarmsTimer;
    ClockTimer m_pcTimeTimer;
    ClockTimer m_adjustTimer;

    bool m_loaded = false;
    bool m_identifying = false;
    unsigned m_generation = 0; // bumped by every tab handling; stale callbacks stop
    bool m_exitConfirmed = false;
};

} // namespace krv
