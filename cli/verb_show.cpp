/*
 * Lists every register that has a control in a configuration file, showing what the editor would
 * show for it: caption, displayed value, raw value, key and any out-of-range notes. show reads the
 * file into a ParameterModel and groups out-of-range values by register. It then builds, for each
 * register, either a JSON object or a text row; shown picks the display form from the register's
 * encoding, and padded aligns the text columns. JSON output is printed once as a single array
 * after the loop.
 */
#include "clicommon.h"
#include "config/controltable.h"
#include "config/changetracker.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "config/parameterdefs.h"
#include "config/registercaptions.h"
#include "presentation/captions.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace krv::cli {

namespace {

// What the editor shows for register k, in the listing's language.
QString shown(const ParameterModel &model, int k, Language lang)
{
    // The encoding decides the form; an option with no caption in this language falls back to its
    // internal name.
    const RegisterInfo &info = registerInfo(k);
    auto optionText = [&](const QString &name) {
        const QString t = caption(name, lang);
        return t.isEmpty() ? name : t;
    };
    switch (info.encoding) {
    case Encoding::Number: {
        // The model's text plus the control's unit, or no unit when the control is not found.
        const ControlInfo *c = findControl(info.control);
        return model.text(info.control) + (c ? c->unit : QString());
    }
    case Encoding::PowerOnMode:
        // The first of the three options that is set is shown; if none is set, the value is empty.
        for (const char *o : {"Option1", "Option2", "Option3"})
            if (model.value(QLatin1String(o)))
                return optionText(QLatin1String(o));
        return {};
    case Encoding::ModuleType:
        // One flag holds the module type: when it is set the caption of control is shown,
        // otherwise that of control2.
        return optionText(model.value(info.control) ? info.control : info.control2);
    case Encoding::CrankCode: {
        // Every check that is set is shown, joined with " + ", so two set checks give "A + B".
        QStringList on;
        for (int i = 0; i < 3; ++i)
            if (model.value(QStringLiteral("hide_Check(%1)").arg(i)))
                on << optionText(QStringLiteral("hide_Check(%1)").arg(i));
        return on.join(QStringLiteral(" + "));
    }
    case Encoding::CurveX:
    case Encoding::CurveY: {
        // Cells come from the column the model has selected for this input; X values are always in
        // ohm.
        const int column = model.selectedColumn(info.curveInput);
        const auto axis = info.encoding == Encoding::CurveX ? CurveAxis::X : CurveAxis::Y;
        QString unit = QStringLiteral("ohm");
        if (axis == CurveAxis::Y) {
            // Fixed inputs have a fixed sensor kind, and any other input takes it from
            // Comb_Sensor_Type. Pressure is shown in kPa, fuel in %, and anything else in °C.
            int kind = info.curveInput == CurveInput::Temperature ? SensorTemperature
                       : info.curveInput == CurveInput::OilPressure ? SensorPressure
                       : info.curveInput == CurveInput::FuelLevel   ? SensorFuel
                                                                    : model.value(QStringLiteral("Comb_Sensor_Type"));
            unit = kind == SensorPressure ? QStringLiteral("kPa") : kind == SensorFuel ? QStringLiteral("%") : QStringLiteral("°C");
        }
        return model.curves().cell(info.curveInput, axis, info.curvePoint, column) + unit;
    }
    default: return configfile::shownValue(model, k);
    }
}

// Pads a text to a column width, counting East Asian wide characters as two columns.
QString padded(const QString &text, int width)
{
    int w = 0;
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
                          || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
                          || (u >= 0xFFE0 && u <= 0xFFE6) || u == 0x3000;
        // For example, "AB" followed by one wide character measures 4 columns and is padded to 44
        // with 40 spaces.
        w += wide ? 2 : 1;
    }
    // Text at or past the width still gets one space, so it never runs into the next column.
    return w >= width ? text + QLatin1Char(' ') : text + QString(width - w, QLatin1Char(' '));
}

int show(Context &ctx)
{
    // Exactly one argument, the file, is expected; anything else is a usage error with exit 2.
    if (ctx.args.size() != 1) {
        ctx.err << "krv740ctl: show needs one FILE.Krv\n";
        return 2;
    }
    const QString path = ctx.args.first();
    QByteArray text;
    if (!ctx.readConfigText(path, &text))
        return 1;
    ParameterModel model(ctx.lang);
    const configfile::LoadResult r = configfile::loadText(text, model, model.moduleVersion());
    if (r.status == configfile::LoadStatus::WrongTag) {
        ctx.err << "krv740ctl: " << path << " is not a configuration file (its tag is not KRV740DC0)\n";
        return 1;
    }
    // Any status other than Loaded and WrongTag is reported by the field index r.k.
    if (r.status != configfile::LoadStatus::Loaded) {
        ctx.err << "krv740ctl: field " << r.k << " of " << path << " is not a number from 0 to 65535\n";
        return 1;
    }
    // Values outside their parameter's range, by register (the editor refuses or marks them).
    QHash<int, QStringList> outside;
    // Entries whose parameter is not found are dropped; the others are grouped per register, so
    // one register can carry several texts.
    for (const OutOfRangeValue &v : outOfRangeValues(r.image))
        if (const ParameterDef *def = findParameter(v.id))
            outside[v.k] << outOfRangeText(*def, ctx.lang, imageRegister(r.image, 79) & 0xFF);
    QJsonArray rows;
    for (int k = 0; k < cfg::RegisterCount; ++k) {
        // Registers without a control are skipped in both output formats.
        if (!hasControl(k))
            continue;
        const RegisterInfo &info = registerInfo(k);
        const QString cap = registerCaption(k, ctx.lang);
        const QString value = shown(model, k, ctx.lang);
        const int raw = imageRegister(r.image, k);
        const QString key = registerKeyText(k);
        if (ctx.json) {
            rows.append(QJsonObject{{QStringLiteral("register"), k}, {QStringLiteral("key"), key},
                                    {QStringLiteral("control"), info.control},
                                    {QStringLiteral("caption"), cap}, {QStringLiteral("value"), value},
                                    {QStringLiteral("raw"), raw},
                                    {QStringLiteral("out_of_range"), outside.contains(k)}});
        } else {
            // Shows the register right-aligned to 3 characters, the caption padded to 44 columns,
            // the value to 28, and the raw value in brackets; the key and the range notes follow
            // only when present.
            ctx.out << QStringLiteral("%1  ").arg(k, 3) << padded(cap, 44) << ' ' << padded(value, 28) << " [" << raw << "]";
            if (!key.isEmpty())
                ctx.out << "  " << key;
            if (outside.contains(k))
                ctx.out << "  (" << outside.value(k).join(QStringLiteral(", ")) << ")";
            ctx.out << "\n";
        }
    }
    if (ctx.json)
        ctx.out << QJsonDocument(rows).toJson(QJsonDocument::Indented);
    return 0;
}

const Registrar reg(QStringLiteral("show"),
                    QStringLiteral("show FILE.Krv            list every parameter of a configuration file"), show);

} // namespace
} // namespace krv::cli
