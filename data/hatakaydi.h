#pragma once

#include <QString>

// The desk's error log, <veriklasoru()>/tavlora-hata.log (UTF-8): one entry for every error the
// program shows, and for the errors the desk notes without a box (an outage). An entry holds the
// local date and time, the headline the user read and the full text behind it (the server's).
// When the file has grown past the size limit it becomes tavlora-hata.log.1 (the older ones
// move on to .2 and .3; a fourth is dropped) and a new file is started.
//
// Never throws and never shows anything: an entry that cannot be written is lost.
void hataKaydet(const QString &baslik, const QString &ayrinti);

// The log file's path.
QString hataKaydiDosyasi();

// The size in bytes past which the log is rotated: 1 MiB. A test may set a smaller limit; 0
// restores the standard one.
void setHataKaydiSiniri(qint64 bayt);
