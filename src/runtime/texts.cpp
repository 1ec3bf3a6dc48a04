/*
 * Turns times, dates and numbers into text and back, and supplies random fractions. Numeric text
 * passes one check of its form before it is converted, and the whole-number conversions then round
 * the double and test its range. Numeric failures are thrown, while a time that cannot be parsed
 * comes back as an invalid QTime. The random functions share one generator, which a replacement
 * source overrides while it is set.
 */
#include "runtime/texts.h"

#include "runtime/clock.h"
#include "runtime/error.h"

#include <QRandomGenerator>
#include <QStringList>

#include <cmath>
#include <limits>

namespace rt {

QString timeText(const QTime &t)
{
    return timeText(t, QLocale::system());
}

QString timeText(const QTime &t, const QLocale &locale)
{
    if (!t.isValid())
        return QString();
    // Hours 0 and 12 both show as 12: 00:05:09 gives "12:05:09 AM" and 13:00:00 gives "01:00:00
    // PM".
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    QString designator = t.hour() < 12 ? locale.amText() : locale.pmText();
    if (designator.isEmpty())
        designator = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(designator);
}

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString time24Text(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString shortDateText(const QDate &d)
{
    return QLocale::system().toString(d, QLocale::ShortFormat);
}

QString systemTimeText(const QTime &t)
{
    return QLocale::system().toString(t, QLocale::ShortFormat);
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The text without the blanks around it.
QStringView trimBlanks(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.sliced(from, to - from);
}

qsizetype skipDigits(QStringView s, qsizetype i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

bool isNumber(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    const qsizetype intStart = i;
    i = skipDigits(s, i);
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" fail.
    qsizetype digits = i - intStart;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        const qsizetype fracStart = ++i;
        i = skipDigits(s, i);
        digits += i - fracStart;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            ++i;
        const qsizetype expStart = i;
        i = skipDigits(s, i);
        // An exponent letter needs at least one digit after it: "1e5" passes, "1e" and "1e+" do
        // not.
        if (i == expStart)
            return false;
    }
    return i == s.size();
}

template <typename Int> Int toWhole(double value)
{
    // NaN compares false with both limits below and would reach the cast, so it is caught first.
    if (std::isnan(value))
        throw Error(err::Overflow);
    const double r = roundHalfEven(value);
    // The range is tested after rounding. For 16 bits, 32767.4 becomes 32767 and fits, 32767.5
    // becomes 32768 and overflows, and -32768.5 goes to the even -32768 and fits. Infinity comes
    // through the rounding unchanged and fails here.
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        throw Error(err::Overflow);
    return static_cast<Int>(r);
}

template <typename Int> Int toWhole(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0; // an empty value counts as zero
    case QMetaType::Bool:
        // True counts as -1, not 1.
        return value.toBool() ? Int(-1) : Int(0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return toWhole<Int>(value.toDouble());
    case QMetaType::QString:
        // An empty string is not an empty value: it throws TypeMismatch here, where an invalid
        // QVariant gives 0.
        return toWhole<Int>(toDouble(value.toString()));
    default:
        throw Error(err::TypeMismatch);
    }
}

} // namespace

bool isNumeric(const QString &text)
{
    return isNumber(trimBlanks(text));
}

double toDouble(const QString &text)
{
    const QStringView s = trimBlanks(text);
    if (!isNumber(s))
        throw Error(err::TypeMismatch);
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever the system uses. The form is
    // already checked, so "1e999" fails as Overflow and not as TypeMismatch.
    const double value = QLocale::c().toDouble(s, &ok);
    if (!ok || std::isinf(value))
        throw Error(err::Overflow);
    return value;
}

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // Floor keeps the fraction between 0 and 1 for negatives too: -2.5 gives -3 and 0.5, and as -3
    // is odd the result is -2.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

qint16 toInt16(double value)
{
    return toWhole<qint16>(value);
}

qint16 toInt16(const QVariant &value)
{
    return toWhole<qint16>(value);
}

qint32 toInt32(double value)
{
    return toWhole<qint32>(value);
}

qint32 toInt32(const QVariant &value)
{
    return toWhole<qint32>(value);
}

QTime parseTime(const QString &text)
{
    const QStringView s = trimBlanks(text);
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (QStringView part : s.split(QLatin1Char(':'))) {
        // The count is tested before a fourth part could be stored. Nine digits at most keep
        // toInt() within 32 bits, and the digit test refuses signs and inner blanks.
        if (count == 3 || part.isEmpty() || part.size() > 9 || skipDigits(part, 0) != part.size())
            return QTime();
        parts[count++] = part.toInt();
    }
    if (count != 3 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return QTime();
    return QTime(parts[0], parts[1], parts[2]);
}

namespace {

double (*randomSource)() = nullptr;

QRandomGenerator &generator()
{
    // Without randomize() every run draws the same sequence.
    static QRandomGenerator g(1u);
    return g;
}

} // namespace

void randomize()
{
    // The 64-bit clock value is split into two 32-bit seed words. Assigning through the reference
    // restarts the generator that rnd() draws from.
    const quint64 ms = static_cast<quint64>(now().toMSecsSinceEpoch());
    const quint32 seed[2] = {static_cast<quint32>(ms), static_cast<quint32>(ms >> 32)};
    generator() = QRandomGenerator(seed, seed + 2);
}

double rnd()
{
    // While a source is set, randomize() has no effect on the results.
    if (randomSource)
        return randomSource();
    return generator().generateDouble();
}

void setRandomSource(double (*source)())
{
    randomSource = source;
}

} // namespace rt
