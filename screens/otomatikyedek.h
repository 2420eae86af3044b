#pragma once

#include <QDateTime>
#include <QString>

class IniFile;
class QWidget;

// The program's side of the backup: file names, the backup with its progress dialog, the
// automatic check of the main screen's start and `yedekal`.

// Endings of the two kinds of backup file.
inline const char *const EkranYedekSonu = "tavlora.sql"; // taken on the backup screen
inline const char *const OtomatikYedekSonu = "_tavlora.sql"; // taken by the automatic check

// The folder text unchanged, the platform's separator, then day-month-year_hour-minute-second
// taken from the short-date and long-time texts, then the ending:
// /yedek/25-01-2017_15-13-39tavlora.sql.
QString yedekDosyaAdi(const QString &klasor, const QDateTime &an, const QString &son);
// "c:\" on Windows, the user's home folder elsewhere.
QString varsayilanYedekKlasoru();

// One backup into `dosya` on its own connection, with a progress dialog over `parent`.
// Throws AppError (DumpCancelled when the user cancels); no file is left under that name then.
void yedekDosyasiYaz(const QString &dosya, QWidget *parent);
// A restore from `dosya` with a progress dialog. Throws at the first refused statement.
void yedekDosyasiYukle(const QString &dosya, QWidget *parent);

// `yedekal` of the main screen: one backup into "yedekklasor" with the automatic ending, then
// "sonyedektarih" := today and the message "Yedekleme Başarı İle Yapıldı."; on failure the
// message "Yedekleme yapılamadı" and "sonyedektarih" keeps its value.
void yedekal(IniFile &ayarlar, QWidget *parent);

// The automatic check of the main screen's start: a backup through `yedekal` when
// gunfarki("sonyedektarih", today) >= "yedekgun". A missing "sonyedektarih" means today, a
// missing "yedekgun" means 7 days; a stored text that is no date or no whole number gives
// "Hatalı Bir İşlem Gerçekleştirildi, Yedekleme Yapılamadı" and no backup.
void otomatikYedekKontrol(IniFile *ayarlar, QWidget *parent);
