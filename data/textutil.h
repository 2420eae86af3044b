#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The three text forms of dates and times, and the small helpers around the program folder.

// Year-month-day without leading zeros: 5 January 2017 gives "2017-1-5".
QString TarihSet(const QDate &date);

// Short date in the Turkish form dd.MM.yyyy, whatever the machine's locale.
QString kisaTarih(const QDate &date);
// Long time in the Turkish form HH:mm:ss, whatever the machine's locale.
QString uzunSaat(const QTime &time);
// Parses a short date (d.M.yyyy, also with two-digit parts); throws ConvertError
// "'%s' is not a valid date" for anything else.
QDate kisaTarihCevir(const QString &text);

// The folder of the running executable, ending with the platform's separator.
QString programklasoru();
// Points programklasoru() at another folder (tests); an empty text restores the real one.
void setProgramKlasoru(const QString &folder);

// Inclusive day count: from 20 Jan to 25 Jan gives 6, the same day 1, "to" before "from" 0.
int gunfarki(const QDate &from, const QDate &to);
