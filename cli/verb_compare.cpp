// krv740ctl compare FILE.Krv: the parameters in which the controller's configuration differs
// from a file. Exit 0 when equal, 1 when different, 2 on an error (as diff does).
#include "clicommon.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "config/parametertext.h"
#include "config/registermap.h"

#include <QFile>
#include <QSaveFile>

namespace krv::cli {

namespace {

int compareVerb(Context &ctx)
{
    QString csvPath;
    // --csv is optional; when it is absent, csvPath stays empty and no CSV is written.
    ctx.takeOption(QStringLiteral("--csv"), &csvPath);
    const bool all = ctx.takeFlag(QStringLiteral("--all"));
    if (ctx.args.size() != 1) {
        ctx.err << "krv740ctl: compare needs one FILE.Krv\n";
        return 2;
    }
    const QString path = ctx.args.at(0);
    QVector<int> reference;
    // The reference file is read before the controller is contacted, so a bad file fails without
    // touching the link.
    if (!ctx.readConfigRegisters(path, &reference))
        return 2;

    QVector<int> registers;
    int version = 0;
    // Unlike get, a failed controller read here exits with 2, which keeps 1 to mean "different".
    if (!readController(ctx, &registers, &version))
        return 2;
    const QVector<CompareRow> rows = compareConfigurations(registers, reference, version, ctx.lang);
    int differ = 0;
    QVector<CompareRow> shown;
    for (const CompareRow &r : rows) {
        differ += r.differs;
        // Without --all only differing rows are printed. shown collects exactly the printed rows,
        // so the CSV matches the screen.
        if (!r.differs && !all)
            continue;
        shown << r;
        ctx.out << compareLine(r) << "\n";
    }
    if (!csvPath.isEmpty()) {
        const safefile::Result r =
            safefile::saveFileAtomically(csvPath, compareCsv(shown, QStringLiteral("controller"), path, ctx.lang));
        // A failed CSV write exits with 2 even when differences were found.
        if (!r.ok()) {
            ctx.fileError(csvPath, r);
            return 2;
        }
    }
    // path.section('/', -1) keeps the last path component, so "/tmp/a/x.Krv" is shown as "x.Krv".
    if (differ)
        ctx.out << differ << " of " << rows.size() << " parameters differ between the controller and "
                << path.section(QLatin1Char('/'), -1) << "\n";
    else
        ctx.out << "the controller holds the configuration of " << path.section(QLatin1Char('/'), -1) << " ("
                << rows.size() << " parameters)\n";
    return differ ? 1 : 0;
}

const Registrar reg(QStringLiteral("compare"),
                    QStringLiteral("compare FILE.Krv [--all] [--csv OUT.csv]\n"
                                   "                           parameters in which the controller differs from a file"
                                   " (exit 0 equal, 1 different, 2 error)"),
                    compareVerb,
                    {{QStringLiteral("all"), QStringLiteral("List every parameter, not only the differing ones.")},
                     {QStringLiteral("csv"), QStringLiteral("Also write the table as CSV."), QStringLiteral("OUT.csv")}});

} // namespace
} // namespace krv::cli
