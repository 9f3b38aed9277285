/*
 * Runs the simulator program, reads the device path it prints on its first output line, sends it
 * text commands, and on destruction asks it to quit before killing it.
 */
#include "simharness.h"

namespace krv::test {

SimProcess::SimProcess(const QStringList &args)
{
    m_proc.setProgram(QStringLiteral(KRV740_SIM_BINARY));
    m_proc.setArguments(args);
    m_proc.start();
    if (!m_proc.waitForStarted(5000))
        return;
    QElapsedTimer t;
    t.start();
    QByteArray out;
    // Reads for up to 5 s until a complete line has arrived; m_device stays empty if no 'device: '
    // text was found.
    while (t.elapsed() < 5000 && !out.contains('\n')) {
        m_proc.waitForReadyRead(100);
        out += m_proc.readAllStandardOutput();
    }
    // The path is what follows the 8 characters of 'device: ', up to the newline.
    const int i = int(out.indexOf("device: "));
    if (i >= 0)
        m_device = QString::fromLocal8Bit(out.mid(i + 8, out.indexOf('\n', i) - i - 8)).trimmed();
}

SimProcess::~SimProcess()
{
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.write("quit\n");
        // A process that has not ended 2 s after quit is killed.
        if (!m_proc.waitForFinished(2000)) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }
}

void SimProcess::command(const QString &line)
{
    m_proc.write(line.toUtf8() + '\n');
    m_proc.waitForBytesWritten(1000);
}

} // namespace krv::test
