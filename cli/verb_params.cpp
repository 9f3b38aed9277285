#include "clicommon.h"
#include "config/parameterdefs.h"
#include "presentation/captions.h"
#include "domain/decimaltext.h"
#include "presentation/vocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace krv::cli {

namespace {

// A raw value in the units the editor shows, as a JSON number (tenths become 26.4).
QJsonValue editorNumber(const ParameterDef &def, int raw)
{
    if (def.scale == 1)
        return raw;
    return decimalText(raw, def.scale, def.decimals).toDouble();
}

QString kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Slider: return QStringLiteral("slider");
    case ControlKind::Spinner: return QStringLiteral("number");
    case ControlKind::Check: return QStringLiteral("check");
    case ControlKind::Option: return QStringLiteral("option");
    case ControlKind::List: return QStringLiteral("list");
    }
    return {};
}

int params(Context &ctx)
{
    if (!ctx.args.isEmpty()) {
        ctx.err << "krv740ctl: params takes no arguments\n";
        return 2;
    }
    QJsonArray rows;
    for (const ParameterDef &def : parameterDefinitions()) {
        const QString cap = parameterCaption(def, ctx.lang);
        const QString unit = parameterUnit(def, ctx.lang);
        const auto [lo, hi] = parameterRange(def);
        if (ctx.json) {
            QJsonObject o{{QStringLiteral("id"), def.id},
                          {QStringLiteral("register"), def.hasRegister() ? QJsonValue(def.k) : QJsonValue()},
                          {QStringLiteral("bits"), def.bits},
                          {QStringLiteral("kind"), kindName(def.kind)},
                          {QStringLiteral("min"), editorNumber(def, lo)},
                          {QStringLiteral("max"), editorNumber(def, hi)},
                          {QStringLiteral("step"), editorNumber(def, def.step)},
                          {QStringLiteral("decimals"), def.decimals},
                          {QStringLiteral("unit"), unit},
                          {QStringLiteral("default"), editorNumber(def, def.defaultValue)},
                          {QStringLiteral("caption"), cap}};
            if (def.kind == ControlKind::List)
                o.insert(QStringLiteral("entries"),
                         QJsonArray::fromStringList(vocabularyEntries(def.vocab, ctx.lang, ModuleType::AutoStart)));
            rows.append(o);
            continue;
        }
        const QString reg = def.hasRegister() ? QString::number(def.k) : QStringLiteral("-");
        QString range;
        if (def.kind == ControlKind::Slider || def.kind == ControlKind::Spinner)
            range = formatParameterValue(def, lo, ctx.lang, false) + QStringLiteral("..")
                    + formatParameterValue(def, hi, ctx.lang, false);
        else if (def.kind == ControlKind::List)
            range = QStringLiteral("0..%1").arg(hi);
        else
            range = QStringLiteral("0..1");
        ctx.out << QStringLiteral("%1  %2  %3  %4  %5  %6\n")
                       .arg(reg, 3)
                       .arg(def.id, -26)
                       .arg(range, -12)
                       .arg(formatParameterValue(def, def.defaultValue, ctx.lang, false), -7)
                       .arg(unit, -4)
                       .arg(cap);
    }
    if (ctx.json)
        ctx.out << QJsonDocument(rows).toJson(QJsonDocument::Compact) << "\n";
    return 0;
}

const Registrar reg(QStringLiteral("params"),
                    QStringLiteral("params                   the parameter catalogue: register, range, default, unit"),
                    params);

} // namespace
} // namespace krv::cli
