// ParameterModel: a value that changes and the rules that follow from it (spinner texts,
// value labels, the crank-disconnect boxes, the input kinds of fuel and sensor).
#include "config/parametermodel.h"
#include "config/controltable.h"
#include "config/parameternames.h"

#include <map>
#include <algorithm>
#include <memory>

namespace krv {

using namespace parameternames;

// Looks up the control's state by name and returns false when there is none. Otherwise the value
// goes through applyValue, which checks it and, on a real change, runs the dependent rules in
// afterValueChange.
bool ParameterModel::setValue(const QString &name, int v)
{
    State *s = state(name);
    if (!s)
        return false;
    return applyValue(*s, v, true);
}

// Returns false when the value is not allowed for the control's kind. Returns true when the value
// was accepted, including when it equals the current one. The third argument is not read.
bool ParameterModel::applyValue(State &s, int v, bool)
{
    const ControlInfo &info = *s.info;
    switch (info.kind) {
    case ControlKind::Slider:
    case ControlKind::Check:
    case ControlKind::List: {
        // A list takes the index of one of its entries, the others a value within their range.
        const bool allowed = info.kind == ControlKind::List ? v >= 0 && v < s.entries.size()
                                                            : v >= s.minimum && v <= s.maximum;
        if (!allowed)
            return false;
        // An unchanged value emits nothing and runs no rules. A rule that sets a control to the
        // value it already holds therefore ends there and does not re-enter the handlers.
        if (v == s.value)
            return true;
        const int old = s.value;
        s.value = v;
        emit changed(info.name, Prop::Value);
        // The new value is stored and announced before the rules run, so handlers that read
        // value(name) see it.
        afterValueChange(s, old);
        return true;
    }
    // An option can only be selected (v == 1), never cleared directly. Group 2 goes to
    // chooseModuleType: 1 for Module_Option(1), 0 for any other option. In every other group, each
    // option of the group is set to 0 except this one, which is set to 1, and only the ones that
    // change emit a signal. afterValueChange is not run for options.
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

// Nothing here checks the range; callers clamp first. The text is resynchronised even when the
// value is unchanged, so a spinner whose text was typed shows the plain number again.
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

// Dispatches on the control's kind and then on its name. The old value is not used.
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
            // Only the current address is announced as the station address, not the proposed one.
            emit stationAddressChanged(s.value);
        }
        break;
    case ControlKind::Check:
        // For "hide_Check(5)", mid(11, 13 - 12) drops the 11-character prefix "hide_Check(" and
        // the closing ")", which leaves "5".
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
        // The full-load spinner's maximum follows the CT spinner, capped at CtLimit. With CT at
        // 300 and CtLimit above that, the full-load maximum becomes 300.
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

// Stores the typed text as it is, without parsing it or touching the value. commitText turns it
// into a value later.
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
    // For CT and full load, setSpinner runs after setText and resyncs the text. The text therefore
    // ends as the whole number of the value, and the shortestDecimal text is replaced whenever the
    // two differ.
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
    // The rounded number is clamped to [minimum, maximum] again before it is narrowed to int.
    const int whole = int(std::clamp<qint64>(roundHalfEven(c), s->minimum, s->maximum));
    const int old = s->value;
    // The value is written here directly rather than through setSpinner, so syncSpinnerText does
    // not run. The text keeps shortestDecimal(c), which may show a fraction the value does not
    // hold.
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
    // Indexes 0 to 2 show or hide their whole CrankItems row; 3 and 6 each show or hide one frame;
    // any other index changes no visibility.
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
    // Code 1 shows Frame2(9), code 0 shows digital input row 2, and any other code hides both.
    setVisible(QStringLiteral("Frame2(9)"), code == 1);
    for (const QString &n : digitalInputRow(2))
        setVisible(n, code == 0);
}

void ParameterModel::onSensorTypeClick()
{
    const int kind = value(SensorType);
    State *list = state(SensorList);
    State *scroll = state(SensorScroll);
    // Each sensor kind picks its list vocabulary, an entry count and the scroll range: pressure
    // 0–400, fuel 0–100, any other kind 80–140. The label is refreshed afterwards because the
    // range has changed.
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
    // Kind 0 hides the sensor settings and shows digital input row 3 in their place; any other
    // kind does the reverse.
    for (const char *n : SensorSettings)
        setVisible(QLatin1String(n), kind != 0);
    for (const QString &n : digitalInputRow(3))
        setVisible(n, kind == 0);
}

} // namespace krv
