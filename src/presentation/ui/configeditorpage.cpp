/*
 * Builds the configuration editor widget and links it to a ParameterModel, which is either passed
 * in or created here, through an EditorBinder that creates the bound editors and keeps them in
 * step with it. The constructor's order matters: build() creates every bound widget before
 * syncAll() pushes the model's values into them, and the display binding looks up controls by
 * object name only after they exist. Model changes that the binder cannot place on this page
 * arrive as foreignChange and go to same-named widgets elsewhere in the shell's main widget, to
 * the shell's module label, or to the controller's module type. With a null shell, every
 * window-facing step returns early. bindPollingCycle wires in the counter requests, live readings
 * and version reads of a PollingCycle.
 */
#include "presentation/ui/configeditorpage.h"
#include "config/controltable.h"
#include "session/appcontext.h"
#include "config/changetracker.h"
#include "config/parameterdefs.h"
#include "session/controllersession.h"
#include "config/registermap.h"
#include "monitor/displayupdate.h"
#include "monitor/pollingcycle.h"
#include "presentation/captions.h"
#include "presentation/ui/accessiblenames.h"
#include "presentation/ui/editorbinder.h"
#include "presentation/ui/editorlayout.h"
#include "presentation/ui/enginerun.h"
#include "presentation/ui/captionapplier.h"
#include "presentation/ui/keycolumndelegate.h"
#include "presentation/ui/parameterviews.h"
#include "presentation/ui/updown.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace krv {

ConfigEditorPage::ConfigEditorPage(ShellApi *shell, ParameterModel *model, QWidget *parent)
    : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("EditorPage"));
    // The language comes from the shell's session first, then from the given model, and is English
    // only when both are null.
    m_lang = shell ? shell->context().session.language : model ? model->language() : Language::English;
    // A model made here has this page as its QObject parent, so it is deleted with the page. A
    // model that was passed in is not reparented.
    m_model = model ? model : new ParameterModel(m_lang, this);
    m_binder = new EditorBinder(*m_model, this);
    m_counters = new EngineRunEditors(this);
    m_counters->setLanguage(m_lang);
    // build() must come first: syncAll() only walks editors the binder registered while the page
    // was built, and topTabs() is null until the tabs exist.
    build();
    m_binder->syncAll();
    alignCaptions();
    // The binding resolves each row of displayNames() against this page's children by object name.
    // Rows it cannot resolve are reported by unboundDisplayNames().
    m_displayBinding.bind(this, displayNames());

    connect(m_binder, &EditorBinder::foreignChange, this, &ConfigEditorPage::onForeignChange);
    // Every module-type change is pushed to the controller and to the Label55(0) labels of other
    // pages.
    connect(m_model, &ParameterModel::moduleTypeChanged, this, [this] { publishModuleType(); });
    connect(topTabs(), &QTabWidget::currentChanged, this, [this](int index) {
        if (m_shell)
            m_shell->editorTabChanged(index);
    });
    // This may find no controller yet. loadFactoryDefaults() calls it again, and the
    // m_stationConnected flag keeps the link from being made twice.
    connectStationAddress();

    ChangeTracker &changes = ChangeTracker::of(*m_model);
    // One count change refreshes both the per-tab counts and the title suffix, so the two never
    // disagree.
    connect(&changes, &ChangeTracker::modifiedCountChanged, this, [this] {
        refreshChangeCounts();
        refreshWindowTitle();
    });
}

ConfigEditorPage::~ConfigEditorPage()
{
    // Closing the window takes the focus from a box still being typed in, which commits it:
    // what the model then reports no longer reaches this page, whose parts are going.
    disconnect(&ChangeTracker::of(*m_model), nullptr, this, nullptr);
    disconnect(m_model, nullptr, this, nullptr);
    // The binder's connections go as well; its refusalChanged handler writes to m_refusal, a child
    // label of this page.
    disconnect(m_binder, nullptr, this, nullptr);
}

// ---- building ------------------------------------------------------------------------------

void ConfigEditorPage::build()
{
    // The page layout stacks the search row, the result list and the page views, in the order
    // build() and buildSearch() add them.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // ParameterViews below receives topTabs(), which looks up "SSTab2" in m_tabs and is null until
    // buildTabs() has run.
    buildTabs();
    // The pages, or the list of modified parameters instead of them.
    m_views = new ParameterViews(*m_model, topTabs(), m_lang);
    connect(m_views, &ParameterViews::parameterChosen, this, &ConfigEditorPage::jumpTo);
    // buildSearch() places m_views->modifiedButton() in the search row, so it must follow the
    // creation of m_views.
    buildSearch(layout);
    layout->addWidget(m_views);
    for (const EditorPlacement &p : editorLayout()) {
        if (p.frame)
            addFrame(p);
        else
            addRow(p);
    }
    // Frames without a slider keep their columns at their natural width.
    for (Frame &f : m_frames)
        if (!f.hasSlider)
            f.grid->setColumnStretch(f.grid->columnCount(), 1);
    // Columns stand at the top of their page, frames at their natural width.
    for (Page &page : m_pages) {
        // A trailing stretch in each column keeps its frames packed at the top instead of spread
        // over the page height.
        for (QVBoxLayout *c : page.columns)
            c->addStretch(1);
        // The closing stretch is added only when the page widget's layout is a QHBoxLayout; other
        // layouts are left as they are.
        if (auto *row = qobject_cast<QHBoxLayout *>(page.widget->layout()))
            row->addStretch(1);
    }
}

// ---- hooks ---------------------------------------------------------------------------------

void ConfigEditorPage::applyCaptions(Language lang)
{
    // The qualified call reaches the free function of that name rather than recursing into this
    // member.
    krv::applyCaptions(this, lang);
    m_views->setLanguage(lang);
    // Captions are realigned because the new language changes their text widths.
    alignCaptions();
    // The tab texts are rebuilt from the new language's captions, with the counts of changed
    // parameters added again.
    refreshChangeCounts();
    refreshWindowTitle();
}

void ConfigEditorPage::fillLists()
{
    m_model->fillLists();
}

void ConfigEditorPage::applyStartLayout()
{
    // Only a shell has a session whose register counts can be set from the cfg constants.
    if (m_shell) {
        Session &s = m_shell->context().session;
        s.liveRegisterCount = cfg::LiveRegCount;
        s.parameterRegisterCount = cfg::ParamRegCount;
        s.curveRegisterCount = cfg::CurveRegCount;
    }
    m_model->applyStartLayout();
    // The tab is chosen by position, so reordering the tabs of SSTab2 changes which page this
    // shows.
    topTabs()->setTabVisible(6, true);
}

void ConfigEditorPage::loadFactoryDefaults()
{
    m_model->loadFactoryDefaults();
    // A controller that appeared after construction gets its station-address link here.
    connectStationAddress();
    // The model may already hold these values: tell the window in any case.
    publishModuleType();
    if (m_shell) {
        // The shell's label and the controller's station address are set directly, because the
        // model may report no change if it already held these values.
        m_shell->setModuleLabel(m_model->text(QStringLiteral("Module_Label")));
        if (ControllerSession *c = m_shell->context().controller)
            c->stationAddress().set(m_model->stationAddress());
    }
    // Widgets of other pages that the defaults make invisible are hidden. This step never shows
    // anything again.
    hideForeignItems();
    // The factory defaults are the reference until the first read or load.
    ChangeTracker::of(*m_model).setBaseline();
}

void ConfigEditorPage::loadStandardCurves(int which)
{
    m_model->loadStandardCurves(which);
}

void ConfigEditorPage::setModuleTypeLayout(const QString &moduleTypeName)
{
    // Any name other than exactly "Auto Start Module", including an empty one, selects AMF.
    m_model->setModuleTypeFromController(moduleTypeName == QLatin1String("Auto Start Module") ? ModuleType::AutoStart
                                                                                               : ModuleType::AMF);
    hideForeignItems();
}

bool ConfigEditorPage::engineRunTabShown() const
{
    // This compares the current index only, so it depends on the tab order of SSTab2.
    return topTabs()->currentIndex() == 5;
}

int ConfigEditorPage::acSystemIndex() const
{
    return m_model->value(QStringLiteral("Edit_Misc_ACsys_Combo(0)"));
}

void ConfigEditorPage::versionRead(int version)
{
    m_model->applyVersionGate(version);
}

// ---- display rules of the polling cycle ----------------------------------------------------

const DisplayNames &ConfigEditorPage::displayNames()
{
    using D = DisplayItem;
    using C = DisplayControl;
    // A function-local static is built once, on the first call, so the reference returned stays
    // valid for the whole run.
    static const DisplayNames names = {
        {D::FuelInputFrame, "Frame2(6)", C::GroupBox},
        {D::SensorInputFrame, "Frame2(4)", C::GroupBox},
        {D::FuelInputTypeList, "Comb_Fule_Type", C::ComboBox},
        {D::SensorInputTypeList, "Comb_Sensor_Type", C::ComboBox},
        {D::SensorThresholdCaption, "Hard_Threshold_Label(6)", C::Label},
    };
    return names;
}

void ConfigEditorPage::applyDisplay(const DisplayUpdate &u)
{
    m_displayBinding.apply(u);
}

// ---- counters ------------------------------------------------------------------------------

CounterInputs ConfigEditorPage::counterInputs() const
{
    return m_counters->inputs();
}

void ConfigEditorPage::setCounterRequestHandler(std::function<void(int)> handler)
{
    m_counters->setRequestHandler(std::move(handler));
}

void ConfigEditorPage::bindPollingCycle(PollingCycle &cycle)
{
    // The handler holds a reference to the cycle, so the cycle must stay alive for as long as the
    // counters can send a request.
    setCounterRequestHandler([&cycle](int request) { cycle.setCounterRequest(request); });
    // The cycle pulls the entry texts on demand through this page, so the page must also outlive
    // the cycle's use of this callback.
    cycle.setCounterInputs([this] { return counterInputs(); });
    connect(&cycle, &PollingCycle::liveDecoded, this, &ConfigEditorPage::applyReadings);
    connect(&cycle, &PollingCycle::versionRead, this, &ConfigEditorPage::versionRead);
    // The cycle decodes the fuel-level and sensor inputs by the types these lists show.
    auto *fuel = findChild<QComboBox *>(QStringLiteral("Comb_Fule_Type"));
    auto *sensor = findChild<QComboBox *>(QStringLiteral("Comb_Sensor_Type"));
    // When either list is missing, the index sync is skipped, but the signal connections above are
    // already in place.
    if (!fuel || !sensor)
        return;
    // Both indexes are sent together, whichever list changed.
    const auto sync = [&cycle, fuel, sensor] { cycle.setTypeListIndexes(fuel->currentIndex(), sensor->currentIndex()); };
    // The first call gives the cycle the current indexes before any change signal has fired.
    sync();
    connect(fuel, &QComboBox::currentIndexChanged, this, sync);
    connect(sensor, &QComboBox::currentIndexChanged, this, sync);
}

void ConfigEditorPage::applyReadings(const LiveReadings &readings)
{
    m_counters->applyReadings(readings);
}

void ConfigEditorPage::controllerChanged()
{
    // The counters' "Current module reading" came from another controller.
    m_counters->clearReadings();
}

// ---- the window around the page ------------------------------------------------------------

QList<QWidget *> ConfigEditorPage::foreignWidgets(const QString &name) const
{
    QList<QWidget *> found;
    // Without a shell or a main widget there is nothing outside the page to search.
    if (!m_shell || !m_shell->mainWidget())
        return found;
    // findChildren returns every descendant with this object name. This page and everything inside
    // it are excluded, so only other pages' copies remain.
    for (QWidget *w : m_shell->mainWidget()->findChildren<QWidget *>(name))
        if (w != this && !isAncestorOf(w))
            found.append(w);
    return found;
}

void ConfigEditorPage::onForeignChange(const QString &name, ParameterModel::Prop what)
{
    if (!m_shell)
        return;
    // The module label belongs to the shell, so its text goes there and no widget search is done.
    if (name == QLatin1String("Module_Label") && what == ParameterModel::Prop::Text) {
        m_shell->setModuleLabel(m_model->text(name));
        return;
    }
    // A text change of Label55(0) also pushes the module type to the controller, then falls
    // through so the labels still receive the model's text.
    if (name == QLatin1String("Label55(0)") && what == ParameterModel::Prop::Text)
        if (ControllerSession *c = m_shell->context().controller)
            c->setModuleType(m_model->moduleType());
    // Text changes reach only QLabels. Visibility changes reach only widgets that have a parent,
    // since showing a parentless widget would open it as a window. Other kinds of change are
    // ignored.
    for (QWidget *w : foreignWidgets(name)) {
        if (what == ParameterModel::Prop::Text) {
            if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(m_model->text(name));
        } else if (what == ParameterModel::Prop::Visible && w->parentWidget()) {
            w->setVisible(m_model->isVisible(name));
        }
    }
}

void ConfigEditorPage::publishModuleType()
{
    if (!m_shell)
        return;
    if (ControllerSession *c = m_shell->context().controller)
        c->setModuleType(m_model->moduleType());
    // These labels receive the short caption of the type, not the model's text for Label55(0).
    for (QWidget *w : foreignWidgets(QStringLiteral("Label55(0)")))
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(moduleShortCaption(m_model->moduleType()));
}

void ConfigEditorPage::hideForeignItems()
{
    // Items of other pages that the layout hides (the mains controls of the monitoring page).
    if (!m_shell || !m_shell->mainWidget())
        return;
    // Every named descendant of the main widget is checked against the model's visibility; unnamed
    // widgets are skipped.
    for (QWidget *w : m_shell->mainWidget()->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && w != this && !isAncestorOf(w) && !m_model->isVisible(name))
            w->setVisible(false);
    }
}

void ConfigEditorPage::connectStationAddress()
{
    // The link is made at most once; a call without a controller leaves the flag unset so that a
    // later call can retry.
    if (!m_shell || m_stationConnected)
        return;
    ControllerSession *c = m_shell->context().controller;
    if (!c)
        return;
    StationAddress *a = &c->stationAddress();
    // The link runs both ways: a model change sets the controller's address, and an address change
    // from the controller writes Soft_Addr_HScroll(0) back into the model.
    connect(m_model, &ParameterModel::stationAddressChanged, a, &StationAddress::set);
    connect(a, &StationAddress::changed, this,
            [this](int v) { m_model->setValue(QStringLiteral("Soft_Addr_HScroll(0)"), v); });
    m_stationConnected = true;
}

// ---- changes ---------------------------------------------------------------------------------

} // namespace krv
