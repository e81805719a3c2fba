#pragma once

#include <QDateTime>
#include <QString>

// Dates as the user reads them: weekday names and separators from the
// user's locale.
namespace Dates {

// The locale's date and time separators ("/" and ":" on a French system).
QString dateSeparator();
QString timeSeparator();

// "DDDD, DD/MM/YYYY": on a French system "mercredi, 17/01/2001".
QString longDate(const QDate &date);

// "dddd, \l\e dd/mm/YYYY \à hh:nn ", ending with a space: on a French
// system "mercredi, le 17/01/2001 à 09:05 ".
QString insertedDateTime(const QDateTime &when);

} // namespace Dates
