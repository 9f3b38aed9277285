#include "config/ui/configmanager.h"
#include "config/lastread.h"
#include "app/appevents.h"
#include "app/ui/linkdiagnosis.h"
#include "config/changetracker.h"
#include "history/eventrecorder.h"
#include "session/controllersession.h"
#include "app/appcontext.h"
#include "app/shelltexts.h"
#include "app/ui/messages.h"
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
    const TransferEnv env = transferEnv(&model);
    m_reader = new ConfigReader(env, this);
    m_safe = new SafeWrite(env, this);
    m_writer = &m_safe->writer();
    // The event history keeps every transfer with its outcome.
    connect(m_reader, &ConfigReader::finished, this, [this](bool ok) {
        recordEvent(m_shell.context(), EventKind::ConfigRead, {}, outcomeWord(ok));
    });
    // Both dialogs are top-level windows of their own: the main window is disabled while they show.
    m_deliver = new DeliverDialog;
    m_reminder = new Reminder(m_link->clock());

    m_chooseFile = [this](bool save) {
        const QString filter = fileFilter(save, language());
        return save ? QFileDialog::getSaveFileName(m_shell.mainWidget(), QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(m_shell.mainWidget(), QString(), QString(), filter);
    };

    // Message boxes are shown from the event loop, never from inside a link callback.
    m_reader->setFailurePrompt([this](std::function<void(bool)> answer) {
        QTimer::singleShot(0, this, [this, answer = std::move(answer)] {
            const Language lang = language();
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
    env.openPort = [shell] { return shell->openSelectedPort(); };
    env.closePort = [shell] { shell->closePort(); };
    return env;
}

void ConfigManager::connectWriter(ConfigWriter *writer)
{
    connect(writer, &ConfigWriter::writingStarted, this, [this] {
        m_deliver->start(language());
        m_shell.mainWidget()->setEnabled(false);
    });
    connect(writer, &ConfigWriter::progressChanged, m_deliver, &DeliverDialog::setProgress);
    connect(m_deliver, &DeliverDialog::cancelRequested, writer, &ConfigWriter::cancel);
    connect(writer, &ConfigWriter::finished, this, &ConfigManager::onWriteFinished);
}

void ConfigManager::installTools()
{
    using namespace safewritetext;
    QWidget *main = m_shell.mainWidget();
    QWidget *page = main ? main->findChild<QWidget *>(QStringLiteral("ConfigManagerPage")) : nullptr;
    auto *row = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
    QBoxLayout *right = row && row->count() ? qobject_cast<QBoxLayout *>(row->itemAt(row->count() - 1)->layout()) : nullptr;
    m_tools = new QGroupBox(page);
    m_tools->setObjectName(QStringLiteral("WriteTools_Frame"));
    auto *v = new QVBoxLayout(m_tools);
    m_verifyCheck = new QCheckBox(m_tools);
    m_verifyCheck->setObjectName(QStringLiteral("VerifyAfterWrite_Check"));
    m_verifyCheck->setChecked(true);
    v->addWidget(m_verifyCheck);
    auto *buttons = new QHBoxLayout;
    m_backupsButton = new QPushButton(m_tools);
    m_backupsButton->setObjectName(QStringLiteral("Backups_Command"));
    m_compareButton = new QPushButton(m_tools);
    m_compareButton->setObjectName(QStringLiteral("Compare_Command"));
    m_reportButton = new QPushButton(m_tools);
    m_reportButton->setObjectName(QStringLiteral("Report_Command"));
    buttons->addWidget(m_backupsButton);
    buttons->addWidget(m_compareButton);
    buttons->addWidget(m_reportButton);
    buttons->addStretch();
    v->addLayout(buttons);
    m_lastWriteCaption = new QLabel(m_tools);
    m_lastWriteCaption->setObjectName(QStringLiteral("LastWrite_Caption"));
    m_lastWrite = new QLabel(m_tools);
    m_lastWrite->setObjectName(QStringLiteral("LastWrite_Label"));
    m_lastWrite->setWordWrap(true);
    m_lastWrite->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_lastWriteCaption);
    v->addWidget(m_lastWrite);
    connect(m_backupsButton, &QPushButton::clicked, this, &ConfigManager::showBackups);
    connect(m_compareButton, &QPushButton::clicked, this, &ConfigManager::showCompare);
    connect(m_reportButton, &QPushButton::clicked, this, &ConfigManager::showReport);
    m_chooseReport = [this](bool) {
        return QFileDialog::getSaveFileName(m_shell.mainWidget(), QString(), QString(), QStringLiteral("PDF (*.pdf)"));
    };
    connect(m_reader, &ConfigReader::finished, this, [this](bool ok) {
        if (!ok)
            return;
        m_lastReadImage = m_reader->image();
        LastRead::of(m_model).configurationRead(m_lastReadImage);
        setSource(ReportInput::Origin::Controller, safewritetext::CompareController.text(language()));
    });
    if (right)
        right->insertWidget(1, m_tools);
    applyCaptions(language());
}

void ConfigManager::applyCaptions(Language lang)
{
    using namespace safewritetext;
    m_tools->setTitle(ToolsFrame.text(lang));
    m_verifyCheck->setText(VerifyCheck.text(lang));
    m_backupsButton->setText(BackupsButton.text(lang));
    m_compareButton->setText(CompareButton.text(lang));
    m_reportButton->setText(ReportButton.text(lang));
    m_lastWriteCaption->setText(LastWriteCaption.text(lang) + QLatin1Char(':'));
}

ConfigManager::~ConfigManager()
{
    delete m_deliver;
    delete m_reminder;
    if (m_tools && !m_tools->parent())
        delete m_tools.data();
}

QString ConfigManager::fileFilter(bool save, Language lang)
{
    QString filter = QString::fromLatin1(FileFilter);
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
    const QString text = pick(lang, QT_TRANSLATE_NOOP("krv740", "The configuration has %1 unsaved changes.\nSave them to a file first?"))
                             .arg(changes.modifiedCount());
    switch (showMessage(m_shell.mainWidget(), MsgIcon::Warning, pick(lang, QT_TRANSLATE_NOOP("krv740", "Unsaved changes")), text,
                        MsgButtons::SaveDiscardCancel)) {
    case MsgResult::Save:
        saveToDisk();
        return !changes.hasUnsavedChanges(); // a cancelled or failed save stays
    case MsgResult::Discard:
        return true;
    default:
        return false;
    }
}

void ConfigManager::readFromController()
{
    if (transferRunning(m_link))
        return;
    if (!askAboutUnsavedChanges())
        return;
    m_reader->read();
}

void ConfigManager::writeToController()
{
    if (transferRunning(m_link))
        return;
    installRetryPrompt();
    m_safe->setValueSource(nullptr);
    m_safe->setKnownController({}, 0);
    m_safe->setDecision([this](const QByteArray &snapshot, int version, std::function<void(SafeWrite::Choice)> answer) {
        preview(m_safe, m_model, nullptr, snapshot, version, std::move(answer));
    });
    m_restoring = false;
    startSafeWrite(m_safe);
}

void ConfigManager::installRetryPrompt()
{
    // The main window is disabled during the register writes, and a box parented to it would
    // be disabled too: the retry question belongs to the progress dialog meanwhile.
    m_savedPrompt = m_link->retryPrompt();
    m_link->setRetryPrompt([this](std::function<void(bool)> answer) {
        QTimer::singleShot(0, this, [this, answer = std::move(answer)] {
            const Language lang = language();
            QWidget *parent = m_deliver->isVisible() ? static_cast<QWidget *>(m_deliver) : m_shell.mainWidget();
            answer(showMessage(parent, MsgIcon::Warning, writeFailureTitle(lang), writeFailureText(lang),
                               MsgButtons::RetryCancel, lastFailure(*m_link, lang))
                   == MsgResult::Retry);
        });
    });
}

bool ConfigManager::startSafeWrite(SafeWrite *safe)
{
    safe->setBackup(true);
    safe->setBackupFolder(m_backupFolder);
    safe->setVerify(m_verifyCheck->isChecked());
    m_activeSafe = safe;
    m_writerDone = false;
    m_outcomeReady = false;
    if (!safe->start()) {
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
    Q_UNUSED(safe);
    const Language lang = language();
    const Session &s = m_shell.context().session;
    const QVector<int> order = ConfigWriter::registerOrder(target.moduleTypeName(), s.accessLevel, version);
    QVector<int> targetRegs = editorRegisters(target);
    if (values) {
        for (int k = 0; k < targetRegs.size(); ++k)
            targetRegs[k] = values(k).value_or(0);
    }
    WritePreviewRequest request;
    request.parent = m_shell.mainWidget();
    request.lang = lang;
    for (const CompareRow &row : compareConfigurations(imageRegisters(snapshot), targetRegs, version, lang)) {
        if (row.differs && order.contains(row.k))
            request.rows << row;
    }
    const int targetCode = target.moduleTypeName() == moduleTypeName(ModuleType::AutoStart) ? 21 : 20;
    if (version < 20)
        request.note = FallbackVersion.text(lang);
    else if (moduleTypeDiffers(snapshot, targetCode))
        request.note = FallbackModuleType.text(lang);
    answer(showWritePreview(request));
}

void ConfigManager::onSafeFinished(const SafeWriteOutcome &outcome)
{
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
    if (outcome.stage != SafeWriteOutcome::Stage::Write) {
        // Nothing reached the writer: its own end never comes.
        m_link->setRetryPrompt(m_savedPrompt);
        m_savedPrompt = nullptr;
        m_writerDone = true;
    }
    maybeReport();
}

void ConfigManager::maybeReport()
{
    if (!m_writerDone || !m_outcomeReady)
        return;
    m_writerDone = false;
    m_outcomeReady = false;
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

QString ConfigManager::parameterList(const QVector<int> &registers) const
{
    const Language lang = language();
    QStringList names;
    int curvePoints = 0;
    for (int k : registers) {
        if (k >= 126) {
            ++curvePoints;
            continue;
        }
        names << registerCaption(k, lang);
    }
    const int shown = 25;
    if (names.size() > shown) {
        const int more = int(names.size()) - shown;
        names = names.mid(0, shown);
        names << pick(lang, QT_TRANSLATE_NOOP("krv740", "... and %1 more")).arg(more);
    }
    if (curvePoints)
        names << pick(lang, QT_TRANSLATE_NOOP("krv740", "sender curves: %1 points")).arg(curvePoints);
    return names.join(QLatin1Char('\n'));
}

void ConfigManager::report(const SafeWriteOutcome &o)
{
    using namespace safewritetext;
    const Language lang = language();
    QWidget *parent = m_shell.mainWidget();
    const bool restoring = m_restoring;
    m_restoring = false;
    QStringList status;
    switch (o.stage) {
    case SafeWriteOutcome::Stage::Snapshot:
    case SafeWriteOutcome::Stage::Decision:
        break;
    case SafeWriteOutcome::Stage::Backup:
        showMessage(parent, MsgIcon::Warning, SnapshotFailureTitle.text(lang), BackupFailure.text(lang).arg(o.backupError));
        break;
    case SafeWriteOutcome::Stage::Write: {
        QVector<int> written;
        for (const auto &[k, v] : o.sent) {
            Q_UNUSED(v);
            written << k;
        }
        if (o.result == ConfigWriter::Result::Completed) {
            if (o.changedOnly && o.fallback == WriteFallback::None)
                status << ChangedWritten.text(lang).arg(o.sent.size());
            else if (o.changedOnly)
                status << FellBack.text(lang).arg(o.fallback == WriteFallback::ModuleTypeChanges ? FallbackModuleType.text(lang)
                                                                                                   : FallbackVersion.text(lang));
            if (!o.verifyRan)
                status << NotVerified.text(lang);
            else if (o.verified())
                status << Verified.text(lang).arg(o.checked.size()).arg(o.sent.size());
            if (!o.backupPath.isEmpty())
                status << VerifiedWithBackup.text(lang).arg(QDir::toNativeSeparators(o.backupPath));
            m_lastWrite->setText(status.join(QLatin1Char('\n')));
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
        if (written.isEmpty() && o.stoppedValue < 0)
            break; // refused before anything was sent; the write's own message said why
        QString text = Stopped.text(lang).arg(o.sent.size()).arg(o.planned.size()) + QStringLiteral("\n\n")
            + (written.isEmpty() ? StoppedNothing.text(lang) : StoppedWritten.text(lang).arg(parameterList(written)));
        m_lastWrite->setText(Stopped.text(lang).arg(o.sent.size()).arg(o.planned.size()));
        if (restoring || o.snapshot.isEmpty()) {
            if (restoring)
                text += QStringLiteral("\n\n") + RestoreFailed.text(lang).arg(QDir::toNativeSeparators(o.backupPath));
            showMessage(parent, MsgIcon::Warning, StoppedTitle.text(lang), text);
            break;
        }
        text += QStringLiteral("\n\n") + OfferRestore.text(lang);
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
    m_restoreModel->decodeImage(image, m_shell.context().session.moduleVersion, 190);
    delete m_restoreSafe;
    m_restoreSafe = new SafeWrite(transferEnv(m_restoreModel.get()), this);
    connectWriter(&m_restoreSafe->writer());
    connect(m_restoreSafe, &SafeWrite::finished, this, &ConfigManager::onSafeFinished);
    m_restoreSafe->setValueSource([image](int k) -> std::optional<int> { return imageRegister(image, k); });
    m_restoreSafe->setChoice(SafeWrite::Choice::ChangedOnly);
}

void ConfigManager::restoreAfterStop(const SafeWriteOutcome &o)
{
    if (transferRunning(m_link))
        return;
    setupRestore(o.snapshot);
    // What the controller holds now is known: the snapshot and what was sent since.
    m_restoreSafe->setKnownController(imageAfter(o.snapshot, o.sent, o.stoppedAt, o.stoppedValue), o.snapshotVersion);
    m_restoring = true;
    installRetryPrompt();
    startSafeWrite(m_restoreSafe);
}

void ConfigManager::restoreBackup(const QString &path)
{
    if (transferRunning(m_link))
        return;
    const QByteArray image = BackupStore::loadImage(path);
    if (image.isEmpty())
        return;
    setupRestore(image);
    ParameterModel *target = m_restoreModel.get();
    const ConfigWriter::ValueSource values = [image](int k) -> std::optional<int> { return imageRegister(image, k); };
    m_restoreSafe->setDecision([this, target, values](const QByteArray &snapshot, int version,
                                                      std::function<void(SafeWrite::Choice)> answer) {
        preview(m_restoreSafe, *target, values, snapshot, version, std::move(answer));
    });
    m_restoring = true;
    installRetryPrompt();
    startSafeWrite(m_restoreSafe);
}

void ConfigManager::loadBackup(const QString &path)
{
    const configfile::LoadResult r = configfile::loadFile(path, m_model, m_shell.context().session.moduleVersion);
    if (r.status == configfile::LoadStatus::Loaded) {
        m_link->setReceiveBuffer(r.image);
        m_shell.setFileLoaded(QFileInfo(path).fileName());
        setSource(ReportInput::Origin::File, QFileInfo(path).fileName());
    }
}

void ConfigManager::setSource(ReportInput::Origin origin, const QString &name)
{
    m_sourceOrigin = origin;
    m_sourceName = name;
    m_sourceRegisters = editorRegisters(m_model);
}

void ConfigManager::showBackups()
{
    BackupsDialog dialog(m_backupFolder, language(), m_shell.mainWidget());
    connect(&dialog, &BackupsDialog::loadRequested, this, [this, &dialog](const QString &path) {
        loadBackup(path);
        dialog.accept();
    });
    connect(&dialog, &BackupsDialog::restoreRequested, this, [this, &dialog](const QString &path) {
        dialog.accept();
        QTimer::singleShot(0, this, [this, path] { restoreBackup(path); });
    });
    dialog.exec();
}

void ConfigManager::showReport()
{
    using namespace safewritetext;
    const Language lang = language();
    ReportInput input;
    input.registers = editorRegisters(m_model);
    // Calibration coefficients come with a read of the controller only.
    for (int k : {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 100, 117})
        input.registers[k] = imageRegister(m_lastReadImage, k);
    input.version = m_shell.context().session.moduleVersion;
    input.lang = lang;
    input.source = m_sourceName.isEmpty() ? QStringLiteral("-") : m_sourceName;
    input.origin = m_sourceOrigin;
    if (m_sourceOrigin != ReportInput::Origin::Other) {
        // Parameters edited since: the source holds other values than the report shows.
        for (const CompareRow &row :
             compareConfigurations(m_sourceRegisters, editorRegisters(m_model), input.version, lang))
            input.editedSinceSource += row.differs ? 1 : 0;
    }

    QMessageBox box(QMessageBox::NoIcon, ReportTitle.text(lang), ReportTitle.text(lang), QMessageBox::NoButton,
                    m_shell.mainWidget());
    box.setObjectName(QStringLiteral("ReportChoice"));
    QPushButton *pdf = box.addButton(ReportSavePdf.text(lang), QMessageBox::AcceptRole);
    QPushButton *print = box.addButton(ReportPrint.text(lang), QMessageBox::ActionRole);
    box.addButton(Cancel.text(lang), QMessageBox::RejectRole);
    box.setDefaultButton(pdf);
    box.exec();
    if (box.clickedButton() == pdf) {
        QString path = m_chooseReport(true);
        if (path.isEmpty())
            return;
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        writeReportPdf(input, path);
    } else if (box.clickedButton() == print) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPrintDialog dialog(&printer, m_shell.mainWidget());
        if (dialog.exec() == QDialog::Accepted)
            paintReport(&printer, input);
    }
}

void ConfigManager::showCompare()
{
    using namespace safewritetext;
    const Language lang = language();
    CompareDialog dialog(lang, m_shell.mainWidget());
    TransferEnv env = transferEnv(nullptr);
    ConfigReader reader(env);
    const int version = m_shell.context().session.moduleVersion;
    connect(&reader, &ConfigReader::finished, &dialog, [&](bool ok) {
        if (ok)
            dialog.setConfigurations(editorRegisters(m_model), imageRegisters(reader.image()), reader.version(),
                                     CompareController.text(lang));
        else
            showMessage(&dialog, MsgIcon::Warning, CompareTitle.text(lang), CompareReadFailed.text(lang), MsgButtons::Ok,
                        lastFailure(*m_link, lang));
    });
    connect(&dialog, &CompareDialog::otherRequested, this, [&](CompareDialog::Other other) {
        switch (other) {
        case CompareDialog::Other::Controller:
            if (!transferRunning(m_link))
                reader.read();
            break;
        case CompareDialog::Other::File: {
            const QString path = m_chooseFile(false);
            QFile f(path);
            if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
                break;
            const configfile::LoadResult r = configfile::parse(f.readAll(), version);
            if (r.status != configfile::LoadStatus::Loaded) {
                showMessage(&dialog, MsgIcon::Information, ErrorTitle.text(lang), WrongDocument.text(lang));
                break;
            }
            dialog.setConfigurations(editorRegisters(m_model), imageRegisters(r.image), version, QFileInfo(path).fileName());
            break;
        }
        case CompareDialog::Other::Defaults:
            dialog.setConfigurations(editorRegisters(m_model), factoryRegisters(), version, CompareDefaults.text(lang));
            break;
        }
    });
    dialog.exec();
    // A read still running ends with the dialog: its answer has nowhere to go.
    if (reader.running())
        m_link->dropQueued();
}

QString ConfigManager::failureDetail() const
{
    const Language lang = language();
    return m_reader->failedStep() == ConfigReader::Step::Port ? openFailure(*m_link, lang) : lastFailure(*m_link, lang);
}

void ConfigManager::onWriteFinished(ConfigWriter::Result result)
{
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
            ChangeTracker::of(m_model).setBaseline(); // the controller holds what is shown
            if (!m_restoring) // a restore leaves the editor as it was: it still shows its source
                setSource(ReportInput::Origin::Controller, safewritetext::CompareController.text(lang));
            // The percentage of 100 has closed the progress dialog; the hint closes itself.
            connect(m_reminder, &QDialog::finished, this, [this, result] { enableMainWindow(result); },
                    Qt::SingleShotConnection);
            m_reminder->showHint(lang);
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
    m_writerResult = result;
    maybeReport();
}

void ConfigManager::saveToDisk()
{
    const QString chosen = m_chooseFile(true);
    if (chosen.isEmpty())
        return;
    const QString path = configfile::withFileSuffix(chosen);
    const configfile::SaveResult r = configfile::saveFile(m_model, path);
    const Language lang = language();
    switch (r.status) {
    case configfile::SaveStatus::Saved:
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
    if (!askAboutUnsavedChanges())
        return;
    const QString path = m_chooseFile(false);
    if (path.isEmpty())
        return;
    const configfile::LoadResult r = configfile::loadFile(path, m_model, m_shell.context().session.moduleVersion);
    const Language lang = language();
    switch (r.status) {
    case configfile::LoadStatus::Loaded:
        m_link->setReceiveBuffer(r.image);
        m_fileName = QFileInfo(path).fileName();
        recordEvent(m_shell.context(), EventKind::ConfigLoad, path);
        m_shell.setFileLoaded(QFileInfo(path).fileName());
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
