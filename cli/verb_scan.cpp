#include "clicommon.h"
#include "session/stationscanner.h"

#include <QJsonArray>

namespace krv::cli {

namespace {

bool rangeValue(const Context &ctx, const QString &name, int low, int high, int *value)
{
    QString text;
    if (!ctx.takeOption(name, &text))
        return true;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) {
        ctx.err << "krv740ctl: scan: --" << name << " needs a number from " << low << " to " << high << "\n";
        return false;
    }
    *value = v;
    return true;
}

// Asks every station of the range for its identification and lists those that answer.
int scan(Context &ctx)
{
    int from = 1, to = 254, timeout = StationScanner::DefaultTimeoutMs;
    if (!rangeValue(ctx, QStringLiteral("from"), 1, 254, &from) || !rangeValue(ctx, QStringLiteral("to"), 1, 254, &to)
        || !rangeValue(ctx, QStringLiteral("timeout"), 10, 5000, &timeout))
        return 2;
    if (from > to) {
        ctx.err << "krv740ctl: scan: --from must not be above --to\n";
        return 2;
    }
    auto session = ctx.openSession();
    if (!session)
        return 1;
    StationScanner scanner(&session->link());
    bool finished = false;
    QObject::connect(&scanner, &StationScanner::finished, [&] { finished = true; });
    if (!ctx.json) {
        QObject::connect(&scanner, &StationScanner::stationFound, [&ctx](const FoundStation &s) {
            ctx.out << s.station << "\t" << moduleTypeName(s.type) << "\t"
                    << (s.version >= 0 ? QString::number(s.version) : QStringLiteral("-")) << "\n";
            ctx.out.flush();
        });
        ctx.out << "station\tmodule_type\tsoftware_version\n";
    }
    const qint64 startUs = session->clock()->nowUs();
    scanner.start(from, to, timeout);
    ctx.waitUntil([&] { return finished; });
    const qint64 ms = (session->clock()->nowUs() - startUs) / 1000;
    if (!scanner.failure().ok()) {
        ctx.err << "krv740ctl: scan stopped: " << scanner.failure().diagnosis(ctx.lang == Language::Chinese) << "\n";
        return 1;
    }
    if (ctx.json) {
        QJsonArray list;
        for (const FoundStation &s : scanner.found())
            list.append(QJsonObject{{QStringLiteral("station"), s.station},
                                    {QStringLiteral("module_type"), moduleTypeName(s.type)},
                                    {QStringLiteral("software_version"), s.version >= 0 ? QJsonValue(s.version) : QJsonValue()}});
        ctx.printJson({{QStringLiteral("port"), ctx.port},
                       {QStringLiteral("from"), from},
                       {QStringLiteral("to"), to},
                       {QStringLiteral("timeout_ms"), timeout},
                       {QStringLiteral("elapsed_ms"), ms},
                       {QStringLiteral("stations"), list}});
    } else {
        ctx.out.flush();
        ctx.err << "krv740ctl: " << scanner.found().size() << " of " << (to - from + 1) << " stations answered ("
                << ms << " ms, " << timeout << " ms time-out)\n";
    }
    return 0;
}

const Registrar reg(QStringLiteral("scan"),
                    QStringLiteral("scan [--from 1] [--to 254] [--timeout MS]   controllers answering on the line (reads only)"),
                    scan,
                    {{QStringLiteral("from"), QStringLiteral("First station to ask (default 1)."), QStringLiteral("N")},
                     {QStringLiteral("to"), QStringLiteral("Last station to ask (default 254)."), QStringLiteral("N")},
                     {QStringLiteral("timeout"), QStringLiteral("Reply time-out per station in ms (default 60)."), QStringLiteral("MS")}});

} // namespace
} // namespace krv::cli
