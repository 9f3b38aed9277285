/*
 * Holds the shared plumbing of the command-line verbs: a registry of verbs that static Registrar
 * objects fill, the parsing of one command line, and the Context helpers verbs call to open a
 * controller, wait for events, read configuration files and report errors. runCli parses twice:
 * first with every verb's options, only to find the verb, then with the global options and that
 * verb's own. It checks --station, --net-allowance, --connect-timeout and --lang into a Context
 * and then runs the verb with it. Verbs open the link through openSession, whose transports get
 * the run's network timing from sessionEnv. They drive readers and safe writes to completion with
 * waitUntil.
 */
#include "clicommon.h"
#include "io/apppaths.h"
#include "config/configfile.h"
#include "config/registermap.h"
#include "config/safewrite.h"
#include "config/parametertext.h"
#include "config/transfer.h"
#include "version/buildinfo.h"
#include "history/eventrecorder.h"
#include "history/trafficlog.h"
#include "link/portmap.h"
#include "link/tcptransport.h"

#include <QAbstractEventDispatcher>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <tuple>

namespace krv::cli {

std::map<QString, VerbInfo> &verbs()
{
    // The map is a function-local static, so Registrar objects in other files find it constructed
    // whatever the order in which static objects are initialised.
    static std::map<QString, VerbInfo> v;
    return v;
}

Registrar::Registrar(const QString &name, const QString &usage, Verb verb, QList<QCommandLineOption> options)
{
    // A second registration under the same name replaces the first.
    verbs()[name] = {std::move(verb), usage, std::move(options)};
}

QString resolvePort(const QString &port)
{
    if (port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) && port.size() > 3) {
        const int n = PortMap::entryNumber(port.toUpper());
        return PortMap::discover().device(n);
    }
    return port;
}

QString compareLine(const CompareRow &r)
{
    // The unit gets a leading space only when there is one. With k=7, no key, caption "Speed",
    // values 10 and 12, unit "s" and a difference, this gives "*   7  Speed: 10 s -> 12 s".
    const QString unit = r.unit.isEmpty() ? QString() : QLatin1Char(' ') + r.unit;
    return (r.differs ? QStringLiteral("* ") : QStringLiteral("  ")) + QString::number(r.k).rightJustified(3)
           + QStringLiteral("  ") + (r.key.isEmpty() ? QString() : r.key + QStringLiteral("  ")) + r.caption + QStringLiteral(": ") + r.left + unit
           + (r.differs ? QStringLiteral(" -> ") : QStringLiteral(" = ")) + r.right + unit;
}

void Context::linkFailure(const ModbusLink &link)
{
    const QString why = link.lastResult().diagnosis(lang);
    // An empty diagnosis prints nothing.
    if (!why.isEmpty())
        err << "krv740ctl: " << why << "\n";
}

SessionEnv Context::sessionEnv() const
{
    SessionEnv e = env.session;
    // The factory, clock and timing are copied into the lambda, so the returned environment does
    // not refer to this Context. Without a factory the default openTransport is used with the same
    // clock. Only TCP transports take the timing; serial ones pass through untouched.
    const SessionEnv::TransportFactory open = e.openTransport;
    Clock *const c = e.clock;
    const NetworkTiming t = timing;
    e.openTransport = [open, c, t](const QString &port) {
        std::unique_ptr<Transport> transport = open ? open(port) : openTransport(port, c);
        if (auto *tcp = qobject_cast<TcpTransport *>(transport.get()))
            tcp->setTiming(t);
        return transport;
    };
    return e;
}

bool Context::waitUntil(const std::function<bool()> &done)
{
    // A wait handed in by the environment takes over entirely, and its result is passed on.
    if (env.wait)
        return env.wait(done);
    // Tested before entering the loop, because a condition that already holds may bring no further
    // event to wake the loop.
    if (done())
        return true;
    // The event loop, left once an event has made `done` true: checked each time the loop is
    // about to wait for the next event.
    QEventLoop loop;
    // aboutToBlock fires each time the dispatcher has run out of pending events. Quitting there
    // ends the loop once an event has made done true. With no time-out, this path always returns
    // true.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
    return true;
}

std::unique_ptr<ControllerSession> Context::openSession()
{
    // The port is checked and resolved before a session is built, so each failure gets its own
    // message and a null result.
    if (port.isEmpty()) {
        err << "krv740ctl: no port given (use --port DEVICE, --port COMn or --port tcp://HOST:PORT)\n";
        return nullptr;
    }
    const QString device = resolvePort(port);
    if (device.isEmpty()) {
        err << "krv740ctl: there is no port " << port << " on this machine\n";
        return nullptr;
    }
    auto session = std::make_unique<ControllerSession>(nullptr, nullptr, sessionEnv());
    session->stationAddress().set(station);
    session->values().language = lang;
    // With --trace, each exchange is split into its frames and port events are added, one line
    // each. The stream is flushed at once, so the lines appear while the verb is still waiting.
    if (trace) {
        QTextStream *e = &err;
        QObject::connect(&session->link(), &ModbusLink::exchanged, [e](const LinkExchange &x) {
            for (const TrafficFrame &f : trafficFrames(x))
                *e << trafficLine(f) << "\n";
            e->flush();
        });
        QObject::connect(&session->link(), &ModbusLink::portEvent, [e](const PortEvent &p) {
            *e << trafficLine(trafficEvent(p)) << "\n";
            e->flush();
        });
    }
    QString why;
    const OpenStatus r = session->openPort(device, &why);
    // Busy and PermissionDenied get their own messages; any other failure prints the reason
    // openPort left in why.
    if (r == OpenStatus::Busy) {
        err << "krv740ctl: the port " << device << " is in use by another program\n";
        return nullptr;
    }
    if (r == ModbusLink::OpenResult::PermissionDenied) {
        err << "krv740ctl: " << session->link().openResult().diagnosis(lang) << "\n";
        return nullptr;
    }
    if (r != OpenStatus::Ok) {
        err << "krv740ctl: cannot open the port " << device << ": " << why << "\n";
        return nullptr;
    }
    return session;
}

namespace {

QString bareName(const QString &name)
{
    // Leading dashes are stripped, so "--count", "-count" and "count" all look up "count".
    qsizetype i = 0;
    while (i < name.size() && name.at(i) == QLatin1Char('-'))
        ++i;
    return name.mid(i);
}

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Show this help (with a verb: the verb's options)."));
const QCommandLineOption kVersion({QStringLiteral("v"), QStringLiteral("version")},
                                  QStringLiteral("Show the version and the commit it was built from."));

const char kSynopsis[] = "usage: krv740ctl [--port DEVICE|COMn|tcp://HOST:PORT] [--station N] [--lang en|zh] [--json] [--trace] VERB [ARGS]";

QString optionNames(const QCommandLineOption &o)
{
    QStringList names;
    // One-letter names get one dash and longer names two; {"h","help"} becomes "-h, --help". A
    // value name is appended, as in "--station N".
    for (const QString &n : o.names())
        names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString s = names.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty())
        s += QLatin1Char(' ') + o.valueName();
    return s;
}

void printOptions(QTextStream &s, const QList<QCommandLineOption> &options)
{
    for (const QCommandLineOption &o : options)
        s << "  " << optionNames(o).leftJustified(24) << ' ' << o.description() << "\n";
}

void usage(QTextStream &s)
{
    s << kSynopsis << "\n"
      << "verbs:\n";
    // std::map keeps the verbs sorted by name.
    for (const auto &[name, v] : verbs())
        s << "  " << v.usage << "\n";
}

void help(QTextStream &s)
{
    usage(s);
    s << "options:\n";
    // --help and --version are appended here because globalOptions leaves them out.
    printOptions(s, globalOptions() << kHelp << kVersion);
    s << "krv740ctl VERB --help lists the options of one verb.\n";
}

void verbHelp(QTextStream &s, const QString &name, const VerbInfo &v)
{
    s << "usage: krv740ctl [OPTIONS] " << v.usage << "\n";
    if (!v.options.isEmpty()) {
        s << name << " options:\n";
        printOptions(s, v.options);
    }
    s << "options:\n";
    printOptions(s, globalOptions());
}

// Adds the options to the parser; an option whose name is already known is left out.
void addOptions(QCommandLineParser &p, const QList<QCommandLineOption> &options, QStringList *known)
{
    for (const QCommandLineOption &o : options) {
        // A name already known from the global options, or from an earlier verb in the first pass,
        // drops the whole option. The first declaration wins.
        bool clash = false;
        for (const QString &n : o.names())
            clash = clash || known->contains(n);
        if (clash)
            continue;
        *known << o.names();
        p.addOption(o);
    }
}

void setUp(QCommandLineParser &p, const QList<QCommandLineOption> &verbOptions)
{
    // Single-dash words count as long options, so "-port" means "--port". Options after the verb
    // are still parsed, which lets global options follow the verb.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    QStringList known;
    addOptions(p, globalOptions() << kHelp << kVersion, &known);
    addOptions(p, verbOptions, &known);
}

} // namespace

QList<QCommandLineOption> globalOptions()
{
    return {
        {QStringLiteral("port"), QStringLiteral("Serial device path, COM1..COM16, or tcp://HOST:PORT (a serial device server)."),
         QStringLiteral("DEVICE|COMn|tcp://HOST:PORT")},
        {QStringLiteral("net-allowance"),
         QStringLiteral("Milliseconds added to every reply time-out on a tcp:// port (default 200)."), QStringLiteral("MS")},
        {QStringLiteral("connect-timeout"),
         QStringLiteral("Milliseconds to wait for a tcp:// connection (default 3000)."), QStringLiteral("MS")},
        {QStringLiteral("station"), QStringLiteral("Station address 1..254 (default 1)."), QStringLiteral("N")},
        {QStringLiteral("lang"), QStringLiteral("Language of captions and texts: en, zh or any other language the program has a translation of (default en)."), QStringLiteral("code")},
        {QStringLiteral("json"), QStringLiteral("Print JSON instead of text.")},
        {QStringLiteral("trace"), QStringLiteral("Print every frame on the line to standard error.")},
    };
}

bool Context::takeOption(const QString &name, QString *value) const
{
    const QString n = bareName(name);
    // With no parser or an unset option, *value is left untouched.
    if (!parser || !parser->isSet(n))
        return false;
    *value = parser->value(n);
    return true;
}

bool Context::takeFlag(const QString &name) const
{
    return parser && parser->isSet(bareName(name));
}

bool Context::takeLevel(int *level)
{
    *level = 3;
    QString text;
    if (!takeOption(QStringLiteral("--level"), &text))
        return true;
    bool ok = false;
    *level = text.toInt(&ok);
    if (!ok || *level < 1 || *level > 5) {
        err << "krv740ctl: --level takes 1 to 5\n";
        return false;
    }
    return true;
}

bool Context::readConfigText(const QString &path, QByteArray *text)
{
    // readSmallFile enforces the file limit; any failure is printed through fileError with the
    // path.
    const safefile::Result r = safefile::readSmallFile(path, text);
    if (!r.ok()) {
        fileError(path, r);
        return false;
    }
    return true;
}

bool Context::readConfigRegisters(const QString &path, QVector<int> *registers)
{
    QByteArray text;
    if (!readConfigText(path, &text))
        return false;
    // The text is parsed against the current curve version. Every status other than Loaded is
    // reported the same way, as not a configuration file.
    const configfile::LoadResult file = configfile::parse(text, cfg::CurveVersion);
    if (file.status != configfile::LoadStatus::Loaded) {
        err << "krv740ctl: " << pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 is not a configuration file")).arg(path) << "\n";
        return false;
    }
    *registers = imageRegisters(file.image);
    return true;
}

ConfigTransfer::ConfigTransfer(Context &ctx, qint16 accessLevel)
    : controller(ctx.openSession())
    , model(ctx.lang)
{
    session.language = ctx.lang;
    session.accessLevel = accessLevel;
}

bool readConfiguration(Context &ctx, ConfigReader &reader, const std::function<void(bool retry)> &failed)
{
    reader.setFailurePrompt([&reader, failed](std::function<void(bool)> answer) {
        // Another attempt follows while the reader's attempt count is below ConfigReadAttempts.
        // The verb's callback hears the outcome before the answer starts the next attempt, so its
        // message comes first.
        const bool retry = reader.attempts() < ConfigReadAttempts;
        if (failed)
            failed(retry);
        answer(retry);
    });
    bool finished = false;
    bool ok = false;
    // Connected before read() starts, so no finish is missed. ok stays false if the wait gives up.
    QObject::connect(&reader, &ConfigReader::finished, [&](bool r) {
        ok = r;
        finished = true;
    });
    reader.read();
    ctx.waitUntil([&] { return finished; });
    return ok;
}

bool runSafeWrite(Context &ctx, SafeWrite &safe)
{
    bool finished = false;
    // The connection is removed before returning, because the lambda refers to the local finished
    // flag.
    const QMetaObject::Connection c = QObject::connect(&safe, &SafeWrite::finished, [&] { finished = true; });
    const bool started = safe.start();
    if (started)
        ctx.waitUntil([&] { return finished; });
    else
        ctx.err << "krv740ctl: the link is busy\n";
    QObject::disconnect(c);
    return started;
}

bool readController(Context &ctx, QVector<int> *registers, int *version)
{
    // Opens its own session and reads without a parameter model; only the register image and the
    // version are kept.
    auto controller = ctx.openSession();
    if (!controller)
        return false;
    Session session;
    session.language = ctx.lang;
    const TransferEnv env = sessionTransfer(*controller, nullptr, &session);
    ConfigReader reader(env);
    if (!readConfiguration(ctx, reader)) {
        ctx.err << "krv740ctl: "
                << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "cannot read the configuration from station %1 on %2"))
                       .arg(ctx.station)
                       .arg(controller->link().device())
                << "\n";
        ctx.linkFailure(controller->link());
        return false;
    }
    *registers = imageRegisters(reader.image());
    *version = reader.version();
    return true;
}

void Context::fileError(const QString &path, const safefile::Result &r)
{
    // File messages are always English, whatever --lang says.
    err << "krv740ctl: " << safefile::message(r, path, Language::English) << "\n";
}

void Context::printJson(const QJsonObject &o)
{
    // Compact JSON keeps one document on one line.
    out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
}

void Context::recordHistory(EventKind kind, const QString &text, const QString &detail, const QString &device)
{
    const int st = station;
    // Station and device are copied into the source callback. A failure to open or record is only
    // printed, so the verb carries on.
    EventRecorder rec([st, device] {
        EventSource s;
        s.station = st;
        s.port = device;
        s.program = QStringLiteral("krv740ctl");
        return s;
    });
    if (!rec.open(AppPaths::historyDatabase()) || !rec.record(kind, text, detail))
        err << "krv740ctl: not recorded in the history: " << rec.errorString() << "\n";
}

int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err, const CliEnv &env)
{
    // First pass with every verb's options, only to find the verb among the arguments.
    QList<QCommandLineOption> all;
    // The first pass needs every verb's options so that values are not mistaken for the verb. In
    // "krv740ctl -o FILE read", knowing that -o takes a value keeps FILE from becoming the verb.
    for (const auto &[name, v] : verbs())
        all << v.options;
    QCommandLineParser first;
    setUp(first, all);
    first.parse(arguments);
    const QString verb = first.positionalArguments().value(0);
    const auto it = verbs().find(verb);

    QCommandLineParser p;
    // The second pass knows only the global options and this verb's own, so another verb's option
    // is an error. An unknown verb gets the global options alone.
    setUp(p, it != verbs().end() ? it->second.options : QList<QCommandLineOption>{});
    const bool parsed = p.parse(arguments);
    // --version and --help are honoured before parse errors are reported, so help still works on a
    // bad command line.
    if (p.isSet(kVersion)) {
        out << "krv740ctl " << versionText() << "\n";
        return 0;
    }
    if (p.isSet(kHelp)) {
        if (it != verbs().end())
            verbHelp(out, verb, it->second);
        else
            help(out);
        return 0;
    }
    if (!parsed) {
        err << "krv740ctl: " << (verb.isEmpty() ? QString() : verb + QStringLiteral(": ")) << p.errorText() << "\n";
        return 2;
    }

    // Aggregate order: args, port, station 1, English, no JSON, no trace, the streams, this parser
    // and the environment. The timing keeps its default.
    Context ctx{{}, {}, 1, Language::English, false, false, out, err, &p, env};
    bool ok = false;
    if (p.isSet(QStringLiteral("port")))
        ctx.port = p.value(QStringLiteral("port"));
    // The comma expression stores the station and then tests it; "--station 0" or "--station x"
    // exits with status 2.
    if (p.isSet(QStringLiteral("station"))
        && ((ctx.station = p.value(QStringLiteral("station")).toInt(&ok)), !ok || ctx.station < 1 || ctx.station > 254)) {
        err << "krv740ctl: --station needs a number from 1 to 254\n";
        return 2;
    }
    NetworkTiming &timing = ctx.timing;
    // Each network option carries its field and lower bound: the allowance takes 0 to 60000 ms,
    // the connect time-out 1 to 60000 ms. The value is written through the pointer to member.
    for (const auto &[name, field, low] : {std::tuple{QStringLiteral("net-allowance"), &NetworkTiming::replyAllowanceMs, 0},
                                           std::tuple{QStringLiteral("connect-timeout"), &NetworkTiming::connectTimeoutMs, 1}}) {
        if (!p.isSet(name))
            continue;
        const int v = p.value(name).toInt(&ok);
        if (!ok || v < low || v > 60000) {
            err << "krv740ctl: --" << name << " needs a number of milliseconds from " << low << " to 60000\n";
            return 2;
        }
        timing.*field = v;
    }
    if (p.isSet(QStringLiteral("lang"))) {
        const QString v = p.value(QStringLiteral("lang"));
        // An unknown code is reported with the codes of every available translation.
        const std::optional<Language> lang = Language::fromCode(v);
        if (!lang) {
            QStringList codes;
            for (Language l : Language::available())
                codes << l.code();
            err << "krv740ctl: --lang takes en or zh, or another translated language (" << codes.join(QStringLiteral(", "))
                << ")\n";
            return 2;
        }
        ctx.lang = *lang;
    }
    ctx.json = p.isSet(QStringLiteral("json"));
    ctx.trace = p.isSet(QStringLiteral("trace"));

    // A missing verb is reported only after the options have been checked, with the usage on
    // standard error.
    if (verb.isEmpty()) {
        usage(err);
        return 2;
    }
    if (it == verbs().end()) {
        err << "krv740ctl: unknown verb " << verb << "\n";
        usage(err);
        return 2;
    }
    // The verb's arguments exclude the verb itself.
    ctx.args = p.positionalArguments().mid(1);
    return it->second.run(ctx);
}

} // namespace krv::cli
