/*
 * Keeps the state of every configuration control along with the visibility and label rules around
 * it. A public model never runs the start-up sequence itself: it copies a cached model that the
 * private StartUp constructor built once per language and thread. Values, ranges, labels and
 * visibility change only through setters that compare before writing and emit changed() for what
 * they alter. Lookups by name go through m_index, and an unknown name reads as 0, empty or visible
 * instead of failing.
 */
#include "config/parametermodel.h"
#include "config/controltable.h"
#include "config/parameternames.h"

#include <map>
#include <algorithm>
#include <memory>

namespace krv {

using namespace parameternames;

// The cached model lives in a thread_local map keyed by language and stays alive until the thread
// ends. The copy takes each listed member by assignment, while the curves go through copyFrom.
// Because the cached instance is never handed out, the signals it emits during start-up reach no
// widget.
ParameterModel::ParameterModel(Language lang, QObject *parent) : QObject(parent), m_lang(lang)
{
    thread_local std::map<int, std::unique_ptr<ParameterModel>> startedUp;
    std::unique_ptr<ParameterModel> &model = startedUp[int(lang)];
    if (!model)
        model.reset(new ParameterModel(lang, StartUp{}));
    const ParameterModel &m = *model;
    m_states = m.m_states;
    m_index = m.m_index;
    m_texts = m.m_texts;
    m_hidden = m.m_hidden;
    m_overCurrentRed = m.m_overCurrentRed;
    m_mainsStateEmpty = m.m_mainsStateEmpty;
    m_moduleVersion = m.m_moduleVersion;
    m_moduleType = m.m_moduleType;
    m_curves.copyFrom(m.m_curves);
}

ParameterModel::ParameterModel(Language lang, StartUp) : m_lang(lang)
{
    startUp();
}

// States follow controlTable order. A spinner is indexed under both its name and its label, so
// either name reaches the same state.
void ParameterModel::startUp()
{
    const auto &table = controlTable();
    m_states.resize(table.size());
    for (int i = 0; i < table.size(); ++i) {
        State &s = m_states[i];
        s.info = &table[i];
        s.minimum = s.info->minimum;
        s.maximum = s.info->maximum;
        // Lists start with no selection (-1), sliders at their minimum, and checks and options at
        // 0. A spinner is then set to its minimum, with text that matches.
        s.value = s.info->kind == ControlKind::List ? -1 : s.info->kind == ControlKind::Slider ? s.minimum : 0;
        if (s.info->kind == ControlKind::Spinner) {
            s.value = s.minimum;
            s.text = QString::number(s.value);
            m_index.insert(s.info->label, i);
        }
        m_index.insert(s.info->name, i);
    }

    // The window's load sequence.
    fillLists();
    applyStartLayout();
    // The defaults run after the lists are filled, because setValue refuses a list index beyond
    // the entries.
    loadFactoryDefaults();
    loadStandardCurves(0);

    // Bring every derived item in line with the values, whether or not a handler ran.
    for (State &s : m_states)
        if (s.info->kind == ControlKind::Slider)
            refreshLabel(s);
    refreshOverCurrent(false);
    // hide_Check 0 to 2 each control three crank-disconnect items, while 3 and 6 each control one
    // frame; 4 and 5 are not read here.
    for (int i : {0, 1, 2, 3, 6}) {
        const bool on = value(idx("hide_Check", i)) != 0;
        if (i < 3)
            for (const char *n : CrankItems[i])
                setVisible(QLatin1String(n), on);
        else
            setVisible(i == 3 ? QStringLiteral("Frame2(10)") : QStringLiteral("Frame2(22)"), on);
    }
    onFuelTypeClick();
    // Sensor kind 0 hides the configurable sensor's settings and shows digital input row 3; any
    // other kind does the reverse.
    const int kind = value(SensorType);
    for (const char *n : SensorSettings)
        setVisible(QLatin1String(n), kind != 0);
    for (const QString &n : digitalInputRow(3))
        setVisible(n, kind == 0);
}

// ---- generic access ------------------------------------------------------------------------

ParameterModel::State *ParameterModel::state(const QString &name)
{
    // An unknown name gives nullptr, which every reader below turns into a neutral result.
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : &m_states[*it];
}

const ParameterModel::State *ParameterModel::state(const QString &name) const
{
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : &m_states[*it];
}

bool ParameterModel::hasControl(const QString &name) const
{
    return state(name) != nullptr;
}

int ParameterModel::value(const QString &name) const
{
    const State *s = state(name);
    return s ? s->value : 0;
}

QString ParameterModel::text(const QString &name) const
{
    const State *s = state(name);
    // Spinner text lives in the state and everything else lives in m_texts, where an unknown name
    // reads as an empty string.
    if (s && s->info->kind == ControlKind::Spinner)
        return s->text;
    return m_texts.value(name);
}

QStringList ParameterModel::entries(const QString &name) const
{
    const State *s = state(name);
    return s ? s->entries : QStringList();
}

bool ParameterModel::isVisible(const QString &name) const
{
    // Visibility is stored as a set of hidden names, so any name never hidden counts as visible,
    // even one that no control has.
    return !m_hidden.contains(name);
}

int ParameterModel::minimum(const QString &name) const
{
    const State *s = state(name);
    return s ? s->minimum : 0;
}

int ParameterModel::maximum(const QString &name) const
{
    const State *s = state(name);
    // A list's maximum follows its entries: 4 entries give 3, and an empty list gives -1.
    if (s && s->info->kind == ControlKind::List)
        return s->entries.size() - 1;
    return s ? s->maximum : 0;
}

bool ParameterModel::isRed(const QString &name) const
{
    return name == OverCurrentLabel && m_overCurrentRed;
}

// A sensor threshold takes its unit from the sensor kind: a pressure sensor gives kPa, a fuel
// sensor gives %, and any other kind gives °C.
static QString endCaption(const ControlInfo &info, int v, int sensorKind)
{
    switch (info.format) {
    case LabelFormat::Plain: return QString::number(v) + trimmedUnit(info.unit);
    case LabelFormat::Tenths: return shortestDecimal(v / 10.0) + trimmedUnit(info.unit);
    case LabelFormat::Pressure: return QString::number(v) + QStringLiteral("kPa");
    case LabelFormat::Temperature: return QString::number(v) + QStringLiteral("°C");
    case LabelFormat::OverCurrent: return QString::number(v) + QStringLiteral("%");
    case LabelFormat::SensorThreshold:
        if (sensorKind == SensorPressure)
            return QString::number(v) + QStringLiteral("kPa");
        if (sensorKind == SensorFuel)
            return QString::number(v) + QStringLiteral("%");
        return QString::number(v) + QStringLiteral("°C");
    default: return QString::number(v) + trimmedUnit(info.unit);
    }
}

QString ParameterModel::minimumCaption(const QString &name) const
{
    const State *s = state(name);
    return s ? endCaption(*s->info, s->minimum, value(SensorType)) : QString();
}

QString ParameterModel::maximumCaption(const QString &name) const
{
    const State *s = state(name);
    return s ? endCaption(*s->info, s->maximum, value(SensorType)) : QString();
}

QString ParameterModel::valueLabelName(const QString &control)
{
    // Static: answers from the control table, not from a model's state.
    const ControlInfo *info = findControl(control);
    return info && info->kind == ControlKind::Slider ? info->label : QString();
}

void ParameterModel::setLabel(const QString &name, const QString &text)
{
    auto it = m_texts.find(name);
    // A name not yet in m_texts counts as changed even when the new text is empty.
    if (it != m_texts.end() && *it == text)
        return;
    m_texts.insert(name, text);
    emit changed(name, Prop::Text);
}

void ParameterModel::setVisible(const QString &name, bool visible)
{
    // Equal to the current state means nothing changes and no signal is sent.
    if (visible == !m_hidden.contains(name))
        return;
    if (visible)
        m_hidden.remove(name);
    else
        m_hidden.insert(name);
    emit changed(name, Prop::Visible);
}

void ParameterModel::setRange(State &s, int minimum, int maximum)
{
    if (s.minimum == minimum && s.maximum == maximum)
        return;
    s.minimum = minimum;
    s.maximum = maximum;
    emit changed(s.info->name, Prop::Range);
    // A slider keeps its value inside its range.
    if (s.info->kind == ControlKind::Slider) {
        const int clamped = std::clamp(s.value, minimum, maximum);
        if (clamped != s.value) {
            const int old = s.value;
            s.value = clamped;
            emit changed(s.info->name, Prop::Value);
            afterValueChange(s, old);
        }
    }
}

void ParameterModel::setEntries(State &s, const QStringList &entries, int select)
{
    s.entries = entries;
    emit changed(s.info->name, Prop::Entries);
    // A valid select that differs from the current value wins; otherwise a selection beyond the
    // new entries is cleared to -1. Neither path runs afterValueChange.
    if (select >= 0 && select < entries.size() && s.value != select) {
        s.value = select;
        emit changed(s.info->name, Prop::Value);
    } else if (s.value >= entries.size()) {
        s.value = -1;
        emit changed(s.info->name, Prop::Value);
    }
}

void ParameterModel::refreshLabel(State &s)
{
    if (s.info->kind != ControlKind::Slider)
        return;
    // The over-current label also depends on the full-load text, so it is refreshed through its
    // own path, which also turns the red colour off.
    if (s.info->format == LabelFormat::OverCurrent)
        return refreshOverCurrent(false);
    setLabel(s.info->label, formatValueLabel(*s.info, s.value, 0, value(SensorType)));
}

double ParameterModel::fullLoadNumber() const
{
    // Text typed but not yet committed counts as the value committing it would give.
    const double typed = typedNumber(text(FullLoadText));
    const State *s = state(FullLoadText);
    // The typed text is converted and then clamped to the spinner's range when the control exists.
    return s ? std::clamp(typed, double(s->minimum), double(s->maximum)) : typed;
}

void ParameterModel::refreshOverCurrent(bool red)
{
    // The text is recomputed every time, but the Color signal fires only when the red flag flips.
    setLabel(OverCurrentLabel, formatValueLabel(LabelFormat::OverCurrent, {}, value(OverCurrent), fullLoadNumber()));
    if (m_overCurrentRed != red) {
        m_overCurrentRed = red;
        emit changed(OverCurrentLabel, Prop::Color);
    }
}

// ---- shared run state ----------------------------------------------------------------------

int ParameterModel::stationAddress() const
{
    return value(idx("Soft_Addr_HScroll", 0));
}

void ParameterModel::setModuleVersion(int version)
{
    // Only stores the version, with no layout change, unlike applyVersionGate.
    m_moduleVersion = version;
}

void ParameterModel::applyVersionGate(int version)
{
    setModuleVersion(version);
    // Below cfg::CurveVersion both frames hide and both input types go back to 0 through setValue,
    // so their handlers run.
    const bool full = version >= cfg::CurveVersion;
    setVisible(QStringLiteral("Frame2(6)"), full);
    setVisible(QStringLiteral("Frame2(4)"), full);
    if (!full) {
        setValue(FuelType, 0);
        setValue(SensorType, 0);
    }
}

QString ParameterModel::moduleTypeName() const
{
    return krv::moduleTypeName(m_moduleType);
}

void ParameterModel::chooseModuleType(int index)
{
    // The two options are written directly, without the click handling. Any index other than 1
    // clears both options and selects the auto start module.
    for (int i = 0; i < 2; ++i) {
        State *o = state(idx("Module_Option", i));
        const int nv = i == index ? 1 : 0;
        if (o->value != nv) {
            o->value = nv;
            emit changed(o->info->name, Prop::Value);
        }
    }
    const ModuleType type = index == 1 ? ModuleType::AMF : ModuleType::AutoStart;
    const bool typeChanged = type != m_moduleType;
    m_moduleType = type;
    setLabel(QStringLiteral("Label55(0)"), moduleShortCaption(type));
    setLabel(QStringLiteral("Module_Label"), index == 1 ? pick(m_lang, QT_TRANSLATE_NOOP("krv740", "AMF Module"))
                                                        : pick(m_lang, QT_TRANSLATE_NOOP("krv740", "Auto Start Module")));
    // moduleTypeChanged fires only on a real change, but the layout is applied every time.
    if (typeChanged)
        emit moduleTypeChanged(moduleTypeName());
    applyModuleTypeLayout();
}

void ParameterModel::setModuleTypeFromController(ModuleType type)
{
    // Unlike chooseModuleType, this leaves Module_Option and Module_Label as they are.
    const bool typeChanged = type != m_moduleType;
    m_moduleType = type;
    setLabel(QStringLiteral("Label55(0)"), moduleShortCaption(type));
    if (typeChanged)
        emit moduleTypeChanged(moduleTypeName());
    applyModuleTypeLayout();
}

void ParameterModel::setMainsStateListEmpty(bool empty)
{
    // Takes effect at the next applyModuleTypeLayout.
    m_mainsStateEmpty = empty;
}

// ---- start-up ------------------------------------------------------------------------------

void ParameterModel::fillLists()
{
    for (State &s : m_states) {
        if (s.info->kind != ControlKind::List)
            continue;
        // The entries follow the current m_moduleType; applyModuleTypeLayout later rewrites the
        // mains entries when the type changes.
        setEntries(s, vocabularyEntries(s.info->vocab, m_lang, m_moduleType), s.info->defaultValue);
    }
}

void ParameterModel::applyStartLayout()
{
    // Fixed start-up visibility. Frame2(6) and Frame2(4) are shown here, and applyVersionGate
    // hides them again for older versions.
    for (const char *n : {"Frame2(3)", "Label2(16)", "Label2(17)", "Edit_Misc_ACsys_Combo(1)", "Edit_Misc_ACsys_Combo(2)",
                          "hide_Check(4)", "Frame2(9)"})
        setVisible(QLatin1String(n), false);
    for (const char *n : {"Frame2(7)", "Frame2(8)", "Frame2(6)", "Frame2(4)", "Frame2(12)", "Frame2(13)",
                          "Remote_Command(4)", "Option2"})
        setVisible(QLatin1String(n), true);
}

void ParameterModel::applyModuleTypeLayout()
{
    const bool amf = m_moduleType == ModuleType::AMF;
    for (const char *n : MainsSet)
        setVisible(QLatin1String(n), amf);
    // The mains state list shows only for AMF, and only while the monitoring page reports entries.
    setVisible(QStringLiteral("MAINS_State_List"), amf && !m_mainsStateEmpty);
    setVisible(QStringLiteral("MAINS_State_Label"), amf && !m_mainsStateEmpty);
    // Replaces one entry in place, skipping missing controls, lists too short for the position,
    // and unchanged text. No Value signal is sent, because the index stays the same.
    auto rewrite = [&](const QString &name, int pos, const QString &text) {
        State *s = state(name);
        if (!s || pos >= s->entries.size() || s->entries.at(pos) == text)
            return;
        s->entries[pos] = text; // the selection stays where it was
        emit changed(name, Prop::Entries);
    };
    // Five output lists and five digital-input lists each hold the mains entry at a fixed
    // position.
    for (int i = 0; i < 5; ++i) {
        rewrite(idx("Edit_Out_Combo", i), OutputMainsPosition, outputMainsEntry(m_lang, m_moduleType));
        rewrite(idx("Edit_DIn_Combo", i), InputMainsPosition, inputMainsEntry(m_lang, m_moduleType));
    }
}

void ParameterModel::loadFactoryDefaults()
{
    // Input kinds first: they decide the lists and the threshold range.
    setValue(FuelType, 0);
    setValue(SensorType, 0);
    // Lists, sliders and spinners follow in that order, each through setValue, so their handlers
    // run as a user's change would.
    for (State &s : m_states)
        if (s.info->kind == ControlKind::List)
            setValue(s.info->name, s.info->defaultValue);
    for (State &s : m_states)
        if (s.info->kind == ControlKind::Slider)
            setValue(s.info->name, s.info->defaultValue);
    for (State &s : m_states)
        if (s.info->kind == ControlKind::Spinner)
            setValue(s.info->name, s.info->defaultValue); // CT primary before full load
    // Checked boxes before cleared ones, so the crank rule never has to step in.
    for (int pass = 1; pass >= 0; --pass)
        for (State &s : m_states)
            if (s.info->kind == ControlKind::Check && s.info->defaultValue == pass)
                setValue(s.info->name, pass);
    // Option1 is turned on, then module option 0 (auto start) is chosen.
    setValue(QStringLiteral("Option1"), 1);
    chooseModuleType(0);
    // The defaults put the station address back to 1 even when the slider stood there already.
    emit stationAddressChanged(stationAddress());
}

void ParameterModel::loadStandardCurves(int curveSet)
{
    // The standard curves depend on the sensor type in effect at the time of the call.
    m_curves.loadStandardCurves(curveSet, value(SensorType));
}

// ---- curves --------------------------------------------------------------------------------

int ParameterModel::selectedColumn(CurveInput input) const
{
    // The column is the sender list's selected index, so it is -1 when nothing is selected.
    return value(senderListName(input));
}

void ParameterModel::selectColumn(CurveInput input, int column)
{
    // Goes through setValue, so a column beyond the list's entries is refused.
    setValue(senderListName(input), column);
}

} // namespace krv
