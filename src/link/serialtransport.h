#pragma once
// A serial device (or pseudo-terminal) at 9600 baud, 8 data bits, no parity, 2 stop bits.
#include "link/transport.h"

class QSerialPort;

namespace krv {

class SerialTransport : public Transport
{
    Q_OBJECT
public:
    explicit SerialTransport(const QString &device, QObject *parent = nullptr);
    ~SerialTransport() override;

    OpenStatus open(QString *error = nullptr) override;
    void close() override;
    bool isOpen() const override;
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void clearInput() override;
    QString name() const override { return m_device; }

    // Opens and closes `device` to see whether it is usable.
    static OpenStatus probe(const QString &device);

    // Whether a read or resource error of the port open as `handle` on `device` means the
    // device went away: only when the device is gone (its node removed, the handle hung up).
    // Any other error (line noise, a spurious wake-up) leaves the port as it is.
    static bool isHangUp(int serialPortError, const QString &device, qintptr handle);

private:
    void onError(int error);
    QSerialPort *m_port;
    QString m_device;
};

} // namespace krv
