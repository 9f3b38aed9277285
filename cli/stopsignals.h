#pragma once
// SIGTERM and SIGINT turned into a flag the event loop sees: the handler only writes a byte to a
// socket pair, whose reading end a socket notifier watches. The previous handlers come back when
// the object goes.
#include <QObject>
#include <memory>
#include <signal.h>

class QSocketNotifier;

namespace krv::cli {

class StopSignals : public QObject
{
    Q_OBJECT
public:
    StopSignals();
    ~StopSignals() override;
    bool stopRequested() const { return m_stop; }
    int signalNumber() const { return m_signal; }

signals:
    void stopRequested(int signal);

private:
    static void handler(int sig);
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldTerm {};
    struct sigaction m_oldInt {};
    bool m_stop = false;
    int m_signal = 0;
};

} // namespace krv::cli
