#include "presentation/controls.h"
#include "config/parameterdefs.h"
#include "curves/curvestore.h"
#include "presentation/decimaltext.h"

#include <QHash>
#include <limits>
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

int fahrenheit(int celsius)
{
    return int(std::floor(celsius * 9.0 / 5.0 + 32.0));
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

double typedNumber(const QString &input)
{
    QString s;
    for (QChar ch : input)
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t') && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
            s += ch;
    int i = 0;
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar r = s[1].toUpper();
        int base = r == QLatin1Char('H') ? 16 : r == QLatin1Char('O') ? 8 : 0;
        if (base) {
            double v = 0;
            for (i = 2; i < s.size(); ++i) {
                const int d = s[i].isDigit() ? s[i].digitValue()
                                             : (base == 16 && s[i].toUpper() >= QLatin1Char('A') && s[i].toUpper() <= QLatin1Char('F'))
                        ? s[i].toUpper().unicode() - 'A' + 10
                        : -1;
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
            }
            return v;
        }
        return 0;
    }
    QString num;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num += s[i++];
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(num, &ok);
    return ok ? v : 0;
}

QString shortestDecimal(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s = QLocale::c().toString(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

qint64 roundHalfEven(double v)
{
    // Converting a double outside the range of qint64 is undefined: saturate first.
    // 2^63 is exact as a double; qint64's maximum is not.
    constexpr double Limit = 9223372036854775808.0;
    if (std::isnan(v))
        return 0;
    if (v >= Limit)
        return std::numeric_limits<qint64>::max();
    if (v < -Limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::nearbyint(v)); // the default rounding mode sends halves to the even neighbour
}

std::optional<double> parseDecimal(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace krv
