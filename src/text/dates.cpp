/*
 * Builds two date texts in a fixed day, month, year order, taking the weekday name and the
 * separators from the default locale. QLocale is asked afresh on each call, so a changed default
 * locale shows in the next text.
 */
#include "text/dates.h"

#include <QLocale>

namespace {

// The first character of a locale format that is neither a letter nor a
// quote: the separator the locale puts between the fields.
QString separatorOf(const QString &format, const QString &fallback)
{
    for (const QChar c : format) {
        // "dd/MM/yyyy" gives "/" and "d. M. yyyy" gives "."; a format of letters, quotes and
        // spaces alone gives the fallback.
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

QString twoDigits(int value)
{
    // 7 becomes "07"; the width is a minimum, so a longer number is not cut.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString Dates::dateSeparator()
{
    return separatorOf(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString Dates::timeSeparator()
{
    return separatorOf(QLocale().timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QString Dates::longDate(const QDate &date)
{
    const QString sep = dateSeparator();
    return QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ")
        + twoDigits(date.day()) + sep + twoDigits(date.month()) + sep
        + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString Dates::insertedDateTime(const QDateTime &when)
{
    // Both are read in the time zone the value itself carries.
    const QDate d = when.date();
    const QTime t = when.time();
    const QString sep = dateSeparator();
    return QLocale().dayName(d.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", le ")
        + twoDigits(d.day()) + sep + twoDigits(d.month()) + sep
        + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
        + QStringLiteral(" à ") + twoDigits(t.hour()) + timeSeparator() + twoDigits(t.minute())
        + QLatin1Char(' ');
}
