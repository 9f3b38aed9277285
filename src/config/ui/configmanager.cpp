#include "config/ui/configmanager.h"
#include "config/changetracker.h"
#include "app/appcontext.h"
#include "app/shelltexts.h"
#include "app/ui/messages.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "config/transfertexts.h"
#include "config/ui/deliverdialog.h"
#include "config/ui/reminder.h"
#include "link/modbuslink.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace krv {

using namespace transfertext;

ConfigManager::ConfigManager(ShellApi &shell, ParameterModel &model, QObject *parent)
    : QObject(parent), m_shell(shell), m_model(model), m_link(shell.context().link)
{
    AppContext &ctx = shell.context();
    TransferEnv env;
    env.link = ctx.link;
    env.model = &model;
    env.session = &ctx.session;
    env.stationAddr = [&ctx] { return ctx.Station_Addr; };
    env.openPort = [&shell] { return shell.Open_Selected_Port(); };
    env.closePort = [&shell] { shell.closePort(); };
    m_reader = new ConfigReader(env, this);
    m_writer = new ConfigWriter(env, this);
    // Both dialogs are top-level windows of their own: the main window is disabled while they show.
    m_deliver = new DeliverDialog;
    m_reminder = new Reminder;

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
                               ReadFailure.text(lang), MsgButtons::RetryCancel)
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

    connect(m_writer, &ConfigWriter::writingStarted, this, [this] {
        m_deliver->start(language());
        m_shell.mainWidget()->setEnabled(false);
    });
    connect(m_writer, &ConfigWriter::progressChanged, m_deliver, &DeliverDialog::setProgress);
    connect(m_deliver, &DeliverDialog::cancelRequested, m_writer, &ConfigWriter::cancel);
    connect(m_writer, &ConfigWriter::finished, this, &ConfigManager::onWriteFinished);
}

ConfigManager::~ConfigManager()
{
    delete m_deliver;
    delete m_reminder;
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
    return m_shell.context().session.UI_Language;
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
    const QString text = pick(lang, "The configuration has %1 unsaved changes.\nSave them to a file first?",
                              "配置有 %1 处修改尚未保存。\n是否先保存到文件？")
                             .arg(changes.modifiedCount());
    switch (showMessage(m_shell.mainWidget(), MsgIcon::Warning, pick(lang, "Unsaved changes", "未保存的修改"), text,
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
    m_reader->Read_Command_Click();
}

void ConfigManager::writeToController()
{
    if (transferRunning(m_link))
        return;
    // The main window is disabled during the register writes, and a box parented to it would
    // be disabled too: the retry question belongs to the progress dialog meanwhile.
    m_savedPrompt = m_link->retryPrompt();
    m_link->setRetryPrompt([this](std::function<void(bool)> answer) {
        QTimer::singleShot(0, this, [this, answer = std::move(answer)] {
            const Language lang = language();
            QWidget *parent = m_deliver->isVisible() ? static_cast<QWidget *>(m_deliver) : m_shell.mainWidget();
            answer(showMessage(parent, MsgIcon::Warning, writeFailureTitle(lang), writeFailureText(lang),
                               MsgButtons::RetryCancel)
                   == MsgResult::Retry);
        });
    });
    m_writer->WriteConfig_All();
}

void ConfigManager::onWriteFinished(ConfigWriter::Result result)
{
    m_link->setRetryPrompt(m_savedPrompt);
    m_savedPrompt = nullptr;
    QTimer::singleShot(0, this, [this, result] {
        const Language lang = language();
        switch (result) {
        case ConfigWriter::Result::PortNotOpened:
            showMessage(m_shell.mainWidget(), MsgIcon::Warning, ErrorTitle.text(lang), ComCantOpen.text(lang));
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
    QWidget *main = m_shell.mainWidget();
    main->setEnabled(true);
    main->activateWindow();
    main->setFocus();
    emit writeEnded(result);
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
    const configfile::LoadResult r = configfile::loadFile(path, m_model, m_shell.context().session.Module_Version);
    const Language lang = language();
    switch (r.status) {
    case configfile::LoadStatus::Loaded:
        m_link->setRx_Buffer(r.image);
        m_shell.setFileLoaded(QFileInfo(path).fileName());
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
