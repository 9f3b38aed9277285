#pragma once
// The MQTT broker of a Sparkplug benchmark.
#include "mqttfixtures.h"

#include <QTextStream>

namespace krv::bench {

// Starts `broker`; prints why and returns false when mosquitto is missing or does not start.
inline bool startBroker(krv::test::Broker &broker, QTextStream &out)
{
    if (krv::test::mosquittoBinary().isEmpty()) {
        out << "mosquitto is not installed\n";
        return false;
    }
    if (!broker.start()) {
        out << "the broker did not start\n";
        return false;
    }
    return true;
}

} // namespace krv::bench
