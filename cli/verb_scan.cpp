/*
 * Scans a range of station numbers on one port. Option values are checked into from, to and
 * timeout, then a StationScanner on the session's link asks each station. In text mode its signals
 * report found and faulty stations as they come. After finished, the verb prints either one JSON
 * document with every found and faulty station, or a summary on stderr. A scanner failure returns
 * 1, as does any faulty station, and bad options return 2.
 */
#include "clicommon.h"
#include "session/stationscanner.h"

#include <QJsonArray>

namespace krv::cli {

namespace {

// An absent option leaves *value at its default and succeeds. A present one must parse as an
// integer within low to high inclusive, so --timeout 5 fails against 10..5000.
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
    // from equal to to is allowed and asks a single station.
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
        // Found stations are printed as they answer, one tab-separated line each. A version below
        // 0 means none was read and is shown as "-".
        QObject::connect(&scanner, &StationScanner::stationFound, [&ctx](const FoundStation &s) {
            ctx.out << s.station << "\t" << moduleTypeName(s.type) << "\t"
                    << (s.version >= 0 ? QString::number(s.version) : QStringLiteral("-")) << "\n";
            ctx.out.flush();
        });
        // A wrong answer is told as it comes, with what was wrong: something is at that station
        // (or the line is in trouble), and the scan cannot say what.
        QObject::connect(&scanner, &StationScanner::stationFaulty, [&ctx](const FaultyStation &s) {
            // stdout is flushed before stderr is written, so on a shared terminal the warning
            // follows the lines already printed.
            ctx.out.flush();
            ctx.err << "krv740ctl: "
                    << (s.answered() ? pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "station %1 answered wrongly: %2"))
                                     : pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "station %1 could not be asked: %2")))
                           .arg(s.station)
                           .arg(s.fault.diagnosis(ctx.lang))
                    << "\n";
            ctx.err.flush();
        });
        // The header row is written before start(), so it comes before every station line.
        ctx.out << "station\tmodule_type\tsoftware_version\n";
    }
    // Elapsed time is taken from the session's clock in microseconds and turned into milliseconds
    // after the scan.
    const qint64 startUs = session->clock()->nowUs();
    scanner.start(from, to, timeout);
    ctx.waitUntil([&] { return finished; });
    const qint64 ms = (session->clock()->nowUs() - startUs) / 1000;
    // A failure of the scan itself ends with exit 1; no JSON document or summary is printed.
    if (!scanner.failure().ok()) {
        ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "scan stopped: %1")).arg(scanner.failure().diagnosis(ctx.lang))
                << "\n";
        return 1;
    }
    const int faulty = int(scanner.faulty().size());
    if (ctx.json) {
        QJsonArray list;
        // software_version is null in the JSON when no version was read.
        for (const FoundStation &s : scanner.found())
            list.append(QJsonObject{{QStringLiteral("station"), s.station},
                                    {QStringLiteral("module_type"), moduleTypeName(s.type)},
                                    {QStringLiteral("software_version"), s.version >= 0 ? QJsonValue(s.version) : QJsonValue()}});
        QJsonArray wrong;
        for (const FaultyStation &s : scanner.faulty())
            wrong.append(QJsonObject{{QStringLiteral("station"), s.station},
                                     {QStringLiteral("link_error"),
                                      QJsonObject{{QStringLiteral("kind"), LinkResult::kindName(s.fault.error)},
                                                  {QStringLiteral("diagnosis"), s.fault.diagnosis(ctx.lang)}}}});
        ctx.printJson({{QStringLiteral("port"), ctx.port},
                       {QStringLiteral("from"), from},
                       {QStringLiteral("to"), to},
                       {QStringLiteral("timeout_ms"), timeout},
                       {QStringLiteral("elapsed_ms"), ms},
                       {QStringLiteral("stations"), list},
                       {QStringLiteral("faulty"), wrong}});
    } else {
        ctx.out.flush();
        ctx.err << "krv740ctl: "
                << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "%1 of %2 stations answered (%3 ms, %4 ms time-out)"))
                       .arg(scanner.found().size())
                       .arg(to - from + 1)
                       .arg(ms)
                       .arg(timeout);
        if (faulty > 0)
            ctx.err << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "; %1 answered wrongly")).arg(faulty);
        ctx.err << "\n";
    }
    // A wrong answer is an error for scripts: the line or a station needs a look.
    return faulty > 0 ? 1 : 0;
}

const Registrar reg(QStringLiteral("scan"),
                    QStringLiteral("scan [--from 1] [--to 254] [--timeout MS]   controllers answering on the line (reads only)"),
                    scan,
                    {{QStringLiteral("from"), QStringLiteral("First station to ask (default 1)."), QStringLiteral("N")},
                     {QStringLiteral("to"), QStringLiteral("Last station to ask (default 254)."), QStringLiteral("N")},
                     {QStringLiteral("timeout"), QStringLiteral("Reply time-out per station in ms (default 60)."), QStringLiteral("MS")}});

} // namespace
} // namespace krv::cli
