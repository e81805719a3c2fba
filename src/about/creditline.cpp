#include "about/creditline.h"

#include <array>

namespace {

// 55 characters in an order of our own: digits backwards, a space, the
// lower-case letters by steps of seven, three signs, A to O backwards.
QString creditAlphabet()
{
    QString alphabet;
    alphabet.reserve(55);
    for (char c = '9'; c >= '0'; --c)
        alphabet += QLatin1Char(c);
    alphabet += QLatin1Char(' ');
    for (int i = 0; i < 26; ++i)
        alphabet += QLatin1Char(char('a' + (i * 7) % 26));
    alphabet += QLatin1Char('(');
    alphabet += QLatin1Char('\'');
    alphabet += QLatin1Char(')');
    for (char c = 'O'; c >= 'A'; --c)
        alphabet += QLatin1Char(c);
    return alphabet;
}

constexpr std::array<int, 23> CreditPositions = {37, 15, 39, 10, 43, 38, 11, 36, 19, 20, 27, 19,
                                                 32, 10, 30, 19, 21, 10, 24, 13, 36, 19, 21};

} // namespace

QString buildCreditLine()
{
    const QString alphabet = creditAlphabet();
    QString line;
    line.reserve(int(CreditPositions.size()));
    for (int position : CreditPositions)
        line += alphabet.at(position);
    return line;
}
