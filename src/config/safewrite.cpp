/*
 * Runs a safe write as asynchronous steps on one link: the snapshot read, the decision, the write
 * and the read-back check, with each finished signal leading to the next. The step objects share
 * the caller's environment but get a closePort that does nothing, so only finish() releases the
 * port. m_outcome gathers each step's result and goes out with finished. m_running rejects a
 * second start, and m_checking marks that the check holds the claimed link.
 */
#include "config/safewrite.h"
#include "config/backupstore.h"
#include "config/registermap.h"
#include "config/registerreadback.h"
#include "config/writeplan.h"
#include "link/modbuslink.h"

#include <QPointer>
#include <QTimer>

namespace krv {

SafeWrite::SafeWrite(TransferEnv env, QObject *parent) : QObject(parent), m_env(std::move(env))
{
    // The steps keep the port open for the next one; finish() closes it.
    TransferEnv stepEnv = m_env;
    // The caller's own closePort stays in m_env for releasePort.
    stepEnv.closePort = [] {};
    TransferEnv snapshotEnv = stepEnv;
    snapshotEnv.model = nullptr; // the snapshot never touches the editor
    m_reader = new ConfigReader(snapshotEnv, this);
    m_writer = new ConfigWriter(stepEnv, this);
    m_readBack = new RegisterReadBack(m_env.link, m_env.stationAddr, m_env.session->liveRegisterCount, this);
    // The check opens the port the write used, whatever the caller's port selection says now.
    m_readBack->setOpenPort([this] {
        if (m_env.reopenPort)
            return m_env.reopenPort(m_device);
        // Prefers the device recorded when writing started; otherwise it uses the caller's
        // openPort, or just reports whether the link is still open.
        return m_env.openPort ? m_env.openPort() : m_env.link->isOpen();
    });
    connect(m_reader, &ConfigReader::finished, this, &SafeWrite::onSnapshot);
    connect(m_writer, &ConfigWriter::writingStarted, this, [this] { m_device = m_env.link->device(); });
    connect(m_writer, &ConfigWriter::finished, this, &SafeWrite::onWritten);
    connect(m_readBack, &RegisterReadBack::finished, this, [this](bool ok) {
        m_checking = false;
        // The link claimed in onWritten is given back first.
        releaseTransfer(m_env.link);
        m_outcome.verifyReadOk = ok;
        if (ok)
            m_outcome.mismatches = verifyMismatches(m_writer->intended(), m_readBack->image(), m_readable);
        finish();
    });
}

SafeWrite::~SafeWrite()
{
    // If the safe write is destroyed during the check, the claimed link is still given back.
    if (m_running && m_checking)
        releaseTransfer(m_env.link);
}

QVector<int> SafeWrite::differingRegisters(const QVector<int> &order, const ConfigWriter::ValueSource &target,
                                           const QByteArray &controllerImage)
{
    QVector<int> out;
    for (int k : order) {
        const std::optional<int> v = target(k);
        // A register the source has no value for counts as differing; a target of 276 against an
        // image holding 276 is left out.
        if (!v || *v != imageRegister(controllerImage, k))
            out << k;
    }
    return out;
}

bool SafeWrite::start()
{
    if (m_running || transferRunning(m_env.link))
        return false;
    m_running = true;
    m_outcome = SafeWriteOutcome();
    // A known image skips the snapshot read and the backup; onSnapshot runs from the event loop,
    // so start() returns before any signal.
    if (!m_known.isEmpty()) {
        m_outcome.snapshot = m_known;
        m_outcome.snapshotVersion = m_knownVersion;
        QTimer::singleShot(0, this, [this] { onSnapshot(true); });
        return true;
    }
    // A snapshot is read only for a backup, for a decision callback, or to find the changed
    // registers.
    const bool needSnapshot = m_backup || m_decision || m_choice == Choice::ChangedOnly;
    if (!needSnapshot) {
        QTimer::singleShot(0, this, [this] { decided(m_choice); });
        return true;
    }
    m_reader->setFailurePrompt(m_snapshotPrompt);
    emit snapshotStarted();
    m_reader->read();
    return true;
}

void SafeWrite::onSnapshot(bool ok)
{
    if (!ok) {
        // No port at all: the write reports that itself, as it always has.
        if (m_reader->failedStep() == ConfigReader::Step::Port)
            return decided(Choice::All);
        m_outcome.stage = SafeWriteOutcome::Stage::Snapshot;
        return finish();
    }
    // A known image was copied in start() and is neither stored again nor backed up.
    if (m_known.isEmpty()) {
        m_outcome.snapshot = m_reader->image();
        m_outcome.snapshotVersion = m_reader->version();
        if (m_backup) {
            const int station = m_env.stationAddr ? m_env.stationAddr() : 1;
            m_outcome.backupPath = BackupStore(m_backupFolder).save(m_outcome.snapshot, station,
                                                                     QDateTime::currentDateTime(), &m_outcome.backupError);
            // An empty path means the save failed; nothing is written, and backupError says why.
            if (m_outcome.backupPath.isEmpty()) {
                m_outcome.stage = SafeWriteOutcome::Stage::Backup;
                return finish();
            }
        }
    }
    if (!m_decision)
        return decided(m_choice);
    // Asked from the event loop, never from inside the read's last callback.
    QTimer::singleShot(0, this, [this] {
        // A late answer is ignored when the safe write has been destroyed (QPointer) or has
        // already finished (m_running).
        QPointer<SafeWrite> self(this);
        m_decision(m_outcome.snapshot, m_outcome.snapshotVersion, [self](Choice c) {
            if (self && self->m_running)
                self->decided(c);
        });
    });
}

void SafeWrite::decided(Choice c)
{
    if (c == Choice::Cancel) {
        m_outcome.stage = SafeWriteOutcome::Stage::Decision;
        return finish();
    }
    m_outcome.stage = SafeWriteOutcome::Stage::Write;
    m_outcome.changedOnly = c == Choice::ChangedOnly;
    m_writer->setValueSource(m_source);
    // Changed-only compares against the snapshot; All, including the case of a snapshot that
    // failed on the port, writes every register.
    if (m_outcome.changedOnly)
        m_writer->setChangedOnly(m_outcome.snapshot);
    else
        m_writer->setWriteAll();
    if (!m_writer->writeAll()) {
        // Another transfer took the link meanwhile: nothing was sent.
        m_outcome.result = ConfigWriter::Result::PortNotOpened;
        finish();
    }
}

void SafeWrite::onWritten(ConfigWriter::Result r)
{
    m_outcome.result = r;
    m_outcome.fallback = m_writer->fallback();
    m_outcome.planned = m_writer->plannedOrder();
    m_outcome.sent = m_writer->sent();
    m_outcome.stoppedAt = m_writer->stoppedAt();
    m_outcome.stoppedValue = m_writer->stoppedValue();
    // A stopped write, or one with the check turned off, ends here with the writer's report copied
    // in.
    if (r != ConfigWriter::Result::Completed || !m_verify)
        return finish();
    m_outcome.verifyRan = true;
    // Everything the write stands for, not only what it sent.
    m_readable = readableRegisters(m_env.session->moduleVersion);
    m_outcome.checked.clear();
    for (const auto &[k, v] : m_writer->intended()) {
        Q_UNUSED(v);
        if (k < m_readable)
            m_outcome.checked << k;
    }
    m_outcome.unverified = unverifiable(m_writer->intended(), m_readable);
    // With nothing readable, the check counts as passed without using the link.
    if (m_outcome.checked.isEmpty()) {
        m_outcome.verifyReadOk = true;
        return finish();
    }
    if (!claimTransfer(m_env.link)) {
        // If another transfer holds the link, the check counts as failed.
        m_outcome.verifyReadOk = false;
        return finish();
    }
    m_checking = true;
    emit verifyStarted();
    m_readBack->start(m_outcome.checked);
}

void SafeWrite::releasePort()
{
    if (m_env.closePort)
        m_env.closePort();
    else
        m_env.link->close();
}

void SafeWrite::finish()
{
    // Released as after a read, so that another program can use the port meanwhile.
    releasePort();
    // Cleared before the signal, so a finished handler can start again.
    m_running = false;
    emit finished(m_outcome);
}

} // namespace krv
