/*
 * Opens two pseudo-terminal masters and copies bytes between them on a background thread, so
 * whatever a program writes to one slave device appears on the other. The thread starts only when
 * both masters opened, and it is stopped and joined before the descriptors are closed.
 */
#include "ptybridge.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace krv::test {

static int openMaster(QString *name)
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0)
        return -1;
    char buf[128] = {};
    // ptsname_r writes the slave's path into the local buffer; if it fails, -1 is returned, as for
    // the steps before it.
    if (::ptsname_r(fd, buf, sizeof buf) != 0)
        return -1;
    *name = QString::fromLocal8Bit(buf);
    // Raw mode on the far end until its user configures it.
    const int s = ::open(buf, O_RDWR | O_NOCTTY);
    if (s >= 0) {
        termios t{};
        tcgetattr(s, &t);
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
        ::close(s);
    }
    return fd;
}

PtyBridge::PtyBridge()
{
    m_masterA = openMaster(&m_nameA);
    m_masterB = openMaster(&m_nameB);
    m_ok = m_masterA >= 0 && m_masterB >= 0;
    if (m_ok)
        m_thread = std::thread([this] { run(); });
}

PtyBridge::~PtyBridge()
{
    // The thread is joined before the descriptors close, so it never polls or writes a closed
    // descriptor.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_masterA >= 0)
        ::close(m_masterA);
    if (m_masterB >= 0)
        ::close(m_masterB);
}

void PtyBridge::run()
{
    char buf[512];
    while (!m_stop) {
        pollfd fds[2] = {{m_masterA, POLLIN, 0}, {m_masterB, POLLIN, 0}};
        // The 20 ms time-out bounds how long the thread takes to notice a stop request.
        if (::poll(fds, 2, 20) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & POLLIN)) {
                if (fds[i].revents & (POLLHUP | POLLERR))
                    ::usleep(5000); // nobody on that end yet
                continue;
            }
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                const int to = i == 0 ? m_masterB : m_masterA;
                ssize_t off = 0;
                // Writes may be partial; the loop sends the rest, and gives up on what is left of
                // this chunk at the first error or zero-length write.
                while (off < n) {
                    const ssize_t w = ::write(to, buf + off, size_t(n - off));
                    if (w <= 0)
                        break;
                    off += w;
                }
            }
        }
    }
}

} // namespace krv::test
