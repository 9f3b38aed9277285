/*
 * Reads back a set of registers as a chain of asynchronous holding-register reads. spans() turns
 * the register numbers into ranges, start() resets the state, and readNext() reads one range per
 * call, copying each reply into the image at the register's own offset and chaining on from the
 * reply callback. Each range gets two tries before finished(false).
 */
#include "config/registerreadback.h"
#include "config/registermap.h"
#include "link/frame.h"
#include "link/modbuslink.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace krv {

RegisterReadBack::RegisterReadBack(ModbusLink *link, std::function<quint8()> station, int liveRegCount, QObject *parent)
    : QObject(parent), m_link(link), m_station(std::move(station)), m_liveRegCount(liveRegCount)
{
}

QVector<QPair<int, int>> RegisterReadBack::spans(QVector<int> registers)
{
    std::sort(registers.begin(), registers.end());
    // Sorted and de-duplicated, so the merge below only grows spans forward.
    registers.erase(std::unique(registers.begin(), registers.end()), registers.end());
    QVector<QPair<int, int>> out;
    for (int k : registers) {
        if (!out.isEmpty()) {
            auto &last = out.last();
            const int end = last.first + last.second; // one past the last register read
            // With MaxGap 16, span {10, 3} (end 13) takes register 29 and becomes {10, 20};
            // register 30 would start a new span.
            if (k - end <= MaxGap && k - last.first < MaxSpan) {
                last.second = k - last.first + 1;
                continue;
            }
        }
        out.append({k, 1});
    }
    return out;
}

void RegisterReadBack::start(const QVector<int> &registers)
{
    m_spans = spans(registers);
    m_next = 0;
    m_tries = 0;
    m_image = QByteArray(cfg::ImageSize, '\0');
    readNext();
}

void RegisterReadBack::readNext()
{
    if (m_next >= m_spans.size()) {
        emit finished(true);
        return;
    }
    const int first = m_spans.at(m_next).first;
    const int count = m_spans.at(m_next).second;
    ++m_tries;
    if (!m_link->isOpen() && m_openPort)
        m_openPort(); // lost since the last read: the same port again (a failure fails the read below)
    // The read address is offset by the live register count; without a station callback, station 1
    // is used.
    m_link->read(m_station ? m_station() : quint8(1), Func::ReadHolding, qint16(m_liveRegCount + first), count,
                 readResponseLength(count),
                 [this, first, count](bool ok) {
                     if (!ok) {
                         if (m_tries >= 2) {
                             emit finished(false);
                             return;
                         }
                         // Tried again from the event loop, not inside the notification that failed it.
                         QTimer::singleShot(0, this, &RegisterReadBack::readNext);
                         return;
                     }
                     const QByteArray &rx = m_link->receiveBuffer();
                     // The reply's register data follow its three header bytes.
                     std::copy(rx.cbegin() + 3, rx.cbegin() + 3 + 2 * count, m_image.begin() + 2 * first + 3);
                     ++m_next;
                     // Tries are counted per span.
                     m_tries = 0;
                     readNext();
                 },
                 this);
}

} // namespace krv
