/*
 * Checks the Numbers functions that read the number at the start of a text, round it to a whole
 * number, divide whole numbers and write a number for the user's locale. They are used in a chain,
 * so the tests also follow values across them: what parsing yields must be roundable even at the
 * extremes, and what formatting writes must parse back to the same value. Formatting depends on
 * the process-wide default locale, which the NumbersFormat fixture changes and then puts back.
 */
#include "text/numbers.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct ParseCase {
    const char *text;
    double expected;
};

// Parsing keeps the longest start of the text that forms a number and ignores the rest, so "12abc"
// gives 12 and "0x1A" stops at the x with 0. A zero mantissa stays 0 however large its exponent.
// Exact comparison is sound here because the expected values are all exactly representable as
// doubles.
TEST(NumbersParse, LeadingNumberTable)
{
    const std::vector<ParseCase> cases = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"--5", 0},
        {"0x1A", 0},
        {"1890", 1890},
        {"65535", 65535},
        {"-2147483640", -2147483640.0},
        {"8.25", 8.25},
        {"8,25", 8.25},      // the stored default, and files written under a decimal comma
        {" 1 2", 12},        // blanks inside the number are skipped
        {"\t-\t3 ,5", -3.5}, // tabs too, around the sign and the mark
        {"+7", 7},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1,5.3", 1.5},      // one mark only
        {"1.5,3", 1.5},
        {"12abc", 12},
        {"1e3", 1000},
        {"1E+2x", 100},
        {"2.5e-1", 0.25},
        {"1 e 2", 100},
        {"1e", 1},           // a letter without exponent digits ends the number
        {"1e+", 1},
        {"1ex", 1},
        {"9,75", 9.75},
        {"007", 7},
        {"1e-400", 0},
        {"0e999999999999999999999", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Numbers::parseLeading(QString::fromLatin1(c.text)), c.expected);
    }
}

// -0.0 compares equal to 0.0, so the equality check alone would let a negative zero through;
// signbit tells them apart. "-1e-400" belongs here because it is too small for a double and
// underflows to zero with its sign.
TEST(NumbersParse, NoNegativeZero)
{
    for (const char *text : {"-0", "-0.0", "-1e-400", "- 0e5"}) {
        SCOPED_TRACE(text);
        const double v = Numbers::parseLeading(QString::fromLatin1(text));
        EXPECT_EQ(v, 0.0);
        EXPECT_FALSE(std::signbit(v));
        EXPECT_EQ(Numbers::formatGeneral(v), QStringLiteral("0"));
    }
}

TEST(NumbersParse, HugeValuesStayFiniteAndRoundWithoutOverflow)
{
    const double max = std::numeric_limits<double>::max();
    // About 1e300, still below the largest double of roughly 1.8e308, so it must come out as its
    // real size and not be clamped.
    const QString manyDigits = QString(300, QLatin1Char('9'));
    const std::vector<ParseCase> cases = {
        {"1e400", max},
        {"-1e400", -max},
        {"1e99999999999999999999999", max},
        {"0.0001e400", max},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const double v = Numbers::parseLeading(QString::fromLatin1(c.text));
        // Beyond the range of double the result is the largest finite value with the right sign,
        // not infinity.
        EXPECT_EQ(v, c.expected);
        // The conversion that follows every parse must be defined.
        EXPECT_EQ(Numbers::roundHalfEven(v), v > 0 ? std::numeric_limits<long long>::max()
                                                   : std::numeric_limits<long long>::min());
    }
    const double v = Numbers::parseLeading(manyDigits);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(v, 9.9e299);
}

struct RoundCase {
    double value;
    long long expected;
};

// Adding 0.5 and taking the floor fails twice here: 0.49999999999999994 + 0.5 is rounded up to
// 1.0, and 4503599627370497 + 0.5 becomes 4503599627370498, as doubles of that size have no
// halves. 9223372036854775808.0 is one more than long long holds and gives the maximum, while its
// negative is exactly the minimum. NaN gives 0.
TEST(NumbersRound, HalfGoesToEvenNeighbour)
{
    const std::vector<RoundCase> cases = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},    {-0.5, 0},  {-1.5, -2},
        {-2.5, -2}, {0.4, 0},   {0.6, 1},   {-2.6, -3},  {3.0, 3},   {-1.0, -1},
        {0.49999999999999994, 0}, // the trap of floor(x + 0.5)
        {4503599627370497.0, 4503599627370497LL},
        {1e300, std::numeric_limits<long long>::max()},
        {-1e300, std::numeric_limits<long long>::min()},
        {9223372036854775808.0, std::numeric_limits<long long>::max()},
        {-9223372036854775808.0, std::numeric_limits<long long>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<long long>::max()},
        {std::nan(""), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Numbers::roundHalfEven(c.value), c.expected);
    }
}

struct DivCase {
    double a;
    double b;
    long long expected;
};

// Both operands are rounded half to even before dividing, so 5 by 0.4 is a division by 0 and gives
// 0, not 12. In the last row the operands become the long long minimum and -1, whose true quotient
// is one above the maximum.
TEST(NumbersIntDiv, RoundsOperandsThenDropsRemainder)
{
    const std::vector<DivCase> cases = {
        {7, 2, 3},
        {-7, 2, -3},       // towards zero
        {7, -2, -3},
        {2.5, 1, 2},       // 2.5 rounds to 2 first
        {3.5, 1.5, 2},     // 4 \ 2
        {6315, 2, 3157},
        {5, 0.4, 0},       // divisor rounds to 0: no division
        {5, 0, 0},
        {-1e300, -1, std::numeric_limits<long long>::max()}, // no overflow trap
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " \\ " << c.b);
        EXPECT_EQ(Numbers::intDiv(c.a, c.b), c.expected);
    }
}

// Sets the locale for one test and puts the test run's French one back.
class NumbersFormat : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a foreign locale cannot leak into the tests that
    // follow in the same process.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    static void useLocale(const char *name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
};

struct FormatCase {
    double value;
    const char *french;
    const char *english;
};

// 1234567 just fits the seven significant digits; 123456789 does not, so it turns to exponent form
// with its last kept digit rounded up, 1.234568e+08.
TEST_F(NumbersFormat, GeneralFormatTable)
{
    const std::vector<FormatCase> cases = {
        {1890, "1890", "1890"},
        {8.25, "8,25", "8.25"},
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {-300, "-300", "-300"},
        {100000, "100000", "100000"},       // no group separator
        {1234567, "1234567", "1234567"},
        {0.1, "0,1", "0.1"},
        {1.0 / 3.0, "0,3333333", "0.3333333"}, // seven significant digits
        {123456789, "1,234568e+08", "1.234568e+08"},
        {9.75, "9,75", "9.75"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        useLocale("fr_FR");
        EXPECT_EQ(Numbers::formatGeneral(c.value), QString::fromLatin1(c.french));
        useLocale("en_US");
        EXPECT_EQ(Numbers::formatGeneral(c.value), QString::fromLatin1(c.english));
    }
}

// Whatever the user's locale, a written number must read back as itself:
// some locales write U+2212 for minus or native digits, which the reader
// and the settings file's code page cannot take.
TEST_F(NumbersFormat, WrittenNumbersReadBackInEveryLocale)
{
    // Each value fits in seven significant digits, otherwise formatting would round it and it
    // could not read back equal.
    const std::vector<double> values = {-300, 8.25, 9.75, -1.5, 57600, 0.5, 1234567};
    for (const char *name : {"fr_FR", "en_US", "de_DE", "de_CH", "sv_SE", "fi_FI", "nb_NO", "ar_EG", "fa_IR", "bn_BD"}) {
        useLocale(name);
        for (double v : values) {
            SCOPED_TRACE(testing::Message() << name << " " << v);
            const QString text = Numbers::formatGeneral(v);
            for (QChar c : text)
                EXPECT_LT(c.unicode(), 0x80) << qPrintable(text);
            // Compared exactly, not within a tolerance: a lost sign or a misread decimal mark
            // shows up here.
            EXPECT_EQ(Numbers::parseLeading(text), v) << qPrintable(text);
        }
    }
}

TEST_F(NumbersFormat, SwedishKeepsItsCommaButNotItsMinus)
{
    useLocale("sv_SE");
    EXPECT_EQ(Numbers::formatGeneral(-1.5), QStringLiteral("-1,5"));
}

} // namespace
