#include "presentation/controls.h"
#include "config/parameterdefs.h"
#include "domain/controlname.h"
#include "domain/decimaltext.h"
#include "domain/sensorkind.h"

#include <QHash>
#include <QLocale>
#include <cmath>

namespace krv {

namespace {

using F = LabelFormat;

// The editor controls are the parameter definitions seen from the widgets.
QVector<ControlInfo> buildTable()
{
    QVector<ControlInfo> t;
    for (const ParameterDef &d : parameterDefinitions())
        t << ControlInfo{d.id,          d.kind,       d.minimum,      d.maximum, d.step,        d.pageStep, d.valueLabel,
                         d.format,      d.labelUnit,  d.defaultValue, d.vocab,   d.optionGroup, d.caption};
    return t;
}

} // namespace

const QVector<ControlInfo> &controlTable()
{
    static const QVector<ControlInfo> table = buildTable();
    return table;
}

const ControlInfo *findControl(const QString &name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto &t = controlTable();
        for (int i = 0; i < t.size(); ++i) {
            h.insert(t[i].name, i);
            if (t[i].kind == ControlKind::Spinner)
                h.insert(t[i].label, i);
        }
        return h;
    }();
    const auto it = index.constFind(name);
    return it == index.constEnd() ? nullptr : &controlTable().at(*it);
}


QString formatValueLabel(LabelFormat format, const QString &unit, int value, double fullLoad, int sensorKind)
{
    switch (format) {
    case F::None: return {};
    case F::Plain: return QString::number(value) + unit;
    case F::Alone: return QString::number(value);
    case F::Tenths: return decimalText(value, 10, 1) + unit;
    case F::Pressure:
        return QString::number(value) + QStringLiteral("KPa/") + decimalText(qint64(value) * 29, 200, 1) + QStringLiteral("PSI");
    case F::Temperature:
        return QString::number(value) + QStringLiteral("°C/") + QString::number(fahrenheit(value)) + QStringLiteral("°F");
    case F::OverCurrent:
        return QString::number(value) + QStringLiteral("%    ") + scaledDecimalText(fullLoad, value, 100, 1) + QStringLiteral("A");
    case F::SensorThreshold:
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
