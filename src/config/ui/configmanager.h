#pragma once
// The four transfer buttons of the configuration-manager page: read from the controller,
// write to it, save to disk, load from disk; with their message boxes, file dialogs, the
// write-progress dialog and the success hint.
#include "app/ui/pagehooks.h"
#include "config/transfer.h"

#include <QObject>
#include <functional>

namespace krv {

class DeliverDialog;
class ParameterModel;
class Reminder;

class ConfigManager : public QObject, public ConfigManagerHooks
{
    Q_OBJECT
public:
    ConfigManager(ShellApi &shell, ParameterModel &model, QObject *parent = nullptr);
    ~ConfigManager() override;

    // Read_Command_Click, Write_Command_Click, Save_Command_Click, Load_Command_Click.
    void readFromController() override;
    void writeToController() override;
    void saveToDisk() override;
    void loadFromDisk() override;
    std::optional<bool> settleUnsavedChanges() override;
    // With unsaved changes in the editor: Save / Discard / Cancel. True when the caller may go
    // on (saved, discarded, or nothing was unsaved).
    bool askAboutUnsavedChanges();

    // The file dialog: returns the chosen path, "" when cancelled. Replaceable for tests.
    using FileChooser = std::function<QString(bool save)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Filter of the save (configuration files) or open dialog (those, then every file).
    static QString fileFilter(bool save, Language lang);

    ConfigReader &reader() { return *m_reader; }
    ConfigWriter &writer() { return *m_writer; }
    DeliverDialog *deliverDialog() const { return m_deliver; }
    Reminder *reminder() const { return m_reminder; }

signals:
    // The write and everything after it (messages, hint) is over; the main window is enabled.
    void writeEnded(krv::ConfigWriter::Result result);

private:
    Language language() const;
    void onWriteFinished(ConfigWriter::Result result);
    void enableMainWindow(ConfigWriter::Result result);

    ShellApi &m_shell;
    ParameterModel &m_model;
    ConfigReader *m_reader;
    ConfigWriter *m_writer;
    DeliverDialog *m_deliver;
    Reminder *m_reminder;
    FileChooser m_chooseFile;
    ModbusLink *m_link;
    std::function<void(std::function<void(bool)>)> m_savedPrompt;
};

} // namespace krv
