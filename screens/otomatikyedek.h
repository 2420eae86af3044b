#pragma once

#include "errors.h"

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
// The folder as typed; an empty text means the default backup folder, never the root.
QString yedekKlasoru(const QString &metin);
// The backup folder does not exist; the message names it, in Turkish, for the user.
class YedekKlasoruYok : public FileError
{
public:
    explicit YedekKlasoruYok(const QString &klasor);
};
// Throws YedekKlasoruYok when `klasor` is no existing folder: the program never creates the
// backup folder.
void yedekKlasoruDenetle(const QString &klasor);
// "yedeksikistir" = "1": backups are written gzip-compressed (".sql.gz").
bool yedekSikistirilsin(IniFile &ayarlar);
// "yedeksakla": how many automatic backups the folder keeps; 14 by default, 0 keeps all.
int saklanacakYedekSayisi(IniFile &ayarlar);
// "1.234 KB" / "12,5 MB", the way the backup screen shows a file's size.
QString boyutMetni(qint64 bayt);

// One backup into `dosya` on its own connection, with a progress dialog over `parent`.
// Throws AppError (DumpCancelled when the user cancels); no file is left under that name then.
void yedekDosyasiYaz(const QString &dosya, QWidget *parent, bool sikistir = false);
// The backup taken just before a restore, into `klasor`, named so that it is recognised
// (..._geriyuklemeoncesi_tavlora.sql). Returns its path; throws like yedekDosyasiYaz.
QString geriYuklemeOncesiYedek(const QString &klasor, bool sikistir, QWidget *parent);
// A restore from `dosya` with a progress dialog. Throws at the first refused statement.
void yedekDosyasiYukle(const QString &dosya, QWidget *parent);

// `yedekal` of the main screen: one backup into "yedekklasor" with the automatic ending, then
// "sonyedektarih" := today, the older automatic backups beyond "yedeksakla" are deleted, and
// the message "Yedekleme Başarı İle Yapıldı." names the file; on failure the message
// "Yedekleme yapılamadı" and "sonyedektarih" keeps its value.
void yedekal(IniFile &ayarlar, QWidget *parent);

// The automatic check of the main screen's start: a backup through `yedekal` when
// gunfarki("sonyedektarih", today) >= "yedekgun". A missing "sonyedektarih" means today, a
// missing "yedekgun" means 7 days; a stored text that is no date or no whole number gives
// "Hatalı Bir İşlem Gerçekleştirildi, Yedekleme Yapılamadı" and no backup.
void otomatikYedekKontrol(IniFile *ayarlar, QWidget *parent);
