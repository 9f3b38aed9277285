#pragma once
// Two pseudo-terminals joined back to back like a null-modem cable, so that two
// programs that both open a device path can talk to each other.
#include <QString>
#include <atomic>
#include <thread>

namespace krv::test {

class PtyBridge
{
public:
    PtyBridge();
    ~PtyBridge();
    bool ok() const { return m_ok; }
    QString endA() const { return m_nameA; }
    QString endB() const { return m_nameB; }

private:
    void run();
    int m_masterA = -1, m_masterB = -1;
    QString m_nameA, m_nameB;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace krv::test
