#include "hatakaydi.h"

#include "clock.h"
#include "textutil.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace
{
constexpr qint64 StandartSinir = 1024 * 1024;
constexpr int EskiKayitSayisi = 3; // tavlora-hata.log.1 .. .3

qint64 g_sinir = 0;
QMutex g_kilit; // a backup's worker and the desk may write at the same moment

// The log becomes .1, the older ones move on one, the oldest is dropped.
void dondur(const QString &yol)
{
    const auto eski = [&yol](int n) { return yol + QLatin1Char('.') + QString::number(n); };
    QFile::remove(eski(EskiKayitSayisi));
    for (int n = EskiKayitSayisi - 1; n >= 1; --n)
        QFile::rename(eski(n), eski(n + 1));
    QFile::rename(yol, eski(1));
}

QByteArray kayit(const QString &baslik, const QString &ayrinti)
{
    // The headline on the line of the time (its own line breaks read as " / "); every line of
    // the details indented below it.
    QStringList satirlar;
    for (const QString &s : baslik.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        satirlar << s.trimmed();
    QString metin = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ")
        + satirlar.join(QStringLiteral(" / ")) + QLatin1Char('\n');
    for (const QString &s : ayrinti.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        metin += QStringLiteral("    ") + s + QLatin1Char('\n');
    return metin.toUtf8();
}
} // namespace

QString hataKaydiDosyasi()
{
    return veriklasoru() + QStringLiteral("/tavlora-hata.log");
}

void setHataKaydiSiniri(qint64 bayt)
{
    QMutexLocker kilit(&g_kilit);
    g_sinir = bayt;
}

void hataKaydet(const QString &baslik, const QString &ayrinti)
{
    try {
        const QByteArray veri = kayit(baslik, ayrinti);
        QMutexLocker kilit(&g_kilit);
        const QString yol = hataKaydiDosyasi();
        const qint64 sinir = g_sinir > 0 ? g_sinir : StandartSinir;
        const qint64 boyut = QFileInfo(yol).size();
        if (boyut > 0 && boyut + veri.size() > sinir)
            dondur(yol);
        QFile f(yol);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(veri);
    } catch (...) {
        // The log is a help, never a new fault: an entry that cannot be written is dropped.
    }
}
