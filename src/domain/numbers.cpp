#include "domain/numbers.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace krv {

int fahrenheit(int celsius)
{
    return int(std::floor(celsius * 9.0 / 5.0 + 32.0));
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

namespace {
// Plain "[-]digits[.digits]" with at most 15 digits and no superfluous leading zero: the
// digits as a whole number m and the power of ten p are both exact doubles, so m / 10^p is
// the correctly rounded value, the same the general parser gives. Anything else: nullopt.
std::optional<double> plainDecimal(QStringView s)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const bool negative = i < s.size() && s[i] == u'-';
    if (negative)
        ++i;
    const qsizetype firstDigit = i;
    qint64 m = 0;
    int digits = 0;
    int fraction = -1; // digits after the point; -1 without a point
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digits > 15)
                return std::nullopt;
            m = m * 10 + (c - u'0');
            if (fraction >= 0)
                ++fraction;
        } else if (c == u'.' && fraction < 0 && digits > 0) {
            fraction = 0;
        } else {
            return std::nullopt;
        }
    }
    const qsizetype wholeDigits = digits - std::max(fraction, 0);
    if (digits == 0 || fraction == 0 || (wholeDigits > 1 && s[firstDigit] == u'0'))
        return std::nullopt;
    const double v = double(m) / powers[std::max(fraction, 0)];
    return negative ? -v : v;
}
} // namespace

std::optional<double> parseDecimal(const QString &text)
{
    if (const auto v = plainDecimal(text))
        return v;
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

int leadingValue(const QString &text)
{
    // Blanks, an optional sign, digits, an optional fraction; the fraction is rounded to the
    // nearest whole number, halves to the even neighbour.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    double v = 0;
    bool any = false;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        v = v * 10 + text.at(i).digitValue();
        any = true;
        ++i;
        if (v > 1e9)
            break;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        double scale = 0.1;
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            v += scale * text.at(i).digitValue();
            scale /= 10;
            any = true;
            ++i;
        }
    }
    if (!any)
        return 0;
    const double r = std::nearbyint(negative ? -v : v); // default rounding: halves to even
    return int(qBound(-1e9, r, 1e9));
}

} // namespace krv
