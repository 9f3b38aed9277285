/*
 * Implements the link state machine: an answer returns to Good, and failures start or extend a run
 * that turns Lost after enough failed polls and elapsed time. Durations use the injected clock;
 * the wall-clock time passed in is only kept for display.
 */
#include "monitor/linkhealth.h"
#include "link/linkwatch.h"

namespace krv {

LinkHealth::LinkHealth(Clock *clock, int pollPeriodMs) : m_clock(clock ? clock : Clock::system())
{
    setPollPeriodMs(pollPeriodMs);
}

bool LinkHealth::record(const LinkResult &result, const QDateTime &now)
{
    const qint64 t = nowMs();
    if (result.ok()) {
        bool changed = false;
        if (m_state != State::Good) {
            m_state = State::Good;
            m_since = QDateTime();
            m_failedPolls = 0;
            changed = true;
        }
        // Example: last failure at 10000 ms, then answers at 25000 and 40000 ms; the first answer
        // keeps the fault shown, the second clears it.
        if (m_faultShown && t - m_lastFailureMs >= FaultShownMs) {
            m_faultShown = false;
            changed = true;
        }
        return changed;
    }
    m_lastFailure = result;
    m_lastFailureTime = now;
    m_lastFailureMs = t;
    m_faultShown = true;
    if (m_state == State::Good) {
        m_state = State::Failing;
        m_since = now;
        m_runStartMs = t;
        m_failedPolls = 1;
        m_lastFailedPoll = m_poll;
    } else if (m_lastFailedPoll != m_poll) {
        // Further failures within the same poll count once.
        ++m_failedPolls;
        m_lastFailedPoll = m_poll;
    }
    // Checked only when a failure is recorded: with a 1000 ms period, failed polls at 0 and 1200
    // ms stay Failing until a failure comes at 2000 ms or later.
    if (m_state == State::Failing && m_failedPolls >= LostAfterPolls
        && t - m_runStartMs >= qint64(LostAfterPeriods) * m_periodMs)
        m_state = State::Lost;
    return true;
}

void LinkHealth::reset()
{
    m_state = State::Good;
    m_since = QDateTime();
    m_failedPolls = 0;
    m_lastFailure = LinkResult();
    m_lastFailureTime = QDateTime();
    m_faultShown = false;
}

QString LinkHealth::faultLine(Language lang) const
{
    if (!m_faultShown)
        return QString();
    return m_lastFailureTime.toString(QStringLiteral("HH:mm:ss ")) + m_lastFailure.diagnosis(lang);
}

QString LinkHealth::bannerText(Language lang) const
{
    if (!lost())
        return QString();
    return linkLostText(m_since, lang) + QLatin1Char('\n') + m_lastFailure.diagnosis(lang);
}

} // namespace krv
