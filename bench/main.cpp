// krv740-bench [--help] [--list] [NAME [ARG...]]...: runs the named benchmarks (all when none is
// named) and prints figures. Arguments after a name that are not names go to that benchmark.
#include "benchcommon.h"

#include <QCoreApplication>

using namespace krv::bench;

namespace {

// Prints the help text, then one line for each registered benchmark: its name and the description
// held in the second member of its entry.
void usage(QTextStream &out)
{
    out << "usage: krv740-bench [--help] [--list] [NAME [ARG...]]...\n"
           "Runs the named benchmarks, or all of them, against krv740-sim (started beside this program)\n"
           "and prints their figures. Times are set against the honest limit of a 9600 8N2 line: every\n"
           "byte at 11 bits plus 3.5 characters of silence before every frame.\n"
           "  --help  this text\n"
           "  --list  the benchmarks, one a line: name and what it measures\n"
           "Benchmarks:\n";
    for (const auto &[name, b] : benches())
        out << "  " << name << "  " << b.second << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        usage(out);
        return 0;
    }
    if (args.contains(QStringLiteral("--list"))) {
        for (const auto &[name, b] : benches())
            out << name << "  " << b.second << "\n";
        return 0;
    }
    // Names, each with the arguments that follow it.
    std::vector<std::pair<QString, QStringList>> runs;
    // An argument starts a new run when it names a benchmark, when no run exists yet, or when it
    // begins with '-'; any other argument belongs to the run before it. With benchmarks a and b,
    // "a 10 b" gives the runs (a, [10]) and (b, []). An unknown first word still starts a run and
    // is reported below.
    for (const QString &a : args) {
        if (benches().count(a) || runs.empty() || a.startsWith(QLatin1Char('-')))
            runs.push_back({a, {}});
        else
            runs.back().second << a;
    }
    // With no names given, every benchmark runs, in the map's order by name.
    if (runs.empty())
        for (const auto &[name, b] : benches())
            runs.push_back({name, {}});
    int rc = 0;
    for (const auto &[n, benchArgs] : runs) {
        const auto it = benches().find(n);
        if (it == benches().end()) {
            QTextStream err(stderr);
            err << "krv740-bench: unknown benchmark " << n << " (krv740-bench --list names them)\n";
            // An unknown name does not stop the later runs; the exit status records it.
            rc = 2;
            continue;
        }
        out << "== " << n << ": " << it->second.second << "\n";
        out.flush();
        // Each benchmark's status is OR-ed in, so a failure of any run stays in the exit status.
        rc |= it->second.first(benchArgs, out);
        out.flush();
    }
    return rc;
}
