// krv740ctl get FILE.Krv [KEY...] / get --port P [KEY...]: parameters by key, in the editor's
// units (every parameter when no key is given).
#include "clicommon.h"
#include "config/parametersettings.h"
#include "config/parametertext.h"
#include "config/settingtexts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace krv::cli {

namespace {

int getVerb(Context &ctx)
{
    // With --port the values come from the controller; otherwise the first argument is the file.
    const bool fromController = !ctx.port.isEmpty();
    QStringList keys = ctx.args;
    if (!fromController && keys.isEmpty()) {
        ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "get needs FILE.Krv or --port")) << "\n";
        return 2;
    }
    // takeFirst removes the path, so only keys remain in keys.
    const QString path = fromController ? QString() : keys.takeFirst();
    // Unknown keys are reported before anything is read.
    QVector<const ParameterDef *> defs;
    bool unknown = false;
    // Keys are trimmed and lowercased before lookup. Every unknown key is reported with its
    // nearest matches before the single exit with 2.
    for (const QString &key : std::as_const(keys)) {
        const ParameterDef *def = findSetting(key.trimmed().toLower());
        if (!def) {
            ctx.err << "krv740ctl: "
                    << settingtext::UnknownKey.text(ctx.lang).arg(key, nearestSettingKeys(key).join(QStringLiteral(", ")))
                    << "\n";
            unknown = true;
        }
        // A null def is appended too, but the list is never used when a key was unknown.
        defs << def;
    }
    if (unknown)
        return 2;
    // No key means every setting, in the order settingKeys gives.
    if (defs.isEmpty())
        for (const QString &key : settingKeys())
            defs << findSetting(key);

    QVector<int> registers;
    // A file is read with cfg::CurveVersion; a controller read overwrites it with the version it
    // reports.
    int version = cfg::CurveVersion;
    if (fromController) {
        if (!readController(ctx, &registers, &version))
            return 1;
    } else if (!ctx.readConfigRegisters(path, &registers)) {
        return 1;
    }
    const SettingEditor editor(registers, version, ctx.lang);
    QJsonArray rows;
    for (const ParameterDef *def : std::as_const(defs)) {
        const QString key = settingKey(*def);
        if (ctx.json) {
            QJsonObject o{{QStringLiteral("key"), key},
                          {QStringLiteral("value"), editor.value(*def)},
                          {QStringLiteral("text"), editor.text(*def)},
                          {QStringLiteral("unit"), editor.unit(*def)},
                          {QStringLiteral("register"), def->hasRegister() ? QJsonValue(def->k) : QJsonValue()}};
            // raw appears only for register-backed parameters; QVector::value returns 0 for an
            // index outside registers.
            if (def->hasRegister())
                o.insert(QStringLiteral("raw"), registers.value(def->k));
            rows.append(o);
        } else {
            ctx.out << key << " = " << editor.text(*def) << "\n";
        }
    }
    // The rows are printed as one compact JSON array rather than through printJson.
    if (ctx.json)
        ctx.out << QJsonDocument(rows).toJson(QJsonDocument::Compact) << "\n";
    return 0;
}

const Registrar reg(QStringLiteral("get"),
                    QStringLiteral("get FILE.Krv [KEY...] | get --port P [KEY...]\n"
                                   "                           parameters by key in the editor's units (all without a key)"),
                    getVerb);

} // namespace
} // namespace krv::cli
