// krv740ctl write FILE.Krv: loads a configuration file and writes it to the controller, with a
// backup of what the controller held before, changed registers only on request, and a check.
// krv740ctl restore FILE.Krv: writes a backup's register values back as they are.
#include "io/apppaths.h"
#include "clicommon.h"
#include "config/configfile.h"
#include "config/parameterdefs.h"
#include "config/parametermodel.h"
#include "config/transfer.h"
#include "config/backupstore.h"
#include "config/registercaptions.h"
#include "config/registermap.h"
#include "config/safewrite.h"
#include "writeoptions.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>

namespace krv::cli {

namespace {

// One limit serves both snapshot retries and echo retries, and it is named in their messages.
constexpr int WriteAttempts = 3;

// Redraws one line in place after a carriage return, 40 cells wide: 37% gives 37*40/100 = 14 '#'
// and 26 '.'. A negative k leaves out the register.
void drawProgress(QTextStream &err, int percent, int k)
{
    const int width = 40;
    const int filled = percent * width / 100;
    err << "\r[" << QString(filled, QLatin1Char('#')) << QString(width - filled, QLatin1Char('.')) << "] "
        << QString::number(percent).rightJustified(3) << "%";
    if (k >= 0)
        err << "  register " << QString::number(k).rightJustified(3);
    err.flush();
}

// None gives empty text; writingStarted prints a reason only when there is a fallback.
QString fallbackText(WriteFallback f)
{
    switch (f) {
    case WriteFallback::NoSnapshot: return QStringLiteral("the controller's configuration is not known");
    case WriteFallback::VersionBelow20: return QStringLiteral("the controller's software version is below 20");
    case WriteFallback::ModuleTypeChanges: return QStringLiteral("the module type changes");
    case WriteFallback::None: break;
    }
    return {};
}

// One "k caption" entry per register, joined by a newline and four spaces to continue the caller's
// indented list.
QString registerList(const QVector<int> &ks, Language lang)
{
    QStringList names;
    for (int k : ks)
        names << QStringLiteral("%1 %2").arg(k).arg(registerCaption(k, lang));
    return names.join(QStringLiteral("\n    "));
}

} // namespace

// Shared by write and restore. Takes the options, loads the file into the model, opens a session
// and runs SafeWrite with retry prompts and a progress bar on stderr. With raw set, the writer
// gets a value source that returns the file's register values unchanged. Exit codes are 2 for
// usage errors, 1 for any failure or stop, and 0 for a completed write that passes the check if
// one ran.
int runWrite(Context &ctx, bool raw)
{
    const QString verb = raw ? QStringLiteral("restore") : QStringLiteral("write");
    int level = 3;
    if (!ctx.takeLevel(&level))
        return 2;
    const bool noBackup = ctx.takeFlag(QStringLiteral("--no-backup"));
    const bool changedOnly = ctx.takeFlag(QStringLiteral("--changed-only"));
    const bool verify = ctx.takeFlag(QStringLiteral("--verify"));
    QString backupFolder = AppPaths::backupsLocation();
    ctx.takeOption(QStringLiteral("--backup-dir"), &backupFolder);
    // After the options are taken, exactly one argument must remain.
    if (ctx.args.size() != 1) {
        ctx.err << "krv740ctl: " << verb << " needs one FILE.Krv\n";
        return 2;
    }
    const QString path = ctx.args.at(0);
    QByteArray text;
    if (!ctx.readConfigText(path, &text))
        return 1;

    ParameterModel model(ctx.lang);
    Session session;
    session.language = ctx.lang;
    session.accessLevel = qint16(level);
    const configfile::LoadResult loaded = configfile::loadText(text, model, session.moduleVersion);
    // A wrong tag or bad field stops before the port is opened, so nothing is sent.
    if (loaded.status == configfile::LoadStatus::WrongTag) {
        ctx.err << "krv740ctl: " << path << " is not a configuration file (it does not start with KRV740DC0)\n";
        return 1;
    }
    if (loaded.status == configfile::LoadStatus::BadField) {
        ctx.err << "krv740ctl: " << path << ": field " << loaded.k << " is not a register value (0..65535)\n";
        return 1;
    }

    auto controller = ctx.openSession();
    if (!controller)
        return 1;
    ModbusLink *link = &controller->link();
    const QString device = link->device();
    // The environment holds pointers to model and session, which must outlive the SafeWrite run.
    const TransferEnv env = sessionTransfer(*controller, &model, &session);

    SafeWrite safe(env);
    safe.setBackup(!noBackup);
    safe.setBackupFolder(backupFolder);
    safe.setVerify(verify);
    // With --changed-only the writer may still fall back to every register; writingStarted reports
    // why.
    safe.setChoice(changedOnly ? SafeWrite::Choice::ChangedOnly : SafeWrite::Choice::All);
    if (raw) {
        const QByteArray image = loaded.image;
        // The image is copied into the lambda, so restore sends each register exactly as the
        // backup stored it.
        safe.setValueSource([image](int k) -> std::optional<int> { return imageRegister(image, k); });
    }
    // Reports each failed snapshot read with its attempt number and retries while fewer than
    // WriteAttempts attempts have been made.
    safe.setSnapshotFailurePrompt([&](std::function<void(bool)> answer) {
        const int attempt = safe.snapshotReader().attempts();
        const bool retry = attempt < WriteAttempts;
        ctx.err << "krv740ctl: reading the controller's configuration before the write failed (attempt " << attempt
                << " of " << WriteAttempts << ")" << (retry ? ", retrying" : "") << "\n";
        ctx.linkFailure(*link);
        ctx.err.flush();
        answer(retry);
    });
    ConfigWriter &writer = safe.writer();
    // tries counts echo failures and is reset on every progress signal, so the limit applies
    // between progress steps rather than over the whole write.
    int tries = 0;
    int lastK = -1;
    link->setRetryPrompt([&](std::function<void(bool)> answer) {
        ++tries;
        const bool retry = tries < WriteAttempts;
        ctx.err << "\nkrv740ctl: no echo from the controller (try " << tries << " of " << WriteAttempts << ")"
                << (retry ? ", retrying" : "") << "\n";
        ctx.linkFailure(*link);
        ctx.err.flush();
        answer(retry);
    });
    // In Modbus, function 6 writes a single register, and bytes 2 and 3 hold its address high byte
    // first: 0x01 0x2C gives 300, kept for the progress line.
    QObject::connect(link, &ModbusLink::requestSent, &writer, [&](const QByteArray &frame) {
        if (quint8(frame.at(1)) == 6)
            lastK = quint8(frame.at(2)) * 256 + quint8(frame.at(3));
    });
    bool drawing = false;
    QObject::connect(&writer, &ConfigWriter::writingStarted, &writer, [&] {
        // The fallback reason or the count of differing registers is printed only when
        // changed-only was asked for.
        if (writer.changedOnly() && writer.fallback() != WriteFallback::None)
            ctx.err << "krv740ctl: writing every register instead of the changed ones: "
                    << fallbackText(writer.fallback()) << "\n";
        else if (writer.changedOnly())
            ctx.err << "krv740ctl: " << writer.plannedOrder().size() << " registers differ from the controller\n";
        // The bar leaves the cursor mid-line, so drawing asks for a newline after the run.
        drawing = true;
        drawProgress(ctx.err, 0, -1);
    });
    int drawn = 0;
    QObject::connect(&writer, &ConfigWriter::progressChanged, &writer, [&](int p) {
        tries = 0;
        // Repeats of the last percent are skipped; at 100 the register number is left off.
        if (p == drawn)
            return; // one line update per percent, not per register
        drawn = p;
        drawProgress(ctx.err, p, p == 100 ? -1 : lastK);
    });
    if (!runSafeWrite(ctx, safe))
        return 1;
    if (drawing)
        ctx.err << "\n";
    const SafeWriteOutcome &o = safe.outcome();

    // Built before the outcome is examined so it can be printed when the write stops; --level is
    // added only when the level is not the default 3.
    QString restoreHint;
    if (!o.backupPath.isEmpty()) {
        restoreHint = QStringLiteral("krv740ctl --port %1 --station %2 restore %3%4")
                          .arg(device).arg(ctx.station).arg(o.backupPath)
                          .arg(level != 3 ? QStringLiteral(" --level %1").arg(level) : QString());
    }
    // Stages before Write sent nothing; Decision returns 1 without a message of its own.
    switch (o.stage) {
    case SafeWriteOutcome::Stage::Snapshot:
        ctx.err << "krv740ctl: cannot read the controller's configuration before writing; nothing was written"
                   " (--no-backup writes without reading it first)\n";
        return 1;
    case SafeWriteOutcome::Stage::Backup:
        ctx.err << "krv740ctl: cannot save the backup in " << backupFolder << ": " << o.backupError
                << "; nothing was written\n";
        return 1;
    case SafeWriteOutcome::Stage::Decision:
        return 1;
    case SafeWriteOutcome::Stage::Write:
        break;
    }
    {
        // Something went to the controller: kept in the history with the backup taken before it.
        QString detail = QString::fromLatin1(QMetaEnum::fromType<ConfigWriter::Result>().valueToKey(int(o.result)));
        if (!o.backupPath.isEmpty())
            detail += QStringLiteral("; backup %1").arg(QFileInfo(o.backupPath).fileName());
        detail += writtenKeysDetail(o.sent);
        ctx.recordHistory(EventKind::ConfigWrite, QFileInfo(path).fileName(), detail, device);
    }
    // A completed write exits 0 unless a verify ran and either could not read back or found
    // mismatches.
    switch (o.result) {
    case ConfigWriter::Result::Completed: {
        ctx.out << "wrote " << writer.registersWritten() << " configuration registers from "
                << path.section(QLatin1Char('/'), -1) << " to " << device << " (" << model.moduleTypeName()
                << ", software version " << session.moduleVersion << ", level " << level << ")\n";
        if (!o.backupPath.isEmpty())
            ctx.out << "backup of the controller's configuration before the write: " << o.backupPath << "\n";
        if (!o.verifyRan)
            return 0;
        if (!o.verifyReadOk) {
            ctx.err << "krv740ctl: the configuration could not be read back to check it\n";
            return 1;
        }
        if (!o.mismatches.isEmpty()) {
            ctx.err << "krv740ctl: " << o.mismatches.size() << " registers read back differ from what the controller should hold:\n    "
                    << registerList(o.mismatches, ctx.lang) << "\n";
            return 1;
        }
        // checked can exceed sent, because the check reads the whole configuration while
        // --changed-only sends only the differing registers.
        ctx.out << "verified: the controller holds the whole configuration (" << o.checked.size()
                << " registers checked, " << o.sent.size() << " written)";
        if (!o.unverified.isEmpty())
            ctx.out << " (" << o.unverified.size() << " curve registers of this version cannot be read back)";
        ctx.out << "\n";
        return 0;
    }
    case ConfigWriter::Result::PortNotOpened:
        ctx.err << "krv740ctl: the port " << device << " is not open\n";
        return 1;
    case ConfigWriter::Result::ModuleTypeUnread:
        ctx.err << "krv740ctl: the controller did not answer the module-type read; nothing was written\n";
        return 1;
    case ConfigWriter::Result::ModuleTypeMismatch:
        ctx.err << "krv740ctl: module type not match: the file is for an " << model.moduleTypeName()
                << " and the controller is the other type; nothing was written (use --level 4 to write the"
                   " module type as well)\n";
        return 1;
    case ConfigWriter::Result::WriteFailed:
        // WriteFailed, CollectFailed and Cancelled break out to the partial-write report below;
        // the other cases have already returned.
        ctx.err << "krv740ctl: register " << writer.stoppedAt() << " was not acknowledged after " << WriteAttempts
                << " tries\n";
        break;
    case ConfigWriter::Result::CollectFailed:
        ctx.err << "krv740ctl: the value of register " << writer.stoppedAt() << " cannot be written\n";
        break;
    case ConfigWriter::Result::Cancelled:
        ctx.err << "krv740ctl: cancelled\n";
        break;
    }
    // Only the register numbers of the sent pairs are listed.
    QVector<int> written;
    for (const auto &[k, v] : o.sent) {
        Q_UNUSED(v);
        written << k;
    }
    ctx.err << "krv740ctl: the write stopped after " << o.sent.size() << " of " << o.planned.size() << " registers";
    if (!written.isEmpty())
        ctx.err << "; written:\n    " << registerList(written, ctx.lang);
    ctx.err << "\n";
    // A restore command is suggested only when a backup path exists.
    if (!restoreHint.isEmpty())
        ctx.err << "krv740ctl: the configuration before the write is in " << o.backupPath
                << "\nkrv740ctl: to restore it: " << restoreHint << "\n";
    return 1;
}

namespace {

int writeVerb(Context &ctx)
{
    return runWrite(ctx, false);
}

int restoreVerb(Context &ctx)
{
    return runWrite(ctx, true);
}

// The same option list serves both write and restore.
QList<QCommandLineOption> writeOptions()
{
    return {
        {QStringLiteral("level"), QStringLiteral("Access level 1..5 to write with (default 3)."), QStringLiteral("N")},
        {QStringLiteral("changed-only"), QStringLiteral("Write only the registers that differ from the controller's.")},
        {QStringLiteral("verify"), QStringLiteral("Read the whole configuration back and compare (exit 1 on a mismatch).")},
        {QStringLiteral("no-backup"), QStringLiteral("Do not read and keep the controller's configuration first.")},
        {QStringLiteral("backup-dir"), QStringLiteral("Folder of the backup (default: the backups folder)."), QStringLiteral("DIR")},
    };
}

// write and restore share runWrite and these options; they differ only in the raw flag.
const Registrar reg(QStringLiteral("write"),
                    QStringLiteral("write FILE.Krv [--level N] [--changed-only] [--verify] [--no-backup] [--backup-dir DIR]\n"
                                   "                           write a configuration file to the controller (module-type"
                                   " check unless level 4 or 5);\n"
                                   "                           the controller's configuration is saved as a backup first"),
                    writeVerb, writeOptions());
const Registrar restoreReg(QStringLiteral("restore"),
                           QStringLiteral("restore FILE.Krv [same options as write]\n"
                                          "                           write a backup's register values back as they are"),
                           restoreVerb, writeOptions());

} // namespace
} // namespace krv::cli
