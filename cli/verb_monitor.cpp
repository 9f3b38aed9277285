#include "clicommon.h"
#include "history/csvrecorder.h"
#include "history/livesampler.h"
#include "link/modbuslink.h"
#include "monitor/pollingcycle.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace krv::cli {

namespace {

// Read-outs in print order: the window's control name and a short key for the output.
struct Readout {
    const char *widget;
    const char *key;
};
const Readout kReadouts[] = {
    {"MAINS_ULN_Label(0)", "mains_v1"}, {"MAINS_ULN_Label(1)", "mains_v2"}, {"MAINS_ULN_Label(2)", "mains_v3"},
    {"MAINS_Freq_Label", "mains_hz"},   {"GENS_ULN_Label(0)", "gens_v1"},   {"GENS_ULN_Label(1)", "gens_v2"},
    {"GENS_ULN_Label(2)", "gens_v3"},   {"GENS_Freq_Label", "gens_hz"},     {"Load_I_Label(0)", "i1"},
    {"Load_I_Label(1)", "i2"},          {"Load_I_Label(2)", "i3"},          {"Load_Power_Label", "kw"},
    {"BPower_Label", "kvar"},           {"VAPower_Label", "kva"},           {"PowerF_Label", "pf"},
    {"Wt_Label", "temperature"},        {"Op_Label", "oil_pressure"},       {"BA1_Label", "fuel_level"},
    {"Sr_Label", "config_sensor"},      {"Speed_Label", "rpm"},             {"Bat_Label", "battery_v"},
    {"D_Label", "charge_v"},            {"GRunTime_Label", "run_time"},     {"Run_Label(1)", "starts"},
    {"GEnergy_Label", "energy_kwh"},    {"ModInf_Ver_Label", "version"},
};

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
    int count = -1;
    int interval = PollingCycle::SampleIntervalMs;
    QString v;
    bool ok = true;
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
    QObject::connect(session.get(), &ControllerSession::portVanished, [&](const QString &device, int retryMs) {
        ctx.err << "krv740ctl: the port " << device << " went away; trying to reopen it in " << retryMs << " ms\n";
        ctx.err.flush();
    });
    QObject::connect(session.get(), &ControllerSession::portReopened, [&](const QString &device) {
        ctx.err << "krv740ctl: the port " << device << " is open again\n";
        ctx.err.flush();
    });
    cycle.Sample_Timer().setInterval(interval);
    // --csv: the recording's format, to a file (a new one each day and at 100 MB) or to stdout.
    LiveSampler sampler(cycle);
    CsvRecorder recorder;
    if (csv && !outFile.isEmpty()) {
        QString why;
        if (!recorder.startFile(outFile, &why)) {
            ctx.err << "krv740ctl: " << why << "\n";
            return 1;
        }
    } else if (csv) {
        ctx.out << CsvRecorder::header(cycle.sensorTypeIndex()) << "\n";
        ctx.out.flush();
    }

    QEventLoop loop;
    QMap<QString, QString> texts; // what the last cycles showed
    bool liveOk = false;
    bool statusOk = false;
    QObject::connect(&cycle, &PollingCycle::liveDecoded, [&](const DisplayUpdate &u) {
        liveOk = true;
        for (auto it = u.texts.begin(); it != u.texts.end(); ++it)
            texts[it.key()] = it.value();
    });
    QObject::connect(&cycle, &PollingCycle::statusDecoded, [&](const DisplayUpdate &) { statusOk = true; });

    int printed = 0;
    // The first failure of the cycle under way, told with the cycle.
    LinkResult failure;
    QObject::connect(&session->link(), &ModbusLink::transactionResult, [&](const LinkResult &r) {
        if (!r && failure)
            failure = r;
    });
    QObject::connect(&cycle, &PollingCycle::cycleFinished, [&](bool reidentification) {
        ++printed;
        const LinkResult cycleFailure = failure;
        failure = LinkResult();
        if (csv) {
            if (recorder.active())
                recorder.write(sampler.last());
            else
                ctx.out << CsvRecorder::line(sampler.last()) << "\n";
            ctx.out.flush();
            liveOk = statusOk = false;
            if (count > 0 && printed >= count)
                loop.quit();
            return;
        }
        const QString state = texts.value(QStringLiteral("StateDelay_Label"));
        if (ctx.json) {
            QJsonObject o;
            o[QStringLiteral("cycle")] = printed;
            o[QStringLiteral("link_lost")] = session->linkLost();
            o[QStringLiteral("reidentification")] = reidentification;
            if (!cycleFailure)
                o[QStringLiteral("link_error")] = QJsonObject{
                    {QStringLiteral("kind"), LinkResult::kindName(cycleFailure.error)},
                    {QStringLiteral("diagnosis"), cycleFailure.diagnosis(ctx.lang == Language::Chinese)}};
            if (liveOk) {
                QJsonObject r;
                for (const Readout &ro : kReadouts)
                    r[QLatin1String(ro.key)] = texts.value(QLatin1String(ro.widget));
                o[QStringLiteral("readouts")] = r;
                o[QStringLiteral("state")] = state;
            }
            if (statusOk)
                for (const ListKey &l : kLists)
                    o[QLatin1String(l.key)] = QJsonArray::fromStringList(cycle.status().list(l.list));
            ctx.out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
        } else {
            ctx.out << "cycle " << printed;
            if (reidentification)
                ctx.out << " (identification)";
            if (session->linkLost())
                ctx.out << " link lost";
            ctx.out << "\n";
            if (!cycleFailure)
                ctx.out << "  link: " << cycleFailure.diagnosis(ctx.lang == Language::Chinese) << "\n";
            if (liveOk) {
                for (const Readout &ro : kReadouts)
                    ctx.out << "  " << ro.key << ": " << texts.value(QLatin1String(ro.widget)) << "\n";
                ctx.out << "  state: " << state << "\n";
            }
            if (statusOk)
                for (const ListKey &l : kLists)
                    ctx.out << "  " << l.key << ": " << cycle.status().list(l.list).join(QStringLiteral(", ")) << "\n";
        }
        ctx.out.flush();
        liveOk = statusOk = false;
        if (count > 0 && printed >= count)
            loop.quit();
    });

    session->identifyForPolling([&](const Identification &r) {
        if (!r.identified)
            ctx.err << "krv740ctl: no answer from station " << ctx.station << " on " << session->link().device()
                    << "; retrying every cycle\n";
        cycle.Sample_Timer().start();
        cycle.tick();
    });
    loop.exec();
    cycle.Sample_Timer().stop();
    // The controller did not answer the last cycle: that is an error for scripts.
    return session->linkLost() ? 1 : 0;
}

const Registrar reg(QStringLiteral("monitor"),
                    QStringLiteral("monitor [--count N] [--interval MS] [--csv [-o FILE]]   poll and print read-outs, state line and lists"),
                    monitor,
                    {{QStringLiteral("count"), QStringLiteral("Stop after N polls (default: until interrupted)."), QStringLiteral("N")},
                     {QStringLiteral("interval"), QStringLiteral("Milliseconds between polls (50 or more)."), QStringLiteral("MS")},
                     {QStringLiteral("csv"), QStringLiteral("Print every poll as a line of the recording's CSV format.")},
                     {{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("With --csv: write to FILE (FILE-2, ... on each new day or at 100 MB)."), QStringLiteral("FILE")}});

} // namespace
} // namespace krv::cli
