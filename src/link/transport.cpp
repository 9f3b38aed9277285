/*
 * Defers lost() and connectFailed() to the event loop, dropped if the transport was opened or
 * closed again first, and picks a TCP or serial transport from the port text.
 */
#include "link/transport.h"
#include "link/serialtransport.h"
#include "link/tcptransport.h"

#include <QTimer>

namespace krv {

void Transport::reportLost(const QString &why)
{
    // The epoch is captured now; a beginEpoch() before the queued call runs makes it differ.
    QTimer::singleShot(0, this, [this, epoch = m_epoch, why] {
        if (epoch == m_epoch)
            emit lost(why);
    });
}

void Transport::reportConnectFailed(const QString &why)
{
    QTimer::singleShot(0, this, [this, epoch = m_epoch, why] {
        if (epoch == m_epoch)
            emit connectFailed(why);
    });
}

std::unique_ptr<Transport> openTransport(const QString &port, Clock *clock)
{
    if (TcpTransport::isNetworkPort(port)) {
        QString host;
        quint16 tcpPort = 0;
        if (!TcpTransport::parse(port, &host, &tcpPort))
            return nullptr;
        return std::make_unique<TcpTransport>(host, tcpPort, nullptr, clock);
    }
    return std::make_unique<SerialTransport>(port);
}

} // namespace krv
