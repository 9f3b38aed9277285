#pragma once
// A configuration write with everything a careful user wants around it:
//
//   1. snapshot: the controller's configuration is read first (the usual read sequence) and
//      kept as a backup file;
//   2. decision: the caller sees the snapshot (a preview of what changes) and chooses to write
//      the changed registers only, everything, or nothing;
//   3. the write itself (ConfigWriter: the full write's order and rules, or the changed
//      registers of it);
//   4. check: every register the write may change is read back and compared with what the
//      controller should now hold (the registers sent and those it held already), so that a
//      fault of the plan or a change made meanwhile by someone else shows.
//
// The port stays open from the snapshot to the check (a network port keeps its one connection:
// a device server may still hold a connection just closed and turn the next one away) and is
// closed when the safe write ends. A check that finds the port lost opens the same port again.
//
// Each step reports through the outcome; a write that stopped says what it sent, and the
// snapshot is there to restore. The writer is exposed for progress and Cancel.
#include "config/transfer.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace krv {

class RegisterReadBack;

struct SafeWriteOutcome {
    enum class Stage {
        Snapshot, // the controller's configuration could not be read: nothing written
        Backup,   // the snapshot could not be saved: nothing written
        Decision, // the user chose not to write
        Write,    // the writer ran (see result)
    };
    Stage stage = Stage::Snapshot;
    QByteArray snapshot;     // what the controller held before (empty without a snapshot)
    int snapshotVersion = 0;
    QString backupPath;      // the saved snapshot ("" when none was saved)
    QString backupError;
    bool changedOnly = false; // asked for
    ConfigWriter::Result result = ConfigWriter::Result::Completed;
    WriteFallback fallback = WriteFallback::None;
    QVector<int> planned;             // the registers the write meant to send, in order
    QVector<QPair<int, int>> sent;    // acknowledged (register, value), in order
    int stoppedAt = -1;               // register the write stopped at
    int stoppedValue = -1;            // its value, when no echo came (it may have been taken)
    bool verifyRan = false;
    bool verifyReadOk = false;
    QVector<int> checked;             // registers read back and compared, in write order
    QVector<int> mismatches;          // registers that read back different from what they should hold
    QVector<int> unverified;          // covered by the write but beyond what the controller lets read back

    bool written() const { return stage == Stage::Write && result == ConfigWriter::Result::Completed; }
    bool verified() const { return written() && verifyRan && verifyReadOk && mismatches.isEmpty(); }
    // True when the write stopped after sending something (a restore makes sense).
    bool partial() const { return stage == Stage::Write && result != ConfigWriter::Result::Completed && !sent.isEmpty(); }
};

class SafeWrite : public QObject
{
    Q_OBJECT
public:
    enum class Choice { ChangedOnly, All, Cancel };
    // Asked once the snapshot is read: `snapshot` is the controller's image; answer once.
    using Decision = std::function<void(const QByteArray &snapshot, int version, std::function<void(Choice)> answer)>;

    explicit SafeWrite(TransferEnv env, QObject *parent = nullptr);
    ~SafeWrite() override;

    // Save the snapshot as a backup (on by default) in the given folder, which the program chooses.
    void setBackup(bool on) { m_backup = on; }
    void setBackupFolder(const QString &folder) { m_backupFolder = folder; }
    // Read back what was sent after a completed write.
    void setVerify(bool on) { m_verify = on; }
    // Without a decision callback this choice is taken.
    void setChoice(Choice c) { m_choice = c; }
    void setDecision(Decision d) { m_decision = std::move(d); }
    // Failed snapshot read: answer(true) tries again (none: the write is abandoned).
    void setSnapshotFailurePrompt(ConfigReader::FailurePrompt p) { m_snapshotPrompt = std::move(p); }
    // Writes the values of an image instead of the editor's (restore of a snapshot).
    void setValueSource(ConfigWriter::ValueSource s) { m_source = std::move(s); }
    // The controller's image is known already (a restore right after a stopped write): no
    // snapshot read, no backup.
    void setKnownController(const QByteArray &image, int version) { m_known = image; m_knownVersion = version; }

    // False when a transfer already runs on the link.
    bool start();
    bool running() const { return m_running; }
    ConfigWriter &writer() { return *m_writer; }
    ConfigReader &snapshotReader() { return *m_reader; }
    const SafeWriteOutcome &outcome() const { return m_outcome; }

    // Registers whose value the editor (or value source) would change on the controller,
    // in write order: what a preview lists.
    static QVector<int> differingRegisters(const QVector<int> &order, const ConfigWriter::ValueSource &target,
                                           const QByteArray &controllerImage);

signals:
    // The snapshot is being read / the registers are being read back.
    void snapshotStarted();
    void verifyStarted();
    void finished(const krv::SafeWriteOutcome &outcome);

private:
    void onSnapshot(bool ok);
    void decided(Choice c);
    void onWritten(ConfigWriter::Result r);
    void finish();
    // Closes the port the safe write kept open (as the caller's closePort does).
    void releasePort();

    TransferEnv m_env;
    ConfigReader *m_reader;
    ConfigWriter *m_writer;
    RegisterReadBack *m_readBack = nullptr;
    bool m_backup = true;
    bool m_verify = true;
    QString m_backupFolder;
    Choice m_choice = Choice::ChangedOnly;
    Decision m_decision;
    ConfigReader::FailurePrompt m_snapshotPrompt;
    ConfigWriter::ValueSource m_source;
    QByteArray m_known;
    int m_knownVersion = 0;
    bool m_running = false;
    bool m_checking = false;
    int m_readable = 0;
    QString m_device; // the port the write used
    SafeWriteOutcome m_outcome;
};

} // namespace krv

Q_DECLARE_METATYPE(krv::SafeWriteOutcome)
