#pragma once
// Shared plumbing of the command-line verbs: options, opening the link, errors.
//
// Options are parsed with QCommandLineParser. Global options (table in clicommon.cpp) are
// accepted before or after the verb; a verb declares its own options in its Registrar and
// reads them with takeOption/takeFlag. Adding an option is one line in one of those places.
#include "config/parametermodel.h"
#include "config/transfer.h"
#include "domain/session.h"
#include "io/safefile.h"
#include "history/historyevent.h"
#include "link/modbuslink.h"
#include "domain/language.h"
#include "link/tcptransport.h"
#include "session/controllersession.h"

#include <QCommandLineOption>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>
#include <memory>

class QCommandLineParser;

namespace krv {
struct CompareRow;
class SafeWrite;
}

namespace krv::cli {

// Where a run of the command line finds its controllers and how it waits for them. The program
// runs on the machine's ports and the event loop; a test hands in simulated ports on a clock of
// its own and a wait that advances that clock.
struct CliEnv {
    // The ports and the clock of every session and link the verbs open.
    SessionEnv session;
    // Runs events until `done` is true; false when it gave up first. Empty: the event loop,
    // blocking until the next event arrives.
    std::function<bool(const std::function<bool()> &done)> wait;
};

struct Context {
    QStringList args;      // positional arguments after the verb
    QString port;          // --port as given (device path or COMn)
    int station = 1;       // --station
    Language lang = Language::English; // --lang en|zh
    bool json = false;     // --json
    bool trace = false;    // --trace: every frame on the line to standard error
    QTextStream &out;
    QTextStream &err;
    const QCommandLineParser *parser = nullptr; // the parsed command line
    CliEnv env;
    NetworkTiming timing = NetworkTiming::defaults(); // --net-allowance, --connect-timeout

    // The ports and clock for a session or a link of this run, network ports with its timing.
    SessionEnv sessionEnv() const;
    Clock *clock() const { return env.session.clock; }
    // The one wait of a verb: runs the events (the transactions under way, their time-outs)
    // until `done` is true.
    bool waitUntil(const std::function<bool()> &done);

    // A controller session on the port, for the station given; prints a clear error and
    // returns null when the port cannot be opened.
    std::unique_ptr<ControllerSession> openSession();
    // Value of one of the verb's options ("--count" or "count"); false when not given.
    bool takeOption(const QString &name, QString *value) const;
    // Whether one of the verb's (or a global) flag was given.
    bool takeFlag(const QString &name) const;
    // The access level of --level: 1 to 5, 3 when not given; prints why and returns false when
    // the text given is not one.
    bool takeLevel(int *level);

    // Reads a configuration file (a regular file of at most 64 KB); prints a clear error
    // and returns false when it cannot.
    bool readConfigText(const QString &path, QByteArray *text);
    // Reads a configuration file as a reference: its 190 registers, as a controller of the
    // current version would hold them; prints a clear error and returns false when it cannot.
    bool readConfigRegisters(const QString &path, QVector<int> *registers);
    // Prints why a file could not be read or written.
    void fileError(const QString &path, const safefile::Result &r);
    // One JSON document on one line of standard output.
    void printJson(const QJsonObject &o);
    // After a failed exchange: one line saying what went wrong on the link (port, station,
    // register, cause), in the chosen language. Nothing when the last exchange succeeded.
    void linkFailure(const ModbusLink &link);
    // Adds an event to the user's history (commands that change the controller); a history
    // that cannot be opened is reported on standard error and the verb goes on.
    void recordHistory(EventKind kind, const QString &text, const QString &detail, const QString &device);
};

using Verb = std::function<int(Context &)>;

struct VerbInfo {
    Verb run;
    QString usage;                      // "read -o FILE.Krv   what it does", one line in --help
    QList<QCommandLineOption> options;  // options of this verb only
};

// Registered verbs, by name; each verb file adds itself with a static Registrar.
std::map<QString, VerbInfo> &verbs();
struct Registrar {
    Registrar(const QString &name, const QString &usage, Verb verb, QList<QCommandLineOption> options = {});
};

// Options every verb accepts (--port, --station, ...), without --help and --version.
QList<QCommandLineOption> globalOptions();

// Runs one command line (the program's name first) and returns the exit status.
int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err, const CliEnv &env = {});

// Resolves COMn to a device through the port map; other texts are device paths.
QString resolvePort(const QString &port);

// How often a verb tries to read a controller's configuration before it gives up.
constexpr int ConfigReadAttempts = 3;

// A verb's transfer of the whole configuration with the controller on --port: the session on the
// port, the parameters the transfer fills and the run's values (the command line's language, the
// access level given).
struct ConfigTransfer {
    explicit ConfigTransfer(Context &ctx, qint16 accessLevel = 0);
    std::unique_ptr<ControllerSession> controller; // null when the port could not be opened (reported)
    ParameterModel model;
    Session session;

    ModbusLink &link() const { return controller->link(); }
    TransferEnv env() { return sessionTransfer(*controller, &model, &session); }
};

// Runs `reader` until it has the configuration or ConfigReadAttempts attempts have failed;
// `failed` hears of each failed attempt (true when another follows) before the next one starts.
// True when the configuration was read.
bool readConfiguration(Context &ctx, ConfigReader &reader, const std::function<void(bool retry)> &failed = {});

// Runs `safe` until it has finished; prints that the link is busy and returns false when it
// cannot start.
bool runSafeWrite(Context &ctx, SafeWrite &safe);

// Reads the whole configuration of the controller on --port (ConfigReadAttempts attempts): its 190
// registers and software version; prints why and returns false when it cannot.
bool readController(Context &ctx, QVector<int> *registers, int *version);

// One parameter of a comparison as compare prints it: "* " when it differs, the register, the
// caption, then the controller's value and the file's.
QString compareLine(const CompareRow &r);

} // namespace krv::cli
