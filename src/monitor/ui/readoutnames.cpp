/*
 * Names the monitoring page's value labels, lamps and uncaptioned controls for assistive
 * technology, and puts each lamp's state into words. Three static tables pair a control's object
 * name with either the caption label beside it or a translatable text of its own, and for
 * read-outs an optional unit label. nameReadouts walks the tables under a page, setting accessible
 * names and unit descriptions and, for lamps, storing the name in a property. describeFill then
 * joins that stored name with the fill's state word in the tooltip, and keeps the fill in a second
 * property so that a later naming pass can restate it.
 */
#include "monitor/ui/readoutnames.h"
#include "monitor/ui/indicators.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace krv {

namespace {

// Dynamic property holding the name nameReadouts gave a lamp; describeFill reads it to build
// "name: state", and leaves the name out while it is unset.
const char kNameProperty[] = "krvIndicatorName";
// Dynamic property holding the last fill as an int, so that nameReadouts can restate the fill of
// widgets, such as buttons, that keep no fill of their own.
const char kFillProperty[] = "krvIndicatorFill";

// A read-out or lamp and what names it: the caption label beside it, or a text of its own.
struct Named {
    // Object name of the control being named, looked up with findChild under the page.
    const char *control;
    // When set, the name follows that label's current text, so it is only as current as the
    // label's caption; a label missing from the page gives an empty name.
    const char *captionLabel; // null: the text below
    // Translatable text used when captionLabel is null; left empty in rows that take their name
    // from a caption label.
    BiText text;
    // Null in rows without a unit, such as the power factor and the state delay, which then get an
    // empty accessible description.
    const char *unitLabel;    // the unit shown beside a read-out, if any
};

// clang-format off
const Named kReadouts[] = {
    {"MAINS_ULN_Label(0)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Mains voltage, phase 1")}, "Test_Lamp_Label(20)"},
    {"MAINS_ULN_Label(1)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Mains voltage, phase 2")}, "Test_Lamp_Label(19)"},
    {"MAINS_ULN_Label(2)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Mains voltage, phase 3")}, "Test_Lamp_Label(18)"},
    {"MAINS_Freq_Label", nullptr, {QT_TRANSLATE_NOOP("krv740", "Mains frequency")}, "Test_Lamp_Label(17)"},
    {"GENS_ULN_Label(0)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Generator voltage, phase 1")}, "Test_Lamp_Label(4)"},
    {"GENS_ULN_Label(1)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Generator voltage, phase 2")}, "Test_Lamp_Label(5)"},
    {"GENS_ULN_Label(2)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Generator voltage, phase 3")}, "Test_Lamp_Label(6)"},
    {"GENS_Freq_Label", nullptr, {QT_TRANSLATE_NOOP("krv740", "Generator frequency")}, "Test_Lamp_Label(7)"},
    {"Load_I_Label(0)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Load current, phase 1")}, "Test_Lamp_Label(1)"},
    {"Load_I_Label(1)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Load current, phase 2")}, "Test_Lamp_Label(2)"},
    {"Load_I_Label(2)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Load current, phase 3")}, "Test_Lamp_Label(3)"},
    {"Load_Power_Label", "Test_Misc_Label(14)", {}, "Test_Lamp_Label(12)"},
    {"BPower_Label", "BA2_Type_Label", {}, "Test_Lamp_Label(13)"},
    {"VAPower_Label", "Label3", {}, "Test_Lamp_Label(14)"},
    {"PowerF_Label", "Label14", {}, nullptr},
    {"Wt_Label", "Test_Misc_Label(7)", {}, "Test_Lamp_Label(16)"},
    {"Op_Label", "Test_Misc_Label(8)", {}, "Test_Lamp_Label(8)"},
    {"Speed_Label", "Test_Misc_Label(9)", {}, "Test_Lamp_Label(9)"},
    {"Bat_Label", "Test_Misc_Label(6)", {}, "Test_Lamp_Label(10)"},
    {"D_Label", "BA3_Type_Label", {}, "Test_Lamp_Label(11)"},
    {"BA1_Label", "BA1_Type_Label", {}, "Test_Lamp_Label(15)"},
    {"Sr_Label", "Label15", {}, "Test_Lamp_Label(21)"},
    {"GRunTime_Label", "Test_Misc_Label(12)", {}, "Test_Misc_Label(13)"},
    {"GEnergy_Label", "Test_Misc_Label(15)", {}, "Test_Lamp_Label(22)"},
    {"StateDelay_Label", "StateName_Label", {}, nullptr},
    {"Test_Misc_Label(24)", "Test_Misc_Label(23)", {}, "Test_Lamp_Label(23)"},
};

// Lamps and output indicators; their names are also stored in kNameProperty so that describeFill
// can put them before the state. The output 5 indicator takes its name from Out_Label(0), which
// the captions table gives "Digital output 5".
const Named kLamps[] = {
    {"Test_Lamp(0)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Mains normal")}, nullptr},
    {"Test_Lamp(1)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Mains breaker closed")}, nullptr},
    {"Test_Lamp(2)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Generator normal")}, nullptr},
    {"Test_Lamp(3)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Generator breaker closed")}, nullptr},
    {"Test_Misc_Lamp(0)", "Test_Misc_Label(0)", {}, nullptr},
    {"Test_Misc_Lamp(1)", "Test_Misc_Label(1)", {}, nullptr},
    {"Test_Misc_Lamp(3)", "Test_Misc_Label(3)", {}, nullptr},
    {"Test_Misc_Lamp(4)", "Test_Misc_Label(4)", {}, nullptr},
    {"Test_Misc_Lamp(5)", "Test_Misc_Label(5)", {}, nullptr},
    {"TXD_Lamp", nullptr, {QT_TRANSLATE_NOOP("krv740", "Transmitting")}, nullptr},
    {"RXD_Lamp", nullptr, {QT_TRANSLATE_NOOP("krv740", "Receiving")}, nullptr},
    {"OUT1_LED", "Out_Label(1)", {}, nullptr},
    {"OUT2_LED", "Out_Label(2)", {}, nullptr},
    {"OUT3_LED", "Out_Label(3)", {}, nullptr},
    {"OUT4_LED", "Out_Label(4)", {}, nullptr},
    {"OUT5_LED", "Out_Label(0)", {}, nullptr},
    {"start_out_LED", "Label57(5)", {}, nullptr},
    {"fuel_out_LED", "Label57(4)", {}, nullptr},
};

// Controls of the page without a caption of their own.
const Named kControls[] = {
    {"Change_LN_Command(0)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Mains voltage, L-L")}, nullptr},
    {"Change_LN_Command(1)", nullptr, {QT_TRANSLATE_NOOP("krv740", "Generator voltage, L-L")}, nullptr},
    {"Soft_ADDR_TextBox", nullptr, {QT_TRANSLATE_NOOP("krv740", "Module Address")}, nullptr},
    {"Soft_ADDR_UpDown", nullptr, {QT_TRANSLATE_NOOP("krv740", "Module Address")}, nullptr},
    {"MAINS_State_List", "MAINS_State_Label", {}, nullptr},
    {"GENS_State_List", "GENS_State_Label", {}, nullptr},
    {"WARN_List", "WARN_Label(0)", {}, nullptr},
    {"SHUTDOWN_List", "SHUTDOWN_Label(0)", {}, nullptr},
};
// clang-format on

QString labelText(QWidget *page, const char *name)
{
    // A null name, as for rows without a unit, gives an empty text without a lookup.
    if (!name)
        return {};
    const auto *l = page->findChild<QLabel *>(QLatin1String(name));
    // simplified() trims the ends and folds runs of whitespace, so the caption "Apparent Power "
    // of Label3 names its value "Apparent Power"; a label not found gives an empty string.
    return l ? l->text().simplified() : QString();
}

QString nameOf(QWidget *page, const Named &n, Language lang)
{
    // A caption label is read as it stands, so the page's captions must already be in lang for the
    // name to be; a row's own text is picked by lang.
    QString name = n.captionLabel ? labelText(page, n.captionLabel) : n.text.text(lang);
    // Trailing colons, ASCII or full-width, are cut one at a time until none is left, so "Com
    // State:" would become "Com State"; a colon inside, as in "Hour:Min", stays.
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name;
}

} // namespace

// White and ButtonFace both read as off; each of the three colours reads as on with the colour
// named, so the state does not rest on colour alone.
QString fillStateText(Fill fill, Language lang)
{
    switch (fill) {
    case Fill::Green: return pick(lang, QT_TRANSLATE_NOOP("krv740", "on (green)"));
    case Fill::Red: return pick(lang, QT_TRANSLATE_NOOP("krv740", "on (red)"));
    case Fill::Yellow: return pick(lang, QT_TRANSLATE_NOOP("krv740", "on (yellow)"));
    case Fill::White:
    case Fill::ButtonFace: break;
    }
    // The "readoutnames" disambiguation keeps this "off" apart, for translators, from other source
    // texts that read "off".
    return pick(lang, {QT_TRANSLATE_NOOP3("krv740", "off", "readoutnames")});
}

// Stores the fill on w first, then states it: the tooltip is "name: state" once nameReadouts has
// stored a name, otherwise the state alone, e.g. "Mains normal: on (green)" for Test_Lamp(0)
// filled green. A null w does nothing.
void describeFill(QWidget *w, Fill fill, Language lang)
{
    if (!w)
        return;
    // Stored before the early return below, so the remembered fill is current even when the text
    // has not changed.
    w->setProperty(kFillProperty, int(fill));
    const QString state = fillStateText(fill, lang);
    const QString name = w->property(kNameProperty).toString();
    const QString tip = name.isEmpty() ? state : name + QStringLiteral(": ") + state;
    // The whole tooltip is compared, so a new name or a new language also counts as a change,
    // since either alters the text.
    if (w->toolTip() == tip)
        return; // polled every second: only a change is announced
    // The description carries the state only; for lamps named by nameReadouts the name is already
    // the accessible name.
    w->setAccessibleDescription(state);
    w->setToolTip(tip);
}

// Can run again whenever captions or language change, since each pass overwrites names,
// descriptions and tooltips. Controls not found under page are skipped, so a page lacking some of
// the tabled controls is still named for the rest.
void nameReadouts(QWidget *page, Language lang)
{
    for (const Named &n : kReadouts) {
        // Only QLabel children are named as read-outs; a control of another type with that name is
        // passed over.
        auto *value = page->findChild<QLabel *>(QLatin1String(n.control));
        if (!value)
            continue;
        value->setAccessibleName(nameOf(page, n, lang));
        // The unit label's text becomes the description, e.g. the mains frequency value is
        // described by the text of Test_Lamp_Label(17).
        value->setAccessibleDescription(labelText(page, n.unitLabel));
    }
    for (const Named &n : kControls)
        if (auto *w = page->findChild<QWidget *>(QLatin1String(n.control)))
            w->setAccessibleName(nameOf(page, n, lang));
    for (const Named &n : kLamps) {
        auto *w = page->findChild<QWidget *>(QLatin1String(n.control));
        if (!w)
            continue;
        const QString name = nameOf(page, n, lang);
        w->setAccessibleName(name);
        w->setProperty(kNameProperty, name);
        // The fill to restate: a LampShape's own, else the one describeFill last stored, else
        // White, which reads as off.
        Fill fill = Fill::White;
        if (const auto *lamp = qobject_cast<const LampShape *>(w))
            fill = lamp->fill();
        else if (const QVariant v = w->property(kFillProperty); v.isValid())
            fill = Fill(v.toInt());
        // Rebuilds the tooltip with the new name and lang; if the text comes out the same,
        // describeFill leaves the widget as it is.
        describeFill(w, fill, lang);
    }
}

} // namespace krv
