#pragma once
// The configuration editor (" Edit Config " tab of the main window): the tab control SSTab2
// with its seven pages, every editor bound to the parameter model, and the counter editors of
// the "Engine  Run" page.
#include "widgets/pagehooks.h"
#include "config/parametermodel.h"
#include "monitor/remotecommands.h"
#include "monitor/ui/displaybinding.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace krv {

class EditorBinder;
struct EditorPlacement;
class EngineRunEditors;
class ParameterViews;
class PollingCycle;
struct LiveReadings;

class ConfigEditorPage : public QWidget, public EditorHooks
{
    Q_OBJECT
public:
    // `shell` may be null (a page on its own, in tests): nothing is reported to a window.
    // Without a model the page makes its own, in the language of the shell's session.
    explicit ConfigEditorPage(ShellApi *shell, ParameterModel *model = nullptr, QWidget *parent = nullptr);
    ~ConfigEditorPage() override;

    ParameterModel &model() const { return *m_model; }
    EditorBinder &binder() const { return *m_binder; }
    QTabWidget *topTabs() const { return m_tabs.value(QStringLiteral("SSTab2")); }
    QTabWidget *tabControl(const QString &name) const { return m_tabs.value(name); }
    // The page widget of tab `index` of a tab control ("SSTab3", 1).
    QWidget *tabPage(const QString &tabControl, int index) const;

    // ---- search and changes -------------------------------------------------------------------
    // The search box above the tabs (Ctrl+F) and its list of matching parameters.
    QLineEdit *searchBox() const { return m_search; }
    QListWidget *searchResults() const { return m_results; }
    // The pages or the "Modified" view, and the button between them.
    ParameterViews *views() const { return m_views; }
    // Ids of the parameters whose English or Chinese caption or whose key contains `text` (any case).
    static QStringList matchingParameters(const QString &text);
    // Shows the page and tab of a parameter and gives its editor the focus.
    void jumpTo(const QString &id);
    // Number of changed parameters on tab `index` of a tab control (and the tabs inside it).
    int changedCount(const QString &tabControl, int index) const;

    // ---- EditorHooks ----------------------------------------------------------------------
    void applyCaptions(Language lang) override;
    void fillLists() override;
    void applyStartLayout() override;
    void loadFactoryDefaults() override;
    void loadStandardCurves(int which) override;
    void setModuleTypeLayout(const QString &moduleTypeName) override;
    bool engineRunTabShown() const override;
    int acSystemIndex() const override;

    // ---- the controller's version -----------------------------------------------------------
    // After a version read of the monitoring page: the two shared-input frames follow it.
    void versionRead(int version);

    // ---- display rules of the polling cycle ---------------------------------------------------
    // Applies the items of a display update this page shows (the input-3 and configurable-sensor
    // settings, their type lists, the sensor threshold's caption).
    void applyDisplay(const DisplayUpdate &u) override;
    // The display items this page shows, by the object names of their controls.
    static const DisplayNames &displayNames();
    // Rows of displayNames() that name no single control of their kind on this page.
    const QStringList &unboundDisplayNames() const { return m_displayBinding.unbound(); }

    // ---- "Engine  Run" ----------------------------------------------------------------------
    EngineRunEditors &counters() const { return *m_counters; }
    CounterInputs counterInputs() const;
    // Where the "Set" buttons send their request (1 run time, 2 starts, 3 energy).
    void setCounterRequestHandler(std::function<void(int request)> handler);
    // Sends the "Set" requests to the polling cycle, gives it the entry texts and the indexes of
    // the two input-type lists, and shows its read-outs (Run_Label) and version reads here.
    void bindPollingCycle(PollingCycle &cycle);
    // Read-outs of a decoded live block.
    void applyReadings(const LiveReadings &readings);
    void controllerChanged() override;

    // ---- curve editors ------------------------------------------------------------------------
    // Opens the custom curve editor for a curve button (OPCurve_Command, TemFuelCurve_Command,
    // Analog1_Command, Analog2_Command). Without one the click is only announced with
    // curveEditRequested().
    void setCurveEditorOpener(std::function<void(const QString &button)> opener) { m_curveOpener = std::move(opener); }

signals:
    void curveEditRequested(const QString &button);

protected:
    // The search box: Up and Down choose a hit, Enter opens the chosen one, Escape clears it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Frame {
        QGroupBox *box = nullptr;
        QGridLayout *grid = nullptr;
        QVBoxLayout *bands = nullptr;
        QWidget *lastBand = nullptr;
        QString page;
        int rows = 0;
        bool hasSlider = false;
    };
    struct Page {
        QWidget *widget = nullptr;
        QList<QVBoxLayout *> columns;
        // Parts of the rows made equally wide on a page, so that the columns of its frames line
        // up: first-column captions, end captions, value labels.
        QList<QLabel *> captions;
        QList<QLabel *> minCaptions;
        QList<QLabel *> maxCaptions;
        QList<QLabel *> values;
    };

    void build();
    void buildTabs();
    Page &pageOf(const QString &key);
    void addFrame(const EditorPlacement &p);
    void addRow(const EditorPlacement &p);
    QWidget *makeCell(const QString &cell, int &span, const QString &owner, QLabel **captionOut);
    QPushButton *makeCurveButton(const QString &name);
    void alignCaptions();
    void onForeignChange(const QString &name, ParameterModel::Prop what);
    void publishModuleType();
    void hideForeignItems();
    QList<QWidget *> foreignWidgets(const QString &name) const;
    void connectStationAddress();
    void buildSearch(QVBoxLayout *layout);
    void updateSearchResults();
    void refreshChangeCounts();
    void refreshWindowTitle();

    ShellApi *m_shell;
    ParameterModel *m_model;
    EditorBinder *m_binder;
    EngineRunEditors *m_counters;
    Language m_lang;
    QHash<QString, QTabWidget *> m_tabs;
    QHash<QString, Page> m_pages;
    QHash<QString, Frame> m_frames;
    std::function<void(const QString &)> m_curveOpener;
    bool m_stationConnected = false;
    QLineEdit *m_search = nullptr;
    QListWidget *m_results = nullptr;
    QLabel *m_refusal = nullptr;
    ParameterViews *m_views = nullptr;
    QHash<QString, QString> m_pageOfParameter; // id -> "SSTab4:0"
    QString m_titleSuffix;                     // what refreshWindowTitle() added
    DisplayBinding m_displayBinding;
};

} // namespace krv
