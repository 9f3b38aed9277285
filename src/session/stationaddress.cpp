/*
 * Keeps one station address clamped to 1..254 and emits changed() only on a real change, so
 * editors following each other come to rest.
 */
#include "session/stationaddress.h"
#include "domain/numbers.h"

namespace krv {

StationAddress::StationAddress(QObject *parent) : QObject(parent) {}

void StationAddress::set(int value)
{
    value = qBound(Minimum, value, Maximum);
    if (value == m_value)
        return;
    m_value = value;
    emit changed(value);
}

int StationAddress::normaliseText(const QString &text)
{
    return qBound(Minimum, leadingValue(text), Maximum);
}

} // namespace krv
