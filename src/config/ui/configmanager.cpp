/*
 * Connects the configuration page's read, write, save and load actions to ConfigReader, SafeWrite
 * (whose ConfigWriter sends the values) and configuration files. It keeps the editor's
 * ChangeTracker baseline and the report's source in step with each outcome. Prompts and messages
 * asked for by link callbacks are deferred to the event loop with QTimer::singleShot, and their
 * answers are passed back through the callback they were given. A write disables the main window
 * when it starts. onWriteFinished shows the result and calls enableMainWindow, which records the
 * writer's part and hands over to maybeReport.
 */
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

ConfigManager::ConfigManager(ShellApi &shell, ParameterModel &model, QObject *parent)
    : QObject(parent), m_shell(shell), m_model(model), m_link(&shell.context().controller->link())
{
    // One environment serves both the reader and the safe write, so both open and close the port
    // through the shell.
    const TransferEnv env = transferEnv(&model);
    m_reader = new ConfigReader(env, this);
    m_safe = new SafeWrite(env, this);
    // The writer belongs to m_safe; it is stored only so its signals can be connected and it can
    // be exposed.
    m_writer = &m_safe->writer();
    // The event history keeps every transfer with its outcome.
    connect(m_reader, &ConfigReader::finished, this, [this](bool ok) {
        recordEvent(m_shell.context(), EventKind::ConfigRead, {}, outcomeWord(ok));
    });
    // Both dialogs are top-level windows of their own: the main window is disabled while they show.
    m_deliver = new DeliverDialog;
    m_reminder = new Reminder(m_link->clock());

    // The save flag chooses between a save and an open dialog and also picks the filter.
    m_chooseFile = [this](bool save) {
        const QString filter = fileFilter(save, language());
        return save ? QFileDialog::getSaveFileName(m_shell.mainWidget(), QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(m_shell.mainWidget(), QString(), QString(), filter);
    };

    // Message boxes are shown from the event loop, never from inside a link callback.
    m_reader->setFailurePrompt([this](std::function<void(bool)> answer) {
        QTimer::singleShot(0, this, [this, answer = std::move(answer)] {
            const Language lang = language();
            // Retry answers true; any other button ends the read with a failure.
            answer(showMessage(m_shell.mainWidget(), MsgIcon::Warning, ReadFailureTitle.text(lang),
                               ReadFailure.text(lang), MsgButtons::RetryCancel, failureDetail())
                   == MsgResult::Retry);
        });
    });
    m_reader->setSuccessNotice([this](std::function<void()> done) {
        QTimer::singleShot(0, this, [this, done = std::move(done)] {
            const Language lang = language();
            showMessage(m_shell.mainWidget(), MsgIcon::NoIcon, ReadSuccessTitle.text(lang), ReadSuccess.text(lang),
                        MsgButtons::Ok);
            // The file label names the current configuration only after the message was closed,
            // and done lets the reader continue.
            m_shell.setFileLoaded(ModuleCurrentConfig.text(lang));
            done();
        });
    });

    connectWriter(m_writer);
    connect(m_safe, &SafeWrite::finished, this, &ConfigManager::onSafeFinished);
    m_safe->setSnapshotFailurePrompt([this](std::function<void(bool)> answer) {
        // Without a port the write says "The COM can't open!" itself.
        if (m_safe->snapshotReader().failedStep() == ConfigReader::Step::Port)
            return answer(false);
        QTimer::singleShot(0, this, [this, answer = std::move(answer)] {
            const Language lang = language();
            answer(showMessage(m_shell.mainWidget(), MsgIcon::Warning, safewritetext::SnapshotFailureTitle.text(lang),
                               safewritetext::SnapshotFailure.text(lang), MsgButtons::RetryCancel,
                               lastFailure(*m_link, lang))
                   == MsgResult::Retry);
        });
    });
    installTools();
}

TransferEnv ConfigManager::transferEnv(ParameterModel *model) const
{
    AppContext &ctx = m_shell.context();
    ShellApi *shell = &m_shell;
    TransferEnv env = sessionTransfer(*ctx.controller, model, &ctx.session);
    // Captures the shell rather than this, so the environment depends only on the shell.
    env.openPort = [shell] { return shell->openSelectedPort(); };
    env.closePort = [shell] { shell->closePort(); };
    return env;
}

void ConfigManager::connectWriter(ConfigWriter *writer)
{
    connect(writer, &ConfigWriter::writingStarted, this, [this] {
        m_deliver->start(language());
        // The main window stays disabled from here until enableMainWindow has been reached and the
        // report step runs.
        m_shell.mainWidget()->setEnabled(false);
    });
    connect(writer, &ConfigWriter::progressChanged, m_deliver, &DeliverDialog::setProgress);
    // Cancel in the progress dialog goes straight to the writer.
    connect(m_deliver, &DeliverDialog::cancelRequested, writer, &ConfigWriter::cancel);
    connect(writer, &ConfigWriter::finished, this, &ConfigManager::onWriteFinished);
}

void ConfigManager::applyCaptions(Language lang)
{
    using namespace safewritetext;
    // Uses the tool widgets, so these must exist before this runs.
    m_tools->setTitle(ToolsFrame.text(lang));
    m_verifyCheck->setText(VerifyCheck.text(lang));
    m_backupsButton->setText(BackupsButton.text(lang));
    m_compareButton->setText(CompareButton.text(lang));
    m_reportButton->setText(ReportButton.text(lang));
    // The caption gets a colon, with the last write's value shown in its own label.
    m_lastWriteCaption->setText(LastWriteCaption.text(lang) + QLatin1Char(':'));
}

ConfigManager::~ConfigManager()
{
    delete m_deliver;
    delete m_reminder;
    // The group box is deleted only if it never got a parent. The page that owns it otherwise may
    // already have destroyed it, which leaves the QPointer null.
    if (m_tools && !m_tools->parent())
        delete m_tools.data();
}

QString ConfigManager::fileFilter(bool save, Language lang)
{
    QString filter = QString::fromLatin1(FileFilter);
    // Only the open dialog adds the all-files entry.
    if (!save)
        filter += QStringLiteral(";;") + AllFilesFilter.text(lang);
    return filter;
}

Language ConfigManager::language() const
{
    return m_shell.context().session.language;
}

std::optional<bool> ConfigManager::settleUnsavedChanges()
{
    // nullopt tells the caller there was nothing to settle, so no question was asked.
    if (!ChangeTracker::of(m_model).hasUnsavedChanges())
        return std::nullopt;
    return askAboutUnsavedChanges();
}

bool ConfigManager::askAboutUnsavedChanges()
{
    ChangeTracker &changes = ChangeTracker::of(m_model);
    if (!changes.hasUnsavedChanges())
        return true;
    const Language lang = language();
    // With 3 modified parameters the text reads "...has 3 unsaved changes.".
    const QString text = pick(lang, QT_TRANSLATE_NOOP("krv740", "The configuration has %1 unsaved changes.\nSave them to a file first?"))
                             .arg(changes.modifiedCount());
    switch (showMessage(m_shell.mainWidget(), MsgIcon::Warning, pick(lang, QT_TRANSLATE_NOOP("krv740", "Unsaved changes")), text,
                        MsgButtons::SaveDiscardCancel)) {
    case MsgResult::Save:
        saveToDisk();
        return !changes.hasUnsavedChanges(); // a cancelled or failed save stays
    case MsgResult::Discard:
        return true;
    // Cancel or a closed box stops the caller.
    default:
        return false;
    }
}

void ConfigManager::readFromController()
{
    // A click during a running transfer is ignored.
    if (transferRunning(m_link))
        return;
    // Cancel in the unsaved-changes question ends here, before any read starts.
    if (!askAboutUnsavedChanges())
        return;
    m_reader->read();
}

void ConfigManager::writeToController()
{
    if (transferRunning(m_link))
        return;
    installRetryPrompt();
    // A plain write clears the value source and known controller so it uses the editor's model.
    // The decision step shows the preview against the snapshot just read.
    m_safe->setValueSource(nullptr);
    m_safe->setKnownController({}, 0);
    m_safe->setDecision([this](const QByteArray &snapshot, int version, std::function<void(SafeWrite::Choice)> answer) {
        preview(m_safe, m_model, nullptr, snapshot, version, std::move(answer));
    });
    // Tells onWriteFinished that a completed write makes the controller the editor's source.
    m_restoring = false;
    startSafeWrite(m_safe);
}

QString ConfigManager::failureDetail() const
{
    const Language lang = language();
    // A failure at the port step shows why the port would not open; later steps show the link's
    // last failure.
    return m_reader->failedStep() == ConfigReader::Step::Port ? openFailure(*m_link, lang) : lastFailure(*m_link, lang);
}

void ConfigManager::onWriteFinished(ConfigWriter::Result result)
{
    // Puts back the link's retry prompt kept in m_savedPrompt and forgets it.
    m_link->setRetryPrompt(m_savedPrompt);
    m_savedPrompt = nullptr;
    QTimer::singleShot(0, this, [this, result] {
        const Language lang = language();
        switch (result) {
        case ConfigWriter::Result::PortNotOpened:
            showMessage(m_shell.mainWidget(), MsgIcon::Warning, ErrorTitle.text(lang), ComCantOpen.text(lang),
                        MsgButtons::Ok, openFailure(*m_link, lang));
            break;
        case ConfigWriter::Result::ModuleTypeMismatch: {
            // The controller reported the other module type's code than the one selected.
            const bool amf = m_model.value(QStringLiteral("Module_Option(1)")) != 0;
            const QString selected = moduleInfoCaption(amf ? QStringLiteral("AMF") : QStringLiteral("ASM"), lang);
            const QString controller = moduleInfoCaption(amf ? QStringLiteral("ASM") : QStringLiteral("AMF"), lang);
            showMessage(m_shell.mainWidget(), MsgIcon::Warning, ErrorTitle.text(lang),
                        ModuleMismatch.text(lang) + QLatin1Char('\n')
                            + ModuleMismatchDetail.text(lang).arg(controller, selected));
            break;
        }
        case ConfigWriter::Result::Completed: {
            // Whether this write or a restore completed, the baseline becomes the values sent.
            ChangeTracker::of(m_model).setBaseline(); // the controller holds what is shown
            if (!m_restoring) // a restore leaves the editor as it was: it still shows its source
                setSource(ReportInput::Origin::Controller, safewritetext::CompareController.text(lang));
            // The percentage of 100 has closed the progress dialog; the hint closes itself.
            connect(m_reminder, &QDialog::finished, this, [this, result] { enableMainWindow(result); },
                    Qt::SingleShotConnection);
            m_reminder->showHint(lang);
            // Returns so enableMainWindow is not called a second time below.
            return;
        }
        default:
            // A failed register or a value that could not be collected leaves the progress
            // dialog open at its last percentage until Cancel.
            break;
        }
        enableMainWindow(result);
    });
}

void ConfigManager::enableMainWindow(ConfigWriter::Result result)
{
    // The window stays disabled until the check after the write has read back too.
    m_writerDone = true;
    // The result is kept for maybeReport, which decides when the whole write is reported.
    m_writerResult = result;
    maybeReport();
}

void ConfigManager::saveToDisk()
{
    const QString chosen = m_chooseFile(true);
    if (chosen.isEmpty())
        return;
    // The chosen path goes through configfile::withFileSuffix before saving, and that path is used
    // everywhere below.
    const QString path = configfile::withFileSuffix(chosen);
    const configfile::SaveResult r = configfile::saveFile(m_model, path);
    const Language lang = language();
    switch (r.status) {
    case configfile::SaveStatus::Saved:
        // The new baseline clears the unsaved state that askAboutUnsavedChanges checks after a
        // Save.
        ChangeTracker::of(m_model).setBaseline();
        m_fileName = QFileInfo(path).fileName();
        setSource(ReportInput::Origin::File, m_fileName);
        recordEvent(m_shell.context(), EventKind::ConfigSave, path);
        m_shell.setFileLoaded(QFileInfo(path).fileName());
        break;
    case configfile::SaveStatus::DoesNotFit:
        showMessage(m_shell.mainWidget(), MsgIcon::Warning, ErrorTitle.text(lang),
                    ValueDoesNotFit.text(lang).arg(registerInfo(r.k).caption));
        break;
    case configfile::SaveStatus::NotCollected:
        // Ends silently; an existing file of that name is left as it was.
        break;
    case configfile::SaveStatus::CannotWrite:
        // Never silent: the user would take the file for saved. The old file is intact.
        showMessage(m_shell.mainWidget(), MsgIcon::Warning, ErrorTitle.text(lang),
                    safefile::message(r.file, QDir::toNativeSeparators(path), lang));
        break;
    }
}

void ConfigManager::loadFromDisk()
{
    // Asked before the file dialog, so Cancel leaves the editor untouched.
    if (!askAboutUnsavedChanges())
        return;
    const QString path = m_chooseFile(false);
    if (path.isEmpty())
        return;
    // The session's module version goes to loadFile together with the path and the model.
    const configfile::LoadResult r = configfile::loadFile(path, m_model, m_shell.context().session.moduleVersion);
    const Language lang = language();
    switch (r.status) {
    case configfile::LoadStatus::Loaded:
        // The link's receive buffer holds the loaded image, the same as after a read.
        m_link->setReceiveBuffer(r.image);
        m_fileName = QFileInfo(path).fileName();
        recordEvent(m_shell.context(), EventKind::ConfigLoad, path);
        m_shell.setFileLoaded(QFileInfo(path).fileName());
        // Cleared so the report takes no calibration coefficients from an earlier controller read.
        m_lastReadImage.clear();
        setSource(ReportInput::Origin::File, QFileInfo(path).fileName());
        break;
    case configfile::LoadStatus::WrongTag:
    case configfile::LoadStatus::BadField:
        // A field outside 0..65535 is a damaged file: nothing is loaded, and the label keeps
        // naming what the controls really show.
        showMessage(m_shell.mainWidget(), MsgIcon::Information, ErrorTitle.text(lang), WrongDocument.text(lang));
        break;
    case configfile::LoadStatus::CannotRead:
        // A file that cannot be opened ends silently; one that is refused (not a regular
        // file, or far too large for a configuration) says why.
        if (r.file.status == safefile::Status::NotRegular || r.file.status == safefile::Status::TooLarge)
            showMessage(m_shell.mainWidget(), MsgIcon::Warning, ErrorTitle.text(lang),
                        safefile::message(r.file, QDir::toNativeSeparators(path), lang));
        break;
    }
}

} // namespace krv
