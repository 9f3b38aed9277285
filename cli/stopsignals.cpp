/*
 * Turns SIGTERM and SIGINT into a Qt signal. The static handler only writes the signal number as
 * one byte into a socket pair. A socket notifier on the other end reads that byte in the event
 * loop, sets the stop flag and emits stopRequested. The pair is a file-scope global because the
 * static handler has no object to reach it through.
 */
#include "stopsignals.h"

#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

namespace krv::cli {

namespace {
int g_pair[2] = {-1, -1};
}

void StopSignals::handler(int sig)
{
    const char b = char(sig);
    // The result of write is discarded because nothing inside a signal handler could act on it.
    [[maybe_unused]] const ssize_t n = ::write(g_pair[1], &b, 1);
}

StopSignals::StopSignals()
{
    // If the socket pair cannot be made, no handler is installed, and the destructor sees no
    // notifier and restores nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pair[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char b = 0;
        if (::read(g_pair[0], &b, 1) == 1) {
            m_stop = true;
            m_signal = int(b);
            emit stopRequested(m_signal);
        }
    });
    struct sigaction sa {};
    sa.sa_handler = &StopSignals::handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // The old actions are kept so the destructor can put them back.
    sigaction(SIGTERM, &sa, &m_oldTerm);
    sigaction(SIGINT, &sa, &m_oldInt);
}

StopSignals::~StopSignals()
{
    if (!m_notifier)
        return;
    sigaction(SIGTERM, &m_oldTerm, nullptr);
    sigaction(SIGINT, &m_oldInt, nullptr);
    m_notifier.reset();
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

} // namespace krv::cli
