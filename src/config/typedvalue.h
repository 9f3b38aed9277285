#pragma once
// A number the user types into a number box of the configuration editor (a slider's entry or a
// spinner text box). A number inside the control's range as it stands now is taken; any other
// is refused and the control keeps its value: a typed value is never clamped or cut into the
// range behind the user's back.
#include "config/parameterdefs.h"
#include "domain/language.h"

#include <QString>

namespace krv {

class ParameterModel;

struct TypedValue {
    bool taken = false;
    // Taken: the raw value typed. Refused: the raw value the control keeps.
    int raw = 0;
    // Refused: "outside 30..620" (the range in editor units) in the user's language.
    QString reason;
    // Refused: one line naming the parameter, what was typed, why, and the value kept.
    QString notice;
};

// `number`: the typed number in editor units; `minimum`..`maximum`: the control's raw range now;
// `kept`: the control's raw value now. `typed` is the text as the user wrote it (for the notice).
TypedValue checkTypedValue(const ParameterDef &def, double number, const QString &typed, int minimum, int maximum,
                           int kept, Language lang, int sensorKind = 0);

// What the user typed into a control of `model`, committed (Enter, leaving the box). A number
// outside the control's range now is refused: the value stays, a text box shows it again.
// A slider's entry: `number` in editor units, `typed` as written.
TypedValue enterTypedNumber(ParameterModel &model, const QString &name, double number, const QString &typed);
// A spinner text box: its text as typed (ParameterModel::setText); inside the range the
// box's own normalisation follows (ParameterModel::commitText).
TypedValue enterTypedText(ParameterModel &model, const QString &name);

} // namespace krv
