/*
 * Polls one controller repeatedly and prints each finished cycle. The session's PollingCycle
 * decodes live read-outs and status into handlers that set per-cycle flags, and the link's
 * transaction results record the cycle's first failure. The cycleFinished handler prints text,
 * JSON or a CSV line and decides when to stop. Identification runs first, and its callback starts
 * the sample timer. The verb then waits until finished is set, either by reaching the count or by
 * a failed CSV write, and exits 1 when a line was lost or the link is lost at the end.
 */
#include "clicommon.h"
#include "history/csvrecorder.h"
#include "history/livesampler.h"
#include "link/modbuslink.h"
#include "monitor/pollingcycle.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace krv::cli {

namespace {

// Pairs each status list with the key used both as its JSON field and as its text label; kLists
// gives the order they are printed in.
struct ListKey {
    StateList list;
    const char *key;
};
const ListKey kLists[] = {
    {StateList::Mains, "mains_state"},
    {StateList::Gens, "gens_state"},
    {StateList::Warn, "warnings"},
    {StateList::Shutdown, "shutdowns"},
};

int monitor(Context &ctx)
{
    // -1 means no limit, because the stop test only applies when count is above zero.
    int count = -1;
    int interval = PollingCycle::SampleIntervalMs;
    QString v;
    bool ok = true;
    // The comma expression stores the parsed value before testing it, so --count 0, --count -2 or
    // --count x all fail here.
    if (ctx.takeOption(QStringLiteral("--count"), &v) && ((count = v.toInt(&ok)), !ok || count < 1)) {
        ctx.err << "krv740ctl: --count needs a positive number\n";
        return 2;
    }
    if (ctx.takeOption(QStringLiteral("--interval"), &v) && ((interval = v.toInt(&ok)), !ok || interval < 50)) {
        ctx.err << "krv740ctl: --interval needs a number of milliseconds (50 or more)\n";
        return 2;
    }
    const bool csv = ctx.takeFlag(QStringLiteral("--csv"));
    QString outFile;
    // The csv flag must already be taken, since this check reads it.
    if (ctx.takeOption(QStringLiteral("-o"), &outFile) && !csv) {
        ctx.err << "krv740ctl: -o FILE goes with --csv\n";
        return 2;
    }
    if (!ctx.args.isEmpty()) {
        ctx.err << "krv740ctl: monitor: unexpected " << ctx.args.join(QLatin1Char(' ')) << "\n";
        return 2;
    }
    auto session = ctx.openSession();
    if (!session)
        return 1;
    PollingCycle &cycle = session->polling();
    // Port loss and reopening are reported on stderr and flushed at once, so the messages appear
    // while the wait loop keeps running.
    QObject::connect(session.get(), &ControllerSession::portVanished, [&](const QString &device, int retryMs) {
        ctx.err << "krv740ctl: the port " << device << " went away; trying to reopen it in " << retryMs << " ms\n";
        ctx.err.flush();
    });
    QObject::connect(session.get(), &ControllerSession::portReopened, [&](const QString &device) {
        ctx.err << "krv740ctl: the port " << device << " is open again\n";
        ctx.err.flush();
    });
    // Set before the identification callback starts the timer, so the first interval already uses
    // it.
    cycle.sampleTimer().setInterval(interval);
    // --csv: the recording's format, to a file (a new one each day and at 100 MB) or to stdout.
    LiveSampler sampler(cycle);
    CsvRecorder recorder;
    // With -o the recorder owns the output file. Without it, the header goes to stdout once, and
    // each cycle later appends one line there.
    if (csv && !outFile.isEmpty()) {
        if (!recorder.startFile(outFile)) {
            ctx.err << "krv740ctl: " << recorder.errorText(ctx.lang) << "\n";
            return 1;
        }
    } else if (csv) {
        ctx.out << CsvRecorder::header(cycle.sensorTypeIndex()) << "\n";
        ctx.out.flush();
    }

    bool finished = false;
    bool lost = false; // a line of the recording could not be written
    LiveReadings shown; // what the last cycles showed
    bool liveOk = false;
    bool statusOk = false;
    // shown accumulates values across cycles through merge. liveOk only says whether this cycle
    // decoded live data, and the read-outs are printed only when it did.
    QObject::connect(&cycle, &PollingCycle::liveDecoded, [&](const LiveReadings &r) {
        liveOk = true;
        shown.merge(r);
    });
    QObject::connect(&cycle, &PollingCycle::statusDecoded, [&](const StatusReading &) { statusOk = true; });

    int printed = 0;
    // The first failure of the cycle under way, told with the cycle.
    LinkResult failure;
    // Every transaction of the cycle passes here. A default LinkResult stands for "no failure
    // yet", so only the first failing result is kept until cycleFinished takes it and resets it.
    QObject::connect(&session->link(), &ModbusLink::transactionResult, [&](const LinkResult &r) {
        if (!r && failure)
            failure = r;
    });
    QObject::connect(&cycle, &PollingCycle::cycleFinished, [&](bool reidentification) {
        ++printed;
        // Copied and reset before anything else, so the next cycle starts clean even when this one
        // returns early.
        const LinkResult cycleFailure = failure;
        failure = LinkResult();
        if (csv) {
            if (recorder.active()) {
                // A write error ends the run with lost set, which turns the exit code to 1.
                if (!recorder.write(sampler.last())) {
                    ctx.err << "krv740ctl: " << recorder.errorText(ctx.lang) << "\n";
                    lost = finished = true;
                    return;
                }
            } else {
                ctx.out << CsvRecorder::line(sampler.last()) << "\n";
                ctx.out.flush();
                // The stream status is checked after the flush, so a stdout that can no longer be
                // written stops the recording and reports it.
                if (ctx.out.status() != QTextStream::Ok) {
                    ctx.err << "krv740ctl: "
                            << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "standard output cannot be written; the recording stopped"))
                            << "\n";
                    lost = finished = true;
                    return;
                }
            }
            // The per-cycle flags are reset here on the CSV path too, since it returns before the
            // reset at the end of the handler.
            liveOk = statusOk = false;
            // For example, with --count 3 the third cycleFinished sets finished, and waitUntil
            // returns.
            if (count > 0 && printed >= count)
                finished = true;
            return;
        }
        const QString state = shown.text(Readout::StateLine);
        if (ctx.json) {
            QJsonObject o;
            o[QStringLiteral("cycle")] = printed;
            o[QStringLiteral("link_lost")] = session->linkLost();
            o[QStringLiteral("reidentification")] = reidentification;
            // Tests true only for a failed result, so link_error appears just in cycles that had
            // one.
            if (!cycleFailure)
                o[QStringLiteral("link_error")] = QJsonObject{
                    {QStringLiteral("kind"), LinkResult::kindName(cycleFailure.error)},
                    {QStringLiteral("diagnosis"), cycleFailure.diagnosis(ctx.lang)}};
            if (liveOk) {
                QJsonObject r;
                for (int i = 0; i < ValueReadoutCount; ++i)
                    r[readoutKey(Readout(i))] = shown.texts[i];
                o[QStringLiteral("readouts")] = r;
                o[QStringLiteral("state")] = state;
            }
            if (statusOk)
                for (const ListKey &l : kLists)
                    o[QLatin1String(l.key)] = QJsonArray::fromStringList(cycle.status().list(l.list));
            ctx.out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
        } else {
            ctx.out << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "cycle %1")).arg(printed);
            if (reidentification)
                ctx.out << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", " (identification)"));
            if (session->linkLost())
                ctx.out << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", " link lost"));
            ctx.out << "\n";
            // What went wrong in this cycle, whatever it was: time-out, bad CRC, exception...
            if (!cycleFailure)
                ctx.out << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "  link: %1")).arg(cycleFailure.diagnosis(ctx.lang))
                        << "\n";
            if (liveOk) {
                for (int i = 0; i < ValueReadoutCount; ++i)
                    ctx.out << "  " << readoutKey(Readout(i)) << ": " << shown.texts[i] << "\n";
                ctx.out << "  state: " << state << "\n";
            }
            if (statusOk)
                for (const ListKey &l : kLists)
                    ctx.out << "  " << l.key << ": " << cycle.status().list(l.list).join(QStringLiteral(", ")) << "\n";
        }
        ctx.out.flush();
        liveOk = statusOk = false;
        if (count > 0 && printed >= count)
            finished = true;
    });

    session->identifyForPolling([&](const Identification &r) {
        if (!r.identified)
            ctx.err << "krv740ctl: "
                    << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "the identification of station %1 failed: %2; retrying every cycle"))
                           .arg(ctx.station)
                           .arg(session->link().lastResult().diagnosis(ctx.lang))
                    << "\n";
        // The timer is started whatever the identification result. tick() runs the first cycle at
        // once instead of after a full interval.
        cycle.sampleTimer().start();
        cycle.tick();
    });
    ctx.waitUntil([&] { return finished; });
    cycle.sampleTimer().stop();
    recorder.stop();
    // A lost line, or no answer in the last cycle: an error for scripts.
    return lost || session->linkLost() ? 1 : 0;
}

const Registrar reg(QStringLiteral("monitor"),
                    QStringLiteral("monitor [--count N] [--interval MS] [--csv [-o FILE]]   poll and print read-outs, state line and lists"),
                    monitor,
                    {{QStringLiteral("count"), QStringLiteral("Stop after N polls (default: until interrupted)."), QStringLiteral("N")},
                     {QStringLiteral("interval"), QStringLiteral("Milliseconds between polls (50 or more)."), QStringLiteral("MS")},
                     {QStringLiteral("csv"), QStringLiteral("Print every poll as a line of the recording's CSV format.")},
                     {{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("With --csv: append to FILE (header only when new; FILE-2, ... on each new day or at 100 MB)."), QStringLiteral("FILE")}});

} // namespace
} // namespace krv::cli
