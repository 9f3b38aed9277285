#pragma once
// Reads chosen configuration registers back from the controller (read address 52 + k), in as
// few function-3 reads as they fit: runs of at most 100 registers, short gaps read through.
// A write's check reads every register the write may change. A read that fails is tried once
// more, from the event loop, on the port opened again when it was lost meanwhile.
#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QVector>
#include <functional>

namespace krv {

class ModbusLink;

class RegisterReadBack : public QObject
{
    Q_OBJECT
public:
    RegisterReadBack(ModbusLink *link, std::function<quint8()> station, int liveRegCount, QObject *parent = nullptr);

    // (first register, count) of the reads that cover `registers`.
    static QVector<QPair<int, int>> spans(QVector<int> registers);

    // Opens the port again when it is not open before a read (none: the link must be open).
    void setOpenPort(std::function<bool()> openPort) { m_openPort = std::move(openPort); }

    // Starts the reads; finished(ok) when all succeeded or one failed twice.
    void start(const QVector<int> &registers);
    // The registers read so far, laid out like a configuration image (others 0).
    const QByteArray &image() const { return m_image; }

    static constexpr int MaxSpan = 100;
    static constexpr int MaxGap = 16; // registers read through rather than starting a new read

signals:
    void finished(bool ok);

private:
    void readNext();

    ModbusLink *m_link;
    std::function<quint8()> m_station;
    std::function<bool()> m_openPort;
    int m_liveRegCount;
    QVector<QPair<int, int>> m_spans;
    int m_next = 0;
    int m_tries = 0;
    QByteArray m_image;
};

} // namespace krv
