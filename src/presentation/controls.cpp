/*
 * Turns a control's raw integer value into its value-label text, choosing the form by LabelFormat:
 * bare or with a unit, tenths, paired metric and imperial readings, a percentage with its current,
 * or, for sensor thresholds, a form picked by the sensor's kind. The ControlInfo overload passes
 * along the control's own format and unit.
 */
#include "presentation/controls.h"
#include "domain/controlname.h"
#include "domain/decimaltext.h"
#include "domain/sensorkind.h"

#include <QLocale>
#include <cmath>

namespace krv {

using F = LabelFormat;

QString formatValueLabel(LabelFormat format, const QString &unit, int value, double fullLoad, int sensorKind)
{
    switch (format) {
    case F::None: return {};
    case F::Plain: return QString::number(value) + unit;
    case F::Alone: return QString::number(value);
    case F::Tenths: return decimalText(value, 10, 1) + unit;
    case F::Pressure:
        // The value is widened to 64 bits before multiplying by 29. For 103, the product 2987 is
        // passed with divisor 200, which gives the header's 14.9PSI.
        return QString::number(value) + QStringLiteral("KPa/") + decimalText(qint64(value) * 29, 200, 1) + QStringLiteral("PSI");
    case F::Temperature:
        return QString::number(value) + QStringLiteral("°C/") + QString::number(fahrenheit(value)) + QStringLiteral("°F");
    case F::OverCurrent:
        return QString::number(value) + QStringLiteral("%    ") + scaledDecimalText(fullLoad, value, 100, 1) + QStringLiteral("A");
    case F::SensorThreshold:
        // Pressure and temperature reuse their own formats with an empty unit. Any kind other than
        // pressure or fuel falls to temperature.
        if (sensorKind == SensorPressure)
            return formatValueLabel(F::Pressure, {}, value);
        if (sensorKind == SensorFuel)
            return QString::number(value) + QStringLiteral("%");
        return formatValueLabel(F::Temperature, {}, value);
    }
    return {};
}

QString formatValueLabel(const ControlInfo &info, int value, double fullLoad, int sensorKind)
{
    return formatValueLabel(info.format, info.unit, value, fullLoad, sensorKind);
}

} // namespace krv
