#include "config/parametermodel.h"
#include "config/controltable.h"
#include "domain/controlname.h"

#include <map>
#include <algorithm>
#include <memory>

namespace krv {

namespace {

QString idx(const char *base, int i)
{
    return item(base, i);
}

const QString FuelType = QStringLiteral("Comb_Fule_Type");
const QString SensorType = QStringLiteral("Comb_Sensor_Type");
const QString SensorList = QStringLiteral("Edit_SenIn_Combo");
const QString SensorScroll = QStringLiteral("Sensor_HScroll");
const QString CtText = QStringLiteral("CT_Prinary_Text");
const QString FullLoadText = QStringLiteral("Gen_FullLoad_Text");
const QString OverCurrent = QStringLiteral("OICurrent_Trip");
const QString OverCurrentLabel = QStringLiteral("OICurrent_Trip_Label");
constexpr int CtLimit = 6000;

// Items that belong to a crank-disconnect source, by hide_Check index.
const char *const CrankItems[3][3] = {
    {"Gen_FDis", "Gen_FDis_Label", "Label2(69)"},
    {"Gen_MagDis", "Gen_MagDis_label", "Label2(121)"},
    {"Gen_OPDis", "Gen_OPDis_label", "Label2(70)"},
};

// Everything that exists only for the mains (the mains state list has its own rule).
const char *const MainsSet[] = {
    "Test_LN_Label(0)", "Test_Lamp_Label(17)", "Test_Lamp_Label(18)", "Test_Lamp_Label(19)", "Test_Lamp_Label(20)",
    "Shape8(8)", "Shape8(9)", "Shape8(10)", "Shape8(15)", "MAINS_ULN_Label(0)", "MAINS_ULN_Label(1)",
    "MAINS_ULN_Label(2)", "MAINS_Freq_Label", "Change_LN_Command(0)", "Image2", "Test_Lamp(0)", "Test_Lamp(1)",
    "Mains_Line(0)", "Mains_Line(1)",
    "Start_Timer_Label(0)", "Start_Timer_Label(1)", "Start_Timers(0)", "Start_Timers(1)", "Start_Timers_HScroll(0)",
    "Start_Timers_HScroll(1)", "time_min(0)", "time_min(1)", "Label28(0)", "Label28(1)",
    "Hard_Threshold_Label(0)", "Hard_Threshold_Label(1)", "Mains_LV_HScroll", "Mains_OV_HScroll", "Mains_LV_Label",
    "Mains_OV_Label", "ADJ_Label(17)", "ADJ_Label(19)", "ADJ_Label(8)", "ADJ_Label(11)",
};

// The items of digital input row i on the digital-inputs page; "DIn_Row(i)" stands for the
// row's number label, delay captions and drawing.
QStringList digitalInputRow(int i)
{
    return {idx("DIn_Row", i), idx("Combo1", i), idx("Edit_DIn_Combo", i), idx("Analog_Timers_HScroll", i),
            idx("Analog_Delay", i)};
}

// The configurable sensor's settings; "SenIn_Settings" stands for their captions.
const char *const SensorSettings[] = {"SenIn_Settings", "Edit_SenIn_Combo", "Analog2_Command", "Combo2(3)", "Check4"};

QString trimmedUnit(const QString &u)
{
    return u.trimmed();
}

} // namespace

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

void ParameterModel::startUp()
{
    const auto &table = controlTable();
    m_states.resize(table.size());
    for (int i = 0; i < table.size(); ++i) {
        State &s = m_states[i];
        s.info = &table[i];
        s.minimum = s.info->minimum;
        s.maximum = s.info->maximum;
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
    loadFactoryDefaults();
    loadStandardCurves(0);

    // Bring every derived item in line with the values, whether or not a handler ran.
    for (State &s : m_states)
        if (s.info->kind == ControlKind::Slider)
            refreshLabel(s);
    refreshOverCurrent(false);
    for (int i : {0, 1, 2, 3, 6}) {
        const bool on = value(idx("hide_Check", i)) != 0;
        if (i < 3)
            for (const char *n : CrankItems[i])
                setVisible(QLatin1String(n), on);
        else
            setVisible(i == 3 ? QStringLiteral("Frame2(10)") : QStringLiteral("Frame2(22)"), on);
    }
    onFuelTypeClick();
    const int kind = value(SensorType);
    for (const char *n : SensorSettings)
        setVisible(QLatin1String(n), kind != 0);
    for (const QString &n : digitalInputRow(3))
        setVisible(n, kind == 0);
}

// ---- generic access ------------------------------------------------------------------------

ParameterModel::State *ParameterModel::state(const QString &name)
{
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
    if (s && s->info->kind == ControlKind::List)
        return s->entries.size() - 1;
    return s ? s->maximum : 0;
}

bool ParameterModel::isRed(const QString &name) const
{
    return name == OverCurrentLabel && m_overCurrentRed;
}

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
    const ControlInfo *info = findControl(control);
    return info && info->kind == ControlKind::Slider ? info->label : QString();
}

void ParameterModel::setLabel(const QString &name, const QString &text)
{
    auto it = m_texts.find(name);
    if (it != m_texts.end() && *it == text)
        return;
    m_texts.insert(name, text);
    emit changed(name, Prop::Text);
}

void ParameterModel::setVisible(const QString &name, bool visible)
{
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
    if (s.info->format == LabelFormat::OverCurrent)
        return refreshOverCurrent(false);
    setLabel(s.info->label, formatValueLabel(*s.info, s.value, 0, value(SensorType)));
}

double ParameterModel::fullLoadNumber() const
{
    // Text typed but not yet committed counts as the value committing it would give.
    const double typed = typedNumber(text(FullLoadText));
    const State *s = state(FullLoadText);
    return s ? std::clamp(typed, double(s->minimum), double(s->maximum)) : typed;
}

void ParameterModel::refreshOverCurrent(bool red)
{
    setLabel(OverCurrentLabel, formatValueLabel(LabelFormat::OverCurrent, {}, value(OverCurrent), fullLoadNumber()));
    if (m_overCurrentRed != red) {
        m_overCurrentRed = red;
        emit changed(OverCurrentLabel, Prop::Color);
    }
}

bool ParameterModel::setValue(const QString &name, int v)
{
    State *s = state(name);
    if (!s)
        return false;
    return applyValue(*s, v, true);
}

bool ParameterModel::applyValue(State &s, int v, bool)
{
    const ControlInfo &info = *s.info;
    switch (info.kind) {
    case ControlKind::Slider:
    case ControlKind::Check: {
        if (v < s.minimum || v > s.maximum)
            return false;
        if (v == s.value)
            return true;
        const int old = s.value;
        s.value = v;
        emit changed(info.name, Prop::Value);
        afterValueChange(s, old);
        return true;
    }
    case ControlKind::List: {
        if (v < 0 || v >= s.entries.size())
            return false;
        if (v == s.value)
            return true;
        const int old = s.value;
        s.value = v;
        emit changed(info.name, Prop::Value);
        afterValueChange(s, old);
        return true;
    }
    case ControlKind::Option: {
        if (v != 1)
            return false;
        if (info.optionGroup == 2) {
            chooseModuleType(info.name == idx("Module_Option", 1) ? 1 : 0);
            return true;
        }
        for (State &o : m_states) {
            if (o.info->kind != ControlKind::Option || o.info->optionGroup != info.optionGroup)
                continue;
            const int nv = &o == &s ? 1 : 0;
            if (o.value != nv) {
                o.value = nv;
                emit changed(o.info->name, Prop::Value);
            }
        }
        return true;
    }
    case ControlKind::Spinner: {
        if (v < s.minimum || v > s.maximum)
            return false;
        setSpinner(s, v);
        return true;
    }
    }
    return false;
}

void ParameterModel::setSpinner(State &s, int v)
{
    const int old = s.value;
    s.value = v;
    syncSpinnerText(s);
    if (old == v)
        return;
    emit changed(s.info->name, Prop::Value);
    afterValueChange(s, old);
}

void ParameterModel::syncSpinnerText(State &s)
{
    const QString t = QString::number(s.value);
    if (s.text != t) {
        s.text = t;
        emit changed(s.info->name, Prop::Text);
    }
}

void ParameterModel::afterValueChange(State &s, int)
{
    const QString &name = s.info->name;
    switch (s.info->kind) {
    case ControlKind::Slider:
        refreshLabel(s);
        if (name == OverCurrent) {
            refreshOverCurrent(false);
        } else if (name == QLatin1String("Soft_Addr_HScroll(0)")) {
            // The current address is also proposed as the setting; the station address
            // follows the current one only.
            setValue(idx("Soft_Addr_HScroll", 1), s.value);
            emit stationAddressChanged(s.value);
        }
        break;
    case ControlKind::Check:
        if (name.startsWith(QLatin1String("hide_Check(")))
            onCheckClick(name.mid(11, name.size() - 12).toInt());
        break;
    case ControlKind::List:
        if (name == FuelType)
            onFuelTypeClick();
        else if (name == SensorType)
            onSensorTypeClick();
        break;
    case ControlKind::Spinner:
        if (name == CtText) {
            if (State *fl = state(FullLoadText))
                setRange(*fl, fl->minimum, std::min(s.value, CtLimit));
        } else if (name == FullLoadText) {
            refreshOverCurrent(true);
        }
        break;
    case ControlKind::Option: break;
    }
}

void ParameterModel::setText(const QString &name, const QString &t)
{
    State *s = state(name);
    if (!s || s->info->kind != ControlKind::Spinner || s->text == t)
        return;
    s->text = t;
    emit changed(s->info->name, Prop::Text);
}

void ParameterModel::commitText(const QString &name)
{
    State *s = state(name);
    if (!s || s->info->kind != ControlKind::Spinner)
        return;
    const double v = typedNumber(s->text);
    if (s->info->name == CtText || s->info->name == FullLoadText) {
        const int m = s->maximum;
        if (v < s->minimum) {
            setText(s->info->name, QString::number(s->minimum));
            setSpinner(*s, s->minimum);
        } else if (v > m) {
            setText(s->info->name, QString::number(m));
            setSpinner(*s, m);
        } else {
            setText(s->info->name, shortestDecimal(v));
            setSpinner(*s, int(roundHalfEven(v)));
        }
        return;
    }
    // Plain clamping of the text; the spinner follows with the whole number.
    double c = v;
    if (c > s->maximum)
        c = s->maximum;
    if (c < s->minimum)
        c = s->minimum;
    setText(s->info->name, shortestDecimal(c));
    const int whole = int(std::clamp<qint64>(roundHalfEven(c), s->minimum, s->maximum));
    const int old = s->value;
    if (whole != old) {
        s->value = whole;
        emit changed(s->info->name, Prop::Value);
        afterValueChange(*s, old);
    }
}

// ---- handlers ------------------------------------------------------------------------------

void ParameterModel::onCheckClick(int index)
{
    const bool on = value(idx("hide_Check", index)) != 0;
    if (index >= 0 && index < 3) {
        for (const char *n : CrankItems[index])
            setVisible(QLatin1String(n), on);
    } else if (index == 3) {
        setVisible(QStringLiteral("Frame2(10)"), on);
    } else if (index == 6) {
        setVisible(QStringLiteral("Frame2(22)"), on);
    }
    // At least one of "Generator frequency" and "Magnetic pickup" stays checked.
    if (value(idx("hide_Check", 0)) == 0 && value(idx("hide_Check", 1)) == 0)
        setValue(idx("hide_Check", index), 1);
}

void ParameterModel::onFuelTypeClick()
{
    const int code = value(FuelType);
    setVisible(QStringLiteral("Frame2(9)"), code == 1);
    for (const QString &n : digitalInputRow(2))
        setVisible(n, code == 0);
}

void ParameterModel::onSensorTypeClick()
{
    const int kind = value(SensorType);
    State *list = state(SensorList);
    State *scroll = state(SensorScroll);
    if (kind == SensorPressure) {
        setEntries(*list, vocabularyEntries(Vocab::OilSenderType, m_lang, m_moduleType), 8);
        setRange(*scroll, 0, 400);
    } else if (kind == SensorFuel) {
        setEntries(*list, vocabularyEntries(Vocab::FuelSenderType, m_lang, m_moduleType), 3);
        setRange(*scroll, 0, 100);
    } else {
        setEntries(*list, vocabularyEntries(Vocab::SenderType, m_lang, m_moduleType), 8);
        setRange(*scroll, 80, 140);
    }
    refreshLabel(*scroll);
    loadStandardCurves(1);
    for (const char *n : SensorSettings)
        setVisible(QLatin1String(n), kind != 0);
    for (const QString &n : digitalInputRow(3))
        setVisible(n, kind == 0);
}

// ---- shared run state ----------------------------------------------------------------------

int ParameterModel::stationAddress() const
{
    return value(idx("Soft_Addr_HScroll", 0));
}

void ParameterModel::setModuleVersion(int version)
{
    m_moduleVersion = version;
}

void ParameterModel::applyVersionGate(int version)
{
    setModuleVersion(version);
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
    if (typeChanged)
        emit moduleTypeChanged(moduleTypeName());
    applyModuleTypeLayout();
}

void ParameterModel::setModuleTypeFromController(ModuleType type)
{
    const bool typeChanged = type != m_moduleType;
    m_moduleType = type;
    setLabel(QStringLiteral("Label55(0)"), moduleShortCaption(type));
    if (typeChanged)
        emit moduleTypeChanged(moduleTypeName());
    applyModuleTypeLayout();
}

void ParameterModel::setMainsStateListEmpty(bool empty)
{
    m_mainsStateEmpty = empty;
}

// ---- start-up ------------------------------------------------------------------------------

void ParameterModel::fillLists()
{
    for (State &s : m_states) {
        if (s.info->kind != ControlKind::List)
            continue;
        setEntries(s, vocabularyEntries(s.info->vocab, m_lang, m_moduleType), s.info->defaultValue);
    }
}

void ParameterModel::applyStartLayout()
{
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
    setVisible(QStringLiteral("MAINS_State_List"), amf && !m_mainsStateEmpty);
    setVisible(QStringLiteral("MAINS_State_Label"), amf && !m_mainsStateEmpty);
    auto rewrite = [&](const QString &name, int pos, const QString &text) {
        State *s = state(name);
        if (!s || pos >= s->entries.size() || s->entries.at(pos) == text)
            return;
        s->entries[pos] = text; // the selection stays where it was
        emit changed(name, Prop::Entries);
    };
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
    setValue(QStringLiteral("Option1"), 1);
    chooseModuleType(0);
    // The defaults put the station address back to 1 even when the slider stood there already.
    emit stationAddressChanged(stationAddress());
}

void ParameterModel::loadStandardCurves(int curveSet)
{
    m_curves.loadStandardCurves(curveSet, value(SensorType));
}

// ---- curves --------------------------------------------------------------------------------

int ParameterModel::selectedColumn(CurveInput input) const
{
    return value(senderListName(input));
}

void ParameterModel::selectColumn(CurveInput input, int column)
{
    setValue(senderListName(input), column);
}

// ---- decoding ------------------------------------------------------------------------------

void ParameterModel::decodeImage(const QByteArray &image, int version)
{
    decodeImage(image, version, version < cfg::CurveVersion ? cfg::ShortBlockCount : cfg::RegisterCount);
}

void ParameterModel::decodeImage(const QByteArray &image, int version, int registersRead)
{
    auto applySigned = [&](const QString &control, int v) {
        if (v <= 32767)
            setValue(control, v);
    };
    auto applyRegister = [&](int k) {
        const RegisterInfo &r = registerInfo(k);
        const int v = imageRegister(image, k);
        const int hi = v >> 8, lo = v & 0xFF;
        switch (r.encoding) {
        case Encoding::Empty:
        case Encoding::CurveX:
        case Encoding::CurveY: break;
        case Encoding::Scroll:
        case Encoding::List:
        case Encoding::Check: applySigned(r.control, v); break;
        case Encoding::Number: {
            State *s = state(r.control);
            if (v >= s->minimum && v <= s->maximum)
                setSpinner(*s, v);
            setText(r.control, QString::number(v));
            break;
        }
        case Encoding::Poles: setValue(r.control, v == 0 ? 4 : v); break;
        case Encoding::PowerOnMode:
            if (v <= 2)
                setValue(v == 0 ? QStringLiteral("Option1") : v == 1 ? QStringLiteral("Option2") : QStringLiteral("Option3"), 1);
            break;
        case Encoding::ModuleAddress: applySigned(r.control, v); break;
        case Encoding::CrankCode: {
            static const int codes[6][3] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
            if (v > 5)
                break;
            // Boxes that become checked first, so the crank rule never undoes a cleared one.
            for (int pass = 1; pass >= 0; --pass)
                for (int i = 0; i < 3; ++i)
                    if (codes[v][i] == pass)
                        setValue(idx("hide_Check", i), pass);
            break;
        }
        case Encoding::InputTypes:
            setValue(r.control, hi != 0 ? 1 : 0);
            setValue(r.control2, lo);
            break;
        case Encoding::ModuleType: setValue(idx("Module_Option", (lo & 1) ? 0 : 1), 1); break;
        case Encoding::TwoBytes:
            setValue(r.control, hi);
            setValue(r.control2, lo);
            break;
        case Encoding::FlagAndList:
            setValue(r.control, (v & 0x8000) ? 1 : 0);
            setValue(r.control2, lo);
            break;
        }
    };

    for (int k = 0; k < cfg::ParamRegCount; ++k) {
        applyRegister(k);
        if (k == 79) {
            // The input kinds rebuild the sensor's sender list and the threshold range:
            // apply the sender type and the threshold once more.
            applyRegister(51);
            applyRegister(5);
        }
    }
    decodeCurves(image, version, registersRead);
    emit configurationDecoded(image, registersRead);
}

void ParameterModel::decodeCurves(const QByteArray &image, int version, int registersRead)
{
    const int groups = version >= cfg::CurveVersion ? 8 : 4;
    for (int g = 0; g < groups; ++g) {
        const auto input = CurveInput(g / 2);
        const auto axis = g % 2 == 0 ? CurveAxis::X : CurveAxis::Y;
        const int first = cfg::FirstCurveRegister + 8 * g;
        const int n = selectedColumn(input);
        if (n < 0 || n >= CurveStore::Columns)
            continue;
        for (int p = 0; p < CurveStore::Points; ++p) {
            if (n == 0) {
                m_curves.setCell(input, axis, p, 0, QStringLiteral("0"));
                continue;
            }
            // A register the read or the file did not cover counts as 0, whatever the
            // table held before: nothing of an earlier configuration survives.
            const int raw = first + p < registersRead ? imageRegister(image, first + p) : 0;
            m_curves.setCell(input, axis, p, n, CurveStore::decodeRegister(axis, raw));
        }
    }
}

// ---- encoding ------------------------------------------------------------------------------

std::optional<int> ParameterModel::encodeRegister(int k, CurveSource source) const
{
    const RegisterInfo &r = registerInfo(k);
    auto inRange = [](qint64 v) -> std::optional<int> {
        if (v < 0 || v > 65535)
            return std::nullopt;
        return int(v);
    };
    auto number = [&](const QString &control) -> std::optional<int> {
        const auto v = parseDecimal(text(control));
        if (!v)
            return std::nullopt;
        return inRange(roundHalfEven(*v));
    };
    switch (r.encoding) {
    case Encoding::Empty: return 0;
    case Encoding::Scroll:
    case Encoding::List:
    case Encoding::Check: return inRange(value(r.control));
    case Encoding::Number:
    case Encoding::Poles: return number(r.control);
    case Encoding::PowerOnMode: return value(QStringLiteral("Option1")) ? 0 : value(QStringLiteral("Option2")) ? 1 : 2;
    case Encoding::ModuleAddress: return inRange(value(r.control2));
    case Encoding::CrankCode: {
        const int c0 = value(idx("hide_Check", 0)), c1 = value(idx("hide_Check", 1)), c2 = value(idx("hide_Check", 2));
        return inRange(3 * c2 + 2 * c0 + c1 - 1);
    }
    case Encoding::InputTypes: return inRange(value(r.control2) + (value(r.control) != 0 ? 768 : 0));
    case Encoding::ModuleType: return value(idx("Module_Option", 1)) ? 20 : 21;
    case Encoding::TwoBytes: return inRange(value(r.control) * 256 + value(r.control2));
    case Encoding::FlagAndList: return inRange(value(r.control) * 32768 + value(r.control2));
    case Encoding::CurveX:
    case Encoding::CurveY: {
        const bool selected = source == CurveSource::Controller
                              && (r.curveInput == CurveInput::Temperature || r.curveInput == CurveInput::OilPressure);
        const int column = selected ? selectedColumn(r.curveInput) : CurveStore::UserColumn;
        const auto axis = r.encoding == Encoding::CurveX ? CurveAxis::X : CurveAxis::Y;
        const int v = CurveStore::encodeCell(axis, m_curves.cell(r.curveInput, axis, r.curvePoint, column));
        if (v < 0)
            return std::nullopt;
        return v;
    }
    }
    return std::nullopt;
}

std::optional<QVector<int>> ParameterModel::encodeAll(CurveSource source) const
{
    QVector<int> regs(cfg::RegisterCount, 0);
    for (int k = 0; k < cfg::RegisterCount; ++k) {
        const auto v = encodeRegister(k, source);
        if (!v)
            return std::nullopt;
        regs[k] = *v;
    }
    if (source == CurveSource::File)
        regs[100] = regs[99];
    return regs;
}

} // namespace krv
