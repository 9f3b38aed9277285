// ConfigManager: the safe write (snapshot, preview, write, read-back, restore offer) and
// its report.
#include "config/ui/configmanager.h"
#include "config/lastread.h"
#include "session/appevents.h"
#include "link/linkdiagnosis.h"
#include "config/changetracker.h"
#include "history/eventrecorder.h"
#include "session/controllersession.h"
#include "session/appcontext.h"
#include "presentation/modulecaption.h"
#include "widgets/messages.h"
#include "config/configfile.h"
#include "config/factorydefaults.h"
#include "config/parameterdefs.h"
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "config/backupstore.h"
#include "config/parametertext.h"
#include "config/registercaptions.h"
#include "config/safewritetexts.h"
#include "config/transfertexts.h"
#include "config/ui/backupsdialog.h"
#include "config/ui/comparedialog.h"
#include "config/ui/deliverdialog.h"
#include "config/ui/reminder.h"
#include "config/ui/writepreviewdialog.h"
#include "config/writeplan.h"
#include "link/modbuslink.h"
#include "report/configreport.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace krv {

using namespace transfertext;

void ConfigManager::installRetryPrompt()
{
    // The main window is disabled during the register writes, and a box parented to it would
    // be disabled too: the retry question belongs to the progress dialog meanwhile.
    m_savedPrompt = m_link->retryPrompt();
    m_link->setRetryPrompt([this](std::function<void(bool)> answer) {
        // Posting to the event loop lets the prompt callback return at once; the modal box then
        // runs later, and the stored answer callback is called from there.
        QTimer::singleShot(0, this, [this, answer = std::move(answer)] {
            const Language lang = language();
            // Parent choice is made when the question is asked, not when the prompt is installed,
            // so it follows whether the progress dialog is showing at that moment.
            QWidget *parent = m_deliver->isVisible() ? static_cast<QWidget *>(m_deliver) : m_shell.mainWidget();
            answer(showMessage(parent, MsgIcon::Warning, writeFailureTitle(lang), writeFailureText(lang),
                               MsgButtons::RetryCancel, lastFailure(*m_link, lang))
                   == MsgResult::Retry);
        });
    });
}

bool ConfigManager::startSafeWrite(SafeWrite *safe)
{
    // Backup is switched on for every safe write started here; verification follows the tools
    // checkbox at start time.
    safe->setBackup(true);
    safe->setBackupFolder(m_backupFolder);
    safe->setVerify(m_verifyCheck->isChecked());
    m_activeSafe = safe;
    // Both flags are cleared so maybeReport waits for the writer's end and the outcome of this
    // run, not a previous one.
    m_writerDone = false;
    m_outcomeReady = false;
    if (!safe->start()) {
        // A failed start produces no outcome, so the prompt swapped in by installRetryPrompt is
        // handed back here.
        m_link->setRetryPrompt(m_savedPrompt);
        m_savedPrompt = nullptr;
        return false;
    }
    return true;
}

void ConfigManager::preview(SafeWrite *safe, ParameterModel &target, const ConfigWriter::ValueSource &values,
                            const QByteArray &snapshot, int version, std::function<void(SafeWrite::Choice)> answer)
{
    using namespace safewritetext;
    // Builds the preview from the controller snapshot against the target values and passes the
    // dialog's choice to answer.
    Q_UNUSED(safe);
    const Language lang = language();
    const Session &s = m_shell.context().session;
    // Only registers in the write order for this module type, access level and version can be
    // written, so the preview is limited to them.
    const QVector<int> order = ConfigWriter::registerOrder(target.moduleTypeName(), s.accessLevel, version);
    QVector<int> targetRegs = editorRegisters(target);
    // With a value source, its values replace the editor's; a register it has no value for is
    // compared as 0.
    if (values) {
        for (int k = 0; k < targetRegs.size(); ++k)
            targetRegs[k] = values(k).value_or(0);
    }
    WritePreviewRequest request;
    request.parent = m_shell.mainWidget();
    request.lang = lang;
    // A row is shown only if it differs and is in the order; a differing register outside the
    // order would not be written and is dropped.
    for (const CompareRow &row : compareConfigurations(imageRegisters(snapshot), targetRegs, version, lang)) {
        if (row.differs && order.contains(row.k))
            request.rows << row;
    }
    // The module type code is compared against the snapshot to detect a type change: 21 for an
    // AutoStart target, 20 otherwise.
    const int targetCode = target.moduleTypeName() == moduleTypeName(ModuleType::AutoStart) ? 21 : 20;
    // A version below 20 takes the version note even when the module type also differs; the type
    // check runs only for version 20 and above.
    if (version < 20)
        request.note = FallbackVersion.text(lang);
    else if (moduleTypeDiffers(snapshot, targetCode))
        request.note = FallbackModuleType.text(lang);
    answer(showWritePreview(request));
}

void ConfigManager::onSafeFinished(const SafeWriteOutcome &outcome)
{
    // The outcome is stored for maybeReport, which may run now or later when the writer reports
    // its end.
    m_outcome = outcome;
    m_outcomeReady = true;
    LastRead::of(m_model).safeWriteFinished(outcome);
    if (outcome.stage == SafeWriteOutcome::Stage::Write) {
        // Something went to the controller: kept in the history with the backup taken before it.
        QString detail = QString::fromLatin1(QMetaEnum::fromType<ConfigWriter::Result>().valueToKey(int(outcome.result)));
        if (!outcome.backupPath.isEmpty())
            detail += QStringLiteral("; backup %1").arg(QFileInfo(outcome.backupPath).fileName());
        detail += writtenKeysDetail(outcome.sent);
        recordEvent(m_shell.context(), EventKind::ConfigWrite, m_fileName, detail);
    }
    // Outcomes before the Write stage never started the writer, so the writer-done flag and the
    // prompt restore are done here instead of waiting.
    if (outcome.stage != SafeWriteOutcome::Stage::Write) {
        // Nothing reached the writer: its own end never comes.
        m_link->setRetryPrompt(m_savedPrompt);
        m_savedPrompt = nullptr;
        m_writerDone = true;
    }
    maybeReport();
}

// Reports once both the writer's end and the outcome have arrived, in either order; the first of
// the two calls returns here.
void ConfigManager::maybeReport()
{
    if (!m_writerDone || !m_outcomeReady)
        return;
    // Clearing both flags before reporting keeps a repeated call from reporting the same run
    // twice.
    m_writerDone = false;
    m_outcomeReady = false;
    // Only a run that reached the Write stage gives the main window back and emits writeEnded with
    // the writer's result.
    if (m_outcome.stage == SafeWriteOutcome::Stage::Write) {
        QWidget *main = m_shell.mainWidget();
        main->setEnabled(true);
        main->activateWindow();
        main->setFocus();
        emit writeEnded(m_writerResult);
    }
    // From the event loop: the boxes below are modal.
    QTimer::singleShot(0, this, [this, o = m_outcome] { report(o); });
}

// Turns register numbers into a newline-separated list of captions for the warning boxes.
QString ConfigManager::parameterList(const QVector<int> &registers) const
{
    const Language lang = language();
    QStringList names;
    int curvePoints = 0;
    for (int k : registers) {
        // Registers 126 and above are counted as curve points rather than named.
        if (k >= 126) {
            ++curvePoints;
            continue;
        }
        names << registerCaption(k, lang);
    }
    const int shown = 25;
    // At most 25 names are listed; e.g. 30 named registers and 4 at 126 or above give 25 captions,
    // then "... and 5 more", then "sender curves: 4 points".
    if (names.size() > shown) {
        const int more = int(names.size()) - shown;
        names = names.mid(0, shown);
        names << pick(lang, QT_TRANSLATE_NOOP("krv740", "... and %1 more")).arg(more);
    }
    if (curvePoints)
        names << pick(lang, QT_TRANSLATE_NOOP("krv740", "sender curves: %1 points")).arg(curvePoints);
    return names.join(QLatin1Char('\n'));
}

// Shows the result of a safe write by stage and emits safeWriteEnded exactly once per call, either
// before a restore starts or at the end.
void ConfigManager::report(const SafeWriteOutcome &o)
{
    using namespace safewritetext;
    const Language lang = language();
    QWidget *parent = m_shell.mainWidget();
    // The restore flag is read and cleared first, so a restore started from this report begins
    // with it clear until restoreAfterStop sets it.
    const bool restoring = m_restoring;
    m_restoring = false;
    QStringList status;
    switch (o.stage) {
    // Failures while taking the snapshot or at the decision show nothing here.
    case SafeWriteOutcome::Stage::Snapshot:
    case SafeWriteOutcome::Stage::Decision:
        break;
    case SafeWriteOutcome::Stage::Backup:
        showMessage(parent, MsgIcon::Warning, SnapshotFailureTitle.text(lang), BackupFailure.text(lang).arg(o.backupError));
        break;
    case SafeWriteOutcome::Stage::Write: {
        // The keys actually sent, in the order of o.sent, for the stopped message.
        QVector<int> written;
        for (const auto &[k, v] : o.sent) {
            Q_UNUSED(v);
            written << k;
        }
        if (o.result == ConfigWriter::Result::Completed) {
            // A full write adds no write line; a changed-only write states the count sent, or the
            // reason it fell back.
            if (o.changedOnly && o.fallback == WriteFallback::None)
                status << ChangedWritten.text(lang).arg(o.sent.size());
            else if (o.changedOnly)
                status << FellBack.text(lang).arg(o.fallback == WriteFallback::ModuleTypeChanges ? FallbackModuleType.text(lang)
                                                                                                   : FallbackVersion.text(lang));
            // No verification line appears when the verify ran and failed; the warning box below
            // covers that case.
            if (!o.verifyRan)
                status << NotVerified.text(lang);
            else if (o.verified())
                status << Verified.text(lang).arg(o.checked.size()).arg(o.sent.size());
            if (!o.backupPath.isEmpty())
                status << VerifiedWithBackup.text(lang).arg(QDir::toNativeSeparators(o.backupPath));
            m_lastWrite->setText(status.join(QLatin1Char('\n')));
            // At most one box follows a completed write: a failed read-back first, then
            // mismatches, then the restore confirmation.
            if (o.verifyRan && !o.verifyReadOk)
                showMessage(parent, MsgIcon::Warning, VerifyTitle.text(lang), VerifyReadFailed.text(lang), MsgButtons::Ok,
                            lastFailure(*m_link, lang));
            else if (!o.mismatches.isEmpty())
                showMessage(parent, MsgIcon::Warning, VerifyTitle.text(lang),
                            VerifyMismatch.text(lang).arg(parameterList(o.mismatches)));
            else if (restoring)
                showMessage(parent, MsgIcon::Information, StoppedTitle.text(lang), Restored.text(lang));
            break;
        }
        // Nothing sent and a negative stoppedValue means the write was refused before sending; no
        // further message is added.
        if (written.isEmpty() && o.stoppedValue < 0)
            break; // refused before anything was sent; the write's own message said why
        QString text = Stopped.text(lang).arg(o.sent.size()).arg(o.planned.size()) + QStringLiteral("\n\n")
            + (written.isEmpty() ? StoppedNothing.text(lang) : StoppedWritten.text(lang).arg(parameterList(written)));
        m_lastWrite->setText(Stopped.text(lang).arg(o.sent.size()).arg(o.planned.size()));
        // No restore is offered during a restore, where the backup path is named instead, nor when
        // no snapshot exists to restore from.
        if (restoring || o.snapshot.isEmpty()) {
            if (restoring)
                text += QStringLiteral("\n\n") + RestoreFailed.text(lang).arg(QDir::toNativeSeparators(o.backupPath));
            showMessage(parent, MsgIcon::Warning, StoppedTitle.text(lang), text);
            break;
        }
        text += QStringLiteral("\n\n") + OfferRestore.text(lang);
        // On Ok, safeWriteEnded goes out before the restore starts, and the return skips the emit
        // at the end so it is not sent twice.
        if (showMessage(parent, MsgIcon::Warning, StoppedTitle.text(lang), text, MsgButtons::OkCancel) == MsgResult::Ok) {
            emit safeWriteEnded(o);
            restoreAfterStop(o);
            return;
        }
        break;
    }
    }
    emit safeWriteEnded(o);
}

void ConfigManager::setupRestore(const QByteArray &image)
{
    // A model of the backup's own: its module type decides the order and the type check.
    m_restoreModel = std::make_unique<ParameterModel>(language());
    m_restoreModel->setModuleVersion(m_shell.context().session.moduleVersion);
    // The image is decoded with the session's module version, so the restore model's module type
    // comes from the image itself.
    m_restoreModel->decodeImage(image, m_shell.context().session.moduleVersion, 190);
    // The old restore SafeWrite is deleted before its replacement is made; on the first call the
    // pointer is null and delete does nothing.
    delete m_restoreSafe;
    m_restoreSafe = new SafeWrite(transferEnv(m_restoreModel.get()), this);
    connectWriter(&m_restoreSafe->writer());
    connect(m_restoreSafe, &SafeWrite::finished, this, &ConfigManager::onSafeFinished);
    // The image is captured by value, so the value source stays valid after the caller's array is
    // gone.
    m_restoreSafe->setValueSource([image](int k) -> std::optional<int> { return imageRegister(image, k); });
    m_restoreSafe->setChoice(SafeWrite::Choice::ChangedOnly);
}

void ConfigManager::restoreAfterStop(const SafeWriteOutcome &o)
{
    // Nothing starts while another transfer is using the link.
    if (transferRunning(m_link))
        return;
    setupRestore(o.snapshot);
    // What the controller holds now is known: the snapshot and what was sent since.
    m_restoreSafe->setKnownController(imageAfter(o.snapshot, o.sent, o.stoppedAt, o.stoppedValue), o.snapshotVersion);
    // Marks the run as a restore so report shows Restored on success or RestoreFailed instead of a
    // second restore offer.
    m_restoring = true;
    installRetryPrompt();
    startSafeWrite(m_restoreSafe);
}

void ConfigManager::restoreBackup(const QString &path)
{
    if (transferRunning(m_link))
        return;
    const QByteArray image = BackupStore::loadImage(path);
    // An unreadable or empty backup ends here without a message.
    if (image.isEmpty())
        return;
    setupRestore(image);
    ParameterModel *target = m_restoreModel.get();
    const ConfigWriter::ValueSource values = [image](int k) -> std::optional<int> { return imageRegister(image, k); };
    // Unlike restoreAfterStop, a backup restore asks first: the preview compares the controller
    // snapshot read by SafeWrite with the backup's values.
    m_restoreSafe->setDecision([this, target, values](const QByteArray &snapshot, int version,
                                                      std::function<void(SafeWrite::Choice)> answer) {
        preview(m_restoreSafe, *target, values, snapshot, version, std::move(answer));
    });
    m_restoring = true;
    installRetryPrompt();
    startSafeWrite(m_restoreSafe);
}

} // namespace krv
