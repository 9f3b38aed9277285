#include "link/transport.h"
#include "link/serialtransport.h"

namespace krv {

std::unique_ptr<Transport> openTransport(const QString &port)
{
    return std::make_unique<SerialTransport>(port);
}

} // namespace krv
