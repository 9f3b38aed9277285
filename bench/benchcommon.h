#pragma once
// Benchmarks print figures; each one is a function registered under a name.
#include <QElapsedTimer>
#include "simprogram.h"

#include <QMetaObject>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace krv {
class ModbusLink;
}

namespace krv::bench {

using Bench = std::function<int(const QStringList &args, QTextStream &out)>;
std::map<QString, std::pair<Bench, QString>> &benches();
struct Registrar {
    Registrar(const QString &name, const QString &about, Bench b) { benches()[name] = {std::move(b), about}; }
};

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Pure line time of `bytes` bytes at 9600 baud, 11 bits a byte, in milliseconds.
inline double wireMs(int bytes)
{
    return bytes * 11.0 * 1000.0 / 9600.0;
}

// The frame silence at 9600 8N2: 3.5 character times, in milliseconds.
constexpr double FrameSilenceMs = 3.5 * 11.0 * 1000.0 / 9600.0;

// The honest limit of `transactions` request-and-answer exchanges carrying `bytes` bytes in all
// on a compliant 9600 8N2 line: every byte at 11 bits, plus the 3.5 character silence before
// each of the two frames of every exchange (the master's before its request, the controller's
// before its answer).
inline double honestLimitMs(int transactions, int bytes)
{
    return wireMs(bytes) + 2.0 * transactions * FrameSilenceMs;
}

// Counts what a link put on the line and got back, for the honest limit of a whole operation.
class LineTally
{
public:
    explicit LineTally(ModbusLink &link);
    ~LineTally();
    LineTally(const LineTally &) = delete;
    LineTally &operator=(const LineTally &) = delete;
    void reset() { m_transactions = m_bytes = 0; }
    int transactions() const { return m_transactions; }
    int bytes() const { return m_bytes; }
    double honestMs() const { return honestLimitMs(m_transactions, m_bytes); }

private:
    QMetaObject::Connection m_connection;
    int m_transactions = 0;
    int m_bytes = 0;
};

// CPU seconds (user + system) this process has used so far.
double processCpuSeconds();
// Resident memory of this process in MB.
double residentMb();

// Runs krv740-sim (next to this program, not advertised to the tool's port list).
class SimRunner : public sim::SimProgram
{
public:
    explicit SimRunner(const QStringList &args);
};

} // namespace krv::bench
