#pragma once
// The byte pipe under the Modbus link. The link writes whole request frames and collects
// whatever arrives; a transport says when bytes arrived and when it went away.
#include "link/clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace krv {

// Character framing of the line, for the silence the link leaves between frames.
struct LineSettings {
    int baud = 9600;
    int bitsPerCharacter = 11; // start + 8 data + no parity + 2 stop
    // Microseconds that `characters` characters take on the line.
    qint64 characterTimeUs(double characters) const
    {
        return qint64(characters * bitsPerCharacter * 1e6 / baud + 0.999);
    }
};

enum class OpenStatus {
    Ok,
    Busy,             // held open or locked by another program
    PermissionDenied, // this user may not open the device
    NotFound,         // no such device
    Failed,           // anything else (settings refused, bad address, ...)
};

class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens with the line settings and an empty receive buffer; `error` gets the system's text.
    virtual OpenStatus open(QString *error = nullptr) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Queues the bytes for sending; the number accepted (-1 when the transport failed).
    virtual qint64 write(const QByteArray &bytes) = 0;
    // All bytes received and not read yet.
    virtual QByteArray readAll() = 0;
    // Throws away everything received and not read yet.
    virtual void clearInput() = 0;
    // What the user knows the port by (device path, address).
    virtual QString name() const = 0;
    virtual LineSettings lineSettings() const { return {}; }
    // False while the transport is still setting up (a network connection being made); the
    // link then holds its request until ready() or connectFailed().
    virtual bool isReady() const { return isOpen(); }
    // Milliseconds added to every reply time-out (the round trip of a network port).
    virtual int replyAllowanceMs() const { return 0; }
    // A port reached over the network rather than a local device.
    virtual bool isNetwork() const { return false; }
    // After lost(): the far end said in words why it closed (a device server turning a second
    // client away as busy) instead of just going away.
    virtual bool closedAsBusy() const { return false; }

signals:
    void bytesArrived();
    // The device went away (unplugged adapter, closed peer); the transport is closed now.
    // Always emitted from the event loop, never from inside the device's own notification, so
    // that whoever hears it may close, reopen or destroy the transport at once.
    void lost(const QString &why);
    void ready();
    // Setting up failed (connection refused, connect time-out); the transport is closed now.
    // From the event loop, as lost().
    void connectFailed(const QString &why);

protected:
    // A new connection (open) or none (close): reports of the previous one still on their way
    // are dropped.
    void beginEpoch() { ++m_epoch; }
    // Emit lost() / connectFailed() from the event loop, unless the transport is opened or
    // closed again meanwhile. Call after closing the device.
    void reportLost(const QString &why);
    void reportConnectFailed(const QString &why);

private:
    quint64 m_epoch = 0;
};

// A transport for what the user typed as a port: tcp://HOST:PORT (a serial device server), or
// a device path (serial port, pseudo-terminal).
// The one place that picks a transport by the port's form. Waits of the transport's own (a
// network connection's time-out) run on `clock`.
std::unique_ptr<Transport> openTransport(const QString &port, Clock *clock = Clock::system());

} // namespace krv
