// krv740ctl set FILE.Krv KEY=VALUE... [-o OUT.Krv]: changes parameters of a configuration file.
// krv740ctl set --port P KEY=VALUE...: changes them on the controller through the safe write
// (backup, the changed registers only, read back). Either all assignments are taken or nothing
// is written.
#include "io/apppaths.h"
#include "clicommon.h"
#include "config/krvfile.h"
#include "config/parametermodel.h"
#include "config/parametersettings.h"
#include "config/parametertext.h"
#include "config/safewrite.h"
#include "config/safewritetexts.h"
#include "config/settingtexts.h"
#include "config/transfer.h"
#include "domain/moduletype.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <cstdio>
#include <unistd.h>

namespace krv::cli {

namespace {

using namespace settingtext;

// Prints each error on its own line and then always the nothing-written notice. An empty list
// therefore prints only that notice, which callers use when a step fails without an error text of
// its own.
void printErrors(Context &ctx, const QStringList &errors)
{
    for (const QString &e : errors)
        ctx.err << "krv740ctl: " << e << "\n";
    ctx.err << "krv740ctl: " << NothingWritten.text(ctx.lang) << "\n";
}

// Edits the file's register values through a SettingEditor and writes them back into the original
// text, so only the fields change. Returns 0 when saved, 2 when any assignment is refused, and 1
// when reading, building or saving fails.
int setFile(Context &ctx, const QString &path, const QVector<QPair<QString, QString>> &assignments)
{
    // Defaults to the input path, so without -o the file is replaced in place.
    QString out = path;
    ctx.takeOption(QStringLiteral("-o"), &out);
    QByteArray text;
    QVector<int> registers;
    // The raw text is kept so that fields are replaced in it; the register list is what the editor
    // changes.
    if (!ctx.readConfigText(path, &text) || !ctx.readConfigRegisters(path, &registers))
        return 1;
    // A file has no controller to ask, so its registers are edited as for version
    // cfg::CurveVersion.
    SettingEditor editor(registers, cfg::CurveVersion, ctx.lang);
    // Every assignment is checked before anything is saved, so one error leaves the output
    // untouched.
    const QStringList errors = editor.apply(assignments);
    if (!errors.isEmpty()) {
        printErrors(ctx, errors);
        return 2;
    }
    // An empty optional means the edited values could not be put into the text; there is no error
    // text, so only the nothing-written notice is printed.
    const std::optional<QByteArray> changed = krvfile::withFields(text, editor.registers());
    if (!changed) {
        printErrors(ctx, {});
        return 1;
    }
    const safefile::Result r = safefile::saveFileAtomically(out, *changed);
    if (!r.ok()) {
        ctx.fileError(out, r);
        return 1;
    }
    // n counts registers whose value changed. Zero still saves the output, and the message then
    // names both paths, for example when every assignment sets a value the file already held.
    const int n = int(editor.changedRegisters().size());
    ctx.out << (n ? FileChanged.text(ctx.lang).arg(n).arg(out) : FileUnchanged.text(ctx.lang).arg(path, out)) << "\n";
    return 0;
}

// SafeWrite reads a snapshot and backs it up, then calls the decision callback. The callback
// rebuilds the edit from the snapshot's registers, previews what would be sent and asks for
// confirmation. The outcome's stage tells how far the run got. Exit codes are 2 for a bad level or
// refused assignments, 0 for a write that completes and passes the check, and 1 otherwise.
int setController(Context &ctx, const QVector<QPair<QString, QString>> &assignments)
{
    // The default access level is 3; an invalid --level stops with 2 before anything is opened.
    int level = 3;
    if (!ctx.takeLevel(&level))
        return 2;
    const bool yes = ctx.takeFlag(QStringLiteral("--yes"));
    QString backupFolder = AppPaths::backupsLocation();
    ctx.takeOption(QStringLiteral("--backup-dir"), &backupFolder);

    ConfigTransfer transfer(ctx, qint16(level));
    // Without a controller, return before any snapshot is read.
    if (!transfer.controller)
        return 1;
    ModbusLink *link = &transfer.link();
    const QString device = link->device();
    ParameterModel &model = transfer.model;

    SafeWrite safe(transfer.env());
    safe.setBackup(true);
    safe.setBackupFolder(backupFolder);
    safe.setVerify(true);
    // Retries the snapshot read while fewer than ConfigReadAttempts attempts have been made.
    safe.setSnapshotFailurePrompt([&](std::function<void(bool)> answer) { answer(safe.snapshotReader().attempts() < ConfigReadAttempts); });
    // exitCode is set only inside the decision callback and is returned when the run stops at the
    // Decision stage.
    int exitCode = 0;
    safe.setDecision([&](const QByteArray &snapshot, int version, std::function<void(SafeWrite::Choice)> answer) {
        // The assignments are applied to what the controller holds now, so settings not named keep
        // the controller's values.
        const QVector<int> before = imageRegisters(snapshot);
        SettingEditor editor(before, version, ctx.lang);
        QStringList errors = editor.apply(assignments);
        const bool autoStart = editor.model().moduleType() == ModuleType::AutoStart;
        if (errors.isEmpty())
            errors = editor.refusedByController(autoStart, level, version);
        if (!errors.isEmpty()) {
            printErrors(ctx, errors);
            exitCode = 2;
            return answer(SafeWrite::Choice::Cancel);
        }
        // The writer checks the module type and orders the registers from the editor: it
        // holds the controller's configuration; the values come from the settings changed.
        model.setModuleVersion(version);
        model.decodeImage(snapshot, version);
        const QVector<int> target = editor.registers();
        // target is captured by value, so the writer can still read the edited values after this
        // callback has returned.
        safe.setValueSource([target](int k) -> std::optional<int> { return target.value(k); });
        // The preview lists only differing registers that the writer's order for this module type,
        // level and version contains. For example, two differing rows with only one in the order
        // give one line.
        const QVector<int> order = ConfigWriter::registerOrder(model.moduleTypeName(), level, version);
        QStringList lines;
        for (const CompareRow &row : compareConfigurations(before, target, version, ctx.lang))
            if (row.differs && order.contains(row.k))
                lines << compareLine(row);
        using namespace safewritetext;
        ctx.out << (lines.isEmpty() ? PreviewNone.text(ctx.lang) : PreviewCount.text(ctx.lang).arg(lines.size())) << "\n";
        for (const QString &l : std::as_const(lines))
            ctx.out << l << "\n";
        ctx.out.flush();
        // With nothing to send, the run stops at Decision with exitCode still 0.
        if (lines.isEmpty())
            return answer(SafeWrite::Choice::Cancel);
        if (!yes) {
            // Without --yes someone must answer the prompt; if stdin is not a terminal nobody can,
            // so exit 1.
            if (!isatty(STDIN_FILENO)) {
                ctx.err << "krv740ctl: " << NeedsYes.text(ctx.lang) << "\n";
                printErrors(ctx, {});
                exitCode = 1;
                return answer(SafeWrite::Choice::Cancel);
            }
            ctx.out << Confirm.text(ctx.lang);
            ctx.out.flush();
            char line[64] = {};
            // Only an answer starting with y or Y confirms; an empty line, end of input or any
            // other text cancels.
            const bool confirmed = std::fgets(line, sizeof line, stdin) && (line[0] == 'y' || line[0] == 'Y');
            if (!confirmed) {
                ctx.err << "krv740ctl: " << NotConfirmed.text(ctx.lang) << "; " << NothingWritten.text(ctx.lang) << "\n";
                exitCode = 1;
                return answer(SafeWrite::Choice::Cancel);
            }
        }
        // ChangedOnly sends just the registers that differ from the snapshot.
        answer(SafeWrite::Choice::ChangedOnly);
    });
    if (!runSafeWrite(ctx, safe))
        return 1;
    const SafeWriteOutcome &o = safe.outcome();
    // Stages before Write sent nothing; Decision returns the code the callback chose.
    switch (o.stage) {
    case SafeWriteOutcome::Stage::Snapshot:
        ctx.err << "krv740ctl: " << SnapshotFailed.text(ctx.lang) << "\n";
        ctx.linkFailure(*link);
        return 1;
    case SafeWriteOutcome::Stage::Backup:
        ctx.err << "krv740ctl: " << BackupFailed.text(ctx.lang).arg(o.backupError) << "\n";
        return 1;
    case SafeWriteOutcome::Stage::Decision: return exitCode;
    case SafeWriteOutcome::Stage::Write: break;
    }
    {
        // Once writing began, the history records the assignments as typed, the writer's result,
        // the backup file name and the keys sent, completed or not.
        QStringList given;
        for (const auto &[key, value] : assignments)
            given << key + QLatin1Char('=') + value;
        QString detail = QString::fromLatin1(QMetaEnum::fromType<ConfigWriter::Result>().valueToKey(int(o.result)));
        if (!o.backupPath.isEmpty())
            detail += QStringLiteral("; backup %1").arg(QFileInfo(o.backupPath).fileName());
        detail += writtenKeysDetail(o.sent);
        ctx.recordHistory(EventKind::ConfigWrite, QStringLiteral("set ") + given.join(QLatin1Char(' ')), detail, device);
    }
    // A stopped write reports its result name, the registers sent out of those planned, and the
    // backup path to restore from.
    if (o.result != ConfigWriter::Result::Completed) {
        ctx.err << "krv740ctl: "
                << WriteStopped.text(ctx.lang)
                       .arg(QString::fromLatin1(QMetaEnum::fromType<ConfigWriter::Result>().valueToKey(int(o.result))))
                       .arg(o.sent.size())
                       .arg(o.planned.size())
                       .arg(o.backupPath)
                << "\n";
        ctx.linkFailure(*link);
        return 1;
    }
    ctx.out << Written.text(ctx.lang).arg(o.sent.size()).arg(device, o.backupPath) << "\n";
    // Either the read-back failed or some registers hold other values; both exit 1 even though the
    // write itself completed.
    if (!o.verifyReadOk || !o.mismatches.isEmpty()) {
        QStringList ks;
        for (int k : o.mismatches)
            ks << registerKeyText(k);
        ctx.err << "krv740ctl: "
                << (o.verifyReadOk ? VerifyFailed.text(ctx.lang).arg(ks.join(QStringLiteral(", ")))
                                   : safewritetext::VerifyReadFailed.text(ctx.lang))
                << "\n";
        return 1;
    }
    // Registers that cannot be read back are not counted: 10 sent with 2 unverified reports 8.
    ctx.out << Verified.text(ctx.lang).arg(o.sent.size() - o.unverified.size()) << "\n";
    return 0;
}

// A port selects the controller; otherwise the first argument is the file. Every argument must be
// KEY=VALUE, and all errors are collected and printed together, so one bad argument stops with 2
// before any file or port is used.
int setVerb(Context &ctx)
{
    QStringList args = ctx.args;
    const bool toController = !ctx.port.isEmpty();
    QString path;
    if (!toController) {
        if (args.isEmpty()) {
            ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "set needs FILE.Krv or --port")) << "\n";
            return 2;
        }
        path = args.takeFirst();
    }
    if (args.isEmpty()) {
        ctx.err << "krv740ctl: " << NoKeys.text(ctx.lang) << "\n";
        return 2;
    }
    QVector<QPair<QString, QString>> assignments;
    QStringList errors;
    for (const QString &a : std::as_const(args)) {
        QString key, value;
        if (!splitAssignment(a, &key, &value))
            errors << NotAssignment.text(ctx.lang).arg(a);
        else if (toController && !findSetting(key.trimmed().toLower())) // before the port is opened
            errors << UnknownKey.text(ctx.lang).arg(key, nearestSettingKeys(key).join(QStringLiteral(", ")));
        else
            assignments.append({key, value});
    }
    if (!errors.isEmpty()) {
        printErrors(ctx, errors);
        return 2;
    }
    return toController ? setController(ctx, assignments) : setFile(ctx, path, assignments);
}

// The option with names o and output takes OUT.Krv; --yes and --backup-dir apply only with --port.
const Registrar reg(
    QStringLiteral("set"),
    QStringLiteral("set FILE.Krv KEY=VALUE... [-o OUT.Krv] | set --port P KEY=VALUE... [--yes] [--level N]\n"
                   "                           change parameters by key, all or nothing (a file, or the controller"
                   " with backup and check)"),
    setVerb,
    {{{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Save the changed file as (default: in place)."), QStringLiteral("OUT.Krv")},
     {QStringLiteral("yes"), QStringLiteral("Write without asking (needed when not on a terminal).")},
     {QStringLiteral("level"), QStringLiteral("Access level 1..5 to write with (default 3)."), QStringLiteral("N")},
     {QStringLiteral("backup-dir"), QStringLiteral("Folder of the backup (default: the backups folder)."), QStringLiteral("DIR")}});

} // namespace
} // namespace krv::cli
