#pragma once
// Runs a krv740ctl command line inside the test process, on the named in-memory ports of a
// SimPorts and its simulated clock: the program's time-outs, write pause and polling take no
// real time. Answers as ctl() does (exit status, standard output, standard error). Tests that
// use it link the verbs (ctlverbs); files of the user go where the test's environment says
// (XDG_DATA_HOME), as they do for the program.
#include "clicommon.h"
#include "ctlrun.h"
#include "genset.h"
#include "simcontroller.h"
#include "simports.h"

#include <QDir>
#include <QTextStream>
#include <QTimer>

namespace krv::test {

// A controller as the krv740-sim program starts one: the factory configuration, the options
// given, and a generator set behind it that stands still unless the test steps or drives it.
struct ProgramController {
    explicit ProgramController(sim::SimOptions opt = {}) : controller(withFactoryConfig(opt)), set(new sim::GenSet(controller)) {}
    sim::SimController controller;
    sim::GenSet *set; // owned by the controller

private:
    static sim::SimOptions withFactoryConfig(sim::SimOptions opt)
    {
        opt.factoryConfig = true;
        return opt;
    }
};

// A network port where nothing listens: every connection is refused, from the event loop, as
// a device server's address with no server behind it refuses it.
class RefusedConnection : public Transport
{
public:
    explicit RefusedConnection(QString port) : m_port(std::move(port)) {}
    OpenStatus open(QString * = nullptr) override
    {
        m_open = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_open)
                return;
            m_open = false;
            emit connectFailed(QStringLiteral("connection refused by %1 (nothing listening?)").arg(m_port.mid(6)));
        });
        return OpenStatus::Ok;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool isReady() const override { return false; }
    qint64 write(const QByteArray &) override { return -1; }
    QByteArray readAll() override { return {}; }
    void clearInput() override {}
    QString name() const override { return m_port; }
    bool isNetwork() const override { return true; }

private:
    QString m_port;
    bool m_open = false;
};

// `env` with the network port `port` refusing every connection.
inline SessionEnv refusing(SessionEnv env, const QString &port)
{
    env.openTransport = [inner = env.openTransport, port](const QString &name) -> std::unique_ptr<Transport> {
        if (name == port)
            return std::make_unique<RefusedConnection>(name);
        return inner(name);
    };
    return env;
}

// Runs the command line on the ports and clock of `session`, waiting on `clock`. `limitMs`:
// simulated time a single wait of a verb may take before the run is given up (a verb that
// would wait for ever); the run then ends with code -1.
inline Run ctlWith(const SessionEnv &session, VirtualClock &clock, const QStringList &args, qint64 limitMs = 3600 * 1000)
{
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    bool stalled = false;
    cli::CliEnv env;
    env.session = session;
    env.wait = [&](const std::function<bool()> &done) {
        const bool ok = runOn(&clock, done, limitMs);
        stalled = stalled || !ok;
        return ok;
    };
    r.code = cli::runCli(QStringList{QStringLiteral("krv740ctl")} + args, out, err, env);
    out.flush();
    err.flush();
    // What the verbs left to the event loop (deferred deletes, closing transports) is done now,
    // before the next run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (stalled) {
        r.code = -1;
        r.err += QStringLiteral("\n(the run waited longer than %1 ms of simulated time)\n").arg(limitMs);
    }
    return r;
}

// Runs the command line on the named ports of `ports`, in their simulated time.
inline Run ctlOn(SimPorts &ports, const QStringList &args)
{
    return ctlWith(ports.env(), ports.clock(), args);
}

// The same in the folder `folder` (relative file names of the command line resolve there).
inline Run ctlOnIn(const QString &folder, SimPorts &ports, const QStringList &args)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    Run r = ctlOn(ports, args);
    QDir::setCurrent(before);
    return r;
}

} // namespace krv::test
