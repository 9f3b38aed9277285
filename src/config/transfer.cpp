/*
 * Reads the controller's configuration block into a byte image and writes it back register by
 * register. Each step is started from the callback of the step before it. A process-wide set of
 * busy links lets only one transfer run on a link: read() and writeAll() claim the link, and end()
 * releases it. The reader asks for the version, then for 100 registers, then for the rest, and
 * decodes the assembled image into the model. The writer asks for the version, checks the module
 * type below access level 4, plans the order, writes each register, pauses, and reports the
 * result.
 */
#include "config/transfer.h"
#include "config/parameterdefs.h"
#include "config/parametermodel.h"
#include "config/registermap.h"
#include "config/writeplan.h"
#include "link/controller.h"
#include "link/frame.h"
#include "link/modbuslink.h"
#include "session/controllersession.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <cmath>

namespace krv {

namespace {

// This is a function-local static, so the set is built on first use and shared by every reader and
// writer.
QSet<const ModbusLink *> &activeLinks()
{
    static QSet<const ModbusLink *> links;
    return links;
}

// A link that is already in the set is refused, and this is what makes a second read() or
// writeAll() on the same link return false.
bool claim(const ModbusLink *link)
{
    if (activeLinks().contains(link))
        return false;
    activeLinks().insert(link);
    return true;
}

void release(const ModbusLink *link)
{
    activeLinks().remove(link);
}

quint8 station(const TransferEnv &env)
{
    // When the caller gives no station address, reads go to station 1.
    return env.stationAddr ? env.stationAddr() : quint8(1);
}

bool openPort(const TransferEnv &env)
{
    // Without an openPort callback nothing is opened, and the link must already be open.
    return env.openPort ? env.openPort() : env.link->isOpen();
}

void closePort(const TransferEnv &env)
{
    if (env.closePort)
        env.closePort();
    else
        env.link->close();
}

// Version read shared by both transfers: sets moduleVersion and applies the version gate.
// A transfer without a model (a snapshot) only learns the version.
int takeVersion(const TransferEnv &env)
{
    // This takes the value returned by the version request, read as a signed 16-bit number.
    const qint16 version = qint16(env.link->reg(0));
    if (!env.model)
        return version;
    env.session->moduleVersion = version;
    env.model->setModuleVersion(version);
    env.model->applyVersionGate(version);
    return version;
}

// The first read always asks for 100 registers. The second read asks for the rest of the block: 38
// below version 20, which makes 138 registers in all.
constexpr int FirstPartRegisters = 100;
constexpr int ShortSecondPart = 38; // below version 20

} // namespace

TransferEnv sessionTransfer(ControllerSession &controller, ParameterModel *model, Session *values)
{
    TransferEnv env;
    ControllerSession *c = &controller;
    env.link = &c->link();
    env.model = model;
    env.session = values;
    // The lambdas keep a raw pointer to the controller session, so the session must outlive the
    // returned environment.
    env.stationAddr = [c] { return c->station(); };
    // The device is captured when the environment is built. A link that is already open counts as
    // success and is not opened again.
    env.openPort = [c, device = c->link().device()] { return c->link().isOpen() || c->openPort(device) == OpenStatus::Ok; };
    env.reopenPort = [c](const QString &device) {
        // An empty device name fails when the link is closed; there is no fallback to another
        // port.
        return c->link().isOpen() || (!device.isEmpty() && c->openPort(device) == OpenStatus::Ok);
    };
    return env;
}

bool transferRunning(const ModbusLink *link)
{
    return activeLinks().contains(link);
}

bool claimTransfer(const ModbusLink *link)
{
    return claim(link);
}

void releaseTransfer(const ModbusLink *link)
{
    release(link);
}

// ---- reading ------------------------------------------------------------------------------

ConfigReader::ConfigReader(TransferEnv env, QObject *parent) : QObject(parent), m_env(std::move(env)) {}

ConfigReader::~ConfigReader()
{
    // If the reader is destroyed while a read runs, the claim is dropped here, so the link does
    // not stay busy.
    if (m_running)
        release(m_env.link);
}

int ConfigReader::blockRegisters(int version)
{
    return version < cfg::CurveVersion ? cfg::ShortBlockCount : cfg::RegisterCount;
}

bool ConfigReader::read()
{
    // The claim is held until end(), across every retry.
    if (!claim(m_env.link))
        return false;
    m_running = true;
    m_attempts = 0;
    attempt();
    return true;
}

void ConfigReader::attempt()
{
    ++m_attempts;
    // Each attempt starts from a clean failure step, a version of 0, and a zeroed work image, so a
    // failed attempt leaves nothing behind in the next one.
    m_failedStep = Step::None;
    m_version = 0;
    if (!openPort(m_env)) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this] { attemptFailed(Step::Port); });
        return;
    }
    m_work = QByteArray(WorkImageSize, '\0');
    readVersion();
}

void ConfigReader::readVersion()
{
    m_env.link->read(station(m_env), Func::ReadHolding, Ident::VersionRegister, 1, readResponseLength(1),
                     [this](bool ok) {
                         if (!ok)
                             return attemptFailed(Step::Version);
                         m_version = takeVersion(m_env);
                         readFirstPart();
                     },
                     this);
}

void ConfigReader::readFirstPart()
{
    // The configuration block starts right after the live registers.
    m_env.link->read(station(m_env), Func::ReadHolding, qint16(m_env.session->liveRegisterCount), FirstPartRegisters,
                     readResponseLength(FirstPartRegisters),
                     [this](bool ok) {
                         if (!ok)
                             return attemptFailed(Step::FirstPart);
                         // Header and the 200 data bytes.
                         const QByteArray &rx = m_env.link->receiveBuffer();
                         // 3 + 2·100 = 203 bytes: the reply header is copied as well, so register
                         // j lands at bytes 3 + 2j.
                         const int n = 3 + 2 * FirstPartRegisters;
                         std::copy(rx.cbegin(), rx.cbegin() + n, m_work.begin());
                         readSecondPart();
                     },
                     this);
}

void ConfigReader::readSecondPart()
{
    const Session &s = *m_env.session;
    // From version 20 on, the count is the parameter and curve registers minus the 100 already
    // read; the header gives 90 here, for 190 in all.
    const int n = m_version < cfg::CurveVersion ? ShortSecondPart
                                                       : s.parameterRegisterCount + s.curveRegisterCount - FirstPartRegisters;
    m_env.link->read(station(m_env), Func::ReadHolding, qint16(s.liveRegisterCount + FirstPartRegisters), n,
                     readResponseLength(n),
                     [this, n](bool ok) {
                         if (!ok)
                             return attemptFailed(Step::SecondPart);
                         const QByteArray &rx = m_env.link->receiveBuffer();
                         // Register 100 + j lands at bytes 2(100 + j) + 3 and + 4.
                         std::copy(rx.cbegin() + 3, rx.cbegin() + 3 + 2 * n,
                                   m_work.begin() + 3 + 2 * FirstPartRegisters);
                         // The image is replaced only after both parts arrived, so a failed
                         // attempt keeps the previous image.
                         m_image = m_work;
                         if (m_env.model) {
                             m_env.link->setReceiveBuffer(m_image);
                             m_env.model->decodeImage(m_image, m_version);
                         }
                         // When a success notice is installed, the read ends only when done() is
                         // called. The QPointer drops that call if the reader was destroyed in the
                         // meantime.
                         if (!m_successNotice)
                             return end(true);
                         QPointer<ConfigReader> self(this);
                         m_successNotice([self] {
                             if (self)
                                 self->end(true);
                         });
                     },
                     this);
}

void ConfigReader::attemptFailed(Step step)
{
    m_failedStep = step;
    // With no prompt installed, the first failure ends the read. The port stays as it is between
    // attempts, and openPort treats an open link as success.
    if (!m_failurePrompt)
        return end(false);
    QPointer<ConfigReader> self(this);
    m_failurePrompt([self](bool retry) {
        // An answer that comes after the read already ended is ignored.
        if (!self || !self->m_running)
            return;
        if (!retry)
            return self->end(false);
        // A new attempt (which may reopen the port) starts from the event loop, never inside the
        // notification that ended the last one.
        QTimer::singleShot(0, self, [self] {
            if (self && self->m_running)
                self->attempt();
        });
    });
}

void ConfigReader::end(bool ok)
{
    closePort(m_env);
    m_running = false;
    // The link is released before the signal is emitted, so a handler of finished can start
    // another transfer on the same link at once.
    release(m_env.link);
    emit finished(ok);
}

// ---- writing ------------------------------------------------------------------------------

ConfigWriter::ConfigWriter(TransferEnv env, QObject *parent) : QObject(parent), m_env(std::move(env)) {}

ConfigWriter::~ConfigWriter()
{
    if (m_running)
        release(m_env.link);
}

QVector<int> ConfigWriter::registerOrder(const QString &typeName, int accessLevel, int version)
{
    return writeOrder(typeName == krv::moduleTypeName(ModuleType::AutoStart), accessLevel, version);
}

int ConfigWriter::percentage(int k, int first, int end)
{
    // This guard prevents a division by zero. Example: first = 4, end = 158; for k = 79,
    // floor(100·75/154) = 48, and for register 157, floor(100·153/154) = 99.
    if (end <= first)
        return 0;
    const double p = std::floor(100.0 * (k - first) / (end - first));
    return int(qBound(0.0, p, 100.0));
}

bool ConfigWriter::writeAll()
{
    // Every outcome field is reset here, so the getters describe only this write.
    if (!claim(m_env.link))
        return false;
    m_running = true;
    m_cancelled = false;
    m_stoppedAt = -1;
    m_stoppedValue = -1;
    m_written = 0;
    m_percent = 0;
    m_fallback = WriteFallback::None;
    m_sent.clear();
    m_intended.clear();
    m_order.clear();
    m_next = 0;
    // The link is claimed by now, so true is returned even when the port fails; end() releases the
    // claim.
    if (!openPort(m_env)) {
        QTimer::singleShot(0, this, [this] { end(Result::PortNotOpened); });
        return true;
    }
    readVersion();
    return true;
}

void ConfigWriter::readVersion()
{
    m_env.link->read(station(m_env), Func::ReadHolding, Ident::VersionRegister, 1, readResponseLength(1),
                     [this](bool ok) {
                         // Without an answer the write goes on with the version held so far.
                         if (ok)
                             takeVersion(m_env);
                         const int level = m_env.session->accessLevel;
                         // Levels 4 and 5 skip the module-type check.
                         if (level == 4 || level == 5)
                             startWriting();
                         else
                             checkModuleType();
                     },
                     this);
}

void ConfigWriter::checkModuleType()
{
    m_env.link->read(station(m_env), Func::ReadHolding, qint16(m_env.session->liveRegisterCount + Ident::ModuleTypeIndex),
                     1, readResponseLength(1),
                     [this](bool ok) {
                         if (!ok)
                             return end(Result::ModuleTypeUnread);
                         // Byte 4 is the low byte of the single register in the reply, after the
                         // 3-byte header and the high byte.
                         const int code = quint8(m_env.link->receiveBuffer().at(4));
                         const bool amfSelected = m_env.model->value(QStringLiteral("Module_Option(1)")) != 0;
                         // Equal means the controller reports the other module type's code.
                         if (code == (amfSelected ? 21 : 20))
                             return end(Result::ModuleTypeMismatch);
                         startWriting();
                     },
                     this);
}

void ConfigWriter::startWriting()
{
    const Session &s = *m_env.session;
    const QString typeName = m_env.model->moduleTypeName();
    m_order = registerOrder(typeName, s.accessLevel, s.moduleVersion);
    m_intended.clear();
    // The intended values come from the full order, before any changed-only filtering. A register
    // whose value cannot be had is left out.
    for (int k : std::as_const(m_order))
        if (const std::optional<int> v = valueOf(k))
            m_intended.append({k, *v});
    m_first = typeName == krv::moduleTypeName(ModuleType::AutoStart) ? 4 : 0;
    // The percentage runs over the registers this write really covers: the whole block from
    // version 20 on, up to the oil curve (register 157) below.
    m_end = s.moduleVersion >= cfg::CurveVersion ? s.parameterRegisterCount + s.curveRegisterCount : 158;
    if (m_changedOnly) {
        const int moduleCode = typeName == krv::moduleTypeName(ModuleType::AutoStart) ? 21 : 20;
        // With any fallback, the full order and its register-based percentage stay in place.
        const WritePlan plan = planChangedOnly(m_order, [this](int k) { return valueOf(k); }, m_controllerImage,
                                               s.moduleVersion, moduleCode);
        m_fallback = plan.fallback;
        if (plan.fallback == WriteFallback::None) {
            // The percentage counts the registers of this write.
            m_order = plan.registers;
            m_first = 0;
            m_end = int(m_order.size());
        }
    }
    m_cancelled = false;
    // This signal is emitted before the first register is sent.
    emit writingStarted();
    writeNext();
}

void ConfigWriter::writeNext()
{
    if (m_next >= m_order.size()) {
        // The pause runs on the link's clock, as its time-outs do.
        LinkTimer *pause = m_env.link->clock()->createTimer(this);
        connect(pause, &LinkTimer::timeout, this, [this, pause] {
            pause->deleteLater();
            setPercent(100);
            end(Result::Completed);
        });
        // The pause is scaled by 1000 in 64 bits, so a long pause does not overflow an int.
        pause->start(qint64(m_pauseMs) * 1000);
        return;
    }
    const int k = m_order.at(m_next);
    const auto value = valueOf(k);
    // A value that cannot be had stops the write before that register is sent. The result is
    // reported later from the event loop.
    if (!value) {
        m_stoppedAt = k;
        setPercent(0);
        closePort(m_env);
        // Reported from the event loop: the caller sees every outcome asynchronously.
        QTimer::singleShot(0, this, [this] { end(Result::CollectFailed); });
        return;
    }
    const int v = *value;
    // Writes go to address 0, not to the station used by the reads.
    m_env.link->writeRegister(0, Func::WriteRegister, qint16(k), v,
                                  [this, k, v](bool ok) {
                                      if (!ok) {
                                          m_stoppedAt = k;
                                          m_stoppedValue = v;
                                          return end(Result::WriteFailed);
                                      }
                                      ++m_written;
                                      m_sent.append({k, v});
                                      const bool subset = m_changedOnly && m_fallback == WriteFallback::None;
                                      // A full write measures progress by register number. A
                                      // subset measures it by position: with 5 registers, after
                                      // the third (m_next = 2), floor(100·2/5) = 40.
                                      setPercent(percentage(subset ? m_next : k, m_first, m_end));
                                      // Cancel is checked only after an acknowledgement, so the
                                      // write in flight completes and is counted before the stop.
                                      if (m_cancelled) {
                                          m_stoppedAt = k;
                                          return end(Result::Cancelled);
                                      }
                                      ++m_next;
                                      writeNext();
                                  },
                                  this);
}

std::optional<int> ConfigWriter::valueOf(int k) const
{
    // An installed value source replaces the model's encoding for every register.
    if (m_source)
        return m_source(k);
    return m_env.model->encodeRegister(k, ParameterModel::CurveSource::Controller);
}

void ConfigWriter::cancel()
{
    // A cancel outside a running write is ignored.
    if (m_running)
        m_cancelled = true;
}

void ConfigWriter::setPercent(int p)
{
    m_percent = p;
    emit progressChanged(p);
}

void ConfigWriter::end(Result r)
{
    // The port is released however the write ends, as after a read, so that another
    // program can use it until the next transfer or monitoring page opens it again.
    closePort(m_env);
    m_running = false;
    // Releasing before emitting lets a handler of finished start the check read at once.
    release(m_env.link);
    emit finished(r);
}

} // namespace krv
