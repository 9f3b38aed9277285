/*
 * Starts the simulator as a child process and reads its standard output until a complete "device:
 * " line has arrived or 5 s have passed. The device path and the optional tcp address are cut from
 * that text. The destructor ends the child with "quit", or with a signal when it reads no
 * commands.
 */
#include "simprogram.h"

#include <QElapsedTimer>

namespace krv::sim {

SimProgram::SimProgram(const QString &program, const QStringList &args)
{
    // "--no-stdin" counts wherever it appears among the arguments.
    m_readsCommands = !args.contains(QStringLiteral("--no-stdin"));
    m_proc.setProgram(program);
    m_proc.setArguments(args);
    m_proc.start();
    if (!m_proc.waitForStarted(5000))
        return;
    QElapsedTimer t;
    t.start();
    QByteArray out;
    // The newline after "device: " is awaited so that the path is never cut short.
    while (t.elapsed() < 5000 && !(out.contains("device: ") && out.indexOf('\n', out.indexOf("device: ")) > 0)) {
        m_proc.waitForReadyRead(100);
        out += m_proc.readAllStandardOutput();
    }
    // The tcp line is found only in output read before the loop ended.
    const int k = int(out.indexOf("tcp: "));
    if (k >= 0)
        m_tcp = QString::fromLocal8Bit(out.mid(k + 5, out.indexOf('\n', k) - k - 5)).trimmed();
    const int i = int(out.indexOf("device: "));
    if (i >= 0)
        m_device = QString::fromLocal8Bit(out.mid(i + 8, out.indexOf('\n', i) - i - 8)).trimmed();
}

SimProgram::~SimProgram()
{
    if (m_proc.state() == QProcess::NotRunning)
        return;
    // A simulator that reads no commands is told to end by a signal instead of "quit".
    if (m_readsCommands)
        m_proc.write("quit\n");
    else
        m_proc.terminate();
    // After 2 s without an orderly end the child is killed.
    if (!m_proc.waitForFinished(2000)) {
        m_proc.kill();
        m_proc.waitForFinished(2000);
    }
}

void SimProgram::command(const QString &line)
{
    m_proc.write(line.toUtf8() + '\n');
    // Waits up to 1 s for the line to reach the child.
    m_proc.waitForBytesWritten(1000);
}

} // namespace krv::sim
