#include "domain/decimaltext.h"

#include <QLocale>
#include <cmath>

namespace krv {

namespace {

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

QString decimalText(qint64 numerator, qint64 denominator, int decimals)
{
    if (denominator == 0)
        return {};
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    // The magnitude in units of 10^-decimals (label values stay far below the 64-bit limit).
    const qint64 scaled = (negative ? -numerator : numerator) * pow10(decimals);
    qint64 units = scaled / denominator;
    const qint64 twiceRest = 2 * (scaled % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && (units % 2) != 0))
        ++units;
    const qint64 p = pow10(decimals);
    QString text = QString::number(units / p);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(units % p).rightJustified(decimals, QLatin1Char('0'));
    if (negative && units != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

std::optional<DecimalFraction> decimalFraction(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return std::nullopt;
    for (int n = 0; n <= 9; ++n) {
        const qint64 d = pow10(n);
        const double scaled = v * double(d);
        const qint64 num = qint64(std::llround(scaled));
        if (double(num) / double(d) == v)
            return DecimalFraction{num, d};
    }
    return std::nullopt;
}

QString scaledDecimalText(double v, qint64 factorNumerator, qint64 factorDenominator, int decimals)
{
    if (const auto f = decimalFraction(v))
        return decimalText(f->numerator * factorNumerator, f->denominator * factorDenominator, decimals);
    return QLocale::c().toString(v * double(factorNumerator) / double(factorDenominator), 'f', decimals);
}

} // namespace krv
