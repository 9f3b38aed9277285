#pragma once
// How the tool reads numbers typed by the user and rounds fractional numbers.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace krv {

// The number a typed text spells: blanks, tabs and line feeds are ignored, "&H"/"&O" read hex
// or octal, reading stops at the first character that cannot continue the number, no digits
// give 0.
double typedNumber(const QString &text);
// Shortest decimal form of a number ("4.5", "12", "0").
QString shortestDecimal(double v);
// Whole number, exact halves to the even neighbour. Values beyond qint64 saturate at its
// limits (so any range check of the caller refuses them); NaN gives 0.
qint64 roundHalfEven(double v);
// Strict decimal text (blanks around allowed) as a number; nullopt when it is not one.
std::optional<double> parseDecimal(const QString &text);
// Leading whole value of a text ("12ab" 12, "" and "abc" 0, " 7" 7, "-3" -3, "2.5" 2); a
// fraction is rounded halves to even, the result kept within +-1e9.
int leadingValue(const QString &text);

// Temperature in °F for a °C value: the whole part (rounded down) of c * 9/5 + 32.
int fahrenheit(int celsius);

} // namespace krv
