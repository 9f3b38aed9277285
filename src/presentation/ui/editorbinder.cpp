/*
 * Creates the editor widgets for parameters and keeps them in step with a ParameterModel in both
 * directions. A slider comes with a value label, two end captions and a typed entry; a text box
 * comes with an up-down control; checks, options and lists stand alone. A user edit is written to
 * the model, and the widget is then refreshed from the model, so a refused or adjusted value
 * springs back. Model changes arrive in onChanged and are routed by kind to the refresh methods; a
 * change that no editor here owns is emitted as foreignChange. m_syncing counts nested refreshes
 * so that signals raised while pushing model values are not fed back. ChangeTracker state and the
 * single refused typed value drive the tooltips and tints of refreshMarks.
 */
#include "presentation/ui/editorbinder.h"
#include "config/changetracker.h"
#include "config/parameterdefs.h"
#include "presentation/ui/numberentry.h"
#include "presentation/ui/selectonfocus.h"
#include "presentation/ui/updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QEvent>
#include <QSignalBlocker>
#include <cmath>

namespace krv {

namespace {

using Prop = ParameterModel::Prop;

// End captions that the module-type layout names.
struct EndNames {
    // The object name of the slider.
    const char *slider;
    // The object names of its end captions, used instead of the "_Min" and "_Max" suffixes.
    const char *minimum;
    const char *maximum;
};
// Only these sliders take their end captions' names from this table; minimumCaptionName() and
// maximumCaptionName() build all the others from suffixes.
constexpr EndNames kEndNames[] = {
    {"Mains_LV_HScroll", "ADJ_Label(17)", "ADJ_Label(8)"},
    {"Mains_OV_HScroll", "ADJ_Label(19)", "ADJ_Label(11)"},
    {"Start_Timers_HScroll(0)", "time_min(0)", "Label28(0)"},
    {"Start_Timers_HScroll(1)", "time_min(1)", "Label28(1)"},
};

// Widest text a value label can show, so that the columns do not move while sliding.
QString widestValueText(const ControlInfo &info)
{
    QStringList candidates;
    // A threshold label can show either format, so a sample value of each is measured.
    if (info.format == LabelFormat::SensorThreshold) {
        candidates << formatValueLabel(LabelFormat::Pressure, {}, 400) << formatValueLabel(LabelFormat::Temperature, {}, 140);
    } else if (info.format == LabelFormat::OverCurrent) {
        candidates << formatValueLabel(info, info.maximum, 6000);
    } else {
        // Otherwise the formatted texts of the two ends of the range are compared.
        candidates << formatValueLabel(info, info.minimum) << formatValueLabel(info, info.maximum);
    }
    QString widest;
    // Texts are compared by character count rather than pixel width; on a tie the first candidate
    // stays.
    for (const QString &c : candidates)
        if (c.size() > widest.size())
            widest = c;
    return widest;
}

} // namespace

EditorBinder::EditorBinder(ParameterModel &model, QObject *parent) : QObject(parent), m_model(model)
{
    connect(&m_model, &ParameterModel::changed, this, &EditorBinder::onChanged);
    ChangeTracker &changes = ChangeTracker::of(m_model);
    // A change mark and an out-of-range mark both redraw the parameter's tooltip and tint.
    connect(&changes, &ChangeTracker::modifiedChanged, this, [this](const QString &id) { refreshMarks(id); });
    connect(&changes, &ChangeTracker::outOfRangeChanged, this, [this](const QString &id) { refreshMarks(id); });
}

QString EditorBinder::entryName(const QString &slider)
{
    // For example, "Sensor_HScroll" gives "Sensor_HScroll_Entry".
    return slider + QStringLiteral("_Entry");
}

int EditorBinder::sensorKind() const
{
    return m_model.value(QStringLiteral("Comb_Sensor_Type"));
}

void EditorBinder::guardWheel(QWidget *w)
{
    w->setFocusPolicy(Qt::StrongFocus); // the wheel alone never gives the focus
    // With the filter installed, eventFilter() keeps the wheel from changing the value of an
    // editor that has no focus.
    w->installEventFilter(this);
}

QString EditorBinder::minimumCaptionName(const QString &slider)
{
    for (const auto &e : kEndNames)
        if (slider == QLatin1String(e.slider))
            return QLatin1String(e.minimum);
    // For example, a slider "X" that is not in kEndNames gets the caption "X_Min".
    return slider + QStringLiteral("_Min");
}

QString EditorBinder::maximumCaptionName(const QString &slider)
{
    for (const auto &e : kEndNames)
        if (slider == QLatin1String(e.slider))
            return QLatin1String(e.maximum);
    return slider + QStringLiteral("_Max");
}

void EditorBinder::registerNamed(const QString &name, QWidget *w)
{
    w->setObjectName(name);
    // Every created widget is findable through widget(), even one that is never tracked.
    m_named.insert(name, w);
}

EditorBinder::SliderParts EditorBinder::createSlider(const ControlInfo &info)
{
    SliderParts p;
    p.slider = new QSlider(Qt::Horizontal);
    registerNamed(info.name, p.slider);
    p.slider->setSingleStep(info.smallStep);
    p.slider->setPageStep(info.largeStep);
    p.slider->setMinimumWidth(200);
    p.slider->setFocusPolicy(Qt::StrongFocus);
    p.value = new QLabel;
    registerNamed(info.label, p.value);
    // The width is fixed from the widest possible text plus 8 px, so the neighbouring columns do
    // not shift while the slider moves.
    p.value->setMinimumWidth(QFontMetrics(p.value->font()).horizontalAdvance(widestValueText(info)) + 8);
    p.minCaption = new QLabel;
    p.minCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registerNamed(minimumCaptionName(info.name), p.minCaption);
    p.maxCaption = new QLabel;
    registerNamed(maximumCaptionName(info.name), p.maxCaption);
    const QString name = info.name;
    // The slider and its value label are kept by separate keys: the parameter name and info.label.
    m_sliders.insert(name, p.slider);
    m_sliderParts.insert(name, Slider{p.slider, p.minCaption, p.maxCaption});
    m_labels.insert(info.label, p.value);
    connect(p.slider, &QSlider::valueChanged, this, [this, name](int v) {
        // Pushes from the model raise valueChanged too; the counter makes them return here.
        if (m_syncing)
            return;
        m_model.setValue(name, v);
        refreshValue(name); // a refused value springs back
    });
    guardWheel(p.slider);

    // Typed entry: editor units, committed on Enter or when it loses the focus.
    const ParameterDef *def = findParameter(name);
    auto *entry = new NumberEntry;
    p.entry = entry;
    registerNamed(entryName(name), entry);
    // With keyboard tracking off, valueChanged fires only on Enter, on focus loss or on a step,
    // not on every keystroke.
    entry->setKeyboardTracking(false);
    entry->setAccelerated(true);
    // Without a definition, the entry shows whole numbers and steps by 1.0.
    entry->setDecimals(def ? def->decimals : 0);
    // The step is in editor units: a model step of 1 with a scale of 10 gives 0.1.
    entry->setSingleStep(def ? double(def->step) / def->scale : 1.0);
    entry->setAlignment(Qt::AlignRight);
    guardWheel(entry);
    selectAllOnFocus(entry);
    m_entries.insert(name, entry);
    // Committed by Enter, by leaving the box or by a step: the model takes the number or refuses
    // it, and the entry shows the value the control holds afterwards.
    connect(entry, &QDoubleSpinBox::valueChanged, this, [this, name, entry](double v) {
        if (m_syncing)
            return;
        // The model receives both the number and the text as typed, and its verdict decides
        // whether a refusal is shown or cleared.
        showVerdict(name, enterTypedNumber(m_model, name, v, entry->cleanText()));
        refreshValue(name);
        // Reselecting the text lets the next number be typed straight over the old one.
        if (entry->hasFocus())
            entry->selectAll();
    });
    // The slider is tracked under its own name. The other parts are owned by the parameter, so
    // they are hidden together with it.
    track(p.slider);
    track(p.value, name);
    track(p.minCaption, name);
    track(p.maxCaption, name);
    track(p.entry, name);
    return p;
}

QWidget *EditorBinder::createSpinner(const ControlInfo &info)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *edit = new QLineEdit;
    registerNamed(info.name, edit);
    // The box is sized for seven digits plus 12 px of margin.
    edit->setMaximumWidth(QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("0000000")) + 12);
    auto *upDown = new UpDown;
    registerNamed(info.label, upDown);
    upDown->setBuddy(edit);
    upDown->setSingleStep(info.smallStep);
    layout->addWidget(edit);
    layout->addWidget(upDown);
    if (!info.unit.isEmpty()) {
        // The unit label is neither registered nor tracked, so it is not reached by name or by
        // visibility changes.
        auto *unit = new QLabel(info.unit.trimmed());
        layout->addWidget(unit);
    }
    layout->addStretch(1);
    const QString name = info.name;
    m_textBoxes.insert(name, edit);
    m_upDowns.insert(name, upDown);
    // textEdited fires only for the user's typing, so the setText calls of refreshText() do not
    // come back here.
    connect(edit, &QLineEdit::textEdited, this, [this, name](const QString &t) {
        m_model.setText(name, t);
        // New typing in the box that holds the refusal clears that refusal.
        if (m_refusedId == name)
            showVerdict(name, TypedValue{true, m_model.value(name), {}, {}}); // being put right
    });
    // Focus loss also commits, through eventFilter(), so a box left by clicking elsewhere is
    // committed as well.
    connect(edit, &QLineEdit::editingFinished, this, [this, name] { commitTextBox(name); });
    selectAllOnFocus(edit);
    connect(upDown, &UpDown::stepped, this, [this, name, upDown](int direction) {
        const int v = m_model.value(name);
        // For example, a value of 5, a step of 1, direction -1 and a minimum of 5 give a target of
        // 5: the model is not touched, but both the control and the text are still refreshed.
        const int target = std::clamp(v + direction * upDown->singleStep(), m_model.minimum(name), m_model.maximum(name));
        if (target != v)
            m_model.setValue(name, target);
        refreshValue(name);
        refreshText(name);
    });
    // The filter is installed here for the FocusOut commit.
    edit->installEventFilter(this);
    guardWheel(upDown);
    track(edit);
    track(upDown, name);
    return box;
}

QCheckBox *EditorBinder::createCheck(const ControlInfo &info)
{
    auto *c = new QCheckBox;
    registerNamed(info.name, c);
    const QString name = info.name;
    m_checks.insert(name, c);
    // A change made from code counts as a click, as a user's would.
    connect(c, &QCheckBox::toggled, this, [this, name](bool on) {
        if (m_syncing)
            return;
        m_model.setValue(name, on ? 1 : 0);
        // The model decides the final state; refreshing afterwards shows it even when it differs
        // from the click.
        refreshValue(name); // the crank rule may check it again
    });
    track(c);
    return c;
}

QRadioButton *EditorBinder::createOption(const ControlInfo &info)
{
    auto *r = new QRadioButton;
    registerNamed(info.name, r);
    r->setAutoExclusive(false); // the model clears the other options of the group
    const QString name = info.name;
    m_options.insert(name, r);
    connect(r, &QRadioButton::toggled, this, [this, name](bool on) {
        if (m_syncing)
            return;
        // Unchecking writes nothing, and the refresh below then restores the model's checked
        // state.
        if (on)
            m_model.setValue(name, 1);
        refreshValue(name); // an option is cleared only by choosing another one
    });
    track(r);
    return r;
}

QComboBox *EditorBinder::createList(const ControlInfo &info)
{
    auto *c = new QComboBox;
    registerNamed(info.name, c);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    guardWheel(c);
    const QString name = info.name;
    m_lists.insert(name, c);
    connect(c, &QComboBox::currentIndexChanged, this, [this, name](int index) {
        if (m_syncing)
            return;
        // The list index is stored as the parameter's value.
        m_model.setValue(name, index);
        refreshValue(name);
    });
    track(c);
    return c;
}

QWidget *EditorBinder::create(const ControlInfo &info)
{
    switch (info.kind) {
    case ControlKind::Slider: return createSlider(info).slider;
    case ControlKind::Spinner: return createSpinner(info);
    case ControlKind::Check: return createCheck(info);
    case ControlKind::Option: return createOption(info);
    case ControlKind::List: return createList(info);
    }
    // Reached only for a kind that the switch does not list; the caller gets null.
    return nullptr;
}

bool EditorBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        // Without the keyboard focus the wheel belongs to the page (its scroll area).
        auto *w = qobject_cast<QWidget *>(watched);
        // Returning true stops the unfocused editor from using the wheel. Because the event is
        // left unaccepted, Qt passes it on to the parent widgets.
        if (w && !w->hasFocus()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        // A commit is made only when the watched object is the registered text box of that name.
        const QString name = watched->objectName();
        if (m_textBoxes.value(name) == watched)
            commitTextBox(name);
    }
    return QObject::eventFilter(watched, event);
}

void EditorBinder::track(QWidget *w, const QString &owner)
{
    // The new entry's index links the name and owner lookups to m_tracked.
    const int i = m_tracked.size();
    m_tracked.append(Tracked{w, owner});
    // An unnamed widget can be reached only through its owner.
    if (!w->objectName().isEmpty()) {
        m_byName.insert(w->objectName(), i);
        m_named.insert(w->objectName(), w);
    }
    if (!owner.isEmpty())
        m_byOwner.insert(owner, i);
}

QWidget *EditorBinder::widget(const QString &name) const
{
    return m_named.value(name, nullptr);
}

void EditorBinder::syncAll()
{
    // The range is set before the value, so the value is not clamped to a stale range.
    for (auto it = m_sliders.cbegin(); it != m_sliders.cend(); ++it) {
        refreshRange(it.key());
        refreshValue(it.key());
    }
    // refreshEntries() also sets each list's current index after filling it.
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it)
        refreshEntries(it.key());
    for (auto it = m_textBoxes.cbegin(); it != m_textBoxes.cend(); ++it) {
        refreshRange(it.key());
        refreshValue(it.key());
        refreshText(it.key());
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        refreshValue(it.key());
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        refreshValue(it.key());
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it) {
        refreshText(it.key());
        refreshColor(it.key());
    }
    // Visibility is applied once the values are in place; widgets without a parent are skipped by
    // applyVisible().
    for (const Tracked &t : std::as_const(m_tracked))
        applyVisible(t);
    // Parameters with no editor here return early in refreshMarks().
    for (const ParameterDef &d : parameterDefinitions())
        refreshMarks(d.id);
}

void EditorBinder::onChanged(const QString &name, ParameterModel::Prop what)
{
    bool handled = false;
    // Any new value for the refused parameter, whatever its source, clears the refusal.
    if (what == Prop::Value && name == m_refusedId)
        showVerdict(name, TypedValue{true, m_model.value(name), {}, {}});
    switch (what) {
    case Prop::Value: handled = refreshValue(name); break;
    case Prop::Text: handled = refreshText(name); break;
    case Prop::Entries:
        // refreshEntries() does nothing for a name that has no list, so the list check alone
        // decides whether the change was handled.
        handled = m_lists.contains(name);
        refreshEntries(name);
        break;
    case Prop::Visible: handled = refreshVisible(name); break;
    case Prop::Range:
        handled = m_sliders.contains(name) || m_upDowns.contains(name);
        refreshRange(name);
        break;
    case Prop::Color:
        handled = m_labels.contains(name);
        refreshColor(name);
        break;
    }
    // The end captions of the sensor threshold follow the sensor's kind.
    if (what == Prop::Value && m_lists.contains(name)) {
        for (auto it = m_sliderParts.cbegin(); it != m_sliderParts.cend(); ++it)
            refreshEndCaptions(it.value(), it.key());
        // The sensor's kind also sets the threshold entry's unit suffix, range and help text.
        if (name == QLatin1String("Comb_Sensor_Type")) {
            refreshEntryRange(QStringLiteral("Sensor_HScroll"));
            refreshMarks(QStringLiteral("Sensor_HScroll"));
        }
    }
    // Changes that no editor here owns are left to the page, which searches for same-named widgets
    // outside it.
    if (!handled)
        emit foreignChange(name, what);
}

bool EditorBinder::refreshValue(const QString &name)
{
    // Checks and options are not signal-blocked, so their handlers rely on this counter to ignore
    // the push.
    ++m_syncing;
    bool found = true;
    if (QSlider *s = m_sliders.value(name)) {
        QSignalBlocker b(s);
        s->setValue(m_model.value(name));
        // A slider's typed entry is refreshed together with it.
        refreshEntry(name);
    } else if (UpDown *u = m_upDowns.value(name)) {
        u->setValue(m_model.value(name));
    } else if (QCheckBox *c = m_checks.value(name)) {
        c->setChecked(m_model.value(name) != 0);
    } else if (QRadioButton *r = m_options.value(name)) {
        r->setChecked(m_model.value(name) != 0);
    } else if (QComboBox *l = m_lists.value(name)) {
        QSignalBlocker b(l);
        l->setCurrentIndex(m_model.value(name));
    } else {
        // No editor of this name exists; onChanged() then reports the change as foreign.
        found = false;
    }
    --m_syncing;
    return found;
}

bool EditorBinder::refreshText(const QString &name)
{
    if (QLineEdit *e = m_textBoxes.value(name)) {
        const QString t = m_model.text(name);
        // Skipping equal text keeps the cursor in place: typing sets the model text, which comes
        // back here with the same text.
        if (e->text() != t)
            e->setText(t);
        return true;
    }
    // Value labels are keyed by label name, so a Text change for a label name lands here.
    if (QLabel *l = m_labels.value(name)) {
        l->setText(m_model.text(name));
        return true;
    }
    return false;
}

void EditorBinder::refreshEntries(const QString &name)
{
    QComboBox *c = m_lists.value(name);
    if (!c)
        return;
    ++m_syncing;
    QSignalBlocker b(c);
    const QStringList entries = m_model.entries(name);
    // Rewrite in place when the count stays, so an open list keeps its state.
    if (c->count() == entries.size()) {
        for (int i = 0; i < entries.size(); ++i)
            if (c->itemText(i) != entries[i])
                c->setItemText(i, entries[i]);
    } else {
        c->clear();
        c->addItems(entries);
    }
    // The current index is set again after the rewrite, because clear() drops it.
    c->setCurrentIndex(m_model.value(name));
    --m_syncing;
}

void EditorBinder::refreshRange(const QString &name)
{
    if (QSlider *s = m_sliders.value(name)) {
        ++m_syncing;
        QSignalBlocker b(s);
        // The range is set before the value, so the slider shows the model's value within the new
        // bounds.
        s->setRange(m_model.minimum(name), m_model.maximum(name));
        s->setValue(m_model.value(name));
        --m_syncing;
        refreshEndCaptions(m_sliderParts.value(name), name);
        refreshEntryRange(name);
    }
    // The up-down has its range updated but no signal blocking, since its value is pushed
    // separately by refreshValue().
    if (UpDown *u = m_upDowns.value(name))
        u->setRange(m_model.minimum(name), m_model.maximum(name));
}

void EditorBinder::refreshEndCaptions(const Slider &s, const QString &name)
{
    const QString lo = m_model.minimumCaption(name);
    const QString hi = m_model.maximumCaption(name);
    // Each caption is written only when its text differs.
    if (s.minCaption->text() != lo)
        s.minCaption->setText(lo);
    if (s.maxCaption->text() != hi)
        s.maxCaption->setText(hi);
}

void EditorBinder::refreshColor(const QString &name)
{
    QLabel *l = m_labels.value(name);
    if (!l)
        return;
    QPalette p = l->palette();
    // A label that is not marked red is set back to black.
    p.setColor(QPalette::WindowText, m_model.isRed(name) ? QColor(Qt::red) : QColor(Qt::black));
    l->setPalette(p);
}

bool EditorBinder::refreshVisible(const QString &name)
{
    bool found = false;
    // A name can match a widget's own name and also be the owner of other parts, so both lookups
    // are walked.
    for (auto it = m_byName.constFind(name); it != m_byName.cend() && it.key() == name; ++it) {
        applyVisible(m_tracked[*it]);
        found = true;
    }
    for (auto it = m_byOwner.constFind(name); it != m_byOwner.cend() && it.key() == name; ++it) {
        applyVisible(m_tracked[*it]);
        found = true;
    }
    return found;
}

void EditorBinder::applyVisible(const Tracked &t)
{
    if (!t.widget)
        return;
    const QString name = t.widget->objectName();
    // A widget is shown only if both its own name (when it has one) and its owner (when it has
    // one) are visible in the model. With neither, it is always shown.
    const bool on = (name.isEmpty() || m_model.isVisible(name)) && (t.owner.isEmpty() || m_model.isVisible(t.owner));
    if (on && !t.widget->parentWidget())
        return; // not placed yet: showing it would open a window
    // isHidden() equal to on means the current state is the wrong one.
    if (t.widget->isHidden() == on)
        t.widget->setVisible(on);
}

void EditorBinder::refreshEntry(const QString &name)
{
    QDoubleSpinBox *e = m_entries.value(name);
    const ParameterDef *def = findParameter(name);
    if (!e || !def)
        return;
    ++m_syncing;
    QSignalBlocker b(e);
    // editorValue() converts the model's integer into editor units for the entry.
    e->setValue(editorValue(*def, m_model.value(name)));
    --m_syncing;
}

void EditorBinder::refreshEntryRange(const QString &name)
{
    NumberEntry *e = m_entries.value(name);
    const ParameterDef *def = findParameter(name);
    if (!e || !def)
        return;
    ++m_syncing;
    QSignalBlocker b(e);
    e->setAllowedRange(editorValue(*def, m_model.minimum(name)), editorValue(*def, m_model.maximum(name)));
    // The unit depends on the sensor kind and gets a leading space only when it is not empty.
    const QString unit = parameterUnit(*def, m_model.language(), sensorKind());
    e->setSuffix(unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    // The value is set again after the range, so it reflects the new bounds.
    e->setValue(editorValue(*def, m_model.value(name)));
    --m_syncing;
}

QList<QWidget *> EditorBinder::parameterWidgets(const QString &id) const
{
    QList<QWidget *> out;
    // A slider parameter marks three widgets: the slider, its entry and its value label (found
    // through def->valueLabel). Other kinds mark one widget, and an unknown id marks none.
    if (QSlider *s = m_sliders.value(id)) {
        out << s;
        if (QDoubleSpinBox *e = m_entries.value(id))
            out << e;
        if (const ParameterDef *def = findParameter(id))
            if (QLabel *l = m_labels.value(def->valueLabel))
                out << l;
    } else if (QLineEdit *e = m_textBoxes.value(id)) {
        out << e;
    } else if (QWidget *w = m_checks.value(id)) {
        out << w;
    } else if (QWidget *w = m_options.value(id)) {
        out << w;
    } else if (QWidget *w = m_lists.value(id)) {
        out << w;
    }
    return out;
}

QWidget *EditorBinder::focusWidget(const QString &id) const
{
    // The typed entry comes first, so a jump lands where a number can be typed.
    if (QDoubleSpinBox *e = m_entries.value(id))
        return e;
    const QList<QWidget *> w = parameterWidgets(id);
    return w.isEmpty() ? nullptr : w.first();
}

void EditorBinder::refreshMarks(const QString &id)
{
    const ParameterDef *def = findParameter(id);
    const QList<QWidget *> widgets = parameterWidgets(id);
    // Unknown ids, and parameters with no widget here, are left alone.
    if (!def || widgets.isEmpty())
        return;
    const Language lang = m_model.language();
    const ChangeTracker &changes = ChangeTracker::of(m_model);
    const bool modified = changes.isModified(id);
    const std::optional<int> outside = changes.outOfRange(id);
    const bool refused = id == m_refusedId;
    QString tip = parameterHelp(*def, lang, sensorKind());
    if (refused)
        tip = m_refusal + QStringLiteral("\n\n") + tip;
    if (outside) {
        // Text-box values are shown as raw numbers; other kinds use the formatted value in the
        // current sensor units.
        const QString read = def->kind == ControlKind::Spinner ? QString::number(*outside)
                                                               : formatParameterValue(*def, *outside, lang, true, sensorKind());
        tip += QStringLiteral("\n\n") + outOfRangeText(*def, lang, sensorKind())
               + pick(lang, QT_TRANSLATE_NOOP("krv740", ": read %1")).arg(read);
    }
    if (modified)
        tip += QStringLiteral("\n\n") + (pick(lang, QT_TRANSLATE_NOOP("krv740", "Changed, was: %1")))
                                           .arg(changes.baselineText(id));
    // Tints: amber for a change, red for a value outside the range (which wins).
    // A typed value just refused is shown the same red.
    const bool red = outside || refused;
    // Red wins over amber. With neither mark, an empty sheet removes any earlier tint.
    const QString colour = red ? QStringLiteral("#ffc8c8") : modified ? QStringLiteral("#ffe7a0") : QString();
    for (QWidget *w : widgets) {
        w->setToolTip(tip);
        // The three states are also kept as dynamic properties on each widget.
        w->setProperty("modified", modified);
        w->setProperty("outOfRange", outside.has_value());
        w->setProperty("refused", refused);
        QString sheet;
        if (!colour.isEmpty()) {
            // Sliders get no background sheet. Other widgets are styled by their class name, for
            // example "QComboBox { background-color: #ffe7a0; }".
            const char *type = qobject_cast<QSlider *>(w) ? nullptr : w->metaObject()->className();
            if (type)
                sheet = QStringLiteral("%1 { background-color: %2; }").arg(QLatin1String(type), colour);
            // A red label also gets dark red text.
            if (red && qobject_cast<QLabel *>(w))
                sheet = QStringLiteral("QLabel { background-color: %1; color: #b00000; }").arg(colour);
        }
        // The sheet is set only when it changes, so unchanged widgets are not restyled.
        if (w->styleSheet() != sheet)
            w->setStyleSheet(sheet);
    }
}

void EditorBinder::commitTextBox(const QString &name)
{
    const TypedValue r = enterTypedText(m_model, name);
    // Only a refusal is reported here; an accepted value clears the refusal through onChanged()
    // once the model reports the new value.
    if (!r.taken)
        showVerdict(name, r);
    // The box is reset to the model's text, so refused text is replaced by the value held.
    refreshText(name);
}

void EditorBinder::showVerdict(const QString &id, const TypedValue &verdict)
{
    const QString before = m_refusedId;
    // An accepted value clears only its own refusal. Only one refusal is kept at a time, and a new
    // one replaces the old.
    if (verdict.taken) {
        if (m_refusedId != id)
            return;
        m_refusedId.clear();
        m_refusal.clear();
    } else {
        m_refusedId = id;
        m_refusal = verdict.notice;
    }
    // The parameter that held the refusal before loses its red mark.
    if (!before.isEmpty() && before != m_refusedId)
        refreshMarks(before);
    if (!m_refusedId.isEmpty())
        refreshMarks(m_refusedId);
    else
        refreshMarks(id);
    // This is emitted on each call; the page's label hides itself when the notice is empty.
    emit refusalChanged(m_refusal);
}

} // namespace krv
