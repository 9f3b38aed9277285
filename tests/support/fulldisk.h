#pragma once
// A disk that takes only `bytes` more bytes per file: the kernel's file size limit (as
// `ulimit -f` sets it) makes every write beyond it fail, as a full disk does (EFBIG instead of
// ENOSPC). In this process SIGXFSZ is ignored meanwhile, as the programs ignore it; the old
// limit and signal handling come back after.
#include <csignal>
#include <sys/resource.h>

namespace krv::test {

class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = m_old;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // For a child process: the same limit, set between fork and exec. SIGXFSZ keeps its
    // default action (ending the process): the program itself must ignore it.
    static void applyInChild(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit lim;
        getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace krv::test
