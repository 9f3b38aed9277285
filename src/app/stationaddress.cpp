/*
 * Holds the station address within 1..254 and copies it into AppContext::Station_Addr when a
 * context is given. It also turns an editor's text into a number by its leading value.
 */
#include "app/stationaddress.h"
#include "app/appcontext.h"

#include <cmath>

namespace krv {

StationAddress::StationAddress(AppContext *ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    // Without a context the value stays 1. An out-of-range Station_Addr such as 0 is read as 1.
    if (m_ctx)
        m_value = qBound(Minimum, int(m_ctx->Station_Addr), Maximum);
}

void StationAddress::set(int value)
{
    // Clamping comes before the comparison, so set(300) while the value is already 254 emits
    // nothing.
    value = qBound(Minimum, value, Maximum);
    if (value == m_value)
        return;
    m_value = value;
    if (m_ctx)
        m_ctx->Station_Addr = quint8(value);
    emit changed(value);
}

int StationAddress::leadingValue(const QString &text)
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
        // Reading stops once the value passes 1e9. For example, "12345678901" stops at 1234567890,
        // and the final clamp returns 1000000000.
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
    // A sign or a dot with no digits, such as "+" or ".", gives 0.
    if (!any)
        return 0;
    // So 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(negative ? -v : v); // default rounding: halves to even
    return int(qBound(-1e9, r, 1e9));
}

int StationAddress::normaliseText(const QString &text)
{
    // "300" gives 254; "abc" gives 0 and so 1.
    return qBound(Minimum, leadingValue(text), Maximum);
}

} // namespace krv
