#pragma once
// Runs the krv740-sim program as a child process and learns the device it serves on
// (its first output line "device: PATH"). For tests and benchmarks.
#include <QProcess>
#include <QStringList>

namespace krv::sim {

class SimProgram
{
public:
    SimProgram(const QString &program, const QStringList &args);
    ~SimProgram();
    bool ok() const { return !m_device.isEmpty(); }
    QString device() const { return m_device; }
    // tcp://HOST:PORT when the simulator serves on TCP too (its "tcp:" line).
    QString tcpAddress() const { return m_tcp; }
    // Sends a command line to the simulator's standard input.
    void command(const QString &line);
    QProcess &process() { return m_proc; }

private:
    QProcess m_proc;
    QString m_device;
    QString m_tcp;
    bool m_readsCommands = true; // false with --no-stdin: "quit" would go unread
};

} // namespace krv::sim
