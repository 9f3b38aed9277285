#pragma once
// The four transfer buttons of the configuration-manager page: read from the controller,
// write to it, save to disk, load from disk; with their message boxes, file dialogs, the
// write-progress dialog and the success hint.
//
// A write is wrapped in SafeWrite: the controller's configuration is read and kept as a
// backup first, a preview lists what changes, and what was sent is read back afterwards
// (unless the page's check box is cleared). A write that stops offers to restore the backup.
// The page also gets "Backups...", "Compare..." and "Report...".
#include "widgets/pagehooks.h"
#include "config/safewrite.h"
#include "config/transfer.h"
#include "report/configreport.h"

#include <QGroupBox>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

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

    // read, write, save, load.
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

    void applyCaptions(Language lang) override;

    // The backups dialog, the compare view.
    void showBackups();
    void showCompare();
    // "Report...": the editor's configuration as a PDF file or on a printer.
    void showReport();
    // The report's PDF path chooser; replaceable for tests ("" cancels).
    void setReportChooser(FileChooser chooser) { m_chooseReport = std::move(chooser); }
    // Writes a backup file back to the controller (snapshot and preview first, as any write).
    void restoreBackup(const QString &path);
    // Loads a backup file into the editor, as "Load from disk" does.
    void loadBackup(const QString &path);

    // Where the snapshots taken before writes go and the Backups dialog looks.
    void setBackupFolder(const QString &folder) { m_backupFolder = folder; }
    QString backupFolder() const { return m_backupFolder; }
    QCheckBox *verifyCheck() const { return m_verifyCheck; }
    QLabel *lastWriteLabel() const { return m_lastWrite; }
    QGroupBox *toolsFrame() const { return m_tools.data(); }

    ConfigReader &reader() { return *m_reader; }
    ConfigWriter &writer() { return *m_writer; }
    SafeWrite &safeWrite() { return *m_safe; }
    DeliverDialog *deliverDialog() const { return m_deliver; }
    Reminder *reminder() const { return m_reminder; }

signals:
    // The write and everything after it (messages, hint) is over; the main window is enabled.
    void writeEnded(krv::ConfigWriter::Result result);
    // The whole safe write (snapshot, write, check, restore offer) has been reported.
    void safeWriteEnded(const krv::SafeWriteOutcome &outcome);

private:
    Language language() const;
    // The link's line under a failed read's message.
    QString failureDetail() const;
    void onWriteFinished(ConfigWriter::Result result);
    void enableMainWindow(ConfigWriter::Result result);
    void installTools();
    void installRetryPrompt();
    void connectWriter(ConfigWriter *writer);
    TransferEnv transferEnv(ParameterModel *model) const;
    bool startSafeWrite(SafeWrite *safe);
    void preview(SafeWrite *safe, ParameterModel &target, const ConfigWriter::ValueSource &values,
                 const QByteArray &snapshot, int version, std::function<void(SafeWrite::Choice)> answer);
    void onSafeFinished(const SafeWriteOutcome &outcome);
    void maybeReport();
    void report(const SafeWriteOutcome &o);
    void restoreAfterStop(const SafeWriteOutcome &o);
    void setupRestore(const QByteArray &image);
    QString parameterList(const QVector<int> &registers) const;

    ShellApi &m_shell;
    ParameterModel &m_model;
    QString m_fileName; // the configuration file saved or loaded last (named in the history)
    ConfigReader *m_reader;
    ConfigWriter *m_writer;
    DeliverDialog *m_deliver;
    Reminder *m_reminder;
    FileChooser m_chooseFile;
    ModbusLink *m_link;
    SafeWrite *m_safe;
    // Restores write a backup's values with a model of their own (its module type and layout).
    std::unique_ptr<ParameterModel> m_restoreModel;
    SafeWrite *m_restoreSafe = nullptr;
    SafeWrite *m_activeSafe = nullptr;
    bool m_restoring = false;
    bool m_writerDone = false;
    ConfigWriter::Result m_writerResult = ConfigWriter::Result::Completed;
    bool m_outcomeReady = false;
    SafeWriteOutcome m_outcome;
    QString m_backupFolder;
    QPointer<QGroupBox> m_tools; // on the window's page, which may go first
    QCheckBox *m_verifyCheck = nullptr;
    QPushButton *m_backupsButton = nullptr;
    QPushButton *m_compareButton = nullptr;
    QPushButton *m_reportButton = nullptr;
    FileChooser m_chooseReport;
    QByteArray m_lastReadImage; // calibration coefficients for the report, after a read
    // What the editor's configuration came from for the report's "Source" line: the file loaded
    // or saved last or the controller read or written last, with the registers it held then.
    void setSource(ReportInput::Origin origin, const QString &name);
    ReportInput::Origin m_sourceOrigin = ReportInput::Origin::Other;
    QString m_sourceName;
    QVector<int> m_sourceRegisters;
    QLabel *m_lastWriteCaption = nullptr;
    QLabel *m_lastWrite = nullptr;
    std::function<void(std::function<void(bool)>)> m_savedPrompt;
};

} // namespace krv
