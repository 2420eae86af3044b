/*
 * Backs up the database to a file through MyDump, behind a cancellable progress dialog, using
 * settings from the ini file's Program section. yedekal builds a timestamped name in the
 * configured folder, writes the dump, records today as sonyedektarih, and only then prunes old
 * automatic backups. Each kind of failure ends in a message and an early return.
 * otomatikYedekKontrol counts the days since sonyedektarih and calls yedekal once they reach
 * yedekgun (default 7). geriYuklemeOncesiYedek writes a copy marked with the before-restore
 * ending, and yedekDosyasiYukle loads a file.
 */
#include "otomatikyedek.h"

#include "clock.h"
#include "datamodule.h"
#include "dump.h"
#include "dumpfiles.h"
#include "errors.h"
#include "hatakaydi.h"
#include "inifile.h"
#include "textutil.h"
#include "uiservices.h"
#include "vthata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>

namespace
{

const QString Program = QStringLiteral("Program");

// A progress dialog that appears when the work takes more than a moment; its button cancels.
class YedekIlerleme
{
public:
    YedekIlerleme(const QString &metin, QWidget *parent)
        : m_dialog(metin, QStringLiteral("İptal"), 0, 1000, parent)
    {
        m_dialog.setObjectName(QStringLiteral("yedekIlerleme"));
        m_dialog.setWindowTitle(UiServices::applicationTitle());
        m_dialog.setWindowModality(Qt::WindowModal);
        // Work that finishes within 500 ms never shows the dialog.
        m_dialog.setMinimumDuration(500);
        // With auto reset and auto close off, reaching the top does not hide or reset the dialog;
        // the dump's end decides.
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
    }

    DumpProgressFn fn()
    {
        return [this](const DumpProgress &p) {
            // A total of 0 is raised to 1, which avoids a division by zero.
            const qint64 total = qMax<qint64>(p.total, 1);
            // done 250 of total 1000 gives 250; done equal to total gives 1000, which is capped at
            // 999.
            m_dialog.setValue(int(qBound(qint64(0), p.done * 1000 / total, qint64(999))));
            // The callback returns false once İptal has been pressed.
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

QString yedekDosyaAdi(const QString &klasor, const QDateTime &an, const QString &son)
{
    // The date and time texts are cut by position into day-month-year_hour-minute-second joined by
    // "-". This relies on two-digit fields at offsets 0 and 3 and on the year at offset 6.
    const QString tarih = kisaTarih(an.date());
    const QString saat = uzunSaat(an.time());
    return klasor + QDir::separator() + tarih.mid(0, 2) + QLatin1Char('-') + tarih.mid(3, 2)
        + QLatin1Char('-') + tarih.mid(6, 4) + QLatin1Char('_') + saat.mid(0, 2) + QLatin1Char('-')
        + saat.mid(3, 2) + QLatin1Char('-') + saat.mid(6, 4) + son;
}

QString varsayilanYedekKlasoru()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\");
#else
    return QDir::homePath();
#endif
}

QString yedekKlasoru(const QString &metin)
{
    // A blank or whitespace-only setting falls back to the platform default.
    return metin.trimmed().isEmpty() ? varsayilanYedekKlasoru() : metin;
}

YedekKlasoruYok::YedekKlasoruYok(const QString &klasor)
    : FileError(QStringLiteral("Yedekleme klasörü bulunamadı: %1").arg(QDir::toNativeSeparators(klasor)))
{
}

void yedekKlasoruDenetle(const QString &klasor)
{
    // A missing path, or one that names a file, throws.
    if (!QFileInfo(klasor).isDir())
        throw YedekKlasoruYok(klasor);
}

bool yedekSikistirilsin(IniFile &ayarlar)
{
    // Only the exact text "1" turns compression on.
    return ayarlar.readString(Program, QStringLiteral("yedeksikistir")) == QLatin1String("1");
}

int saklanacakYedekSayisi(IniFile &ayarlar)
{
    bool sayi = false;
    // A value that is not a number, or a negative one, gives 14; "0" is accepted as it stands.
    const int n = ayarlar.readString(Program, QStringLiteral("yedeksakla"), QStringLiteral("14")).trimmed().toInt(&sayi);
    return sayi && n >= 0 ? n : 14;
}

QString boyutMetni(qint64 bayt)
{
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Below 1 MiB the size rounds up to whole KB, so 1 byte reads "1 KB" and 1500 reads "2 KB".
    // From 1 MiB up it shows MB with one decimal, so 1572864 reads "1,5 MB".
    if (bayt < 1024 * 1024)
        return tr.toString((bayt + 1023) / 1024) + QStringLiteral(" KB");
    return tr.toString(double(bayt) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

void yedekDosyasiYaz(const QString &dosya, QWidget *parent, bool sikistir)
{
    YedekIlerleme ilerleme(QStringLiteral("Yedekleniyor..."), parent);
    MyDump dump(dm().connectionSettings());
    dump.setProgress(ilerleme.fn());
    dump.backupToFile(dosya, sikistir);
}

QString geriYuklemeOncesiYedek(const QString &klasor, bool sikistir, QWidget *parent)
{
    // The folder is checked before any name is built or any file is written.
    yedekKlasoruDenetle(klasor);
    const QString dosya = yedekDosyaAdi(klasor, Clock::now(),
        QLatin1String(BeforeRestoreEnding) + (sikistir ? QLatin1String(CompressedSuffix) : QLatin1String()));
    yedekDosyasiYaz(dosya, parent, sikistir);
    return dosya;
}

void yedekDosyasiYukle(const QString &dosya, QWidget *parent)
{
    YedekIlerleme ilerleme(QStringLiteral("Yedek yükleniyor..."), parent);
    MyDump dump(dm().connectionSettings());
    dump.setProgress(ilerleme.fn());
    dump.restoreFromFile(dosya);
}

void yedekal(IniFile &ayarlar, QWidget *parent)
{
    const QString baslik = QStringLiteral("Yedekleme İşlemi");
    QString dosya;
    // dosya lives outside the try so the success message can name the file.
    try {
        const QString klasor = yedekKlasoru(ayarlar.readString(Program, QStringLiteral("yedekklasor")));
        yedekKlasoruDenetle(klasor);
        const bool sikistir = yedekSikistirilsin(ayarlar);
        dosya = yedekDosyaAdi(klasor, Clock::now(),
            QLatin1String(OtomatikYedekSonu) + (sikistir ? QLatin1String(CompressedSuffix) : QLatin1String()));
        yedekDosyasiYaz(dosya, parent, sikistir);
        // The date is written only after the dump has been written without throwing.
        ayarlar.writeString(Program, QStringLiteral("sonyedektarih"), kisaTarih(Clock::today()));
        // Only now that the new one is whole do the oldest automatic backups go.
        pruneAutomaticBackups(klasor, saklanacakYedekSayisi(ayarlar));
    } catch (const YedekKlasoruYok &e) {
        const QString metin = QStringLiteral("Yedekleme yapılamadı\n%1").arg(e.message());
        hataKaydet(metin, QString());
        ui().message(metin, baslik);
        return;
    } catch (const DbError &e) {
        const VtHataMetni m = vtHataKaydet(e, QStringLiteral("Yedekleme yapılamadı"));
        ui().message(m.baslik, baslik, m.ayrinti);
        return;
    } catch (const DumpCancelled &) {
        // A cancelled backup shows a message but is not logged.
        ui().message(QStringLiteral("Yedekleme yapılamadı"), baslik);
        return;
    } catch (const AppError &e) {
        hataKaydet(QStringLiteral("Yedekleme yapılamadı"), e.message());
        ui().message(QStringLiteral("Yedekleme yapılamadı"), baslik, e.message());
        return;
    }
    ui().message(QStringLiteral("Yedekleme Başarı İle Yapıldı.\n%1").arg(QDir::toNativeSeparators(dosya)), baslik);
}

void otomatikYedekKontrol(IniFile *ayarlar, QWidget *parent)
{
    if (!ayarlar)
        return; // no settings accessor: nothing stored, so nothing is due
    const QDate bugun = Clock::today();
    int gun = 0;
    int aralik = 0;
    try {
        // A missing sonyedektarih reads as today, so gun is 0 and nothing is due until yedekgun
        // days pass; yedekgun 0 still triggers.
        const QDate son
            = kisaTarihCevir(ayarlar->readString(Program, QStringLiteral("sonyedektarih"), kisaTarih(bugun)));
        gun = gunfarki(son, bugun);
        const QString metin = ayarlar->readString(Program, QStringLiteral("yedekgun"), QStringLiteral("7"));
        bool tamsayi = false;
        aralik = metin.trimmed().toInt(&tamsayi);
        // A yedekgun that is not an integer is not treated as a number; it throws instead.
        if (!tamsayi)
            throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(metin));
    } catch (const AppError &) {
        ui().info(QStringLiteral("Hatalı Bir İşlem Gerçekleştirildi, Yedekleme Yapılamadı"));
        return;
    }
    // Last backup 7 days ago with yedekgun 7 gives 7 >= 7, so a backup runs; a yedekgun of 0 or
    // below makes every check due.
    if (gun >= aralik)
        yedekal(*ayarlar, parent);
}
