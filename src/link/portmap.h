#pragma once
// Maps the port numbers 1..16 ("COM1".."COM16") onto the serial devices of this machine.
//
// Order: first the pseudo-terminals that running controller simulators advertise
// (oldest advertisement first), then USB serial adapters (/dev/ttyUSB*), then ACM
// devices (/dev/ttyACM*), then other serial devices the system reports (real UARTs
// /dev/ttyS* and the rest), each group by device number. Port n is the n-th device.
// The numbering is recomputed when the ports are probed.
#include <QString>
#include <QStringList>

namespace krv {

class PortMap
{
public:
    static constexpr int MaxPorts = 16;

    // The devices of this machine in the order above.
    static PortMap discover();
    // An explicit list (tests, or a machine with its own numbering).
    static PortMap fromDevices(const QStringList &devices);

    // Device of port n (1-based), empty when there is none.
    QString device(int n) const;
    // Port number of a device path, 0 when it is not mapped.
    int number(const QString &device) const;
    QStringList devices() const { return m_devices; }

    // Folder where simulators advertise their pseudo-terminals: $KRV740_SIM_DIR, or
    // $XDG_RUNTIME_DIR/krv740-sim, or /tmp/krv740-sim-<uid>.
    static QString advertiseDir();
    // Advertised devices of simulators that are still running; none when the folder is not
    // the user's own or others may write into it (a warning says so once).
    static QStringList advertisedDevices();

    // "COM" followed by n.
    static QString entryText(int n);
    // Digits after the three letters "COM"; 0 when there are none.
    static int entryNumber(const QString &text);

private:
    QStringList m_devices;
};

// Writes and removes the advertisement of one simulator's device. Nothing is advertised in a
// folder that is not the user's own (another user could have made it): error() says why.
class PortAdvertisement
{
public:
    explicit PortAdvertisement(const QString &device);
    ~PortAdvertisement();
    // Empty when nothing was advertised.
    QString file() const { return m_file; }
    QString error() const { return m_error; }

private:
    QString m_file;
    QString m_error;
};

} // namespace krv
