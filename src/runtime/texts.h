#pragma once
// Time and date texts, numeric tests and conversions, random numbers.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>

namespace rt {

// "HH:MM:SS AMPM": 12-hour clock, two digits each, the locale's designators ("AM"/"PM").
QString timeText(const QTime &t);
// The same with the designators of the given locale ("AM"/"PM" where it has none).
QString timeText(const QTime &t, const QLocale &locale);
// "dd/mm/yyyy".
QString dateText(const QDate &d);
// "HH:MM:SS" on the 24-hour clock.
QString time24Text(const QTime &t);
// The system's short date and time formats.
QString shortDateText(const QDate &d);
QString systemTimeText(const QTime &t);

// The runtime's test for a numeric text: optional blanks, sign, digits with at most one decimal
// point, optional exponent; an empty text is not numeric.
bool isNumeric(const QString &text);
// The value of a numeric text; throws 13 when it is not numeric.
double toDouble(const QString &text);

// Rounds to the nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);
// Whole-number conversions with halves to even: 16-bit and 32-bit; throw 6 on overflow, 13 when the
// value is no number.
qint16 toInt16(double value);
qint16 toInt16(const QVariant &value);
qint32 toInt32(double value);
qint32 toInt32(const QVariant &value);

// Parses a "H:M:S" text (one or more digits each, blanks around the whole allowed) into a time of
// day; invalid when it is no valid time.
QTime parseTime(const QString &text);

// Random fractions from 0 up to but not including 1; seeded from the clock once.
void randomize();
double rnd();
void setRandomSource(double (*source)()); // tests: nullptr restores the real one

} // namespace rt
