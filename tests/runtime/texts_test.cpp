/*
 * Checks how the runtime turns times, dates and numbers into text and back, how it rounds, and
 * where its random numbers come from. Most tests are tables with the limits and odd spellings as
 * rows. Number conversions report bad input by throwing rt::Error, which errorOf turns into a
 * number to compare; parseTime answers with an invalid QTime instead. The random tests exchange
 * the source or the clock for the whole process, and their fixture puts both back.
 */
#include "runtime/clock.h"
#include "runtime/error.h"
#include "runtime/texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const rt::Error &e) {
        return e.number();
    }
    return 0;
}

TEST(Texts, TimeAndDateTable)
{
    // Hours 0 and 12 are both written as 12, and only the designator tells them apart. From 13 on,
    // 12 is taken off, so 13:05:07 becomes 01:05:07 PM.
    const struct {
        QTime time;
        const char *twelve;
        const char *twentyFour;
    } cases[] = {
        {QTime(0, 30, 0), "12:30:00 AM", "00:30:00"},
        {QTime(0, 0, 0), "12:00:00 AM", "00:00:00"},
        {QTime(9, 5, 3), "09:05:03 AM", "09:05:03"},
        {QTime(11, 59, 59), "11:59:59 AM", "11:59:59"},
        {QTime(12, 0, 0), "12:00:00 PM", "12:00:00"},
        {QTime(13, 5, 7), "01:05:07 PM", "13:05:07"},
        {QTime(23, 59, 59), "11:59:59 PM", "23:59:59"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.twelve);
        EXPECT_EQ(rt::timeText(c.time), QString::fromUtf8(c.twelve));
        EXPECT_EQ(rt::time24Text(c.time), QString::fromUtf8(c.twentyFour));
    }
    // The day comes first, and day and month are filled up to two digits.
    EXPECT_EQ(rt::dateText(QDate(2024, 3, 7)), QStringLiteral("07/03/2024"));
    EXPECT_EQ(rt::dateText(QDate(1999, 12, 31)), QStringLiteral("31/12/1999"));
}

TEST(Texts, TimeTextTakesTheLocaleDesignators)
{
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    // The Korean designators must exist and differ from "PM", or the comparison below could not
    // show that the locale is used.
    ASSERT_FALSE(korean.pmText().isEmpty());
    ASSERT_NE(korean.pmText(), QStringLiteral("PM"));
    EXPECT_EQ(rt::timeText(QTime(13, 5, 7), korean), QStringLiteral("01:05:07 ") + korean.pmText());
    EXPECT_EQ(rt::timeText(QTime(0, 30, 0), korean), QStringLiteral("12:30:00 ") + korean.amText());
}

TEST(Texts, SystemFormatsFollowTheSystemLocale)
{
    // The test program runs in the C locale.
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("C"));
    EXPECT_EQ(rt::shortDateText(QDate(2024, 3, 7)), QStringLiteral("7 Mar 2024"));
    EXPECT_EQ(rt::systemTimeText(QTime(13, 5, 7)), QStringLiteral("13:05:07"));
}

TEST(Texts, IsNumericTable)
{
    // Blanks around the number are allowed, but not inside. A point needs a digit on at least one
    // side, so "1." and ".5" pass and "." does not; an exponent needs digits of its own. A comma
    // is no decimal point.
    const struct {
        const char *text;
        bool numeric;
    } cases[] = {
        {"0", true},     {"1", true},      {"  1  ", true},  {"\t7 ", true},   {"-3", true},
        {"+3", true},    {"1.", true},     {".5", true},     {"-.5", true},    {"1.25", true},
        {"1e3", true},   {"1E-3", true},   {"2.5e+10", true}, {"05", true},
        {"", false},     {"   ", false},   {"abc", false},   {"1e", false},    {"1e+", false},
        {".", false},    {"-", false},     {"+.", false},    {"1.2.3", false}, {"1 2", false},
        {"1a", false},   {"--1", false},   {"e5", false},    {"1,5", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::isNumeric(QString::fromUtf8(c.text)), c.numeric);
    }
}

TEST(Texts, ToDouble)
{
    EXPECT_DOUBLE_EQ(rt::toDouble(QStringLiteral(" 1.5 ")), 1.5);
    EXPECT_DOUBLE_EQ(rt::toDouble(QStringLiteral("1.")), 1.0);
    EXPECT_DOUBLE_EQ(rt::toDouble(QStringLiteral("-.25")), -0.25);
    EXPECT_DOUBLE_EQ(rt::toDouble(QStringLiteral("2E3")), 2000.0);
    EXPECT_EQ(errorOf([] { rt::toDouble(QStringLiteral("abc")); }), rt::err::TypeMismatch);
    EXPECT_EQ(errorOf([] { rt::toDouble(QString()); }), rt::err::TypeMismatch);
    // Well formed but too large for a double, which is an overflow and not a wrong type.
    EXPECT_EQ(errorOf([] { rt::toDouble(QStringLiteral("1e999")); }), rt::err::Overflow);
}

TEST(Texts, RoundHalfEvenTable)
{
    // A value exactly halfway goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2. 2.5001 is past the middle and gives 3. The last value is 2^52 + 1, where doubles have no
    // fraction left; adding 0.5 and cutting off would turn it into the next even number.
    const struct {
        double value;
        double rounded;
    } cases[] = {
        {0.5, 0},     {1.5, 2},     {2.5, 2},      {3.5, 4},     {-0.5, 0},   {-1.5, -2},
        {-2.5, -2},   {254.5, 254}, {255.5, 256},  {0.49, 0},    {0.51, 1},   {2.4999, 2},
        {2.5001, 3},  {-2.6, -3},   {-2.4, -2},    {7, 7},       {-7, -7},    {0, 0},
        {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rt::roundHalfEven(c.value), c.rounded);
    }
    // NaN does not equal itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(rt::roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Texts, ToInt16AndToInt32)
{
    // The range is checked after rounding. 32767.4 becomes 32767 and fits, while 32767.5 goes to
    // the even 32768 and overflows. At the lower end -32768.5 goes to -32768 and fits, but
    // -32768.6 becomes -32769.
    EXPECT_EQ(rt::toInt16(2.5), 2);
    EXPECT_EQ(rt::toInt16(-3.5), -4);
    EXPECT_EQ(rt::toInt16(32767.4), 32767);
    EXPECT_EQ(rt::toInt16(-32768.5), -32768);
    EXPECT_EQ(errorOf([] { rt::toInt16(32767.5); }), rt::err::Overflow);
    EXPECT_EQ(errorOf([] { rt::toInt16(-32768.6); }), rt::err::Overflow);
    EXPECT_EQ(errorOf([] { rt::toInt16(1e10); }), rt::err::Overflow);
    EXPECT_EQ(errorOf([] { rt::toInt16(std::numeric_limits<double>::quiet_NaN()); }), rt::err::Overflow);
    EXPECT_EQ(errorOf([] { rt::toInt16(std::numeric_limits<double>::infinity()); }), rt::err::Overflow);

    EXPECT_EQ(rt::toInt32(2147483646.5), 2147483646);
    EXPECT_EQ(rt::toInt32(-2147483648.5), std::numeric_limits<qint32>::min());
    EXPECT_EQ(errorOf([] { rt::toInt32(2147483647.5); }), rt::err::Overflow);
    EXPECT_EQ(errorOf([] { rt::toInt32(-2147483649.0); }), rt::err::Overflow);
}

TEST(Texts, ToInt16FromValues)
{
    // Text is read as a number and then rounded like one, so "-7.5" gives -8. True is -1. A
    // variant without a value is 0, while an empty string is a type mismatch.
    const struct {
        QVariant value;
        int result;
        int error;
    } cases[] = {
        {QVariant(QStringLiteral(" 12 ")), 12, 0},
        {QVariant(QStringLiteral("0")), 0, 0},
        {QVariant(QStringLiteral("12.5")), 12, 0},
        {QVariant(QStringLiteral("-7.5")), -8, 0},
        {QVariant(2.5), 2, 0},
        {QVariant(3), 3, 0},
        {QVariant(qint64(-32768)), -32768, 0},
        {QVariant(true), -1, 0},
        {QVariant(), 0, 0},
        {QVariant(QStringLiteral("abc")), 0, rt::err::TypeMismatch},
        {QVariant(QString()), 0, rt::err::TypeMismatch},
        {QVariant(QStringLiteral("1 2")), 0, rt::err::TypeMismatch},
        {QVariant(QDate(2024, 1, 1)), 0, rt::err::TypeMismatch},
        {QVariant(40000), 0, rt::err::Overflow},
        {QVariant(QStringLiteral("40000")), 0, rt::err::Overflow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        qint16 got = 0;
        EXPECT_EQ(errorOf([&] { got = rt::toInt16(c.value); }), c.error);
        // After an error got keeps its 0, which says nothing about the conversion.
        if (c.error == 0) {
            EXPECT_EQ(got, c.result);
        }
    }
    // The same text overflows 16 bits in the table above, but fits into 32.
    EXPECT_EQ(rt::toInt32(QVariant(QStringLiteral("40000"))), 40000);
}

TEST(Texts, ParseTimeTable)
{
    // Three parts are required, each of digits only, with extra leading zeros allowed, as in
    // "007". Blanks may surround the whole but not split a part. The hour 99999999999 does not fit
    // into 32 bits and has to be refused, not wrapped round to some valid hour.
    const struct {
        const char *text;
        QTime time; // invalid: no time
    } cases[] = {
        {"7:5:00", QTime(7, 5, 0)},
        {"07:05:00", QTime(7, 5, 0)},
        {"0:0:0", QTime(0, 0, 0)},
        {"23:59:59", QTime(23, 59, 59)},
        {" 12:30:15 ", QTime(12, 30, 15)},
        {"007:05:00", QTime(7, 5, 0)},
        {"24:00:00", QTime()},
        {"12:60:00", QTime()},
        {"12:00:60", QTime()},
        {"", QTime()},
        {"12::00", QTime()},
        {":05:00", QTime()},
        {"12:05:", QTime()},
        {"a:05:00", QTime()},
        {"-1:05:00", QTime()},
        {"12:05", QTime()},
        {"12:05:00:00", QTime()},
        {"1 2:05:00", QTime()},
        {"99999999999:00:00", QTime()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QTime got = rt::parseTime(QString::fromUtf8(c.text));
        EXPECT_EQ(got.isValid(), c.time.isValid());
        if (c.time.isValid()) {
            EXPECT_EQ(got, c.time);
        }
    }
}

double sequence[] = {0.25, 0.5, 0.999};
// Kept outside the function, because the source is handed over as a plain function that has no
// object to hold its position.
int sequenceIndex = 0;
double nextInSequence()
{
    // The index keeps counting while the remainder wraps round the three values, so it also tells
    // how often the function was called.
    return sequence[sequenceIndex++ % 3];
}

class RandomTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so no test leaves its sequence or clock to the next one.
    void TearDown() override
    {
        rt::setRandomSource(nullptr);
        rt::setClock(nullptr);
    }
};

TEST_F(RandomTest, TestsCanSupplyTheSequence)
{
    sequenceIndex = 0;
    rt::setRandomSource(&nextInSequence);
    EXPECT_EQ(rt::rnd(), 0.25);
    EXPECT_EQ(rt::rnd(), 0.5);
    EXPECT_EQ(rt::rnd(), 0.999);
    rt::setRandomSource(nullptr);
    const double real = rt::rnd();
    // Still 3, so the fourth number did not come from the sequence.
    EXPECT_EQ(sequenceIndex, 3);
    EXPECT_GE(real, 0.0);
    EXPECT_LT(real, 1.0);
}

TEST_F(RandomTest, FractionsFromZeroToBelowOne)
{
    // Each starts at the opposite end, so the first draw replaces both.
    double low = 1, high = 0;
    for (int i = 0; i < 10000; ++i) {
        const double r = rt::rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    // With even spread, the chance that none of 10000 draws falls below 0.01 is 0.99^10000, about
    // 2 in 10^44, so a failure here means a fault in the spread.
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);
}

TEST_F(RandomTest, RandomizeSeedsFromTheClock)
{
    rt::FixedClock fixed(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0)));
    rt::setClock(&fixed);
    // Seeds anew and takes three numbers. The braces fix the order of the calls from left to
    // right, so two lists can be compared place by place.
    const auto draw = [] {
        rt::randomize();
        return QList<double>{rt::rnd(), rt::rnd(), rt::rnd()};
    };
    const QList<double> first = draw();
    EXPECT_EQ(draw(), first);
    // One second must be enough for another seed.
    fixed.advanceSeconds(1);
    EXPECT_NE(draw(), first);
}

} // namespace
