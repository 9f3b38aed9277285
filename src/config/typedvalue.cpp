/*
 * Checks a number typed into a configuration-editor box against the control's current raw range,
 * then either takes it as a raw value or refuses it with texts in the user's language.
 * checkTypedValue does the range test and builds the refusal texts. enterTypedNumber and
 * enterTypedText read the range, the current value and the language from a ParameterModel, call
 * it, then store the taken value or put the kept one back.
 */
#include "config/typedvalue.h"
#include "config/parametermodel.h"
#include "domain/numbers.h"

#include <cmath>

namespace krv {

TypedValue checkTypedValue(const ParameterDef &def, double number, const QString &typed, int minimum, int maximum,
                           int kept, Language lang, int sensorKind)
{
    TypedValue r;
    // Editor units times def.scale give the raw value. With a scale of 10, 3.05 becomes 30.5,
    // which is inside 30..620 and is taken as roundHalfEven's result.
    const double scaled = number * def.scale;
    // Compared before rounding: 620.4 is not inside 30..620.
    if (std::isfinite(scaled) && scaled >= minimum && scaled <= maximum) {
        r.taken = true;
        r.raw = int(roundHalfEven(scaled));
        return r;
    }
    r.raw = kept;
    const QString range = formatParameterValue(def, minimum, lang, false, sensorKind) + QStringLiteral("..")
                          + formatParameterValue(def, maximum, lang, false, sensorKind);
    const QString unit = parameterUnit(def, lang, sensorKind);
    const QString rangeWithUnit = unit.isEmpty() ? range : range + QLatin1Char(' ') + unit;
    // A blank text names the number in its shortest decimal form instead.
    const QString shown = typed.trimmed().isEmpty() ? shortestDecimal(number) : typed.trimmed();
    const QString keptText = formatParameterValue(def, kept, lang, true, sensorKind);
    r.reason = pick(lang, QT_TRANSLATE_NOOP("krv740", "outside %1")).arg(range);
    r.notice = pick(lang, QT_TRANSLATE_NOOP("krv740", "%1: %2 is outside %3, not taken; %4 kept"))
                   .arg(parameterCaption(def, lang), shown, rangeWithUnit, keptText);
    return r;
}

TypedValue enterTypedNumber(ParameterModel &model, const QString &name, double number, const QString &typed)
{
    const ParameterDef *def = findParameter(name);
    // An unknown name or a parameter without a control gives a default result: not taken, raw 0,
    // no texts.
    if (!def || !model.hasControl(name))
        return {};
    const int kept = model.value(name);
    TypedValue r = checkTypedValue(*def, number, typed, model.minimum(name), model.maximum(name), kept,
                                   model.language(), model.value(QStringLiteral("Comb_Sensor_Type")));
    // If the model rejects the value, the result becomes a refusal with the kept raw value but an
    // empty reason and notice.
    if (r.taken && !model.setValue(name, r.raw)) {
        r.taken = false;
        r.raw = kept;
    }
    return r;
}

TypedValue enterTypedText(ParameterModel &model, const QString &name)
{
    const ParameterDef *def = findParameter(name);
    // Only spinners have a text box; every other kind gets the default result.
    if (!def || def->kind != ControlKind::Spinner || !model.hasControl(name))
        return {};
    const QString typed = model.text(name);
    const int kept = model.value(name);
    TypedValue r = checkTypedValue(*def, typedNumber(typed), typed, model.minimum(name), model.maximum(name), kept,
                                   model.language());
    if (!r.taken) {
        // The box shows the kept raw value again as plain decimal text.
        model.setText(name, QString::number(kept));
        return r;
    }
    model.commitText(name);
    // Read back after commitText, so raw is what the box's normalisation left.
    r.raw = model.value(name);
    return r;
}

} // namespace krv
