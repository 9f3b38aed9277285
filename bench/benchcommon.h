#pragma once
// Benchmarks print figures; each one is a function registered under a name.
#include <QElapsedTimer>
#include "simprogram.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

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
