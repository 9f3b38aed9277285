#include "presentation/ui/configeditorpage.h"
#include "config/controltable.h"
#include "app/appcontext.h"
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

namespace {

const QString kMainForm = QStringLiteral("MainWindow");

// The two list columns of the digital input rows have no heading, and their parameters share
// one Chinese name per row ("开关量输入 1"): there the column's word is added to tell them apart.
const struct {
    const char *prefix;
    BiText column;
} kUnheadedColumns[] = {
    {"Combo1(", {QT_TRANSLATE_NOOP("krv740", "Active sense")}},
    {"Edit_DIn_Combo(", {QT_TRANSLATE_NOOP3("krv740", "Function", "configeditorpage")}},
};

QString accessibleParameterName(const ParameterDef &def, Language lang)
{
    const QString name = parameterCaption(def, lang);
    if (lang == Language::Chinese)
        for (const auto &c : kUnheadedColumns)
            if (def.id.startsWith(QLatin1String(c.prefix)))
                return name + QStringLiteral(" / ") + c.column.text(lang);
    return name;
}

// The part of a cell that takes the keyboard: the cell itself or, in a box of a text field and
// its arrows, the text field.
QWidget *typingPart(QWidget *cell)
{
    if (cell->focusPolicy() != Qt::NoFocus)
        return cell;
    for (QWidget *w : cell->findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            return w;
    return nullptr;
}

// Index of an array item "Name(i)", -1 when the name has none.
int itemIndex(const QString &name)
{
    const int open = name.indexOf(QLatin1Char('('));
    if (open < 0 || !name.endsWith(QLatin1Char(')')))
        return -1;
    bool ok = false;
    const int i = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
    return ok ? i : -1;
}

bool hasCaption(const QString &name)
{
    return findCaption(kMainForm, name) != nullptr;
}

// A little chart: the curve buttons open the sender-curve editors.
QIcon curveIcon()
{
    QPixmap pm(20, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawLine(2, 1, 2, 14);
    p.drawLine(2, 14, 19, 14);
    p.setPen(QPen(QColor(0, 90, 200), 1.6));
    const QPointF pts[] = {{3, 12}, {7, 10}, {10, 6}, {14, 4}, {18, 3}};
    p.drawPolyline(pts, 5);
    return QIcon(pm);
}

} // namespace

ConfigEditorPage::ConfigEditorPage(ShellApi *shell, ParameterModel *model, QWidget *parent)
    : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("EditorPage"));
    m_lang = shell ? shell->context().session.language : model ? model->language() : Language::English;
    m_model = model ? model : new ParameterModel(m_lang, this);
    m_binder = new EditorBinder(*m_model, this);
    m_counters = new EngineRunEditors(this);
    m_counters->setLanguage(m_lang);
    build();
    m_binder->syncAll();
    alignCaptions();
    m_displayBinding.bind(this, displayNames());

    connect(m_binder, &EditorBinder::foreignChange, this, &ConfigEditorPage::onForeignChange);
    connect(m_model, &ParameterModel::moduleTypeChanged, this, [this] { publishModuleType(); });
    connect(topTabs(), &QTabWidget::currentChanged, this, [this](int index) {
        if (m_shell)
            m_shell->editorTabChanged(index);
    });
    connectStationAddress();

    ChangeTracker &changes = ChangeTracker::of(*m_model);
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
    disconnect(m_binder, nullptr, this, nullptr);
}

// ---- building ------------------------------------------------------------------------------

void ConfigEditorPage::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildTabs();
    // The pages, or the list of modified parameters instead of them.
    m_views = new ParameterViews(*m_model, topTabs(), m_lang);
    connect(m_views, &ParameterViews::parameterChosen, this, &ConfigEditorPage::jumpTo);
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
        for (QVBoxLayout *c : page.columns)
            c->addStretch(1);
        if (auto *row = qobject_cast<QHBoxLayout *>(page.widget->layout()))
            row->addStretch(1);
    }
}

void ConfigEditorPage::buildTabs()
{
    for (const EditorTabs &t : editorTabs()) {
        auto *tabs = new QTabWidget;
        tabs->setObjectName(QLatin1String(t.name));
        m_tabs.insert(tabs->objectName(), tabs);
        for (int i = 0; i < t.count; ++i) {
            const QString key = QStringLiteral("%1:%2").arg(tabs->objectName()).arg(i);
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("%1_Page(%2)").arg(tabs->objectName()).arg(i));
            tabs->addTab(page, tabCaption(tabs->objectName(), i, m_lang));
            m_pages[key].widget = page;
        }
        if (*t.page) {
            // A tab control inside a page of another one fills that page.
            QWidget *host = m_pages[QLatin1String(t.page)].widget;
            auto *l = new QVBoxLayout(host);
            l->setContentsMargins(4, 4, 4, 4);
            l->addWidget(tabs);
        }
    }
    // Pages that hold frames scroll when the window is small.
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->widget->layout())
            continue;
        auto *outer = new QVBoxLayout(it->widget);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        content->setObjectName(it->widget->objectName() + QStringLiteral("_Content"));
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(12);
        scroll->setWidget(content);
        outer->addWidget(scroll);
        it->widget = content;
    }
    topTabs()->setUsesScrollButtons(false);
}

QWidget *ConfigEditorPage::tabPage(const QString &tabControl, int index) const
{
    QTabWidget *t = m_tabs.value(tabControl);
    return t ? t->widget(index) : nullptr;
}

ConfigEditorPage::Page &ConfigEditorPage::pageOf(const QString &key)
{
    return m_pages[key];
}

void ConfigEditorPage::addFrame(const EditorPlacement &p)
{
    const QString name = QLatin1String(p.frame);
    const QString where = QLatin1String(p.where);
    auto *box = new QGroupBox(hasCaption(name) ? caption(name, m_lang) : QString());
    box->setObjectName(name);
    Frame f;
    f.box = box;
    f.bands = new QVBoxLayout(box);
    f.bands->setContentsMargins(8, 6, 8, 6);
    f.grid = new QGridLayout;
    f.grid->setHorizontalSpacing(8);
    f.grid->setVerticalSpacing(4);
    f.bands->addLayout(f.grid);
    if (where.contains(QLatin1Char(':'))) {
        Page &page = pageOf(where);
        auto *row = qobject_cast<QHBoxLayout *>(page.widget->layout());
        while (page.columns.size() <= p.column) {
            auto *c = new QVBoxLayout;
            c->setSpacing(8);
            page.columns.append(c);
            row->addLayout(c);
        }
        page.columns[p.column]->addWidget(box);
        f.page = where;
    } else {
        Frame &parent = m_frames[where];
        f.page = parent.page;
        if (p.column == 0 || !parent.lastBand) {
            auto *band = new QWidget;
            auto *h = new QHBoxLayout(band);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(8);
            parent.bands->addWidget(band);
            parent.lastBand = band;
        }
        auto *h = static_cast<QHBoxLayout *>(parent.lastBand->layout());
        h->addWidget(box, 0, Qt::AlignTop);
    }
    m_frames.insert(name, f);
    m_binder->track(box);
}

void ConfigEditorPage::addRow(const EditorPlacement &p)
{
    Frame &f = m_frames[QLatin1String(p.where)];
    QStringList cells;
    for (const char *c : p.cells)
        if (c)
            cells << QString::fromUtf8(c);
    // The row's control: the parts of the row are shown with it.
    QString owner;
    for (const QString &c : cells)
        if (findControl(c) && !c.contains(QLatin1Char('='))) {
            owner = findControl(c)->name;
            break;
        }
    const int row = f.rows++;
    int col = 0;
    // What a screen reader says: a parameter's controls by the parameter's name, the row's other
    // fields (the counters) by the row's caption label or else by the frame's title.
    QLabel *rowCaption = nullptr;
    QList<QWidget *> fields, unnamed;
    auto nameAfterParameter = [this](const QString &id, const QList<QWidget *> &controls) {
        if (const ParameterDef *def = findParameter(id))
            for (QWidget *c : controls)
                c->setAccessibleName(accessibleParameterName(*def, m_lang));
    };
    for (const QString &cell : cells) {
        if (cell.startsWith(QLatin1Char('~'))) {
            col += cell.mid(1).toInt();
            continue;
        }
        const ControlInfo *info = findControl(cell);
        if (info && info->kind == ControlKind::Slider) {
            const auto parts = m_binder->createSlider(*info);
            f.grid->addWidget(parts.minCaption, row, col);
            f.grid->addWidget(parts.slider, row, col + 1);
            f.grid->addWidget(parts.maxCaption, row, col + 2);
            f.grid->addWidget(parts.value, row, col + 3);
            f.grid->addWidget(parts.entry, row, col + 4);
            f.grid->setColumnStretch(col + 1, 1);
            nameAfterParameter(info->name, {parts.slider, parts.entry});
            fields << parts.slider << parts.entry;
            m_pageOfParameter.insert(info->name, f.page);
            f.hasSlider = true;
            if (cells.first() != cell) {
                Page &page = pageOf(f.page);
                page.minCaptions.append(parts.minCaption);
                page.maxCaptions.append(parts.maxCaption);
                page.values.append(parts.value);
            }
            col += 5;
            continue;
        }
        int span = 1;
        QLabel *captionLabel = nullptr;
        QWidget *w = makeCell(cell, span, owner, &captionLabel);
        if (findParameter(cell))
            m_pageOfParameter.insert(cell, f.page);
        if (captionLabel && !rowCaption)
            rowCaption = captionLabel;
        for (UpDown *arrows : w->findChildren<UpDown *>())
            nameStepArrows(arrows->upButton(), arrows->downButton(), m_lang);
        if (QWidget *field = typingPart(w); field && !qobject_cast<QAbstractButton *>(field)) {
            if (info)
                nameAfterParameter(info->name, {field});
            fields.append(field);
            if (field->accessibleName().isEmpty())
                unnamed.append(field);
        }
        if (cells.size() == 1) {
            f.grid->addWidget(w, row, 0, 1, -1, qobject_cast<QPushButton *>(w) ? Qt::AlignRight : Qt::Alignment());
        } else {
            f.grid->addWidget(w, row, col, 1, span, span > 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment());
            if (captionLabel && col == 0)
                pageOf(f.page).captions.append(captionLabel);
        }
        col += span;
    }
    if (rowCaption && !fields.isEmpty())
        rowCaption->setBuddy(fields.first());
    for (QWidget *field : std::as_const(unnamed))
        field->setAccessibleName(rowCaption ? captionName(rowCaption) : f.box->title());
    for (QWidget *field : std::as_const(fields))
        if (auto *list = qobject_cast<QComboBox *>(field); list && !(rowCaption && rowCaption->buddy() == list))
            nameListBox(list, list->accessibleName());
}

QWidget *ConfigEditorPage::makeCell(const QString &cell, int &span, const QString &owner, QLabel **captionOut)
{
    span = 1;
    if (const ControlInfo *info = findControl(cell)) {
        QWidget *w = m_binder->create(*info);
        if (hasCaption(info->name)) // check boxes and option buttons
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                b->setText(caption(info->name, m_lang));
        if (info->kind == ControlKind::List || info->kind == ControlKind::Spinner)
            span = 3;
        return w;
    }
    const int index = itemIndex(cell);
    if (cell.startsWith(QLatin1String("RunText(")))
        return m_counters->createEntry(index);
    if (cell.startsWith(QLatin1String("Run_Label(")))
        return m_counters->createReading(index);
    if (EngineRunEditors::requestOf(cell)) {
        QPushButton *b = m_counters->createSetButton(cell);
        b->setText(caption(cell, m_lang));
        return b;
    }
    if (cell.endsWith(QLatin1String("_Command"))) {
        QPushButton *b = makeCurveButton(cell);
        m_binder->track(b, owner);
        return b;
    }
    auto *label = new QLabel;
    const int eq = cell.indexOf(QLatin1Char('='));
    if (cell.startsWith(QLatin1Char('#'))) {
        label->setText(cell.mid(1));
    } else if (eq > 0) {
        label->setObjectName(cell.left(eq));
        label->setText(cell.mid(eq + 1));
    } else {
        label->setObjectName(cell);
        label->setText(caption(cell, m_lang));
        *captionOut = label;
    }
    m_binder->track(label, owner);
    return label;
}

QPushButton *ConfigEditorPage::makeCurveButton(const QString &name)
{
    auto *b = new QPushButton;
    b->setObjectName(name);
    b->setIcon(curveIcon());
    b->setIconSize(QSize(20, 16));
    b->setFixedSize(32, 24);
    b->setToolTip(krv::toolTip(name, m_lang));
    b->setAccessibleName(ViewCurveName.text(m_lang));
    connect(b, &QPushButton::clicked, this, [this, name] {
        if (m_curveOpener)
            m_curveOpener(name);
        emit curveEditRequested(name);
    });
    return b;
}

void ConfigEditorPage::alignCaptions()
{
    auto equalise = [](const QList<QLabel *> &labels, bool keepOwnMinimum) {
        int width = 0;
        for (QLabel *l : labels) {
            if (!keepOwnMinimum)
                l->setMinimumWidth(0);
            width = std::max({width, l->sizeHint().width(), l->minimumWidth()});
        }
        for (QLabel *l : labels)
            l->setMinimumWidth(width);
    };
    for (Page &page : m_pages) {
        equalise(page.captions, false);
        equalise(page.minCaptions, false);
        equalise(page.maxCaptions, false);
        equalise(page.values, true); // sized for their widest value when made
    }
}

// ---- hooks ---------------------------------------------------------------------------------

void ConfigEditorPage::applyCaptions(Language lang)
{
    krv::applyCaptions(this, lang);
    m_views->setLanguage(lang);
    alignCaptions();
    refreshChangeCounts();
    refreshWindowTitle();
}

void ConfigEditorPage::fillLists()
{
    m_model->fillLists();
}

void ConfigEditorPage::applyStartLayout()
{
    if (m_shell) {
        Session &s = m_shell->context().session;
        s.liveRegisterCount = cfg::LiveRegCount;
        s.parameterRegisterCount = cfg::ParamRegCount;
        s.curveRegisterCount = cfg::CurveRegCount;
    }
    m_model->applyStartLayout();
    topTabs()->setTabVisible(6, true);
}

void ConfigEditorPage::loadFactoryDefaults()
{
    m_model->loadFactoryDefaults();
    connectStationAddress();
    // The model may already hold these values: tell the window in any case.
    publishModuleType();
    if (m_shell) {
        m_shell->setModuleLabel(m_model->text(QStringLiteral("Module_Label")));
        if (ControllerSession *c = m_shell->context().controller)
            c->stationAddress().set(m_model->stationAddress());
    }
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
    m_model->setModuleTypeFromController(moduleTypeName == QLatin1String("Auto Start Module") ? ModuleType::AutoStart
                                                                                               : ModuleType::AMF);
    hideForeignItems();
}

bool ConfigEditorPage::engineRunTabShown() const
{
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
    setCounterRequestHandler([&cycle](int request) { cycle.setCounterRequest(request); });
    cycle.setCounterInputs([this] { return counterInputs(); });
    connect(&cycle, &PollingCycle::liveDecoded, this, &ConfigEditorPage::applyReadings);
    connect(&cycle, &PollingCycle::versionRead, this, &ConfigEditorPage::versionRead);
    // The cycle decodes the fuel-level and sensor inputs by the types these lists show.
    auto *fuel = findChild<QComboBox *>(QStringLiteral("Comb_Fule_Type"));
    auto *sensor = findChild<QComboBox *>(QStringLiteral("Comb_Sensor_Type"));
    if (!fuel || !sensor)
        return;
    const auto sync = [&cycle, fuel, sensor] { cycle.setTypeListIndexes(fuel->currentIndex(), sensor->currentIndex()); };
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
    if (!m_shell || !m_shell->mainWidget())
        return found;
    for (QWidget *w : m_shell->mainWidget()->findChildren<QWidget *>(name))
        if (w != this && !isAncestorOf(w))
            found.append(w);
    return found;
}

void ConfigEditorPage::onForeignChange(const QString &name, ParameterModel::Prop what)
{
    if (!m_shell)
        return;
    if (name == QLatin1String("Module_Label") && what == ParameterModel::Prop::Text) {
        m_shell->setModuleLabel(m_model->text(name));
        return;
    }
    if (name == QLatin1String("Label55(0)") && what == ParameterModel::Prop::Text)
        if (ControllerSession *c = m_shell->context().controller)
            c->setModuleType(m_model->moduleType());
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
    for (QWidget *w : foreignWidgets(QStringLiteral("Label55(0)")))
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(moduleShortCaption(m_model->moduleType()));
}

void ConfigEditorPage::hideForeignItems()
{
    // Items of other pages that the layout hides (the mains controls of the monitoring page).
    if (!m_shell || !m_shell->mainWidget())
        return;
    for (QWidget *w : m_shell->mainWidget()->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && w != this && !isAncestorOf(w) && !m_model->isVisible(name))
            w->setVisible(false);
    }
}

void ConfigEditorPage::connectStationAddress()
{
    if (!m_shell || m_stationConnected)
        return;
    ControllerSession *c = m_shell->context().controller;
    if (!c)
        return;
    StationAddress *a = &c->stationAddress();
    connect(m_model, &ParameterModel::stationAddressChanged, a, &StationAddress::set);
    connect(a, &StationAddress::changed, this,
            [this](int v) { m_model->setValue(QStringLiteral("Soft_Addr_HScroll(0)"), v); });
    m_stationConnected = true;
}

// ---- search ----------------------------------------------------------------------------------

namespace {

// Shows the pages that hold `w`: every tab control above it selects the page it lies on.
void showTabsOf(QWidget *w)
{
    QList<QPair<QTabWidget *, QWidget *>> path;
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(w))
                    path.prepend({tabs, tabs->widget(i)});
    for (const auto &[tabs, page] : path)
        tabs->setCurrentWidget(page);
}

} // namespace

void ConfigEditorPage::buildSearch(QVBoxLayout *layout)
{
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("ParameterSearch"));
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Find a parameter (Ctrl+F)")));
    m_search->setMaximumWidth(360);
    m_search->setAccessibleName(m_search->placeholderText());
    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("ParameterSearchResults"));
    m_results->setMaximumHeight(160);
    m_results->setItemDelegate(new KeyColumnDelegate(m_results));
    m_results->hide();
    m_results->setAccessibleName(m_search->placeholderText());
    // Beside the search box: the typed value the editor refused last, and why.
    m_refusal = new QLabel;
    m_refusal->setObjectName(QStringLiteral("TypedRefusal_Label"));
    m_refusal->setStyleSheet(QStringLiteral("QLabel { background-color: #ffc8c8; color: #b00000; padding: 1px 6px; }"));
    m_refusal->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_refusal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // never widens the window
    m_refusal->hide();
    connect(m_binder, &EditorBinder::refusalChanged, this, [this](const QString &notice) {
        m_refusal->setText(notice);
        m_refusal->setToolTip(notice);
        m_refusal->setVisible(!notice.isEmpty());
    });
    auto *row = new QHBoxLayout;
    row->addWidget(m_search, 1);
    row->addWidget(m_refusal, 2);
    row->addStretch(1);
    row->addWidget(m_views->modifiedButton());
    layout->addLayout(row);
    layout->addWidget(m_results);
    connect(m_search, &QLineEdit::textChanged, this, [this] { updateSearchResults(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_results->count() > 0)
            jumpTo(m_results->item(m_results->currentRow() < 0 ? 0 : m_results->currentRow())->data(Qt::UserRole).toString());
    });
    connect(m_results, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { jumpTo(item->data(Qt::UserRole).toString()); });
    connect(m_results, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { jumpTo(item->data(Qt::UserRole).toString()); });
    m_search->installEventFilter(this);
    auto *find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        if (!isVisible())
            return;
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
}

bool ConfigEditorPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Up and Down choose among the hits while the typing stays in the box; Enter opens the
        // hit chosen (the highlighted row).
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && m_results->isVisible() && m_results->count() > 0) {
            const int row = std::clamp(m_results->currentRow() + (key == Qt::Key_Down ? 1 : -1), 0,
                                       m_results->count() - 1);
            m_results->setCurrentRow(row);
            m_results->scrollToItem(m_results->item(row));
            return true;
        }
        if (key == Qt::Key_Escape && !m_search->text().isEmpty()) {
            m_search->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QStringList ConfigEditorPage::matchingParameters(const QString &text)
{
    QStringList out;
    const QString needle = text.trimmed();
    if (needle.isEmpty())
        return out;
    for (const ParameterDef &d : parameterDefinitions())
        if (parameterCaption(d, Language::English).contains(needle, Qt::CaseInsensitive)
            || parameterCaption(d, Language::Chinese).contains(needle, Qt::CaseInsensitive)
            || d.key.contains(needle, Qt::CaseInsensitive))
            out << d.id;
    return out;
}

void ConfigEditorPage::updateSearchResults()
{
    m_results->clear();
    for (const QString &id : matchingParameters(m_search->text())) {
        const ParameterDef *d = findParameter(id);
        QString where;
        const QString page = m_pageOfParameter.value(id);
        const int colon = page.indexOf(QLatin1Char(':'));
        if (colon > 0)
            where = tabCaption(page.left(colon), page.mid(colon + 1).toInt(), m_lang).trimmed();
        auto *item = new QListWidgetItem(parameterCaption(*d, m_lang) + (where.isEmpty() ? QString() : QStringLiteral("  —  ") + where));
        item->setData(Qt::UserRole, id);
        item->setData(KeyColumnDelegate::KeyRole, d->key);
        item->setToolTip(item->text() + QLatin1Char('\n') + d->key);
        m_results->addItem(item);
    }
    m_results->setVisible(m_results->count() > 0);
    if (m_results->count() > 0)
        m_results->setCurrentRow(0);
}

void ConfigEditorPage::jumpTo(const QString &id)
{
    QWidget *target = m_binder->focusWidget(id);
    if (!target)
        return;
    m_views->showPages();
    showTabsOf(target);
    for (QWidget *p = target->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            scroll->ensureWidgetVisible(target);
            break;
        }
    m_results->hide();
    m_results->setAccessibleName(m_search->placeholderText());
    if (target->isVisibleTo(this))
        target->setFocus(Qt::OtherFocusReason);
}

// ---- changes ---------------------------------------------------------------------------------

int ConfigEditorPage::changedCount(const QString &tabControl, int index) const
{
    const QString key = QStringLiteral("%1:%2").arg(tabControl).arg(index);
    // Tab controls that stand on this page count with it.
    QStringList keys{key};
    for (const EditorTabs &t : editorTabs())
        if (QLatin1String(t.page) == key)
            for (int i = 0; i < t.count; ++i)
                keys << QStringLiteral("%1:%2").arg(QLatin1String(t.name)).arg(i);
    int n = 0;
    for (const QString &id : ChangeTracker::of(*m_model).modifiedIds())
        if (keys.contains(m_pageOfParameter.value(id)))
            ++n;
    return n;
}

void ConfigEditorPage::refreshChangeCounts()
{
    for (const EditorTabs &t : editorTabs()) {
        QTabWidget *tabs = m_tabs.value(QLatin1String(t.name));
        for (int i = 0; i < t.count; ++i) {
            const int n = changedCount(QLatin1String(t.name), i);
            const QString base = tabCaption(QLatin1String(t.name), i, m_lang);
            const QString text = n > 0 ? QStringLiteral("%1 (%2)").arg(base.trimmed()).arg(n) : base;
            if (tabs->tabText(i) != text)
                tabs->setTabText(i, text);
        }
    }
}

void ConfigEditorPage::refreshWindowTitle()
{
    QWidget *w = window();
    if (!w || w == this)
        return;
    QString title = w->windowTitle();
    if (!m_titleSuffix.isEmpty() && title.endsWith(m_titleSuffix))
        title.chop(m_titleSuffix.size());
    m_titleSuffix.clear();
    if (ChangeTracker::of(*m_model).hasUnsavedChanges())
        m_titleSuffix = pick(m_lang, QT_TRANSLATE_NOOP("krv740", " - unsaved changes"));
    w->setWindowTitle(title + m_titleSuffix);
}

} // namespace krv
