// krv740ctl publish: a Sparkplug B edge node on an MQTT broker for every controller of an
// inventory; runs until SIGTERM or SIGINT, then publishes its death and disconnects.
#include "fleettable.h"
#include "history/historystore.h"
#include "sparkplug/edgenode.h"
#include "stopsignals.h"
#include "io/apppaths.h"

#include <QFile>

namespace krv::cli {

namespace {

using namespace krv::sparkplug;

// The broker's password: from a file (its first line) or from KRV740_MQTT_PASSWORD, never from
// the command line, where other users could read it.
bool brokerPassword(Context &ctx, QString *password)
{
    QString file;
    if (ctx.takeOption(QStringLiteral("password-file"), &file)) {
        QByteArray text;
        // safefile refuses files over 64 KiB and supplies the message used below.
        const safefile::Result r = safefile::readSmallFile(file, &text, 64 * 1024);
        if (!r.ok()) {
            ctx.err << "krv740ctl: " << safefile::message(r, file, ctx.lang) << "\n";
            return false;
        }
        *password = QString::fromUtf8(text.left(text.indexOf('\n') < 0 ? text.size() : text.indexOf('\n'))).remove(QLatin1Char('\r'));
        return true;
    }
    *password = qEnvironmentVariable("KRV740_MQTT_PASSWORD");
    return true;
}

int publishVerb(Context &ctx)
{
    QString url, group, node, v;
    // All three are required; the short-circuit stops at the first one missing.
    if (!ctx.takeOption(QStringLiteral("broker"), &url) || !ctx.takeOption(QStringLiteral("group"), &group)
        || !ctx.takeOption(QStringLiteral("node"), &node)) {
        ctx.err << "krv740ctl: publish needs --broker mqtt://HOST:PORT, --group G and --node N\n";
        return 2;
    }
    // Group and node become MQTT topic levels, so they are checked before any connection is set
    // up.
    if (!isTopicElement(group) || !isTopicElement(node)) {
        ctx.err << "krv740ctl: a group or node name may not be empty or hold / + #\n";
        return 2;
    }
    BrokerOptions broker;
    QString why;
    if (!parseBrokerUrl(url, &broker, &why)) {
        ctx.err << "krv740ctl: " << why << "\n";
        return 2;
    }
    EdgeNodeOptions opt;
    opt.group = group;
    opt.node = node;
    opt.brokerName = url;
    bool ok = true;
    // The same rule as monitor's --interval, here applied to each controller's polling.
    if (ctx.takeOption(QStringLiteral("interval"), &v) && ((opt.intervalMs = v.toInt(&ok)), !ok || opt.intervalMs < 50)) {
        ctx.err << "krv740ctl: --interval needs a number of milliseconds (50 or more)\n";
        return 2;
    }
    opt.allowCommands = ctx.takeFlag(QStringLiteral("allow-commands"));
    opt.reportAll = ctx.takeFlag(QStringLiteral("report-all"));
    opt.noStatusAhead = ctx.takeFlag(QStringLiteral("no-status-ahead"));
    ctx.takeOption(QStringLiteral("username"), &broker.username);
    if (!brokerPassword(ctx, &broker.password))
        return 2;
    // Giving a CA file also switches tls on, whatever the URL set.
    if (ctx.takeOption(QStringLiteral("cafile"), &broker.caFile))
        broker.tls = true;
    ctx.takeOption(QStringLiteral("cert"), &broker.certFile);
    ctx.takeOption(QStringLiteral("key"), &broker.keyFile);
    // A client certificate needs its key, and a key needs its certificate; giving neither is also
    // accepted.
    if (broker.certFile.isEmpty() != broker.keyFile.isEmpty()) {
        ctx.err << "krv740ctl: --cert and --key go together\n";
        return 2;
    }
    // Existence is checked up front, so a missing file fails with exit 2 before the inventory is
    // loaded or the broker is contacted.
    for (const QString &f : {broker.caFile, broker.certFile, broker.keyFile})
        if (!f.isEmpty() && !QFile::exists(f)) {
            ctx.err << "krv740ctl: " << f << ": no such file\n";
            return 2;
        }
    if (!ctx.takeOption(QStringLiteral("client-id"), &broker.clientId))
        broker.clientId = QStringLiteral("krv740-%1-%2").arg(group, node).left(64);
    if (!ctx.args.isEmpty()) {
        ctx.err << "krv740ctl: publish: unexpected " << ctx.args.join(QLatin1Char(' ')) << "\n";
        return 2;
    }
    Inventory inv;
    if (!loadInventory(ctx, &inv))
        return 2;
    // Inventory errors are reported but do not stop the verb; only the good sites go on.
    for (const InventoryError &e : inv.errors)
        ctx.err << "krv740ctl: " << e.text(ctx.lang) << "; not published\n";
    std::vector<Site> sites;
    for (const Site &s : inv.sites) {
        // A site name becomes a device topic level, so names failing isTopicElement are dropped
        // with a message naming their inventory line.
        if (isTopicElement(s.name))
            sites.push_back(s);
        else
            ctx.err << "krv740ctl: line " << s.line << ": the name " << s.name
                    << " cannot name a Sparkplug device (+ or #); not published\n";
    }
    // If every site was dropped, the verb ends with exit 2 before any node is built.
    if (sites.empty()) {
        ctx.err << "krv740ctl: no controller to publish\n";
        return 2;
    }

    HistoryStore history;
    // The history is opened only with --allow-commands. If it will not open, the node runs without
    // it, since setHistory is then skipped.
    if (opt.allowCommands && !history.open(AppPaths::historyDatabase()))
        ctx.err << "krv740ctl: remote commands will not be recorded in the history: " << history.errorString() << "\n";

    StopSignals stopper;
    EdgeNode edge(sites, opt, broker, ctx.sessionEnv());
    edge.setPortResolver(resolvePort);
    if (history.isOpen())
        edge.setHistory(&history);
    // Each log line of the node is flushed at once, so stderr keeps pace during a long run.
    QObject::connect(&edge, &EdgeNode::log, [&](const QString &line) {
        ctx.err << "krv740ctl: " << line << "\n";
        ctx.err.flush();
    });
    edge.start();
    // The line count is read from the node after start(). The topic shown is the NBIRTH topic for
    // this group and node.
    ctx.err << "krv740ctl: publishing " << sites.size() << " controllers on " << edge.lineCount() << " lines as "
            << topic(group, MessageType::NBirth, node) << " on " << url << "\n";
    ctx.err.flush();
    // The verb runs until a stop is requested, then stops the node and reports the signal number;
    // an end by signal still exits 0.
    ctx.waitUntil([&] { return stopper.stopRequested(); });
    edge.stop();
    ctx.err << "krv740ctl: stopped (signal " << stopper.signalNumber() << "); NDEATH sent\n";
    return 0;
}

const Registrar reg(
    QStringLiteral("publish"),
    QStringLiteral("publish --inventory FILE.csv --broker mqtt://HOST:PORT --group G --node N\n"
                   "                           a Sparkplug B edge node for every controller of an inventory, until stopped"),
    publishVerb,
    {{QStringLiteral("inventory"), QStringLiteral("CSV file with the header line name,port,station."), QStringLiteral("FILE.csv")},
     {QStringLiteral("broker"), QStringLiteral("The MQTT broker: mqtt://HOST:PORT or mqtts://HOST:PORT."), QStringLiteral("URL")},
     {QStringLiteral("group"), QStringLiteral("Sparkplug group id."), QStringLiteral("G")},
     {QStringLiteral("node"), QStringLiteral("Sparkplug edge node id."), QStringLiteral("N")},
     {QStringLiteral("interval"), QStringLiteral("Milliseconds between polls of a controller (50 or more)."), QStringLiteral("MS")},
     {QStringLiteral("allow-commands"), QStringLiteral("Carry out remote commands (DCMD) from the network.")},
     {QStringLiteral("report-all"), QStringLiteral("Every value in every DDATA, not only the changed ones (for comparisons).")},
     {QStringLiteral("no-status-ahead"),
      QStringLiteral("Read the status only in each controller's cycle, never ahead of a busy line's read-outs (for comparisons).")},
     {QStringLiteral("username"), QStringLiteral("User name at the broker."), QStringLiteral("U")},
     {QStringLiteral("password-file"),
      QStringLiteral("File whose first line is the broker password (else $KRV740_MQTT_PASSWORD)."), QStringLiteral("F")},
     {QStringLiteral("cafile"), QStringLiteral("CA certificate of the broker (TLS)."), QStringLiteral("FILE")},
     {QStringLiteral("cert"), QStringLiteral("Client certificate (TLS)."), QStringLiteral("FILE")},
     {QStringLiteral("key"), QStringLiteral("Client key (TLS)."), QStringLiteral("FILE")},
     {QStringLiteral("client-id"), QStringLiteral("MQTT client id (default krv740-G-N)."), QStringLiteral("ID")}});

} // namespace
} // namespace krv::cli
