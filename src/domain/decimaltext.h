#pragma once
// Exact decimal rounding for the value labels: a quotient of whole numbers written with a
// fixed number of decimals, exact halves to the even neighbour. Computing on whole numbers
// keeps 30 kPa at 4.4 psi (30 · 29 / 200 = 4.35 exactly, which a binary double holds as
// 4.3499…).
#include <QString>
#include <QtGlobal>
#include <optional>

namespace krv {

// numerator / denominator with `decimals` digits after the point (none when 0), rounded half
// to even. denominator must not be 0; a negative quotient keeps its sign ("-0.0" never shows).
QString decimalText(qint64 numerator, qint64 denominator, int decimals);

// A number that is a short decimal (a typed "500.5") as an exact fraction numerator / 10^n,
// n at most 9. nullopt when it has no such form (not finite, more digits, too large).
struct DecimalFraction {
    qint64 numerator;
    qint64 denominator;
};
std::optional<DecimalFraction> decimalFraction(double v);

// v · factorNumerator / factorDenominator with `decimals` digits, exactly when v is a short
// decimal (otherwise through the binary value).
QString scaledDecimalText(double v, qint64 factorNumerator, qint64 factorDenominator, int decimals);

} // namespace krv
