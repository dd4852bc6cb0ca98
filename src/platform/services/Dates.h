#pragma once
#include <QDate>
#include <QDateTime>
#include <optional>
#include <string>
#include <string_view>

// The app's fixed date texts. Digits and separators never depend on the machine's locale;
// weekday names come from a fixed pt-BR table.

std::string FormatDayMonth(const QDateTime& t);       // "04/03"
std::string FormatDayMonthYear(const QDateTime& t);   // "04/03/2024"
std::string FormatHourMinute(const QDateTime& t);     // "09:05"
std::string FormatHourH(const QDateTime& t);          // "09h05"
std::string FormatDateAndTime(const QDateTime& t);    // "04/03/2024 - 09:05"

// "dom" "seg" "ter" "qua" "qui" "sex" "sáb" (UTF-8); empty for an invalid date.
std::string WeekdayShortPtBr(const QDate& d);
// The same with its first letter upper-cased: "Seg", "Sáb".
std::string WeekdayShortPtBrCapitalized(const QDate& d);

// The server's date-and-time texts: "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "dd/MM/yyyy
// HH:mm", leniently: one- or two-digit day, month and hour, seconds and fractions optional, a
// date alone is midnight, blanks around are ignored. A trailing "Z" or "+hh:mm" is honoured and
// the result turned to local time; without one the text is local time. Nullopt when the text is
// not such a date or names a day or time that does not exist.
std::optional<QDateTime> ParseServerDateTime(std::string_view text);

// The chat's form: year, month, day, hour, minute and second joined by "-", no padding
// ("2024-3-4-9-5-0"), local time.
std::string FormatDashedDateTime(const QDateTime& t);
std::optional<QDateTime> ParseDashedDateTime(std::string_view text);
