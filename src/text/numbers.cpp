#include "text/numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Numbers {

double parseLeading(const QString &text)
{
    // Gather the number's characters in the form from_chars reads (C locale,
    // "." as the mark), skipping the blanks that may stand anywhere in it.
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&](qsizetype &k) {
        while (k < n && (text.at(k) == QLatin1Char(' ') || text.at(k) == QLatin1Char('\t')))
            ++k;
    };
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };

    std::string mantissa;
    bool negative = false;
    skipBlanks(i);
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool seenDigit = false;
    bool seenMark = false;
    bool nonZero = false;
    long long order = 0; // the value lies below 10^order: decides overflow from underflow
    for (;;) {
        skipBlanks(i);
        if (i >= n)
            break;
        const QChar c = text.at(i);
        if (isDigit(c)) {
            seenDigit = true;
            mantissa.push_back(char(c.unicode()));
            if (c != QLatin1Char('0'))
                nonZero = true;
            if (!seenMark && nonZero)
                ++order;
            else if (seenMark && !nonZero)
                --order;
        } else if (!seenMark && (c == QLatin1Char('.') || c == QLatin1Char(','))) {
            // Both marks are read: the default "8,25" and files written under
            // a decimal comma mean 8.25, not 8.
            seenMark = true;
            mantissa.push_back('.');
        } else {
            break;
        }
        ++i;
    }
    if (!seenDigit)
        return 0.0;

    // The exponent counts only when digits follow the letter and its sign;
    // otherwise the number ends before the letter.
    long long exponent = 0;
    if (i < n && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
        qsizetype j = i + 1;
        skipBlanks(j);
        bool expNegative = false;
        if (j < n && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+'))) {
            expNegative = text.at(j) == QLatin1Char('-');
            ++j;
        }
        for (;;) {
            skipBlanks(j);
            if (j >= n || !isDigit(text.at(j)))
                break;
            // Capped far below overflow: anything this large is out of range anyway.
            if (exponent < 100000000)
                exponent = exponent * 10 + (text.at(j).unicode() - '0');
            ++j;
        }
        if (expNegative)
            exponent = -exponent;
    }

    if (!nonZero)
        return 0.0;
    if (exponent != 0) {
        mantissa.push_back('e');
        mantissa += std::to_string(exponent);
    }
    double value = 0.0;
    const auto result = std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // A value past the double range stays finite so that every caller
        // can go on computing with it; one below it is 0.
        value = (order + exponent > 0) ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    if (negative)
        value = -value;
    return value + 0.0; // an underflow to zero keeps no sign
}

long long roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    double r = std::round(value); // half away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0);
    // 2^63 is exact as a double; anything at or past it would be undefined
    // when converted.
    constexpr double limit = 9223372036854775808.0;
    if (r >= limit)
        return std::numeric_limits<long long>::max();
    if (r < -limit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}

long long intDiv(double a, double b)
{
    const long long x = roundHalfEven(a);
    const long long y = roundHalfEven(b);
    if (y == 0)
        return 0;
    if (x == std::numeric_limits<long long>::min() && y == -1)
        return std::numeric_limits<long long>::max();
    return x / y;
}

QString formatGeneral(double value)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    QString text = QString::number(value, 'g', 7);
    // Only the decimal mark follows the locale. Digits and the minus sign stay
    // ASCII, and a mark the reader would not take (or that the settings
    // file's code page cannot hold) falls back to ".", so what is written
    // always reads back: a locale's U+2212 minus or native digits would turn
    // a stored place or size into 0, or make the write fail.
    const QString mark = QLocale().decimalPoint();
    if (mark == QLatin1String(","))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace Numbers
