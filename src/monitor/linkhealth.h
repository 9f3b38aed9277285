#pragma once
// Whether the controller answers the polls, and why it did not.
//
// Every transaction of the polling (the cycle's reads and writes, the identification) reports
// its outcome here. A failure is told at once with its cause, but one failure is not a lost
// link: the link counts as lost only once failures have followed one another, without an answer
// between them, over at least two polls and for at least two poll periods on the clock. One
// answer ends it. The last failure stays on show for a while after the answers came back, so
// that a fault that comes and goes (noise on the line) can be read.
#include "domain/language.h"
#include "link/clock.h"
#include "link/linkresult.h"

#include <QDateTime>
#include <QString>

namespace krv {

class LinkHealth
{
public:
    enum class State {
        Good,    // the last transaction was answered
        Failing, // the last transaction failed; not (yet) long enough to count as lost
        Lost,    // failures over two polls and two poll periods
    };
    static constexpr int LostAfterPolls = 2;
    static constexpr int LostAfterPeriods = 2;
    // How long the last failure stays on show after the answers came back.
    static constexpr int FaultShownMs = 30000;

    explicit LinkHealth(Clock *clock = Clock::system(), int pollPeriodMs = 1000);

    void setPollPeriodMs(int ms) { m_periodMs = qMax(1, ms); }
    int pollPeriodMs() const { return m_periodMs; }
    // A poll begins: the failures from here on belong to it.
    void pollStarted() { ++m_poll; }
    // The outcome of one transaction, at `now` on the wall clock (for the times shown). True
    // when what is shown changes: the state, the failure on show, or its time.
    bool record(const LinkResult &result, const QDateTime &now = QDateTime::currentDateTime());
    // Back to good with nothing on show.
    void reset();

    State state() const { return m_state; }
    bool lost() const { return m_state == State::Lost; }
    // The last failure and when it came; an ok result and an invalid time before the first.
    const LinkResult &lastFailure() const { return m_lastFailure; }
    QDateTime lastFailureTime() const { return m_lastFailureTime; }
    // The first failure of the failures under way; invalid while the link is good.
    QDateTime failingSince() const { return m_since; }
    // The last failure is on show: while failing, and for FaultShownMs after the answers came back.
    bool faultShown() const { return m_faultShown; }

    // "14:02:37 Port COM1, station 1, function 3 at register 0: answer with a bad CRC (...)":
    // the failure on show with its time; empty when none is.
    QString faultLine(Language lang) const;
    // While lost: "Link lost since 14:02:37 - the values shown are the last ones received",
    // then on a second line what the last failure was. Empty otherwise.
    QString bannerText(Language lang) const;

private:
    qint64 nowMs() const { return m_clock->nowUs() / 1000; }

    Clock *m_clock;
    int m_periodMs;
    State m_state = State::Good;
    quint64 m_poll = 0;
    quint64 m_lastFailedPoll = 0;
    int m_failedPolls = 0;
    qint64 m_runStartMs = 0;
    QDateTime m_since;
    LinkResult m_lastFailure;
    QDateTime m_lastFailureTime;
    qint64 m_lastFailureMs = 0;
    bool m_faultShown = false;
};

} // namespace krv
