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
// Reads a date as an operator types it: "14.12.2026", "14/12/26", "5.1.2017", or the digits
// alone, "14122026" and "141226". A two-digit year below 50 is 20xx, else 19xx. With
// fullYear, only a four-digit year counts (a date still being typed is not read early).
// An invalid QDate for anything else.
QDate tarihOku(const QString &text, bool fullYear = false);
// The message that refuses a text that is no date.
QString tarihHatasi(const QString &text);
// tarihOku(), throwing ConvertError with tarihHatasi() for a text that is no date.
QDate kisaTarihCevir(const QString &text);

// The folder of the running executable, ending with the platform's separator.
QString programklasoru();
// Points programklasoru() at another folder (tests); an empty text restores the real one.
void setProgramKlasoru(const QString &folder);
// The folder of this desk's own files (the call journal, the error log), created on first use:
// TAVLORA_DATA_DIR when set, else ~/.local/share/tavlora. Ends without a separator.
QString veriklasoru();
// Points veriklasoru() at another folder (tests); an empty text restores the real one.
void setVeriKlasoru(const QString &folder);

// Inclusive day count: from 20 Jan to 25 Jan gives 6, the same day 1, "to" before "from" 0.
int gunfarki(const QDate &from, const QDate &to);
