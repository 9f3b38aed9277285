/*
 * Prints the event history. Options narrow a HistoryFilter, then the store at
 * AppPaths::historyDatabase() is opened and queried. The events go out either as the store's CSV
 * export or as one text line each. Usage errors return 2, a store that will not open returns 1,
 * and anything else returns 0.
 */
#include "clicommon.h"
#include "io/apppaths.h"
#include "history/historystore.h"

#include <QDateTime>

namespace krv::cli {

namespace {

// A date ("2026-12-13") or a date and time ("2026-12-13T08:00", "2026-12-13 08:00:00"),
// local time unless it names its offset.
bool parseSince(const QString &text, qint64 *ms)
{
    // Tries three forms in turn. First ISO with optional milliseconds. Then the same text with a
    // space turned into 'T', so "2026-12-13 08:00:00" parses. Last, a bare date, taken from the
    // start of that local day.
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            t = d.startOfDay();
    }
    if (!t.isValid())
        return false;
    *ms = t.toMSecsSinceEpoch();
    return true;
}

int history(Context &ctx)
{
    HistoryFilter f;
    QString v;
    // A bad --since stops the verb before the store is opened. Without --since, f.fromMs is left
    // as HistoryFilter sets it.
    if (ctx.takeOption(QStringLiteral("--since"), &v) && !parseSince(v, &f.fromMs)) {
        ctx.err << "krv740ctl: --since takes a date (2026-12-13) or a date and time (2026-12-13T08:00)\n";
        return 2;
    }
    if (ctx.takeOption(QStringLiteral("--kind"), &v)) {
        EventKind k;
        if (!eventKindFromKey(v, &k)) {
            // The error lists every valid key, built from the EventKind values 0 to
            // EventKindCount-1 in order.
            QStringList keys;
            for (int i = 0; i < EventKindCount; ++i)
                keys << eventKindKey(EventKind(i));
            ctx.err << "krv740ctl: --kind takes one of " << keys.join(QStringLiteral(", ")) << "\n";
            return 2;
        }
        f.kind = k;
    }
    const bool csv = ctx.takeFlag(QStringLiteral("--csv"));
    // Options are taken out of ctx.args first, so whatever is left over is unknown and rejected.
    if (!ctx.args.isEmpty()) {
        ctx.err << "krv740ctl: history: unexpected " << ctx.args.join(QLatin1Char(' ')) << "\n";
        return 2;
    }
    const QString path = AppPaths::historyDatabase();
    HistoryStore store;
    if (!store.open(path)) {
        ctx.err << "krv740ctl: cannot open the history " << path << ": " << store.errorString()
                << "\n";
        return 1;
    }
    // A fixed cap of one million events on what one call can print.
    f.limit = 1000000;
    const QList<HistoryEvent> events = store.query(f);
    if (csv) {
        ctx.out << HistoryStore::toCsv(events, ctx.lang);
        return 0;
    }
    for (const HistoryEvent &e : events) {
        ctx.out << QDateTime::fromMSecsSinceEpoch(e.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) << "  "
                << eventKindName(e.kind).text(ctx.lang).leftJustified(20) << " " << e.text;
        if (!e.detail.isEmpty())
            ctx.out << " (" << e.detail << ")";
        // Only set source fields are named; an empty string or a zero station or level is left
        // out. For example, module "M" and station 3 alone give "  [M, station 3]".
        QStringList where;
        if (!e.source.module.isEmpty())
            where << e.source.module;
        if (e.source.station)
            where << QStringLiteral("station %1").arg(e.source.station);
        if (!e.source.port.isEmpty())
            where << e.source.port;
        if (e.source.accessLevel)
            where << QStringLiteral("level %1").arg(e.source.accessLevel);
        if (!e.source.program.isEmpty())
            where << e.source.program;
        if (!where.isEmpty())
            ctx.out << "  [" << where.join(QStringLiteral(", ")) << "]";
        ctx.out << "\n";
    }
    return 0;
}

const Registrar reg(QStringLiteral("history"),
                    QStringLiteral("history [--since DATE] [--kind K] [--csv]   events of the history, oldest first"),
                    history,
                    {{QStringLiteral("since"), QStringLiteral("Events from this date (2026-12-13) or time (2026-12-13T08:00) on."),
                      QStringLiteral("DATE")},
                     {QStringLiteral("kind"), QStringLiteral("Events of one kind only (alarm_on, command, config_write, ...)."),
                      QStringLiteral("K")},
                     {QStringLiteral("csv"), QStringLiteral("Print CSV (the History window's export).")}});

} // namespace
} // namespace krv::cli
