/*
 * Prints the parameter catalogue, either as one compact JSON document from parameterMetadata or as
 * a table with one row per entry of parameterDefinitions(). It takes no arguments.
 */
#include "clicommon.h"
#include "config/parameterdefs.h"
#include "config/parametermetadata.h"
#include "presentation/captions.h"
#include "domain/decimaltext.h"
#include "presentation/vocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace krv::cli {

namespace {

int params(Context &ctx)
{
    if (!ctx.args.isEmpty()) {
        ctx.err << "krv740ctl: params takes no arguments\n";
        return 2;
    }
    if (ctx.json) {
        ctx.out << QJsonDocument(parameterMetadata(ctx.lang)).toJson(QJsonDocument::Compact) << "\n";
        return 0;
    }
    for (const ParameterDef &def : parameterDefinitions()) {
        const QString cap = parameterCaption(def, ctx.lang);
        const QString unit = parameterUnit(def, ctx.lang);
        const auto [lo, hi] = parameterRange(def);
        // Entries without a register show "-" in the register column.
        const QString reg = def.hasRegister() ? QString::number(def.k) : QStringLiteral("-");
        QString range;
        // The range column depends on the control. Sliders and spinners show their formatted
        // bounds, a list shows its indices (hi 3 gives "0..3"), and any other kind is shown as
        // 0..1.
        if (def.kind == ControlKind::Slider || def.kind == ControlKind::Spinner)
            range = formatParameterValue(def, lo, ctx.lang, false) + QStringLiteral("..")
                    + formatParameterValue(def, hi, ctx.lang, false);
        else if (def.kind == ControlKind::List)
            range = QStringLiteral("0..%1").arg(hi);
        else
            range = QStringLiteral("0..1");
        // In QString::arg, positive widths right-align and negative widths left-align. So the
        // register number sits right within 3 columns, while key, range, default and unit are
        // padded on the right.
        ctx.out << QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                       .arg(reg, 3)
                       .arg(def.key, -46)
                       .arg(range, -12)
                       .arg(formatParameterValue(def, def.defaultValue, ctx.lang, false), -7)
                       .arg(unit, -4)
                       .arg(cap);
    }
    return 0;
}

const Registrar reg(QStringLiteral("params"),
                    QStringLiteral("params                   the parameter catalogue: key, register, range, default, unit"),
                    params);

} // namespace
} // namespace krv::cli
