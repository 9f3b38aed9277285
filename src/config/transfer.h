#pragma once
// Reading the whole configuration from the controller and writing it back.
//
// Both are small state machines chained through ModbusLink callbacks: nothing waits, the
// event loop keeps running. What the user is asked (retry after a failed read, the success
// box) goes through callbacks the caller installs; the window shows message boxes there,
// the command line answers itself.
//
// Only one transfer (read or write) runs on a link at a time: starting a second one while
// the first is still running is refused.
#include "domain/session.h"

#include <QObject>
#include <QVector>
#include <functional>
#include <optional>

namespace krv {

class ControllerSession;
class ModbusLink;
class ParameterModel;

// What a transfer needs from the program around it.
struct TransferEnv {
    ModbusLink *link = nullptr;
    // The editor's state. A reader without a model only assembles the image (a snapshot
    // before a write, a check after it) and leaves the editor and moduleVersion alone.
    ParameterModel *model = nullptr;
    Session *session = nullptr;               // moduleVersion, accessLevel, register counts
    std::function<quint8()> stationAddr;      // the station address of the reads
    std::function<bool()> openPort;           // openSelectedPort; none: the link must be open
    std::function<void()> closePort;          // none: link->close()
    // Opens exactly `device` again at once (a check after a write on the port the write used);
    // none: openPort.
    std::function<bool(const QString &device)> reopenPort;
};

// A transfer through the controller session: its link, the station it talks to, and a closed
// port opened again by the session (its device, its transports, its clock), never around it.
// `model` and `values` as above; a window that asks the user about the port sets its own
// openPort and closePort afterwards.
TransferEnv sessionTransfer(ControllerSession &controller, ParameterModel *model, Session *values);

// True while a read or a write runs on `link`.
bool transferRunning(const ModbusLink *link);
// Marks `link` busy for a transfer of another kind (a check read after a write); false when
// one runs already. Every claim is released once.
bool claimTransfer(const ModbusLink *link);
void releaseTransfer(const ModbusLink *link);

// read: version, then 100 registers, then the rest of the block (90, or 38
// below version 20), decoded with decodeImage; the port is closed when the read ends.
class ConfigReader : public QObject
{
    Q_OBJECT
public:
    enum class Step { None, Port, Version, FirstPart, SecondPart };
    Q_ENUM(Step)

    // Asked after a failed attempt; answer(true) starts a new attempt, answer(false) ends the read.
    using FailurePrompt = std::function<void(std::function<void(bool retry)> answer)>;
    // Told after a successful read, before the read ends; call done() once acknowledged.
    using SuccessNotice = std::function<void(std::function<void()> done)>;

    explicit ConfigReader(TransferEnv env, QObject *parent = nullptr);
    ~ConfigReader() override;

    void setFailurePrompt(FailurePrompt p) { m_failurePrompt = std::move(p); }
    void setSuccessNotice(SuccessNotice n) { m_successNotice = std::move(n); }

    // Starts the read. False (and nothing happens) when a transfer already runs on the link.
    bool read();
    bool running() const { return m_running; }
    int attempts() const { return m_attempts; }
    // Where the last failed attempt stopped.
    Step failedStep() const { return m_failedStep; }
    // The configuration image of the last successful read (register k at bytes 2k+3, 2k+4).
    const QByteArray &image() const { return m_image; }
    // The controller's software version read by the last attempt (0 before it was read).
    int version() const { return m_version; }

    // Registers read from a controller of `version` (190, or 138 below 20).
    static int blockRegisters(int version);

    static constexpr int WorkImageSize = 401;

signals:
    void finished(bool ok);

private:
    void attempt();
    void readVersion();
    void readFirstPart();
    void readSecondPart();
    void attemptFailed(Step step);
    void end(bool ok);

    TransferEnv m_env;
    FailurePrompt m_failurePrompt;
    SuccessNotice m_successNotice;
    QByteArray m_work;
    QByteArray m_image;
    bool m_running = false;
    int m_attempts = 0;
    int m_version = 0;
    Step m_failedStep = Step::None;
};

// Why a changed-only write sends the whole configuration instead.
enum class WriteFallback {
    None,
    NoSnapshot,        // the controller's configuration is not known
    VersionBelow20,    // an older controller: its block is written whole
    ModuleTypeChanges, // the module type itself is being changed
};

// writeAll: port, version, module-type check below level 4, then one function-6 write to
// station 0 per register in a fixed order, progress after each, Cancel honoured after each.
class ConfigWriter : public QObject
{
    Q_OBJECT
public:
    enum class Result {
        Completed,
        PortNotOpened,      // "The COM can't open!"
        ModuleTypeUnread,   // no message
        ModuleTypeMismatch, // "Module type not match!"
        WriteFailed,        // the user declined to retry a register
        Cancelled,
        CollectFailed,      // a value could not be taken from its control
    };
    Q_ENUM(Result)

    explicit ConfigWriter(TransferEnv env, QObject *parent = nullptr);
    ~ConfigWriter() override;

    // Pause after the last register before the end is reported (1000 ms).
    void setPauseMs(int ms) { m_pauseMs = ms; }
    // Where the register values come from; none: the editor (the model's encoding).
    // A restore writes the values of a saved image this way, bit for bit.
    using ValueSource = std::function<std::optional<int>(int k)>;
    void setValueSource(ValueSource source) { m_source = std::move(source); }
    // Changed-only: `controllerImage` is what the controller holds (read just before); only
    // the registers whose value differs are sent, in the full write's order and with its
    // rules. An empty image writes everything.
    void setChangedOnly(const QByteArray &controllerImage) { m_controllerImage = controllerImage; m_changedOnly = true; }
    void setWriteAll() { m_controllerImage.clear(); m_changedOnly = false; }
    bool changedOnly() const { return m_changedOnly; }

    // Starts the write. False (and nothing happens) when a transfer already runs on the link.
    bool writeAll();
    // onCancel: the write in progress completes, nothing after it is sent.
    void cancel();
    bool wasCancelled() const { return m_cancelled; }
    bool running() const { return m_running; }

    // Registers written, in order, for a module type, access level and controller version.
    static QVector<int> registerOrder(const QString &moduleTypeName, int accessLevel, int version);
    // Percentage shown after register k of a write that starts at `first` and ends with
    // register `end` - 1; never above 99 for a register of the sequence.
    static int percentage(int k, int first, int end);

    // The register the sequence stopped at (failed or cancelled), -1 when none.
    int stoppedAt() const { return m_stoppedAt; }
    int registersWritten() const { return m_written; }
    int lastPercentage() const { return m_percent; }
    // The registers this write sends, in order (known once writingStarted was emitted).
    const QVector<int> &plannedOrder() const { return m_order; }
    // A changed-only write that had to send everything says why (None otherwise).
    WriteFallback fallback() const { return m_fallback; }
    // What the controller should hold once the write completed: every register the full write of
    // this module type, access level and version covers, with the value this write stands for
    // (a changed-only write leaves out those the controller held already, but not from here).
    // Known once writingStarted was emitted.
    const QVector<QPair<int, int>> &intended() const { return m_intended; }
    // Register and value of every acknowledged write, in order.
    const QVector<QPair<int, int>> &sent() const { return m_sent; }
    // The value the sequence was sending when it stopped at stoppedAt() (-1 when none):
    // without an echo it is not known whether the controller took it.
    int stoppedValue() const { return m_stoppedValue; }

signals:
    // The checks passed; the register writes begin (show the progress, disable the window).
    void writingStarted();
    // DeliverProgress: 0..100; 100 after the pause at the end.
    void progressChanged(int percent);
    void finished(krv::ConfigWriter::Result result);

private:
    void readVersion();
    void checkModuleType();
    void startWriting();
    void writeNext();
    void end(Result r);
    void setPercent(int p);

    std::optional<int> valueOf(int k) const;

    TransferEnv m_env;
    ValueSource m_source;
    QByteArray m_controllerImage;
    bool m_changedOnly = false;
    WriteFallback m_fallback = WriteFallback::None;
    QVector<QPair<int, int>> m_sent;
    QVector<QPair<int, int>> m_intended;
    int m_stoppedValue = -1;
    QVector<int> m_order;
    int m_next = 0;
    int m_first = 0;
    int m_end = 0;
    int m_pauseMs = 1000;
    bool m_cancelled = false;
    bool m_running = false;
    int m_stoppedAt = -1;
    int m_written = 0;
    int m_percent = 0;
};

} // namespace krv
