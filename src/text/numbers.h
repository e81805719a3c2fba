#pragma once

#include <QString>

// The number rules the notes and their settings have always used.
namespace Numbers {

// Leading-number parse: spaces and tabs are ignored wherever they stand; an
// optional sign, digits, an optional decimal mark ("." or ",") and digits,
// an optional exponent (E or e, optional sign, digits) are read, and reading
// stops at the first other character. No leading number reads as 0.
double parseLeading(const QString &text);

// Rounds to the nearest integer, a half going to the even neighbour.
long long roundHalfEven(double value);

// Integer division: both operands rounded half to even first, then the
// quotient with its remainder dropped (towards zero). A zero divisor gives 0.
long long intDiv(double a, double b);

// A general number in the user's locale: no group separators, a minus sign
// for negatives, the locale's decimal separator before a fraction, whole
// values without a decimal part, at most seven significant digits.
QString formatGeneral(double value);

} // namespace Numbers
