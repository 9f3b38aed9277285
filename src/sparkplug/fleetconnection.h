#pragma once
// How the fleet view reaches its broker: the broker's URL and the Sparkplug group, a user name
// and password, and TLS (the broker's CA file, a client certificate with its key), as
// `krv740ctl publish` connects. The password is typed into the window's password field or comes
// from the environment (KRV740_MQTT_PASSWORD_FILE names a file whose first line it is, else
// KRV740_MQTT_PASSWORD), never from a command line.
#include "domain/language.h"
#include "sparkplug/mqttclient.h"

namespace krv::sparkplug {

struct FleetConnection {
    QString url;
    QString group;
    QString username;
    QString password;
    QString caFile;
    QString certFile;
    QString keyFile;

    // What the environment gives: KRV740_FLEET_BROKER (else mqtt://127.0.0.1:1883),
    // KRV740_FLEET_GROUP, KRV740_FLEET_USERNAME, KRV740_FLEET_CAFILE, KRV740_FLEET_CERT,
    // KRV740_FLEET_KEY and the password as above.
    static FleetConnection fromEnvironment();
};

// The client's options for `c`; false with the reason, in `lang`, when it cannot connect so.
// A CA file or an mqtts:// URL means TLS.
bool fleetBrokerOptions(const FleetConnection &c, Language lang, BrokerOptions *o, QString *why);

} // namespace krv::sparkplug
