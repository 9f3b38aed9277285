// krv740ctl diff A.Krv B.Krv: the parameters in which two configuration files differ.
#include "clicommon.h"
#include "config/registercaptions.h"
#include "config/configfile.h"
#include "config/krvfile.h"
#include "config/parametermodel.h"
#include "config/parameterdefs.h"
#include "config/registermap.h"
#include "domain/decimaltext.h"

#include <QJsonArray>

namespace krv::cli {

namespace {

// Each file is kept twice: raw text, from which register fields are compared, and a parameter
// model, from which values are shown.
struct Side {
    QByteArray text;
    std::unique_ptr<ParameterModel> model;
};

// Fails on an unreadable file, a wrong tag or a field outside 0..65535; any other load status is
// accepted.
bool load(Context &ctx, const QString &path, Side *side)
{
    if (!ctx.readConfigText(path, &side->text))
        return false;
    side->model = std::make_unique<ParameterModel>(ctx.lang);
    // Both files are loaded with cfg::CurveVersion.
    const auto r = configfile::loadText(side->text, *side->model, cfg::CurveVersion);
    if (r.status == configfile::LoadStatus::WrongTag) {
        ctx.err << "krv740ctl: " << path << " is not a configuration file\n";
        return false;
    }
    if (r.status == configfile::LoadStatus::BadField) {
        ctx.err << "krv740ctl: " << path << ": field " << r.k << " is not a register value (0..65535)\n";
        return false;
    }
    return true;
}

// CurveX values go through decimalText, and CurveY values and registers without a control stay
// bare numbers. Every other register shows its side's model text with the raw value after it, as
// "TEXT (raw)".
QString shown(const Side &s, int k, int raw)
{
    const RegisterInfo &info = registerInfo(k);
    if (info.encoding == Encoding::CurveX)
        return decimalText(raw, 10, 1);
    if (info.encoding == Encoding::CurveY || !hasControl(k))
        return QString::number(raw);
    return configfile::shownValue(*s.model, k) + QStringLiteral(" (") + QString::number(raw) + QLatin1Char(')');
}

int diffVerb(Context &ctx)
{
    if (ctx.args.size() != 2) {
        ctx.err << "krv740ctl: diff needs two files\n";
        return 2;
    }
    Side a, b;
    if (!load(ctx, ctx.args.at(0), &a) || !load(ctx, ctx.args.at(1), &b))
        return 2;
    int differ = 0;
    QJsonArray differences;
    // Registers are compared on the raw fields from the text, not on the models. A missing field
    // counts as 0, so a field missing in one file and 0 in the other is no difference.
    for (int k = 0; k < cfg::RegisterCount; ++k) {
        const int va = krvfile::field(a.text, k).value_or(0);
        const int vb = krvfile::field(b.text, k).value_or(0);
        if (va == vb)
            continue;
        ++differ;
        // Text lines give the register number right-justified to three places, with the key only
        // for registers that have a control.
        if (ctx.json)
            differences.append(QJsonObject{{QStringLiteral("register"), k},
                                           {QStringLiteral("key"), registerKeyText(k)},
                                           {QStringLiteral("parameter"), registerCaption(k, ctx.lang)},
                                           {QStringLiteral("a"), va},
                                           {QStringLiteral("b"), vb}});
        else
            ctx.out << QString::number(k).rightJustified(3) << "  "
                    << (hasControl(k) ? registerKeyText(k) + QStringLiteral("  ") : QString())
                    << registerCaption(k, ctx.lang) << ": " << shown(a, k, va) << " -> " << shown(b, k, vb) << "\n";
    }
    if (ctx.json)
        ctx.printJson({{QStringLiteral("a"), ctx.args.at(0)},
                       {QStringLiteral("b"), ctx.args.at(1)},
                       {QStringLiteral("registers"), cfg::RegisterCount},
                       {QStringLiteral("differ"), differ},
                       {QStringLiteral("differences"), differences}});
    else if (differ)
        ctx.out << differ << " of " << cfg::RegisterCount << " registers differ\n";
    else
        ctx.out << "the two configurations are identical (" << cfg::RegisterCount << " registers)\n";
    // Exit 1 means the files differ; usage and load errors exit with 2 above.
    return differ ? 1 : 0;
}

const Registrar reg(QStringLiteral("diff"),
                    QStringLiteral("diff A.Krv B.Krv         parameters in which two configuration files differ"),
                    diffVerb);

} // namespace
} // namespace krv::cli
