// krv740-bench [NAME...]: runs the named benchmarks (all when none is named) and prints figures.
#include "benchcommon.h"

#include <QCoreApplication>

using namespace krv::bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList names = QCoreApplication::arguments().mid(1);
    if (names.contains(QStringLiteral("--list"))) {
        for (const auto &[name, b] : benches())
            out << name << "  " << b.second << "\n";
        return 0;
    }
    if (names.isEmpty())
        for (const auto &[name, b] : benches())
            names << name;
    int rc = 0;
    for (const QString &n : names) {
        const auto it = benches().find(n);
        if (it == benches().end()) {
            out << "unknown benchmark " << n << "\n";
            rc = 2;
            continue;
        }
        out << "== " << n << ": " << it->second.second << "\n";
        out.flush();
        rc |= it->second.first({}, out);
        out.flush();
    }
    return rc;
}
