/*
 * Runs one calibration cycle as a chain of link callbacks: tick reads the live block, onLive
 * stores the readings and reads the coefficient block, onCoef turns the pending request into
 * steps, and runStep works them off one at a time. Each write and each message box calls runStep
 * again when it is done. finish ends every path by clearing leftover steps, turning the transmit
 * lamp off and releasing m_running so the next tick may start.
 */
#include "calibration/adjustcycle.h"
#include "link/frame.h"
#include "link/modbuslink.h"
#include "presentation/controls.h"

namespace krv {

using namespace adjust;

AdjustCycle::AdjustCycle(ModbusLink *link, QObject *parent)
    : QObject(parent), m_link(link), m_timer(link ? link->clock() : Clock::system())
{
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &ClockTimer::timeout, this, [this] { tick(); });
    for (int i = 0; i < RowCount; ++i) {
        m_target[i] = QString::fromUtf8(rows()[i].preset);
        m_reading[i] = QString::fromUtf8(rows()[i].initialText);
    }
}

bool AdjustCycle::tick()
{
    // m_running stays set from here until finish, so a tick during a cycle is only counted.
    if (m_running) {
        ++m_skipped;
        return false;
    }
    m_running = true;
    emit txdLamp(true);
    emit rxdLamp(false);
    if (!m_link) {
        // finish is deferred to the event loop, so cycleFinished is never emitted from inside
        // tick.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return true;
    }
    m_link->read(station(), Func::ReadHolding, 0, m_liveCount, readResponseLength(m_liveCount),
                 [this](bool ok) { onLive(ok); }, this);
    return true;
}

void AdjustCycle::onLive(bool ok)
{
    if (!ok || !m_link) {
        emit rxdLamp(false);
        finish(false);
        return;
    }
    m_reading = readCalibrationReadings(m_link->receiveBuffer());
    emit readingsChanged();
    emit rxdLamp(true);
    // The coefficient block follows the live block: with the default 52 live registers it starts
    // at 52 + 84 = 136.
    m_link->read(station(), Func::ReadHolding, qint16(m_liveCount + CoefRegister), CoefCount,
                 readResponseLength(CoefCount), [this](bool ok) { onCoef(ok); }, this);
}

void AdjustCycle::onCoef(bool ok)
{
    if (!ok || !m_link) {
        emit rxdLamp(false);
        finish(false);
        return;
    }
    m_coef = readCalibrationCoefficients(m_link->receiveBuffer());
    emit rxdLamp(true);
    // The request is taken and cleared here, whatever its steps do; a click that
    // arrives while they run stays pending for the next cycle.
    m_steps = stepsOf(m_request);
    m_request = request::None;
    runStep();
}

void AdjustCycle::runStep()
{
    if (m_steps.isEmpty()) {
        finish(true);
        return;
    }
    const Step step = m_steps.takeFirst();
    if (!step.checked) {
        write(step.reg, step.value);
        return;
    }
    const Row &row = rows()[step.row];
    const double T = typedNumber(m_target[step.row]);
    const double M = typedNumber(m_reading[step.row]);
    const Outcome o = computeCoefficient(row.kind, T, M, m_coef[row.k]);
    switch (o.verdict) {
    // A rejected row shows a message and sends no write; the next step runs only after the message
    // is closed.
    case Verdict::ZeroReading:
        showMessage(ZeroReadingMessage);
        return;
    case Verdict::OutOfWindow:
        showMessage(ErrorMarginMessage);
        return;
    case Verdict::Accepted:
        write(writeRegister(row.k), o.value);
        return;
    }
}

void AdjustCycle::showMessage(const BiText &text)
{
    const QString title = MessageTitle.text(m_lang);
    const QString body = text.text(m_lang);
    emit messageShown(title, body);
    if (!m_messageBox) {
        runStep();
        return;
    }
    QPointer<AdjustCycle> self(this);
    m_messageBox(title, body, [self] {
        if (self)
            self->runStep();
    });
}

void AdjustCycle::write(int reg, qint32 value)
{
    m_writeValue = value;
    emit coefficientWritten(reg, value);
    if (!m_link) {
        runStep();
        return;
    }
    // A function-6 write to station 0 through Read: the 8-byte echo is awaited but its
    // outcome is not examined; the next readings show whether the coefficient took.
    m_link->read(0, Func::WriteRegister, qint16(reg), m_writeValue, 8, [this](bool) { runStep(); }, this);
}

void AdjustCycle::finish(bool readsOk)
{
    m_steps.clear();
    emit txdLamp(false);
    m_running = false;
    emit cycleFinished(readsOk);
}

} // namespace krv
