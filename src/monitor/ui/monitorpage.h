#pragma once
// The monitoring page (" Remote supervision "): SSTab9 with the mimic display and the state
// display, and the status strip Hint_Frame. Every read-out, lamp, list and heading carries the
// window's control name; the page applies what the core (PollingCycle, StatusDisplay) decides.
#include "widgets/pagehooks.h"
#include "monitor/pollingcycle.h"
#include "monitor/ui/displaybinding.h"
#include "monitor/ui/readoutbinding.h"

#include <QPointer>
#include <QWidget>

class QTabWidget;
class QLabel;
class QListWidget;

namespace krv {

class ShellApi;
class ControllerSession;
struct AppContext;
class MimicSymbol;
class LinkBanner;
class LinkCauseLabel;
class LiveData;
class LiveDataBar;

class MonitorPage : public QWidget, public MonitorHooks
{
    Q_OBJECT
public:
    // The page shows the polling cycle of the window's controller session.
    explicit MonitorPage(ShellApi &shell, QWidget *parent = nullptr);
    ~MonitorPage() override;

    PollingCycle &cycle() { return *m_cycle; }
    // The readings over time, the recording and the traffic of this page's polling.
    LiveData &liveData() { return *m_liveData; }
    LiveDataBar *liveDataBar() const { return m_liveDataBar; }
    // Applies the items of a display update this page shows (its display name table); the
    // window hands every update of the polling cycle to every page.
    void applyDisplay(const DisplayUpdate &u) override;
    // The display items this page shows, by the object names of their controls.
    static const DisplayNames &displayNames();
    // Where the "Engine  Run" page's boxes are read when a counter write is made.
    void setCounterInputs(std::function<CounterInputs()> source) { m_cycle->setCounterInputs(std::move(source)); }

    // Shows the read-outs of a live read.
    void applyReadings(const LiveReadings &r) { m_readoutBinding.apply(r); }
    // The read-outs this page shows, by the object names of their labels.
    static const ReadoutNames &readoutNames();
    // Lamps, indicators and lists of a status read; the transmit and receive lamps.
    void applyStatus(const StatusReading &s);
    void applyLamps(const LampFills &lamps);
    // The lamps and the lists this page shows, by object name.
    static const LampNames &lampNames();
    static const ListNames &listNames();
    // Names of these tables (and of the input and NORMAL indicators) with no control on this page,
    // and rows of the display name table that name no single control of their kind.
    QStringList unboundNames() const
    {
        return m_readoutBinding.unbound() + m_unboundStatus + m_displayBinding.unbound();
    }

    // MonitorHooks
    void applyCaptions(Language lang) override;
    void monitoringEntered() override;
    void applyAcSystemRule(int acSystemIndex, const QString &moduleTypeName) override;
    void identificationResult(bool ok) override;
    void versionRead(int version) override;
    void captionsRead(const QByteArray &rx) override;
    void sampleTick() override;
    void alarmsTick() override;
    void clockTick() override;
    void controllerChanged() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void bindStatusControls();
    void showFill(QWidget *w, Fill fill);
    void buildMimic(QWidget *tab);
    // A remote command button: Stop while the generator carries the load asks first.
    void remoteCommandClicked(int index);
    // The generator breaker lamp shows the generator supplying the load.
    bool generatorOnLoad();
    void buildStateDisplay(QWidget *tab);
    QWidget *buildHintFrame();
    void reidentify(std::function<void()> finished);
    void checkReidentified();
    // What the polling's link health says: the failure in the status strip and, while the link
    // is lost, the banner and the stale look of the read-outs and indicators.
    void showLinkHealth();
    // The banner floats over the top of the sub-pages, so that it never moves them.
    void placeBanner();

    ShellApi &m_shell;
    AppContext &m_ctx;
    ControllerSession &m_session;
    PollingCycle *m_cycle;
    LiveData *m_liveData;
    LiveDataBar *m_liveDataBar = nullptr;
    QTabWidget *m_tabs = nullptr;
    MimicSymbol *m_mainsSymbol = nullptr;
    MimicSymbol *m_gensSymbol = nullptr;
    QLabel *m_moduleTag = nullptr;
    std::function<void()> m_reidentFinished;
    LinkBanner *m_banner = nullptr;
    LinkCauseLabel *m_cause = nullptr;
    bool m_stale = false;
    QList<QPointer<QWidget>> m_readouts; // what turns stale while the link is lost
    ReadoutBinding m_readoutBinding;
    DisplayBinding m_displayBinding;
    std::array<QPointer<QWidget>, LampCount> m_lamps;
    std::array<QPointer<QListWidget>, StateListCount> m_lists;
    std::array<QPointer<QWidget>, DigitalInputCount> m_inputClosed; // the closed contact drawing
    std::array<QPointer<QWidget>, DigitalInputCount> m_inputOpen;
    QPointer<QWidget> m_normal;
    QStringList m_unboundStatus;
};

} // namespace krv
