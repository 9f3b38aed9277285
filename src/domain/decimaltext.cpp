/*
 * Writes quotients of whole numbers as text with a fixed number of decimals, rounding exact halves
 * to the even neighbour. When the scaled magnitude would overflow 64 bits, it falls back to the
 * double value. decimalFraction turns a double into an exact numerator / 10^n where it can.
 * scaledDecimalText uses it to multiply by a whole-number factor and then hands the result to
 * decimalText.
 */
#include "domain/decimaltext.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace krv {

namespace {

constexpr int MaxDecimals = 9;

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A quotient beyond exact whole-number work: the nearest binary value, never "-0.0".
QString approximateText(double v, int decimals)
{
    QString text = QLocale::c().toString(v, 'f', decimals);
    // The first character is skipped, so only a leading '-' in front of nothing but zeros and the
    // point is dropped.
    const bool zero = std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
    if (text.startsWith(QLatin1Char('-')) && zero)
        text.remove(0, 1);
    return text;
}

} // namespace

QString decimalText(qint64 numerator, qint64 denominator, int decimals)
{
    if (denominator == 0)
        return {};
    decimals = std::clamp(decimals, 0, MaxDecimals);
    // Every product is checked: a quotient whose magnitude in units of 10^-decimals does not
    // fit 64 bits is written from its binary value instead of wrapping around.
    qint64 magnitude = 0;
    qint64 divisor = 0;
    qint64 scaled = 0;
    // Both parts are multiplied by the denominator's sign, so the divisor is positive and the sign
    // sits in magnitude. The qint64 minimum is refused because negating it overflows.
    const bool fits = !__builtin_mul_overflow(numerator, denominator < 0 ? -1 : 1, &magnitude)
                      && !__builtin_mul_overflow(denominator, denominator < 0 ? -1 : 1, &divisor)
                      && magnitude != std::numeric_limits<qint64>::min()
                      && !__builtin_mul_overflow(magnitude < 0 ? -magnitude : magnitude, pow10(decimals), &scaled);
    if (!fits)
        return approximateText(double(numerator) / double(denominator), decimals);
    const bool negative = magnitude < 0;
    qint64 units = scaled / divisor;
    const qint64 rest = scaled % divisor;
    // 2 * rest compared with the divisor without doubling (rest < divisor <= 2^63 - 1).
    if (rest > divisor - rest || (rest == divisor - rest && (units % 2) != 0))
        ++units;
    const qint64 p = pow10(decimals);
    QString text = QString::number(units / p);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(units % p).rightJustified(decimals, QLatin1Char('0'));
    // Zero units means the quotient rounded to zero, which is written without a sign.
    if (negative && units != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

std::optional<DecimalFraction> decimalFraction(double v)
{
    // The 1e9 bound keeps v · 10^9 inside qint64 for llround.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return std::nullopt;
    // The smallest power of ten whose round trip gives back v wins. For 500.5, n=0 yields 501 and
    // fails; n=1 yields 5005/10.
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
    qint64 numerator = 0;
    qint64 denominator = 0;
    if (const auto f = decimalFraction(v))
        if (!__builtin_mul_overflow(f->numerator, factorNumerator, &numerator)
            && !__builtin_mul_overflow(f->denominator, factorDenominator, &denominator))
            return decimalText(numerator, denominator, decimals);
    return approximateText(v * double(factorNumerator) / double(factorDenominator), std::clamp(decimals, 0, MaxDecimals));
}

} // namespace krv
