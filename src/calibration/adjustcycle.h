#pragma once
// The calibration cycle of the Adjust page. Every tick of adjustTimer (500 ms) reads the live
// block and the coefficient block, shows the readings, and then carries out the pending
// request of a "Set", "Set All" or "Default" click: writes of single coefficients to
// station 0. A click only records the request (request()); only the latest counts,
// and it stays pending until a cycle in which both reads succeed.
//
// The cycle is a small state machine on krv::ModbusLink callbacks. Cycles never overlap:
// a tick that falls due while a cycle is still running is skipped.
#include "calibration/adjusttable.h"
#include "link/clocktimer.h"
#include "link/modbuslink.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>

namespace krv {

class AdjustCycle : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 500;

    // Shows a warning message box (title, text) and calls `closed` once it is dismissed.
    // The cycle waits for `closed` before it goes on. Without a callback the messages are
    // only emitted as `messageShown`.
    using MessageBox = std::function<void(const QString &title, const QString &text, std::function<void()> closed)>;

    explicit AdjustCycle(ModbusLink *link, QObject *parent = nullptr);

    void setLink(ModbusLink *link) { m_link = link; }
    void setLanguage(Language lang) { m_lang = lang; }
    Language language() const { return m_lang; }
    // The station address is asked for at the start of every cycle.
    void setStationSource(std::function<quint8()> station) { m_station = std::move(station); }
    void setLiveRegCount(int n) { m_liveCount = n; }
    void setMessageBox(MessageBox box) { m_messageBox = std::move(box); }

    // A 500 ms timer of the cycle's own, for use without the main window (whose adjustTimer
    // calls tick() through the page).
    ClockTimer &timer() { return m_timer; }

    // One calibration cycle; skipped (returns false) while the previous one is still running.
    bool tick();
    bool running() const { return m_running; }
    int skippedTicks() const { return m_skipped; }

    // Clicks of setButton(row), setAllButton(group), defaultButton(group): they only record the request.
    void requestSetRow(int row) { m_request = adjust::request::setRow(row); }
    void requestSetAll(int group) { m_request = adjust::request::setAll(group); }
    void requestDefault(int group) { m_request = adjust::request::setDefault(group); }
    quint8 request() const { return m_request; }
    void setRequest(quint8 r) { m_request = r; }

    // Target text of targetEdit(row); starts as the row's preset.
    void setTargetText(int row, const QString &text) { m_target.at(row) = text; }
    QString targetText(int row) const { return m_target.at(row); }
    // Text of readingLabel(row); starts as the row's initial text.
    QString readingText(int row) const { return m_reading.at(row); }
    const std::array<qint16, adjust::CoefCount> &coefficients() const { return m_coef; }
    qint32 writeValue() const { return m_writeValue; }

signals:
    // Transmit lamp ShpTxd and receive lamp ShpRxd: true green, false white.
    void txdLamp(bool green);
    void rxdLamp(bool green);
    void readingsChanged();
    void messageShown(const QString &title, const QString &text);
    // A coefficient write was sent (the echo is not examined).
    void coefficientWritten(int reg, qint32 value);
    // End of a cycle; readsOk is true when both reads succeeded.
    void cycleFinished(bool readsOk);

private:
    void onLive(bool ok);
    void onCoef(bool ok);
    void runStep();
    void showMessage(const BiText &text);
    void write(int reg, qint32 value);
    void finish(bool readsOk);
    quint8 station() const { return m_station ? m_station() : 1; }

    QPointer<ModbusLink> m_link;
    Language m_lang = Language::English;
    std::function<quint8()> m_station;
    int m_liveCount = 52;
    MessageBox m_messageBox;
    ClockTimer m_timer;

    bool m_running = false;
    int m_skipped = 0;
    quint8 m_request = adjust::request::None;
    std::array<QString, adjust::RowCount> m_target;
    std::array<QString, adjust::RowCount> m_reading;
    std::array<qint16, adjust::CoefCount> m_coef{};
    qint32 m_writeValue = 0;
    QList<adjust::Step> m_steps;
};

} // namespace krv
